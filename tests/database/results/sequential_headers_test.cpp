// Header records of data groups on sequential results files, byte for byte against the records
// gfortran writes for the same statements (data/group_headers.f90).
#include "database/results/pointer_tables.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"
#include "results_fixture.hpp"

namespace {

using results_test::ResultsLayer;

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/database/results/data/";

// The status starts at -99, so a PTAB73 that returned without setting it would show up as a
// failure instead of passing for 0.
int ptab(const char* name, std::vector<int> sizes, int type) {
    int ierr = -99;
    PTAB73(name, sizes, type, ierr);
    return ierr;
}

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper; the
// calling test runs on with the unit unopened.
void open_file(int unit, const std::string& path, const char* form) {
    fio::OpenOptions o;
    o.file = path;
    o.status = "REPLACE";
    o.form = form;
    ASSERT_EQ(fio::open_unit(unit, o), 0);
}

// The header records of the reference program, written through the layer.
void write_ours(const std::string& qif, const std::string& qiu) {
    open_file(21, qif, "FORMATTED");
    int in = 0, out = 21, ierr = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 0, ierr);
    EXPECT_EQ(ptab("GNODE", {10}, 31), 0) << "a predefined single-precision group writes nothing";
    EXPECT_EQ(ptab("MYGRP", {10, 20}, 22), 0);
    EXPECT_EQ(ptab("NEG", {10}, -2), 0);
    // Types 22 and -2 leave the width at 0; type 222 in the next call moves it to 24, and the
    // group AFTER is then written with that width in force.
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->width, 0);
    EXPECT_EQ(ptab("DBL", {10, 20}, 222), 0);
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->width, 24);
    EXPECT_EQ(ptab("AFTER", {3}, 1), 0);
    // The unit has to be closed before the test reads the file back, or buffered records could be
    // missing from the comparison.
    fio::close_unit(21);

    open_file(22, qiu, "UNFORMATTED");
    out = 22;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "UNFORMATTED", 0, ierr);
    EXPECT_EQ(ptab("GNODE", {10}, 31), 0);
    EXPECT_EQ(ptab("DBL", {10, 20}, 222), 0);
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->width, 24);
    // This is the second number of the "FORMAT24" line, the same 24.16 that the test below reads
    // out of the formatted reference file.
    EXPECT_FLOAT_EQ(RESULT_FILE_TABLE.output_entry()->format24(2), 24.16f);
    EXPECT_EQ(ptab("T3", {4, 5, 6}, 3), 0);
    fio::close_unit(22);
}

TEST_F(ResultsLayer, HeaderRecordsEqualTheReferenceFiles) {
    write_ours(dir.file("ours.qif"), dir.file("ours.qiu"));
    EXPECT_EQ(fio_test::slurp(dir.file("ours.qif")), fio_test::slurp(DATA + "group_headers.qif"));
    EXPECT_EQ(fio_test::slurp(dir.file("ours.qiu")), fio_test::slurp(DATA + "group_headers.qiu"));
    // The "FORMAT24" line reads 2.0 and 24.16 at either width.
    const std::vector<std::string> lines = results_test::lines_of(fio_test::slurp(DATA + "group_headers.qif"));
    // The wider format spans 8 + 4 * 24 = 104 columns, so the line is padded with 100 blanks to
    // let both formats find all their fields.
    for (const char* fmt : {"(A8,4E16.0)", "(A8,4E24.0)"}) {
        std::string name(8, ' ');
        float v[4] = {-1, -1, -1, -1};
        ASSERT_EQ(fio::read_internal(lines[4] + std::string(100, ' '), fmt,
                                     {fio::Item(name), fio::Item(std::span<float>(v, 4))}), 0);
        EXPECT_EQ(name, "FORMAT24");
        EXPECT_FLOAT_EQ(v[0], 2.0f) << fmt;
        EXPECT_FLOAT_EQ(v[1], 24.16f) << fmt;
    }
}

TEST_F(ResultsLayer, TheTraceOfAStoredHeader) {
    open_file(21, dir.file("t.qif"), "FORMATTED");
    int in = 0, out = 21, ierr = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 2, ierr);
    // Takes away what selecting the files printed, so that the comparison sees the line of PTAB73
    // alone.
    iw_lines();
    EXPECT_EQ(ptab("MYGRP", {10, 20}, 22), 0);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{
                              "     Pointer table information stored. IDGR: MYGRP           22        10        20"});
    fio::close_unit(21);
}

// Runs command; false when it cannot run or fails.
bool run(const std::string& command, std::string& out) {
    out.clear();
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    char buf[512];
    // Reading until nothing comes drains the pipe before pclose, so the command is not cut off
    // while it still has output to write.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose gives the command's wait status, which is 0 only for a normal exit with code 0.
    return ::pclose(p) == 0;
}

TEST_F(ResultsLayer, GfortranWritesTheReferenceFilesToday) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    std::string out;
    // popen captures standard output alone; 2>&1 brings the compiler's messages into out, where a
    // failed assertion prints them.
    ASSERT_TRUE(run(gfortran + " -o " + dir.file("gh") + " " + DATA + "group_headers.f90 2>&1", out)) << out;
    ASSERT_TRUE(run(dir.file("gh") + " " + dir.file("theirs.qif") + " " + dir.file("theirs.qiu"), out)) << out;
    EXPECT_EQ(fio_test::slurp(dir.file("theirs.qif")), fio_test::slurp(DATA + "group_headers.qif"));
    EXPECT_EQ(fio_test::slurp(dir.file("theirs.qiu")), fio_test::slurp(DATA + "group_headers.qiu"));
}

}  // namespace
