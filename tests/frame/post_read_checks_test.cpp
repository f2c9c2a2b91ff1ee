// Processing after reading: sorts of the card tables, marine growth, segmentation, depth
// membership and the data-check driver.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "postread_fixture.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

// CDIA and CDWR hold two rows per card and CDFN one. A last card with only one row leaves a zero
// key in its second row, and that row must stay out of the sort: three CDIA cards give 6 rows, of
// which 5 are in use.
TEST_F(PostReadTest, DiameterTablesSortTheirRowsInUse) {
    HydrodynamicCardsBlock& d = HYDRODYNAMIC_CARDS;
    // CDIA: 3 cards, the last with one row; row 6 (value 1 = 0.0) stays where it is.
    const float dia[6] = {3.0f, 1.0f, 5.0f, 2.0f, 4.0f, 0.0f};
    for (int r = 1; r <= 6; ++r) {
        d.CDIA(r, 1) = dia[r - 1];
        d.CDIA(r, 2) = 10.0f * dia[r - 1];
        d.CDIA(r, 3) = 100.0f * dia[r - 1];
    }
    // Marks the unused row. Its key 0.0 is the smallest, so a sort over all six rows would move it
    // to the top and the 7.0 with it.
    d.CDIA(6, 2) = 7.0f;
    d.NCDIA = 3;
    // CDFN: one row per card.
    d.CDFN(1, 1) = 2.0f, d.CDFN(1, 9) = 20.0f;
    d.CDFN(2, 1) = 1.0f, d.CDFN(2, 9) = 10.0f;
    d.NCDFN = 2;
    // CDWR: 2 cards, both full.
    const float rn[4] = {4e5f, 1e5f, 3e5f, 2e5f};
    // Column 4 holds the rank of the key: 4, 1, 3, 2. After the sort it must equal the row number,
    // which shows that the other columns moved along with the key.
    for (int r = 1; r <= 4; ++r) d.CDWR(r, 1) = rn[r - 1], d.CDWR(r, 4) = rn[r - 1] / 1e5f;
    d.NCDWR = 2;

    int status = 0;
    POST_READ_CHECKS(status);
    EXPECT_EQ(status, 0);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(d.CDIA(r, 1), static_cast<float>(r));
        EXPECT_EQ(d.CDIA(r, 2), 10.0f * r);
        EXPECT_EQ(d.CDIA(r, 3), 100.0f * r);
    }
    EXPECT_EQ(d.CDIA(6, 2), 7.0f);
    // Column 9 is checked because it lies at the far end of the row; the sort must carry the whole
    // width and not just the first few columns.
    EXPECT_EQ(d.CDFN(1, 9), 10.0f);
    EXPECT_EQ(d.CDFN(2, 9), 20.0f);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(d.CDWR(r, 4), static_cast<float>(r));
    EXPECT_EQ(d.NCDWR_ROWS, 4);

    // The last CDWR card with one row: 3 rows.
    d.CDWR(4, 1) = 0.0f;
    POST_READ_CHECKS(status);
    EXPECT_EQ(d.NCDWR_ROWS, 3);
}

// A table column holds the roughness in entry 1 and then pairs of argument and value, so point k
// sits in entries 2k and 2k + 1. Points are ordered by argument within a column, and columns by
// roughness. The point count must move with its column: 3 and 1 become 1 and 3.
TEST_F(PostReadTest, CoefficientColumnsByRoughnessAndPointsByArgument) {
    CoefficientTable& t = COEFFICIENT_TABLES.CDRG;
    t.NCARDS = 2;
    t.NNTAB = 2;
    // Column 1: roughness 0.005, 3 points with descending arguments; column 2: roughness 0.001, 1 point.
    const float c1[] = {0.005f, 30.0f, 0.3f, 20.0f, 0.2f, 10.0f, 0.1f};
    for (int k = 1; k <= 7; ++k) t.TAB(1, k) = c1[k - 1];
    // Three points use entries 1 to 7, so entry 15 is beyond them. The column becomes the second
    // after the sort, and the loop over entries 8 to 20 expects this value to be cleared.
    t.TAB(1, 15) = 99.0f;   // stale value beyond the points
    t.NTAB(1) = 3;
    t.TAB(2, 1) = 0.001f, t.TAB(2, 2) = 5.0f, t.TAB(2, 3) = 0.5f;
    t.NTAB(2) = 1;
    COEFFICIENT_TABLES.CMAS = t;

    int status = 0;
    POST_READ_CHECKS(status);
    EXPECT_EQ(status, 0);
    for (const CoefficientTable* b : {&COEFFICIENT_TABLES.CDRG, &COEFFICIENT_TABLES.CMAS}) {
        EXPECT_EQ(b->NTAB(1), 1);
        EXPECT_EQ(b->NTAB(2), 3);
        EXPECT_EQ(b->TAB(1, 1), 0.001f);
        EXPECT_EQ(b->TAB(1, 2), 5.0f);
        EXPECT_EQ(b->TAB(1, 3), 0.5f);
        const float c2[] = {0.005f, 10.0f, 0.1f, 20.0f, 0.2f, 30.0f, 0.3f};
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(b->TAB(2, k), c2[k - 1]) << k;
        for (int k = 4; k <= 20; ++k) EXPECT_EQ(b->TAB(1, k), 0.0f) << k;
        for (int k = 8; k <= 20; ++k) EXPECT_EQ(b->TAB(2, k), 0.0f) << k;
    }
}

// Each table is given a count just beyond its limit, and the check must report the table, the
// limit and the index instead of sorting past the end. CDIA counts rows and not cards: 7 cards of
// two rows give index 14 against a limit of 12, while 6 cards would fit exactly.
TEST_F(PostReadTest, OversizedCardTablesFailWithTheirLimit) {
    struct Case { const char* what; std::string line; };
    const Case cases[] = {
        {"CDRG points", " *** ERROR: CDRG exceeds its limit of 9, index 10"},
        {"CDIA cards", " *** ERROR: CDIA exceeds its limit of 12, index 14"},
        {"MGRW rows", " *** ERROR: XMGRW exceeds its limit of 100, index 101"},
        {"CDFN cards", " *** ERROR: CDFN exceeds its limit of 12, index 13"},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string what = c.what;
        if (what == "CDRG points") { CoefficientTable& t = COEFFICIENT_TABLES.CDRG; t.NCARDS = 1, t.NNTAB = 1, t.NTAB(1) = 10; }
        if (what == "CDIA cards") HYDRODYNAMIC_CARDS.NCDIA = 7;
        if (what == "MGRW rows") CARD_COUNTS.MGRW = 101;
        if (what == "CDFN cards") HYDRODYNAMIC_CARDS.NCDFN = 13;
        int status = 0;
        POST_READ_CHECKS(status);
        EXPECT_EQ(status, -1) << what;
        EXPECT_GE(find_line(listing(), c.line), 0) << what;
        TearDown();
    }
    SetUp();
}

// Ten columns, or four rows in a table of three, are refused with -1 and the data stays as it was.
// Nine columns are accepted. The table is stored column by column, so the first three elements are
// the sort keys and 3, 2, 1 becomes 1, 2, 3.
TEST_F(PostReadTest, SortTableRowsRefusesTenColumnsAndRowsBeyondTheTable) {
    float t[30] = {3, 2, 1};
    int status = 0;
    SORT_TABLE_ROWS(t, 3, 3, 10, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t[0], 3.0f);
    SORT_TABLE_ROWS(t, 4, 3, 2, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t[0], 3.0f);
    SORT_TABLE_ROWS(t, 3, 3, 9, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[2], 3.0f);
}

Table2<float, 100, 7>& xmgrw() { return HYDRODYNAMIC_CARDS.XMGRW; }

// Marine-growth rows: (Z1, Z2, definition); thickness carries the row's original position.
void mgrw(std::initializer_list<std::array<float, 3>> rows) {
    int r = 0;
    for (const auto& row : rows) {
        ++r;
        xmgrw()(r, 1) = row[0];
        xmgrw()(r, 2) = row[1];
        xmgrw()(r, 3) = static_cast<float>(r);
        xmgrw()(r, 6) = row[2];
    }
    CARD_COUNTS.MGRW = r;
}

int srtmgr() {
    // Starts at a value that no test expects, so a 0 can only have been set by SRTMGR.
    int status = 99;
    SRTMGR(CARD_COUNTS.MGRW, 100, 6, std::span<float>(xmgrw().data(), xmgrw().v.size()), 7, status);
    return status;
}

// Rows are ordered by definition and then by Z2. For definition 3 the zone 0 to 10 comes before 10
// to 20, although it was read later. The two rows of definition 2 have Z1 = -1, which marks
// profile levels and not zones, so they are not taken as overlapping.
TEST_F(PostReadTest, MarineGrowthRowsGroupByDefinitionAndLevel) {
    mgrw({{10, 20, 3}, {0, 5, 1}, {0, 10, 3}, {-1, 30, 2}, {-1, 10, 2}});
    EXPECT_EQ(srtmgr(), 0);
    const float defs[] = {1, 2, 2, 3, 3};
    const float z2[] = {5, 10, 30, 10, 20};
    const float z1[] = {0, -1, -1, 0, 10};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(xmgrw()(r, 6), defs[r - 1]) << r;
        EXPECT_EQ(xmgrw()(r, 2), z2[r - 1]) << r;
        EXPECT_EQ(xmgrw()(r, 1), z1[r - 1]) << r;
    }
    EXPECT_EQ(xmgrw()(4, 3), 3.0f);   // the whole row moved
}

// Zones of one definition may touch but not overlap; an overlap gives -2. The overlaps are counted
// by pairs: 0 to 10, 5 to 20 and 8 to 30 overlap in all three pairings, hence 3.
TEST_F(PostReadTest, OverlappingZones) {
    struct Case { std::vector<std::array<float, 3>> rows; float units_per_metre; int status; std::string line; };
    const Case cases[] = {
        {{{0, 10, 4}, {10, 20, 4}}, 1.0f, 0, ""},
        {{{0, 10, 4}, {9.9f, 20, 4}}, 1.0f, -2, "There is 1 overlap in marine growth definition no 4"},
        {{{0, 10, 4}, {5, 20, 4}, {8, 30, 4}}, 1.0f, -2, "There are 3 overlaps in marine growth definition no 4"},
        // 0.005 user units of shared height: above 1e-5 m in metres, below it in millimetres.
        {{{0, 10, 4}, {9.995f, 20, 4}}, 1.0f, -2, "There is 1 overlap in marine growth definition no 4"},
        {{{0, 10, 4}, {9.995f, 20, 4}}, 1000.0f, 0, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        // The tolerance is in metres, so the shared height is divided by this factor first: 0.005
        // stays 0.005 m with factor 1 and becomes 0.000005 m with 1000, which is below 1e-5.
        UNIT_FACTORS.UNITS_PER_METRE = c.units_per_metre;
        int r = 0;
        for (const auto& row : c.rows) {
            ++r;
            xmgrw()(r, 1) = row[0], xmgrw()(r, 2) = row[1], xmgrw()(r, 6) = row[2];
        }
        CARD_COUNTS.MGRW = r;
        EXPECT_EQ(srtmgr(), c.status) << c.line;
        const auto lines = listing();
        if (c.status == 0) {
            EXPECT_EQ(find_line(lines, " *** ERROR in: SRTMGR"), -1);
        } else {
            const long at = find_line(lines, " *** ERROR in: SRTMGR");
            ASSERT_GE(at, 0);
            EXPECT_EQ(lines[at + 1], "               Overlapping intervals detected in marine growth definition.");
            EXPECT_EQ(lines[at + 2], "               " + c.line);
            const long rule = find_line(lines, "     " + std::string(80, '='));
            ASSERT_GT(rule, at);
            EXPECT_EQ(lines[rule - 1], "");
        }
        TearDown();
    }
    SetUp();
}

// Three equal levels count as two repetitions and are reported in one message with status -3. The
// first keeps its level, and the repeats are overwritten with -1 and -2, so that the values in the
// table differ from each other again. The unrelated level 8 is untouched.
TEST_F(PostReadTest, RepeatedProfileLevels) {
    mgrw({{-1, 5, 2}, {-1, 5, 2}, {-1, 5, 2}, {-1, 8, 2}});
    EXPECT_EQ(srtmgr(), -3);
    EXPECT_EQ(xmgrw()(1, 2), 5.0f);
    EXPECT_EQ(xmgrw()(2, 2), -1.0f);
    EXPECT_EQ(xmgrw()(3, 2), -2.0f);
    EXPECT_EQ(xmgrw()(4, 2), 8.0f);
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, " *** ERROR in: SRTMGR"), 1);
    const long at = find_line(lines, " *** ERROR in: SRTMGR");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "               Repeated vertical coordinate = 0.500000E+01 for marine growth definition no 2");
    EXPECT_EQ(lines[at + 2], "               Number of repetitions = 2");
}

// Column 6 is the sort key, and column 3 holds ten times the key, so it shows that whole rows
// moved: 30, 10, 20 becomes 10, 20, 30. The direct call afterwards passes arguments that SRTSEG
// refuses, to check its own error lines.
TEST_F(PostReadTest, SegmentationRowsByDefinition) {
    const float imem[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) SEGMENTATION_TABLE.SEGM(r, 6) = imem[r - 1], SEGMENTATION_TABLE.SEGM(r, 3) = 10.0f * imem[r - 1];
    CARD_COUNTS.SEGM = 3;
    int status = 0;
    POST_READ_CHECKS(status);
    EXPECT_EQ(status, 0);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(SEGMENTATION_TABLE.SEGM(r, 3), 10.0f * r);

    SRTSEG(3, 10, 6, std::span<float>(SEGMENTATION_TABLE.SEGM.data(), SEGMENTATION_TABLE.SEGM.v.size()), 7, status);
    EXPECT_EQ(status, -1);
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR RETURN FROM SRTSEG");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "     ERROR FLAG =    -1");
}

// A depth with sea states gets SKIP 1 and one without gets -1, or 0 when a kinematics print is
// requested. With all identifiers zero, each sea state belongs to each depth. Code -1 stands for
// zero and non-zero identifiers mixed, -2 for repeated ones and -3 for both, and each of them
// gives status -1. LOADFS 2 leaves the depths untouched.
TEST_F(PostReadTest, DepthMembership) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> sea_ids;   // identifier named by each sea state
        int loadfs = 1;
        int kinematics_print = 0;
        int status, flag, dpth_code, last;
        std::vector<int> skip;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}, 1, 0, 0, 0, 0, 2, {1, 1}},
        {{1, 2}, {1, 1, 1}, 1, 0, 0, 1, 0, 1, {1, -1}},
        {{1, 2}, {2, 2}, 1, 1, 0, 1, 0, 2, {0, 1}},
        {{0, 5}, {}, 1, 0, -1, 1, -1, 2, {1, 1}},
        {{5, 5}, {}, 1, 0, -1, 1, -2, 2, {-1, -1}},
        {{0, 5, 5}, {}, 1, 0, -1, 1, -3, 3, {1, 1, 1}},
        {{1, 2}, {1}, 2, 0, 0, 0, 0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<int> ids = c.ids;
        int k = 0;
        for (int id : ids) ++k, DPTH.IDPTN(k) = id;
        CARD_COUNTS.DPTH = k;
        for (std::size_t i = 0; i < c.sea_ids.size(); ++i) {
            const int l = static_cast<int>(i) + 1;
            WAVE_INPUT_LIST.COL.I(l, 2) = c.sea_ids[i];
        }
        WAVE_LIST_COUNTERS.NSEA = static_cast<int>(c.sea_ids.size());
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.KINEMATICS_PRINT(1) = c.kinematics_print;
        int status = 0;
        DEPTH_MEMBERSHIP_SETUP(status);
        SCOPED_TRACE(testing::PrintToString(c.ids));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(DPTH.IDENTIFIER_FLAG, c.flag);
        EXPECT_EQ(DEPTH_MEMBERSHIP.DPTH_CODE, c.dpth_code);
        EXPECT_EQ(DPTH.LAST_COMPUTED_DEPTH, c.last);
        for (int d = 1; d <= k; ++d) EXPECT_EQ(DPTH.SKIP(d), c.skip[d - 1]) << d;
        if (c.ids == std::vector<int>{0, 0}) {
            for (int l = 1; l <= 3; ++l)
                for (int d = 1; d <= 2; ++d) EXPECT_EQ(DEPTH_MEMBERSHIP.MEMBER(l, d), 1);
            // Only three sea states are counted, so the fourth must not be a member.
            EXPECT_EQ(DEPTH_MEMBERSHIP.MEMBER(4, 1), -1);
        }
        if (c.ids == std::vector<int>{1, 2} && c.loadfs == 1 && c.kinematics_print == 0) {
            for (int l = 1; l <= 3; ++l) {
                EXPECT_EQ(SEA_STATE_LIST.COL.I(l, 20), 1);
                EXPECT_EQ(DEPTH_MEMBERSHIP.MEMBER(l, 2), -1);
            }
        }
        // The codes are reported at once, each line once.
        const auto lines = listing();
        const std::string mixed = "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*";
        const std::string repeated = "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*";
        // Code -3 stands for both faults, so it must print both lines: it is named in this
        // condition and falls under the -2 or lower of the next.
        EXPECT_EQ(count_lines(lines, mixed), c.dpth_code == -1 || c.dpth_code == -3 ? 1 : 0);
        EXPECT_EQ(count_lines(lines, repeated), c.dpth_code <= -2 ? 1 : 0);
        TearDown();
    }
    SetUp();
}

TEST_F(PostReadTest, TooManySeaStatesAtOneDepth) {
    depths({0});
    WAVE_LIST_COUNTERS.NSEA = 3001;
    int status = 0;
    DEPTH_MEMBERSHIP_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(DEPTH_MEMBERSHIP.SEA_CODE, -1);
    EXPECT_EQ(count_lines(listing(), "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF 3000 ***"), 1);

    // With identifiers the count is per depth: 3001 at depth 1 fails, 3000 at each of two passes.
    SetUp();
    depths({1, 2});
    for (int l = 1; l <= 6000; ++l) WAVE_INPUT_LIST.COL.I(l, 2) = l <= 3000 ? 1 : 2;
    WAVE_LIST_COUNTERS.NSEA = 6000;
    status = 0;
    DEPTH_MEMBERSHIP_SETUP(status);
    EXPECT_EQ(status, 0);
    // Moves one sea state from depth 2 to depth 1, giving 3001 and 2999. The total is still 6000,
    // so only the count per depth can cause the failure.
    WAVE_INPUT_LIST.COL.I(3001, 2) = 1;
    DEPTH_MEMBERSHIP_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(DEPTH_MEMBERSHIP.SEA_CODE, -1);
}

// The marine-growth zones overlap by 5 and fail, yet the depth membership is still worked out, so
// one run reports as many input errors as it can. The later success must not reset the status,
// which stays -1.
TEST_F(PostReadTest, FailingStepDoesNotStopTheLaterSteps) {
    mgrw({{0, 10, 1}, {5, 20, 1}});
    depths({1, 2});
    sea_states(2, 1);
    int status = 0;
    POST_READ_CHECKS(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(DPTH.SKIP(2), -1);
    EXPECT_EQ(DPTH.LAST_COMPUTED_DEPTH, 1);
}

struct SummaryLog { std::vector<std::string> calls; };
// Lies at namespace scope so that the lambdas below can append to it without a capture.
SummaryLog SUMMARY_LOG;

TEST_F(PostReadTest, Summ81RunsTheFourSummariesInOrderWithItsTraces) {
    SUMMARY_LOG = {};
    SUMMARY_CALLEES.SEXE81 = [](int& c, int& e) { SUMMARY_LOG.calls.push_back("SEXE81 " + std::to_string(c) + std::to_string(e)); };
    SUMMARY_CALLEES.SGEO81 = [](int& c, int& e) { SUMMARY_LOG.calls.push_back("SGEO81 " + std::to_string(c) + std::to_string(e)); };
    SUMMARY_CALLEES.SHYD81 = [](int& c, int& e) { SUMMARY_LOG.calls.push_back("SHYD81 " + std::to_string(c) + std::to_string(e)); e = -1; };
    SUMMARY_CALLEES.SLOA81 = [](int& c, int& e) { SUMMARY_LOG.calls.push_back("SLOA81 " + std::to_string(c) + std::to_string(e)); };
    LISTING_CONTROL.PRINT_LEVEL = 4;
    int check = -1, error = 0;
    SUMM81(check, error);
    // Each entry joins the check flag and the error flag without a blank: -10 is check -1 and
    // error 0. SHYD81 sets the error to -1, and SLOA81 is still called and sees it, hence -1-1.
    EXPECT_EQ(SUMMARY_LOG.calls, (std::vector<std::string>{"SEXE81 -10", "SGEO81 -10", "SHYD81 -10", "SLOA81 -1-1"}));
    const auto lines = listing();
    const long entering = find_line(lines, " ENTERING SUBROUTINE SUMM81 ");
    ASSERT_GE(entering, 1);
    EXPECT_EQ(lines[entering - 1], "");
    EXPECT_EQ(lines[entering + 1], "    WITH INPUT PARAMETERS:,");
    EXPECT_EQ(lines[entering + 2], "       LOGCHK = T");
    const long leaving = find_line(lines, " LEAVING SUBROUTINE SUMM81 ");
    ASSERT_GT(leaving, entering);
    EXPECT_EQ(lines[leaving + 2], "       LOGERR = T");

    SetUp();
    // The leaving line is still printed at level 3, but the parameter values need level 4.
    LISTING_CONTROL.PRINT_LEVEL = 3;
    SUMM81(check, error);
    const auto quiet = listing();
    EXPECT_GE(find_line(quiet, " LEAVING SUBROUTINE SUMM81 "), 0);
    EXPECT_EQ(find_line(quiet, "    WITH INPUT PARAMETERS:,"), -1);
}

}  // namespace
