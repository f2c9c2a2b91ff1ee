// File and run options read from the argument store, and whole runs of the built program.
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "frame/run_options.hpp"
#include "frame_fixture.hpp"
#include "shell/arguments.hpp"

using namespace tuvel;
using namespace frame_test;

namespace {

// The argument store outlives a call, so it is emptied first; otherwise an option of an earlier
// case would still be found. All options travel in one entry behind the program name, separated by
// blanks.
void command_line(const std::string& options) {
    ResetArgStore();
    const std::array<NText, 2> entries{NText("TUVEL"), NText("/NOHEADER /NAME=TUVEL " + options)};
    ParseCommandLine("TUVEL", 2, entries);
}

// Assigning fresh blocks restores the built-in defaults, which the cases rely on for each option
// they do not name.
void reset_options() {
    RUN_OPTION_STATE = RunOptionStateBlock{};
    LOAD_SWITCHES = LoadSwitchesBlock{};
}

}  // namespace

TEST_F(FrameTest, FileOptionsAndTheirDefaults) {
    struct Case { const char* options; const char* input; const char* listing; int refused; } const cases[] = {
        {"", "Tuvel.inp", "Tuvel.lis", 0},
        // INPUT and INP are both abbreviations of the parser's INPUT-FILE: one argument, whose
        // last value is found; OUTPUT and OUT are two arguments, and OUTPUT wins.
        {"/INP=b.inp /INPUT=a.inp /OUTPUT=a.lis /OUT=b.lis", "a.inp", "a.lis", 0},
        {"/INP=b.inp /OUT=b.lis", "b.inp", "b.lis", 0},
        // An over-long input name is refused, not replaced by the default; an over-long listing
        // name falls back to the default.
        {"/INPUT=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.inp", "", "Tuvel.lis", -1},
        {"/OUTPUT=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.lis", "Tuvel.inp", "Tuvel.lis", 0},
    };
    for (const auto& c : cases) {
        reset_options();
        command_line(c.options);
        GET_FILE_OPTIONS();
        EXPECT_EQ(LISTING_CONTROL.INPUT_NAME.trimmed(), c.input) << c.options;
        EXPECT_EQ(LISTING_CONTROL.LISTING_NAME.trimmed(), c.listing) << c.options;
        EXPECT_EQ(RUN_OPTION_STATE.INPUT_REFUSED, c.refused) << c.options;
        // Starting from 0 means that the -1 must have been written by the check. The final check
        // after the loop starts from 5 for the same reason, as it expects 0.
        int missing = 0;
        CHECK_INPUT_FILE_EXISTS(missing);
        EXPECT_EQ(missing, -1) << c.options;   // no such file in the fresh directory
    }
    std::ofstream("Tuvel.inp") << "TUVEL\nEND\n";
    reset_options();
    command_line("");
    GET_FILE_OPTIONS();
    int missing = 5;
    CHECK_INPUT_FILE_EXISTS(missing);
    EXPECT_EQ(missing, 0);
}

TEST_F(FrameTest, RunOptionsThatAreAccepted) {
    // Slots 1 and 2 belong to LOADWIND and LOADWEIGHT, slot 3 to LOADBUO, slot 4 to LOADMOR and
    // slot 5 to SWITCH. For LOADBUO the letters s and m are stored as 2 and 3. The switch status
    // is 1 when the option is absent, 0 when it was read and -1 when its value is no number.
    struct Case { const char* options; int slot[5]; int debug, num_seg, switch_status; } const cases[] = {
        {"", {1, 1, 1, 1, -1}, 0, 0, 1},
        {"/DEBUG=t", {1, 1, 1, 1, -1}, -1, 0, 1},
        {"/DEBUG=T", {1, 1, 1, 1, -1}, -1, 0, 1},
        {"/LOADBUO=s", {1, 1, 2, 1, -1}, 0, 0, 1},
        {"/LOADBUO=m", {1, 1, 3, 1, -1}, 0, 0, 1},
        {"/LOADBUO=0", {1, 1, 0, 1, -1}, 0, 0, 1},
        {"/LOADMOR=5", {1, 1, 1, 5, -1}, 0, 0, 1},
        {"/LOADWIND=0 /LOADWEIGHT=0", {0, 0, 1, 1, -1}, 0, 0, 1},
        {"/SWITCH=3", {1, 1, 1, 1, 3}, 0, 0, 0},
        {"/SWITCH=x", {1, 1, 1, 1, -1}, 0, 0, -1},
        {"/NUM_SEG=4", {1, 1, 1, 1, -1}, 0, 4, 1},
        {"/NUM_SEG=x", {1, 1, 1, 1, -1}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        reset_options();
        command_line(c.options);
        GET_RUN_OPTIONS();
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(LOAD_SWITCHES.SLOT(k), c.slot[k - 1]) << c.options << " slot " << k;
        EXPECT_EQ(RUN_OPTION_STATE.DEBUG, c.debug) << c.options;
        EXPECT_EQ(RUN_OPTION_STATE.NUM_SEG, c.num_seg) << c.options;
        EXPECT_EQ(RUN_OPTION_STATE.SWITCH_STATUS, c.switch_status == 0 ? 0 : c.switch_status) << c.options;
    }
    const auto lines = listing();
    // The listing covers all the cases together, and a bad SWITCH value is reported once without
    // ending the run, unlike the options in the next test.
    EXPECT_EQ(count_lines(lines, " *** ERROR: Incorrect value for ARG_switch command line parameter"), 1);
    EXPECT_EQ(lines.size(), 1u);   // NUM_SEG=x is silent
    // The option blocks are global, so the values of the last case would otherwise reach whatever
    // test runs next in this process.
    reset_options();
}

TEST_F(FrameTest, BadRunOptionsStopTheRunAfterAllAreRead) {
    // Only the single letter T or t is accepted for DEBUG, so TRUE is refused. The valid LOADBUO
    // beside it must add nothing, since each block is compared with the complete listing.
    struct Case { const char* options; std::vector<std::string> block; } const cases[] = {
        {"/DEBUG=TRUE /LOADBUO=s",
         {" *** ERROR: Incorrect value for DEBUG command line parameter", "     Value specified: TRUE",
          "     Possible values:", "       T|t - turn on debugging features", ""}},
        {"/LOADMOR=x",
         {" *** ERROR: Incorrect value for LOADMOR command line parameter", "     Value specified: x",
          "     Possible values:", "       0 - no loads due to wave & current action", ""}},
        {"/LOADBUO=x",
         {" *** ERROR: Incorrect value for LOADBUO command line parameter", "     Value specified: x",
          "     Possible values:", "       0      - no loads due to buoyancy",
          "       2 or S - no loads due to marine growth buoyancy", "       3 or M - no loads due steel buoyancy", ""}},
        {"/LOADWEIGHT=x",
         {" *** ERROR: Incorrect value for LOADWEIGHT command line parameter", "     Value specified: x",
          "     Possible values:", "       0 - no loads due to marine growth weight", ""}},
        {"/LOADWIND=x",
         {" *** ERROR: Incorrect value for LOADWIND command line parameter", "     Value specified: x",
          "     Possible values:", "       0 - no loads due to wind", ""}},
    };
    for (const auto& c : cases) {
        reset_options();
        command_line(c.options);
        // A new listing for each case keeps the blocks of earlier cases out of the comparison.
        open_listing();
        // The call runs in a child process, which ends with code 3 while the test itself goes on.
        // Its output can be checked only through the listing file, because changes the child makes
        // in memory are lost here.
        EXPECT_EXIT(GET_RUN_OPTIONS(), ::testing::ExitedWithCode(3), "") << c.options;
        EXPECT_EQ(listing(), c.block) << c.options;
    }
    // The later options are still read before the stop: all five blocks appear.
    reset_options();
    command_line("/DEBUG=x /LOADMOR=x /LOADBUO=x /LOADWEIGHT=x /LOADWIND=x");
    open_listing();
    EXPECT_EXIT(GET_RUN_OPTIONS(), ::testing::ExitedWithCode(3), "");
    const auto lines = listing();
    // The sum follows the order DEBUG, LOADMOR, LOADBUO, LOADWEIGHT, LOADWIND. LOADBUO takes 7
    // lines because it lists three possible values, the others one each, which makes 27.
    EXPECT_EQ(lines.size(), 5u + 5u + 7u + 5u + 5u);
    reset_options();
    ResetArgStore();
}

// ---- The built program ---------------------------------------------------------------------

namespace {

// The exit code stays -1 unless the command ended normally, so it cannot be mistaken for a code of
// the program.
struct RunResult {
    int exit_code = -1;
    std::string err;
};

// The command goes through the shell: the directory stands in single quotes and must not contain
// one, while the options are left unquoted so that the shell splits them at blanks. Both output
// files are written in that directory, because the redirection takes effect after the cd.
RunResult run_program(const std::string& dir, const std::string& options) {
    const std::string cmd = "cd '" + dir + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' " + options +
                            " 2>stderr.txt >stdout.txt";
    const int rc = std::system(cmd.c_str());
    RunResult r;
    // The status from system is not the exit code itself; the code may be extracted only when the
    // command exited normally.
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(dir + "/stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

}  // namespace

TEST_F(FrameTest, ProgramEndsWithCodeFiveWithoutCommandInput) {
    // The order matters: the empty case needs a directory without the default input file, and the
    // second case creates that file and leaves it there.
    for (const char* options : {"", "/INPUT=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.inp"}) {
        // The over-long name must not fall back to the default file, which exists for it.
        if (!std::string(options).empty()) std::ofstream("Tuvel.inp") << "TUVEL\nEND\n";
        const RunResult r = run_program(dir_, options);
        EXPECT_EQ(r.exit_code, 5) << options;
        EXPECT_NE(r.err.find(" *** Error(5) :"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Tuvel command input file could not be found"), std::string::npos) << r.err;
        // The run must stop before it opens the listing.
        EXPECT_FALSE(exists("Tuvel.lis"));
    }
}

TEST_F(FrameTest, ProgramEndsWithCodeTwentyInATooLongDirectory) {
    // Names of at most 40 characters are added until the path has at least 250, because a single
    // directory name that long could exceed the file system's limit. From 200 characters the path
    // grows to 241 and then, with 9 more and a separator, to 251.
    std::filesystem::path deep = dir_;
    while (deep.string().size() < 250) deep /= std::string(std::min<std::size_t>(40, 250 - deep.string().size()), 'd');
    std::filesystem::create_directories(deep);
    // With an input file present, the run cannot end with code 5 for a missing file, so code 20
    // must come from the path length.
    std::ofstream((deep / "Tuvel.inp").string()) << "TUVEL\nEND\n";
    const RunResult r = run_program(deep.string(), "");
    EXPECT_EQ(r.exit_code, 20);
    EXPECT_NE(r.err.find("Length of working directory path is too long"), std::string::npos) << r.err;
}

TEST_F(FrameTest, ProgramRunsTheSampleDeck) {
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel.inp", dir_ + "/Tuvel.inp");
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/jacketT1.FEM", dir_ + "/jacketT1.FEM");
    const RunResult r = run_program(dir_, "/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lines = read_lines(dir_ + "/Tuvel.lis");
    const long end = find_line(lines, " P R O G R A M   N O R M A L   E N D ");
    // A missing end line gives -1, and the test has to stop before that is used to compute an
    // index.
    ASSERT_GT(end, 0);
    // Only the 23 characters of the label are compared, as the time after it differs from run to
    // run.
    EXPECT_EQ(lines[static_cast<std::size_t>(end - 4)].substr(0, 23), " CPU TIME CONSUMPTION: ");
    EXPECT_TRUE(exists("TRF.out"));
}

// The member-range cards of the single-pile deck name the pile, member 11.
TEST_F(FrameTest, ProgramListsThePileDeckMemberCards) {
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/pile-cards.inp", dir_ + "/pile-cards.inp");
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM", dir_ + "/Tuvel-T1.FEM");
    const RunResult r = run_program(dir_, "/INPUT=pile-cards.inp /OUTPUT=pile.lis");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lines = read_lines(dir_ + "/pile.lis");
    for (const char* heading : {" FLOODED MEMBERS:", " ELIMINATED MEMBERS:"}) {
        const long at = find_line(lines, heading);
        ASSERT_GT(at, 0) << heading;
        // The first row of each table stands nine lines below its heading, and both tables must
        // show the pile in the same form.
        EXPECT_EQ(lines[static_cast<std::size_t>(at + 9)], "      11                                1          1");
    }
    EXPECT_GT(find_line(lines, "       11                               1          1          2.000  0.700  0.000  2.000  0.000    0"),
              0);
}
