// Buoyancy and marine-growth weight totals of a member. Independent truth: displaced volumes of
// tubes and growth rings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "driver_fixture.hpp"
#include "loads/drivers/buoyancy_drivers.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/deck/control_tables.hpp"

using namespace tuvel;
using drivers_test::SCRIPT;

namespace {

constexpr double PI = 3.14159265358979;
// Volume totals are compared without these factors, while growth weights carry RHO * G, about
// 10055 per unit of volume.
constexpr double RHO = 1025.0, G = 9.81;

class BuoyancyTest : public drivers_test::DriverTest {
protected:
    // One growth interval along the member, thickness t at both rows.
    void growth_list(float t) {
        // Call this after set_member, because the end points of the list are copied from P1 and
        // P2. The list is global, and each call replaces it as a whole.
        MgrwModuleBlock& mg = MGRW_MODULE;
        mg.NPT = 2;
        mg.NUM_MEMBERS = 1;
        // Nine values per row. Those not set here stay zero, among them the relative position and
        // the density factor, which a test using the real segmentation has to add.
        mg.MGRW_POINTS.assign(2 * 9, 0.0f);
        for (int k = 1; k <= 3; ++k) {
            mg.POINT(1, 1, k) = MEMBER_STATE.P1(k);
            mg.POINT(2, 1, k) = MEMBER_STATE.P2(k);
        }
        mg.POINT(1, 1, 5) = mg.POINT(2, 1, 5) = t;
        MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 1;
        MEMBER_STATE.MEMBER_MGRW_POINTS = 2;
    }
    // Returns a reference and not a copy, so each use after a call reads the current totals.
    const MemberLoadTotalsBlock& T() { return MEMBER_LOAD_TOTALS; }
};

// The tube deck's tube: closed, under water, moments with the midpoint (3, 0, 14) and the sea bed
// at z = 2 in the structure's axes.
TEST_F(BuoyancyTest, ClosedTubeUnderWater) {
    const float a[3] = {0, 0, 10}, b[3] = {6, 0, 18};
    set_member(a, b, 1.2f, 0.03f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    // The sea-bed level shifts the height used for moments: the midpoint at 14 gives an arm of 14
    // + 2 = 16.
    GEOMETRY_CARDS.MUDP = 2.0f;
    // This factor scales the volumes checked below, which is why each of them carries 0.5.
    SLOA84_WORK_ARRAYS.CPERM(1) = 0.5f;
    // Anf is the full circle, 1.1310, and Af the steel ring, 0.1103, with inner radius 0.6 - 0.03
    // = 0.57. The difference is the air inside, so Vst and Vair have to add up to V0 = 5.655.
    const double Anf = PI * 0.36, Af = PI * (0.36 - 0.57 * 0.57), L = 10.0;
    int status = 0;
    COBUOY(1.2f, 0.0f, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(T().V0, Anf * L * 0.5, 1e-4);
    EXPECT_NEAR(T().Vt, Anf * L * 0.5, 1e-4);
    EXPECT_NEAR(T().Vst, Af * L * 0.5, 1e-5);
    EXPECT_NEAR(T().Vair, (Anf - Af) * L * 0.5, 1e-4);
    // A moment is the volume times the coordinate of the midpoint, giving about 16.96, 0 and
    // 90.48.
    const double V = Anf * L * 0.5;
    EXPECT_NEAR(T().V0_MOMENT(1), 3.0 * V, 1e-3);
    EXPECT_NEAR(T().V0_MOMENT(2), 0.0, 1e-6);
    EXPECT_NEAR(T().V0_MOMENT(3), 16.0 * V, 1e-3);
    EXPECT_NEAR(T().VT_MOMENT(3), 16.0 * V, 1e-3);
    EXPECT_EQ(T().Vmg, 0.0f);
    EXPECT_EQ(T().Wmg, 0.0f);
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 9);
}

// A pile with its flooding options and the new diameter passed to COBUOY. A negative D means that
// there is none, and no growth is then expected.
struct GrowthCase {
    const char* name;
    int ifloo, opti7;
    float D;
    double bare;     // bare displaced area
    bool growth;
};

// A crossing pile cut at still water whatever the wave; uniform growth t 0.1 with density factor
// 0.3 below the surface.
TEST_F(BuoyancyTest, CrossingPileWithGrowthAndAreaRules) {
    const double t = 0.1, f = 0.3, Lw = 30.0;
    const double Anf = PI * 0.25, Af = PI * (0.25 - 0.45 * 0.45);
    // A closed pile displaces its full circle, 0.7854, and a flooded one just its steel ring,
    // 0.1492; OPTI(7) takes even that away. Without a new diameter the steel ring is used although
    // the pile is not flooded.
    const GrowthCase cases[] = {
        {"not flooded", 0, 0, 1.0f, Anf, true},
        {"flooded", 1, 0, 1.0f, Af, true},
        {"flooded, OPTI(7)", 1, 1, 1.0f, 0.0, true},
        {"no new diameter", 0, 0, -1.0f, Af, false},
    };
    for (const GrowthCase& c : cases) {
        // The expected totals are those of a single case, so each case starts again from the state
        // of the fixture.
        SetUp();
        const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
        set_member(a, b, 1.0f, 0.05f);
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        MEMBER_STATE.H = 8.0f;
        SEA_STEP_STATE.IWTHE = 1;
        MEMBER_STATE.IFLOO = c.ifloo;
        RUN_CONTROL.OPTI(7) = c.opti7;
        CARD_COUNTS.MGRW = 1;
        SCRIPT.thick = static_cast<float>(t);
        SCRIPT.densf = static_cast<float>(f);
        int status = 0;
        COBUOY(c.D, 0.0f, status);
        ASSERT_EQ(status, 0) << c.name;
        EXPECT_NEAR(T().V0, c.bare * Lw, 1e-4) << c.name;
        EXPECT_NEAR(T().V0_MOMENT(3), c.bare * Lw * 15.0, 2e-3) << c.name;
        // The ring volume over the wet 30 is pi * 1.1 * 0.1 * 30 = 10.367. It joins the bare
        // volume in Vt, while V0 stays bare.
        const double vg = c.growth ? PI * (c.D + t) * t * Lw : 0.0;
        EXPECT_NEAR(T().Vmg, vg, 1e-4) << c.name;
        EXPECT_NEAR(T().Vt, c.bare * Lw + vg, 1e-4) << c.name;
        // The growth weight is 1.3 * 10055.25 * 10.367, about 135500. Its moment arm is 15, the
        // middle of the wet 30 and not of the whole 40.
        EXPECT_NEAR(T().Wmg, (1 + f) * RHO * G * vg, 1e-5 * RHO * G + 1e-3) << c.name;
        EXPECT_NEAR(T().WMG_MOMENT(3), (1 + f) * RHO * G * vg * 15.0, 1e-4 * RHO * G * 15 + 1e-2) << c.name;
    }
}

TEST_F(BuoyancyTest, DryMemberAddsNothingAndFailuresReport) {
    const float a[3] = {0, 0, 31}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    // Growth is present on purpose. COBUOY leaves out growth above the water, in contrast to
    // COBUOY_NEWMGRW, which weighs it.
    CARD_COUNTS.MGRW = 1;
    SCRIPT.thick = 0.1f;
    int status = 0;
    COBUOY(1.0f, 0.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(T().Vt, 0.0f);
    EXPECT_EQ(T().Wmg, 0.0f);
    EXPECT_TRUE(listing().empty());

    const float c[3] = {0, 0, 0}, d[3] = {0, 0, 20};
    set_member(c, d, 1.0f);
    // The growth card set above is still in force, so the lookup is reached and its failure
    // returned. The listing was empty until now, which allows comparing it as a whole.
    SCRIPT.getmgr_status = -1;
    COBUOY(1.0f, 0.0f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " *** ERROR RETURN FROM COBUOY", "     ERROR FLAG =    -1"}));
}

// ---- Growth interval by interval -----------------------------------------------------------------

TEST_F(BuoyancyTest, NewmgrwWhollyAboveStillWaterWeighsTheGrowth) {
    const float a[3] = {0, 0, 35}, b[3] = {0, 0, 45};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    growth_list(0.1f);
    // The scripted lookup has to give the same thickness as the list: the list shows whether
    // growth lies above the water, and the script supplies the values that are summed.
    SCRIPT.thick = 0.1f;
    SCRIPT.densf = 0.2f;
    int status = 0;
    COBUOY_NEWMGRW(1.0f, 0.0f, status);
    ASSERT_EQ(status, 0);
    const double A = PI * 1.1 * 0.1;
    // Growth in the air displaces no water, so both volumes are exactly zero while its weight
    // still counts, about 41700 with the arm 40 of the midpoint.
    EXPECT_EQ(T().V0, 0.0f);
    EXPECT_EQ(T().Vmg, 0.0f);
    EXPECT_NEAR(T().Wmg, 1.2 * RHO * G * A * 10.0, 0.05);
    EXPECT_NEAR(T().WMG_MOMENT(3), 1.2 * RHO * G * A * 10.0 * 40.0, 2.0);
    EXPECT_EQ(SEA_STEP_STATE.IMDRY, 1);
}

// Crossing with growth above still water: two passes, volume below only, weight on both; the
// factors of the leg card scale them.
TEST_F(BuoyancyTest, NewmgrwCrossingWithGrowthAbove) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    growth_list(0.1f);
    SCRIPT.thick = 0.1f;
    // The factor halves the growth volume, both in Vmg and in its share of Vt. The bare volume and
    // the growth weight are expected at full size.
    SLOA84_WORK_ARRAYS.BAWMG_BUO(1, 1) = 0.5f;
    int status = 0;
    COBUOY_NEWMGRW(1.0f, 0.0f, status);
    ASSERT_EQ(status, 0);
    const double A = PI * 1.1 * 0.1;
    EXPECT_NEAR(T().V0, PI * 0.25 * 30.0, 1e-4);
    EXPECT_NEAR(T().Vmg, 0.5 * A * 30.0, 1e-4);
    EXPECT_NEAR(T().Vt, PI * 0.25 * 30.0 + 0.5 * A * 30.0, 1e-4);
    EXPECT_NEAR(T().Wmg, RHO * G * A * 40.0, 0.2);
    // The two passes combine to an arm of 20: 30 of length at height 15 and 10 at height 35 give
    // (450 + 350) / 40.
    EXPECT_NEAR(T().WMG_MOMENT(3), RHO * G * A * 40.0 * 20.0, 5.0);
    // The wet part is restored after the second pass.
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(3), 30.0f, 1e-3);
}

TEST_F(BuoyancyTest, NewmgrwFailureCodes) {
    // One failing cut routine with the code it has to lead to. The lambdas capture nothing and so
    // convert to the plain function pointers held here.
    struct Fail {
        const char* name;
        void (*bint)(int&);
        void (*wint)(int, int&, int&);
        float z1;
        int code;
    };
    // The lower end decides which cut is reached. From -5 the member needs the cut at the bed,
    // which fails first; from 10 it clears the bed and gets to the surface cut. The returned code
    // names the failed step, -100 or -200, and not the value the callee gave.
    const Fail fails[] = {
        {"sea-bed cut", [](int& e) { e = -3; }, WINT84, -5.0f, -100},
        {"surface cut", BINT84, [](int, int&, int& e) { e = -1; }, 10.0f, -200},
    };
    for (const Fail& c : fails) {
        SetUp();
        const float a[3] = {0, 0, c.z1}, b[3] = {0, 0, 40};
        set_member(a, b, 1.0f);
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        // Both routines are assigned in each case, so the one that is not meant to fail is the
        // real one.
        MEMBER_DRIVER_CALLEES.BINT84 = c.bint;
        MEMBER_DRIVER_CALLEES.WINT84 = c.wint;
        int status = 0;
        COBUOY_NEWMGRW(1.0f, 0.0f, status);
        EXPECT_EQ(status, c.code) << c.name;
        const auto lines = listing();
        // Guards the index below, which counts back from the end to the line before the error
        // flag.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM COBUOY") << c.name;
    }
}

// An MDBG row of routine code 20 selects the member: one printout per pass whose part carries
// growth. The expected lines come from gfortran with the same edit descriptors and values.
TEST_F(BuoyancyTest, NewmgrwDebugPrintout) {
    const float a[3] = {0, 0, 35}, b[3] = {0, 0, 45};
    // The member lies wholly above the water, so there is one pass and hence one printout to
    // compare.
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    growth_list(0.1f);
    SCRIPT.thick = 0.1f;
    SCRIPT.densf = 0.2f;
    SEA_STEP_STATE.ISETYP = 1;
    SEA_STEP_STATE.ISEL = 2;
    MDBG_TABLE = MarineGrowthDebugBlock{};
    MDBG_LOOKUP_STATE = MdbgLookupStateBlock{};
    MDBG_TABLE.COUNT = 1;
    const int row[8] = {0, 0, 0, 0, 1, 1, 1, 20};
    for (int k = 1; k <= 8; ++k) MDBG_TABLE.VALUES(1, k) = row[k - 1];
    int status = 0;
    COBUOY_NEWMGRW(1.0f, 0.0f, status);
    ASSERT_EQ(status, 0);
    const auto lines = listing();
    const auto golden = tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/cobuoy_debug.txt");
    EXPECT_EQ(lines, golden);
}

// A wet part from z1 to z2 and the answer expected for the growth list beyond it. Growth found is
// reported as -1; otherwise found is 0 and top is filled with -1.
struct IntervalCase {
    const char* name;
    float z1, z2;
    float t_top;    // thickness of the upper row
    int found;
    std::array<float, 3> top;
};

TEST_F(BuoyancyTest, GrowthIntervalsAboveTheWetPart) {
    const IntervalCase cases[] = {
        {"growth above, read upward", 0.0f, 30.0f, 0.1f, -1, {0, 0, 40}},
        {"growth above, read downward", 30.0f, 0.0f, 0.1f, -1, {0, 0, 0}},
        {"nothing above the wet top", 0.0f, 40.0f, 0.1f, 0, {-1, -1, -1}},
    };
    for (const IntervalCase& c : cases) {
        SetUp();
        const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
        set_member(a, b, 1.0f);
        growth_list(0.0f);
        // Just the upper row gets a thickness, so the growth starts from nothing at the lower end
        // and the answer depends on the stretch above the wet part.
        MGRW_MODULE.POINT(2, 1, 5) = c.t_top;
        // Starts at 7, which is neither of the two possible answers, so a routine that left it
        // unset would be noticed.
        int found = 7;
        std::array<float, 3> top{};
        MEMBER_MGRW_INTERVALS(c.z1, c.z2, found, top);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
    }
    // No thickness above: not found.
    growth_list(0.0f);
    int found = 7;
    std::array<float, 3> top{};
    MEMBER_MGRW_INTERVALS(0.0f, 30.0f, found, top);
    EXPECT_EQ(found, 0);
}

}  // namespace

namespace {

// The same crossing pile through the program's own growth segmentation of the member's growth
// list: growth t 0.1 with density factor 0.2 over the whole member.
TEST_F(BuoyancyTest, NewmgrwWithTheGrowthSegmentation) {
    MEMBER_DRIVER_CALLEES.MGRW_SEGMENTATION = MGRW_SEGMENTATION;
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    growth_list(0.1f);
    // growth_list fills in the end points and the thickness; the real segmentation also reads the
    // values added here, with relative positions running from 0 to 1 along the member.
    MGRW_MODULE.POINT(1, 1, 4) = 0.0f;
    MGRW_MODULE.POINT(2, 1, 4) = 1.0f;
    MGRW_MODULE.POINT(1, 1, 7) = MGRW_MODULE.POINT(2, 1, 7) = 0.2f;
    MGRW_MODULE.POINT(2, 1, 9) = 1.0f;
    CARD_COUNTS.MGRW = 1;
    int status = 0;
    COBUOY_NEWMGRW(1.0f, 0.0f, status);
    ASSERT_EQ(status, 0);
    const double A = PI * 1.1 * 0.1;
    // No volume factor is set, so the growth volume counts in full over the wet 30, about 10.37.
    // The weight covers the whole 40 and includes the density factor, about 166800.
    EXPECT_NEAR(T().Vmg, A * 30.0, 1e-3);
    EXPECT_NEAR(T().Wmg, 1.2 * RHO * G * A * 40.0, 1.0);
    EXPECT_NEAR(T().WMG_MOMENT(3), 1.2 * RHO * G * A * 40.0 * 20.0, 40.0);
}

}  // namespace
