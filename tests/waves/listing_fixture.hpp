#pragma once
// Listing fixture of the point queries: the listing on unit 6 in a file of a fresh directory, with a
// page long enough that no page header interrupts a block, and the shared blocks the queries read
// at their program-start state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "frame/listing_control.hpp"

namespace waves_test {

class ListingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(capture_.ok());
        tuvel::LISTING_CONTROL = tuvel::ListingControlBlock{};
        tuvel::LISTING_CONTROL.LU = 6;
        tuvel::LISTING_CONTROL.HEADER_UNIT = 6;
        tuvel::LISTING_CONTROL.LINES_PER_PAGE = 100000;
    }
    std::vector<std::string> listing() { return capture_.lines(); }

private:
    tuvel_test::UnitCapture capture_{6};
};

}  // namespace waves_test
