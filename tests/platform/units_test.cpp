// Numbered units: connection, status numbers, scratch files and the end of the process.
#include "platform/fortran_io.hpp"
#include "platform/formatted_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scoped_env.hpp"
#include "temp_dir.hpp"

using namespace fio;
using fio_test::TempDir;

namespace {

OpenOptions options(const std::string& file, const char* status = "UNKNOWN", const char* form = "") {
    OpenOptions o;
    o.file = file;
    o.status = status;
    o.form = form;
    return o;
}

// A file this process may read but not write, or "" where there is none (root writes anything
// it owns; then a read-only system file stands in when there is one).
std::string read_only_file(const TempDir& dir) {
    // The mode bits stop an ordinary user, so a file made with 0444 is enough; root passes over
    // them and needs the other route below.
    if (::geteuid() != 0) {
        const std::string name = dir.file("readonly.txt");
        fio_test::spit(name, "x\n");
        ::chmod(name.c_str(), 0444);
        return name;
    }
    const char* candidate = "/sys/kernel/notes";
    const int fd = ::open(candidate, O_RDWR);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    // A system without this file gives ENOENT, which also ends in the empty string, so callers
    // must test for empty before they use the name.
    return errno == EACCES ? candidate : "";
}

// Runs f with the limit of open files lowered so that no further file can be opened.
int with_no_free_files(const std::function<int()>& f) {
    // The old limit is kept because it holds for the whole process: left low, it would make later
    // opens in other tests fail.
    rlimit old {};
    ::getrlimit(RLIMIT_NOFILE, &old);
    // dup gives the lowest free number. With 0 to 4 in use it returns 5, and a limit of 5 then
    // permits just the numbers 0 to 4, so the next open fails while files already open go on
    // working.
    const int lowest = ::dup(0);  // every descriptor below the lowest free one is in use
    ::close(lowest);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &low);
    const int status = f();
    ::setrlimit(RLIMIT_NOFILE, &old);
    return status;
}

// Cases run in table order and lean on one another: units 42, 43, 44 and 45 stay connected after
// the case that opens them and serve later ones. Moving or removing a row can therefore change the
// status another row gets.
TEST(Units, StatusNumbersOfTheMainFailures) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string there = dir.file("there.txt"), gone = dir.file("gone.txt");
    fio_test::spit(there, "line\n");
    const std::string readonly = read_only_file(dir);
    const std::string text = dir.file("text.txt");
    fio_test::spit(text, "line\n");
    OpenOptions for_read = options(there, "OLD", "UNFORMATTED");
    for_read.action = "READ";
    OpenOptions for_write = options(dir.file("w.txt"), "UNKNOWN", "UNFORMATTED");
    for_write.action = "WRITE";
    // RECL 8 has room for two 4-byte integers. The row that writes three asks for 12 bytes and is
    // refused, while the two of the row after it fit exactly.
    OpenOptions short_recl = options(dir.file("r.unf"), "UNKNOWN", "UNFORMATTED");
    short_recl.recl = 8;
    OpenOptions direct = options(dir.file("d.dat"));
    direct.access = "DIRECT";
    direct.recl = 8;
    // Unit 42 still holds this same file when the request is made, so status 45 rather than 21
    // shows that the position keyword is judged before the file's other connection.
    OpenOptions bad = options(there);
    bad.position = "MIDDLE";
    // One element is all there is. The marker row passes it off as 2^29 integers, which is
    // 2147483648 bytes, one more than a signed 4-byte number can hold, so the refusal has to come
    // from the size before the elements are read.
    static const int huge_array[1] = {0};

    struct Case {
        const char* what;
        std::function<int()> run;
        // Plain numbers stand here, where other tests use the IOS_ names, so a constant given a
        // new value is caught by this table.
        int expected;
    } cases[] = {
        {"OLD on a missing file", [&] { return open_unit(40, options(dir.file("none.txt"), "OLD")); }, 29},
        {"NEW on an existing file", [&] { return open_unit(40, options(there, "NEW")); }, 601},
        {"READWRITE on a read-only file",
         [&] {
             if (readonly.empty()) {  // nothing to try it on here
                 std::fprintf(stderr, "no read-only file: status 600 not tried\n");
                 return 600;
             }
             OpenOptions o = options(readonly, "OLD");
             // READWRITE has to be asked for explicitly: with no action given, the same file opens
             // for reading, as the next test shows.
             o.action = "READWRITE";
             return open_unit(40, o);
         },
         600},
        {"too many open files", [&] { return with_no_free_files([&] { return open_unit(40, options(there)); }); }, 603},
        {"no space left",
         [&] {
             // /dev/full can be opened but refuses bytes. The three integers may wait in the
             // buffer, so the flush is there to force them out; whichever call fails first gives
             // the status.
             if (int st = open_unit(41, options("/dev/full", "OLD", "UNFORMATTED")); st != 0) return st;
             if (int st = write_unf(41, {1, 2, 3}); st != 0) return st;
             return flush_unit(41);
         },
         608},
        {"open of a directory", [&] { return open_unit(40, options(dir.file(""), "OLD")); }, 30},
        {"transfer on an unconnected unit", [&] { return write_unf(49, {1}); }, 26},
        {"negative unit on OPEN", [&] { return open_unit(-1, options(there)); }, 32},
        {"negative unit on a transfer", [&] { return write_unf(-6, {1}); }, 32},
        {"write on a READ unit",
         [&] {
             if (int st = open_unit(42, for_read); st != 0) return st;
             return write_unf(42, {1});
         },
         47},
        {"read on a WRITE unit",
         [&] {
             if (int st = open_unit(43, for_write); st != 0) return st;
             return read_unf(43, {});
         },
         39},
        {"record longer than RECL",
         [&] {
             if (int st = open_unit(44, short_recl); st != 0) return st;
             return write_unf(44, {1, 2, 3});
         },
         66},
        {"unformatted read asking more than the record",
         [&] {
             int a = 0, b = 0, c = 0;
             if (int st = write_unf(44, {1, 2}); st != 0) return st;
             // Unit 44 is still connected from the row above. Without the rewind the read would
             // start behind the record just written and meet the end of the file, not a record
             // that is too short.
             if (int st = rewind_unit(44); st != 0) return st;
             return read_unf(44, {a, b, c});
         },
         67},
        {"broken markers",
         [&] {
             // The text holds five bytes, the word and a line end, so letters stand where a record
             // length is expected and no matching length can follow.
             if (int st = open_unit(45, options(text, "OLD", "UNFORMATTED")); st != 0) return st;
             return read_unf(45, {});
         },
         605},
        {"BACKSPACE on a direct unit",
         [&] {
             if (int st = open_unit(46, direct); st != 0) return st;
             return backspace_unit(46);
         },
         23},
        {"ENDFILE on a READ unit", [&] { return endfile_unit(42); }, 33},
        {"re-OPEN of a connected file in another form",
         [&] { return open_unit(42, options(there, "OLD", "FORMATTED")); },
         30},
        {"CLOSE DELETE of a file removed under it",
         [&] {
             if (int st = open_unit(47, options(gone)); st != 0) return st;
             std::filesystem::remove(gone);
             return close_unit(47, "DELETE");
         },
         28},
        {"record too long for a 4-byte marker",
         [&] { return write_unf(43, {std::span<const int>(huge_array, std::size_t{1} << 29)}); },
         38},
        {"unknown keyword value", [&] { return open_unit(40, bad); }, 45},
        {"a file open on another unit", [&] { return open_unit(40, options(there, "OLD", "UNFORMATTED")); }, 21},
        {"formatted transfer on an unformatted unit", [&] { return write_fmt(45, "(I5)", {1}); }, 31},
    };
    // The lambdas run here, not when the table is built, which is what puts their side effects in
    // row order. EXPECT_EQ lets the loop go on after a failure, so later rows still report.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
    for (int unit = 40; unit <= 49; ++unit) close_unit(unit);
}

TEST(Units, ReadOnlyFileOpensForReadingWithoutAnAction) {
    TempDir dir;
    const std::string readonly = read_only_file(dir);
    if (readonly.empty()) GTEST_SKIP() << "no read-only file for this user";
    // With the action left open, a refused write access must lead to a read-only connection
    // instead of status 600; the inquiry and the write below confirm it.
    ASSERT_EQ(open_unit(50, options(readonly, "OLD", "UNFORMATTED")), 0);
    InquireInfo info;
    EXPECT_EQ(inquire_unit(50, info), 0);
    EXPECT_EQ(info.action, "READ");
    EXPECT_EQ(write_unf(50, {1}), IOS_WRITE_READONLY);
    EXPECT_EQ(close_unit(50), 0);
}

TEST(Units, ScratchFileIsGoneAfterClose) {
    TempDir dir;
    const std::string tmp = dir.file("tmp");
    std::filesystem::create_directory(tmp);
    int st = -1;
    {
        const fio_test::ScopedEnv tmpdir("TMPDIR", tmp);
        st = open_unit(51, options("", "SCRATCH", "UNFORMATTED"));
    }
    ASSERT_EQ(st, 0);
    InquireInfo info;
    EXPECT_EQ(inquire_unit(51, info), 0);
    EXPECT_TRUE(info.opened);
    EXPECT_EQ(info.name.rfind(tmp + "/", 0), 0u) << info.name;  // named in $TMPDIR
    EXPECT_EQ(write_unf(51, {3.25}), 0);
    EXPECT_EQ(rewind_unit(51), 0);
    double x = 0;
    EXPECT_EQ(read_unf(51, {x}), 0);
    EXPECT_EQ(x, 3.25);
    EXPECT_EQ(close_unit(51), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST(Units, InquireByNameAndByUnit) {
    TempDir dir;
    const std::string a = dir.file("a.dat");
    InquireInfo info;
    EXPECT_EQ(inquire_file(a, info), 0);
    EXPECT_FALSE(info.exists);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(info.unit, -1);

    OpenOptions o = options(a, "NEW", "UNFORMATTED");
    o.access = "DIRECT";
    o.recl = 4;
    ASSERT_EQ(open_unit(52, o), 0);
    EXPECT_EQ(inquire_file(a, info), 0);
    EXPECT_TRUE(info.exists);
    EXPECT_TRUE(info.opened);
    EXPECT_EQ(info.unit, 52);
    EXPECT_EQ(info.access, "DIRECT");
    // Another spelling of the same file is the same file; trailing blanks are no part of a name.
    EXPECT_EQ(inquire_file(dir.file("./a.dat   "), info), 0);
    EXPECT_EQ(info.unit, 52);
    EXPECT_EQ(inquire_unit(52, info), 0);
    EXPECT_TRUE(info.opened);
    EXPECT_EQ(info.name, a);
    EXPECT_EQ(info.form, "UNFORMATTED");

    EXPECT_EQ(close_unit(52, "delete"), 0);
    EXPECT_EQ(inquire_file(a, info), 0);
    EXPECT_FALSE(info.exists);
    EXPECT_EQ(inquire_unit(52, info), 0);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(close_unit(52), 0);  // an unconnected unit is no error
    EXPECT_EQ(inquire_unit(6, info), 0);
    EXPECT_TRUE(info.opened);  // connected at start
}

TEST(Units, OpeningAConnectedUnitOnAnotherFileClosesItFirst) {
    TempDir dir;
    const std::string a = dir.file("a.unf"), b = dir.file("b.unf");
    ASSERT_EQ(open_unit(53, options(a, "NEW", "UNFORMATTED")), 0);
    ASSERT_EQ(write_unf(53, {11}), 0);
    ASSERT_EQ(open_unit(53, options(b, "NEW", "UNFORMATTED")), 0);
    // The 12 bytes are one integer of 4 between two 4-byte length markers. Reading them while unit
    // 53 is already on b shows that nothing of a was left in a buffer.
    EXPECT_EQ(fio_test::slurp(a).size(), 12u);  // a was closed with its record
    InquireInfo info;
    EXPECT_EQ(inquire_file(a, info), 0);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(inquire_unit(53, info), 0);
    EXPECT_EQ(info.name, b);
    EXPECT_EQ(close_unit(53), 0);
}

// A closed unit is not written any more, whatever unit was opened after it, and a unit closed and
// opened again on another file writes that file.
TEST(Units, ClosedUnitIsNotWrittenAfterItsLastTransfers) {
    TempDir dir;
    const std::string a = dir.file("a.txt"), b = dir.file("b.txt"), c = dir.file("c.txt");
    ASSERT_EQ(open_unit(54, options(a, "NEW", "FORMATTED")), 0);
    ASSERT_EQ(write_record_text(54, "first\n"), 0);
    ASSERT_EQ(write_record_text(54, "second\n"), 0);
    ASSERT_EQ(close_unit(54), 0);
    ASSERT_EQ(open_unit(55, options(b, "NEW", "FORMATTED")), 0);
    // Unit 54 has been closed and 55 opened since its last write. A link kept from 54 to its old
    // connection could send this text into a or b, which the comparisons at the end would show.
    EXPECT_EQ(write_record_text(54, "lost\n"), IOS_NOT_CONNECTED);
    ASSERT_EQ(write_record_text(55, "b\n"), 0);
    ASSERT_EQ(open_unit(54, options(c, "NEW", "FORMATTED")), 0);
    ASSERT_EQ(write_record_text(54, "c\n"), 0);
    EXPECT_EQ(close_unit(54), 0);
    EXPECT_EQ(close_unit(55), 0);
    EXPECT_EQ(fio_test::slurp(a), "first\nsecond\n");
    EXPECT_EQ(fio_test::slurp(b), "b\n");
    EXPECT_EQ(fio_test::slurp(c), "c\n");
}

// What a process leaves when it ends through close_all_units without any other flush: every
// record on file and no scratch file.
TEST(Units, EndOfProcessLeavesRecordsAndNoScratchFiles) {
    TempDir dir;
    const std::string tmp = dir.file("tmp"), kept = dir.file("kept.unf");
    std::filesystem::create_directory(tmp);
    // Text still waiting in stdio buffers would be copied into the child by fork, and could then
    // come out twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Assertions in the child would not reach the parent's test result, so a step that fails
    // leaves with its own exit code, 1 to 3, and 7 means that close_all_units was passed.
    if (child == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (open_unit(60, options(kept, "NEW", "UNFORMATTED")) != 0) ::_exit(1);
        if (open_unit(61, options("", "SCRATCH", "UNFORMATTED")) != 0) ::_exit(2);
        for (int k = 0; k < 1000; ++k)
            if (write_unf(60, {k}) != 0 || write_unf(61, {k}) != 0) ::_exit(3);
        close_all_units();
        ::_exit(7);  // no exit handlers, no stdio flush
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 7);
    // 1000 records of one integer, each 4 + 4 + 4 bytes with its markers, make 12000.
    EXPECT_EQ(fio_test::slurp(kept).size(), 12000u);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// A device that refuses every byte: each record written to it is lost, and the loss is reported
// by the write that saw it, by the close, and by the end of the process.
bool have_dev_full() {
    // A plain file under this name would take the bytes and make the tests fail, hence the check
    // for a character device.
    struct stat st {};
    return ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode);
}

OpenOptions dev_full(const char* form) {
    OpenOptions o = options("/dev/full", "OLD", form);
    o.action = "WRITE";
    return o;
}

TEST(Units, LostWritesAreReportedByTheCloseAndTheEndOfTheProcess) {
    if (!have_dev_full()) GTEST_SKIP() << "no /dev/full";
    const std::string record(5000, 'x');  // past the stream's buffer: the write itself fails
    ASSERT_EQ(open_unit(62, dev_full("FORMATTED")), 0);
    EXPECT_EQ(write(62, "(A)", record), IOS_NO_SPACE);
    // The write has already reported the loss, yet the close must report it again: a caller that
    // ignored the first status still learns of it.
    EXPECT_EQ(close_unit(62), IOS_NO_SPACE);

    ASSERT_EQ(open_unit(63, dev_full("UNFORMATTED")), 0);
    EXPECT_EQ(write_unf(63, {fio::Item(record)}), IOS_NO_SPACE);
    EXPECT_EQ(close_unit(63), IOS_NO_SPACE);

    // A short record stays in the buffer: only the close finds it lost.
    ASSERT_EQ(open_unit(64, dev_full("FORMATTED")), 0);
    EXPECT_EQ(write(64, "(A)", "short"), 0);
    TempDir dir;
    const std::string kept = dir.file("kept.txt");
    ASSERT_EQ(open_unit(65, options(kept, "NEW")), 0);
    EXPECT_EQ(write(65, "(A)", "kept"), 0);
    // Units 62 and 63 are closed by now, so their losses do not return here. Unit 64 is listed
    // with its loss, and 65 is left out because its record reaches the file in spite of the
    // failure next to it.
    const std::vector<CloseFailure> failures = close_all_units();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].unit, 64);
    EXPECT_EQ(failures[0].name, "/dev/full");
    EXPECT_EQ(failures[0].status, IOS_NO_SPACE);
    EXPECT_EQ(fio_test::slurp(kept), "kept\n");
}

}  // namespace
