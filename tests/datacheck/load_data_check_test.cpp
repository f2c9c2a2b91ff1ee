// The load data check: the order of its sections, the general sections (moment point,
// segmentation, water depth, currents, member and conductor loads to be printed), the NewWave
// parameters and the deterministic sea states with the values they complete, every error and
// warning at print levels 0 and -1, the bounds of the card tables, and whole data-check runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/load_data_check.hpp"
#include "deck_runner.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace deck_test;
using Lines = std::vector<std::string>;
using V = std::vector<std::string>;

// A SEA card of the numbered layout: number, theory value, H, T, increment and signed steps
// (negative: phase steps, positive: time steps).
std::string sea(int number, double theory, double H, double T, double increment, double steps) {
    // Two decimals are needed because the digits after the point carry meaning: for the stream
    // function 6.05 is order 5, 6.2 is order 20 and 6.3 is order 30. The text takes five columns
    // for the theory values used here, and snprintf would cut anything beyond seven characters.
    char theory_text[8];
    std::snprintf(theory_text, sizeof theory_text, "%5.2f", theory);
    // The theory text fills columns 16 to 20, after the ten-column keyword and the five-column
    // number. The remaining fields are ten wide, with zeros in the two between the period and the
    // increment.
    return fields("SEA       ", {{number, 5}}) + theory_text +
           fields("", {{H, 10}, {T, 10}, {0.0, 10}, {0.0, 10}, {increment, 10}, {steps, 10}});
}

// The SEAO card of sea state `number`: current table, current stretching, buoyancy flag, design
// loads, wind index, wind method, depth identifier.
struct Options {
    // Zero defaults let a case name just the fields it is about, as in {.wind = 1, .method = 1}.
    // Each test then differs from a plain sea state in those fields alone.
    double current = 0, stretching = 0, buoyancy = 0, design = 0, wind = 0, method = 0, depth = 0;
};
std::string seao(int number, const Options& o) {
    // Columns without a counterpart in Options get the constants 0, 1 and 1, so their values are
    // the same in each test. The number ties the card to the SEA card with that number.
    return fields("SEAO      ", {{number, 5}, {0.0, 5}, {1.0, 5}, {o.current, 5}, {1.0, 5}, {o.stretching, 5},
                                {o.buoyancy, 5}, {o.design, 5}, {o.wind, 5}, {o.method, 5}, {o.depth, 5}});
}

std::string dpth(double depth, std::optional<double> identifier = std::nullopt) {
    // Without an identifier the depth is listed as DEPTH=; with one, the listing changes to a
    // table with an IDPTN column, and sea states can refer to a depth by that number.
    return fields("DPTH      ", {{depth, 10}, {identifier, 5}});
}

// CRNT: table, vx, vy, vz, z, speed, direction, option.
std::string crnt(double table, Field vx, Field vy, Field vz, double z, Field speed, Field direction, Field option) {
    // A table row gives either components or a speed, and an empty Field stands for a value that
    // is not given. crnt(1, 0.5, 0, 0, 10, {}, {}, {}) is a component row at level 10, and crnt(1,
    // {}, {}, {}, 10, 2.0, 90, {}) is speed 2 at 90 degrees. The last argument set to 1 means a
    // current that runs with the wave.
    return fields("CRNT ", {{table, 5}, {vx, 10}, {vy, 10}, {vz, 10}, {z, 10}, {speed, 10}, {direction, 10}, {option, 10}});
}

// WIND: index, velocity, angle, gust factor, level, exponent, period ratio, formula, method.
std::string wind(double index, double level, double formula) {
    // Velocity 20, gust factor 1, exponent 0.12 and the other constants are the same for each
    // card. The level and the formula are open because the check may rewrite the level, depending
    // on the formula.
    return fields("WIND ", {{index, 5}, {20.0, 10}, {0.0, 10}, {1.0, 10}, {level, 10}, {0.12, 10}, {1.0, 5},
                            {formula, 5}, {0.0, 5}});
}

std::string mems(double member, double through, double step, double type, double index, double imem) {
    return fields("MEMS      ", {{member, 10}, {through, 10}, {step, 10}, {type, 5}, {index, 5}, {imem, 5}});
}
std::string mems_set(const std::string& name, double type, double index, double imem) {
    // The name takes the 30 columns that the three ten-wide member numbers fill in mems, so the
    // type, index and imem fields land in the same columns in both forms. A name longer than 30
    // characters would be cut by resize.
    std::string n = name;
    n.resize(30, ' ');
    return fields("MEMS      " + n, {{type, 5}, {index, 5}, {imem, 5}});
}
std::string named(const char* keyword, const std::string& name, std::initializer_list<double> values) {
    std::string head(keyword), n = name;
    head.resize(10, ' ');
    n.resize(30, ' ');
    // The card built with an empty keyword has ten keyword columns and then the values. Dropping
    // those ten lets the values follow the 40 columns of keyword and name.
    return head + n + card("", values).substr(10);
}

// A listing line from a C format (independent of the program's format engine).
template <class... A>
std::string line(const char* fmt, A... a) {
    // Text beyond 255 characters is cut. Trailing blanks are removed because the captured listing
    // lines have none either. Many formats use %Ns with an empty string as a spacer of N blanks,
    // so %24s stands for 24 columns left empty.
    char b[256];
    std::snprintf(b, sizeof b, fmt, a...);
    std::string s = b;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string DPTH30 = dpth(30);
// Sets print level -1. Decks run with it must give the same settings, errors and warnings as at
// level 0, without the informational text.
const std::string QUIET = card("DBUG", {10, -1});
const std::string AIRY = sea(1, 1.0, 10, 12, 30, -12);
const std::string SEAS = "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25";
// The JONSWAP spectrum of the simulated sea.
const std::string SPECTR = "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0";
// A heading with no frequency range or spectrum. It serves tests that need a frequency-domain sea
// to be present but do not ask for a status of 0, for which CLEAN_SEAF exists.
const std::string SEAF = "SEAF   1.0       2.0       0.0";
// A frequency-domain sea the load data check accepts: one heading, a frequency range and a spectrum.
const V CLEAN_SEAF = {"SEAF   1.0       0.0       0.0", "FRQ              5.0      20.0       4.0",
                      "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0"};

V load_deck(const V& load, const V& control = {}, const V& hydro = {}) {
    return deck(control, two_node_structure(), hydro, load);
}

// The NEWW set: SPECTR, FREEZ, GAMMA, DS/A, DELTA, SALPHA, US / THETA, ADDEP, ADPRI, OFFSET.
V neww(double spectr, double freez, double gamma, double addep = 0, double offset = 0) {
    // The set is split over two cards, seven values and then four. DS/A 1.0 and DELTA 0.5 are
    // constants, and SALPHA, US, THETA and ADPRI are 0. The arguments are thus the values whose
    // checks or listing the tests vary.
    return {card("NEWW", {spectr, freez, gamma, 1.0, 0.5, 0, 0}), card("NEWW", {0, addep, 0, offset})};
}

// True when the line is the first of a page: only empty records between it and a page header.
bool starts_page(const DeckRun& r, const std::string& title) {
    // A missing title gives -1 and returns false before it is used as an index. The loop below has
    // an empty body: the decrement in its condition steps back over blank lines, and the record it
    // stops on must begin with 1DATE. If nothing but blanks comes first, i ends at -1 and the
    // answer is false.
    long i = r.find(title);
    if (i < 0) return false;
    while (--i >= 0 && r.listing[static_cast<std::size_t>(i)].empty()) {
    }
    return i >= 0 && r.listing[static_cast<std::size_t>(i)].rfind("1DATE", 0) == 0;
}

TEST(LoadDataCheck, SectionsComeInOrderAndRunAfterErrors) {
    // MPRT, the NEWW pair and CPRT give the sections on member loads, NewWave and conductor loads
    // some input, so that the titles below cover them as well.
    const V load = V{DPTH30, card("MPRT", {1, 0, 0, 1, 1, 0, 0})} + neww(1, 0, 1) +
                   V{card("CPRT", {1}), AIRY};
    const DeckRun r = run_deck(load_deck(load));
    EXPECT_EQ(r.status, 0);
    // Starting at -1 makes a missing first title fail too, because find also gives -1 and the
    // comparison is strict. Each title must lie after the one before it.
    long at = -1;
    for (const char* title : {" MOMENT REFERENCE POINT:", " MEMBER SEGMENTATION:", " SEGMENTATION BY REFERENCE TO MEMBERS:",
                              " WATER DEPTH SPECIFICATION:", " CURRENT SPECIFICATION:", " MEMBER LOADS TO BE PRINTED:",
                              " PARAMETERS FOR THE NEWWAVE COMPUTATION :", " CONDUCTOR LOADS TO BE PRINTED:",
                              " DETERMINISTIC SEASTATES DEFINITION:"}) {
        const long i = r.find(title);
        EXPECT_GT(i, at) << title;
        at = i;
    }
    EXPECT_TRUE(starts_page(r, " MEMBER LOADS TO BE PRINTED:"));
    EXPECT_TRUE(starts_page(r, " DETERMINISTIC SEASTATES DEFINITION:"));
    EXPECT_TRUE(r.has_sequence({" CONDUCTOR LOADS TO BE PRINTED:", " " + std::string(30, '-'), "",
                                "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF TUVEL."}));

    // Without a water depth the error is listed and the following sections still run.
    const DeckRun no_depth = run_deck(load_deck({card("MOMT", {1, 2, 3}), AIRY}));
    EXPECT_EQ(no_depth.status, -1);
    const long error = no_depth.find("    *** ERROR: NO WATER DEPTH HAS BEEN SPECIFIED ON CARD TYPE DPTH ***");
    EXPECT_GT(error, 0);
    EXPECT_GT(no_depth.find(" CURRENT SPECIFICATION:"), error);
    EXPECT_GT(no_depth.find(" DETERMINISTIC SEASTATES DEFINITION:"), error);
}

TEST(LoadDataCheck, TheInputErrorFlagIsSetByErrorsOnlyAndNeverReset) {
    // The flag is -1 for an error and 0 for none. Entering with 0 shows that a warning does not
    // set it, and entering with -1 that the check does not clear an error left by an earlier step.
    for (const int on_entry : {0, -1}) {
        const DeckRun r = run_in_child([on_entry](Probe& p) {
            tuvel::CARD_COUNTS.DPTH = 1;
            tuvel::DPTH.DEPTH(1) = 30;
            int logchk = 0, logerr = on_entry;
            tuvel::SLOA81(logchk, logerr);   // a warning only: no sea states
            p.put("LOGERR", logerr);
        });
        EXPECT_EQ(r.integer("LOGERR"), on_entry);
        EXPECT_TRUE(r.has("    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***"));
    }
}

TEST(LoadDataCheck, TracesAtPrintLevelsFiveAndSix) {
    // Level 5 writes the entering and leaving lines, and level 6 adds the parameter values. The
    // second deck has CHCK, so LOGCHK is T, and stream-function order 30, so LOGERR is T on
    // leaving.
    const DeckRun five = run_deck(load_deck({DPTH30, AIRY}, {card("DBUG", {10, 5})}));
    EXPECT_TRUE(five.has_sequence({"", " ENTERING SUBROUTINE SLOA81", "", "", " MOMENT REFERENCE POINT:"}));
    EXPECT_TRUE(five.has_sequence({"", " LEAVING SUBROUTINE SLOA81"}));
    EXPECT_FALSE(five.has("    WITH INPUT PARAMETERS:"));
    const DeckRun six = run_deck(load_deck({DPTH30, sea(1, 6.3, 10, 12, 30, -12)}, {"CHCK", card("DBUG", {10, 6})}));
    EXPECT_TRUE(six.has_sequence({"", " ENTERING SUBROUTINE SLOA81", "    WITH INPUT PARAMETERS:", "       LOGCHK = T"}));
    EXPECT_TRUE(six.has_sequence({"", " LEAVING SUBROUTINE SLOA81", "    WITH OUTPUT PARAMETERS:", "       LOGERR = T"}));
}

struct SectionCase {
    const char* name;
    V deck;
    Lines lines;   // consecutive lines of the running text
    // The default stands for accepted input with run status 0; true asks for -1. Lines in absent
    // must not appear anywhere, which covers text of a branch that should have been skipped.
    bool error = false;
    Lines absent = {};
};

std::vector<SectionCase> section_cases() {
    const std::string mems_h1 = "                              BY       OF      AND ACTUAL";
    // This heading also serves as an absent line: under auto-segmentation the MEMS rows must not
    // be listed at all.
    const std::string mems_h2 = "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM";
    const std::string mems_h3 = "    ( OR SETNAME )            OF      TYPE       INDEX";
    // Shown both with no segmentation cards and below a list of depth ranges, where it covers the
    // elevations outside them. Auto-segmentation must suppress it.
    const std::string default_seg = "    THE DEFAULT VALUE SEG=1.0 IS USED FOR THE MEMBER SEGMENTATION COEFFICIENT.";
    const std::string mprt_h1 = "                              BY       OF      AND ACTUAL   FOR     AND";
    const std::string loasim = card("LOAS", {0, 600, 1, 0, 0, 0, 0});
    // The 3 in the seventh field is what separates this card from loasim: with it the MPRT rows
    // are listed and their load histories are kept, and with 0 the MPRT card is ignored with a
    // warning.
    const std::string loasim3 = card("LOAS", {0, 600, 1, 0, 0, 0, 3});
    // The range from -50 to 0 with SEG 2, SLMIN 0.5, SLMAX 5 and IMEM 1. The MEMS cards of the row
    // case refer to it through IMEM 1.
    const std::string segm1 = card("SEGM", {-50, 0, 2, 0.5, 5, 1});
    // Some cases turn on details that are easy to miss. The depth ranges are listed from the top
    // down although the deeper SEGM card comes first. A speed of 2 at 90 degrees becomes VX 0 and
    // VY 2, with a note below the table. A speed of 2.5e6 moves its whole row, including level 20,
    // to exponent form while the rows around it stay fixed. In the auto-segmentation case the MEMS
    // card has IMEM 0, which would be an error if it were checked.
    return {
        {"default moment point", load_deck({DPTH30}),
         {" MOMENT REFERENCE POINT:", " " + std::string(23, '-'), "",
          "    THE ORGIN OF THE GLOBAL COORDINATE SYSTEM WILL BE USED AS DEFAULT",
          "    FOR THE MOMENT REFERENCE POINT, I.E. : XM=0.0   YM=0.0   ZM=0.0"}},
        {"moment point", load_deck({DPTH30, card("MOMT", {10.5, -2, 0})}),
         {"    THE MOMENT REFERENCE POINT COORDINATES HAVE BEEN SPECIFIED AS:", "",
          "    XM=      10.500   YM=      -2.000   ZM=       0.000"}},
        {"default segmentation", load_deck({DPTH30}),
         {" MEMBER SEGMENTATION:", " " + std::string(20, '-'), "", default_seg, "", "",
          " SEGMENTATION BY REFERENCE TO MEMBERS:", " " + std::string(37, '-'), "",
          "    INDIVIDUAL SEGMENTATION IS NOT SPECIFIED FOR ANY MEMBERS."}},
        {"segmentation coefficient", load_deck({DPTH30, card("MSEG", {2.5, 0})}),
         {"    THE MEMBER SEGMENTATION COEFFICIENT IS SET TO SEG=     2.5"}},
        {"auto-segmentation: MEMS cards neither listed nor checked",
         load_deck({DPTH30, card("MSEG", {2.5, 1}), mems(3, 0, 0, 1, 1, 0)}),
         {"    AUTO-SEGMENTATION IS ENABLED.", "    GLOBAL SEGMENTATION COEFFICIENT WILL BE IGNORED.", "", "",
          " SEGMENTATION BY REFERENCE TO MEMBERS:", " " + std::string(37, '-'), "",
          "    AUTO-SEGMENTATION IS ENABLED.", "    ALL INDIVIDUAL SEGMENTATION COEFFICIENTS WILL BE IGNORED."},
         false,
         {"    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE", default_seg, mems_h2}},
        {"depth ranges", load_deck({DPTH30, card("SEGM", {-80, -50, 3, 0.5, 5, 2}), segm1}),
         {"    MEMBER SEGMENTATION IS SPECIFIED FOR THE FOLLOWING DEPTH RANGES:", "",
          "    BETWEEN ELEVATIONS        Z1    AND   Z2         SEG       SLMIN       SLMAX      IMEM", "",
          "                           -50.000       0.000       2.000       0.500       5.000       1",
          line("%22s%12.3f%12.3f%12.3f%12.3f%12.3f%3s%5d", "", -80.0, -50.0, 3.0, 0.5, 5.0, "", 2), "", "",
          "    OUTSIDE THE SPECIFIED DEPTH RANGE -", default_seg}},
        {"member segmentation rows",
         load_deck({DPTH30, segm1, mems(1, 20, 0, 2, 0, 1), mems(5, 0, 0, 2, 3, 1), mems_set("SETA", 1, 0, 1)}),
         {"    INDIVIDUAL SEGMENTATION ARE SPECIFIED FOR THE FOLLOWING MEMBERS:", "", "", mems_h1, mems_h2, mems_h3, "",
          line(" %8d%6s%8d %8d %8d%3s%8d%7s%5d", 1, "", 20, 1, 2, "", 1, "", 1),
          line(" %8d%24s%8d%3s%8d%7s%5d", 5, "", 2, "", 3, "", 1),
          line("    %-8s%21s%8d%3s%8d%7s%5d", "SETA", "", 1, "", 1, "", 1), ""}},
        {"one water depth", load_deck({DPTH30}),
         {" WATER DEPTH SPECIFICATION:", " " + std::string(26, '-'), "", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:",
          "", "    DEPTH=      30.000"}},
        {"depth identifiers and a skipped depth",
         load_deck({dpth(30, 1), dpth(40, 2), AIRY, seao(1, {.depth = 1})}),
         {"    THE WATER DEPTH HAS BEEN SPECIFIED TO:", "", "           DEPTH    IDPTN", "          30.000        1",
          "          40.000        2", "", "    *** WARNING: DEPTH MARKED WITH NUMBER:   2 NOT INCLUDED IN CALCULATION"}},
        {"no current", load_deck({DPTH30}),
         {" CURRENT SPECIFICATION:", " " + std::string(22, '-'), "", "    NO CURRENT TABLES HAVE BEEN SPECIFIED."}},
        {"current components",
         load_deck({DPTH30, crnt(1, 0.5, 0, 0, 10, {}, {}, {}), crnt(1, 0.6, 0, 0.1, 20, {}, {}, {})}),
         {"    CURRENT IS SPECIFIED BY THE FOLLOWING TABLE(S):", "", "    TABLE NO.  1",
          "+                           Z           VX          VY          VZ", "",
          "                         10.000       0.500       0.000       0.000",
          line("%19s%12.3f %11.3f %11.3f %11.3f", "", 20.0, 0.6, 0.0, 0.1)},
         false,
         {"    NOTE :   CURRENT DIRECTION THETA HAS BEEN TAKEN INTO ACCOUNT"}},
        {"current speed and direction turned into components",
         load_deck({DPTH30, crnt(1, {}, {}, {}, 10, 2.0, 90, {})}),
         {"+                           Z           VX          VY          VZ", "",
          line("%19s%12.3f %11.3f %11.3f %11.3f", "", 10.0, 0.0, 2.0, 0.0), "",
          "    NOTE :   CURRENT DIRECTION THETA HAS BEEN TAKEN INTO ACCOUNT",
          "             WHEN SETTING UP THE TABLE ABOVE."}},
        {"current speed along the wave",
         load_deck({DPTH30, crnt(1, 0.5, 0, 0, 10, {}, {}, {}), crnt(2, {}, {}, {}, 10, 1.2, {}, 1),
                    crnt(2, {}, {}, {}, 20, 2.5e6, {}, 1), crnt(2, {}, {}, {}, 30, 1.4, {}, 1)}),
         {"", "    TABLE NO.  2", "+                           Z            V       (THE CURRENT IS RUNNING WITH THE WAVE)",
          "", "                         10.000       1.200", "                     0.2000E+02  0.2500E+07",
          "                         30.000       1.400"}},
        {"member loads of a deterministic run",
         load_deck({DPTH30, AIRY, card("MPRT", {1, 20, 0, 2, 0, 0, 3}), named("MPRT", "SETB", {1, 1, 2, 0})}),
         {mprt_h1, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT  SEA  TIME/PHASE",
          "    ( 0R SETNAME )            OF      TYPE       INDEX     STATE    STEP", "",
          line("%8d%9s%8d %6d%6s%3d%9s%2d%7s%s%6s%3d", 1, "", 20, 1, "", 2, "", 1, "", "ALL", "", 3),
          line("    %-8s%26s%3d%9s%2d%7s%3d%6s%s", "SETB", "", 1, "", 1, "", 2, "", "ALL")}},
        {"member loads of the frequency domain", load_deck(V{DPTH30, card("MPRT", {7, 0, 0, 1, 1, 1, 2})} + CLEAN_SEAF),
         {mprt_h1, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   SEA  FREQUENCY",
          "    ( OR SETNAME )            OF      TYPE       INDEX     STATE   INDEX", "",
          line("%8d%30s%3d%9s%2d%7s%3d%6s%3d", 7, "", 1, "", 1, "", 1, "", 2)}},
        {"member loads ignored in a load simulation",
         load_deck({DPTH30, SEAS, SPECTR, loasim, card("LOAS", {0}), card("MPRT", {7, 0, 0, 1, 1, 1, 2})}),
         {" MEMBER LOADS TO BE PRINTED:", " " + std::string(27, '-'), "", "",
          "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED",
          "                 WHEN PERFORMING TIME SIMULATIONS OF LOADS ***"},
         false,
         {mprt_h1}},
        {"member load histories kept in a load simulation",
         load_deck({DPTH30, SEAS, SPECTR, loasim3, card("LOAS", {0}), card("MPRT", {7, 0, 0, 1, 1, 0, 0})}),
         {mprt_h1, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT  SEA  TIME/PHASE",
          "    ( 0R SETNAME )            OF      TYPE       INDEX     STATE    STEP", "",
          line("%8d%30s%3d%9s%2d%7s%s%6s%s", 7, "", 1, "", 1, "", "ALL", "", "ALL"), "",
          "    TIME HISTORIES FOR LOADS ON THESE MEMBERS WILL BE SAVED FOR LATER STATISTICAL ANALYSIS"},
         false,
         {"    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED"}},
    };
}

TEST(LoadDataCheck, GeneralSections) {
    for (const SectionCase& c : section_cases()) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(c.deck);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.status, c.error ? -1 : 0);
        EXPECT_TRUE(r.has_sequence(c.lines));
        for (const std::string& l : c.absent) EXPECT_FALSE(r.has(l)) << l;
    }
}

TEST(LoadDataCheck, MemberSegmentationHeaderRepeatsOnTheNextPage) {
    V load = {DPTH30, card("SEGM", {-50, 0, 2, 0.5, 5, 1})};
    // Seventy rows are more than a page holds, which forces the heading to be repeated. Each row
    // refers to IMEM 1, the one SEGM card of the deck, so no error line comes between them.
    for (int i = 1; i <= 70; ++i) load.push_back(mems(i, 0, 0, 1, 1, 1));
    const DeckRun r = run_deck(load_deck(load));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM"), 2);
    // The row has no THROUGH or STEP value, hence the 24 blanks after the number. The pattern
    // counted below follows from the same format: 24 + 7 = 31 blanks before the type, 3 + 7 = 10
    // before the index and 7 + 4 = 11 before the IMEM.
    const long last = r.find(line(" %8d%24s%8d%3s%8d%7s%5d", 70, "", 1, "", 1, "", 1));
    ASSERT_GT(last, 0);
    // Every row is listed once, and the second header comes right after a page header.
    EXPECT_EQ(r.count_containing(std::string(31, ' ') + "1" + std::string(10, ' ') + "1" + std::string(11, ' ') + "1"), 70);
    // The inner search finds the first heading, and the outer one starts one line after it to
    // reach the repeat.
    const long second = r.find("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM",
                               r.find("    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM") + 1);
    // From the heading's second line the first loop goes up to its first line, and the next loop
    // goes on over the blank lines. The line reached must be a page header.
    long i = second - 1;
    while (i >= 0 && r.listing[static_cast<std::size_t>(i)] != "                              BY       OF      AND ACTUAL") --i;
    while (--i >= 0 && r.listing[static_cast<std::size_t>(i)].empty()) {
    }
    EXPECT_EQ(r.listing[static_cast<std::size_t>(i)].rfind("1DATE", 0), 0u);
}

TEST(LoadDataCheck, NewwaveParameters) {
    // Element 3 of NEWWAVE is GAMMA. It is probed because the check may replace the value from the
    // card.
    const auto gamma = [](Probe& p) { p.put("GAMMA", tuvel::NEWWAVE_CARD.NEWWAVE(3)); };
    const DeckRun pm = run_deck(load_deck(V{DPTH30} + neww(1, 1, 3.3, 0, 150) + V{AIRY}), gamma);
    EXPECT_EQ(pm.status, 0);
    // The card gives 3.3, but a P-M spectrum has no peak enhancement, which corresponds to GAMMA
    // 1. The check stores 1.0 and lists it, with no warning.
    EXPECT_EQ(pm.real("GAMMA"), 1.0);
    EXPECT_TRUE(pm.has_sequence({" PARAMETERS FOR THE NEWWAVE COMPUTATION :", " " + std::string(40, '-'), "",
                                 "    SPECTRUM TYPE               SPECTR  =       1.   P-M",
                                 "    EVOLVING/FROZEN PROFILE     FREEZ   =       1.   EVOLVING",
                                 "    JONSWAP PARAMETER           GAMMA   =    1.000",
                                 "    STRETCHING RELATIVE DEPTH   DS / A  =    1.000",
                                 "    STRETCHING PARAMETER        DELTA   =    0.500",
                                 "    DIRECTIONALITY              SALPHA  =    0.000",
                                 "    DOPPLER SHIFT CURRENT VELO. US      =    0.000",
                                 "    COMMON PHASE SHIFT          THETA   =    0.000",
                                 "    A/D DEPENDENCY OPTION       ADDEP   =       0.   OFF",
                                 "    A/D DEPENDENCY PRINT        ADPRI   =       0.",
                                 "    HORISONTAL SHIFT            OFFSET  =    1.500E+02", "", "", ""}));
    EXPECT_EQ(pm.count_containing("GAMMA IS NOT USED"), 0);

    // Spectrum 3 takes its ordinates from OMEG and DENS. The first card of each starts with the
    // count, 2, followed by the first value, and the next card goes on with the second: the rows
    // are 0.5 with 1.25 and 0.75 with 1.5.
    const DeckRun user = run_deck(load_deck(V{DPTH30} + neww(3, 0, 1.0, 1) +
                                            V{card("OMEG", {2, 0.5}), card("OMEG", {0.75}), card("DENS", {2, 1.25}),
                                              card("DENS", {1.5}), AIRY}));
    EXPECT_EQ(user.status, 0);
    EXPECT_TRUE(user.has_sequence({"    SPECTRUM TYPE               SPECTR  =       3.   USER DEF"}));
    EXPECT_TRUE(user.has_sequence({"    A/D DEPENDENCY OPTION       ADDEP   =       1.   ON"}));
    EXPECT_TRUE(user.has_sequence({"", "", "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:", "", "",
                                   "    OMEGA    SPECTRUM ORDINATE          NOMG= 2", "", "     0.500       1.250",
                                   "     0.750       1.500"}));
    const DeckRun jonswap = run_deck(load_deck(V{DPTH30} + neww(2, 0, 3.3) + V{AIRY}), gamma);
    EXPECT_FLOAT_EQ(static_cast<float>(jonswap.real("GAMMA")), 3.3f);
    EXPECT_TRUE(jonswap.has_sequence({"    SPECTRUM TYPE               SPECTR  =       2.   JONSWAP",
                                      "    EVOLVING/FROZEN PROFILE     FREEZ   =       0.   FROZEN",
                                      "    JONSWAP PARAMETER           GAMMA   =    3.300"}));
}

// One row of the wave table per theory value: the name and the current-stretching value left.
TEST(LoadDataCheck, TheoryNamesAndCurrentStretching) {
    // Each SEAO card gives stretching 5, so a different result is the work of the check. The Airy
    // names end with -1 or 0, with 0 for theory 1.3 alone, and the other theories keep 5. Theory
    // 4.0 has no name in the listing and shows question marks.
    struct Case {
        double theory;
        std::string name;
        int stretching;   // SEAO gives 5
    } const cases[] = {
        {1.1, "AIRY CONS", -1}, {1.2, "AIRY EXPO", -1}, {1.3, "AIRY STRE", 0}, {1.0, "AIRY ????", -1},
        {5.0, "STOKES  5", 5},  {6.0, "STREAM  8", 5},  {6.05, "STREAM  5", 5}, {7.0, "CNOIDAL", 5},
        {8.0, "NEWWAVE", 5},    {9.0, "CALM SEA", 5},   {4.0, "????????", 5},
    };
    V load = {DPTH30};
    const int n = static_cast<int>(std::size(cases));
    for (int i = 1; i <= n; ++i) {
        // Odd sea states take phase steps and even ones time steps, so both step texts occur in
        // the table. The index is i - 1 because sea states count from 1.
        load.push_back(sea(i, cases[i - 1].theory, 10, 12, 30, i % 2 ? -12 : 12));
        load.push_back(seao(i, {.stretching = 5, .buoyancy = 7}));
    }
    load.push_back(card("NEWW", {1, 0, 1, 1, 0.5, 0, 0}));
    load.push_back(card("NEWW", {0}));
    const DeckRun r = run_deck(load_deck(load), [n](Probe& p) {
        for (int i = 1; i <= n; ++i) p.put("s" + std::to_string(i), tuvel::WAVE_INPUT_LIST.COL.I(i, 7));
    });
    EXPECT_EQ(r.status, 0);
    for (int i = 1; i <= n; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.integer("s" + std::to_string(i)), c.stretching);
        std::string name = c.name;
        name.resize(9, ' ');
        const std::string start = line("%5s%4d%4s", "", i, "") + "    " + name;
        EXPECT_EQ(r.count_containing(start), 1);
        // A calm sea has no wave to describe, so dashes replace the height, period and steps even
        // though its card gives 10, 12 and 12.
        if (c.theory == 9.0) {
            EXPECT_TRUE(r.has(start + "   ---------  --------   ------  -----------  -----------  --------- 0.000       -----------   7        0"));
        } else {
            // H and T as G10.4, the step text, then the steps as F7.0.
            EXPECT_EQ(r.count_containing(start + "  " + " 10.00    " + " " + " 12.00    " + "  " +
                                         (i % 2 ? "PHASE " : "TIME  ") + " "),
                      1);
        }
    }
    EXPECT_TRUE(r.has_sequence({"", "    SEASTATE NO.:    9   NOTE THAT FOR NEWWAVE IN TABLE ABOVE:",
                                std::string(34, ' ') + "- WAVE HEIGHT REFERS TO WAVE CREST AMPLITUDE",
                                std::string(34, ' ') + "- WAVE PERIOD REFERS TO SPECTUM PEAK PERIOD."}));
    EXPECT_EQ(r.count_containing("NOTE THAT FOR NEWWAVE"), 1);
}

TEST(LoadDataCheck, CurrentAndWindTableAndFlagNotes) {
    // Indexed by the wave/buoyancy flag, 0 to 6. Flag 7 has no text, and no note line is expected
    // for it.
    const std::string texts[] = {
        "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , BUOYANCY AND WEIGHT OF MARINE GROWTH )",
        "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND AND WEIGHT OF MARINE GROWTH )",
        "   ( LOADS ARE CALCULATED FOR BUOYANCY AND WEIGHT OF MARINE GROWTH )",
        "   ( LOADS ARE CALCULATED FOR DRY WEIGHT OF MARINE GROWTH ONLY)",
        "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , AND BUOYANCY )",
        "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, AND WIND ONLY)",
        "   ( LOADS ARE CALCULATED FOR BUOYANCY ONLY )",
    };
    V load = {DPTH30};
    // Each flag goes to the sea state one higher, because sea states start at 1. Theory 1.3 leaves
    // the stretching at 0, which is the value in the row expected for sea state 1.
    for (int flag = 0; flag <= 7; ++flag) {
        load.push_back(sea(flag + 1, 1.3, 10, 12, 30, -12));
        load.push_back(seao(flag + 1, {.buoyancy = static_cast<double>(flag)}));
    }
    const DeckRun r = run_deck(load_deck(load));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.has_sequence({"", "", "      SEA-    CURRENT  CURRENT      CURRENT    WIND    WIND LOAD",
                                "      STATE   TAB.NO   BLOCKAGE     STRETCH    INDEX   CALC.METH", "      NO.",
                                "      -----   -------  -----------  ---------  ------  ---------", "",
                                "        1        0     1.000            0         0        0"}));
    for (int flag = 0; flag <= 6; ++flag) {
        EXPECT_TRUE(r.has(line("    SEASTATE NO.: %4d   WAVE/BUOYANCY FLAG =%3d", flag + 1, flag) + texts[flag]))
            << flag;
    }
    EXPECT_EQ(r.count_containing("    SEASTATE NO.:    1   WAVE/BUOYANCY FLAG =  0"), 1);
    EXPECT_TRUE(r.has("    SEASTATE NO.:    2   WAVE/BUOYANCY FLAG =  1   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, "
                      "WIND AND WEIGHT OF MARINE GROWTH )"));
    EXPECT_EQ(r.count_containing("    SEASTATE NO.:    8"), 0);

    // Depth identifiers add the depth of the sea state's identifier.
    const DeckRun depths = run_deck(load_deck({dpth(30, 1), AIRY, seao(1, {.depth = 1})}));
    EXPECT_TRUE(depths.has_sequence({"      SEA-    CURRENT  CURRENT      CURRENT    WIND    WIND LOAD     WATER",
                                     "      STATE   TAB.NO   BLOCKAGE     STRETCH    INDEX   CALC.METH     DEPTH",
                                     "      NO.",
                                     "      -----   -------  -----------  ---------  ------  ---------  ---------", "",
                                     "        1        0     1.000           -1         0        0         30.00"}));
}

// Sea states set directly: the stepping kinds, a depth identifier that names no depth, and the
// overflow mark of the sea input.
TEST(LoadDataCheck, SeaStatesSetDirectly) {
    const DeckRun r = run_in_child([](Probe& p) {
        auto& w = tuvel::WAVE_INPUT_LIST.COL;
        tuvel::WAVE_LIST_COUNTERS.NSEA = 2;
        tuvel::CARD_COUNTS.DPTH = 1;
        tuvel::DPTH.DEPTH(1) = 30;
        tuvel::DPTH.IDPTN(1) = 1;
        tuvel::DPTH.IDENTIFIER_FLAG = 1;
        // This code stands for more SEA cards than the table holds. It gives the error on the
        // limit of 3000 and sets LOGERR, though just two sea states are present here.
        tuvel::DEPTH_MEMBERSHIP.SEA_CODE = -1;
        for (int i = 1; i <= 2; ++i) {
            w.I(i, 10) = -i;
            w.set_R4(i, 19, 5.0f);
            // Column 17 holds the height, 10, and column 16 the period, 12, as the rows expected
            // below show.
            w.set_R4(i, 17, 10.0f);
            w.set_R4(i, 16, 12.0f);
            w.set_R4(i, 9, 1.0f);
            w.set_R4(i, 8, 1.0f);
            w.I(i, 12) = 3;
            // Column 15 selects the stepping text: 3 is listed as CREST, and 7 has no text and
            // gives question marks.
            w.I(i, 15) = i == 1 ? 3 : 7;
            w.I(i, 2) = i;   // identifier 2 names no depth
        }
        int logerr = 0;
        // Called directly, so the other sections of the check do not run and LOGERR reflects this
        // section alone.
        tuvel::load_check::deterministic_sea_states(logerr);
        p.put("LOGERR", logerr);
    });
    EXPECT_EQ(r.integer("LOGERR"), -1);
    EXPECT_TRUE(r.has_sequence({" DETERMINISTIC SEASTATES DEFINITION:", " " + std::string(35, '-'), "", "",
                                "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF 3000 ***"}));
    EXPECT_EQ(r.count_containing("        1    STOKES  5   10.00      12.00      CREST  "), 1);
    EXPECT_EQ(r.count_containing("        2    STOKES  5   10.00      12.00      ?????? "), 1);
    EXPECT_TRUE(r.has("        1        0     1.000            0         0        0         30.00"));
    // The depth field of the unmatched identifier is blank (trailing blanks are not kept).
    EXPECT_TRUE(r.has("        2        0     1.000            0         0        0"));
}

// The values the check completes: WIND_IN_USE and the wind velocity level.
TEST(LoadDataCheck, WindUseAndLevels) {
    const auto probe = [](Probe& p) {
        p.put("in use", tuvel::WIND_IN_USE);
        // Rows 1 to 3 of the WIND table follow the order of the cards in winds, not their index
        // numbers; column 5 is the level.
        for (int k = 1; k <= 3; ++k) p.put("level " + std::to_string(k), tuvel::WIND_TABLE.WIND(k, 5));
    };
    // No card has index 2, which the case of an index not found relies on. The formulas are 2, 3
    // and 1: the first two have their level of 30 replaced, and the third keeps it.
    const V winds = {wind(1, 30, 2), wind(3, 30, 3), wind(4, 30, 1)};
    // The replaced level is 10 metres, or 10 times 3.2808399, about 32.808, when the CONS card
    // puts the run in feet. It is replaced even if no sea state uses wind, but stays 30 when the
    // deck has no SEA cards. An index not found still counts as wind in use; without WIND cards it
    // does not.
    struct Case {
        const char* name;
        V load;
        V control;
        int status, in_use;
        double level;   // of formulas 2 and 3
    } const cases[] = {
        {"index found", V{DPTH30, AIRY, seao(1, {.wind = 1})} + winds, {}, 0, 1, 10.0},
        {"index not found", V{DPTH30, AIRY, seao(1, {.wind = 2})} + winds, {}, -1, 1, 10.0},
        {"no index", V{DPTH30, AIRY} + winds, {}, 0, 0, 10.0},
        {"index without WIND cards", {DPTH30, AIRY, seao(1, {.wind = 2})}, {}, -1, 0, 0.0},
        {"method 1 on a calm sea", V{DPTH30, sea(1, 9, 0, 0, 0, 0), seao(1, {.buoyancy = 1, .wind = 1, .method = 1})} + winds,
         {}, 0, 1, 10.0},
        {"feet", V{DPTH30, AIRY} + winds, {card("CONS", {1, 32.2, 1.99})}, 0, 0, static_cast<double>(10.0f * 3.2808399f)},
        {"no SEA cards", V{DPTH30} + CLEAN_SEAF + winds, {}, 0, 0, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(load_deck(c.load, c.control), probe);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.integer("in use"), c.in_use);
        // This deck has no WIND cards, so there are no levels to compare.
        if (std::string(c.name) == "index without WIND cards") continue;
        // The tolerance leaves room for rounding in the feet value; the untouched 30 of formula 1
        // is compared exactly.
        EXPECT_NEAR(r.real("level 1"), c.level, 2e-3);
        EXPECT_NEAR(r.real("level 2"), c.level, 2e-3);
        EXPECT_EQ(r.real("level 3"), 30.0);
    }
}

TEST(LoadDataCheck, NoSeaStatesWarning) {
    // One other kind of sea input is enough to silence the warning: a SEAF card, a SEAS card or a
    // SEAIN count of 1.
    const std::string warning = "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***";
    EXPECT_TRUE(run_deck(load_deck({DPTH30})).has(warning));
    EXPECT_FALSE(run_deck(load_deck({DPTH30, SEAF})).has(warning));
    EXPECT_FALSE(run_deck(load_deck({DPTH30, SEAS})).has(warning));
    const DeckRun seain = run_in_child([&](Probe& p) {
        tuvel::CARD_COUNTS.DPTH = 1;
        tuvel::SEAIN_FFT_STATE.NSEAIN = 1;
        int logerr = 0;
        tuvel::load_check::deterministic_sea_states(logerr);
        p.put("LOGERR", logerr);
    });
    EXPECT_FALSE(seain.has(warning));
    EXPECT_EQ(seain.integer("LOGERR"), 0);
}

// The settings of the check, read after the reading.
void settings(Probe& p) {
    const auto& w = tuvel::WAVE_INPUT_LIST.COL;
    // The three sea states of the deck have theories 1.1, 1.3 and 1.2, for which the check sets
    // -1, 0 and -1.
    for (int i = 1; i <= 3; ++i) p.put("stretching " + std::to_string(i), w.I(i, 7));
    p.put("in use", tuvel::WIND_IN_USE);
    p.put("level", tuvel::WIND_TABLE.WIND(1, 5));
    p.put("GAMMA", tuvel::NEWWAVE_CARD.NEWWAVE(3));
}

TEST(LoadDataCheck, ANegativePrintLevelKeepsEverySettingAndEveryMessage) {
    // The deck combines what the check completes, namely stretching, wind use, wind level and
    // GAMMA, with one error: current table 5 does not exist. It also gives the informational text
    // something to list.
    const V load = V{DPTH30, sea(1, 1.1, 10, 12, 30, -12), sea(2, 1.3, 10, 12, 30, -12), sea(3, 1.2, 10, 12, 30, -12),
                     seao(1, {.current = 5, .wind = 1}), wind(1, 30, 2)} +
                   neww(1, 0, 3.3);
    const DeckRun loud = run_deck(load_deck(load), settings);
    const DeckRun quiet = run_deck(load_deck(load, {QUIET}), settings);
    // The probed values as a whole must agree, so a setting made inside a listing branch would
    // show up here. The separate checks below then fix the actual values.
    EXPECT_EQ(loud.values, quiet.values);
    EXPECT_EQ(quiet.status, -1);
    EXPECT_EQ(loud.status, -1);
    EXPECT_EQ(quiet.integer("stretching 1"), -1);
    EXPECT_EQ(quiet.integer("stretching 2"), 0);
    EXPECT_EQ(quiet.integer("in use"), 1);
    EXPECT_EQ(quiet.real("level"), 10.0);
    EXPECT_EQ(quiet.real("GAMMA"), 1.0);
    const std::string error = "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   5 ***";
    EXPECT_EQ(quiet.count(error), 1);
    EXPECT_EQ(loud.count(error), 1);
    for (const char* informational :
         {" MOMENT REFERENCE POINT:", " WATER DEPTH SPECIFICATION:", " CURRENT SPECIFICATION:",
          " PARAMETERS FOR THE NEWWAVE COMPUTATION :", " DETERMINISTIC SEASTATES DEFINITION:",
          "    SPECTRUM TYPE               SPECTR  =       1.   P-M", "    DEPTH=      30.000",
          "        1        5     1.000           -1         1        0"}) {
        EXPECT_TRUE(loud.has(informational)) << informational;
        EXPECT_FALSE(quiet.has(informational)) << informational;
    }
}

struct MessageCase {
    const char* name;
    // Takes control cards so that the same deck can run at print level 0 and, with QUIET, at -1.
    std::function<V(const V&)> deck_with;   // control cards in
    Lines lines;                            // consecutive lines, the first non-empty one written once
    bool error;
    Lines absent = {};
};

std::vector<MessageCase> message_cases() {
    const std::string segm1 = card("SEGM", {-50, 0, 2, 0.5, 5, 1});
    // With this card IMEM 1 and 2 exist, so 3 and 4 in the MEMS cards of the second case have no
    // SEGM card to refer to.
    const std::string segm2 = card("SEGM", {-80, -50, 2, 0.5, 5, 2});
    const std::string wind_error =
        "    *** ERROR: THE WIND LOAD CALCULATION METHOD   1 SPECIFIED REQUIRES CALM SEA, NO CURRENT AND EXCLUSION OF "
        "BUOYANCY LOADS ***";
    // Builds a calm sea with wind method 1, which is accepted with no current, no design loads and
    // a flag without buoyancy, such as 1 or 3. Each failing case built here breaks one of these,
    // and flag 0 counts as buoyancy included. Wind and method are overwritten, so callers set just
    // the other options.
    const auto calm_wind = [](Options o) {
        o.wind = 1;
        o.method = 1;
        return V{sea(1, 9, 0, 0, 0, 0), seao(1, o), wind(1, 30, 1)};
    };
    const std::string neww_api_1 = "    *** WARNING: THE NEWWAVE OPTION HAS NOT BEEN";
    // An empty list of lines together with absent states what must not be reported: NSTEP 0 is an
    // error for a wave but not for a calm sea, and wind method 1 is allowed with flag 3. In the
    // ordinates cases the count on the DENS card is compared with the one on the OMEG card, so 3
    // against 2 and none against 2 both fail.
    return {
        {"IMEM 0", [=](const V& c) { return load_deck({DPTH30, segm1, mems(1, 0, 0, 1, 1, 0)}, c); },
         {"", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE", line(" %8d%24s%8d%3s%8d%7s%5d", 1, "", 1, "", 1, "", 0)},
         true},
        {"IMEM of no SEGM card",
         [=](const V& c) { return load_deck({DPTH30, segm1, segm2, mems(1, 0, 0, 1, 1, 3), mems(2, 0, 0, 1, 1, 4)}, c); },
         {"", "    *** ERROR: SEGM CARD WITH IMEM=    3 DO NOT EXISTS", line(" %8d%24s%8d%3s%8d%7s%5d", 1, "", 1, "", 1, "", 3),
          "", "    *** ERROR: SEGM CARD WITH IMEM=    4 DO NOT EXISTS"},
         true},
        {"no water depth", [](const V& c) { return load_deck({AIRY}, c); },
         {"", "    *** ERROR: NO WATER DEPTH HAS BEEN SPECIFIED ON CARD TYPE DPTH ***"}, true},
        {"three depths with SEASIM", [](const V& c) { return load_deck({DPTH30, dpth(40), dpth(50), SEAS}, c); },
         {"    DEPTH=      50.000", "", "    *** ERROR: ONLY ONE DEPTH IS POSSIBLE WHEN CARD TYPE SEASIM HAS BEEN SPECIFIED ***"},
         true},
        {"skipped depth", [](const V& c) { return load_deck({dpth(30, 1), dpth(40, 2), AIRY, seao(1, {.depth = 1})}, c); },
         {"", "    *** WARNING: DEPTH MARKED WITH NUMBER:   2 NOT INCLUDED IN CALCULATION"}, false},
        {"MPRT ignored",
         [](const V& c) { return load_deck({DPTH30, SEAS, SPECTR, card("LOAS", {0, 600, 1}), card("LOAS", {0}), card("MPRT", {7})}, c); },
         {"", "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED",
          "                 WHEN PERFORMING TIME SIMULATIONS OF LOADS ***"},
         false},
        {"NewWave spectrum 4", [](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(4, 0, 1), c); },
         {"    SPECTRUM TYPE               SPECTR  =       4.   *** ERROR"}, true},
        {"NewWave profile 2", [](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(1, 2, 1), c); },
         {"    EVOLVING/FROZEN PROFILE     FREEZ   =       2.   *** ERROR"}, true},
        {"NewWave A/D option 2", [](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(1, 0, 1, 2), c); },
         {"    A/D DEPENDENCY OPTION       ADDEP   =       2.   *** ERROR"}, true},
        {"JONSWAP GAMMA below 1", [](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(2, 0, 0.5), c); },
         {"    JONSWAP PARAMETER           GAMMA   =    0.500   *** ERROR : GAMMA MUST BE >= 1.0"}, true},
        {"GAMMA not used",
         [](const V& c) {
             // One ordinate on each list makes the user spectrum complete, which leaves the unused
             // GAMMA as the finding.
             return load_deck(V{DPTH30, AIRY} + neww(3, 0, 3.3) + V{card("OMEG", {1, 0.5}), card("DENS", {1, 1})}, c);
         },
         {"    JONSWAP PARAMETER           GAMMA   =    3.300   *** WARNING : GAMMA IS NOT USED"}, false},
        {"ordinates differ from NOMG",
         [](const V& c) {
             // OMEG announces 3 values and DENS 2. Both lists are as long as they say, so the
             // mismatch between them is the error.
             return load_deck(V{DPTH30, AIRY} + neww(3, 0, 1) +
                                  V{card("OMEG", {3, 0.5}), card("OMEG", {0.6, 0.7}), card("DENS", {2, 1}), card("DENS", {2})},
                              c);
         },
         {"    *** ERROR:   NUMBER OF SPECTRUM ORDINATES = 2                 IS DIFFERENT FROM NOMG OR MISSING"}, true},
        {"NOMG 0",
         [](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(3, 0, 1) + V{card("DENS", {2, 1}), card("DENS", {2})}, c); },
         {"    *** ERROR:   NUMBER OF SPECTRUM ORDINATES = 2                 IS DIFFERENT FROM NOMG OR MISSING"}, true},
        {"NewWave with API", [=](const V& c) { return load_deck(V{DPTH30, AIRY} + neww(1, 0, 1), c, {fields("API       ", {{1.0, 5}})}); },
         {neww_api_1, "                 VERIFIED IN COMBINATION WITH THE API", "                 COMMAND. THE USER SHOULD THEREFORE",
          "                 VALIDATE THE RESULTS CAREFULLY."},
         false},
        {"NSTEP 0", [](const V& c) { return load_deck({DPTH30, sea(1, 1, 10, 12, 30, 0)}, c); },
         {"", "    *** ERROR: NSTEP CAN NOT BE ZERO ***",
          // (5X,I4,4X,A9,2X,G10.4,1X,G10.4,2X,A6,1X,G10.4,3X,G10.4,3X,F7.0,3X,G10.4,2X,G10.4,3X,I3,4X,I5,4X);
          // without a SEAO card the kinematics factor is 1, as on a first-layout card
          std::string(5, ' ') + "   1" + "    " + "AIRY ????" + "  " + " 10.00    " + " " + " 12.00    " + "  " +
              "??????" + " " + " 0.000    " + "   " + " 30.00    " + "   " + "     0." + "   " + " 0.000    " + "  " +
              " 1.000    " + "   " + "  0" + "    " + "    0"},
         true},
        {"NSTEP 0 of a calm sea", [](const V& c) { return load_deck({DPTH30, sea(1, 9, 0, 0, 0, 0)}, c); }, {}, false,
         {"    *** ERROR: NSTEP CAN NOT BE ZERO ***"}},
        {"stream-function order 30", [](const V& c) { return load_deck({DPTH30, sea(1, 6.3, 10, 12, 30, -12)}, c); },
         {"", "    *** ERROR: STREAM FUNCTION WAVE THEORY OF ORDER  30 EXCEEDS MAXIMUM VALUE OF ORDER  24 ***"}, true},
        {"undefined current table",
         [](const V& c) { return load_deck({DPTH30, crnt(1, 0.5, 0, 0, 10, {}, {}, {}), AIRY, seao(1, {.current = 5})}, c); },
         {"", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   5 ***"}, true},
        {"undefined wind profile", [](const V& c) { return load_deck({DPTH30, AIRY, seao(1, {.wind = 2}), wind(1, 30, 1)}, c); },
         {"", "    *** ERROR: NO SUCH WIND PROFILE SPECIFIED, WIND INDEX NO.   2 ***"}, true},
        {"wind profile without WIND cards", [](const V& c) { return load_deck({DPTH30, AIRY, seao(1, {.wind = 2})}, c); },
         {"", "    *** ERROR: NO SUCH WIND PROFILE SPECIFIED, WIND INDEX NO.   2 ***"}, true},
        {"wind method 2",
         [](const V& c) { return load_deck({DPTH30, AIRY, seao(1, {.wind = 1, .method = 2}), wind(1, 30, 1)}, c); },
         {"", "    *** ERROR: WRONG SPECIFICTION OF WIND LOAD, CALCULATION METHOD  2 ***"}, true},
        {"wind method 1 on an Airy sea",
         [](const V& c) { return load_deck({DPTH30, AIRY, seao(1, {.buoyancy = 1, .wind = 1, .method = 1}), wind(1, 30, 1)}, c); },
         {"", wind_error}, true},
        {"wind method 1 with buoyancy", [=](const V& c) { return load_deck(V{DPTH30} + calm_wind({.buoyancy = 0}), c); },
         {"", wind_error}, true},
        {"wind method 1 with a current",
         [=](const V& c) {
             // Table 1 exists, so the current itself is valid and the wind rule alone is broken.
             return load_deck(V{DPTH30, crnt(1, 0.5, 0, 0, 10, {}, {}, {})} + calm_wind({.current = 1, .buoyancy = 1}), c);
         },
         {"", wind_error}, true},
        {"wind method 1 with design loads",
         [=](const V& c) { return load_deck(V{DPTH30} + calm_wind({.buoyancy = 1, .design = 1}), c); }, {"", wind_error},
         true},
        {"wind method 1 allowed", [=](const V& c) { return load_deck(V{DPTH30} + calm_wind({.buoyancy = 3}), c); }, {},
         false, {wind_error}},
        {"SEA with SEASIM", [](const V& c) { return load_deck({DPTH30, AIRY, SEAS}, c); },
         {"", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
          "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***"},
         true},
        {"no sea states", [](const V& c) { return load_deck({DPTH30}, c); },
         {"", "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***"}, false},
    };
}

TEST(LoadDataCheck, EveryErrorAndWarningAtLevelZeroAndBelow) {
    for (const MessageCase& c : message_cases()) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? ", print level -1" : ", print level 0"));
            const DeckRun r = run_deck(c.deck_with(quiet ? V{QUIET} : V{}));
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(r.status, c.error ? -1 : 0);
            // At level -1 the rows among the message lines are not listed.
            Lines lines;
            // Blank lines and lines with *** are kept for the quiet run; table rows between them
            // drop out. For the IMEM 0 case the blank line and the error remain and the member row
            // goes. Blanks left at the end are then removed as well.
            for (const std::string& l : c.lines) {
                if (!quiet || l.empty() || l.find("***") != std::string::npos) lines.push_back(l);
            }
            while (quiet && !lines.empty() && lines.back().empty()) lines.pop_back();
            EXPECT_TRUE(r.has_sequence(lines));
            // Counts the first line that is not blank and stops, so a message written twice fails
            // even though has_sequence would accept it.
            for (const std::string& l : lines) {
                if (l.empty()) continue;
                EXPECT_EQ(r.count(l), 1) << l;
                break;
            }
            for (const std::string& l : c.absent) EXPECT_FALSE(r.has(l)) << l;
            if (quiet) {
                // The headings belong to the informational text and must be gone at level -1 even
                // when an error of their section is listed.
                for (const char* heading : {" MOMENT REFERENCE POINT:", " MEMBER SEGMENTATION:", " WATER DEPTH SPECIFICATION:",
                                            " CURRENT SPECIFICATION:", " DETERMINISTIC SEASTATES DEFINITION:",
                                            "    THE WATER DEPTH HAS BEEN SPECIFIED TO:"}) {
                    EXPECT_FALSE(r.has(heading)) << heading;
                }
            }
        }
    }
}

// The depth-identifier codes of the processing after reading, set directly: in a run these codes
// fail the processing, which reports them itself, and the summaries do not run.
TEST(LoadDataCheck, DepthIdentifierCodes) {
    const std::string mixed = "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*";
    const std::string repeated = "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*";
    // The codes add up: -1 for mixed zero and non-zero identifiers, -2 for repeated ones, and -3
    // for both, which lists the two errors one after the other. With 0 the depth follows the
    // heading directly.
    struct Case {
        int code;
        Lines lines;
    } const cases[] = {
        {-1, {"", mixed, "", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:"}},
        {-2, {"", repeated, "", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:"}},
        {-3, {"", mixed, "", "", repeated, "", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:"}},
        {0, {" " + std::string(26, '-'), "", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DeckRun r = run_in_child([&](Probe& p) {
            tuvel::CARD_COUNTS.DPTH = 1;
            tuvel::DPTH.DEPTH(1) = 30;
            tuvel::DPTH.IDENTIFIER_FLAG = 1;
            tuvel::DEPTH_MEMBERSHIP.DPTH_CODE = c.code;
            int logerr = 0;
            // One depth of 30 is set, which avoids the error for a missing water depth, so LOGERR
            // comes from the depth code alone.
            tuvel::load_check::general_load_input(logerr);
            p.put("LOGERR", logerr);
        });
        EXPECT_EQ(r.integer("LOGERR"), c.code < 0 ? -1 : 0);
        EXPECT_TRUE(r.has_sequence(c.lines));
    }
}

TEST(LoadDataCheck, UserSpectrumListedWithinItsLists) {
    // The count 250 passes the 197 values the OMEG and DENS lists hold after it.
    const DeckRun r = run_deck(
        load_deck(V{DPTH30, AIRY} + neww(3, 0, 1) + V{card("OMEG", {250, 0.5}), card("DENS", {250, 1.25})}));
    // Both cards announce 250 values. The listing must stop at 197 rows, and the count does not
    // fit its two columns, hence NOMG=**.
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.has_sequence({"    OMEGA    SPECTRUM ORDINATE          NOMG=**", "",
                                " *** ERROR: OMEG exceeds its limit of 197, index 250", "     0.500       1.250"}));
    EXPECT_EQ(r.count_containing("ORDINATES ="), 0);   // the counts agree
    int rows = 0;
    // Rows are recognized by their start, five blanks and a value that begins with 0.; the
    // comparison adds 1 for each match.
    for (const std::string& l : r.running_text()) rows += l.rfind("     0.", 0) == 0;
    EXPECT_EQ(rows, 197);
}

TEST(LoadDataCheck, ACountOverItsTableIsReportedAndNoRowPastTheLimitIsListed) {
    struct Case {
        const char* name;
        // Sets the count past the table limit in the state, so that a deck with that many cards is
        // not needed: 21 depths for 20, 31 current levels for 30, 3001 wind cards for 3000.
        std::function<void()> set;
        V load;
        std::string line;
        std::string row;
        // Entries that no card has filled list as zeros, so the number of identical zero rows
        // equals the number listed. A value of 0 skips this check.
        int rows;
    } const cases[] = {
        {"DPTH", [] { tuvel::CARD_COUNTS.DPTH = 21; }, {SEAF}, " *** ERROR: DPTH exceeds its limit of 20",
         "    DEPTH=       0.000", 20},
        {"CRNT levels",
         [] {
             tuvel::CURRENT_PROFILE_TABLE.NTABLES = 1;
             tuvel::CURRENT_PROFILE_TABLE.NUMBER(1) = 1;
             tuvel::CURRENT_PROFILE_TABLE.NLEVELS(1) = 31;
         },
         {DPTH30, SEAF}, " *** ERROR: CRNT exceeds its limit of 30",
         "                          0.000       0.000       0.000       0.000", 30},
        {"WIND", [] { tuvel::CARD_COUNTS.WIND = 3001; }, {DPTH30, AIRY}, " *** ERROR: WIND exceeds its limit of 3000", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(load_deck(c.load), {}, c.set);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.count(c.line), 1);
        if (c.rows > 0) {
            EXPECT_EQ(r.count(c.row), c.rows);
        }
    }
}

TEST(LoadDataCheck, DataCheckRunsEndOnTheirErrors) {
    const std::string input_errors = " I N P U T   E R R O R S   D E T E C T E D";
    const std::string end_of_check = " E N D   O F   D A T A   C H E C K";
    const std::string order_error =
        "    *** ERROR: STREAM FUNCTION WAVE THEORY OF ORDER  30 EXCEEDS MAXIMUM VALUE OF ORDER  24 ***";
    struct Case {
        const char* name;
        V cards;
        // The program exits with 0 for accepted input and with 2 for input errors. The error exit
        // does not depend on CHCK, as the last case shows, nor on the print level.
        int exit_code;
        std::string reason;
    } const cases[] = {
        {"clean", load_deck({DPTH30, sea(1, 6.2, 10, 12, 30, -12)}, {"CHCK"}), 0,
         line("%5s%4d%4s%s%3d", "", 1, "", "STREAM", 20)},
        {"stream-function order", load_deck({DPTH30, sea(1, 6.3, 10, 12, 30, -12)}, {"CHCK"}), 2, order_error},
        {"stream-function order at print level -1", load_deck({DPTH30, sea(1, 6.3, 10, 12, 30, -12)}, {"CHCK", QUIET}), 2,
         order_error},
        {"stream-function order without CHCK", load_deck({DPTH30, sea(1, 6.3, 10, 12, 30, -12)}, {QUIET}), 2, order_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_program(c.cards);
        EXPECT_EQ(r.exit_code, c.exit_code);
        // A missing line gives -1, which is the result wanted for accepted input. For errors the
        // banner must come after the line that gives the reason.
        const long banner = r.find(input_errors);
        if (c.exit_code == 0) {
            // Theory 6.2 is order 20, within the maximum of 24; order 30 of the other cases is
            // past it.
            EXPECT_EQ(r.count_containing(c.reason), 1);
            EXPECT_EQ(banner, -1);
            EXPECT_GE(r.find(end_of_check), 0);
        } else {
            const long reason = r.find(c.reason);
            ASSERT_GE(reason, 0);
            EXPECT_GT(banner, reason);
        }
    }
}

}  // namespace
