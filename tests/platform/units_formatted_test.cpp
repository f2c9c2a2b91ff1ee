// Formatted and list-directed records on units: record ends, positioning, standard output.
#include "platform/fortran_io.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.hpp"

using namespace fio;
using fio_test::TempDir;

namespace {

constexpr int U = 21;

OpenOptions options(const std::string& file, const char* status = "UNKNOWN") {
    OpenOptions o;
    o.file = file;
    o.status = status;
    return o;
}

std::string read_a(int unit, int& status) {
    std::string s(12, ' ');
    status = read_fmt(unit, "(A)", {Item::text(s.data(), s.size())});
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The file's lines after reading all of it, BACKSPACE and one write: the end of the file is
// stepped over, not the last record, so the write appends.
TEST(UnitsFormatted, ReadToTheEndBackspaceWriteAppends) {
    struct Case {
        const char* what;
        std::string content;
        std::string after;
    } cases[] = {
        {"LF", "one\ntwo\nthree\n", "one\ntwo\nthree\nfour\n"},
        {"CR LF", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\nfour\n"},
        {"last line without LF", "one\ntwo\nthree", "one\ntwo\nthree\nfour\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.file("three.txt");
        fio_test::spit(name, c.content);
        ASSERT_EQ(open_unit(U, options(name, "OLD")), 0);
        int st = 0;
        for (const char* line : {"one", "two", "three"}) {
            EXPECT_EQ(read_a(U, st), line);  // no CR in the record
            EXPECT_EQ(st, 0);
        }
        read_a(U, st);
        EXPECT_EQ(st, IOS_EOF);
        EXPECT_EQ(backspace_unit(U), 0);
        EXPECT_EQ(write_fmt(U, "(A)", {"four"}), 0);
        EXPECT_EQ(close_unit(U), 0);
        EXPECT_EQ(fio_test::slurp(name), c.after);
    }
}

TEST(UnitsFormatted, WriteAfterReadsCutsTheFile) {
    TempDir dir;
    const std::string name = dir.file("five.txt");
    fio_test::spit(name, "1\n2\n3\n4\n5\n");
    ASSERT_EQ(open_unit(U, options(name, "OLD")), 0);
    int st = 0;
    read_a(U, st);
    read_a(U, st);
    EXPECT_EQ(write_fmt(U, "(A)", {"X"}), 0);  // the written record becomes the last one
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(read_a(U, st), "X");
    read_a(U, st);
    EXPECT_EQ(st, IOS_EOF);
    // BACKSPACE twice, then one read: the record before the last.
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(read_a(U, st), "2");
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(name), "1\n2\nX\n");
    // ENDFILE after the first record leaves one record.
    ASSERT_EQ(open_unit(U, options(name, "OLD")), 0);
    EXPECT_EQ(backspace_unit(U), 0);  // at the start: nothing to do
    EXPECT_EQ(read_a(U, st), "1");
    EXPECT_EQ(endfile_unit(U), 0);
    read_a(U, st);
    EXPECT_EQ(st, IOS_EOF);
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(name), "1\n");
}

TEST(UnitsFormatted, AppendAndListDirected) {
    TempDir dir;
    const std::string name = dir.file("list.txt");
    fio_test::spit(name, "first\n");
    OpenOptions o = options(name, "OLD");
    o.position = "APPEND";
    ASSERT_EQ(open_unit(U, o), 0);
    EXPECT_EQ(write_list(U, {12, 2.5}), 0);
    EXPECT_EQ(rewind_unit(U), 0);
    int st = 0;
    EXPECT_EQ(read_a(U, st), "first");
    int n = 0;
    double x = 0;
    EXPECT_EQ(read_list(U, {n, x}), 0);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(read_list(U, {n}), IOS_EOF);
    EXPECT_EQ(close_unit(U), 0);
}

TEST(UnitsFormatted, RecordLengths) {
    TempDir dir;
    // Sequential: RECL bounds a record.
    OpenOptions seq = options(dir.file("seq.txt"));
    seq.recl = 5;
    ASSERT_EQ(open_unit(U, seq), 0);
    EXPECT_EQ(write_fmt(U, "(A)", {"12345"}), 0);
    EXPECT_EQ(write_fmt(U, "(A)", {"123456"}), IOS_RECORD_OVERFLOW);
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(dir.file("seq.txt")), "12345\n");

    // Direct access: each record fills RECL bytes, blank-padded, without a line end (gfortran's
    // layout); a record never written is a hole of zeros.
    const std::string name = dir.file("direct.txt");
    OpenOptions d = options(name, "NEW");
    d.access = "DIRECT";
    d.form = "FORMATTED";
    d.recl = 10;
    ASSERT_EQ(open_unit(U, d), 0);
    EXPECT_EQ(write_fmt_rec(U, 2, "(A)", {"abc"}), 0);
    EXPECT_EQ(write_fmt_rec(U, 3, "(A/A)", {"d", "e"}), 0);  // records 3 and 4
    EXPECT_EQ(write_fmt_rec(U, 1, "(A)", {"12345678901"}), IOS_RECORD_OVERFLOW);
    EXPECT_EQ(write_fmt_rec(U, 0, "(A)", {"x"}), IOS_RECORD_RANGE);
    std::string a(10, '?'), b(10, '?');
    EXPECT_EQ(read_fmt_rec(U, 3, "(A/A)", {Item::text(a.data(), 10), Item::text(b.data(), 10)}), 0);
    EXPECT_EQ(a, "d         ");
    EXPECT_EQ(b, "e         ");
    EXPECT_EQ(read_fmt_rec(U, 5, "(A)", {Item::text(a.data(), 10)}), IOS_NO_RECORD);
    EXPECT_EQ(write_fmt(U, "(A)", {"x"}), IOS_MIXED_ACCESS);
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(name), std::string(10, '\0') + "abc       d         e         ");
}

// Runs body in a child whose standard output goes to the file out, and returns its exit code.
int in_child_with_stdout(const std::string& out, void (*body)(const std::string&), const std::string& arg) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(90);
        body(arg);
        close_all_units();
        ::_exit(0);  // nothing flushed but by close_all_units
    }
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

TEST(UnitsFormatted, UnitSixAndDirectPrintsKeepTheirOrder) {
    TempDir dir;
    const std::string out = dir.file("stdout.txt");
    auto body = [](const std::string&) {
        std::printf("printed 1\n");
        if (write_fmt(6, "(A,I3)", {"unit 6:", 2}) != 0) ::_exit(1);
        std::printf("printed %d\n", 3);
        if (write_list(6, {4}) != 0) ::_exit(2);
        std::fputs("printed 5\n", stdout);
    };
    ASSERT_EQ(in_child_with_stdout(out, body, ""), 0);
    EXPECT_EQ(fio_test::slurp(out), "printed 1\nunit 6:  2\nprinted 3\n           4\nprinted 5\n");
}

TEST(UnitsFormatted, OpenOfUnitSixOnAFileReplacesStandardOutput) {
    TempDir dir;
    const std::string out = dir.file("stdout.txt"), listing = dir.file("listing.txt");
    auto body = [](const std::string& file) {
        if (open_unit(6, options(file, "REPLACE")) != 0) ::_exit(1);
        if (write_fmt(6, "(A)", {"to the file"}) != 0) ::_exit(2);
        std::printf("to standard output\n");
    };
    ASSERT_EQ(in_child_with_stdout(out, body, listing), 0);
    EXPECT_EQ(fio_test::slurp(listing), "to the file\n");
    EXPECT_EQ(fio_test::slurp(out), "to standard output\n");
}

}  // namespace

namespace {

// A sequential file many times longer than its stream buffer: every record reaches the file at a
// flush, a backspace and a read in the middle of the buffered records find the right one, and a
// write there cuts the file after it.
TEST(UnitsFormatted, FileLongerThanItsBufferKeepsRecordOrderAcrossFlushBackspaceAndCut) {
    TempDir dir;
    const std::string name = dir.file("long.txt");
    constexpr int U = 44, RECORDS = 30000;
    OpenOptions o;
    o.file = name;
    o.status = "REPLACE";
    ASSERT_EQ(open_unit(U, o), 0);
    std::string expected;
    for (int k = 1; k <= RECORDS; ++k) {
        ASSERT_EQ(write_fmt(U, "(A,I8,A)", {"RECORD", k, " OF THE LONG FILE"}), 0);
        expected += "RECORD" + std::string(8 - std::to_string(k).size(), ' ') + std::to_string(k) + " OF THE LONG FILE\n";
    }
    ASSERT_EQ(flush_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(name), expected);

    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(backspace_unit(U), 0);
    int k = 0;
    EXPECT_EQ(read_fmt(U, "(6X,I8)", {k}), 0);
    EXPECT_EQ(k, RECORDS - 1);
    EXPECT_EQ(write_fmt(U, "(A)", {"LAST"}), 0);
    ASSERT_EQ(close_unit(U), 0);
    const std::size_t cut = expected.size() - 2 * (expected.size() / RECORDS) + expected.size() / RECORDS;
    EXPECT_EQ(fio_test::slurp(name), expected.substr(0, cut) + "LAST\n");
}

}  // namespace
