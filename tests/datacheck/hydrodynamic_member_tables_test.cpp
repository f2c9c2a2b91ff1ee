// The member sections of the hydrodynamic data check: special API members, marine growth by depth
// and by members, special properties, buoyancy areas and directional coefficients, their errors
// and warnings, the repeated column headings and the bounds of their card tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "datacheck/hydrodynamic_data_check.hpp"
#include "deck_runner.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/work_arrays.hpp"

namespace {

using namespace deck_test;
using V = std::vector<std::string>;

// Pads with blanks, so an expected row is built from column widths. A gap such as sp(24) can then
// be checked against the layout instead of being counted by eye.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Gives the rule printed under a heading, with the leading blank that the headings also carry. The
// width is passed in because it does not always follow the text: the marine growth heading has 14
// characters and 14 dashes, but the API heading has 34 characters and 45 dashes.
std::string dashes(int n) { return " " + std::string(static_cast<std::size_t>(n), '-'); }

// APIM: (10X,F5.0,2E10.0,9F5.0), the first value unused.
std::string apim(double member, double through, double step, double type, double index) {
    // The values after the index are fixed at 1, 0, 0.7, 0.1, 2.0 and 0.5. They come back in the
    // listing under ROUGH, WAKE, CDN, CDL, CMN and CML, so a changed number here also changes the
    // expected rows.
    return fields("APIM      ", {{0, 5}, {member, 10}, {through, 10}, {step, 5}, {type, 5}, {index, 5}, {1, 5},
                                 {0, 5}, {0.7, 5}, {0.1, 5}, {2.0, 5}, {0.5, 5}});
}
// MGRW: Z1, Z2, HMGRW, HROUGH, INFLG (10 columns), IMEM (5), GRWFAC (10).
std::string mgrw(double z1, double z2, double hrough, double inflg, double imem) {
    // HMGRW stays at 0.05 and GRWFAC at 1.0, which the tests see as 0.050 and 1.0000. The tests
    // vary the depth range and the values that drive messages: HROUGH for roughness warnings,
    // INFLG for the inertia count and IMEM as the key that MEMG cards refer to.
    return fields("MGRW      ", {{z1, 10}, {z2, 10}, {0.05, 10}, {hrough, 10}, {inflg, 10}, {imem, 5}, {1.0, 10}});
}
// MEMG: member, through, step (10 columns), type, index, IMEM (5).
std::string memg(double member, double imem) {
    // Type is fixed at 2 and index at 0. The listing shows that zero index as 1, so the expected
    // MEMG rows end with type 2, index 1 and the IMEM value.
    return fields("MEMG      ", {{member, 10}, {0, 10}, {0, 10}, {2, 5}, {0, 5}, {imem, 5}});
}
// SPEC: member range (5 columns each), DIAM, CDN, CDL, CMN, CML (10), IGWD (5).
std::string spec(double member, double diam, double cdl, double igwd) {
    // CMN and CML are fixed at -1, the value that keeps the original coefficient. DIAM and CDL can
    // be given as -1 by the caller for the same purpose.
    return fields("SPEC ", {{member, 5}, {0, 5}, {0, 5}, {1, 5}, {1, 5}, {diam, 10}, {0.9, 10}, {cdl, 10}, {-1, 10},
                            {-1, 10}, {igwd, 5}});
}
// BUOA: member, through, step (10), type, index (5), non-flooded and flooded area (10).
std::string buoa(double member, double non_flooded, double flooded) {
    return fields("BUOA      ", {{member, 10}, {0, 10}, {0, 10}, {1, 5}, {1, 5}, {non_flooded, 10}, {flooded, 10}});
}
// CDIR: member range and six coefficients, 5 columns each.
std::string cdir(double member, double through, double cd2) {
    // The six coefficients are CD1 = 1, CD2 from the caller, CD3 = 1, CM1 = 2, CM2 = 0 and CM3 =
    // 2. The expected row lists them in that same order.
    return fields("CDIR ", {{member, 5}, {through, 5}, {0, 5}, {1, 5}, {1, 5}, {1, 5}, {cd2, 5}, {1, 5}, {2, 5},
                            {0, 5}, {2, 5}});
}
// The card's presence is what opens the API section of the listing, so zero values are enough
// here.
std::string api_card() { return fields("API       ", {{0, 5}, {0, 5}, {0, 5}, {0, 5}}); }
// The roughness varies because a single nonzero value in this table is enough to stop the drag
// warning about ignored HROUGH values.
std::string drag(double roughness) { return fields("CDRG ", {{1, 5}, {roughness, 10}, {1.0e5, 10}, {0.65, 10}}); }
std::string inertia(double roughness) { return fields("CMAS ", {{1, 5}, {roughness, 10}, {1.0e5, 10}, {1.6, 10}}); }

// The longitudinal drag warning appears with this MODE card and stays away without it, so tests
// run the same member cards both ways.
const std::string LOADS_FILES = card("MODE", {0, 1, 1});
// The second value sets print level -1, which drops the listing tables but keeps the error and
// warning messages.
const std::string QUIET = card("DBUG", {10, -1});

// The last argument of deck is left empty, so these decks carry no load cards. The sea state tests
// further down build their own decks for that reason.
V hydro_deck(const V& hydro, const V& control = {}) { return deck(control, two_node_structure(), hydro, {}); }

DeckRun run(const V& hydro, const V& control = {}) { return run_deck(hydro_deck(hydro, control)); }

const std::string API_HEADING = " DEFINITION OF SPECIAL API MEMBERS:";
const std::string APIMEM = "    *** ERROR: APIMEM IS NOT IMPLEMENTED ***";
const std::string GROWTH = " MARINE GROWTH:";
const std::string BY_MEMBERS = " MARINE GROWTH BY MEMBERS:";
const std::string SPECIAL = " MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES:";
const std::string BUOYANCY = " MEMBERS WITH USER DEFINED BUOYANCY AREAS :";
const std::string DIRECTIONAL = " MEMBERS WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS:";
// Second line of the column heading, shared by the MEMG, SPEC, BUOA and CDIR tables. The API table
// prints the same columns without the set name text.
const std::string SETNAME_LINE = "    ( OR SETNAME )            OF      TYPE       INDEX";
// Shared by the special member and the directional member sections, which end with the same
// warning.
const std::string LONGITUDINAL = " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED";

// An empty table still gets its heading, followed by a sentence saying that nothing was given. The
// API section is the exception: without an API card even its heading is missing.
TEST(HydrodynamicMemberTables, NoCardsOfAKind) {
    const DeckRun r = run({card("COEF", {0, 10, 0.7, 0, 2})});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.has(API_HEADING));
    // The blank lines are part of the check: with no MGRW cards the depth table prints nothing
    // between its rule and the next heading, and the statement that growth is ignored comes after
    // the table by members.
    EXPECT_TRUE(r.has_sequence({GROWTH, dashes(14), "", "", "", BY_MEMBERS, dashes(25), "",
                                "    INDIVIDUAL MARINE GROWTH OR ROUGHNESS IS NOT SPECIFIED FOR ANY MEMBERS.", "",
                                "    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT."}));
    EXPECT_TRUE(r.has_sequence({SPECIAL, dashes(45), "", "    NO MEMBERS HAVE BEEN DEFINED AS SPECIAL."}));
    EXPECT_TRUE(r.has_sequence({BUOYANCY, dashes(45), "",
                                "    INDIVIDUAL BUOYANCY AREA IS NOT SPECIFIED FOR ANY MEMBERS."}));
    EXPECT_TRUE(r.has_sequence({DIRECTIONAL, dashes(51), "", "    NO MEMBERS HAVE DIRECTIONAL HYDRODYNAMIC COEFFICIENTS."}));
    // The API card alone: its heading and the empty table.
    const DeckRun api = run({api_card()});
    EXPECT_TRUE(api.has_sequence({API_HEADING, dashes(45), "", "    NO SPECIAL API MEMBERS HAVE BEEN DEFINED."}));
    // An API card with no APIM rows is accepted. The error depends on the rows, not on the card
    // that opens the section.
    EXPECT_FALSE(api.has(APIMEM));
}

TEST(HydrodynamicMemberTables, SpecialApiMembers) {
    // The first card gives a member range with zero step and zero index, the second a single
    // member with index 4. Together they cover both row layouts and the replacement of zeros.
    const DeckRun r = run({api_card(), apim(101, 102, 0, 2, 0), apim(103, 0, 0, 2, 4)});
    EXPECT_EQ(r.status, -1);
    // In the first row the zero step and the zero index are both listed as 1, while the index 4 of
    // the second row is kept. With through = 0 the through and step columns stay blank, which
    // makes up the gap of 24 characters.
    EXPECT_TRUE(r.has_sequence({
        "    THE FOLLOWING SPECIAL API MEMBERS HAVE BEEN DEFINED:", "",
        "                              BY       OF      AND ACTUAL",
        "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT  ROUGH WAKE CDN    CDL    CMN    CML",
        "                              OF      TYPE       INDEX", "",
        " " + sp(5) + "101" + sp(6) + sp(5) + "102" + " " + sp(7) + "1" + " " + sp(7) + "2" + sp(3) + sp(7) + "1" + sp(3) +
            sp(5) + "1" + sp(5) + "0" + "  0.700  0.100  2.000  0.500",
        " " + sp(5) + "103" + sp(24) + sp(7) + "2" + sp(3) + sp(7) + "4" + sp(3) + sp(5) + "1" + sp(5) + "0" +
            "  0.700  0.100  2.000  0.500",
        "", "", APIMEM}));
    // Two rows are defined but the error is raised once for the table, after the last row.
    EXPECT_EQ(r.count(APIMEM), 1);
    // Without an API card: only the error, also at print level -1.
    for (const V& control : {V{}, V{QUIET}}) {
        const DeckRun bare = run({apim(101, 0, 0, 2, 0)}, control);
        EXPECT_FALSE(bare.has(API_HEADING));
        EXPECT_TRUE(bare.has_sequence({"", APIMEM}));
        EXPECT_EQ(bare.status, -1);
    }
}

TEST(HydrodynamicMemberTables, MarineGrowthRanges) {
    const std::string heading = "    BETWEEN ELEVATIONS     Z1   AND   Z2          HMGRW      HROUGH    INFLG    IMEM   GRWFAC";
    // The two ranges meet at -50 and have different INFLG values, so the summary must count one
    // range out of two.
    const DeckRun r = run({mgrw(-50, 0, 0.01, 1, 1), mgrw(-100, -50, 0, 0, 2)});
    EXPECT_EQ(r.status, 0);
    // Z1 is given as -50 and -100 but both rows list it as -1.000, the mark for linear variation
    // explained in the text above the table. Z2 keeps the card value, 0 and -50.
    EXPECT_TRUE(r.has_sequence({
        GROWTH, dashes(14), "", "    MARINE GROWTH AND ROUGHNESS IS SPECIFIED IN THE FOLLOWING DEPTH RANGES:",
        "    (Z1=-1.0 MEANS LINEAR VARYING MARINE GROWTH", "     AND ROUGHNESS BETWEEN LEVELS GIVEN BY Z2)", "", heading, "",
        sp(19) + "      -1.000       0.000       0.050       0.010" + sp(5) + "1" + sp(5) + "    1" + sp(2) + "  1.0000",
        sp(19) + "      -1.000     -50.000       0.050       0.000" + sp(5) + "0" + sp(5) + "    2" + sp(2) + "  1.0000",
        "", "    MARINE GROWTH IS INCLUDED IN INERTIA FORCES FOR  1 DEPTHRANGES / INTERPOLATION POINTS",
        "    OUT OF THE  2 DEPTHRANGES / POINTS DEFINED."}));
    EXPECT_FALSE(r.has("    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT."));
    // With INFLG = 0 on the single range the count would be zero, and a separate sentence replaces
    // the "OUT OF THE" summary.
    const DeckRun none = run({mgrw(-50, 0, 0, 0, 1)});
    EXPECT_TRUE(none.has_sequence({"", "    MARINE GROWTH IS NOT INCLUDED IN INERTIA FORCE CALCULATION."}));
    // 100 rows: the I2 fields overflow.
    V hundred;
    // Builds touching ranges one unit deep, from -1 to 0 for i = 0 down to -100 to -99 for i = 99.
    for (int i = 0; i < 100; ++i) hundred.push_back(mgrw(-1.0 * (i + 1), -1.0 * i, 0, 1, 1));
    const DeckRun full = run(hundred);
    EXPECT_TRUE(full.has_sequence({"    MARINE GROWTH IS INCLUDED IN INERTIA FORCES FOR ** DEPTHRANGES / INTERPOLATION POINTS",
                                   "    OUT OF THE ** DEPTHRANGES / POINTS DEFINED."}));
    // The growth factor 1.0000 stands once in a row and nowhere else in the listing, so counting
    // it proves that all 100 rows were printed even though the summary shows asterisks.
    EXPECT_EQ(full.count_containing("  1.0000"), 100);
}

// The warning for each table needs three things at once: a nonzero HROUGH, at least one card in
// that table, and no nonzero roughness in it. The drag and inertia tables are judged separately.
TEST(HydrodynamicMemberTables, RoughnessWarnings) {
    const std::string drag1 = "    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN DRAGFORCE CALCULATIONS AS NO NONZERO";
    const std::string drag2 = "                 ROUGHNUM VALUES IS SPECIFIED IN CDRG-TABLE ***";
    const std::string inertia1 =
        "    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN INERTIA FORCE CALCULATIONS AS NO NONZERO";
    const std::string inertia2 = "                 ROUGHNUM VALUES IS SPECIFIED IN CMAS-TABLE ***";
    struct Case {
        const char* name;
        V cards;
        bool drag_warning, inertia_warning;
    };
    // Each later case removes one condition from the first. A drag roughness of 0.05 silences the
    // drag warning but leaves the inertia one, a zero HROUGH silences both, and so does leaving
    // out the tables.
    for (const Case& c : std::vector<Case>{
             {"all zero", {drag(0), inertia(0), mgrw(-50, 0, 0.01, 1, 1)}, true, true},
             {"drag rough", {drag(0), drag(0.05), inertia(0), mgrw(-50, 0, 0.01, 1, 1)}, false, true},
             {"no hrough", {drag(0), inertia(0), mgrw(-50, 0, 0, 1, 1)}, false, false},
             {"no tables", {mgrw(-50, 0, 0.01, 1, 1)}, false, false},
         }) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            const DeckRun r = run(c.cards, quiet ? V{QUIET} : V{});
            // Comparing with the flag also checks absence: a warning that turns up in a case
            // marked false fails the test just as a missing one does.
            EXPECT_EQ(r.has_sequence({"", drag1, drag2}), c.drag_warning);
            EXPECT_EQ(r.has_sequence({"", inertia1, inertia2}), c.inertia_warning);
        }
    }
}

TEST(HydrodynamicMemberTables, MarineGrowthByMembers) {
    const std::string error3 = "    *** ERROR: MGRW CARD WITH IMEM=    3 DO NOT EXISTS";
    const std::string error0 = "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE";
    // Builds the row for member 101 once so that it can be expected in the normal run and shown to
    // be absent in the quiet run. It lists type 2 and index 1, the latter from a zero on the card.
    const std::string row = [](int imem) {
        return " " + sp(5) + "101" + sp(24) + sp(7) + "2" + sp(3) + sp(7) + "1" + sp(7) + sp(4) + std::to_string(imem);
    }(3);
    // MGRW cards exist for IMEM 1 and 2, so 3 has no match, 2 is found and 0 is illegal in itself.
    // The valid member in the middle shows that checking goes on after an error.
    const DeckRun r = run({mgrw(-50, 0, 0, 1, 1), mgrw(-100, -50, 0, 1, 2), memg(101, 3), memg(102, 2), memg(103, 0)});
    EXPECT_EQ(r.status, -1);
    // The error comes directly before the row it belongs to, and the faulty row is still listed.
    // Moving the message after the row would change which member a reader connects it with.
    EXPECT_TRUE(r.has_sequence({BY_MEMBERS, dashes(25), "",
                                "    INDIVIDUAL MARINE GROWTH AND ROUGHNESS ARE SPECIFIED FOR THE FOLLOWING MEMBERS:", "",
                                "                              BY       OF      AND ACTUAL",
                                "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM", SETNAME_LINE, "", "",
                                error3, row,
                                " " + sp(5) + "102" + sp(24) + sp(7) + "2" + sp(3) + sp(7) + "1" + sp(7) + sp(4) + "2",
                                "", error0,
                                " " + sp(5) + "103" + sp(24) + sp(7) + "2" + sp(3) + sp(7) + "1" + sp(7) + sp(4) + "0",
                                ""}));
    EXPECT_EQ(r.count(error3), 1);
    // The errors at print level -1, without the rows.
    const DeckRun quiet = run({mgrw(-50, 0, 0, 1, 1), memg(101, 3)}, {QUIET});
    EXPECT_TRUE(quiet.has(error3));
    EXPECT_FALSE(quiet.has(row));
    EXPECT_EQ(quiet.status, -1);
    // Without MGRW rows every positive IMEM is missing.
    EXPECT_TRUE(run({memg(101, 1)}).has("    *** ERROR: MGRW CARD WITH IMEM=    1 DO NOT EXISTS"));
    // A data check with such an error ends with input errors (exit 2), a clean one with exit 0.
    const DeckRun whole = run_program(hydro_deck({memg(101, 0)}, {"CHCK"}));
    EXPECT_EQ(whole.exit_code, 2);
    EXPECT_EQ(whole.count(" I N P U T   E R R O R S   D E T E C T E D"), 1);
    const DeckRun clean = run_program(hydro_deck({mgrw(-50, 0, 0, 1, 1), memg(101, 1)}, {"CHCK"}));
    EXPECT_EQ(clean.exit_code, 0);
    EXPECT_EQ(clean.count(" E N D   O F   D A T A   C H E C K"), 1);
}

TEST(HydrodynamicMemberTables, SpecialMembers) {
    const std::string igwd_heading = "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   DIAM      CDN    CDL    CMN    CML  IGWD";
    // Member 1 replaces the diameter and keeps CDL, member 2 does the opposite. IGWD 3 has no CGWD
    // card behind it, yet the status stays 0 because the index is not looked up when no CGWD cards
    // are given.
    const DeckRun r = run({spec(1, 2.5, -1, 0), spec(2, -1, 0.2, 3)}, {LOADS_FILES});
    EXPECT_EQ(r.status, 0);
    // A retained diameter is printed as the word RETAINED in a field of the same width as the
    // number, whereas retained coefficients are printed as -1.000. The warning at the end comes
    // from CDL = 0.2 on member 2.
    EXPECT_TRUE(r.has_sequence({
        SPECIAL, dashes(45), "", "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH SPECIAL PROPERTIES:",
        "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)", "", "                              BY       OF      AND ACTUAL",
        igwd_heading, SETNAME_LINE, "",
        " " + sp(7) + "1" + sp(24) + sp(7) + "1" + sp(3) + sp(7) + "1" + sp(3) + "       2.500" +
            "  0.900 -1.000 -1.000 -1.000    0",
        " " + sp(7) + "2" + sp(24) + sp(7) + "1" + sp(3) + sp(7) + "1" + sp(3) + "  RETAINED  " +
            "  0.900  0.200 -1.000 -1.000    3",
        "", "", LONGITUDINAL}));
    // CDL given without loads files: no warning.
    EXPECT_FALSE(run({spec(2, -1, 0.2, 0)}).has(LONGITUDINAL));
}

TEST(HydrodynamicMemberTables, BuoyancyAreas) {
    const std::string error =
        "    *** ERROR: THE INPUT NON-FLOODED BUOYANCY AREA IS SMALLER THAN THE INPUT FLOODED BUOYANCY AREA  FOR THIS "
        "MEMBER OR SET ***";
    const std::string head = " " + sp(7) + "1" + sp(24) + sp(7) + "1" + sp(3) + sp(7) + "1" + sp(5);
    // The non-flooded area -1 is numerically smaller than 3.0 but stands for the default value, so
    // it must not trigger the comparison error.
    const DeckRun fine = run({buoa(1, -1, 3.0)});
    EXPECT_EQ(fine.status, 0);
    EXPECT_TRUE(fine.has_sequence({
        BUOYANCY, dashes(45), "",
        "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH NON-FLOODED AND FLOODED BUOYANCY AREAS:",
        "    (VALUE -1.000 MEANS DEFAULT VALUE RETAINED)", "", "                              BY       OF      AND ACTUAL",
        "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   AREA-NON-FLOODED      AREA-FLOODED", SETNAME_LINE,
        "", head + "            -1.000             3.000", ""}));
    for (const V& control : {V{}, V{QUIET}}) {
        // With both areas given, 2.0 against 3.0 breaks the rule that the non-flooded area may not
        // be smaller than the flooded one. The error must survive print level -1.
        const DeckRun bad = run({buoa(1, 2.0, 3.0)}, control);
        EXPECT_EQ(bad.status, -1);
        EXPECT_TRUE(bad.has_sequence({"", error}));
    }
}

TEST(HydrodynamicMemberTables, DirectionalMembers) {
    const std::string coefficients = "  1.000  0.500  1.000  2.000  0.000  2.000";
    // The second card names a range from 1 to 2 and keeps CD2, so one run covers a row with blank
    // through and step columns, a row with both filled in and a retained coefficient.
    const DeckRun r = run({cdir(1, 0, 0.5), cdir(1, 2, -1)}, {LOADS_FILES});
    EXPECT_EQ(r.status, 0);
    const long warning = r.sequence_at({DIRECTIONAL, dashes(51), "",
                                        " *** WARNING: DIRECTIONAL DEPENDENT COEFFICIENTS GIVEN THROUGH THE TUVEL "
                                        "ANALYSIS CONTROL DATA, MUST BE"});
    // sequence_at gives a position, and a negative one means the lines were not found. The
    // assertion stops the test there, before the rest of the section is compared.
    ASSERT_GE(warning, 0);
    EXPECT_TRUE(r.has_sequence({
        "                   z                z",
        " THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS",
        "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)", "", "",
        "                              BY       OF      AND ACTUAL",
        "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUPERELEMENT       CD1    CD2    CD3    CM1    CM2    CM3",
        SETNAME_LINE, "", " " + sp(7) + "1" + sp(23) + sp(7) + "1" + sp(3) + sp(7) + "1" + sp(10) + coefficients,
        " " + sp(7) + "1" + sp(3) + sp(7) + "2" + sp(3) + sp(7) + "1" + " " + sp(7) + "1" + sp(3) + sp(7) + "1" + sp(10) +
            "  1.000 -1.000  1.000  2.000  0.000  2.000",
        "", "", LONGITUDINAL}));
    EXPECT_FALSE(run({cdir(1, 0, 0.5)}).has(LONGITUDINAL));
}

// Tables longer than a page repeat their column heading on the new page; the bounds of the card
// counts are checked before a row is read.
TEST(HydrodynamicMemberTables, LongTablesAndBounds) {
    // Each case fills the tables directly instead of reading cards. This lets the test set a count
    // above the limit and call one section on its own.
    struct Case {
        const char* name;
        std::string heading_line;
        std::function<void(int)> fill;
        std::function<void(int&)> section;
    };
    using namespace tuvel;
    const std::vector<Case> cases{
        {"APIM", "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT  ROUGH WAKE CDN    CDL    CMN    CML",
         [](int n) {
             RUN_CONTROL.API_FLAG = 1;
             // The count is set to n even when n is above the capacity, while the loop stops at
             // 1000 rows. The check then sees 1001 without this test writing past the table.
             MEMBER_CARD_COUNTS.APIM = n;
             // The member number goes to column 2 because the first APIM value is unused. The
             // other tables below hold it in column 1.
             for (int i = 1; i <= std::min(n, 1000); ++i) HYDRODYNAMIC_CARDS.APIM(i, 2) = static_cast<float>(i);
         },
         [](int& e) { hydro_check::special_api_members(e); }},
        {"MEMG", "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM",
         [](int n) {
             // One growth row with IMEM 1 in column 6 gives all the MEMG rows something to refer
             // to. Without it the section would report missing cards and LOGERR would not stay 0.
             CARD_COUNTS.MGRW = 1;
             HYDRODYNAMIC_CARDS.XMGRW(1, 6) = 1;
             MEMBER_CARD_COUNTS.MEMG = n;
             for (int i = 1; i <= std::min(n, MAX_RANGE_CARDS); ++i) {
                 HYDRODYNAMIC_CARDS.MEMG(i, 1) = static_cast<float>(i);
                 HYDRODYNAMIC_CARDS.MEMG(i, 6) = 1;
             }
         },
         [](int& e) { hydro_check::marine_growth_by_members(e); }},
        {"SPEC", "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   DIAM      CDN    CDL    CMN    CML  IGWD",
         [](int n) {
             MEMBER_CARD_COUNTS.SPEC = n;
             for (int i = 1; i <= std::min(n, MAX_RANGE_CARDS); ++i) HYDRODYNAMIC_CARDS.SPEC(i, 1) = static_cast<float>(i);
         },
         [](int& e) { hydro_check::special_members(e); }},
        {"BUOA", "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   AREA-NON-FLOODED      AREA-FLOODED",
         [](int n) {
             MEMBER_CARD_COUNTS.BUOA = n;
             for (int i = 1; i <= std::min(n, MAX_RANGE_CARDS); ++i) HYDRODYNAMIC_CARDS.BUOA(i, 1) = static_cast<float>(i);
         },
         [](int& e) { hydro_check::buoyancy_areas(e); }},
        {"CDIR", "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUPERELEMENT       CD1    CD2    CD3    CM1    CM2    CM3",
         [](int n) {
             // This count is kept with the card tables themselves, unlike the member counts set in
             // the other cases.
             HYDRODYNAMIC_CARDS.NCDIR = n;
             for (int i = 1; i <= std::min(n, MAX_RANGE_CARDS); ++i) HYDRODYNAMIC_CARDS.CDIR(i, 1) = static_cast<float>(i);
         },
         [](int& e) { hydro_check::directional_members(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filling and the section run inside the child, so the error flag is handed back by
        // name through the probe and read from the result.
        const DeckRun r = run_in_child([&c](Probe& p) {
            // A page of 30 lines cannot hold 40 rows, so at least one page break falls inside the
            // table and the heading must appear at least twice.
            LISTING_CONTROL.LINES_PER_PAGE = 30;
            c.fill(40);
            int logerr = 0;
            c.section(logerr);
            p.put("LOGERR", logerr);
        });
        // APIM gives -1 even for a count within bounds, since any API member row raises the not
        // implemented error. The other four sections accept their rows.
        EXPECT_EQ(r.integer("LOGERR"), std::string(c.name) == "APIM" ? -1 : 0);
        EXPECT_GE(r.count(c.heading_line), 2);
        const int limit = std::string(c.name) == "APIM" ? 1000 : MAX_RANGE_CARDS;
        const DeckRun over = run_in_child([&c, limit](Probe& p) {
            LISTING_CONTROL.PRINT_LEVEL = -1;
            // One above the limit is the smallest count that must be refused. The message is
            // expected at print level -1 and exactly once.
            c.fill(limit + 1);
            int logerr = 0;
            c.section(logerr);
            p.put("LOGERR", logerr);
        });
        EXPECT_EQ(over.integer("LOGERR"), -1);
        EXPECT_EQ(over.count(" *** ERROR: " + std::string(c.name) + " exceeds its limit of " + std::to_string(limit)), 1);
    }
}

}  // namespace

// ---- Wave-direction dependent coefficients (CGWD) -------------------------------------------------

namespace {

// CGWD: IGWD, CD1..CM3 (5 columns each), DIR (10), ISEA (5); IGWD blank when not given.
std::string cgwd(Field igwd, double dir, double isea) {
    // The coefficients are fixed because the checks look at IGWD, DIR and ISEA. IGWD is a Field so
    // that {} can leave its columns blank, which is not the same as giving zero.
    return fields("CGWD ", {{igwd, 5}, {1.0, 5}, {0.5, 5}, {1.0, 5}, {2.0, 5}, {1.5, 5}, {2.0, 5}, {dir, 10}, {isea, 5}});
}
// A SEA card (wave number, theory, height, period, phase, time, increment, steps) and the SEAO
// card that gives its direction.
V sea_wave(int number, double theory, double direction) {
    char theory_text[8];
    // The theory is written as five characters with two decimals, for example " 1.00", and joined
    // between two field groups. The second group has an empty label since it continues the same
    // card.
    std::snprintf(theory_text, sizeof theory_text, "%5.2f", theory);
    return {fields("SEA       ", {{number, 5}}) + theory_text +
                fields("", {{10, 10}, {12, 10}, {0.0, 10}, {0.0, 10}, {30, 10}, {-12, 10}}),
            fields("SEAO      ", {{number, 5}, {direction, 5}})};
}

// The CGWD index rows as "IGWD first last count gap isea-mark dir-mark; ...".
void probe_index(Probe& p) {
    const auto& t = tuvel::CGWD_TABLES.TABLE2;
    std::string rows;
    // The test on t.rows skips the loop when the table has no rows, so the index is reported as an
    // empty text instead of reading values that are not there.
    for (long k = 1; k <= tuvel::HYDRODYNAMIC_CARDS.NCGWD_INDICES && t.rows > 0; ++k) {
        for (long j = 1; j <= 7; ++j) {
            // The table is stored column by column, counted from 1. With 3 rows, row 2 and column
            // 3 lie at (2 - 1) + (3 - 1) * 3 = 7.
            rows += std::to_string(t.v[static_cast<std::size_t>((k - 1) + (j - 1) * t.rows)]) + (j < 7 ? " " : "; ");
        }
    }
    p.put("index", rows);
}

// Puts a depth card before the waves and passes the index probe, so one run gives both the listing
// and the contents of the index table.
DeckRun cgwd_run(const V& hydro, const V& waves, const V& control = {}) {
    return run_deck(deck(control, two_node_structure(), hydro, V{card("DPTH", {100})} + waves), probe_index);
}

const std::string CGWD_HEADING = " WAVE-DIRECTION DEPENDENT COEFFICIENTS:";
const std::string ERRORS_FOUND = "  *** ERROR : ERRORS HAVE BEEN DETECTED.";
// The fixed coefficients of cgwd in fields of ten columns. Changing them there breaks each
// expected row that uses this text.
const std::string ROW_FIELDS = "      1.00      0.50      1.00      2.00      1.50      2.00";

}  // namespace

TEST(HydrodynamicCgwd, CleanDeckListsTheCardsAndBuildsTheIndex) {
    // Wave 1 runs at 30 degrees, matching the DIR of the card that refers to it. Wave 2 uses
    // theory 9.0, which the listing shows as CALM in place of an angle.
    const V waves = sea_wave(1, 1.0, 30) + sea_wave(2, 9.0, 0);
    // The last card leaves IGWD blank and takes over 3 from the card before it, so records 4 and 5
    // form one group.
    const DeckRun r = cgwd_run({cgwd(1, 0, 0), cgwd(1, 90, 0), cgwd(2, 30, 1), cgwd(3, 0, 2), cgwd({}, 45, 0)}, waves);
    EXPECT_EQ(r.status, 0);
    // Records 1 and 2 belong to IGWD 1, record 3 to IGWD 2, and records 4 and 5 to IGWD 3. The
    // last three zeros of each row say that no gap and no repeated sea state or direction was
    // marked.
    EXPECT_EQ(r.text("index"), "1 1 2 2 0 0 0; 2 3 3 1 0 0 0; 3 4 5 2 0 0 0; ");
    const auto row = [](int rec, int igwd, const std::string& dir) {
        return "         " + std::to_string(rec) + "         " + std::to_string(igwd) + ROW_FIELDS + dir;
    };
    EXPECT_TRUE(r.has_sequence({
        CGWD_HEADING, dashes(45), "", "FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN       SPECIFIED ON CGWD CARD", "",
        "REC   - internal tracking number for CGWD related   cards", "IGWD  - index specified by user on CGWD card", "", "",
        "       REC      IGWD       CD1       CD2       CD3       CM1       CM2       CM3       DIR      ISEA  DIR-ISEA", "",
        row(1, 1, "      0.00"), row(2, 1, "     90.00"), row(3, 2, "     30.00         1     30.00"),
        row(4, 3, "      0.00         2      CALM"), row(5, 3, "     45.00"), "", "", "",
        "  *** INFO : There may also be issues related to wrong             specification of SPEC/SPEX cards",
        "             in case one                  used IGWD index that has not been specified through CGWD card.",
        "             If such issues are detected then will be printed under section:",
        "             'MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES'"}));
    EXPECT_FALSE(r.has(ERRORS_FOUND));
    // The same index at print level -1, without the listing.
    const DeckRun quiet = cgwd_run({cgwd(1, 0, 0), cgwd(1, 90, 0), cgwd(2, 30, 1), cgwd(3, 0, 2), cgwd({}, 45, 0)}, waves,
                                   {card("DBUG", {10, -1})});
    // The index must be built whatever the print level is; skipping the listing may not skip the
    // table.
    EXPECT_EQ(quiet.text("index"), r.text("index"));
    EXPECT_FALSE(quiet.has("FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN       SPECIFIED ON CGWD CARD"));
}

TEST(HydrodynamicCgwd, ErrorGroups) {
    // Directions 30, 60 and 90 for waves 1 to 3 are what the ISEA and DIR pairs below are compared
    // with. Any ISEA above 3 is undefined.
    const V three = sea_wave(1, 1.0, 30) + sea_wave(2, 1.0, 60) + sea_wave(3, 1.0, 90);
    struct Case {
        const char* name;
        V cards;
        V lines;
        std::string index;
    };
    // IGWD 1 on records 1, 2 and 4 gives first 1, last 4, count 3 and gap mark -1. One repeated
    // value gives the mark -11 and two give -12. In the repeated ISEA case both cards also share
    // DIR 90, yet the direction mark stays 0. The mismatch case sets DIR 45 against the 60 of wave
    // 2.
    for (const Case& c : std::vector<Case>{
             {"non-subsequent",
              {cgwd(1, 0, 0), cgwd(1, 10, 0), cgwd(2, 60, 5), cgwd(1, 20, 0)},
              {"", ERRORS_FOUND, "      EACH ERROR GROUP IS NUMBERED IN ORDER OF THEIR PRIORITY.",
               "      NOTE THAT ERRORS WITH HIGHER NUMBERS MAY APPEAR WHEN FIXING", "      ERRORS WITH LOWER NUMBERS.", "",
               "  *** ERROR (1): REPEATED IGWD INDICES FOUND",
               "      INDEX IGWD=    1 FOUND ON     3 NON-SUBSEQUENT   RECORDS", "",
               "  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE",
               "      REC           IGWD", "            3          2"},
              "1 1 4 3 -1 -1 0; 2 3 3 1 0 0 0; "},
             {"repeated isea",
              {cgwd(4, 90, 3), cgwd(4, 90, 3)},
              {"", "", "  *** ERROR (2)  : REPEATED ISEA FOUND FOR", "", "      IGWD:      4",
               "      |---ISEA   =       3 < isea", "          |--REC =       1", "          |--REC =       2", ""},
              "4 1 2 2 0 -11 0; "},
             {"two repeated isea",
              {cgwd(4, 90, 3), cgwd(4, 30, 1), cgwd(4, 90, 3), cgwd(4, 30, 1)},
              {"      IGWD:      4", "      |---ISEA   =       3 < isea", "      |   |--REC =       1",
               "      |   |--REC =       3", "      |", "      |---ISEA   =       1 < isea", "          |--REC =       2",
               "          |--REC =       4"},
              "4 1 4 4 0 -12 0; "},
             {"mismatch",
              {cgwd(1, 45, 2)},
              {"", "  *** ERROR (3b): DIR parameter and angle related to ISEA do not match",
               "      REC           IGWD", "            1          1"},
              "1 1 1 1 0 0 0; "},
             {"beyond the list",
              {cgwd(1, 0, 70000)},
              {"         1         1" + ROW_FIELDS + "      0.00     70000      0.00"},
              "1 1 1 1 0 0 0; "},
             {"repeated dir",
              {cgwd(6, 0, 0), cgwd(6, 90, 0), cgwd(6, 90, 0), cgwd(6, 120, 0)},
              {"", "", "  *** ERROR (4) : DIR PARAMETER REPEATED ON", "", "      IGWD:      6",
               "      |---DIR    =   90.00 < dir", "          |--REC =       2", "          |--REC =       3", ""},
              "6 1 4 4 0 0 -11; "},
         }) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            const DeckRun r = cgwd_run(c.cards, three, quiet ? V{card("DBUG", {10, -1})} : V{});
            EXPECT_EQ(r.status, -1);
            // The lines of this case are a listing row and not an error message, so they cannot
            // appear in the quiet run. Status and index are still compared.
            if (!quiet || std::string(c.name) != "beyond the list") {
                EXPECT_TRUE(r.has_sequence(c.lines));
            }
            // The index is filled even when errors are found, and its marks record which groups
            // were faulty.
            EXPECT_EQ(r.text("index"), c.index);
        }
    }
    // The card beyond the wave list is an undefined sea state.
    EXPECT_TRUE(cgwd_run({cgwd(1, 0, 70000)}, three).has("  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE"));
}

TEST(HydrodynamicCgwd, OnlyTheHeadingForOtherLoadTypes) {
    // Two equal cards would be a repeated DIR error in a deck with SEA waves. With the SEAF card
    // the section stops after its heading, so neither the listing nor that error appears.
    const DeckRun r = cgwd_run({cgwd(1, 0, 0), cgwd(1, 0, 0)}, {"SEAF   2.0       2.0       0.0"});
    EXPECT_TRUE(r.has_sequence({CGWD_HEADING, dashes(45)}));
    EXPECT_FALSE(r.has("FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN       SPECIFIED ON CGWD CARD"));
    EXPECT_FALSE(r.has(ERRORS_FOUND));
}

TEST(HydrodynamicCgwd, SpecialMemberIgwdMustBeDefined) {
    const std::string error = "  *** ERROR : IGWD INDEX SPECIFIED NOT FOUND";
    const std::string detail = "      ISPEC=    1, IGWD=    7";
    // Defines IGWD 1 and 2, so 7 is missing and 2 can be found.
    const V defined{cgwd(1, 0, 0), cgwd(2, 30, 1)};
    const V wave = sea_wave(1, 1.0, 30);
    const DeckRun r = cgwd_run(V{spec(1, 2.5, -1, 7)} + defined, wave);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.has_sequence({"", error, detail}));
    // A defined index passes, and 0 means that no index was asked for.
    EXPECT_FALSE(cgwd_run(V{spec(1, 2.5, -1, 2)} + defined, wave).has(error));
    EXPECT_FALSE(cgwd_run(V{spec(1, 2.5, -1, 0)} + defined, wave).has(error));
    // The lookup needs both CGWD cards and waves. Taking away either one leaves the undefined
    // index 7 unreported.
    EXPECT_FALSE(cgwd_run({spec(1, 2.5, -1, 7)}, wave).has(error));
    EXPECT_FALSE(cgwd_run(V{spec(1, 2.5, -1, 7)} + defined, {}).has(error));
}
