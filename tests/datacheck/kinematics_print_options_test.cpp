// The wave-kinematics printout section of the load data check: the KPRP option check for each load
// calculation type, the switches it sets, the points and the CSV options listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacheck/kinematics_print_options.hpp"
#include "deck_runner.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"

namespace {

using namespace deck_test;
using V = std::vector<std::string>;

const std::string DPTH30 = card("DPTH", {30});
const std::string AIRY = "SEA          1. 1.00       10.       12.        0.        0.       30.      -12.";
const std::string SEAS = "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25";
// The spectrum and load simulation that complete the simulated sea.
const std::string SPECTR = "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0";
const std::string LOASIM = card("LOAS", {0, 600, 1});
const std::string SEAF = "SEAF   2.0       2.0       0.0";
const std::string KPRT = card("KPRT", {1.5, -2, -10});

// KPRP: PRILOC, ORDER, SPLIT, MISVAL, WAVKIN, CURKIN, WINKIN, TORP.
std::string kprp(std::initializer_list<double> v) {
    // The keyword is padded to ten columns and each value then takes five, in the PRILOC to TORP
    // order above. A shorter list ends the card early, so kprp({2}) writes PRILOC alone and
    // kprp({1, 0, 1, 1}) stops after MISVAL.
    std::string c = "KPRP      ";
    for (double x : v) c += field(x, 5);
    return c;
}

// Joins the nine switches into one string, so that a single comparison covers them and a changed
// neighbour shows up too. The logical switches appear as -1 for on and 0 for off; REPLACEMENT and
// PHASES carry numbers. The string -1 0 -1 -1 -1 0 0 0 0 therefore means listing on, CSV off, and
// wave, current and wind kinematics included.
void probe_options(Probe& p) {
    const tuvel::KprtPrintOptionsBlock& o = tuvel::KPRT_PRINT_OPTIONS;
    p.put("switches", std::to_string(o.LISTING) + " " + std::to_string(o.CSV) + " " + std::to_string(o.WAVE) + " " +
                          std::to_string(o.CURRENT) + " " + std::to_string(o.WIND) + " " + std::to_string(o.SPLIT) +
                          " " + std::to_string(o.SURFACE_MODE) + " " + std::to_string(o.REPLACEMENT) + " " +
                          std::to_string(o.PHASES));
}

DeckRun run(const V& load, const V& control = {}) {
    return run_deck(deck(control, two_node_structure(), {}, V{DPTH30} + load), probe_options);
}

const std::string TITLE = " WAVE KINEMATICS TO BE PRINTED:";
const std::string POINT = "           1       1.500      -2.000     -10.000";
const V IGNORED{"    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE KPRT ARE IGNORED WHEN PERFORMING",
                "                 TIMESIMULATIONS OF LOADS IN A SHORT TERM SEASTATE OR FREQUENCY DOMAIN",
                "                 LOAD CALCULATIONS ***"};
const std::string CSV_FILES = "    SEE FILES STARTING WITH 'KPRT'";
const std::string OPTIONS = "    ADDITIONAL PARAMETERS RELEVANT TO CSV FILES PRINTOUT";

TEST(KinematicsPrintout, SwitchesAndListingByLoadType) {
    // Without KPRP, deterministic: listing only, the points listed.
    const DeckRun plain = run({AIRY, KPRT});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.text("switches"), "-1 0 -1 -1 -1 0 0 0 0");
    EXPECT_TRUE(plain.has_sequence({TITLE, " " + std::string(30, '-'), "", "       POINT        X           Y           Z",
                                    "", POINT}));
    EXPECT_FALSE(plain.has(CSV_FILES));
    EXPECT_FALSE(plain.has(OPTIONS));
    // Time simulation without KPRP: the warning, no points.
    const DeckRun time = run({SEAS, SPECTR, LOASIM, KPRT});
    EXPECT_TRUE(time.has_sequence(IGNORED));
    EXPECT_FALSE(time.has(POINT));
    // Time simulation with PRILOC 0: the warning of the print file, CSV true, options listed.
    const DeckRun csv = run({SEAS, SPECTR, LOASIM, KPRT, kprp({0, 1, 0, 0, 0, 0, 0, 0})});
    EXPECT_TRUE(csv.has(" *** WARNING: USER REQUESTED PRINTOUT OF KINEMATICS TO TUVEL PRINT FILE."));
    EXPECT_TRUE(csv.has(POINT));
    EXPECT_TRUE(csv.has_sequence({"", "    KINEMATICS WILL BE STORED ON SEPARATE CSV FILES,", CSV_FILES, "", "", OPTIONS,
                                  "    ====================================================", "", "",
                                  "    ORDER OF KINEMATICS PRINTOUT", "    ----------------------------",
                                  "    TUVEL WILL FIRST ITERATE OVER TIME/PHASE STEPS, THEN OVER KPRT POINTS", "",
                                  "    FILE SEPARATION", "    ---------------",
                                  "    TUVEL WILL GENERATE SEPARATE FILE PER EACH SEA STATE."}));
    // MISVAL 0 in a time simulation: blanks replace the values.
    EXPECT_TRUE(csv.has(" *** WARNING: USER REQUESTED GETTING KINEMATICS AT VERTICAL ELEVATION EQUAL TO WATER SURFACE ELEVATION."));
    EXPECT_TRUE(csv.has_sequence({"    DATA NOT AVAILABLE FOR ANY KINEMATICS TYPE WILL BE REPLACED BY A", "    BLANK."}));
    EXPECT_EQ(csv.status, 0);
    // Frequency domain with KPRT: no option check, the warning.
    const DeckRun frequency = run({SEAF, KPRT, kprp({2})});
    EXPECT_TRUE(frequency.has_sequence(IGNORED));
    // PRILOC 2 is on the card, yet the switches equal those of the run without KPRP, which shows
    // that the option check did not touch them in the frequency domain.
    EXPECT_EQ(frequency.text("switches"), "-1 0 -1 -1 -1 0 0 0 0");
}

TEST(KinematicsPrintout, DeterministicOptions) {
    // PRILOC 1 turns the listing off and CSV on. SPLIT 1 becomes -1, MISVAL 3 goes to REPLACEMENT
    // as 3 and is listed as a literal NaN, and TORP 1 goes to PHASES. The zeros of WAVKIN, CURKIN
    // and WINKIN leave the three kinds included, and ORDER 0 puts the points in the outer loop.
    const DeckRun missing = run({AIRY, KPRT, kprp({1, 0, 1, 3, 0, 0, 0, 1})});
    EXPECT_EQ(missing.text("switches"), "0 -1 -1 -1 -1 -1 0 3 1");
    EXPECT_TRUE(missing.has_sequence({"", "    NO KINEMATICS WILL BE PRINTED INSIDE TUVEL PRINT FILE"}));
    EXPECT_TRUE(missing.has_sequence({"    TUVEL WILL FIRST ITERATE OVER KPRT POINTS, THEN OVER TIME/PHASE STEPS.", "",
                                      "    FILE SEPARATION", "    ---------------",
                                      "    TUVEL WILL GENERATE SEPARATE FILE PER EACH", "    TIME/PHASE STEP."}));
    EXPECT_TRUE(missing.has_sequence({"    DATA NOT AVAILABLE FOR ANY KINEMATICS TYPE WILL BE REPLACED BY A",
                                      "    LITERAL NaN."}));
    // WAVKIN works the other way round from a plain switch: 1 excludes the wave kinematics, so
    // WAVE becomes 0, while the zeros of CURKIN and WINKIN keep -1. MISVAL 0 on a deterministic
    // sea sets SURFACE_MODE to -1. TORP is left off the card and PHASES is 0.
    const DeckRun kinds = run({AIRY, KPRT, kprp({1, 0, 0, 0, 1, 0, 0})});
    EXPECT_EQ(kinds.text("switches"), "0 -1 0 -1 -1 0 -1 0 0");
    EXPECT_TRUE(kinds.has_sequence({
        "    MISSING VALUES", "    ---------------",
        "    FOR WAVE AND CURRENT KINEMATICS FOR POINTS LOCATED OVER WATER SURFACE",
        "    TUVEL WILL DETERMINE KINEMATICS ASSUMING VERTICAL COORDINATE EQUAL TO WATER SURFACE ELEVATION.",
        "    DATA NOT AVAILABLE FOR WIND KINEMATICS WILL BE REPLACED BY BLANKS.", "", "    KINEMATICS QUANTITIES INCLUDED",
        "    ------------------------------",
        "    TUVEL WILL INCLUDE DATA FOR SURFACE ELEVATION AND FOLLOWING KINEMATICS TYPES:", "    WAVE    : NO",
        "    CURRENT : YES", "    WIND    : YES", ""}));
    EXPECT_EQ(kinds.status, 0);
}

TEST(KinematicsPrintout, Errors) {
    // PRILOC out of range (the card reader refuses it first on cards): the reason, the status,
    // the switches unchanged; also at print level -1.
    for (const int level : {0, -1}) {
        const DeckRun r = run_in_child([level](Probe& p) {
            tuvel::LISTING_CONTROL.PRINT_LEVEL = level;
            tuvel::KINEMATICS_PRINT_CARDS.NKPRP = 1;
            tuvel::KINEMATICS_PRINT_CARDS.KPRP(1) = 5;
            tuvel::RUN_CONTROL.LOADFS = 1;
            int status = 0;
            tuvel::KPRP_OPTIONS_CHECK(status);
            p.put("status", status);
            probe_options(p);
        });
        EXPECT_EQ(r.integer("status"), -100);
        EXPECT_TRUE(r.has(" *** ERROR: KPRP COMMAND: VALUE OF PRILOC IS MEANINGLESS, PRILOC=    5"));
        EXPECT_EQ(r.text("switches"), "-1 0 -1 -1 -1 0 0 0 0");
    }
    // SPLIT with ORDER 0 in a time simulation.
    const DeckRun split = run({SEAS, SPECTR, LOASIM, KPRT, kprp({1, 0, 1, 1})});
    EXPECT_EQ(split.status, -1);
    EXPECT_TRUE(split.has_sequence({" *** ERROR: USER REQUESTED SPLITTING DATA INTO SEPARATE CSV FILES PER TIME STEP.",
                                    "            ANALYSIS TYPE IS INAPPLICABLE FOR THIS TYPE OF OPERATION.",
                                    "            PLEASE EITHER SPECIFY SPLIT=0 OR SET ORDER TO 1 ON THE KPRP COMMAND."}));
    // The status values of the check itself.
    const DeckRun direct = run_in_child([](Probe& p) {
        tuvel::KINEMATICS_PRINT_CARDS.NKPRP = 1;
        tuvel::KINEMATICS_PRINT_CARDS.KPRP(1) = 9;
        tuvel::RUN_CONTROL.LOADFS = 1;
        // One variable serves the three calls. It still holds -100 before the second and -2 before
        // the third, so the expected -2 and 0 show that the check assigns its status on each call
        // instead of keeping an earlier error.
        int status = 0;
        tuvel::KPRP_OPTIONS_CHECK(status);
        p.put("range", status);
        tuvel::KINEMATICS_PRINT_CARDS.KPRP(1) = 1;
        // KPRP is indexed from 1 in card order: element 1 is PRILOC and element 3 is SPLIT.
        // Element 2, ORDER, is not set here, and the expected -2 rests on its being 0.
        tuvel::KINEMATICS_PRINT_CARDS.KPRP(3) = 1;
        tuvel::RUN_CONTROL.LOADFS = 3;
        tuvel::KPRP_OPTIONS_CHECK(status);
        p.put("split", status);
        // With the card count at 0 the values still held in KPRP are ignored, so the SPLIT
        // conflict disappears and the status is 0.
        tuvel::KINEMATICS_PRINT_CARDS.NKPRP = 0;
        tuvel::KPRP_OPTIONS_CHECK(status);
        p.put("none", status);
    });
    EXPECT_EQ(direct.integer("range"), -100);
    EXPECT_EQ(direct.integer("split"), -2);
    EXPECT_EQ(direct.integer("none"), 0);
}

}  // namespace
