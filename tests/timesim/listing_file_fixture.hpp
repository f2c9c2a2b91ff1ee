/*
 * Opens a formatted unit on a fixed file name before a test, points the listing at it, and returns
 * the text written so far as one string. Tear-down closes the unit, sets the listing back to unit
 * 6 and deletes the file.
 */
#pragma once
// Test fixture whose listing goes to a file of its own, read back by listing().
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace timesim_test {

class ListingFileTest : public ::testing::Test {
protected:
    static constexpr int UNIT = 78;
    std::string path = "timesim_listing.txt";

    void SetUp() override {
        fio::OpenOptions o;
        o.file = path;
        o.status = "REPLACE";
        o.form = "FORMATTED";
        ASSERT_EQ(fio::open_unit(UNIT, o), 0);
        tuvel::LISTING_CONTROL.LU = UNIT;
    }
    void TearDown() override {
        fio::close_unit(UNIT);
        tuvel::LISTING_CONTROL.LU = 6;
        std::remove(path.c_str());
    }
    std::string listing() {
        // Flushed first because a separate stream reads the file and cannot see text still
        // buffered in the unit.
        fio::flush_unit(UNIT);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace timesim_test
