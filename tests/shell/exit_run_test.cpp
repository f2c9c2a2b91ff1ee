// EXIT_RUN writes what the record units still hold (formatted and unformatted) and leaves no scratch file behind.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/fortran_io.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;

namespace {

// One unformatted sequential record as gfortran lays it out: byte count, bytes, byte count.
std::string record_bytes(const std::string& payload) {
    const std::int32_t n = static_cast<std::int32_t>(payload.size());
    std::string r(reinterpret_cast<const char*>(&n), 4);
    r += payload;
    r.append(reinterpret_cast<const char*>(&n), 4);
    return r;
}

void write_and_exit(const std::string& kept, const std::string& listing, const std::string& name_file) {
    fio::OpenOptions scratch;
    scratch.status = "SCRATCH";
    scratch.form = "UNFORMATTED";
    if (fio::open_unit(21, scratch) != 0) std::_Exit(90);
    fio::InquireInfo info;
    fio::inquire_unit(21, info);
    std::ofstream(name_file) << info.name;
    if (fio::write_unf(21, {fio::Item(1)}) != 0) std::_Exit(91);

    fio::OpenOptions file;
    file.file = kept;
    file.status = "REPLACE";
    file.form = "UNFORMATTED";
    if (fio::open_unit(20, file) != 0) std::_Exit(92);
    const int n = 12345;
    const double x = 2.5;
    if (fio::write_unf(20, {n, x}) != 0) std::_Exit(93);

    fio::OpenOptions text;
    text.file = listing;
    text.status = "REPLACE";
    if (fio::open_unit(22, text) != 0) std::_Exit(94);
    if (fio::write(22, "(1X,A,I5,F6.2)", "RECORD", n, x) != 0) std::_Exit(95);
    EXIT_RUN(7);
}

TEST(ExitRun, UnflushedRecordReachesTheFileAndScratchIsGone) {
    const std::string dir = make_temp_dir();
    const std::string kept = dir + "/kept.bin", listing = dir + "/kept.lis", name_file = dir + "/scratch-name.txt";
    EXPECT_EXIT(write_and_exit(kept, listing, name_file), ::testing::ExitedWithCode(7), "");

    std::ifstream lis(listing);
    const std::string lines((std::istreambuf_iterator<char>(lis)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines, " RECORD12345  2.50\n");

    std::ifstream in(kept, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int n = 12345;
    const double x = 2.5;
    std::string payload(reinterpret_cast<const char*>(&n), 4);
    payload.append(reinterpret_cast<const char*>(&x), 8);
    EXPECT_EQ(bytes, record_bytes(payload));

    std::string scratch_name;
    std::ifstream(name_file) >> scratch_name;
    struct stat st{};
    ASSERT_FALSE(scratch_name.empty());
    EXPECT_NE(stat(scratch_name.c_str(), &st), 0) << scratch_name << " still there";
}

// A unit whose records did not arrive (a device that refuses every byte) is named on standard
// error when the process ends; a run that would have ended with 0 ends with 3, any other code stays.
void lose_a_record_and_exit(int code, bool lost_before) {
    fio::OpenOptions o;
    o.file = "/dev/full";
    o.status = "OLD";
    o.action = "WRITE";
    if (fio::open_unit(30, o) != 0) std::_Exit(90);
    if (fio::write(30, "(A)", "RECORD") != 0) std::_Exit(91);  // held in the buffer until the close
    if (lost_before) {
        fio::close_unit(30);
        SET_OUTPUT_LOST();
    }
    EXIT_RUN(code);
}

TEST(ExitRun, LostRecordsNeverEndTheRunWithZero) {
    struct stat st {};
    if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
    const char* line = "^ \\*\\*\\* ERROR: file /dev/full could not be written:    608:NO SPACE LEFT ON DEVICE\n$";
    EXPECT_EXIT(lose_a_record_and_exit(0, false), ::testing::ExitedWithCode(3), line);
    EXPECT_EXIT(lose_a_record_and_exit(5, false), ::testing::ExitedWithCode(5), line);
    // Reported already by its closer: the end only keeps the run from ending with 0.
    EXPECT_EXIT(lose_a_record_and_exit(0, true), ::testing::ExitedWithCode(3), "^$");
}

// The end of a run on an exception nobody caught: the line on standard error and on the open
// listing, and the code (100 for memory that could not be allocated).
void end_on_exception(const std::string& listing) {
    fio::OpenOptions o;
    o.file = listing;
    o.status = "REPLACE";
    if (fio::open_unit(6, o) != 0) std::_Exit(90);
    if (fio::write(6, "(A)", " FIRST LINE") != 0) std::_Exit(91);
    EXIT_ON_EXCEPTION(OUT_OF_MEMORY_EXIT_CODE, "Memory could not be allocated");
}

TEST(ExitRun, UncaughtExceptionEndsWithItsMessageAndCode) {
    const std::string listing = make_temp_dir() + "/run.lis";
    EXPECT_EXIT(end_on_exception(listing), ::testing::ExitedWithCode(100),
                "^ \\*\\*\\* Error\\(100\\) : Memory could not be allocated\n$");
    std::ifstream in(listing);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, " FIRST LINE\n\n *** Error(100) : Memory could not be allocated\n\n");
}

}  // namespace
