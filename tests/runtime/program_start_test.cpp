/*
 * Checks how a run opens and closes its files. PROGRAM_START takes the listing and command input
 * names from the settings, keeps an old listing as a backup and opens both files; PROGRAM_STOP
 * closes the listing and, depending on a setting, the input. Settings, unit numbers, the batch
 * answer and the clock are global, so the fixture sets them before each test, and the files live
 * in a temporary directory. Start-up failures end the process and are therefore tested in a child
 * process. The last two tests cover the prefix for scratch file names, which is worked out once
 * and kept.
 */
#include "runtime/program_start.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"
#include "runtime/dates.hpp"
#include "runtime/settings.hpp"
#include "shell/entry.hpp"
#include "shell/system_services.hpp"
#include "../platform/scoped_env.hpp"
#include "unit_capture.hpp"

using tuvel_test::InTempDir;
using tuvel_test::read_lines;
using Lines = std::vector<std::string>;

namespace {

// A fixed time keeps the front page independent of the real clock.
LocalDateTime march_fifth() { return LocalDateTime{2024, 3, 5, 14, 7, 9}; }

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS = SettingsBlock{};
        UNIT_NUMBERS = UnitNumbersBlock{};
        // 0 is the kept answer "not batch", so the command line of the test program has no say.
        BATCH_QUERY.cache = 0;
        SET_LOCAL_TIME_SOURCE(march_fifth);
    }
    void TearDown() override {
        SETTINGS = SettingsBlock{};
        BATCH_QUERY.cache = -1;
        SET_LOCAL_TIME_SOURCE(nullptr);
        // Some tests leave the command input open on purpose. Without these closes the next test
        // would start with units 5 and 6 still connected to files of this one.
        fio::close_unit(6);
        fio::close_unit(5);
    }
    static void put(const char* name, const std::string& value) {
        std::string v = value;
        PUTGET_SETTING("PUT", name, v);
    }
    static bool start(const char* mode = "LONG") {
        // Starts as false, so a true result can only come from PROGRAM_START having set it.
        bool status = false;
        PROGRAM_START("TUVEL", " ", "7.11-01", " ", " ", "22-MAR-2024", mode, status);
        return status;
    }
};

void write_file(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

TEST_F(ProgramStart, OpensListingAndInputAndWritesTheFrontPage) {
    InTempDir here;
    write_file("Tuvel.inp", "FIRST CARD\nSECOND CARD\n");
    write_file("Tuvel.lis", "old listing\n");
    put("INPNAME", "Tuvel.inp");
    put("OUTNAME", "Tuvel.lis");
    EXPECT_TRUE(start());
    EXPECT_EQ(read_lines("Tuvel.lis.bak"), Lines{"old listing"});
    std::string card(20, ' ');
    EXPECT_EQ(fio::read(5, "(A)", card), 0);
    EXPECT_EQ(tuvel::FText<20>(card).trimmed(), "FIRST CARD");
    PROGRAM_STOP("TUVEL");
    PROGRAM_STOP("TUVEL");  // a second close does nothing
    // Read after the stop, when the listing has been closed and its records are in the file.
    const Lines listing = read_lines("Tuvel.lis");
    ASSERT_EQ(listing.size(), 53u);
    EXPECT_EQ(listing[0], "1");
    // The command input stays open for the run's end ("INPFILE" is blank).
    EXPECT_EQ(fio::read(5, "(A)", card), 0);
    EXPECT_EQ(tuvel::FText<20>(card).trimmed(), "SECOND CARD");
}

TEST_F(ProgramStart, ListingNames) {
    {
        InTempDir here;  // blank name: the program name with ".MLG"
        EXPECT_TRUE(start("SHORT"));
        PROGRAM_STOP("TUVEL");
        EXPECT_TRUE(std::filesystem::exists("TUVEL.MLG"));
    }
    {
        InTempDir here;  // "NOOPEN": nothing opened, unit 6 stays standard output
        put("OUTNAME", "NOOPEN");
        EXPECT_TRUE(start("NONE"));
        // An empty directory rules out a listing under the default name as well as a file called
        // "NOOPEN".
        EXPECT_TRUE(std::filesystem::is_empty("."));
    }
    {
        InTempDir here;  // a listing already open in the process is left alone
        put("OUTNAME", "open.lis");
        fio::OpenOptions o;
        o.file = "open.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(31, o), 0);
        // Written before the start. The record would be lost if PROGRAM_START opened the file
        // again or moved it to a backup.
        fio::write(31, "(A)", "kept");
        EXPECT_TRUE(start("NONE"));
        fio::close_unit(31);
        EXPECT_EQ(read_lines("open.lis"), Lines{"kept"});
        EXPECT_FALSE(std::filesystem::exists("open.lis.bak"));
    }
}

TEST_F(ProgramStart, CommandInputClosedWhenInpfileIsSet) {
    InTempDir here;
    write_file("in.dat", "X\n");
    put("INPNAME", "in.dat");
    put("OUTNAME", "out.lis");
    // Counterpart of the first test: with this setting not blank, the command input is no longer
    // open after the stop.
    put("INPFILE", "in.dat");
    EXPECT_TRUE(start("NONE"));
    PROGRAM_STOP("TUVEL");
    fio::InquireInfo info;
    fio::inquire_file("in.dat", info);
    EXPECT_FALSE(info.opened);
}

TEST_F(ProgramStart, ListingThatCannotBeOpenedEndsTheRun) {
    InTempDir here;
    // A listing in a directory that does not exist cannot be opened.
    // The file, the system's reason and the status text, in batch runs too.
    put("OUTNAME", "nodir/out.lis");
    // Anchored at both ends, so any further text on standard error fails the test.
    const char* lines = "^Error: Error opening nodir/out.lis: No such file or directory\nError:     29:FILE NOT FOUND\n$";
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), lines);
    // The first exit happened in a child process, so this one can simply start again, now with the
    // batch answer.
    BATCH_QUERY.cache = 1;
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), lines);
}

// A listing whose records did not reach it cannot report that itself: one line on standard
// error, and the run is marked as not ending cleanly.
TEST_F(ProgramStart, ListingThatCannotBeWrittenIsReportedOnStandardError) {
    struct stat st {};
    // The device can be opened but refuses data for lack of space, which makes the failure appear
    // when the listing is written. Systems without it skip the test.
    if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
    InTempDir here;
    // Standard error into a file, without flushing the listing's stream on the way.
    const auto stop_and_read_stderr = [] {
        // Text still buffered must reach the real standard error before descriptor 2 is
        // redirected, or it would land in the file and spoil the comparison.
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int fd = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
        PROGRAM_STOP("TUVEL");
        // Flushed before descriptor 2 is put back, so that the text goes to the file.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        std::ifstream in("stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    put("OUTNAME", "/dev/full");
    WINDOW_SHELL.output_lost = false;
    EXPECT_TRUE(start());
    EXPECT_EQ(stop_and_read_stderr(), " *** ERROR: listing /dev/full could not be written:    608:NO SPACE LEFT ON DEVICE\n");
    EXPECT_TRUE(WINDOW_SHELL.output_lost);
    // The device is still there and still a character device: the start did not rename it to a
    // backup and the stop did not replace it.
    EXPECT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Cleared so that the check after the second run says something about that run alone.
    WINDOW_SHELL.output_lost = false;

    // A listing that arrived whole: nothing on standard error.
    put("OUTNAME", "out.lis");
    EXPECT_TRUE(start());
    EXPECT_EQ(stop_and_read_stderr(), "");
    EXPECT_FALSE(WINDOW_SHELL.output_lost);
}

TEST_F(ProgramStart, CommandInputThatCannotBeOpenedEndsTheRun) {
    InTempDir here;
    // The listing opens normally, so the exit is due to the missing input.
    put("OUTNAME", "out.lis");
    put("INPNAME", "missing.inp");
    const char* lines = "^Error: Error opening missing.inp: No such file or directory\nError:     29:FILE NOT FOUND\n$";
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), lines);
    BATCH_QUERY.cache = 1;  // the same lines in every mode
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), lines);
}

TEST(ScratchPrefix, BuiltFromTmpdirUserAndProcessId) {
    // The process id gives its last four digits, padded with zeros: 1234567 becomes "4567" and 42
    // becomes "0042". A blank directory is left out together with its slash, and a blank user
    // becomes "TMP" when there is no directory either. The result is cut to 80 characters.
    struct Case {
        std::string tmpdir, user;
        int pid;
        std::string prefix;
    } cases[] = {
        {"/var/tmp", "abc", 765, "/var/tmp/abc0765"},
        {"/var/tmp  ", "abc   ", 1234567, "/var/tmp/abc4567"},
        {"", "", 765, "TMP0765"},
        {"  ", "abc", 42, "abc0042"},
        {std::string(100, 'd'), "abc", 7, std::string(80, 'd')},
    };
    for (const Case& c : cases) EXPECT_EQ(BUILD_SCRATCH_PREFIX(c.tmpdir, c.user, c.pid), c.prefix);
}

TEST(ScratchPrefix, WorkedOutOnce) {
    RESET_SCRATCH_PREFIX();
    const fio_test::ScopedEnv tmpdir("TMPDIR", "/first");
    std::string a(90, 'x'), b(10, 'x');
    SCRATCH_PREFIX(a);
    // Changed after the first request. The second one must still return the prefix built from
    // "/first", here cut to the 10 characters of b.
    tmpdir.set("/second");
    SCRATCH_PREFIX(b);
    tuvel::FText<20> user;
    USER_NAME(user);
    EXPECT_EQ(tuvel::FText<90>(a).trimmed(), BUILD_SCRATCH_PREFIX("/first", user.view(), getpid() & 0x7fffffff));
    EXPECT_EQ(b, a.substr(0, 10));
    // The prefix belongs to the temporary TMPDIR value and must not be kept for later tests.
    RESET_SCRATCH_PREFIX();
}

}  // namespace
