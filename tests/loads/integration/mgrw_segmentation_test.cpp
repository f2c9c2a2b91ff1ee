// Segment points of a member part with and without marine growth, the cut of the growth table to
// the part, and the debug listing of MDBG code 222.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "../../waves/listing_fixture.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/control_tables.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"

using namespace tuvel;

namespace {

using P3 = std::array<float, 3>;

// One row of a growth table. The fields stand in the order of table columns 1 to 9, and set_growth
// copies them by position, so reordering them would shift the columns. In the tables here eq is 1
// on the second row of an interval with constant growth and 0 on first rows and on the tapered
// interval.
struct GrowthRow {
    float x, y, z, rl, thick, rough, densf, inert, eq;
};

// The routine takes its input from global blocks and leaves its result in global blocks, so each
// test has the same order: set_member, set_growth if growth is wanted, segment, then S and nlcp to
// read the rows. Every block a test may write has to be reset in SetUp, or its values would leak
// into the next test.
class MgrwSegTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        CARD_COUNTS = CardCountsBlock{};
        MDBG_TABLE = MarineGrowthDebugBlock{};
        RUN_CONTROL = RunControlBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        MGRW_SEGMENT_STATE = MgrwSegmentStateBlock{};
        MGRW_MODULE = MgrwModuleBlock{};
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(3);
        // IBELM 3 points at this entry. The external number 3003 is far from 2, 3 and 7, the other
        // numbers this member carries, so a card range shows which number was compared.
        SLOA84_WORK_ARRAYS.MEMBEX(3) = 3003;
        MEMBER_STATE.IBELM = 3;
    }
    void TearDown() override {
        MGRW_MODULE = MgrwModuleBlock{};
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
    }
    // The whole member P1..P2 and its part XP1..XP2.
    static void set_member(const P3& p1, const P3& p2, const P3& x1, const P3& x2) {
        for (int k = 1; k <= 3; ++k) {
            MEMBER_STATE.P1(k) = p1[k - 1];
            MEMBER_STATE.P2(k) = p2[k - 1];
            MEMBER_KINEMATICS.XP1(k) = x1[k - 1];
            MEMBER_KINEMATICS.XP2(k) = x2[k - 1];
        }
        MEMBER_KINEMATICS.LENGTH = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
        MEMBER_STATE.EXPOSED_LENGTH = std::hypot(x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]);
        // A part equal to the whole member gets the very same length value, so rounding cannot
        // make it look cut short.
        if (p1 == x1 && p2 == x2) MEMBER_STATE.EXPOSED_LENGTH = MEMBER_KINEMATICS.LENGTH;
    }
    // The growth table of member 2 of the structure, which is the member in work.
    static void set_growth(const std::vector<GrowthRow>& rows) {
        CARD_COUNTS.MGRW = 1;
        MgrwModuleBlock& m = MGRW_MODULE;
        // Room for 10 rows per member, so the table holds 10 x 2 x 9 = 180 values and a test may
        // pass at most 10 rows. The failure test relies on this limit.
        m.NPT = 10;
        m.NUM_MEMBERS = 2;
        m.MGRW_POINTS.assign(static_cast<std::size_t>(m.NPT * m.NUM_MEMBERS * 9), 0.0f);
        m.MGRW_POINT_COUNT.assign(2, 0);
        // The count vector is zero-based, so index 1 is member 2, while POINT counts rows, members
        // and columns from 1. Member 1 keeps a count of 0 and zero rows, so reading the wrong
        // member would show up.
        m.MGRW_POINT_COUNT[1] = static_cast<int>(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const GrowthRow& g = rows[r];
            const float v[9] = {g.x, g.y, g.z, g.rl, g.thick, g.rough, g.densf, g.inert, g.eq};
            for (int c = 1; c <= 9; ++c) m.POINT(static_cast<int>(r) + 1, 2, c) = v[c - 1];
        }
        MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 2;
        // The member's own copy of the row count. It has to agree with MGRW_POINT_COUNT; the
        // failure test later raises this copy alone.
        MEMBER_STATE.MEMBER_MGRW_POINTS = static_cast<int>(rows.size());
    }
    static int segment(int nseg) {
        SEA_STEP_STATE.NSEG = nseg;
        // 9 is neither success (0) nor failure (-1), so a return path that forgets to set the
        // status is noticed.
        int status = 9;
        MGRW_SEGMENTATION(status);
        return status;
    }
    // Rows and columns count from 1. Rows come in pairs: an odd row starts a segment and the next
    // even row ends it.
    static float S(int r, int c) { return STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE(r, c); }
    static int nlcp() { return MGRW_SEGMENT_STATE.NLCP; }
};

// A vertical member from z 0 to 20 with growth 0.10 thick up to z 10 and 0.05 above.
std::vector<GrowthRow> two_bands() {
    // z 10 stands twice, as the end of the lower band and the start of the upper one. That pair
    // carries the jump from 0.10 to 0.05; a single row there would turn it into a slope.
    return {{0, 0, 0, 0, 0.10f, 0.01f, 1, 1, 0},   {0, 0, 10, 0.5f, 0.10f, 0.01f, 1, 1, 1},
            {0, 0, 10, 0.5f, 0.05f, 0.02f, 1, 1, 0}, {0, 0, 20, 1, 0.05f, 0.02f, 1, 1, 1}};
}

TEST_F(MgrwSegTest, WithoutGrowthEqualSegmentsOfThePart) {
    set_member({0, 0, 0}, {20, 0, 0}, {5, 0, 0}, {15, 0, 0});
    ASSERT_EQ(segment(2), 0);
    ASSERT_EQ(nlcp(), 4);
    // The part of 10 m gives two segments of 5 m. Column 4 is measured on the whole member and not
    // on the part: x 5 gives 5 / 20 = 0.25.
    const float x[] = {5, 10, 10, 15}, rl[] = {0.25f, 0.5f, 0.5f, 0.75f};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_FLOAT_EQ(S(r, 1), x[r - 1]);
        EXPECT_FLOAT_EQ(S(r, 4), rl[r - 1]);
        EXPECT_EQ(S(r, 5), 0.0f);
        EXPECT_EQ(S(r, 9), r == 1 ? 0.0f : 1.0f);
    }
    EXPECT_EQ(MGRW_SEGMENT_STATE.L, 20.0f);
    EXPECT_TRUE(listing().empty());
}

TEST_F(MgrwSegTest, AdaptiveModeTakesTheMarkedTwentieths) {
    set_member({0, 0, 0}, {40, 0, 0}, {0, 0, 0}, {20, 0, 0});
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = -1;
    // Only positive flags mark a point, so all are made negative before two are set. Flag i stands
    // for twentieth i - 1 of the part: the part is 20 long, so flag 6 gives x 5 and flag 13 gives
    // x 12. Two marks make the three segments asked for below.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS.fill(-1);
    ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(6) = 1;    // twentieth 5
    ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(13) = 1;   // twentieth 12
    ASSERT_EQ(segment(3), 0);
    ASSERT_EQ(nlcp(), 6);
    const float x[] = {0, 5, 5, 12, 12, 20};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_FLOAT_EQ(S(r, 1), x[r - 1]) << r;
        // The twentieths divide the part, but column 4 still divides by the member length of 40: x
        // 12 gives 0.3.
        EXPECT_FLOAT_EQ(S(r, 4), x[r - 1] / 40) << r;
    }
    // All marks negative and one segment: the part's two ends.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS.fill(-1);
    ASSERT_EQ(segment(1), 0);
    ASSERT_EQ(nlcp(), 2);
    EXPECT_EQ(S(1, 1), 0.0f);
    EXPECT_EQ(S(2, 1), 20.0f);
}

TEST_F(MgrwSegTest, FullyExposedMemberKeepsItsTableAndGetsTheSegmentPoints) {
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 20});
    set_growth(two_bands());
    // Two segments: the bound at z 10 is the growth boundary, no row is added.
    ASSERT_EQ(segment(2), 0);
    ASSERT_EQ(nlcp(), 4);
    const auto rows = two_bands();
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(S(r, 3), rows[r - 1].z);
        EXPECT_EQ(S(r, 5), rows[r - 1].thick);
        EXPECT_EQ(S(r, 6), rows[r - 1].rough);
    }
    // Four segments: z 5 and 15 go in as end and start rows with interpolated columns.
    ASSERT_EQ(segment(4), 0);
    ASSERT_EQ(nlcp(), 8);
    // Bounds fall at 5, 10 and 15. The one at 10 already has its pair, so only two pairs are added
    // to the four rows, which makes eight.
    const float z[] = {0, 5, 5, 10, 10, 15, 15, 20};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_FLOAT_EQ(S(r, 3), z[r - 1]) << r;
        EXPECT_FLOAT_EQ(S(r, 4), z[r - 1] / 20) << r;
        // Rows 4 and 5 both lie at z 10 and differ only in the band they belong to: row 4 ends the
        // lower one with 0.10, row 5 starts the upper one with 0.05. Height alone cannot tell them
        // apart, hence the test on r.
        EXPECT_FLOAT_EQ(S(r, 5), z[r - 1] < 10 || (z[r - 1] == 10 && r == 4) ? 0.10f : 0.05f) << r;
    }
}

TEST_F(MgrwSegTest, PartCutAtTheSurfaceEndsWithInterpolatedGrowth) {
    // Thickness 0.10 at z 0 falling to 0.05 at z 20; the part ends at z 15.
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 15});
    set_growth({{0, 0, 0, 0, 0.10f, 0.01f, 1, 1, 0}, {0, 0, 20, 1, 0.05f, 0.03f, 1, 1, 0}});
    ASSERT_EQ(segment(1), 0);
    ASSERT_EQ(nlcp(), 2);
    EXPECT_FLOAT_EQ(S(2, 3), 15.0f);
    EXPECT_FLOAT_EQ(S(2, 4), 0.75f);
    // Three quarters of the way along the taper: 0.10 - 0.75 x 0.05 = 0.0625, and the roughness
    // becomes 0.025.
    EXPECT_NEAR(S(2, 5), 0.10 + 0.75 * (0.05 - 0.10), 1e-7);
    EXPECT_NEAR(S(2, 6), 0.01 + 0.75 * (0.03 - 0.01), 1e-7);
    // A bound within 0.02 m of a growth point adds no rows.
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 20});
    auto rows = two_bands();
    // The segment bound stays at z 10, now 0.01 from the growth boundary. Had it been inserted
    // there would be six rows.
    rows[1].z = rows[2].z = 10.01f;
    set_growth(rows);
    ASSERT_EQ(segment(2), 0);
    EXPECT_EQ(nlcp(), 4);
}

TEST_F(MgrwSegTest, HorizontalMemberCutShortTakesThePartEnds) {
    // Both ends lie at z 30, so height cannot place the cut. The part covers the middle half in x
    // as well as in y.
    set_member({0, 0, 30}, {2, 20, 30}, {0.5f, 5, 30}, {1.5f, 15, 30});
    set_growth({{0, 0, 30, 0, 0.1f, 0.01f, 1, 1, 0}, {2, 20, 30, 1, 0.1f, 0.01f, 1, 1, 1}});
    ASSERT_EQ(segment(2), 0);
    ASSERT_EQ(nlcp(), 4);
    EXPECT_FLOAT_EQ(S(1, 2), 5.0f);
    EXPECT_FLOAT_EQ(S(1, 4), 0.25f);   // along y, the dominant axis
    EXPECT_FLOAT_EQ(S(4, 2), 15.0f);
    EXPECT_FLOAT_EQ(S(4, 4), 0.75f);
    EXPECT_FLOAT_EQ(S(2, 2), 10.0f);
    EXPECT_FLOAT_EQ(S(1, 5), 0.1f);
}

TEST_F(MgrwSegTest, NearlyHorizontalMemberIsCutByPosition) {
    // Ends 0.005 apart in height: too close to cut by level. The rows must span exactly the part.
    set_member({0, 0, 30}, {20, 0, 30.005f}, {5, 0, 30.00125f}, {15, 0, 30.00375f});
    set_growth({{0, 0, 30, 0, 0.10f, 0, 1, 1, 0},          {10, 0, 30.0025f, 0.5f, 0.10f, 0, 1, 1, 1},
                {10, 0, 30.0025f, 0.5f, 0.06f, 0, 1, 1, 0}, {20, 0, 30.005f, 1, 0.06f, 0, 1, 1, 1}});
    ASSERT_EQ(segment(2), 0);
    const int n = nlcp();
    ASSERT_GE(n, 2);
    EXPECT_NEAR(S(1, 1), 5.0f, 1e-4);
    EXPECT_NEAR(S(1, 4), 0.25f, 1e-6);
    EXPECT_NEAR(S(n, 1), 15.0f, 1e-4);
    EXPECT_NEAR(S(n, 4), 0.75f, 1e-6);
    // The row count is left open, but no row may lie outside the part: a growth row kept from x 0
    // or x 20 would show 0 or 1 in column 4.
    for (int r = 1; r <= n; ++r) {
        EXPECT_GE(S(r, 4), 0.25f - 1e-6f) << r;
        EXPECT_LE(S(r, 4), 0.75f + 1e-6f) << r;
    }
    EXPECT_FLOAT_EQ(S(1, 5), 0.10f);
    EXPECT_FLOAT_EQ(S(n, 5), 0.06f);
}

TEST_F(MgrwSegTest, FailuresEndWithStatusMinusOne) {
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 20});
    set_growth(two_bands());
    MGRW_SEGMENTATION_ALLOCATION_FAILS = true;
    EXPECT_EQ(segment(2), -1);
    const auto lines = listing();
    // The checks below index back from the end, so a short listing must stop the test before the
    // unsigned subtraction wraps round.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], " *** ERROR during allocation of array: MGRW_WORK");
    EXPECT_EQ(lines[lines.size() - 2], "     in subroutine: MGRW_SEGMENTATION");
    // More growth rows than the member tables hold.
    MEMBER_STATE.MEMBER_MGRW_POINTS = 12;
    // 12 rows are claimed against the 10 set in set_growth; the message names both numbers.
    EXPECT_EQ(segment(2), -1);
    EXPECT_EQ(listing().back(), " *** ERROR: MGRW_POINTS exceeds its limit of 10, index 12");
}

// Adds the step, load case and member numbers that decide whether a debug card selects the member,
// on top of the same geometry helpers.
class MgrwSegDebugTest : public MgrwSegTest {
protected:
    void SetUp() override {
        MgrwSegTest::SetUp();
        SEA_STEP_STATE.ITYPE = 1;
        SEA_STEP_STATE.ISEL = 1;
        SEA_STEP_STATE.ISEA = 2;
        SEA_STEP_STATE.ISTEP = 4;
        SEA_STEP_STATE.ISTAT = 5;
        // Together with ISTEP 4 this makes the current load case 104, as the -104 and -105 cards
        // below show.
        RUN_CONTROL.LONO = 100;
        RUN_CONTROL.PASS_COUNTER = 1;
        RUN_CONTROL.LOADFS = 3;
        MEMBER_STATE.MEMBER_ELEMENT_POSITION = 7;
    }
    static void card(int n, std::array<int, 8> v) {
        // The count only ever rises, so cards can be filled in any order. Value 4 selects a step
        // or, when negative, a load case; values 5 and 6 are the member range, 7 the mode and 8
        // the routine code.
        MDBG_TABLE.COUNT = std::max(MDBG_TABLE.COUNT, n);
        for (int k = 1; k <= 8; ++k) MDBG_TABLE.VALUES(n, k) = v[k - 1];
    }
};

TEST_F(MgrwSegDebugTest, ListingOfASelectedMember) {
    card(1, {0, 0, 0, 0, 1, 5, 1, 222});
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 15});
    set_growth(two_bands());
    ASSERT_EQ(segment(4), 0);
    const auto got = listing();
    const std::string path = std::string(TUVEL_TEST_DATA_DIR) + "/loads/integration/data/mgrw_segmentation_debug.txt";
    // With the variable set the listing is also printed, which helps to renew the expected file;
    // the comparison below still runs.
    if (std::getenv("DUMP_MGRW_DEBUG"))
        for (const auto& l : got) std::printf("%s\n", l.c_str());
    EXPECT_EQ(got, tuvel_test::read_lines(path));
}

TEST_F(MgrwSegDebugTest, SelectionByModeStepAndLoadCase) {
    struct Case {
        const char* name;
        std::array<int, 8> card;
        P3 p2;
        bool listed;
    } const cases[] = {
        {"mode 1, member in range", {0, 0, 0, 0, 1, 5, 1, 222}, {0, 0, 20}, true},
        {"other routine code", {0, 0, 0, 0, 1, 5, 1, 223}, {0, 0, 20}, false},
        {"member out of range", {0, 0, 0, 0, 4, 5, 1, 222}, {0, 0, 20}, false},
        {"other step", {0, 0, 0, 3, 1, 5, 1, 222}, {0, 0, 20}, false},
        {"external number", {0, 0, 0, 0, 3000, 3010, -1, 222}, {0, 0, 20}, true},
        {"mode 4, sloping member", {0, 0, 0, 0, 1, 5, 4, 222}, {5, 0, 20}, false},
        {"mode 4, horizontal member", {0, 0, 0, 0, 1, 5, 4, 222}, {20, 0, 0}, true},
        {"mode 5, vertical member", {0, 0, 0, 0, 1, 5, 5, 222}, {0, 0, 20}, true},
        {"load case 104", {0, 0, 0, -104, 1, 5, 1, 222}, {0, 0, 20}, true},
        {"load case 105", {0, 0, 0, -105, 1, 5, 1, 222}, {0, 0, 20}, false},
        {"load case with a negative mode", {0, 0, 0, -104, 1, 5, -1, 222}, {0, 0, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDBG_TABLE = MarineGrowthDebugBlock{};
        card(1, c.card);
        set_member({0, 0, 0}, c.p2, {0, 0, 0}, c.p2);
        // The listing keeps growing over the cases, so only an increase during this call counts as
        // listed.
        const std::size_t before = listing().size();
        ASSERT_EQ(segment(2), 0);
        EXPECT_EQ(listing().size() > before, c.listed);
    }
}

}  // namespace
