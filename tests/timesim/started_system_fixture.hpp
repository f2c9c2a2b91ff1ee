#pragma once
// Test fixture of a started data handling system whose listing goes to the library's print file,
// read back by take_iw().
#include "../database/vur/system_fixture.hpp"
#include "frame/listing_control.hpp"

namespace timesim_test {

class StartedSystemTest : public vur_test::DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        start();
        tuvel::LISTING_CONTROL.LU = vur_test::IW_UNIT;
    }
    void TearDown() override {
        tuvel::LISTING_CONTROL.LU = 6;
        DataHandling::TearDown();
    }
};

}  // namespace timesim_test
