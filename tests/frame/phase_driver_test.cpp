// The phase walk of a run over recording fakes of the routines below the phases: banners, files,
// end codes and the order of the calls.
#include <regex>
#include <span>

#include "state/sea/irregular_sea_data.hpp"
#include "impact/constrained_wave_setup.hpp"
#include "impact/impact_services.hpp"
#include "impact/prepare3cdata.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "structure/structure_summary.hpp"
#include "frame/phase_driver.hpp"
#include "runtime/listing_messages.hpp"
#include "frame_fixture.hpp"

using namespace tuvel;
using namespace frame_test;

namespace {

// The banners are compared as whole lines, so the leading and trailing blanks count. A banner
// printed without its last blank would not equal the text here.
const std::string INPUT_ERRORS = " I N P U T   E R R O R S   D E T E C T E D ";
const std::string END_OF_CHECK = " E N D   O F   D A T A   C H E C K ";
const std::string NORMAL_END = " P R O G R A M   N O R M A L   E N D ";
const std::string EXEC_ERRORS = " E X E C U T I O N   E R R O R S   D E T E C T E D ";
const std::string ABORT = " P R O G R A M   A B O R T ";
// A rule is 43 blanks and 43 stars. The depth line must fill the same 43 columns: 27 characters up
// to the colon, 12 for the number and 4 for the closing blanks and star.
const std::string STARS = std::string(43, ' ') + std::string(43, '*');

// The argument must be the complete 12-column E12.3 field, leading blanks included: 100.0 is
// passed as three blanks and 0.100E+03. A shorter text would shift the closing star out of line
// with the rules above and below.
std::string depth_line(const char* e123) {
    return std::string(43, ' ') + "*   W A T E R   D E P T H :" + e123 + "   *";
}

// Puts two depths in the table and marks both to be computed. SKIP is 1 for a depth that runs and
// -1 for one the loop passes over. Tests that need another run type or fewer depths overwrite
// single values after this call, so they must call it first.
void two_depths() {
    RUN_CONTROL.LOADFS = 1;
    CARD_COUNTS.DPTH = 2;
    DPTH.DEPTH(1) = 100.0f;
    DPTH.DEPTH(2) = 120.0f;
    DPTH.SKIP(1) = 1;
    DPTH.SKIP(2) = 1;
}

// The time differs from run to run, so only its form is checked: ten columns with four decimals.
// regex_match must cover the whole line, so extra text before or after the number makes the line
// fail.
bool has_cpu_line(const std::vector<std::string>& lines) {
    const std::regex cpu(R"( CPU TIME CONSUMPTION: [ 0-9]{5}\.[0-9]{4})");
    for (const auto& l : lines) if (std::regex_match(l, cpu)) return true;
    return false;
}

}  // namespace

// A run with no depth cards still goes through to the normal end. The depth loop has nothing to
// do, so IDPTH stays at 1, and TRF.out is created for this run type but holds no record.
TEST_F(FrameTest, BannersFollowThreeEmptyLines) {
    RUN_CONTROL.LOADFS = 1;
    RUN_PHASES();
    const auto lines = listing();
    const long end = find_line(lines, NORMAL_END);
    // The loop below reads back to three lines before the banner, so the index must be large
    // enough before it is used. The ASSERT ends the test here when the banner is absent and
    // find_line gives -1.
    ASSERT_GE(end, 4);
    for (long k = 1; k <= 3; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(end - k)], "");
    EXPECT_TRUE(has_cpu_line(lines));
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 0);
    EXPECT_EQ(IDPTH, 1);
    ASSERT_TRUE(exists("TRF.out"));
    EXPECT_TRUE(read_lines("TRF.out").empty());
}

// A failed read ends the run before the later phases: GPRP81 is not called and TRF.out is not
// created. Code 2 sets this end apart from code 3, which failures during execution give.
TEST_F(FrameTest, InputErrorsEndTheRunWithCodeTwo) {
    RECORDER.fail["READ_COMMAND_INPUT"] = -1;
    RUN_PHASES();
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), INPUT_ERRORS);
    EXPECT_FALSE(exists("TRF.out"));
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 2);
    EXPECT_EQ(RECORDER.count("GPRP81"), 0);
}

// A data check ends with its own banner only when it found nothing wrong: input errors end it with
// the input-errors banner (code 2), a table limit exceeded on the way with the abort banners (code
// 3), and neither prints the end-of-check or the normal-end banner.
TEST_F(FrameTest, DataCheckRunsStopAfterTheInput) {
    struct Case {
        int status;
        bool limit_error;
        std::string last;
        // The last row has both kinds of error and expects code 2, so a bad input status takes
        // precedence over an exceeded table limit. The limit error decides the end only when the
        // read itself returned 0.
        int code;
    } const cases[] = {{0, false, END_OF_CHECK, 0}, {-1, false, INPUT_ERRORS, 2}, {0, true, ABORT, 3}, {-1, true, INPUT_ERRORS, 2}};
    for (const auto& c : cases) {
        // SetUp and TearDown are called by hand so that each case starts from fresh blocks and an
        // empty listing. Without them, banners of an earlier case could satisfy or spoil the
        // checks of the next one.
        SetUp();
        SCOPED_TRACE(testing::Message() << "status " << c.status << " limit error " << c.limit_error);
        // A static local can be used in the lambda without a capture, and it outlives the loop
        // pass. Its initializer runs only once, so the value of the case has to be assigned
        // separately on the next line.
        static bool limit_error = false;
        limit_error = c.limit_error;
        PHASE_CALLEES.READ_COMMAND_INPUT = [](int& dco, int& s) {
            // This output makes the run a data check. With it set, a clean read ends at the
            // end-of-check banner and OPNDHS is not called.
            dco = -1;
            // The limit error is only recorded here; the status returned below does not carry it.
            // The run has to find it by itself to end with code 3.
            if (limit_error) runtime::write_limit_error("SOME TABLE", 5, 6);
            s = RECORDER.status_of("READ_COMMAND_INPUT");
        };
        RECORDER.fail["READ_COMMAND_INPUT"] = c.status;
        RUN_PHASES();
        const auto lines = listing();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last);
        EXPECT_EQ(find_line(lines, END_OF_CHECK) >= 0, c.code == 0);
        EXPECT_EQ(find_line(lines, INPUT_ERRORS) >= 0, c.code == 2);
        EXPECT_EQ(find_line(lines, EXEC_ERRORS) >= 0, c.code == 3);
        EXPECT_EQ(find_line(lines, NORMAL_END), -1);
        EXPECT_EQ(RECORDER.count("OPNDHS"), 0);
        EXPECT_EQ(WINDOW_SHELL.run_end_code, c.code);
        TearDown();
    }
    // The framework calls TearDown once more after the body, and the last loop pass has already
    // done its own. Setting up again gives that final call something to take down.
    SetUp();
}

// With both depths computed, each prints one box and one loading heading and adds one record to
// TRF.out. The second box must come after the first, which ties the output to the order of the
// depth table.
TEST_F(FrameTest, EachDepthGetsItsBoxAndTransferRecord) {
    two_depths();
    RUN_PHASES();
    const auto lines = listing();
    const long box1 = find_line(lines, depth_line("   0.100E+03"));
    const long box2 = find_line(lines, depth_line("   0.120E+03"));
    ASSERT_GT(box1, 0);
    ASSERT_GT(box2, box1);
    EXPECT_EQ(lines[static_cast<std::size_t>(box1 - 1)], STARS);
    EXPECT_EQ(lines[static_cast<std::size_t>(box1 + 1)], STARS);
    // The box starts a page: header record, empty line, three empty lines.
    EXPECT_EQ(lines[static_cast<std::size_t>(box1 - 6)].substr(0, 1), "1");
    EXPECT_EQ(count_lines(lines, " W A V E / C U R R E N T   L O A D I N G :"), 2);
    const auto trf = read_lines("TRF.out");
    ASSERT_EQ(trf.size(), 2u);
    // The leading blank and the spacing around the number come from list-directed output.
    // TransferRecordAndNumberFormatsMatchGfortran compares the same record with one that gfortran
    // writes.
    EXPECT_EQ(trf[0], " ***** WATER DEPTH    100.000000      *****");
    // IDPTH is the loop counter and is left one past the last depth: 3 after two depths. A loop
    // that stops on an error leaves it at the failing depth instead.
    EXPECT_EQ(IDPTH, 3);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 0);
}

TEST_F(FrameTest, SkippedDepthsAndTimeSimulation) {
    two_depths();
    DPTH.SKIP(1) = -1;
    RUN_PHASES();
    auto lines = listing();
    EXPECT_EQ(find_line(lines, depth_line("   0.100E+03")), -1);
    EXPECT_GE(find_line(lines, depth_line("   0.120E+03")), 0);
    EXPECT_EQ(read_lines("TRF.out").size(), 1u);
    EXPECT_EQ(IDPTH, 3);

    TearDown();
    SetUp();
    two_depths();
    RUN_CONTROL.LOADFS = 3;
    RUN_PHASES();
    EXPECT_FALSE(exists("TRF.out"));
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 0);
}

// The first depth completes and prints its box; the error arises in the second. SLOA84 returns -1,
// LOAD94 is named in the error line, and the run ends at once: no CPU line and no release of the
// impact arrays. Compare EndOfRunFailuresEndWithTheAbortBannersAlone, where the CPU line is still
// printed.
TEST_F(FrameTest, AFailingDepthEndsTheLoopWithTheAbortBanners) {
    two_depths();
    // SLOA84 fails only in the second depth.
    PHASE_CALLEES.SLOA84 = [](int& s) { s = IDPTH == 2 ? -1 : 0; RECORDER.calls.push_back("SLOA84"); };
    RUN_PHASES();
    const auto lines = listing();
    EXPECT_GE(find_line(lines, depth_line("   0.100E+03")), 0);
    const long err = find_line(lines, " *** ERROR RETURN FROM LOAD94");
    ASSERT_GT(err, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(err + 1)], "     ERROR FLAG =    -1");
    EXPECT_EQ(lines[static_cast<std::size_t>(err + 2)], "    NTYPE=    0 NWCD3=         0 NWMDL=         0");
    const long exec = find_line(lines, EXEC_ERRORS, err);
    ASSERT_GT(exec, err);
    EXPECT_EQ(lines[static_cast<std::size_t>(exec + 1)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(exec + 2)], ABORT);
    EXPECT_FALSE(has_cpu_line(lines));
    EXPECT_EQ(RECORDER.count("IMPACT_ARRAYS_RELEASE"), 0);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

// The first depth is skipped, so the option is not examined until the second. IDPTH therefore
// stops at 2, the failing depth, and not at 3 as after a completed loop.
TEST_F(FrameTest, UnsupportedLoadOptionsFailTheFirstKeptDepth) {
    two_depths();
    DPTH.SKIP(1) = -1;
    CARD_COUNTS.XXXX = 1;
    // A default-constructed PhaseCallees supplies the default routine for this one entry, while
    // the other callees stay as the fixture set them. The check of the card count then really
    // runs.
    PHASE_CALLEES.UNSUPPORTED_LOAD_OPTION = PhaseCallees{}.UNSUPPORTED_LOAD_OPTION;
    RUN_PHASES();
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM LOAD94"), 0);
    EXPECT_EQ(IDPTH, 2);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

// Failures found at the end of the run (a failing card-file writer, an MD-file close that leaves
// the library error flag set, a table limit exceeded where the run went on without the item): the
// CPU line, then the abort banners alone.
TEST_F(FrameTest, EndOfRunFailuresEndWithTheAbortBannersAlone) {
    // The first two names are routines that the recorder makes fail with -1. The third is no
    // routine: it selects the branch in which QORINP returns 0 but has reported a limit error.
    for (const char* failing : {"QORINP", "MACL02", "limit"}) {
        SetUp();
        RUN_CONTROL.LOADFS = 1;
        DPTH.IDENTIFIER_FLAG = 1;
        RUN_CONTROL.LOAD_FILE = -1;
        if (std::string(failing) == "limit") {
            PHASE_CALLEES.QORINP = [](int& s) {
                runtime::write_limit_error("SOME TABLE", 5, 6);
                // Status 0 keeps the run going to its end, so the recorded limit error alone must
                // turn the normal end into the abort banners.
                s = 0;
            };
        } else {
            RECORDER.fail[failing] = -1;
        }
        RUN_PHASES();
        const auto lines = listing();
        EXPECT_EQ(find_line(lines, NORMAL_END), -1) << failing;
        EXPECT_TRUE(has_cpu_line(lines)) << failing;
        // The size is unsigned, so size() - 3 would wrap to a huge index on a shorter listing. The
        // execution-errors banner is third from the end because one line stands between it and the
        // abort banner.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], EXEC_ERRORS) << failing;
        EXPECT_EQ(lines.back(), ABORT) << failing;
        EXPECT_EQ(WINDOW_SHELL.run_end_code, 3) << failing;
        TearDown();
    }
    SetUp();
}

// With a second pass, SLOA84 runs twice for the one depth. The first pass writes nothing; its
// loads are summed and the characteristic step is selected, and only then does the second pass
// write. The per-depth card file and the load print follow.
TEST_F(FrameTest, SecondPassWritesTheLoads) {
    two_depths();
    CARD_COUNTS.DPTH = 1;
    RUN_CONTROL.LOAD_FILE = -1;
    RUN_CONTROL.SECOND_PASS = 1;
    RUN_PHASES();
    std::vector<std::string> seen;
    // Keeps only the calls whose order matters here. rfind with position 0 is a prefix test, and
    // the blank after the name picks the entries that carry the pass, write and first-step values.
    for (const auto& c : RECORDER.calls)
        if (c.rfind("SLOA84 ", 0) == 0 || c == "SUML84" || c == "SELECT_CHARACTERISTIC_STEP" ||
            c == "QORINP_DEPTH" || c == "KPRI84")
            seen.push_back(c);
    const std::vector<std::string> expected = {"SLOA84 pass=1 write=0 first=1", "SUML84", "SELECT_CHARACTERISTIC_STEP",
                                               "SLOA84 pass=2 write=1 first=0", "QORINP_DEPTH", "KPRI84"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 0);
}

// Each row makes one routine fail and names the error line of the phase that reports it. LOADFS
// picks the sea-state routine: 1 reaches SEAD83, 2 reaches SEAF83 and 3 the irregular sea, which
// goes through the constrained-wave set-up when there are impact cases and through SEAS83_FFT when
// there are none.
TEST_F(FrameTest, FailuresOfModelAndSeaStateSetUp) {
    struct Case {
        const char* failing;
        int loadfs, imode, seas, impact;
        const char* line;
        // Null for the two model-database failures, whose message comes without a checked flag
        // line. The test below guards against passing that null on to find_line.
        const char* flag;
    } const cases[] = {
        {"QIFTOL", 1, 1, 0, 0, " *** ERROR RETURN FROM OPNDHS", "     ERROR FLAG =    -1"},
        {"GEOQIN", 1, 1, 0, 0, " ERROR FROM OPENING QIN MODEL DATABASES", nullptr},
        {"GEOSET", 1, 1, 0, 0, " ERROR FROM OPENING QIN MODEL DATABASES", nullptr},
        {"SEAD83", 1, 0, 0, 0, " *** ERROR RETURN FROM WAVE93", "     ERROR FLAG =    -1"},
        {"SEAF83", 2, 0, 0, 0, " *** ERROR RETURN FROM WAVE93", "     ERROR FLAG =    -1"},
        {"CONSTRAINED_WAVE_SETUP", 3, 0, 1, 1, " *** ERROR RETURN FROM WAVE93", "     ERROR FLAG =    -3"},
        {"SEAS83_FFT", 3, 0, 1, 0, " *** ERROR RETURN FROM WAVE93", "     ERROR FLAG =   -20"},
    };
    for (const auto& c : cases) {
        SetUp();
        two_depths();
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.IMODE = c.imode;
        CARD_COUNTS.SEAS = c.seas;
        IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES = c.impact;
        // The two irregular-sea routines are reported differently: -20 from SEAS83_FFT arrives in
        // the listing unchanged, while -1 from the constrained-wave set-up is listed as -3. A
        // value other than -1 makes the unchanged one recognisable.
        RECORDER.fail[c.failing] = std::string(c.failing) == "SEAS83_FFT" ? -20 : -1;
        RUN_PHASES();
        const auto lines = listing();
        SCOPED_TRACE(c.failing);
        bool found = false;
        // The message is looked for anywhere within a line, because a row may give only part of
        // the printed text.
        for (const auto& l : lines) found = found || l.find(c.line) != std::string::npos;
        EXPECT_TRUE(found);
        if (c.flag) { EXPECT_GE(find_line(lines, c.flag), 0); }
        EXPECT_GE(find_line(lines, ABORT), 0);
        EXPECT_EQ(find_line(lines, NORMAL_END), -1);
        EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
        TearDown();
    }
    SetUp();
}

// The real constrained-wave set-up whose stream-function wave fails: the set-up's error line, the
// depth status -3 and exit code 3.
void failing_sf_wave(int& st) { st = -1; }
// Reports success and leaves its output spans untouched. Together with no_newwave it lets the
// set-up pass its other calculations, so that the stream-function wave is the only step made to
// fail.
void no_kinematics(const float&, const float&, const float&, const int&, std::span<const float>, const int&,
                   const int&, const int&, const float&, std::span<float>, int& st) { st = 0; }
void no_newwave(const int&, const int&, const float&, const float&, const int&, const float&, const float&,
                const float&, const float&, std::span<const float>, const int&, const float&, const float&, float&,
                float&, std::span<float>, std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                std::span<float>, int& st) { st = 0; }

TEST_F(FrameTest, StreamFunctionFailureInTheConstrainedWaveSetUpEndsTheRun) {
    two_depths();
    RUN_CONTROL.LOADFS = 3;
    CARD_COUNTS.SEAS = 1;
    IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES = 1;
    // Puts the real set-up in place of the recording fake. Its own callees are replaced below, so
    // the -1 of failing_sf_wave has to pass through the real error handling before it appears as
    // -3.
    PHASE_CALLEES.CONSTRAINED_WAVE_SETUP = CONSTRAINED_WAVE_SETUP;
    CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
    CONSTRAINED_WAVE_SETTINGS.OPT = 3;
    CONSTRAINED_WAVE_SETTINGS.NUMBER_OF_CONSTRAINTS = 3;
    IRREGULAR_SEA_DATA.SPECTRUM(1).TYPE = 1;
    IRREGULAR_SEA_DATA.SPECTRUM(1).TZ = 8.0f;
    SEAIN_FFT_STATE.NEXP = 6;
    SEAIN_FFT_STATE.DT = 0.5f;
    CONSTRAINED_WAVE_SETUP_CALLEES.IRREGULAR_KINEMATICS_FFT = no_kinematics;
    CONSTRAINED_WAVE_SETUP_CALLEES.NEWWAVE_FROM_SPECTRUM = no_newwave;
    PREPARE3CDATA_CALLEES.SSFN83_CONSTRAINED = failing_sf_wave;
    RUN_PHASES();
    // The callee tables and data blocks are global and would carry over into later tests. They are
    // put back before the checks, and the listing keeps the results of the run in the meantime.
    CONSTRAINED_WAVE_SETUP_CALLEES = constrained_wave_setup_default_callees();
    PREPARE3CDATA_CALLEES = prepare3cdata_default_callees();
    // A run that ends on a failing depth does not release these arrays itself, as
    // AFailingDepthEndsTheLoopWithTheAbortBanners shows, so they are released here.
    IMPACT_ARRAYS_RELEASE();
    CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
    IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
    SEAIN_FFT_STATE.NEXP = 0;
    SEAIN_FFT_STATE.DT = 0.0f;
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM SSFN83_CONSTRAINED"), 0);
    EXPECT_GE(find_line(lines, "     ERROR FLAG =    -3"), 0);
    EXPECT_EQ(find_line(lines, NORMAL_END), -1);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

// The measured-sea flag alone, with no SEAS cards counted, is enough to reach SEAS83_FFT. Its -5
// must come through as it is, since it is the only sign in the listing of what went wrong.
TEST_F(FrameTest, MeasuredSeaWithoutSeasCardsPassesOnItsFailure) {
    two_depths();
    RUN_CONTROL.LOADFS = 3;
    SEAIN_FFT_STATE.MEASURED_SEA = -1;
    RECORDER.fail["SEAS83_FFT"] = -5;
    RUN_PHASES();
    const auto lines = listing();
    EXPECT_GE(find_line(lines, "     ERROR FLAG =    -5"), 0);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

// Calls OPNDHS directly and checks the control words it leaves, by name and by word number. MD
// file n belongs to unit n + 9: file 1 to unit 10, file 2 to 11, file 7 to 16. Only files 2 to 7
// are opened here, which gives the six calls; file 8 has its unit stored with a minus sign.
TEST_F(FrameTest, DatabaseStartSetsTheControlBlockAndOpensTheMdFiles) {
    RUN_CONTROL.IMODE = 1;
    RUN_CONTROL.LOADFS = 1;
    int status = 0;
    OPNDHS(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SAFE.MAXSUB, 40);
    EXPECT_EQ(SAFE.NWORK, 1201000);
    EXPECT_EQ(SAFE.NCDA, 99);
    EXPECT_EQ(SAFE(6), 8);
    EXPECT_EQ(SAFE.NIWORK, 500000);
    EXPECT_EQ(SAFE.LENGT, 99991);
    EXPECT_EQ(SAFE(30), 11);
    EXPECT_EQ(SAFE(31), 19);
    EXPECT_EQ(SAFE(33), 6);
    EXPECT_EQ(RUN_CONTROL.TOOLKIT_MD_UNITS(1), 10);
    EXPECT_EQ(RUN_CONTROL.TOOLKIT_NMDF, 8);
    EXPECT_EQ(RUN_CONTROL.TOOLKIT_MD_UNITS(8), -17);   // reserved, not opened at the start
    std::vector<std::string> opened;
    for (const auto& c : RECORDER.calls) if (c.rfind("MAOP02", 0) == 0) opened.push_back(c);
    ASSERT_EQ(opened.size(), 6u);
    EXPECT_EQ(opened.front(), "MAOP02 2 11 SCRATCH");
    EXPECT_EQ(opened.back(), "MAOP02 7 16 SCRATCH");
    EXPECT_TRUE(listing().empty());   // print level 0: no trace, no dump
}

// The library's 4 does not reach the listing; the phase reports -202 instead. With print level 1
// for OPNDHS the control block is dumped after the error line and before the abort banner, and
// file 5 is not opened after the failure.
TEST_F(FrameTest, AnMdFileThatDoesNotOpenAbortsAfterTheDump) {
    RUN_CONTROL.IMODE = 1;
    RUN_CONTROL.LOADFS = 1;
    DBUG.NDBUG = 1;
    DBUG.VALUES(1, DBUG_ISUB) = 2.0f;
    DBUG.VALUES(1, DBUG_IPRSW) = 1.0f;
    RECORDER.fail["MAOP02"] = 4;
    RUN_PHASES();
    const auto lines = listing();
    const long err = find_line(lines, " *** ERROR RETURN FROM OPNDHS");
    ASSERT_GE(err, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(err + 1)], "     ERROR FLAG =  -202");
    const long dump = find_line(lines, " COMMON SAFE:", err);
    ASSERT_GT(dump, err);
    // Four lines of ten I7 words behind four blanks; word 3 is MAXSUB.
    EXPECT_EQ(lines[static_cast<std::size_t>(dump + 1)].size(), 74u);
    // Words 1 and 2 take the first 14 columns after the blanks, so word 3 starts at offset 18.
    EXPECT_EQ(lines[static_cast<std::size_t>(dump + 1)].substr(4 + 14, 7), "     40");
    EXPECT_GT(find_line(lines, ABORT), dump);
    EXPECT_EQ(RECORDER.count("MAOP02 5 14 SCRATCH"), 0);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

TEST_F(FrameTest, TraceLinesFollowThePrintLevel) {
    RUN_CONTROL.IMODE = 1;
    RUN_CONTROL.LOADFS = 1;
    // NDBUG is the number of rows of VALUES in use. Each row pairs a routine number with its print
    // level, and the levels are independent: OPNDHS traces at 3 here while WAVE93 traces at 2.
    DBUG.NDBUG = 2;
    DBUG.VALUES(1, DBUG_ISUB) = 2.0f;   // OPNDHS at 3
    DBUG.VALUES(1, DBUG_IPRSW) = 3.0f;
    DBUG.VALUES(2, DBUG_ISUB) = 4.0f;   // WAVE93 at 2, even after an error
    DBUG.VALUES(2, DBUG_IPRSW) = 2.0f;
    CARD_COUNTS.DPTH = 1;
    DPTH.SKIP(1) = 1;
    DPTH.DEPTH(1) = 50.0f;
    RECORDER.fail["SEAD83"] = -1;
    RUN_PHASES();
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " LEAVING SUBROUTINE OPNDHS"), 0);
    EXPECT_GE(find_line(lines, " NAMES OF INPUT INTERFACE FILES READ:"), 0);
    EXPECT_EQ(find_line(lines, " ENTERING SUBROUTINE GM1436"), -1);
    const long err = find_line(lines, " *** ERROR RETURN FROM WAVE93");
    // The leaving line of WAVE93 must come after its error line, so a failing phase still goes
    // through its closing trace and does not return early.
    EXPECT_GT(find_line(lines, " LEAVING SUBROUTINE WAVE93"), err);
}

// A failing first step must keep the weight calculation from running. The cases after it show who
// supplies the marine-growth tables: for LOADFS 1 without MGRW cards the phase makes them itself,
// with cards it calls EXTRACT_MARINE_GROWTH, and for LOADFS 2 it does neither.
TEST_F(FrameTest, StructurePhaseStopsAtTheFirstFailureAndMakesTheWorkTables) {
    RECORDER.fail["getStructData"] = -1;
    int status = 0;
    STRUCTURE_PHASE(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(RECORDER.count("DETERMINE_STRUCTURE_WEIGHT"), 0);

    struct Case { int loadfs, mgrw; bool tables; } const cases[] = {{1, 0, true}, {1, 3, false}, {2, 0, false}};
    for (const auto& c : cases) {
        // A new recorder drops the failure set for getStructData above as well as the old call
        // counts; with either left over, the cases would fail or count wrongly.
        RECORDER = Recorder{};
        MGRW_MODULE = MgrwModuleBlock{};
        RUN_CONTROL.LOADFS = c.loadfs;
        CARD_COUNTS.MGRW = c.mgrw;
        status = 0;
        STRUCTURE_PHASE(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(MGRW_MODULE.MGRW_WORK_A.allocated(), c.tables);
        EXPECT_EQ(MGRW_MODULE.MGRW_WORK_C.v.size(), c.tables ? 360u : 0u);
        EXPECT_EQ(RECORDER.count("EXTRACT_MARINE_GROWTH"), c.loadfs == 1 && c.mgrw > 0 ? 1 : 0);
    }
    // The last case made no tables, so the arrays are filled by hand to give the release something
    // to free.
    BEAM_ELEMENT_FLAGS.assign(5, -1);
    MGRW_MODULE.MGRW_POINT_COUNT.assign(3, 2);
    MGRW_MODULE.MGRW_WORK_B.v.assign(9, 0.0f);
    MGRW_MODULE.MGRW_WORK_B.rows = 1;
    RELEASE_STRUCTURE_ARRAYS();
    EXPECT_FALSE(MGRW_MODULE.allocated());
    EXPECT_FALSE(MGRW_MODULE.MGRW_WORK_A.allocated());
    EXPECT_FALSE(MGRW_MODULE.MGRW_WORK_B.allocated());
    EXPECT_TRUE(BEAM_ELEMENT_FLAGS.empty());
    // An empty vector can still hold its memory, since clear() keeps the capacity. Capacity 0
    // shows that the storage itself was given back.
    EXPECT_EQ(BEAM_ELEMENT_FLAGS.capacity(), 0u);
}

// From the second depth on, columns 23 to 26 of the sea-state list are copied back over columns 4
// to 7, so that a depth does not start from values changed by the one before. For sea state 2,
// column 5 goes from 99 back to 20. The wave periods are set at the first depth too.
TEST_F(FrameTest, DepthSetUpRestoresTheSeaStatesAndPeriods) {
    RUN_CONTROL.LOADFS = 1;
    WAVE_LIST_COUNTERS.NSEA = 2;
    WAVE_LIST_COUNTERS.NWAVES = 2;
    for (long l = 1; l <= 2; ++l) {
        SEA_STATE_LIST.COL.I(l, 4) = 9;
        SEA_STATE_LIST.COL.set_R4(l, 5, 99.0f);
        SEA_STATE_LIST.COL.I(l, 23) = 1;
        SEA_STATE_LIST.COL.set_R4(l, 24, 10.0f * static_cast<float>(l));
        SEA_STATE_LIST.COL.set_R4(l, 25, 30.0f);
        SEA_STATE_LIST.COL.I(l, 26) = 12;
    }
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 5) = 7.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 6) = 8.0f;
    DETERMINISTIC_WAVE_TABLE.CURRENT_APPLIED(1) = -1;
    DETERMINISTIC_WAVE_TABLE.WAVE(2, 5) = 7.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(2, 6) = 8.0f;
    RUN_CONTROL.KINEMATICS_PRINT(1) = 1;

    int status = 5;
    IDPTH = 1;   // first depth: periods only
    DEPTH_SETUP(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(1, 4), 9);
    EXPECT_EQ(RUN_CONTROL.KINEMATICS_PRINT(1), 1);
    // Wave 1 has CURRENT_APPLIED at -1, so its column 5 takes the 8.0 of column 6. Wave 2 is not
    // marked and keeps its 7.0.
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 5), 8.0f);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(2, 5), 7.0f);

    IDPTH = 2;
    DEPTH_SETUP(status);
    EXPECT_EQ(RUN_CONTROL.KINEMATICS_PRINT(1), 0);
    for (long l = 1; l <= 2; ++l) {
        EXPECT_EQ(SEA_STATE_LIST.COL.I(l, 4), 1);
        EXPECT_EQ(SEA_STATE_LIST.COL.R4(l, 5), 10.0f * static_cast<float>(l));
        EXPECT_EQ(SEA_STATE_LIST.COL.R4(l, 6), 30.0f);
        EXPECT_EQ(SEA_STATE_LIST.COL.I(l, 7), 12);
    }
    // The counters are global; left at 2 they would give later tests sea states and waves they did
    // not ask for.
    WAVE_LIST_COUNTERS = WaveListCountersBlock{};
}

TEST_F(FrameTest, LoadPhaseSetsTheNumbersOfTheLoadModule) {
    RUN_CONTROL.LOADFS = 1;
    // A leftover count from an earlier depth. LOAD94 must start its passes afresh, so a single
    // pass ends with 1 and not 8.
    RUN_CONTROL.PASS_COUNTER = 7;
    int status = 0;
    LOAD94(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SUPERELEMENT_POINTERS.START1, 1);
    EXPECT_EQ(SUPERELEMENT_POINTERS.START3, 3);
    EXPECT_EQ(SUPERELEMENT_POINTERS.IFLOAD, 4);
    EXPECT_EQ(SEA_STEP_STATE.LOAD_HISTORY_MDF, 7);
    EXPECT_EQ(RUN_CONTROL.PASS_COUNTER, 1);
}

// This run leaves through a process exit inside the phases and not by returning from RUN_PHASES.
// Its ending is therefore checked by exit code, and the usual CPU line is not printed.
TEST_F(FrameTest, SurfaceSeriesOnlyRunEndsNormally) {
    two_depths();
    RUN_CONTROL.LOADFS = 3;
    SEA_STEP_STATE.LOACON = 2;
    fio::OpenOptions scratch;
    scratch.status = "SCRATCH";
    ASSERT_EQ(fio::open_unit(123, scratch), 0);
    fio::InquireInfo info;
    fio::inquire_unit(123, info);
    // The name is taken while the unit is open, because afterwards it is the only way to tell
    // whether the scratch file is still on disk.
    const std::string scratch_name = info.name;
    // EXPECT_EXIT runs the phases in a child process. Changes to global blocks are lost with it,
    // so the checks that follow use only what is left on disk: the listing and the absence of the
    // scratch file, which the exit must have deleted.
    EXPECT_EXIT(RUN_PHASES(), ::testing::ExitedWithCode(0), "");
    ASSERT_FALSE(scratch_name.empty());
    EXPECT_FALSE(exists(scratch_name)) << scratch_name;
    fio::close_unit(123, "DELETE");
    const auto lines = listing();
    const long stop = find_line(lines, " RUN STOPPED AFTER HAVING GENERATED SURFACE");
    ASSERT_GE(stop, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(stop + 1)], " ELEVATION ON FILE UNIT NUMBER 7");
    // This stop prints the banner without the trailing blank of NORMAL_END, so that constant would
    // not match.
    EXPECT_EQ(lines.back(), " P R O G R A M   N O R M A L   E N D");
    EXPECT_FALSE(has_cpu_line(lines));
}

// A surface-series-only run in which a table limit was exceeded on the way stops as it does, but
// with the abort banners and exit code 3.
TEST_F(FrameTest, SurfaceSeriesOnlyRunAfterALimitErrorAborts) {
    two_depths();
    RUN_CONTROL.LOADFS = 3;
    SEA_STEP_STATE.LOACON = 2;
    // SETSIM reports success, so the run still reaches the surface-series stop and prints its
    // message. The recorded limit error changes only the banners and the exit code, from 0 to 3.
    PHASE_CALLEES.SETSIM = [](int, int& s) {
        runtime::write_limit_error("SOME TABLE", 5, 6);
        s = 0;
    };
    EXPECT_EXIT(RUN_PHASES(), ::testing::ExitedWithCode(3), "");
    const auto lines = listing();
    const long stop = find_line(lines, " RUN STOPPED AFTER HAVING GENERATED SURFACE");
    ASSERT_GE(stop, 0);
    EXPECT_EQ(find_line(lines, " P R O G R A M   N O R M A L   E N D"), -1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], EXEC_ERRORS);
    EXPECT_EQ(lines.back(), ABORT);
}

TEST_F(FrameTest, TransferRecordAndNumberFormatsMatchGfortran) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not available";
    // These must stay the same as the array in the Fortran source below. They cover different
    // magnitudes, and dividing by 7 gives fractions that need rounding: 100 / 7 prints as 14.2857
    // in F10.4.
    const float depths[] = {100.0f, 120.0f, 7.5f, 1234.5f};
    std::ofstream src("ref.f90");
    src << "program ref\n  real :: d(4) = [100.0, 120.0, 7.5, 1234.5]\n  integer :: i\n"
        << "  do i = 1, 4\n    write(*,*) '***** WATER DEPTH ', d(i), ' *****'\n"
        << "    write(*,'(E12.3)') d(i)\n    write(*,'(F10.4)') d(i) / 7.0\n  end do\nend program\n";
    src.close();
    // The shell joins the two commands with &&, so a result of 0 means that the program both
    // compiled and ran.
    ASSERT_EQ(std::system((gfortran + " -o ref ref.f90 && ./ref > ref.txt").c_str()), 0);
    const auto expected = read_lines("ref.txt");

    fio::OpenOptions o;
    o.file = "ours.txt";
    o.status = "REPLACE";
    ASSERT_EQ(fio::open_unit(77, o), 0);
    for (const float d : depths) {
        fio::write_list(77, {"***** WATER DEPTH ", d, " *****"});
        fio::write(77, "(E12.3)", d);
        fio::write(77, "(F10.4)", d / 7.0f);
    }
    // Closed before it is read back, so that the records are complete on disk. The comparison
    // covers whole lines, blanks included.
    fio::close_unit(77);
    EXPECT_EQ(read_lines("ours.txt"), expected);
}

// The card count may exceed the table, so the loop must stop at its 20 entries and not at 25.
// SEAD83 is then called 20 times, TRF.out gets 20 records and IDPTH ends at 21.
TEST_F(FrameTest, DepthLoopPassesAtMostTheTwentyDepthsOfTheTable) {
    RUN_CONTROL.LOADFS = 1;
    CARD_COUNTS.DPTH = 25;   // a count raised by refused cards
    for (int i = 1; i <= MAX_DEPTHS; ++i) {
        DPTH.DEPTH(i) = 10.0f * static_cast<float>(i);
        DPTH.SKIP(i) = 1;
    }
    RUN_PHASES();
    EXPECT_EQ(RECORDER.count("SEAD83"), 20);
    EXPECT_EQ(IDPTH, 21);
    EXPECT_EQ(read_lines("TRF.out").size(), 20u);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 0);
}
