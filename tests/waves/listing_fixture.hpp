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

namespace waves_test {

// The sections of a golden listing file, each under a line "# <switch name> <value>".
inline std::vector<std::pair<int, std::vector<std::string>>> golden_sections(const std::string& name) {
    std::vector<std::pair<int, std::vector<std::string>>> sections;
    for (const auto& line : tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/waves/data/" + name)) {
        if (line.rfind("# ", 0) == 0) {
            sections.emplace_back(std::stoi(line.substr(line.rfind(' ') + 1)), std::vector<std::string>{});
        } else if (!sections.empty()) {
            sections.back().second.push_back(line);
        }
    }
    return sections;
}

}  // namespace waves_test
