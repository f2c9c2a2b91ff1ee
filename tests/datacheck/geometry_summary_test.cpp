// The geometry summary on small decks: the tables of a structure on cards, the member-range and
// leg tables, the notices and the mudplane.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deck_runner.hpp"
#include "structure/bawmg_code_map.hpp"

namespace {

using namespace deck_test;
using Lines = std::vector<std::string>;

// A LEG card: BAWMG in columns 6 to 10, then the soil factor, the node pair, type and index.
std::string leg(const char* bawmg, double soil, int n1, int n2, int type, int index) {
    // The format fills 60 columns: 4 for the keyword and its blank, 6 for the code, 10 for the
    // soil factor and four times 10 for the integers, each made of nine digits' width and a point.
    // The code is passed as text so that a test decides how it is written, such as 2. or -1.
    char b[100];
    std::snprintf(b, sizeof b, "LEG %6s%10.2f%9d.%9d.%9d.%9d.", bawmg, soil, n1, n2, type, index);
    return b;
}

// A card of set-name layout: the keyword, the name from column 11 to 40, then numbers.
std::string named(const char* keyword, const char* name, std::initializer_list<double> values) {
    // card formats the numbers behind a keyword field of ten columns. That field is cut off again
    // and replaced by keyword and name, 10 + 30 columns, so the numbers begin in column 41.
    std::string c = card(keyword, values);
    std::string head = std::string(keyword);
    head.resize(10, ' ');
    std::string n = name;
    n.resize(30, ' ');
    return head + n + c.substr(10);
}

const std::string NODE_HEADER = "    NODENUMBER   X-COORDINATE   Y-COORDINATE   Z-COORDINATE";

TEST(GeometrySummary, StructureOnCards) {
    const DeckRun r = run_deck(deck({}, {card("NODE", {1, -10, 0, 0}), card("NODE", {2, 10, 0, 120}),
                                         card("MEMB", {1, 1, 2, 1}), card("DIAM", {1, 2.0})}));
    EXPECT_EQ(r.status, 0);
    // Coordinates are listed with two digits behind a leading zero and an exponent: -10 becomes
    // -0.10E+02 and 120 becomes 0.12E+03.
    EXPECT_TRUE(r.has_sequence({"", "", " BATCH MODE STRUCTURE DEFENITION:", " " + std::string(32, '-'), "",
                                "    NODES DEFINED:", "", NODE_HEADER, "",
                                "         1         -0.10E+02       0.00E+00       0.00E+00",
                                "         2          0.10E+02       0.00E+00       0.12E+03"}));
    // The column order matches the card: member 1 runs from node 1 to node 2 and has diameter
    // category 1.
    EXPECT_TRUE(r.has_sequence({"    MEMBERS DEFINED:", "", "                    NODE      NODE",
                                "    MEMBERNUMBER   NUMBER    NUMBER   DIAMETER",
                                "                  AT END 1  AT END 2  CATEGORY", "",
                                "          1           1         2         1"}));
    EXPECT_TRUE(r.has_sequence({"", "", "    DIAMETER CATEGORIES DEFINED:", "", "    CATEGORYNUMBER      DIAMETER", "",
                                "          1             0.20E+01"}));
    // Without LEG cards the default sentence; without MUDP the default elevation.
    EXPECT_TRUE(r.has_sequence({"    DEFAULT VALUES FOR CPERM IS USED.", "    ALL LEGS ARE ASSUMED TO HAVE FULL BUOYANCY."}));
    EXPECT_TRUE(r.has("    THE DEFAULT VALUE 0.00 IN THE STRUCTURE COORDINATE SYSTEM IS USED FOR THE MUDPLANE ELEVATION."));
}

TEST(GeometrySummary, NodeHeaderRepeatsOnTheNextPage) {
    std::vector<std::string> geometry;
    // Seventy rows do not fit on one page, which forces the break. All coordinates are zero so
    // that every row ends in the same text and can be counted by it. This puts nodes 1 and 2 in
    // one place, and the status is not checked.
    for (int i = 1; i <= 70; ++i) geometry.push_back(card("NODE", {static_cast<double>(i), 0, 0, 0}));
    geometry.push_back(card("MEMB", {1, 1, 2, 1}));
    geometry.push_back(card("DIAM", {1, 2.0}));
    const DeckRun r = run_deck(deck({}, geometry));
    EXPECT_EQ(r.count(NODE_HEADER), 2);
    // The search resumes one line past the first header, as it would otherwise find the same line
    // again.
    const long second = r.find(NODE_HEADER, r.find(NODE_HEADER) + 1);
    // The check below reads two lines above the header, so the position must be large enough for
    // that index.
    ASSERT_GT(second, 2);
    // The repeated header belongs to the new page: the page heading stands two lines above it.
    EXPECT_EQ(r.listing[static_cast<std::size_t>(second - 2)].rfind("1DATE:", 0), 0u);
    // Every node is listed once, the rows go on after the repeated header.
    EXPECT_EQ(r.count_containing("0.00E+00       0.00E+00       0.00E+00"), 70);
    // The blank line under the header is repeated with it, so both pages look alike.
    EXPECT_EQ(r.listing[static_cast<std::size_t>(second + 1)], "");
}

TEST(GeometrySummary, BawmgCodeMap) {
    // Codes from 0 to 1 serve as both factors. Code 2 gives buoyancy 0 and weight 1, code 3 the
    // reverse. Codes between or outside these, such as 1.5, 2.5 and -1, give -1 for both, which
    // marks them as illegal.
    struct Case {
        float code, buoyancy, weight;
    } const cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 1.0f},
                       {3.0f, 1.0f, 0.0f}, {1.5f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, {2.5f, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        // The starting value 9 is no valid result, so an output that the function fails to set
        // shows up in the comparison.
        float b = 9.0f, w = 9.0f;
        tuvel::BAWMG_CODE_MAP(c.code, b, w);
        // Exact comparison works because all these numbers have an exact binary form.
        EXPECT_EQ(b, c.buoyancy) << c.code;
        EXPECT_EQ(w, c.weight) << c.code;
    }
}

TEST(GeometrySummary, LegRowsByBawmg) {
    // Three legal codes come first and two illegal ones last, so the error messages should name
    // LEG cards 4 and 5. All cards share soil factor, nodes and type.
    const DeckRun r = run_deck(deck({}, two_node_structure() + std::vector<std::string>{
                                            leg("0.5", 0.3, 1, 2, 1, 0), leg("2.", 0.3, 1, 2, 1, 2),
                                            leg("3.", 0.3, 1, 2, 1, 1), leg("1.5", 0.3, 1, 2, 1, 1),
                                            leg("-1.", 0.3, 1, 2, 1, 1)}));
    // The part of a row that does not depend on the code. The superelement index is added by each
    // expected line, since it varies.
    const std::string tail = "        0.30                    1              2           1              ";
    EXPECT_TRUE(r.has_sequence({"    PERMEABILITY FACTORS HAVE BEEN DEFINED FOR LEGS AS:", "",
                                "       MGWR        MGRW        SOIL        IS                                    OF         ACTUAL",
                                "     BUOYANCY     WEIGHT    PERMEABILITY  DEFINED  NODENUMBER AND NODENUMBER SUP.ELEMENT AND SUP.ELEMENT",
                                "      FACTOR      FACTOR      FACTOR     BETWEEN                                TYPE        INDEX",
                                "",
                                "       0.50        0.50" + tail + "1",   // index 0 listed as 1
                                "       0.00        1.00" + tail + "2",
                                "       1.00        0.00" + tail + "1"}));
    // The third legal row is repeated as the first line to prove that the errors follow it
    // directly. An illegal card gets its message first and is then still listed as a row, with
    // -1.00 for both factors.
    EXPECT_TRUE(r.has_sequence({"       1.00        0.00" + tail + "1", "",
                                "    *** ERROR: ILLEGAL VALUE SPECIFIED FOR BAWMG PARAMETER ON LEG CARD NO :     4   ***",
                                "               VALUE SPECIFIED :  1.500", "", "      -1.00       -1.00" + tail + "1", "",
                                "    *** ERROR: ILLEGAL VALUE SPECIFIED FOR BAWMG PARAMETER ON LEG CARD NO :     5   ***",
                                "               VALUE SPECIFIED : -1.000", "", "      -1.00       -1.00" + tail + "1"}));
    EXPECT_EQ(r.status, -1);
}

TEST(GeometrySummary, MemberRangeTables) {
    // The heading is shared by the tables below. The conductor table replaces the middle line by
    // one that also has DX and DY.
    const std::string range_header[] = {"                              BY       OF      AND ACTUAL",
                                        "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT",
                                        "    ( OR SETNAME )            OF      TYPE       INDEX"};
    // The decks use zeros on purpose: a step, an end member or an index of 0 is where the listing
    // departs from the card.
    const DeckRun r = run_deck(deck(
        {}, two_node_structure() + std::vector<std::string>{
                 card("FLOO", {1, 20, 0, 2, 3}), card("FLOO", {5, 0, 0, 4, 0}), named("ELIM", "LEGA1", {7, 2}),
                 // COND: member range in values 3 to 7, DX and DY in values 9 and 10.
                 "COND         0.   0.        3.       12.   2.   1.   0.   0.       1.5      -2.5",
                 "COND         0.   0.CONDSET                   1.   1.   0.       1.5      -2.5"}));
    EXPECT_EQ(r.status, 0);
    // Card 1, 20, 0, 2, 3 is listed with step 1 in place of 0. Card 5, 0, 0, 4, 0 has no end
    // member, so the through and step columns stay blank, and its index 0 is listed as 1.
    EXPECT_TRUE(r.has_sequence({"    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS FLOODED:", "", range_header[0],
                                range_header[1], range_header[2], "",
                                "       1               20      1        2          3",
                                "       5" + std::string(32, ' ') + "4          1"}));
    // A set name takes the place of the member range, and the type 7 and index 2 follow in their
    // usual columns.
    EXPECT_TRUE(r.has_sequence({"    LOADS ARE  N O T  CALCULATED ON THE FOLLOWING MEMBERS:", "", range_header[0],
                                range_header[1], range_header[2], "", "    LEGA1                               7          2"}));
    // Values 3 to 7 of the first COND card are 3, 12, 2, 1 and 0: members 3 through 12 in steps of
    // 2, type 1, with index 0 listed as 1. The second card names a set, so range and step are left
    // out.
    EXPECT_TRUE(r.has_sequence({"    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS PART OF A CONDUCTOR ARRAY:", "",
                                range_header[0],
                                "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT       DX           DY",
                                range_header[2], "",
                                "       3               12      2        1          1          0.15E+01    -0.25E+01",
                                "    CONDSET                             1          1          0.15E+01    -0.25E+01"}));
}

TEST(GeometrySummary, NoticesEliminatedTypesAndMudplane) {
    // This deck has the bare keyword XXXX and the one further down has ATCH. The same conductor
    // notice is expected from both.
    const DeckRun r = run_deck(deck({}, two_node_structure() + std::vector<std::string>{
                                            "XXXX", card("SELI", {1}), card("SELI", {2}), card("SELI", {3}),
                                            card("MUDP", {-30}), card("OVLP", {5, 1, 1, 0})}));
    // The conductor notice is not an error here.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.has_sequence({" CONDUCTORS DEFENITION/ATTACHMENT:", " " + std::string(33, '-'), "",
                                "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF TUVEL."}));
    // The excluded types are listed one to a line, in the order of their SELI cards.
    EXPECT_TRUE(r.has_sequence({"    THE FOLLOWING SUPERELEMENT TYPES ARE  E X C L U D E D  FROM THE ANALYSIS:", "",
                                "    SUPERELEMENT TYPE:  1", "    SUPERELEMENT TYPE:  2", "    SUPERELEMENT TYPE:  3"}));
    // A MUDP card replaces the sentence about the default elevation, and -30 is printed with two
    // decimals.
    EXPECT_TRUE(r.has("    THE MUDPLANE ELEVATION IS SET TO -30.00     IN THE STRUCTURE COORDINATE SYSTEM."));
    // The card values 5, 1, 1, 0 are member, intersecting end, type and index, and here too the
    // index 0 is listed as 1.
    EXPECT_TRUE(r.has_sequence({"    MEMBERNUMBER  INTERSECTING END SUP.ELEMENT  AND SUP.ELEMENT",
                                "                                       TYPE            INDEX", "",
                                "          5              1              1                1"}));

    const DeckRun attach = run_deck(deck({}, two_node_structure() + std::vector<std::string>{"ATCH"}));
    EXPECT_TRUE(attach.has("    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF TUVEL."));
    // The notice leaves the status at 0 for this card as well, so such a deck can still be run.
    EXPECT_EQ(attach.status, 0);
}

}  // namespace
