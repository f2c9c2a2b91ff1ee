#pragma once
// A test whose library print unit (IW of SAFE) is a file of its own.
#include <gtest/gtest.h>

#include "../runtime/listing_file.hpp"
#include "database/vur/control_block.hpp"

namespace elements_test {

class OnPrintUnit : public ::testing::Test {
public:
    static constexpr int kIW = 17;

protected:
    void SetUp() override {
        saved_ = ::SAFE.IW;
        ::SAFE.IW = kIW;
    }
    void TearDown() override { ::SAFE.IW = saved_; }
    runtime_test::UnitOnFile iw_{kIW};

private:
    int saved_ = 6;
};

}  // namespace elements_test
