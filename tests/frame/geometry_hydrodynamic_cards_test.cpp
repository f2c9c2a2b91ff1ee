// Geometry and hydrodynamic cards through the card interpreter, with real card images.
#include <gtest/gtest.h>

#include <cmath>

#include "card_cases_fixture.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/seain_card.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

// The tests add the card type and the closing star. The text fits only a card passed to interpret
// with number 1.
const std::string RANGE_ERROR = "      *** ERROR CARD NO   1: WRONG MEMBER RANGE DEFINITION, CARD TYPE *";

// The five values are first member, last member, step, superelement type and index. A last member
// below the first is an error, but a last member of 0 means the first member alone.
TEST_F(CardCasesTest, ElimRangeRulesAndRangeError) {
    struct Case {
        std::vector<std::string> values;
        float stored[5];
        bool range_error;
    };
    const Case cases[] = {
        {{"12", "5", "1", "2", "3"}, {12, 5, 1, 2, 3}, true},      // stored all the same
        {{"5", "0", "2", "1", "1"}, {5, 0, 2, 1, 1}, false},       // member 5 alone
        {{"5", "12", "0", "4", "0"}, {5, 12, 1, 4, 1}, false},     // step and index 0 become 1
    };
    int k = 0;
    for (const Case& c : cases) {
        ++k;
        // The number 1 is only what the error message prints. The row comes from the count of ELIM
        // cards, so the three cases go to rows 1, 2 and 3.
        const int e = interpret(GEOM, card10("ELIM", c.values), 1);
        EXPECT_EQ(e, c.range_error ? -1 : 0) << k;
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(GEOMETRY_CARDS.ELIM(k, j), c.stored[j - 1]) << k << " " << j;
    }
    // The refused card is counted as well, so the count alone does not show that the cards are
    // valid.
    EXPECT_EQ(MEMBER_CARD_COUNTS.ELIM, 3);
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, RANGE_ERROR + "ELIM*"), 1);
}

TEST_F(CardCasesTest, SetNameOfARangeCardGoesToItsTableAndCopy) {
    // The name in columns 11 to 40, superelement type and index from column 41.
    const std::string elim = "ELIM      LEGA1" + std::string(25, ' ') + field("3") + field("2");
    // A numeric card comes first so that the named one lands in row 2, which shows that the name
    // tables use the same row number as the card table.
    EXPECT_EQ(interpret(GEOM, card10("ELIM", {"1", "4"}), 1), 0);
    EXPECT_EQ(interpret(GEOM, elim, 2), 0);
    // A named card has no member numbers. Both words are 0, and the range check must let this
    // pass.
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(2, 1), 0.0f);
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(2, 2), 0.0f);
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(2, 3), 1.0f);   // the step rule of a range card
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(2, 4), 3.0f);
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(2, 5), 2.0f);
    // The full name is padded with blanks to 5 + 59 = 64 characters, the copy to 8. Code that
    // compares names has to allow for the padding.
    EXPECT_EQ(SET_NAME_TABLES.name(SET_ELIM, 2).str(), "LEGA1" + std::string(59, ' '));
    EXPECT_EQ(SET_NAME_TABLES.copy(SET_ELIM, 2).str(), "LEGA1   ");
    // The name of a numeric card stays blank, which is how the two kinds of row can be told apart.
    EXPECT_EQ(SET_NAME_TABLES.name(SET_ELIM, 1).trimmed(), "");
    // A longer name is cut to 8 characters; FLOO keeps its own table.
    EXPECT_EQ(interpret(GEOM, "FLOO      JACKETLEGS" + std::string(20, ' ') + field("1"), 3), 0);
    // The name lands in row 1, as FLOO cards are counted apart from the two ELIM cards before it.
    EXPECT_EQ(SET_NAME_TABLES.name(SET_FLOO, 1).trimmed(), "JACKETLE");
    EXPECT_EQ(SET_NAME_TABLES.name(SET_ELIM, 3).trimmed(), "");
}

TEST_F(CardCasesTest, StructureCardsAndLegs) {
    // One run mixes several card types. Each type counts its own rows, so the second LEG card is
    // row 2 and the NODE card after it is row 1. Column widths differ too: LEG and XXXX start with
    // a field of 5 columns at column 6, while card10 lays out the others.
    const std::vector<std::string> cards{
        card10("MEMB", {"7", "2.0", "3.95", "1.92"}),
        card("LEG ", 6, {{5, ""}, {10, "0.5"}, {10, "0.7"}, {10, "11"}, {10, "0"}, {10, "12"}}),
        card("LEG ", 6, {{5, "0.0"}, {10, "0.5"}, {10, "0.7"}, {10, "11"}, {10, "3"}}),
        card10("NODE", {"11", "1.5", "-2.5", "30"}),
        card10("OVLP", {"7", "2", "1", "1"}),
        card("XXXX", 6, {{5, "1"}, {10, "2"}, {10, "3"}, {10, "4"}, {10, "5"}, {10, "6"}, {10, "7"}, {5, "8"}, {5, "9"}}),
        card10("ATCH", {"1"}),
        card10("MUDP", {"-3.5"}),
        card10("SELI", {"4"}),
        card10("SELI", {"6"}),
        card10("DIAM", {"1", "0.75"}),
    };
    EXPECT_EQ(interpret_all(GEOM, cards), 0);
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    EXPECT_EQ(g.MEMB(1, 1), 7);
    EXPECT_EQ(g.MEMB(1, 2), 2);
    EXPECT_EQ(g.MEMB(1, 3), 4);   // 3.95 + 0.1 truncated
    // 1.92 + 0.1 = 2.02 gives 2; without the added 0.1 truncation would give 1.
    EXPECT_EQ(g.MEMB(1, 4), 2);
    // A blank field becomes 1 while a written 0.0 on the second card stays 0, so the reader has to
    // look at the text itself and not just at the number read from it.
    EXPECT_EQ(g.LEG(1, 1), 1.0f);   // blank columns 6 to 10
    // Value 5 follows another rule than value 1: here a written 0 does become 1.
    EXPECT_EQ(g.LEG(1, 5), 1.0f);   // value 5 of 0
    EXPECT_EQ(g.LEG(1, 6), 12.0f);
    EXPECT_EQ(g.LEG(2, 1), 0.0f);   // a written zero stays
    EXPECT_EQ(g.LEG(2, 5), 3.0f);
    EXPECT_EQ(g.NODE(1, 3), -2.5f);
    EXPECT_EQ(g.OVLP(1, 2), 2.0f);
    EXPECT_EQ(CARD_COUNTS.XXXX, 1);
    EXPECT_EQ(g.XXXX(1, 9), 9.0f);
    EXPECT_EQ(g.NATCH, 1);
    EXPECT_EQ(g.MUDP, -3.5f);
    EXPECT_EQ(SELI_LIST.NSELI, 2);
    // SELI cards add up, one entry each in card order, where a single value such as MUDP has just
    // one place.
    EXPECT_EQ(SELI_LIST.SELI(2), 6.0f);
    EXPECT_EQ(g.DIAM(1, 2), 0.75f);
}

TEST_F(CardCasesTest, ConductorCards) {
    // "(10X,2F5.0,2E10.0,4F5.0,2E10.0)": value 1 below 1 becomes 1.0; value 2 is not kept.
    const std::string numeric = card("COND", 11, {{5, "0.5"}, {5, "9"}, {10, "101"}, {10, "109"}, {5, "2"}, {5, "1"},
                                                  {5, "1"}, {5, "4"}, {10, "1.5"}, {10, "-1.5"}});
    // Set-name layout "(10X,2F5.0,A25,3F5.0,2E10.0)".
    const std::string named = "COND      " + field("3", 5) + field("9", 5) + "CONDS" + std::string(20, ' ') +
                              field("2", 5) + field("1", 5) + field("1", 5) + field("2.5") + field("0.5");
    EXPECT_EQ(interpret(GEOM, numeric, 1), 0);
    EXPECT_EQ(interpret(GEOM, named, 2), 0);
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    // Value 1 was 0.5 and is raised to 1. The 9 in the second field is read to keep the columns
    // right, but word 2 stays 0.
    const float first[10] = {1.0f, 0.0f, 101, 109, 2, 1, 1, 4, 1.5f, -1.5f};
    // The name takes the place of the member fields, so words 3 to 5 are 0 and the three short
    // fields after the name go to words 6 to 8. The two reals end in words 9 and 10 in both
    // layouts.
    const float second[10] = {3, 0.0f, 0, 0, 0, 2, 1, 1, 2.5f, 0.5f};
    for (int j = 1; j <= 10; ++j) {
        EXPECT_EQ(g.COND(1, j), first[j - 1]) << j;
        EXPECT_EQ(g.COND(2, j), second[j - 1]) << j;
    }
    EXPECT_EQ(SET_NAME_TABLES.name(SET_COND, 2).trimmed(), "CONDS");
    EXPECT_EQ(SET_NAME_TABLES.name(SET_COND, 1).trimmed(), "");
}

TEST_F(CardCasesTest, DiameterAndDepthCoefficientTables) {
    // A CDIA card carries up to two sets of three values and a CDWR card two sets of four. CDFN
    // packs nine values in fields of 8 columns that start at column 9.
    const std::vector<std::string> cards{
        card10("CDIA", {"0.5", "0.7", "2.0", "1.0", "0.65", "1.8"}),
        card10("CDIA", {"2.0", "0.6", "1.6"}),
        card10("COEF", {"-10", "0", "0.7", "0.1", "2.0"}),
        card("CDWR", 11, {{10, "1e5"}, {5, "1.2"}, {5, "0.9"}, {5, "1"}, {10, "1e6"}, {5, "0.8"}, {5, "0.6"}, {5, "2"}}),
        "CDFN    " + field("0.5", 8) + field("1.1", 8) + field("1.2", 8) + field("1.3", 8) + field("1.4", 8) +
            field("1.5", 8) + field("1.6", 8) + field("1.7", 8) + field("1.8", 8),
    };
    EXPECT_EQ(interpret_all(HYDR, cards), 0);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    // This counts cards and not rows. Card i fills rows 2i - 1 and 2i, so two cards reach up to
    // row 4.
    EXPECT_EQ(h.NCDIA, 2);
    // The second card has only one set: its values are in row 3 and row 4 stays 0.
    const float cdia[4][3] = {{0.5f, 0.7f, 2.0f}, {1.0f, 0.65f, 1.8f}, {2.0f, 0.6f, 1.6f}, {0, 0, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(h.CDIA(i, j), cdia[i - 1][j - 1]) << i << " " << j;
    EXPECT_EQ(h.COEF(1, 5), 2.0f);
    EXPECT_EQ(h.NCDWR, 1);
    EXPECT_EQ(h.CDWR(1, 1), 1e5f);
    EXPECT_EQ(h.CDWR(1, 4), 1.0f);
    // The fifth value on the card starts row 2, although NCDWR is only 1.
    EXPECT_EQ(h.CDWR(2, 1), 1e6f);
    EXPECT_EQ(h.CDWR(2, 4), 2.0f);
    EXPECT_EQ(h.CDFN(1, 1), 0.5f);
    EXPECT_EQ(h.CDFN(1, 9), 1.8f);
}

// Value 1 is 10 and value 2 is 5, an order the reader refuses. The row is still counted and
// stored, so later code must go by the status and not by the count.
TEST_F(CardCasesTest, MarineGrowthZoneOrderIsCheckedAndTheCardKept) {
    const std::string mgrw = card("MGRW", 11, {{10, "10"}, {10, "5"}, {10, "0.05"}, {10, "0.01"}, {10, "1"}, {5, "1"}, {10, "1.1"}});
    EXPECT_EQ(interpret(HYDR, mgrw, 1), -1);
    EXPECT_EQ(CARD_COUNTS.MGRW, 1);
    EXPECT_EQ(HYDRODYNAMIC_CARDS.XMGRW(1, 1), 10.0f);
    EXPECT_EQ(HYDRODYNAMIC_CARDS.XMGRW(1, 7), 1.1f);
    EXPECT_EQ(count_lines(listing(), RANGE_ERROR + "MGRW*"), 1);
}

TEST_F(CardCasesTest, SpecAndSpexShareOneTableAsDoCdirAndCdix) {
    // SPEC "(5X,5F5.0,5F10.0,F5.0)" and SPEX "(10X,3F10.0,2F5.0,1F10.0,5F5.0)".
    const std::string spec = card("SPEC", 6, {{5, "3"}, {5, "9"}, {5, "2"}, {5, "1"}, {5, "0"}, {10, "1.2"}, {10, "0.9"},
                                              {10, "0.1"}, {10, "2.0"}, {10, "0.2"}, {5, "4"}});
    // The member fields are 10 columns wide here, since a number such as 100001 does not fit the 5
    // columns of a SPEC card.
    const std::string spex = card("SPEX", 11, {{10, "100001"}, {10, "100009"}, {10, "0"}, {5, "1"}, {5, "1"}, {10, "1.3"},
                                               {5, "0.8"}, {5, "0.2"}, {5, "1.9"}, {5, "0.3"}, {5, "5"}});
    // The name with its blanks fills the 30 columns of the three member fields (6 + 24), so the
    // fields after it keep their places.
    const std::string spex_named = "SPEX      BRACES" + std::string(24, ' ') + field("1", 5) + field("1", 5) +
                                   field("1.4") + field("0.7", 5);
    const std::string cdir = card("CDIR", 6, {{5, "3"}, {5, "9"}, {5, "0"}, {5, "1"}, {5, "1"}, {5, "0.5"}});
    const std::string cdix = card("CDIX", 11, {{10, "100001"}, {10, "0"}, {10, "0"}, {5, "1"}, {5, "1"}, {5, "0.6"}});
    // Rows run on across both card names: SPEC is row 1 and the two SPEX cards rows 2 and 3. In
    // the same way CDIR is row 1 and CDIX row 2.
    EXPECT_EQ(interpret_all(HYDR, {spec, spex, spex_named, cdir, cdix}), 0);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    EXPECT_EQ(MEMBER_CARD_COUNTS.SPEC, 3);
    EXPECT_EQ(h.SPEC(1, 3), 2.0f);
    EXPECT_EQ(h.SPEC(1, 5), 1.0f);    // index 0 becomes 1
    EXPECT_EQ(h.SPEC(1, 11), 4.0f);
    EXPECT_EQ(h.SPEC(2, 1), 100001.0f);
    EXPECT_EQ(h.SPEC(2, 3), 1.0f);    // step 0 becomes 1
    EXPECT_EQ(h.SPEC(2, 6), 1.3f);
    EXPECT_EQ(h.SPEC(2, 11), 5.0f);
    // Words 6 and 7 hold the first two factors as in a numeric row, so code that reads the factors
    // need not know which layout the card had.
    EXPECT_EQ(h.SPEC(3, 6), 1.4f);
    EXPECT_EQ(h.SPEC(3, 7), 0.7f);
    EXPECT_EQ(SET_NAME_TABLES.name(SET_SPEC, 3).trimmed(), "BRACES");
    EXPECT_EQ(h.NCDIR, 2);
    EXPECT_EQ(h.CDIR(1, 6), 0.5f);
    EXPECT_EQ(h.CDIR(2, 1), 100001.0f);
    EXPECT_EQ(h.CDIR(2, 6), 0.6f);
}

TEST_F(CardCasesTest, ApiCardRoundsHalvesAwayFromZero) {
    struct Case {
        std::vector<std::pair<int, std::string>> fields;
        int v1, v2, v3;
        float real;
    };
    // The case 2.5 to 3 separates this rounding from rounding halves to even, which would give 2.
    // The fourth field goes to word 3, so 3.5 gives 4 there, and the third field goes to API_REAL.
    // Its 0 becomes 15 in the first case; in the second, where value 2 is negative, the result is
    // -1 in spite of the 7 on the card.
    const Case cases[] = {
        {{{5, "1.4"}, {5, "2.5"}, {5, "0"}, {5, "3.5"}}, 1, 3, 4, 15.0f},
        {{{5, "-1.5"}, {5, "-1"}, {5, "7"}, {5, "0"}}, -2, -1, 0, -1.0f},
        {{{5, "0"}, {5, "0"}, {5, "12.5"}, {5, "0.49"}}, 0, 0, 0, 12.5f},
    };
    for (const Case& c : cases) {
        // The count goes back to 0 so that each case is read as the first API card.
        CARD_COUNTS.API = 0;
        std::string text = "API       ";
        for (const auto& [w, v] : c.fields) text += field(v, static_cast<std::size_t>(w));
        EXPECT_EQ(interpret(HYDR, text), 0);
        EXPECT_EQ(RUN_CONTROL.API_FLAG, 1);
        EXPECT_EQ(RUN_CONTROL.API_VALUES(1), c.v1);
        EXPECT_EQ(RUN_CONTROL.API_VALUES(2), c.v2);
        EXPECT_EQ(RUN_CONTROL.API_VALUES(3), c.v3);
        EXPECT_EQ(RUN_CONTROL.API_REAL, c.real);
    }
}

TEST_F(CardCasesTest, SettingsAndMemberCoefficientCards) {
    const std::vector<std::string> cards{
        card10("MASS", {"1.9", "-2.7", "3"}),
        card("KSCA", 11, {{5, "0.95"}}),
        card("APIM", 11, {{5, "9"}, {10, "2"}, {10, "3"}, {5, "4"}, {5, "5"}, {5, "6"}, {5, "7"}, {5, "8"}, {5, "9"},
                          {5, "10"}, {5, "11"}, {5, "12"}}),
        card("MEMG", 11, {{10, "10"}, {10, "20"}, {10, "0"}, {5, "1"}, {5, "0"}, {5, "2"}}),
        card("CDWN", 11, {{10, "10"}, {10, "0"}, {10, "2"}, {5, "1"}, {5, "1"}, {5, "1.2"}, {5, "-1"}, {5, "0"}}),
        card("BUOA", 11, {{10, "30"}, {10, "40"}, {10, "0"}, {5, "1"}, {5, "1"}, {10, "0.5"}, {10, "-1.0"}}),
        card10("MFPR", {"2.0"}),
        card10("MFPR", {"1.5"}),
    };
    EXPECT_EQ(interpret_all(HYDR, cards), 0);
    // These values are truncated toward zero without the 0.1 added for MEMB: 1.9 gives 1 and -2.7
    // gives -2.
    EXPECT_EQ(RUN_CONTROL.IMASS, 1);
    EXPECT_EQ(RUN_CONTROL.IMASS_SECOND, -2);
    EXPECT_EQ(RUN_CONTROL.IMASS_MET, 3);
    EXPECT_EQ(SEAIN_CARD.KINSCA, 0.95f);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    EXPECT_EQ(h.APIM(1, 1), 0.0f);   // value 1 is read and not kept
    // Each value equals its own position, so a field read one place off would show up at once.
    for (int j = 2; j <= 12; ++j) EXPECT_EQ(h.APIM(1, j), static_cast<float>(j)) << j;
    // The step and index rules of ELIM hold here as well: both zeros on the card become 1.
    EXPECT_EQ(h.MEMG(1, 3), 1.0f);
    EXPECT_EQ(h.MEMG(1, 5), 1.0f);
    EXPECT_EQ(h.MEMG(1, 6), 2.0f);
    EXPECT_EQ(h.CDWN(1, 6), 1.2f);
    // A factor of -1 is stored with its sign; the reader puts no default in its place.
    EXPECT_EQ(h.CDWN(1, 7), -1.0f);
    EXPECT_EQ(h.BUOA(1, 7), -1.0f);
    EXPECT_EQ(h.MFPR, 1.5f);   // a later card overrides
}

// The first six slots of the list are fixed, and CPRI card k goes to slot 6 + k. The seventh card
// has no slot left and gives the -1.
TEST_F(CardCasesTest, CpriCardsFillTheSlotsAfterTheFixedSources) {
    std::vector<std::string> cards;
    // The word follows the blank card fields directly. "FEM  extra" ends up as FEM, and " SPEC"
    // loses its leading blank.
    for (const char* word : {"FEM  extra", " SPEC", "CDIR", "API", "FUNC", "COEF", "API"}) cards.push_back(card10("CPRI", {}) + word);
    EXPECT_EQ(interpret_all(HYDR, cards), -1);
    const auto& list = HYDRODYNAMIC_CARDS.SET_KIND_LIST;
    const char* expected[12] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR", "FEM", "SPEC", "CDIR", "API", "FUNC", "COEF"};
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(list(i).trimmed(), expected[i - 1]) << i;
    EXPECT_EQ(count_lines(listing(), "      *** ERROR CARD NO   7: ALREADY    6 CARD(S) OF TYPE *CPRI* HAVE BEEN INPUT"), 1);
}

// A card with index 0 takes the index of the card before it, so the second row gets 7.
TEST_F(CardCasesTest, CgwdRowsContinueTheirIndexAndCountDistinctOnes) {
    const std::vector<std::string> cards{
        card("CGWD", 6, {{5, "7"}, {5, "0"}, {5, "1.0"}, {5, "0.9"}, {5, "2"}, {5, "1.8"}, {5, "0"}, {10, "0.5"}, {5, "1"}}),
        card("CGWD", 6, {{5, "0"}, {5, "90"}, {5, "1.1"}}),
        card("CGWD", 6, {{5, "7"}, {5, "180"}, {5, "1.2"}}),
        card("CGWD", 6, {{5, "8"}, {5, "0"}, {5, "1.3"}}),
    };
    EXPECT_EQ(interpret_all(HYDR, cards), 0);
    // The tables come into being with the first CGWD card. ASSERT stops the test here, as the
    // lookups below would otherwise read from an empty vector.
    ASSERT_TRUE(CGWD_TABLES.ALLOCATED);
    EXPECT_EQ(CGWD_TABLES.TABLE1.rows, MAX_CGWD_CARDS);
    EXPECT_EQ(CGWD_TABLES.TABLE2.rows, MAX_CGWD_INDICES);
    EXPECT_EQ(CGWD_TABLES.TABLE2.cols, 7);
    // The values lie column by column: element (2, 1) is at offset 1 and element (1, 2) at offset
    // MAX_CGWD_CARDS.
    const auto cdcm = [](long i, long j) { return CGWD_TABLES.TABLE1.v[static_cast<std::size_t>((i - 1) + (j - 1) * MAX_CGWD_CARDS)]; };
    const float index[4] = {7, 7, 7, 8};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(cdcm(i, 1), index[i - 1]) << i;
    EXPECT_EQ(cdcm(1, 8), 0.5f);
    EXPECT_EQ(cdcm(2, 2), 90.0f);
    EXPECT_EQ(cdcm(5, 1), 0.0f);   // cleared at allocation
    // Index 7 appears in three rows and counts once; 8 is the second distinct index.
    EXPECT_EQ(HYDRODYNAMIC_CARDS.NCGWD_INDICES, 2);
    // Reading the cards only makes room for this table and clears it; none of the four cards puts
    // a value in it.
    for (int v : CGWD_TABLES.TABLE2.v) ASSERT_EQ(v, 0);
}

// Both cards give -1, but the message appears only once: the second card is refused without a new
// report.
TEST_F(CardCasesTest, CgwdAllocationFailureKeepsEveryCgwdCardOut) {
    CGWD_ALLOCATION_FAILS = true;
    EXPECT_EQ(interpret(HYDR, card("CGWD", 6, {{5, "7"}}), 1), -1);
    EXPECT_FALSE(CGWD_TABLES.ALLOCATED);
    EXPECT_EQ(interpret(HYDR, card("CGWD", 6, {{5, "8"}}), 2), -1);
    EXPECT_FALSE(CGWD_TABLES.ALLOCATED);
    EXPECT_TRUE(CGWD_TABLES.TABLE1.v.empty());
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, " *** ERROR : Cannot allocate CGWD-related           arrays, CDCM_GWD or CGWD."
                                 " SUBROUTINE: CARD81."), 1);
}

TEST_F(CardCasesTest, CgwdRowsAndIndicesHaveTheirLimits) {
    // One real card makes the tables exist. The counts are then set by hand, which saves reading
    // 720000 cards to reach the limit.
    EXPECT_EQ(interpret(HYDR, card("CGWD", 6, {{5, "1"}}), 1), 0);
    // The 720001st card is refused and stored nowhere.
    HYDRODYNAMIC_CARDS.NCGWD = MAX_CGWD_CARDS;
    EXPECT_EQ(interpret(HYDR, card("CGWD", 6, {{5, "2"}, {5, "3"}}), 9), -1);
    // The 20001st distinct index is reported.
    HYDRODYNAMIC_CARDS.NCGWD = 5;
    // With the row count back at 5 the next card has room, so its error can come only from the new
    // index 99.
    HYDRODYNAMIC_CARDS.NCGWD_INDICES = MAX_CGWD_INDICES;
    EXPECT_EQ(interpret(HYDR, card("CGWD", 6, {{5, "99"}}), 10), -1);
    const auto lines = listing();
    // The limits 720000 and 20000 have more digits than the four places of the message field, so
    // the field shows asterisks, as Fortran does for a number that is too wide.
    EXPECT_EQ(count_lines(lines, "      *** ERROR CARD NO   9: ALREADY **** CARD(S) OF TYPE *CGWD* HAVE BEEN INPUT"), 1);
    EXPECT_EQ(count_lines(lines, "      *** ERROR CARD NO  10: ALREADY **** CARD(S) OF TYPE *CGWD* HAVE BEEN INPUT"), 1);
}

TEST_F(CardCasesTest, CoefficientAndImpactCardsGoToTheirModules) {
    const std::vector<std::string> cards{
        card("CDRG", 6, {{5, "1"}, {10, "0.001"}, {10, "5"}, {10, "0.8"}, {10, "20"}, {10, "0.7"}}),
        card("CMAS", 6, {{5, "2"}, {10, "0"}, {10, "5"}, {10, "1.8"}}),
        "CIMP      JACKET" + std::string(24, ' ') + field("0", 5) + field("0", 5) + field("1.5") + field("1"),
    };
    EXPECT_EQ(interpret_all(HYDR, cards), 0);
    EXPECT_EQ(COEFFICIENT_TABLES.CDRG.NCARDS, 1);
    // After the type and one single value, the card has the pairs 5, 0.8 and 20, 0.7, which makes
    // 2 table entries.
    EXPECT_EQ(COEFFICIENT_TABLES.CDRG.NTAB(1), 2);
    EXPECT_EQ(COEFFICIENT_TABLES.CMAS.TYPE, 2);
    // The type is kept apart in TYPE, so the table row starts with the card's second value: 0, 5
    // and then 1.8 in word 3.
    EXPECT_EQ(COEFFICIENT_TABLES.CMAS.TAB(1, 3), 1.8f);
    ASSERT_EQ(IMPACT_CARDS.NCIMP, 1);
    // A card given by set name carries -1 here. Its name is kept in two places, with the card and
    // in the common set-name table, and both must agree.
    EXPECT_EQ(IMPACT_CARDS.cimp(1).SET_FLAG, -1);
    EXPECT_EQ(IMPACT_CARDS.cimp(1).SET_NAME.trimmed(), "JACKET");
    EXPECT_EQ(IMPACT_CARDS.cimp(1).COEFFICIENT, 1.5f);
    EXPECT_EQ(IMPACT_CARDS.cimp(1).PRINT_FLAG, 1);
    EXPECT_EQ(SET_NAME_TABLES.name(SET_CIMP, 1).trimmed(), "JACKET");
    // A refused CIMP card sets the reader's error status.
    EXPECT_EQ(interpret(HYDR, card10("CIMP", {"100", "50"}), 4), -1);
}

}  // namespace
