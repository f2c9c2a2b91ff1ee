// Deterministic sea input: sea states, steps per pass, load-case layout and their checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/sea_input.hpp"
#include "postread_fixture.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

// Each test stores depths and SEA cards, overwrites input-list columns where a case needs it, runs
// sprd81(), and then checks the sea-state list, the step counts, the load-case layout or the
// listing. All of these are shared program tables rather than members of the fixture, so a value
// must be set before sprd81() and read before the next SetUp() or TearDown().
class SeaInputTest : public PostReadTest {
protected:
    // First-layout SEA card n: theory code, current table, H, T, steps, phase 0, increment 30.
    static void sea(int n, float code, int steps, float current = 0.0f, float H = 2.0f, float T = 10.0f) {
        // The step count goes in negated: steps = 36 becomes -36 in the eighth field, behind the
        // increment of 30.
        SEA_CARD_STORE(n, card({code, current, H, T, 0.0f, 0.0f, 30.0f, -static_cast<float>(steps), 0.0f}));
    }
    // DEPTH_MEMBERSHIP_SETUP comes first and must report 0; the same status variable then goes on
    // into SPRD81, whose result is returned unchecked so that tests can also expect -1.
    static int sprd81() {
        int status = 0;
        DEPTH_MEMBERSHIP_SETUP(status);
        EXPECT_EQ(status, 0);
        SPRD81(status);
        return status;
    }
    // Both accessors return references, so a test can write through in() to alter a stored card as
    // well as read results.
    static auto& col() { return SEA_STATE_LIST.COL; }
    static auto& in() { return WAVE_INPUT_LIST.COL; }
};

// Five theory codes in one run, among them the calm sea (9), whose height of 5 and period of 12
// must not survive.
TEST_F(SeaInputTest, TheoryCodesCalmSeaAndStepCounts) {
    depths({0});
    sea(1, 9.0f, 36, 0.0f, 5.0f, 12.0f);
    sea(2, 1.1f, 0);
    sea(3, 6.12f, 4);
    sea(4, 6.0f, 4);
    sea(5, 5.0f, 4);
    ASSERT_EQ(sprd81(), 0);
    EXPECT_EQ(NUMBER_OF_SEA_STATES, 5);
    // Calm sea: no height, period or stepping, one step, in both lists.
    for (int c : {13, 14, 15, 16, 17}) EXPECT_EQ(in().I(1, c), 0) << c;
    EXPECT_EQ(in().I(1, 12), 1);
    EXPECT_EQ(col().I(1, 4), 0);
    EXPECT_EQ(col().R4(1, 5), 0.0f);
    EXPECT_EQ(col().R4(1, 6), 0.0f);
    EXPECT_EQ(col().I(1, 7), 1);
    // A step count of 0 becomes 1.
    EXPECT_EQ(in().I(2, 12), 1);
    EXPECT_EQ(col().I(2, 7), 1);
    // The decimals of the theory code become the subcode: 1.1 gives 1 and 6.12 gives 12. Without
    // decimals, code 6 gets 8 and code 5 gets 0.
    const int subcode[] = {0, 1, 12, 8, 0};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(col().I(i, 2), subcode[i - 1]) << i;
    // Saved copies of the stepping and the wave rows.
    for (int i = 1; i <= 5; ++i)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(col().I(i, 23 + k), col().I(i, 4 + k));
    EXPECT_EQ(col().I(3, 4), 1);
    EXPECT_EQ(col().R4(3, 6), 30.0f);
    EXPECT_EQ(col().I(3, 7), 4);
    // The calm sea counts as a wave too, so five cards make five.
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 5);
    EXPECT_EQ(col().I(5, 1), 5);
    EXPECT_EQ(col().I(5, 12), -1);
    EXPECT_EQ(col().R4(5, 10), 1.0f);
}

// A design option shortens the second pass: 36 steps become 2 for options 6 and 1, and 1 for
// option 3, while option 0 repeats all 36. The case with method 1 and a known wind has two steps
// more in both passes, 38 and 4. The position is the row of the wind speed in WIND_TABLE, so 8
// gives 2.
TEST_F(SeaInputTest, DesignLoadsAndWindCases) {
    depths({0});
    CARD_COUNTS.WIND = 2;
    WIND_TABLE.WIND(1, 1) = 5.0f;
    WIND_TABLE.WIND(2, 1) = 8.0f;
    struct Case { int option, wind, method; int first, second, position; };
    const Case cases[] = {
        {6, 0, 0, 36, 2, 0},
        {6, 8, 1, 38, 4, 2},
        {1, 0, 0, 36, 2, 0},
        {3, 0, 0, 36, 1, 0},
        {0, 5, 0, 36, 36, 1},
        {0, 9, 1, 36, 36, 0},   // unknown wind index: silently none
    };
    int n = 0;
    for (const Case& c : cases) {
        // The card is stored before its columns are set, so the values below are the ones SPRD81
        // reads.
        sea(++n, 1.0f, 36);
        in().I(n, 5) = c.option;
        in().I(n, 4) = c.wind;
        in().I(n, 3) = c.method;
    }
    ASSERT_EQ(sprd81(), 0);
    EXPECT_EQ(RUN_CONTROL.SECOND_PASS, 1);
    for (int i = 1; i <= n; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(SEA_STATE_STEP_COUNTS.FIRST(i), c.first);
        EXPECT_EQ(SEA_STATE_STEP_COUNTS.SECOND(i), c.second);
        EXPECT_EQ(col().I(i, 18), c.position);
        EXPECT_EQ(col().I(i, 19), c.method);
        EXPECT_EQ(col().I(i, 13), c.option);
    }
}

TEST_F(SeaInputTest, NoDesignOptionLeavesTheSecondPassFlag) {
    depths({0});
    sea(1, 1.0f, 4);
    ASSERT_EQ(sprd81(), 0);
    EXPECT_EQ(RUN_CONTROL.SECOND_PASS, 0);
}

// With the API flag off, the tens digit of the code gives column 22 and the units digit column 21,
// where 1 becomes 0 and 0 or 2 becomes -1: code 12 gives -1 and 1. With the flag on, column 21
// takes the API value instead, and an API value of -1 also clears column 22 for code 12.
TEST_F(SeaInputTest, CurrentInteractionCodes) {
    struct Case { float code; int api_flag; int api1; int col21, col22; };
    const Case cases[] = {
        {12, 0, 0, -1, 1}, {1, 0, 0, 0, 0}, {-1, 0, 0, -1, 0}, {11, 0, 0, 0, 1},
        {0, 0, 0, -1, 0}, {2, 1, 2, 2, 0}, {12, 1, 1, 1, 1}, {12, 1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        depths({0});
        sea(1, 1.0f, 4);
        in().set_R4(1, 1, c.code);
        RUN_CONTROL.API_FLAG = c.api_flag;
        RUN_CONTROL.API_VALUES(1) = c.api1;
        EXPECT_EQ(sprd81(), 0);
        EXPECT_EQ(col().I(1, 21), c.col21) << c.code << " " << c.api1;
        EXPECT_EQ(col().I(1, 22), c.col22) << c.code << " " << c.api1;
        TearDown();
    }
    // The loop ends with TearDown(), so the fixture is set up once more for the TearDown() that
    // the framework runs after the body.
    SetUp();
}

// The table number on a card is replaced by the row that holds it: 4 becomes 2 and 7 becomes 1.
// Zero means no current, and the unknown 3 stays as it is and makes the status -1.
TEST_F(SeaInputTest, CurrentTablesByTheirNumber) {
    depths({0});
    CURRENT_PROFILE_TABLE.NTABLES = 2;
    CURRENT_PROFILE_TABLE.NUMBER(1) = 7.0f;
    CURRENT_PROFILE_TABLE.NUMBER(2) = 4.0f;
    sea(1, 1.0f, 4, 4.0f);
    sea(2, 1.0f, 4, 0.0f);
    sea(3, 1.0f, 4, 3.0f);
    sea(4, 1.0f, 4, 7.0f);
    EXPECT_EQ(sprd81(), -1);
    EXPECT_EQ(col().I(1, 3), 2);
    EXPECT_EQ(col().I(2, 3), 0);
    EXPECT_EQ(col().I(3, 3), 3);
    EXPECT_EQ(col().I(4, 3), 1);   // processed after the error
    const auto lines = listing();
    const long at = find_line(lines, "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER    3TH CARD *SEA *");
    // find_line gives -1 when nothing matches; requiring at least 1 also keeps the index at - 1
    // below valid.
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines[at - 1], "");
}

TEST_F(SeaInputTest, LoadCaseLayoutOverDepths) {
    depths({0, 0});
    sea(1, 1.0f, 12);
    sea(2, 1.0f, 24);
    sea(3, 1.0f, 36);
    in().I(2, 5) = 1;   // second pass of 2 steps
    ASSERT_EQ(sprd81(), 0);
    const LoadCaseLayoutBlock& lc = LOAD_CASE_LAYOUT;
    // Running sums of the steps before each pair, depth by depth: 12 + 24 + 36 = 72 starts the
    // second depth. In the second pass sea state 2 adds only 2, so that depth starts at 50.
    const int offsets[] = {0, 12, 36, 72, 84, 108};
    const int offsets2[] = {0, 12, 14, 50, 62, 64};
    int pair = 0;
    for (int d = 1; d <= 2; ++d) {
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(pair);
            EXPECT_EQ(lc.RUNNING(d, i), pair + 1);
            EXPECT_EQ(lc.OFFSET1(d, i), offsets[pair]);
            EXPECT_EQ(lc.OFFSET2(d, i), offsets2[pair]);
            EXPECT_EQ(lc.CASES1(d, i), 12 * i);
            EXPECT_EQ(lc.WAVE_NUMBER(d, i), -i);
            ++pair;
        }
        EXPECT_EQ(lc.DEPTH_SECOND_PASS(d), 12 + 2 + 36);
    }
    EXPECT_EQ(lc.TOTAL1, 144);
    EXPECT_EQ(lc.TOTAL2, 100);
}

// Sea states 1 and 3 name identifier 3, the second depth, and sea state 2 names 7, the first.
// Running numbers follow the sea states, not the depths, and a pair that is not used keeps 0. The
// total is 12 + 24 + 36 = 72, each sea state counted once.
TEST_F(SeaInputTest, LoadCaseLayoutWithDepthIdentifiers) {
    depths({7, 3});
    sea(1, 1.0f, 12);
    sea(2, 1.0f, 24);
    sea(3, 1.0f, 36);
    in().I(1, 2) = 3;
    in().I(2, 2) = 7;
    in().I(3, 2) = 3;
    ASSERT_EQ(sprd81(), 0);
    const LoadCaseLayoutBlock& lc = LOAD_CASE_LAYOUT;
    EXPECT_EQ(lc.RUNNING(2, 1), 1);
    EXPECT_EQ(lc.RUNNING(1, 2), 2);
    EXPECT_EQ(lc.RUNNING(2, 3), 3);
    EXPECT_EQ(lc.RUNNING(1, 1), 0);
    EXPECT_EQ(lc.OFFSET1(1, 2), 12);
    EXPECT_EQ(lc.OFFSET1(2, 3), 36);
    EXPECT_EQ(lc.TOTAL1, 72);
}

// 200000 steps pass and 200001 fail, but the grand total is not what counts. 3000 x 70 at three
// depths reports 210000, the sum at one depth, and 70000 at three depths reports 210000, one sea
// state over its depths. Two of 150000 at separate depths pass. The second pass is held to the
// limit as well: 199999 + 2 = 200001, though the first has 200000.
TEST_F(SeaInputTest, TotalStepsFitThePerStepLoadTotals) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::vector<int> steps;
        std::vector<int> options;   // design-loads option per sea state (empty: none)
        std::vector<int> sea_ids;   // depth identifier per sea state (empty: none)
        long long nstat;            // 0: passes
    };
    const std::vector<Case> cases = {
        {"3000 x 70 at three depths", {0, 0, 0}, std::vector<int>(3000, 70), {}, {}, 210000},
        {"one of 70000 at three depths", {0, 0, 0}, {70000}, {}, {}, 210000},
        {"two of 150000 at one depth", {0}, {150000, 150000}, {}, {}, 300000},
        {"70000 + 70000 + 60000", {0}, {70000, 70000, 60000}, {}, {}, 0},
        {"70000 + 70000 + 60001", {0}, {70000, 70000, 60001}, {}, {}, 200001},
        {"second pass above the limit", {0}, {199999, 1}, {0, 1}, {}, 200001},
        {"each at its own depth", {1, 2}, {150000, 150000}, {}, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        depths(std::initializer_list<int>());
        int k = 0;
        // The identifiers come in a vector, which cannot become the initializer list used above,
        // so the depth table and its count are filled by hand, with depths 10, 20, 30.
        for (int id : c.ids) ++k, DPTH.IDPTN(k) = id, DPTH.DEPTH(k) = 10.0f * k;
        CARD_COUNTS.DPTH = k;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            sea(n, 1.0f, c.steps[i]);
            if (!c.options.empty()) in().I(n, 5) = c.options[i];
            if (!c.sea_ids.empty()) in().I(n, 2) = c.sea_ids[i];
        }
        const int status = sprd81();
        const auto lines = listing();
        SCOPED_TRACE(c.what);
        if (c.nstat == 0) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(find_line(lines, "    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE", 0), -1);
        } else {
            EXPECT_EQ(status, -1);
            const long at = find_line(lines, "    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE NSTAT=" +
                                                 std::to_string(c.nstat));
            ASSERT_GE(at, 1);
            EXPECT_EQ(lines[at - 1], "");
        }
        TearDown();
    }
    SetUp();
}

// Only the counter is raised, to 3001; one card is stored. SPRD81 is called directly, without the
// depth setup, and must refuse before it sets the number of sea states.
TEST_F(SeaInputTest, MoreSeaStatesThanTheStepTablesHoldFail) {
    depths({0});
    sea(1, 1.0f, 4);
    WAVE_LIST_COUNTERS.NSEA = MAX_DETERMINISTIC_SEA_STATES + 1;
    int status = 0;
    SPRD81(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(NUMBER_OF_SEA_STATES, 0);
    EXPECT_GE(find_line(listing(), " *** ERROR: SEA_STATE_STEP_COUNTS exceeds its limit of 3000, index 3001"), 0);
}

TEST_F(SeaInputTest, MemberPrintSelectionsBecomeWholeNumbers) {
    depths({0});
    sea(1, 1.0f, 4);
    MEMBER_CARD_COUNTS.MPRT = 2;
    MEMBER_PRINT_TABLE.XMPRT(1, 6) = 2.95f;
    MEMBER_PRINT_TABLE.XMPRT(1, 7) = 2.85f;
    MEMBER_PRINT_TABLE.XMPRT(2, 6) = -0.5f;
    MEMBER_PRINT_TABLE.XMPRT(2, 5) = 1.5f;
    ASSERT_EQ(sprd81(), 0);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(1, 6), 3.0f);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(1, 7), 2.0f);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(2, 6), 0.0f);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(2, 5), 1.5f);
}

// Checks that the entry and exit headings are present, not their order or the values under them.
TEST_F(SeaInputTest, TracesAtPrintLevelFour) {
    depths({0});
    sea(1, 1.0f, 4);
    LISTING_CONTROL.PRINT_LEVEL = 4;
    ASSERT_EQ(sprd81(), 0);
    const auto lines = listing();
    for (const char* l : {" ENTERING SUBROUTINE SPRD81", "    WITH COMMON INPUT PARAMETERS:", "    SEA:",
                          " LEAVING SUBROUTINE SPRD81", "    WITH COMMON OUTPUT PARAMETERS:", "    SEAST:", "    WAVE:"})
        EXPECT_GE(find_line(lines, l), 0) << l;
}

}  // namespace
