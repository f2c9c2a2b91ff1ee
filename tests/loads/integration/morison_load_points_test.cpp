// Load calculation points of a member part: sub-parts, segment counts, the growth segmentation of
// each sub-part, points at the current levels, and the table growing past any fixed size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "../../waves/point_query_fixture.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "loads/integration/morison_load_points.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/sea_state_lists.hpp"

using namespace tuvel;

namespace {

using P3 = std::array<float, 3>;

// Each test sets a member, its exposed part and, if needed, growth or current levels, then calls
// run and reads the rows back from LCP_TABLE. All of this passes through global blocks, so SetUp
// resets them before every test.
class LoadPointsTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        CARD_COUNTS = CardCountsBlock{};
        MSEG_SETTINGS = MsegSettingsBlock{};
        SEGMENTATION_TABLE = SegmentationTableBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        SURFACE_CROSSING = SurfaceCrossingBlock{};
        DETERMINISTIC_WAVE_TABLE = DeterministicWaveTableBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        MGRW_MODULE = MgrwModuleBlock{};
        // -1 means a wet end and 0 a dry one. These flags are set one by one, as the crossing
        // tests change them and would otherwise hand a dry end to the next test.
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = -1;
        SEA_STEP_STATE.IW = 1;
        // The wave length of wave 1, which IW selects. With 100 the segment count becomes part
        // length x SEG / 100, easy to follow by hand.
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 100.0f;
    }
    void TearDown() override {
        MGRW_MODULE = MgrwModuleBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        LCP_TABLE = LcpTableBlock{};
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
    }
    // Member P1..P2 and the driver's part XP1..XP2.
    static void set_member(const P3& p1, const P3& p2, const P3& x1, const P3& x2) {
        for (int k = 1; k <= 3; ++k) {
            MEMBER_STATE.P1(k) = p1[k - 1];
            MEMBER_STATE.P2(k) = p2[k - 1];
            MEMBER_KINEMATICS.XP1(k) = x1[k - 1];
            MEMBER_KINEMATICS.XP2(k) = x2[k - 1];
        }
        MEMBER_KINEMATICS.LENGTH = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
        MEMBER_STATE.EXPOSED_LENGTH = std::hypot(x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]);
    }
    // Growth points of member 1 along z (pairs of rows, interval i from z[2i-2] to z[2i-1]).
    static void set_growth_levels(const std::vector<float>& z, float length, float thick = 0.1f) {
        // Unlike a table with spare room, NPT here is exactly the number of rows given. The x and
        // y columns stay 0, so the member must stand on the z axis.
        CARD_COUNTS.MGRW = 1;
        MgrwModuleBlock& m = MGRW_MODULE;
        m.NPT = static_cast<int>(z.size());
        m.NUM_MEMBERS = 1;
        m.MGRW_POINTS.assign(static_cast<std::size_t>(m.NPT) * 9, 0.0f);
        m.MGRW_POINT_COUNT.assign(1, m.NPT);
        for (int r = 1; r <= m.NPT; ++r) {
            m.POINT(r, 1, 3) = z[static_cast<std::size_t>(r - 1)];
            // This holds only for a member that starts at z 0 and runs upwards. Tests with P1 at
            // the top must rewrite column 4 after calling this.
            m.POINT(r, 1, 4) = z[static_cast<std::size_t>(r - 1)] / length;
            m.POINT(r, 1, 5) = thick;
            m.POINT(r, 1, 8) = 1;
            // Even rows end an interval and repeat the thickness of the row before, so they carry
            // 1.
            m.POINT(r, 1, 9) = r % 2 == 0 ? 1.0f : 0.0f;
        }
        MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 1;
        MEMBER_STATE.MEMBER_MGRW_POINTS = m.NPT;
    }
    static int run() {
        int status = 9;
        // The status starts at 9 in order to show a call that never sets it.
        MORISON_LOAD_POINTS(status);
        return status;
    }
    static float z(int row) { return LCP_TABLE.TABLE(row, 3); }
    static std::vector<float> heights() {
        std::vector<float> h;
        // Reads as many rows as the table really has, so surplus rows show up as a wrong size in
        // expect_heights.
        for (long r = 1; r <= LCP_TABLE.TABLE.rows; ++r) h.push_back(z(static_cast<int>(r)));
        return h;
    }
    static void expect_heights(const std::vector<float>& expected) {
        const auto h = heights();
        // A wrong size leaves this helper before the loop could read past the shorter list, but
        // the calling test goes on.
        ASSERT_EQ(h.size(), expected.size());
        for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], expected[i], 1e-5) << "row " << i + 1;
    }
    static void current_levels(const std::vector<float>& levels) {
        CURRENT_PROFILE_TABLE.NTABLES = 1;
        // Levels from an earlier call stay in the table beyond the new count, so only NLEVELS
        // limits what belongs to the profile.
        CURRENT_PROFILE_TABLE.NLEVELS(1) = static_cast<int>(levels.size());
        for (std::size_t j = 0; j < levels.size(); ++j) CURRENT_PROFILE_TABLE.Z(static_cast<long>(j + 1), 1) = levels[j];
        SEA_STEP_STATE.ICUR = 1;
    }
};

TEST_F(LoadPointsTest, WithoutGrowthOneSubPartOfEqualSegments) {
    set_member({0, 0, 0}, {0, 0, 40}, {0, 0, 0}, {0, 0, 30});
    MSEG_SETTINGS.SEG = 10.0f;   // 30 x 10 / 100: three segments
    MEMBER_STATE.H = 2.0f;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NSA, 3);
    EXPECT_EQ(LCP_TABLE.NS, 3);
    EXPECT_EQ(LCP_TABLE.NS1, 3);
    expect_heights({0, 10, 10, 20, 20, 30});
    for (int s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ(LCP_TABLE.SEGMENT_LENGTH(s), 10.0f);
    // Without growth nothing changes along a segment or across its bounds, so each row after the
    // first is marked equal to the one before.
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(LCP_TABLE.TABLE(r, 9), 1.0f);
    // The driver's part is back in place.
    EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), 30.0f);
    // The routine works on sub-parts by way of these same globals, so it has to restore them for
    // its caller.
    EXPECT_EQ(MEMBER_STATE.EXPOSED_LENGTH, 30.0f);
    // Calm water: the wave length is taken as 1e8, two segments.
    MEMBER_STATE.H = 0.0f;
    ASSERT_EQ(run(), 0);
    // With such a length 30 x 10 / 1e8 is practically zero, yet two segments still come out.
    EXPECT_EQ(LCP_TABLE.NS, 2);
    // A wave without a length: the segment look-up fails and so does the stage.
    MEMBER_STATE.H = 2.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 0.0f;
    EXPECT_EQ(run(), -1);
}

TEST_F(LoadPointsTest, CrossingMemberWithGrowthCarriesTheDryStretch) {
    // Vertical member 0..20 with growth, wet up to 15; the dry stretch ends at the member end.
    set_member({0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 15});
    set_growth_levels({0, 10, 10, 20}, 20);
    // The far end of the dry stretch. With the wet part ending at z 15 it runs from 15 to 20.
    SURFACE_CROSSING.POINT = {{0, 0, 20}};
    MSEG_SETTINGS.SEG = 20.0f;   // 15 x 20 / 100: three segments
    MEMBER_STATE.H = 2.0f;
    MEMBER_END_WET(1) = -1;
    MEMBER_END_WET(2) = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NSA, 3);
    EXPECT_EQ(LCP_TABLE.NS1, 3);
    EXPECT_EQ(LCP_TABLE.NS, 5);
    // The wet sub-part gives three segments of 5 and the dry one two of 2.5. NS1 counts the
    // segments of the first sub-part, so rows 1 to 6 are wet and rows 7 to 10 dry.
    expect_heights({0, 5, 5, 10, 10, 15, 15, 17.5f, 17.5f, 20});
    EXPECT_EQ(LCP_TABLE.LOADED_SUBPART, 1);
    EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), 15.0f);

    // End 2 wet: the member hangs from above; the dry stretch from the crossing comes first.
    set_member({0, 0, 20}, {0, 0, 0}, {0, 0, 15}, {0, 0, 0});
    set_growth_levels({20, 10, 10, 0}, 20);
    // P1 is now at the top, so column 4 has to run downwards: z 20 gives 0, z 10 gives 0.5 and z 0
    // gives 1. The helper had written z / 20.
    for (int r = 1; r <= 4; ++r) MGRW_MODULE.POINT(r, 1, 4) = (20 - MGRW_MODULE.POINT(r, 1, 3)) / 20;
    SURFACE_CROSSING.POINT = {{0, 0, 20}};
    MEMBER_END_WET(1) = 0;
    MEMBER_END_WET(2) = -1;
    ASSERT_EQ(run(), 0);
    // NS1 follows the order along the member and not the load: the first sub-part is now the dry
    // one with two segments, and the loaded one is number 2.
    EXPECT_EQ(LCP_TABLE.NS1, 2);
    EXPECT_EQ(LCP_TABLE.NS, 5);
    EXPECT_EQ(LCP_TABLE.LOADED_SUBPART, 2);
    expect_heights({20, 17.5f, 17.5f, 15, 15, 10, 10, 5, 5, 0});

    // Without growth weight, or for a part the driver marks wholly wet, one sub-part only.
    LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS, 3);
    // Growth weight is switched on again so that IMDRY alone accounts for the single sub-part that
    // follows.
    LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT = -1;
    SEA_STEP_STATE.IMDRY = -1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS, 3);
}

TEST_F(LoadPointsTest, AutomaticSegmentationInCalmWaterWithoutCurrent) {
    set_member({0, 0, 0}, {0, 0, 40}, {0, 0, 0}, {0, 0, 30});
    MSEG_SETTINGS.AUTO_SEGMENTATION = -1;
    // Preset to -1 so that the 0 expected after the run proves that the routine cleared the mode.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = -1;
    MEMBER_STATE.H = 0.0f;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NSA, 2);
    EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE, 0);
    expect_heights({0, 15, 15, 30});
}

TEST_F(LoadPointsTest, PointsAtTheCurrentLevels) {
    set_member({0, 0, 0}, {0, 0, 40}, {0, 0, 0}, {0, 0, 20});
    MEMBER_STATE.H = 0.0f;   // two segments: 0, 10, 10, 20
    // Each case runs on the same part with points 0, 10, 10, 20. A near level shifts both rows of
    // an inner pair, a farther one adds a pair and so one segment.
    struct Case {
        const char* name;
        std::vector<float> levels;
        std::vector<float> heights;
        int ns;
    } const cases[] = {
        {"level 0.005 from a point moves it and its twin", {10.005f}, {0, 10.005f, 10.005f, 20}, 2},
        {"level 0.02 from a point inserts one", {10.02f}, {0, 10, 10, 10.02f, 10.02f, 20}, 3},
        {"exact hit", {10.0f}, {0, 10, 10, 20}, 2},
        {"the end points never move", {0.005f, 19.995f}, {0, 10, 10, 20}, 2},
        {"below and above the part", {-5.0f, 5.0f, 25.0f, 30.0f}, {0, 5, 5, 10, 10, 20}, 3},
        {"two levels in one segment", {12.0f, 17.0f}, {0, 10, 10, 12, 12, 17, 17, 20}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current_levels(c.levels);
        // Every run builds the rows anew, so a point moved in one case does not carry over to the
        // next.
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(LCP_TABLE.NS, c.ns);
        EXPECT_EQ(LCP_TABLE.NS1, c.ns);
        expect_heights(c.heights);
        // Lengths have to follow moved and inserted points: with the level at 10.005 the two
        // segments become 10.005 and 9.995 long.
        for (int s = 1; s <= LCP_TABLE.NS; ++s)
            EXPECT_NEAR(LCP_TABLE.SEGMENT_LENGTH(s), std::abs(z(2 * s) - z(2 * s - 1)), 1e-5);
    }
    // Switched off by the MSEG card's fifth value.
    MSEG_SETTINGS.VALUE5_FLAG = 0;
    current_levels({12.0f});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS, 2);
}

TEST_F(LoadPointsTest, HorizontalPartGetsNoCurrentLevelPoints) {
    set_member({0, 0, 10}, {40, 0, 10}, {0, 0, 10}, {30, 0, 10});
    // The whole part lies at z 10, so the first level meets every point and the second is within
    // the moving distance of all of them. Neither may change the segments.
    current_levels({10.0f, 10.005f, 12.0f});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS, 2);
}

TEST_F(LoadPointsTest, CurrentLevelsOnTheLoadedStretchOnly) {
    // Crossing member with growth, end 2 wet: the dry stretch comes first and keeps its points.
    set_member({0, 0, 20}, {0, 0, 0}, {0, 0, 15}, {0, 0, 0});
    set_growth_levels({20, 0}, 20);
    // The member starts at z 20, so column 4 must be 0 there and 1 at z 0; the helper had written
    // 1 and 0.
    MGRW_MODULE.POINT(1, 1, 4) = 0;
    MGRW_MODULE.POINT(2, 1, 4) = 1;
    SURFACE_CROSSING.POINT = {{0, 0, 20}};
    MEMBER_END_WET(1) = 0;
    MEMBER_END_WET(2) = -1;
    MEMBER_STATE.H = 0.0f;
    // Level 3 lies in the wet stretch from 15 to 0, level 18 in the dry one from 20 to 15. Only
    // the first adds a segment, so the total is 2 dry + 2 wet + 1 = 5.
    current_levels({3.0f, 18.0f});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS1, 2);
    EXPECT_EQ(LCP_TABLE.NS, 5);
    expect_heights({20, 17.5f, 17.5f, 15, 15, 7.5f, 7.5f, 3, 3, 0});
}

TEST_F(LoadPointsTest, TableGrowsPastAFixedSize) {
    // 150 growth intervals on a vertical member: 300 rows before the segment points go in.
    std::vector<float> levels;
    // Each pass adds one interval as a pair of rows, so every inner height appears twice, as end
    // and as start.
    for (int i = 0; i < 150; ++i) {
        levels.push_back(static_cast<float>(i));
        levels.push_back(static_cast<float>(i + 1));
    }
    set_member({0, 0, 0}, {0, 0, 150}, {0, 0, 0}, {0, 0, 150});
    set_growth_levels(levels, 150);
    SEA_STEP_STATE.IMDRY = -1;   // wholly wet
    // Calm water gives two segments with the bound at z 75. That is a growth boundary already, so
    // the rows stay at 300 and the segments at 150.
    MEMBER_STATE.H = 0.0f;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(LCP_TABLE.NS, 150);
    EXPECT_EQ(LCP_TABLE.TABLE.rows, 300);
    EXPECT_EQ(z(300), 150.0f);
    EXPECT_FLOAT_EQ(LCP_TABLE.SEGMENT_LENGTH(150), 1.0f);
}

}  // namespace

namespace {

// The automatic distribution needs real wave kinematics, so this fixture stands on the point query
// one and resets only the blocks that the load points add to it.
class LoadPointsWaveTest : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        MSEG_SETTINGS = MsegSettingsBlock{};
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        LOAD_POINT_SELECTION = LoadPointSelectionBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
        CARD_COUNTS = CardCountsBlock{};
        MGRW_MODULE = MgrwModuleBlock{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        MEMBER_STATE.IBELM = 1;
    }
    void TearDown() override {
        LCP_TABLE = LcpTableBlock{};
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
    }
};

TEST_F(LoadPointsWaveTest, DistributionModePutsThePointsAtTheBoundaries) {
    set_airy(1, 4.0, 9.0, 50.0);
    MSEG_SETTINGS.AUTO_SEGMENTATION = -1;
    // Together with AUTO_SEGMENTATION this leads to the mode that places points by the load
    // distribution; the calm water test above leaves it at its reset value and ends with equal
    // segments.
    MSEG_SETTINGS.VALUE6_FLAG = -1;
    MSEG_SETTINGS.FACTOR = 1.0f;
    // A vertical pile from the sea bed to still water under the crest.
    for (int k = 1; k <= 3; ++k) MEMBER_STATE.P1(k) = MEMBER_STATE.P2(k) = 0.0f;
    MEMBER_STATE.P2(3) = 50.0f;
    MEMBER_STATE.DIA = 1.5f;
    MEMBER_KINEMATICS.XP1 = MEMBER_STATE.P1;
    MEMBER_KINEMATICS.XP2 = MEMBER_STATE.P2;
    MEMBER_KINEMATICS.LENGTH = MEMBER_STATE.EXPOSED_LENGTH = 50.0f;
    // Member axes: local y up the pile.
    MEMBER_STATE.ROTM.fill(0.0f);
    // Each row holds one local axis in global components: local x is global x, local y is global z
    // and local z is minus global y, which keeps the axes right-handed.
    MEMBER_STATE.ROTM(1, 1) = 1.0f;
    MEMBER_STATE.ROTM(2, 3) = 1.0f;
    MEMBER_STATE.ROTM(3, 2) = -1.0f;
    int status = 9;
    MORISON_LOAD_POINTS(status);
    ASSERT_EQ(status, 0);
    const LoadPointSelectionBlock& sel = LOAD_POINT_SELECTION;
    // Stops here if the selection has fewer than two segments, as the counts and the loop below
    // build on its boundaries.
    ASSERT_GE(sel.NBOUNDARIES, 3);
    // The mode stays on here, in contrast to calm water, where the routine sets it back to 0.
    EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE, -1);
    EXPECT_EQ(LCP_TABLE.NSA, sel.NBOUNDARIES - 1);
    ASSERT_EQ(LCP_TABLE.NS, sel.NBOUNDARIES - 1);
    // Segment s runs between boundary points s and s + 1, each at (point - 1)/20 of the pile.
    for (int s = 1; s <= LCP_TABLE.NS; ++s) {
        // Boundaries are numbered from 1 to 21 in steps of 50 / 20 = 2.5: point 1 lies at z 0,
        // point 11 at 25 and point 21 at 50. Row 2s - 1 starts segment s and row 2s ends it, so
        // neighbours share a boundary.
        EXPECT_NEAR(LCP_TABLE.TABLE(2 * s - 1, 3), 50.0f * (sel.BOUNDARIES(s) - 1) / 20.0f, 1e-4) << s;
        EXPECT_NEAR(LCP_TABLE.TABLE(2 * s, 3), 50.0f * (sel.BOUNDARIES(s + 1) - 1) / 20.0f, 1e-4) << s;
    }
    // The wave load grows towards the surface: more boundaries near the top than the middle one.
    EXPECT_GT(sel.NBOUNDARIES, 3);
}

}  // namespace
