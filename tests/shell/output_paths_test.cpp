// The listing path given by /OUTPUT, run through the built program: only a regular file is moved
// aside to ".bak"; a device or FIFO is written as it stands; a directory or a file in a missing
// directory fails the open with the path and the reason named in every run mode; a listing that
// cannot be written ends the run 3; a listing that names the command input or another file of the
// run, an over-long listing name, or an input that cannot be read, ends the run before any file is
// moved or emptied; scratch files that cannot be created are named with their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // Runs the program in the directory with the arguments (shell words); before is put in front
    // of the command (environment settings, or a command whose output is piped into the program).
    ProgramRun run_with(const std::string& arguments, const std::string& before = "") const {
        const std::string cmd = "cd '" + d + "' && " + before + " '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' " +
                                arguments + " >stdout.txt 2>stderr.txt";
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

// A listing that is a file the run reads (the model, by its name, another path or a link) or
// writes (loads, card file, transfer functions, kinematics tables) is refused before anything is
// moved: the model and the earlier results stay as they were, also over two runs.
TEST_F(OutputPaths, ListingThatIsAFileOfTheRunIsRefusedBeforeAnythingMoves) {
    const std::string model = fio_test::slurp(d + "/Tuvel-T1.FEM");
    ASSERT_EQ(::link((d + "/Tuvel-T1.FEM").c_str(), (d + "/hard.lis").c_str()), 0);
    ASSERT_EQ(::symlink("Tuvel-T1.FEM", (d + "/soft.lis").c_str()), 0);
    const char* const earlier[] = {"Tuvel-L1.FEM", "Tuvel-S1.FEM", "TRF.out", "KPRT_POINTS.csv"};
    for (const char* name : earlier) fio_test::spit(d + "/" + name, std::string("EARLIER ") + name + "\n");
    const char* const listings[] = {"Tuvel-T1.FEM", "./Tuvel-T1.FEM", "hard.lis",     "soft.lis",
                                    "Tuvel-L1.FEM", "Tuvel-S1.FEM",   "Tuvel-G1.QIF", "TRF.out",
                                    "KPRT_POINTS.csv", "KPRT_IDSEAS2.csv", "Tuvel-S1031.SER"};
    for (const char* listing : listings) {
        SCOPED_TRACE(listing);
        // The model twice: a second run used to move the first run's listing over the kept model.
        const int rounds = std::string(listing) == "Tuvel-T1.FEM" ? 2 : 1;
        for (int round = 1; round <= rounds; ++round) {
            const ProgramRun r = run(listing);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(r.err.find(std::string("Error opening ") + listing), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("21:DUPLICATE FILE SPECIFICATIONS"), std::string::npos) << r.err;
        }
        EXPECT_EQ(fio_test::slurp(d + "/Tuvel-T1.FEM"), model);
        for (const char* name : earlier) EXPECT_EQ(fio_test::slurp(d + "/" + name), std::string("EARLIER ") + name + "\n");
        for (const char* entry : {"Tuvel-T1.FEM.bak", "hard.lis.bak", "soft.lis.bak", "Tuvel-L1.FEM.bak",
                                         "TRF.out.bak", "KPRT_IDSEAS2.csv", "Tuvel-G1.QIF", "Tuvel-S1031.SER"})
            EXPECT_FALSE(exists(entry)) << entry;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(d + "/soft.lis"));
}

// A deck read from a pipe cannot be read ahead for the file names it gives: the listing opens on
// the loads file's name (its earlier version kept as ".bak"), and the loads file's open then finds
// the listing open on another unit and ends the run before it moves anything: the earlier loads
// file stays in the ".bak" and the listing holds the reason.
TEST_F(OutputPaths, OutputOpenRefusesTheFileOfTheOpenListing) {
    fio_test::spit(d + "/Tuvel-L1.FEM", "EARLIER LOADS\n");
    const ProgramRun r = run_with("/INPUT=/dev/stdin /OUTPUT=Tuvel-L1.FEM", "cat deck.inp |");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Error opening Tuvel-L1.FEM"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("21:DUPLICATE FILE SPECIFICATIONS"), std::string::npos) << r.err;
    EXPECT_EQ(fio_test::slurp(d + "/Tuvel-L1.FEM.bak"), "EARLIER LOADS\n");
    const std::string listing = fio_test::slurp(d + "/Tuvel-L1.FEM");
    EXPECT_NE(listing.find(" T U V E L   I N P U T   P R O C E S S O R :"), std::string::npos);
    EXPECT_NE(listing.find(" *** ERROR: Tuvel-L1.FEM is the file of unit 6, which the run has open\n"
                           " *** 21:DUPLICATE FILE SPECIFICATIONS\n"),
              std::string::npos)
        << listing.substr(listing.size() > 400 ? listing.size() - 400 : 0);
}

// Batch runs say what failed as the other runs do: the listing's or the input's open, a failed
// move of the earlier listing to ".bak", a missing input, each with the file and the reason.
TEST_F(OutputPaths, FailedOpensAreNamedWithTheirReasonInEveryRunMode) {
    ASSERT_TRUE(std::filesystem::create_directory(d + "/listing"));
    ASSERT_TRUE(std::filesystem::create_directories(d + "/deck.lis.bak/full"));
    ASSERT_TRUE(std::filesystem::create_directory(d + "/folder.inp"));
    fio_test::spit(d + "/deck.lis", "earlier listing\n");
    struct Case {
        const char* arguments;
        int exit_code;
        std::vector<std::string> lines;
    } const cases[] = {
        {"/INPUT=deck.inp /OUTPUT=listing", 1, {"Error: Error opening listing: Is a directory", "30:OPEN FAILURE"}},
        {"/INPUT=deck.inp /OUTPUT=deck.lis", 1, {"Error: RENAME FILE as .BAK FAILED: deck.lis: Is a directory"}},
        {"/INPUT=folder.inp /OUTPUT=other.lis", 1, {"Error: Error opening folder.inp: Is a directory", "30:OPEN FAILURE"}},
        {"/INPUT=missing.inp /OUTPUT=other.lis", 5, {"Tuvel command input file could not be found: missing.inp"}},
    };
    for (const char* mode : {"", "/BATCH=ON", "/RUN-MODE=BATCH", "/INTERFACE=LINE"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.arguments) + " " + mode);
            const ProgramRun r = run_with(std::string(c.arguments) + " " + mode);
            EXPECT_EQ(r.exit_code, c.exit_code);
            for (const std::string& line : c.lines) EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
            EXPECT_EQ(fio_test::slurp(d + "/deck.lis"), "earlier listing\n");
            EXPECT_FALSE(exists("other.lis"));
        }
    }
}

// A listing name longer than the option's 50 characters is refused before any file is opened or
// moved; it is not replaced by the default listing, whose earlier version stays where it is.
TEST_F(OutputPaths, OverLongListingNameIsRefusedNotReplacedByTheDefault) {
    fio_test::spit(d + "/Tuvel.lis", "earlier default listing\n");
    const std::string fifty = std::string(46, 'a') + ".lis";
    for (const std::string option : {"/OUTPUT=", "/OUT="}) {
        SCOPED_TRACE(option);
        const ProgramRun r = run_with("/INPUT=deck.inp " + option + "b" + fifty);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(" *** Error(1) : The value of " + option + " is longer than its limit of 50 characters"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(fio_test::slurp(d + "/Tuvel.lis"), "earlier default listing\n");
        EXPECT_FALSE(exists("Tuvel.lis.bak"));
        EXPECT_FALSE(exists("b" + fifty));
    }
    const ProgramRun r = run("" + fifty);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(fio_test::slurp(d + "/" + fifty).find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
}

// Scratch files that cannot be created (their folder read-only or, as here, under a plain file,
// which stops root as well) end the run with the file, its folder and the reason on standard
// error and the file and folder on the listing.
TEST_F(OutputPaths, ScratchFileThatCannotBeCreatedIsNamedWithItsFolder) {
    fio_test::spit(d + "/plain", "a plain file\n");
    const std::string folder = std::filesystem::canonical(d).string() + "/plain/sub";
    const ProgramRun r = run_with("/INPUT=deck.inp /OUTPUT=deck.lis", "TMPDIR='" + folder + "'");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("Error: The file " + folder + "/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" cannot be created in the folder " + folder + ": Not a directory"), std::string::npos) << r.err;
    const std::string listing = fio_test::slurp(d + "/deck.lis");
    EXPECT_NE(listing.find("      File:   " + folder + "/"), std::string::npos);
    EXPECT_NE(listing.find("      Folder: " + folder + "\n"), std::string::npos);
    EXPECT_NE(listing.find("CANNOT INITIATE I/O SYSTEM"), std::string::npos);
}

}  // namespace
