#pragma once
// A test that runs in a fresh directory of its own with the listing (unit 6) on "listing.lis".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"

namespace structure_test {

class ListingFixture : public ::testing::Test {
protected:
    std::filesystem::path dir_, old_dir_;

    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "structureXXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir_);
        open_listing();
    }
    void TearDown() override {
        fio::close_unit(6);
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }
    static void open_listing() {
        fio::close_unit(6);
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
    // The listing written so far (the unit is closed).
    static std::vector<std::string> listing() {
        fio::close_unit(6);
        std::vector<std::string> lines;
        std::ifstream in("listing.lis");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
};

}  // namespace structure_test
