// The count limit of every geometry, hydrodynamic and load card type that the interpreter counts:
// the card at the limit is stored, the one after it refused with the count line, and nothing of it
// reaches a table (the tables are bounds-checked: a write past one would end the test).
#include <gtest/gtest.h>

#include <cstdio>

#include "card_cases_fixture.hpp"
#include "state/run/run_control.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

// One row of the limit table. The count is held as a pointer into the live blocks, so the test can
// set it just below its limit and read back what the interpreter did to it. The two keywords
// differ where two card types share one count, as with SPEC and SPEX.
struct LimitCase {
    int data_set;
    const char* accepted;   // keyword of the card at the limit
    const char* refused;    // keyword of the card after it (shares the count)
    int* count;
    int limit;
    std::vector<std::string> values;
};

// Builds the count line the interpreter must print, with both numbers right-adjusted in four
// columns. A limit of 20000 or 60000 does not fit, and Fortran fills a field that is too narrow
// with asterisks, so the expected text is "****"; 3000 still prints as digits.
std::string count_line(int card_number, int limit, const char* keyword) {
    char n[16], l[16];
    std::snprintf(n, sizeof n, "%4d", card_number);
    if (limit > 9999) std::snprintf(l, sizeof l, "****");
    else std::snprintf(l, sizeof l, "%4d", limit);
    return std::string("      *** ERROR CARD NO") + n + ": ALREADY " + l + " CARD(S) OF TYPE *" + keyword +
           "* HAVE BEEN INPUT";
}

// Each row starts from a count set to one below the limit, which avoids feeding up to 60000 cards.
// For a limit of 20 the count goes from 19 to 20 on the accepted card and to 21 on the refused
// one, so a refused card is counted too.
TEST_F(CardCasesTest, EveryCountedCardTypeStopsAtItsLimit) {
    const std::vector<std::string> one{"1", "2", "1", "1", "1", "1"};
    MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    CardCountsBlock& cc = CARD_COUNTS;
    GeometryCardsBlock& g = GEOMETRY_CARDS;
    HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const std::vector<LimitCase> cases{
        {GEOM, "ELIM", "ELIM", &mc.ELIM, 20000, one},
        {GEOM, "MEMB", "MEMB", &g.NMEMB, 400, one},
        {GEOM, "FLOO", "FLOO", &mc.FLOO, 20000, one},
        {GEOM, "LEG ", "LEG ", &mc.LEG, 50, one},
        {GEOM, "NODE", "NODE", &g.NNODE, 300, one},
        {GEOM, "OVLP", "OVLP", &mc.OVLP, 50, one},
        {GEOM, "XXXX", "XXXX", &cc.XXXX, 20, one},
        {GEOM, "ATCH", "ATCH", &g.NATCH, 5, one},
        {GEOM, "MUDP", "MUDP", &g.NMUDP, 1, one},
        {GEOM, "SELI", "SELI", &SELI_LIST.NSELI, 100, one},
        {GEOM, "DIAM", "DIAM", &g.NDIAM, 200, one},
        {GEOM, "COND", "COND", &mc.COND, 20000, one},
        {HYDR, "CDIA", "CDIA", &h.NCDIA, 6, one},
        {HYDR, "COEF", "COEF", &h.NCOEF, 10, one},
        {HYDR, "MGRW", "MGRW", &cc.MGRW, 100, one},
        {HYDR, "SPEC", "SPEX", &mc.SPEC, 20000, one},
        {HYDR, "SPEX", "SPEC", &mc.SPEC, 20000, one},
        {HYDR, "CDIR", "CDIX", &h.NCDIR, 20000, one},
        {HYDR, "CDIX", "CDIR", &h.NCDIR, 20000, one},
        {HYDR, "MASS", "MASS", &cc.MASS, 1, one},
        {HYDR, "KSCA", "KSCA", &cc.KSCA, 1, one},
        {HYDR, "API ", "API ", &cc.API, 1, one},
        {HYDR, "APIM", "APIM", &mc.APIM, 1000, one},
        {HYDR, "MEMG", "MEMG", &mc.MEMG, 20000, one},
        {HYDR, "CDWN", "CDWN", &mc.CDWN, 20000, one},
        {HYDR, "CDWR", "CDWR", &h.NCDWR, 20, one},
        {HYDR, "CPRI", "CPRI", &h.NCPRI, 6, one},
        {HYDR, "BUOA", "BUOA", &mc.BUOA, 20000, one},
        {HYDR, "CDFN", "CDFN", &h.NCDFN, 12, one},
        {LOAD, "DPTH", "DPTH", &cc.DPTH, 20, one},
        {LOAD, "MOMT", "MOMT", &cc.MOMT, 1, one},
        {LOAD, "MPRT", "MPRT", &mc.MPRT, 20000, one},
        {LOAD, "MSEG", "MSEG", &cc.MSEG, 1, one},
        {LOAD, "SEA ", "SEA ", &WAVE_LIST_COUNTERS.NSEA, 60000, one},
        {LOAD, "CPRT", "CPRT", &CONDUCTOR_PRINT_TABLE.NCPRT, 5, one},
        {LOAD, "SEAS", "SEAS", &cc.SEAS, 1, one},
        {LOAD, "GRID", "GRID", &cc.GRID, 2, one},
        {LOAD, "FRQ ", "FRQ ", &cc.FRQ, 29, {"0"}},   // no frequency warnings
        {LOAD, "AMP ", "AMP ", &cc.AMP, 28, one},
        {LOAD, "SEAF", "SEAF", &cc.SEAF, 30, one},
        {LOAD, "SEGM", "SEGM", &cc.SEGM, 10, one},
        {LOAD, "OMEG", "OMEG", &NEWWAVE_CARD.NOMEG, 29, one},
        {LOAD, "DENS", "DENS", &NEWWAVE_CARD.NDENS, 29, one},
        {LOAD, "SEAO", "SEAO", &WAVE_LIST_COUNTERS.NSEAO, 60000, one},
        {LOAD, "TANK", "TANK", &cc.TANK, 1, one},
        {LOAD, "WIND", "WINX", &cc.WIND, 3000, one},
        {LOAD, "WINX", "WIND", &cc.WIND, 3000, one},
        {LOAD, "MEMS", "MEMS", &mc.MEMS, 20000, one},
    };
    // Card numbers run on through all rows, so each expected line has its own number and a message
    // given for the wrong card shows up.
    int card_number = 0;
    std::vector<std::string> expected;
    for (const LimitCase& c : cases) {
        *c.count = c.limit - 1;
        const int before = card_number;
        EXPECT_EQ(interpret(c.data_set, card10(c.accepted, c.values), ++card_number), 0) << c.accepted;
        EXPECT_EQ(*c.count, c.limit) << c.accepted;
        EXPECT_EQ(interpret(c.data_set, card10(c.refused, c.values), ++card_number), -1) << c.refused;
        EXPECT_EQ(*c.count, c.limit + 1) << c.refused;
        // The refused card is the second of its row: with 0 cards before the row, the accepted
        // card is number 1 and the refused one number 2. The line quotes the refused keyword, not
        // the one that used up the count.
        expected.push_back(count_line(before + 2, c.limit, c.refused));
        *c.count = 0;
    }
    // The whole listing is compared, so an accepted card that prints anything fails the test as
    // well.
    EXPECT_EQ(listing(), expected);
}

// The first cards that reach the end of a table's rows, fed one by one, land in the last row.
TEST_F(CardCasesTest, LastRowsOfTheRangeTablesAreReached) {
    // Leaves only the last row free. The name fills columns 11 to 40 of the set-name layout, so
    // the 9 in columns 41 to 50 is value 4, and name and value must land in the same row.
    MEMBER_CARD_COUNTS.ELIM = MAX_RANGE_CARDS - 1;
    EXPECT_EQ(interpret(GEOM, "ELIM      LAST" + std::string(26, ' ') + field("9")), 0);
    EXPECT_EQ(GEOMETRY_CARDS.ELIM(MAX_RANGE_CARDS, 4), 9.0f);
    EXPECT_EQ(SET_NAME_TABLES.name(SET_ELIM, MAX_RANGE_CARDS).trimmed(), "LAST");
    EXPECT_EQ(interpret(GEOM, "ELIM      LATE" + std::string(26, ' ') + field("9")), -1);
}

}  // namespace
