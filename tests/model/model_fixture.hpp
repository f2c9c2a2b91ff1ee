#pragma once
// Test fixture of the toolkit on a started data handling system: the start as the program makes
// it, the toolkit's slots and MD-file list, a model database opened on MD-file 1 in the test's
// directory, the hand-typed model files copied there, and readers of the database's records.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "../database/results/results_fixture.hpp"
#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "model/toolkit_start.hpp"
#include "runtime/settings.hpp"

namespace model_test {

inline std::string data_file(const std::string& name) {
    return std::string(TUVEL_TEST_DATA_DIR) + "/model/data/hierarchy/" + name;
}

class ModelDatabase : public results_test::StartedLayer {
protected:
    std::string prefix;   // relative, ends with '/'

    void SetUp() override {
        StartedLayer::SetUp();
        prefix = std::filesystem::path(dir.file("")).parent_path().filename().string() + "/";
        int in = 5, out = vur_test::IW_UNIT;
        PUTGET_UNITS(1, in, out);
    }
    void TearDown() override {
        int ierr = 0;
        CLOS73(0, ierr);
        RESULT_FILE_TABLE.reset();
        StartedLayer::TearDown();
    }

    // Copies the fixture files into the test's directory (optionally under other names).
    void copy_files(const std::vector<std::string>& names) {
        for (const auto& n : names) copy_as(n, n);
    }
    void copy_as(const std::string& from, const std::string& to) {
        std::filesystem::copy_file(data_file(from), dir.file(to), std::filesystem::copy_options::overwrite_existing);
    }
    // A new model database "R1.QIN" on MD-file 1, selected as input and output.
    void open_database(const std::string& name = "R1") {
        tuvel::FText<8> cstat("NEW");
        OPEN73(1, dir.file(""), name, ".QIN", cstat);
        ASSERT_NE(cstat.trimmed(), "ERROR");
        int in = 1, out = 1, ierr = 0;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
        ASSERT_EQ(ierr, 0);
    }
    static void select_reference(int ref) {
        int r = ref, ierr = 0;
        CSEL73(r, ierr);
    }
    // The words 2 .. NW of a record by one key; empty when it cannot be read.
    static std::vector<float> record(const char* name, int key, int size = 1024) {
        std::vector<float> buf(static_cast<std::size_t>(size));
        const int ref[1] = {key};
        int nw = 0, ierr = 0;
        GRES73(name, nw, ref, 1, buf, size, ierr);
        if (ierr != 0) return {};
        return std::vector<float>(buf.begin() + 1, buf.begin() + std::min(nw, size));
    }
    static int count(const char* name) {
        int nrec = 0, nref = 0, ierr = 0;
        std::array<int, 3> maxref{};
        GNRC73(name, nrec, maxref, nref, ierr);
        return ierr == 0 ? nrec : 0;
    }
    std::vector<std::string> iw() { return iw_lines(); }
    bool printed(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace model_test
