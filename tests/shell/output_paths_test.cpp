// The listing path given by /OUTPUT, run through the built program: only a regular file is moved
// aside to ".bak"; a device or FIFO is written as it stands; a directory or a file in a missing
// directory fails the open with the path named; a listing that cannot be written ends the run 3;
// a listing that names the command input, or an input that cannot be read, ends the run before
// any file is moved or emptied.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::string out, err;
};

class OutputPaths : public ::testing::Test {
protected:
    fio_test::TempDir dir;
    std::string d = dir.file("");

    // The pile deck, one pile in two depths, and its interface model.
    void SetUp() override {
        const std::string examples = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";
        fio_test::spit(d + "/deck.inp", fio_test::slurp(examples + "pile-cards.inp"));
        fio_test::spit(d + "/Tuvel-T1.FEM", fio_test::slurp(examples + "Tuvel-T1.FEM"));
    }

    // Runs the program in the directory with the /OUTPUT value (a shell word).
    ProgramRun run(const std::string& output) const { return run_with("/INPUT=deck.inp /OUTPUT=" + output); }
    // Runs the program in the directory with the arguments (shell words).
    ProgramRun run_with(const std::string& arguments) const {
        const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' " + arguments +
                                " >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        ProgramRun r;
        r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = fio_test::slurp(d + "/stdout.txt");
        r.err = fio_test::slurp(d + "/stderr.txt");
        return r;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(std::filesystem::symlink_status(d + "/" + name)); }
};

bool is_char_device(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

TEST_F(OutputPaths, EarlierRegularListingIsKeptAsBak) {
    fio_test::spit(d + "/deck.lis", "earlier listing\n");
    const ProgramRun r = run("deck.lis");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(fio_test::slurp(d + "/deck.lis.bak"), "earlier listing\n");
    EXPECT_NE(fio_test::slurp(d + "/deck.lis").find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
}

TEST_F(OutputPaths, LinkToARegularListingIsMovedNotItsTarget) {
    fio_test::spit(d + "/target.lis", "target\n");
    ASSERT_EQ(::symlink("target.lis", (d + "/link.lis").c_str()), 0);
    const ProgramRun r = run("link.lis");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(fio_test::slurp(d + "/target.lis"), "target\n");
    EXPECT_TRUE(std::filesystem::is_symlink(d + "/link.lis.bak"));
    EXPECT_FALSE(std::filesystem::is_symlink(d + "/link.lis"));
    EXPECT_FALSE(exists("target.lis.bak"));
}

TEST_F(OutputPaths, CharacterDeviceIsWrittenAsItStands) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a device with mknod needs root";
    ASSERT_EQ(::mknod((d + "/fakenull").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const ProgramRun r = run("fakenull");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(is_char_device(d + "/fakenull"));
    EXPECT_FALSE(exists("fakenull.bak"));
}

TEST_F(OutputPaths, FifoHandsTheListingToItsReader) {
    ASSERT_EQ(::mkfifo((d + "/pipe.lis").c_str(), 0600), 0);
    // The reader runs in the background; the program's open waits for it.
    ASSERT_EQ(std::system(("cat '" + d + "/pipe.lis' > '" + d + "/received.txt' &").c_str()), 0);
    const ProgramRun r = run("pipe.lis");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string received;
    for (int i = 0; i < 200 && received.find("N O R M A L   E N D") == std::string::npos; ++i) {
        ::usleep(10000);
        received = fio_test::slurp(d + "/received.txt");
    }
    EXPECT_NE(received.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
    EXPECT_FALSE(exists("pipe.lis.bak"));
}

// Standard output redirected to a file, named through its link (as /dev/stdout is): the listing
// follows what is already there, and no link is moved.
TEST_F(OutputPaths, StandardOutputRedirectedToAFileTakesTheListing) {
    const ProgramRun r = run("/proc/self/fd/1");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST_F(OutputPaths, DirectoryOrMissingDirectoryFailsTheOpenAndMovesNothing) {
    ASSERT_TRUE(std::filesystem::create_directory(d + "/listing"));
    ProgramRun r = run("listing");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("Error opening listing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("30:OPEN FAILURE"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(d + "/listing"));
    EXPECT_FALSE(exists("listing.bak"));

    r = run("nodir/out.lis");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("Error opening nodir/out.lis"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("nodir"));
}

TEST_F(OutputPaths, ReadOnlyListingIsRefusedNotMoved) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    fio_test::spit(d + "/ro.lis", "kept\n");
    ASSERT_EQ(::chmod((d + "/ro.lis").c_str(), 0444), 0);
    const ProgramRun r = run("ro.lis");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("Error opening ro.lis"), std::string::npos) << r.err;
    EXPECT_EQ(fio_test::slurp(d + "/ro.lis"), "kept\n");
    EXPECT_FALSE(exists("ro.lis.bak"));
}

TEST_F(OutputPaths, ListingThatCannotBeWrittenEndsTheRunWithThree) {
    if (!is_char_device("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const ProgramRun r = run("/dev/full");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find(" *** ERROR: listing /dev/full could not be written:    608:NO SPACE LEFT ON DEVICE"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("N O R M A L   E N D"), std::string::npos);
    EXPECT_TRUE(is_char_device("/dev/full"));
}

// The same file as input and listing, by its name, another path to it or a link, with the
// options in either order: refused as a duplicate open, and neither file is moved or emptied.
TEST_F(OutputPaths, ListingThatNamesTheInputIsRefusedAndBothFilesAreKept) {
    const std::string deck = fio_test::slurp(d + "/deck.inp");
    ASSERT_EQ(::symlink("deck.inp", (d + "/link.inp").c_str()), 0);
    struct Case {
        const char* arguments;
        const char* input;   // as the message names it
    } const cases[] = {
        {"/INPUT=deck.inp /OUTPUT=deck.inp", "deck.inp"},
        {"/OUTPUT=deck.inp /INPUT=deck.inp", "deck.inp"},
        {"/INPUT=deck.inp /OUTPUT=./deck.inp", "deck.inp"},
        {"/INPUT=deck.inp /OUTPUT=link.inp", "deck.inp"},
        {"/OUTPUT=deck.inp /INPUT=link.inp", "link.inp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun r = run_with(c.arguments);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(std::string("Error opening ") + c.input), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("21:DUPLICATE FILE SPECIFICATIONS"), std::string::npos) << r.err;
        EXPECT_EQ(fio_test::slurp(d + "/deck.inp"), deck);
        EXPECT_TRUE(std::filesystem::is_symlink(d + "/link.inp"));
        EXPECT_FALSE(exists("deck.inp.bak"));
        EXPECT_FALSE(exists("link.inp.bak"));
    }
}

// An input that cannot be opened (a directory, an unreadable file) ends the run before the
// listing is opened: the earlier listing stays where it is and nothing is moved to ".bak".
TEST_F(OutputPaths, InputThatCannotBeOpenedKeepsTheEarlierListing) {
    ASSERT_TRUE(std::filesystem::create_directory(d + "/folder.inp"));
    fio_test::spit(d + "/locked.inp", fio_test::slurp(d + "/deck.inp"));
    ASSERT_EQ(::chmod((d + "/locked.inp").c_str(), 0), 0);
    for (const char* input : {"folder.inp", "locked.inp"}) {
        SCOPED_TRACE(input);
        if (std::string(input) == "locked.inp" && ::geteuid() == 0) continue;   // root reads any file
        fio_test::spit(d + "/deck.lis", "earlier listing\n");
        const ProgramRun r = run_with(std::string("/INPUT=") + input + " /OUTPUT=deck.lis");
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(std::string("Error opening ") + input), std::string::npos) << r.err;
        EXPECT_EQ(fio_test::slurp(d + "/deck.lis"), "earlier listing\n");
        EXPECT_FALSE(exists("deck.lis.bak"));
    }
}

}  // namespace
