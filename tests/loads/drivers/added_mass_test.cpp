// Added mass and damping records, totals and table; the added-mass dispatch of a member.
// Independent truth: the added mass of a circular cylinder with CM = 2 is its displaced mass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver_fixture.hpp"
#include "loads/drivers/added_mass.hpp"
#include "state/deck/control_tables.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "loads/integration/mgrw_segmentation.hpp"

using namespace tuvel;
using drivers_test::Record;
using drivers_test::SCRIPT;

namespace {

constexpr double RHO = 1025.0;
constexpr double PI = 3.14159265358979;

// Adds nothing to the shared fixture. It gives these tests their own suite name and leaves SetUp
// callable from a test body, which the looped tests use to start over between cases.
class AddedMassTest : public drivers_test::DriverTest {};

// The tube of the tube deck: (0, 0, 10) to (6, 0, 18), D 1.2, wall 0.03, under 30 of water.
TEST_F(AddedMassTest, TubeUnderWaterGivesItsDisplacedMass) {
    // The member is sqrt(36 + 64) = 10 long. MMAS84 is called directly, so the wet state that
    // AMAS84 would otherwise work out has to be set by hand: IMDRY -1 stands for wholly under
    // water.
    const float a[3] = {0, 0, 10}, b[3] = {6, 0, 18};
    set_member(a, b, 1.2f, 0.03f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    SEA_STEP_STATE.IMDRY = -1;
    RUN_CONTROL.IMASS = 1;
    RUN_CONTROL.IMASS_SECOND = 2;
    // One of the two transverse drag coefficients is halved so that the two damping values of a
    // point differ, 307.5 against 615, and swapping them would fail the test.
    SCRIPT.CD[1] = 0.5f;
    int status = 0;
    MMAS84(status);
    ASSERT_EQ(status, 0);
    // With CM 2 the factor CM - 1 is 1, so the added mass per length is the full displaced mass:
    // 1025 * 1.13097, about 1159.2.
    const double m = RHO * PI * 1.2 * 1.2 / 4.0;
    const Record* mass = find("BEMASS1 ");
    const Record* drag = find("BEDRAG1 ");
    ASSERT_NE(mass, nullptr);
    ASSERT_NE(drag, nullptr);
    // With three points a record holds 4 leading values, 3 positions and 3 values per point, so 4
    // + 3 + 9 = 16. Point p therefore has its triple at index 7 + 3 p.
    ASSERT_EQ(mass->values.size(), 16u);   // 4 + 4 NP
    ASSERT_EQ(drag->values.size(), 16u);
    // The last leading value is the number of points. The tests with growth read it to find where
    // the triples start.
    const float head[4] = {0.0f, 1.0f, 0.0f, 3.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mass->values[i], head[i]);
        EXPECT_EQ(drag->values[i], head[i]);
    }
    // Positions are fractions of the member length, here both ends and the middle.
    const float pos[3] = {0.0f, 0.5f, 1.0f};
    for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(mass->values[4 + p], pos[p], 1e-6);
        EXPECT_EQ(mass->values[7 + 3 * p], 0.0f);   // axial: IMASS 1
        EXPECT_NEAR(mass->values[8 + 3 * p], m, 1e-5 * m);
        EXPECT_NEAR(mass->values[9 + 3 * p], m, 1e-5 * m);
        EXPECT_NEAR(drag->values[7 + 3 * p], 0.5 * RHO * 1.2 * 0.5, 1e-3);   // d_y with IDAMP 2
        EXPECT_NEAR(drag->values[8 + 3 * p], 0.5 * RHO * 1.2 * 1.0, 1e-3);
    }
    // Along e = (0.6, 0, 0.8): axis v gets m L (1 - e_v^2).
    const double mL = m * 10.0;
    // From e = (0.6, 0, 0.8): 1 - 0.36 = 0.64, 1 - 0 = 1 and 1 - 0.64 = 0.36. With no axial added
    // mass, the part of each axis that lies along the member drops out.
    const double share[3] = {0.64, 1.0, 0.36};
    for (int v = 1; v <= 3; ++v) {
        // Column 1 holds the added mass and column 2 the growth mass. There is no growth here, so
        // column 4 has to equal column 1 and column 2 has to stay exactly zero.
        EXPECT_NEAR(ADDED_MASS_TOTALS.A(v, 1), share[v - 1] * mL, 1e-4 * mL);
        EXPECT_NEAR(ADDED_MASS_TOTALS.A(v, 4), share[v - 1] * mL, 1e-4 * mL);
        EXPECT_EQ(ADDED_MASS_TOTALS.A(v, 2), 0.0f);
    }
    EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(1), 2.0f, 1e-6);
    EXPECT_NEAR(MEMBER_KINEMATICS.DIAI_MEAN, 1.2f, 1e-6);
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " ADDED MASS CALCULATIONS:", "",
                                                   "       MEMBER        INTERNAL WATER     DIAMETER      CM",
                                                   "       ------        --------------     --------      -----",
                                                   "", "            7        WITHOUT             1.20         2.000"}));
}

// One setting of the mass and damping options with the result expected from it. When mass_record
// is false, axial and normal are not compared.
struct OptionCase {
    const char* name;
    int imass, idamp, opti2;
    float cm[3];
    bool mass_record, table;
    double axial, normal;   // in units of rho: (axial, normal) of a point
    const char* water;
};

// A vertical flooded pipe D 1, wall 0.05 under water: F = pi/4, W = the inner area.
TEST_F(AddedMassTest, TransferOptions) {
    // F is about 0.7854 and W about 0.6362. The inner radius is 0.5 - 0.05 = 0.45.
    const double F = PI / 4.0, W = PI * 0.45 * 0.45;
    // The normal value is (CM - 1) F with CM the mean of the first and third coefficients, so 1.5
    // and 2.5 give 2 and hence F. The second coefficient serves the axial direction: 1.5 leaves
    // 0.5 F, and with the water IMASS 3 gives 0.6362 + 0.3927 = 1.0289. A mean of 0.5 has to give
    // zero and not -0.5 F, and OPTI(2) has to give F although the coefficients are 1.5.
    const OptionCase cases[] = {
        {"IMASS 1: no water, no axial", 1, 0, 0, {2, 1.5f, 2}, true, true, 0.0, F, "WITHOUT"},
        {"IMASS 2: internal water", 2, 0, 0, {2, 1.5f, 2}, true, true, 0.0, F + W, "INCLUDING"},
        {"IMASS 3: axial added mass", 3, 0, 0, {2, 1.5f, 2}, true, true, W + 0.5 * F, F + W, "INCLUDING"},
        {"IMASS 4: axial water only", 4, 0, 0, {2, 1.5f, 2}, true, true, W, F + W, "INCLUDING"},
        {"IMASS 0, IDAMP 1: drag only", 0, 1, 0, {2, 1.5f, 2}, false, false, 0.0, 0.0, ""},
        {"OPTI(2): CM 2", 1, 0, 1, {1.5f, 1.5f, 1.5f}, true, true, 0.0, F, "WITHOUT"},
        {"CM below 1 bounded", 1, 0, 0, {0.5f, 0.5f, 0.5f}, true, true, 0.0, 0.0, "WITHOUT"},
        {"CM1, CM3 averaged", 1, 0, 0, {1.5f, 1.0f, 2.5f}, true, true, 0.0, F, "WITHOUT"},
    };
    // The listing keeps growing across the cases even though SetUp runs for each, so the line
    // count of the previous case is the base for counting new lines.
    std::size_t seen = 0;
    for (const OptionCase& c : cases) {
        // The framework calls SetUp once per test, so the loop repeats it. Without this, the IMASS
        // 0 case would still find the mass record written by an earlier case.
        SetUp();
        const float a[3] = {0, 0, 0}, b[3] = {0, 0, 20};
        set_member(a, b, 1.0f, 0.05f);
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        // The pipe is flooded so that there is internal water to count. Whether it enters the mass
        // is then up to IMASS.
        MEMBER_STATE.IFLOO = 1;
        SEA_STEP_STATE.IMDRY = -1;
        RUN_CONTROL.IMASS = c.imass;
        RUN_CONTROL.IMASS_SECOND = c.idamp;
        RUN_CONTROL.OPTI(2) = c.opti2;
        for (int i = 0; i < 3; ++i) SCRIPT.CM[i] = c.cm[i];
        int status = 0;
        MMAS84(status);
        ASSERT_EQ(status, 0) << c.name;
        const Record* mass = find("BEMASS1 ");
        ASSERT_EQ(mass != nullptr, c.mass_record) << c.name;
        // The damping record depends on IDAMP alone, so it also has to appear when no mass is
        // asked for.
        EXPECT_EQ(find("BEDRAG1 ") != nullptr, c.idamp > 0) << c.name;
        if (mass) {
            // The first point is enough because the member is uniform: index 7 is its axial value
            // and index 8 its first transverse one.
            EXPECT_NEAR(mass->values[7], RHO * c.axial, 1e-3) << c.name;
            EXPECT_NEAR(mass->values[8], RHO * c.normal, 1e-3) << c.name;
        }
        const auto lines = listing();
        if (c.table) {
            // The table takes seven lines per call, headings included, and the row of the member
            // comes last. That row is the one searched for the internal-water text.
            ASSERT_EQ(lines.size(), seen + 7) << c.name;
            EXPECT_NE(lines.back().find(c.water), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(lines.size(), seen) << c.name;
        }
        seen = lines.size();
    }
}

// A positive writer status is a failure: the message, -2, and no damping record after it.
TEST_F(AddedMassTest, WriteFailureStopsTheRecords) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 20};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    SEA_STEP_STATE.IMDRY = -1;
    RUN_CONTROL.IMASS = 1;
    // Mass and damping are both requested, so an undisturbed run would write two records. The
    // single write counted below shows that the routine stopped after the first failure.
    RUN_CONTROL.IMASS_SECOND = 1;
    RUN_CONTROL.FIRST_PASS = 0;
    SCRIPT.write_status = 29;
    int status = 0;
    MMAS84(status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(SCRIPT.writes, 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
                                                   "     FORTRAN STATUS : IOSTAT =        29"}));
}

// The exposed part starts 2 from end 1 and ends 3 from end 2, yet positions still refer to the
// full length of 20. The points at 2, 2 + 7.5 and 17 give 0.1, 0.475 and 0.85.
TEST_F(AddedMassTest, PositionsCountTheCutLengthsAndFailuresEndTheMember) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 20};
    set_member(a, b, 1.0f);
    // The two cut lengths and the exposed length have to add up to the member length: 2 + 3 + 15 =
    // 20.
    MEMBER_STATE.DIST1 = 2.0f;
    MEMBER_STATE.DIST2 = 3.0f;
    MEMBER_STATE.EXPOSED_LENGTH = 15.0f;
    RUN_CONTROL.IMASS = 1;
    int status = 0;
    MMAS84(status);
    ASSERT_EQ(status, 0);
    const Record* mass = find("BEMASS1 ");
    ASSERT_NE(mass, nullptr);
    EXPECT_NEAR(mass->values[4], 2.0f / 20.0f, 1e-6);
    EXPECT_NEAR(mass->values[5], 9.5f / 20.0f, 1e-6);
    EXPECT_NEAR(mass->values[6], 17.0f / 20.0f, 1e-6);

    // The failures are scripted one at a time. The first is cleared before the second is set, and
    // status goes back to 0, so that each -1 can be traced to its own callee.
    SCRIPT.chyd_status = -1;
    status = 0;
    MMAS84(status);
    EXPECT_EQ(status, -1);
    SCRIPT.chyd_status = 0;
    // A growth card has to be present for the growth lookup, and with it the scripted failure, to
    // come into play.
    CARD_COUNTS.MGRW = 1;
    SCRIPT.getmgr_status = -1;
    status = 0;
    MMAS84(status);
    EXPECT_EQ(status, -1);
}

// The growth level is lowered by 1 mm at the surface end of a crossing member.
TEST_F(AddedMassTest, GrowthLevelOffsetAtTheSurfaceEnd) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 30};
    set_member(a, b, 1.0f);
    CARD_COUNTS.MGRW = 1;
    SEA_STEP_STATE.IMDRY = 0;
    // End 1 is under water and end 2 lies at the surface, marked by 0. This mark selects which end
    // gets the offset.
    MEMBER_END_WET(1) = -1;
    MEMBER_END_WET(2) = 0;
    int status = 0;
    MMAS84(status);
    // One growth lookup per point, in order from end 1. The float comparison is far tighter than 1
    // mm, so a last level of exactly 30 would fail.
    ASSERT_EQ(SCRIPT.getmgr_levels.size(), 3u);
    EXPECT_FLOAT_EQ(SCRIPT.getmgr_levels[0], 0.0f);
    EXPECT_FLOAT_EQ(SCRIPT.getmgr_levels[1], 15.0f);
    EXPECT_FLOAT_EQ(SCRIPT.getmgr_levels[2], 30.0f - 0.001f);
}

// ---- Dispatch ------------------------------------------------------------------------------------

struct Call {
    std::string routine;
    // The five flags of MMAS84_NEWMGRW or the mode of WINT84. MMAS84 takes no switches, so its
    // entry stays empty.
    std::vector<int> switches;
    // MEMBER_STATE.H as it stood during the call. AMAS84 puts the value back before it returns, so
    // a change made just for a callee can be seen nowhere else.
    float H = 0.0f;
};
std::vector<Call> calls;
int callee_status = 0;

void fake_mmas84(int& status) {
    calls.push_back({"MMAS84", {}, MEMBER_STATE.H});
    if (callee_status) status = callee_status;
}
void fake_newmgrw(int a, int b, int c, int d, int e, int& status) {
    calls.push_back({"MMAS84_NEWMGRW", {a, b, c, d, e}, MEMBER_STATE.H});
    if (callee_status) status = callee_status;
}
// Records the call and then runs the real WINT84, because the crossing cases need the member to be
// really cut for the checks on its end points and lengths.
void recording_wint84(int mode, int& notexp, int& ierr) {
    calls.push_back({"WINT84", {mode}, MEMBER_STATE.H});
    WINT84(mode, notexp, ierr);
}

// Replaces the two mass routines by recorders, so that these tests see which routine AMAS84
// chooses and with which switches, without any mass being computed.
class DispatchTest : public drivers_test::DriverTest {
protected:
    void SetUp() override {
        // The base setup comes first so that nothing it assigns can displace the recorders
        // installed below.
        DriverTest::SetUp();
        calls.clear();
        callee_status = 0;
        MEMBER_DRIVER_CALLEES.MMAS84 = fake_mmas84;
        MEMBER_DRIVER_CALLEES.MMAS84_NEWMGRW = fake_newmgrw;
        MEMBER_DRIVER_CALLEES.WINT84 = recording_wint84;
    }
};

// A member position with the settings that steer the choice, and the expected outcome. The
// expected imdry is -1 for wholly wet, 0 for crossing and 1 for dry. Empty switches are not
// compared.
struct DispatchCase {
    const char* name;
    float a[3], b[3], depth;
    int method, growth_points;
    int imdry;
    std::vector<std::string> routines;
    std::vector<int> switches;
};

TEST_F(DispatchTest, ClassifiesAndHandsOn) {
    // Still water itself is the delicate level. A member lying in that plane counts as wet, while
    // one that touches it with its lower end and rises from there counts as dry. Method -1 selects
    // the segmented routine, and a dry member reaches it just when it has growth points, with the
    // switches 1, 0, 1, 0, 0.
    const DispatchCase cases[] = {
        {"wet", {0, 0, 0}, {0, 0, 20}, 30, 0, 0, -1, {"MMAS84"}, {}},
        {"in the still-water plane", {0, 0, 30}, {10, 0, 30}, 30, 0, 0, -1, {"MMAS84"}, {}},
        {"dry", {0, 0, 31}, {0, 0, 40}, 30, 0, 0, 1, {}, {}},
        {"one end at still water, dry", {0, 0, 30}, {0, 0, 40}, 30, 0, 0, 1, {}, {}},
        {"no water", {0, 0, 0}, {5, 0, 0}, 0, 0, 0, 1, {}, {}},
        {"crossing", {0, 0, 10}, {0, 0, 40}, 30, 0, 0, 0, {"WINT84", "MMAS84"}, {}},
        {"segmented, wet", {0, 0, 0}, {0, 0, 20}, 30, -1, 0, -1, {"MMAS84_NEWMGRW"}, {1, 1, 1, 1, 1}},
        {"segmented, crossing", {0, 0, 10}, {0, 0, 40}, 30, -1, 4, 0, {"WINT84", "MMAS84_NEWMGRW"}, {1, 1, 1, 1, 1}},
        {"segmented, dry with growth", {0, 0, 31}, {0, 0, 40}, 30, -1, 4, 1, {"MMAS84_NEWMGRW"}, {1, 0, 1, 0, 0}},
        {"segmented, dry without growth", {0, 0, 31}, {0, 0, 40}, 30, -1, 0, 1, {}, {}},
    };
    for (const DispatchCase& c : cases) {
        SetUp();
        set_member(c.a, c.b, 1.0f);
        WATER_DEPTH_STATE.DEPTH = c.depth;
        LOAD_LOGICALS.MGRW_MASS_METHOD = c.method;
        MEMBER_STATE.MEMBER_MGRW_POINTS = c.growth_points;
        // These starting values differ from the expected final ones where AMAS84 has to change
        // them: ISTAT goes from 12 to 0 and IWTHE from 1 to 9. H has to come back as 8.
        MEMBER_STATE.H = 8.0f;
        SEA_STEP_STATE.ISTAT = 12;
        SEA_STEP_STATE.IWTHE = 1;
        int status = 0;
        AMAS84(status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(SEA_STEP_STATE.IMDRY, c.imdry) << c.name;
        EXPECT_EQ(SEA_STEP_STATE.ISTAT, 0) << c.name;
        EXPECT_EQ(SEA_STEP_STATE.IWTHE, 9) << c.name;
        EXPECT_EQ(MEMBER_STATE.H, 8.0f) << c.name;
        std::vector<std::string> routines;
        for (const Call& k : calls) routines.push_back(k.routine);
        EXPECT_EQ(routines, c.routines) << c.name;
        if (!c.switches.empty()) {
            // The mass routine is the last call, since WINT84, if it runs at all, has to cut the
            // member before the mass is computed.
            EXPECT_EQ(calls.back().switches, c.switches) << c.name;
        }
        for (const Call& k : calls) {
            if (k.routine == "WINT84") {
                // The cut has to be made with H at zero, which places it at still water. Together
                // with the check for 8 above, this shows that the value is set aside and then
                // restored.
                EXPECT_EQ(k.H, 0.0f) << c.name;
            }
        }
    }
}

// From below the sea bed to above the surface: clipped at the sea bed, cut at still water.
TEST_F(DispatchTest, SeaBedToAboveTheSurface) {
    // The member is 45 long. Clipping removes 5 below the bed and 10 above the surface, which
    // leaves 30, and the three lengths checked below add up to 45 again.
    const float a[3] = {0, 0, -5}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    int status = 0;
    AMAS84(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(SEA_STEP_STATE.IMDRY, 0);
    EXPECT_NEAR(MEMBER_KINEMATICS.XP1(3), 0.0f, 1e-5);
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(3), 30.0f, 1e-3);
    EXPECT_NEAR(MEMBER_STATE.DIST1, 5.0f, 1e-5);
    EXPECT_NEAR(MEMBER_STATE.DIST2, 10.0f, 1e-3);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, 30.0f, 1e-3);
    // Clipping at the bed leaves end 1 under water, -1, while the cut at the surface turns end 2
    // into a surface end, 0.
    EXPECT_EQ(MEMBER_END_WET(1), -1);
    EXPECT_EQ(MEMBER_END_WET(2), 0);
}

TEST_F(DispatchTest, FailuresBecomeMinusOne) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 20};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    // The callee returns -2, the code of a failed write, and the dispatch has to report its own -1
    // and not pass that code on.
    callee_status = -2;
    int status = 0;
    AMAS84(status);
    EXPECT_EQ(status, -1);
    // The stub has to leave its argument as it was; 5 is a value it would be unlikely to produce
    // by accident.
    int other = 5;
    MEMBER_STEP_STUB(other);
    EXPECT_EQ(other, 5);
}

// ---- Marine-growth intervals ---------------------------------------------------------------------

// A vertical member from the sea bed to 40 crossing still water at 30 (end 1 wet), growth t 0.1
// with density factor 0.2 up to 34: the dry intervals carry growth mass only, the one beyond the
// last with growth is left out, and positions move inward by 0.01 m.
TEST_F(AddedMassTest, SegmentedCrossingMemberWithGrowth) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    // AMAS84 is bypassed, so the state after the surface cut is built by hand: the wet part ends
    // at 30 and the remaining 10 of the member become DIST2.
    MEMBER_KINEMATICS.XP2(3) = 30.0f;
    MEMBER_STATE.EXPOSED_LENGTH = 30.0f;
    MEMBER_STATE.DIST2 = 10.0f;
    SEA_STEP_STATE.IMDRY = 0;
    MEMBER_END_WET(1) = -1;
    MEMBER_END_WET(2) = 0;
    CARD_COUNTS.MGRW = 1;
    SCRIPT.thick = 0.1f;
    SCRIPT.densf = 0.2f;
    SCRIPT.growth_top = 34.0f;
    RUN_CONTROL.IMASS = 1;
    int status = 0;
    MMAS84_NEWMGRW(1, 1, 1, 1, 1, status);
    ASSERT_EQ(status, 0);
    const Record* mass = find("BEMASS1 ");
    ASSERT_NE(mass, nullptr);
    const int np = 6;   // two wet intervals, one dry
    ASSERT_EQ(mass->values[3], static_cast<float>(np));
    ASSERT_EQ(mass->values.size(), static_cast<std::size_t>(4 + 4 * np));
    // Two points sharing an interval boundary would coincide. Moving each inward by 0.01 of 40, or
    // 0.00025, separates them: the boundary at 15 gives 0.37475 and 0.37525.
    const double S = 0.01 / 40.0;
    const double pos[np] = {0.0 + S, 0.375 - S, 0.375 + S, 0.75 - S, 0.75 + S, 0.875 - S};
    for (int p = 0; p < np; ++p) EXPECT_NEAR(mass->values[4 + p], pos[p], 1e-6) << p;
    // The growth ring has the area pi (D + t) t = 0.3456, and the density factor raises it to 1.2
    // times that, 0.4147. F keeps the bare diameter of 1.
    const double G = 1.2 * PI * 0.1 * 1.1;
    const double F = PI / 4.0;
    // The last point lies at 34.99, above the growth top of 34, so it carries nothing, although
    // its interval is kept because its lower end at 30.01 still has growth.
    const double expect[np] = {F + G, F + G, F + G, F + G, G, 0.0};
    // The triples start at 4 + np, and the added 1 skips the axial value to reach the first
    // transverse one.
    for (int p = 0; p < np; ++p) EXPECT_NEAR(mass->values[4 + np + 3 * p + 1], RHO * expect[p], 1e-2) << p;
    // The member part is restored.
    EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), 30.0f);
    EXPECT_EQ(MEMBER_STATE.EXPOSED_LENGTH, 30.0f);
    EXPECT_EQ(MEMBER_STATE.DIST2, 10.0f);
}

// A wholly dry member with growth (the dispatch's switches 1, 0, 1, 0, 0): growth mass alone, no
// damping record, nothing in the added-mass column of the totals.
TEST_F(AddedMassTest, SegmentedDryMemberHoldsGrowthOnly) {
    const float a[3] = {0, 0, 32}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    SEA_STEP_STATE.IMDRY = 1;
    CARD_COUNTS.MGRW = 1;
    SCRIPT.thick = 0.05f;
    RUN_CONTROL.IMASS = 1;
    // Damping is requested on purpose: its absence below then comes from the zero switches and not
    // from the options.
    RUN_CONTROL.IMASS_SECOND = 1;
    int status = 0;
    MMAS84_NEWMGRW(1, 0, 1, 0, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(find("BEDRAG1 "), nullptr);
    const Record* mass = find("BEMASS1 ");
    ASSERT_NE(mass, nullptr);
    // Index 9 is 4 + np + 1 with np = 4, the two ends of two intervals. No density factor is
    // scripted, so the ring counts once: 1025 * 0.16493, about 169.1.
    EXPECT_NEAR(mass->values[4 + 4 + 1], RHO * PI * 0.05 * 1.05, 1e-2);
    EXPECT_EQ(ADDED_MASS_TOTALS.A(1, 1), 0.0f);
    EXPECT_GT(ADDED_MASS_TOTALS.A(1, 2), 0.0f);
    // Dry points keep their coefficients: CM below 1 warns.
    SetUp();
    set_member(a, b, 1.0f);
    SEA_STEP_STATE.IMDRY = 1;
    RUN_CONTROL.IMASS = 1;
    // The first and third coefficients are lowered because their mean decides on the warning, and
    // these are the two values it prints.
    SCRIPT.CM[0] = SCRIPT.CM[2] = 0.8f;
    MMAS84_NEWMGRW(1, 0, 1, 0, 0, status);
    const auto lines = listing();
    // The size is asserted first, because subtracting 2 from a shorter unsigned size would wrap
    // round and index out of range.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2],
              " *** WARNING *** INERTIA COEFFICIENT IS LESS THAN 1 FOR MEMBER           7 ( ADDED MASS IS ZERO )");
    EXPECT_EQ(lines.back(), "    COEFFICIENTS : CM1 =     0.800  CM3 =     0.800");
}

}  // namespace

namespace {

// An MDBG row of routine code 10 selects the member: the growth intervals of both parts, the rows
// at still water marked. The expected lines come from gfortran with the same edit descriptors.
TEST_F(AddedMassTest, SegmentedDebugPrintout) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    MEMBER_KINEMATICS.XP2(3) = 30.0f;
    MEMBER_STATE.EXPOSED_LENGTH = 30.0f;
    MEMBER_STATE.DIST2 = 10.0f;
    SEA_STEP_STATE.IMDRY = 0;
    SEA_STEP_STATE.ISETYP = 1;
    SEA_STEP_STATE.ISEL = 2;
    MEMBER_END_WET(1) = -1;
    MEMBER_END_WET(2) = 0;
    CARD_COUNTS.MGRW = 1;
    SCRIPT.thick = 0.1f;
    SCRIPT.densf = 0.2f;
    SCRIPT.growth_top = 34.0f;
    RUN_CONTROL.IMASS = 1;
    RUN_CONTROL.FIRST_PASS = 0;
    // The debug table and the state of its lookup are global, so both are replaced by fresh blocks
    // before the single row goes in. VALUES counts from 1 and the array from 0, hence k - 1.
    MDBG_TABLE = MarineGrowthDebugBlock{};
    MDBG_LOOKUP_STATE = MdbgLookupStateBlock{};
    MDBG_TABLE.COUNT = 1;
    const int row[8] = {1, 2, 0, 0, 1, 1, 1, 10};
    for (int k = 1; k <= 8; ++k) MDBG_TABLE.VALUES(1, k) = row[k - 1];
    int status = 0;
    MMAS84_NEWMGRW(1, 1, 1, 1, 1, status);
    ASSERT_EQ(status, 0);
    const auto golden =
        tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/mmas84_newmgrw_debug.txt");
    // The whole listing is compared, so an extra line from elsewhere fails the test just as a
    // wrong number would.
    EXPECT_EQ(listing(), golden);
}

}  // namespace

namespace {

TEST_F(DispatchTest, TraceLinesByLevel) {
    struct Level {
        int level;
        std::vector<std::string> lines;
    };
    const Level levels[] = {
        {4, {}},
        {5, {"", " ENTERING SUBROUTINE AMAS84", "", " LEAVING SUBROUTINE AMAS84"}},
        {7,
         {"", " ENTERING SUBROUTINE AMAS84", "    WITH COMMON INPUT PARAMETERS:", "    IBELM=   1",
          "    WITH COMMON OUTPUT PARAMETERS:", "", " LEAVING SUBROUTINE AMAS84"}},
    };
    std::size_t seen = 0;
    for (const Level& l : levels) {
        // A dry member without segmentation calls neither mass routine, so the new lines come from
        // the dispatch itself. SetUp is not repeated here, and seen marks where the lines of each
        // level begin.
        const float a[3] = {0, 0, 31}, b[3] = {0, 0, 40};
        set_member(a, b, 1.0f);
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        LISTING_CONTROL.PRINT_LEVEL = l.level;
        int status = 0;
        AMAS84(status);
        const auto lines = listing();
        ASSERT_EQ(lines.size(), seen + l.lines.size()) << l.level;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(seen), lines.end()), l.lines) << l.level;
        seen = lines.size();
    }
}

}  // namespace

namespace {

// The crossing member through the program's own growth segmentation: growth t 0.1 with density
// factor 0.2 over the whole member; wet points carry (CM - 1) F + G, dry points G alone.
TEST_F(AddedMassTest, SegmentedCrossingMemberWithTheGrowthSegmentation) {
    MEMBER_DRIVER_CALLEES.MGRW_SEGMENTATION = MGRW_SEGMENTATION;
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 40};
    set_member(a, b, 1.0f);
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    MEMBER_KINEMATICS.XP2(3) = 30.0f;
    MEMBER_STATE.EXPOSED_LENGTH = 30.0f;
    MEMBER_STATE.DIST2 = 10.0f;
    SEA_STEP_STATE.IMDRY = 0;
    MEMBER_END_WET(1) = -1;
    MEMBER_END_WET(2) = 0;
    MgrwModuleBlock& mg = MGRW_MODULE;
    mg.NPT = 2;
    mg.NUM_MEMBERS = 1;
    // Two rows of nine values for one member, zero unless set below. The vector needs its size
    // before POINT can write into it. Value 3 is the height, 4 the relative position, 5 the
    // thickness and 7 the density factor.
    mg.MGRW_POINTS.assign(18, 0.0f);
    mg.POINT(2, 1, 3) = 40.0f;
    mg.POINT(2, 1, 4) = 1.0f;
    mg.POINT(1, 1, 5) = mg.POINT(2, 1, 5) = 0.1f;
    mg.POINT(1, 1, 7) = mg.POINT(2, 1, 7) = 0.2f;
    MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 1;
    MEMBER_STATE.MEMBER_MGRW_POINTS = 2;
    CARD_COUNTS.MGRW = 1;
    RUN_CONTROL.IMASS = 1;
    int status = 0;
    MMAS84_NEWMGRW(1, 1, 1, 1, 1, status);
    ASSERT_EQ(status, 0);
    const Record* mass = find("BEMASS1 ");
    ASSERT_NE(mass, nullptr);
    // The real segmentation chooses its own intervals, so the count is read from the record. It
    // has to be even, two points per interval, and at least 4 for one wet and one dry interval.
    const int np = static_cast<int>(mass->values[3]);
    ASSERT_GE(np, 4);
    ASSERT_EQ(np % 2, 0);
    const double G = 1.2 * PI * 0.1 * 1.1, F = PI / 4.0;
    for (int p = 0; p < np; ++p) {
        const double position = mass->values[4 + p];
        // Still water lies at 30 / 40 = 0.75. Points are moved inward from interval ends, so none
        // falls on the limit itself and the comparison is clear-cut.
        const double expected = position < 0.75 ? F + G : G;
        EXPECT_NEAR(mass->values[4 + np + 3 * p + 1], RHO * expected, 1e-2) << p;
    }
    // Makes sure that a dry point was among those checked; otherwise the loop could pass on wet
    // points alone.
    EXPECT_GT(mass->values[4 + np - 1], 0.75f);
}

}  // namespace
