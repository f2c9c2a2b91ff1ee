// Morison, buoyancy, end-pressure and marine-growth loads of a wet member part: closed forms of
// Archimedes and of linear wave theory, the records on the loads file, and the failure paths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "member_loads_fixture.hpp"
#include "state/run/load_switches.hpp"
#include "frame/listing_control.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/morison_load_points.hpp"
#include "loads/integration/morison_loads.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/mwia.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "frame/current_profile_table.hpp"
#include "structure/marine_growth.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/newwave.hpp"
#include "state/sea/newwave_state.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/surface_tables.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace {

using namespace member_loads_test;

constexpr double PI = 3.14159265358979323846;
constexpr double RHO = 1025.0, GRAV = 9.81;

// Coefficients of every point: drag CD_ and inertia CM_ (normal directions), none along the axis.
float CD_ = 0.9f, CM_ = 1.8f, CD2_ = 0.0f;
int GIVEN_CD_ = -1, GIVEN_CM_ = -1;
void fixed_coefficients(std::span<const float, 3>, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR) {
    MEMBER_STATE.CD1 = MEMBER_STATE.CD3 = CD_;
    MEMBER_STATE.CD2 = CD2_;
    MEMBER_STATE.CM1 = MEMBER_STATE.CM3 = CM_;
    MEMBER_STATE.CM2 = 0.0f;
    ISCD = GIVEN_CD_;
    ISCM = GIVEN_CM_;
    DIAD = MEMBER_STATE.DIA + 2.0f * MEMBER_STATE.THMG;
    DIAI = SEA_STEP_STATE.INERT > 0 ? DIAD : MEMBER_STATE.DIA;
    (void)IERR;
}

class MorisonLoads : public MemberLoadsTest {
protected:
    void SetUp() override {
        MemberLoadsTest::SetUp();
        RUN_CONTROL.OPTI.fill(0);
        LISTING_CONTROL.PRINT_LEVEL = 0;
        MSEG_SETTINGS = MsegSettingsBlock{};
        MSEG_SETTINGS.SEG = 1.0e9f;   // GETSEG's largest count: 20 segments
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LCP_COEFFICIENT_STATE = LcpCoefficientStateBlock{};
        SURFACE_CROSSING = SurfaceCrossingBlock{};
        MWIA_STATE.END_FACTOR(1) = MWIA_STATE.END_FACTOR(2) = 1.0f;
        MWIA_STATE.NSAMPLE = 0;
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = -1;
        TANK_PARAMETERS = TankParametersBlock{};
        CARD_COUNTS.MGRW = 0;
        MGRW_MODULE = MgrwModuleBlock{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        MEMBER_LOAD_CALLEES.CHYD84 = fixed_coefficients;
        CD_ = 0.9f;
        CM_ = 1.8f;
        CD2_ = 0.0f;
        GIVEN_CD_ = GIVEN_CM_ = -1;
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        PHYSICAL_CONSTANTS.RHOW4 = static_cast<float>(RHO);
        PHYSICAL_CONSTANTS.G4 = static_cast<float>(GRAV);
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        DETERMINISTIC_WAVE_TABLE = DeterministicWaveTableBlock{};
        WAVE_THEORY_COEFFICIENTS = WaveTheoryCoefficientsBlock{};
        SEA_STEP_STATE.ICUR = 0;
        calm(30.0f);
    }
    void TearDown() override {
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        LCP_TABLE = LcpTableBlock{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        MGRW_MODULE = MgrwModuleBlock{};
        CARD_COUNTS.MGRW = 0;
        NODe_loads_data = NodeLoadsDataBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        SEA_STEP_STATE.ICUR = 0;
        loads_test::set_split(0);
        WATER_DEPTH_STATE.ROUGHNESS_OPTION = WATER_DEPTH_STATE.AD_LISTING_OPTION = 0.0f;
        NEWWAVE_LEVEL_MOMENTS = NewwaveLevelMomentsBlock{};
        NEWWAVE_STATE = NewwaveStateBlock{};
        NEWWAVE_CARD = NewwaveCardBlock{};
        WAVE_SURFACE_TABLES.WORK1.clear();
        WAVE_SURFACE_TABLES.WORK2.clear();
        MWIA_STATE.NSAMPLE = 0;
        MemberLoadsTest::TearDown();
    }

    // A calm sea (theory code 9) over still water at z = d.
    static void calm(float d) {
        WATER_DEPTH_STATE.DEPTH = d;
        WAVE_LIST_COUNTERS.NWAVES = 1;
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 1) = 9.0f;
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 1.0e8f;
        SEA_STEP_STATE.IW = 1;
        SEA_STEP_STATE.IWTHE = 9;
        MEMBER_STATE.H = 0.0f;
    }
    // A closed tube of diameter D and wall thickness wall, member 1 of the occurrence.
    static void tube(std::array<float, 3> p1, std::array<float, 3> p2, float D, float wall) {
        const MemberStateBlock wave = MEMBER_STATE;
        member(p1, p2, D);
        MEMBER_STATE.H = wave.H;
        MEMBER_STATE.T = wave.T;
        MEMBER_STATE.COSB = wave.COSB;
        MEMBER_STATE.SINB = wave.SINB;
        MEMBER_STATE.MEMBER_INDEX = 1;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER = {D};
        const double di = D - 2.0 * wall;
        MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = static_cast<float>(PI * D * D / 4);
        MEMBER_LOAD_TOTALS.AREA_FLOODED = static_cast<float>(PI * (D * D - di * di) / 4);
        SEA_STEP_STATE.IMDRY = -1;
        MEMBER_STATE.NNOD = 2;
        SLOA84_WORK_ARRAYS.INOD1.allocate(1, 1, 1);
        SLOA84_WORK_ARRAYS.INOD2.allocate(1, 1, 2);
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1, 1, 7);
        for (int k = 1; k <= 3; ++k) {
            MEMBER_NODE_COORDS.NODE(k, 1) = p1[static_cast<std::size_t>(k - 1)];
            MEMBER_NODE_COORDS.NODE(k, 2) = p2[static_cast<std::size_t>(k - 1)];
        }
    }
    // Growth rows of member 1 (X, Y, Z, RL, THICK, ROUGH, DENSF, INERT, EQ), in pairs.
    static void growth_rows(const std::vector<std::array<float, 9>>& rows) {
        CARD_COUNTS.MGRW = 1;
        MgrwModuleBlock& m = MGRW_MODULE;
        m = MgrwModuleBlock{};
        m.NPT = static_cast<int>(rows.size());
        m.NUM_MEMBERS = 1;
        m.MGRW_POINTS.assign(rows.size() * 9, 0.0f);
        m.MGRW_POINT_COUNT.assign(1, m.NPT);
        for (int r = 1; r <= m.NPT; ++r)
            for (int j = 1; j <= 9; ++j) m.POINT(r, 1, j) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j - 1)];
        MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 1;
        MEMBER_STATE.MEMBER_MGRW_POINTS = m.NPT;
    }
    // A uniform growth layer of thickness t and density factor f on member 1 from p1 to p2.
    static void growth(std::array<float, 3> p1, std::array<float, 3> p2, float t, float f) {
        growth_rows({{p1[0], p1[1], p1[2], 0, t, 0, f, 1, 0}, {p2[0], p2[1], p2[2], 1, t, 0, f, 1, 1}});
    }
    static int run() {
        int status = 9;
        tuvel::MorisonLoads(status);
        return status;
    }
    // Sum over the BELOAD1 records of the file of the loads' integral, component c.
    static double records_total(const std::string& file, double L, int c) {
        double sum = 0.0;
        for (const auto& r : beload1(file)) sum += record_integral(r, L, c);
        return sum;
    }
    // Node-load component c (0..5) of node n (1, 2) at the first load-record index.
    static float node_load(int n, int c) {
        const NodeLoadsDataBlock& a = NODe_loads_data;
        return a.DATA[static_cast<std::size_t>(((n - 1) * a.NLC) * a.NDOF + c)];
    }
};

// Archimedes on a closed tube under still water, for each buoyancy model and flooding.
TEST_F(MorisonLoads, BuoyancyOfASubmergedTubeIsTheDisplacedWeight) {
    const double Ao = PI * 1.2 * 1.2 / 4, As = PI * (1.2 * 1.2 - 1.14 * 1.14) / 4;
    struct Case {
        int opti11, flooded, opti7;
        double area;
    };
    for (const Case& c : {Case{0, 0, 0, Ao}, Case{1, 0, 0, Ao}, Case{2, 0, 0, Ao}, Case{0, 1, 0, As},
                          Case{0, 1, 1, 0.0}, Case{1, 1, 0, As}}) {
        SCOPED_TRACE(testing::Message() << "OPTI(11) " << c.opti11 << " flooded " << c.flooded << " OPTI(7) " << c.opti7);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        MEMBER_STATE.IFLOO = c.flooded;
        RUN_CONTROL.OPTI(11) = c.opti11;
        RUN_CONTROL.OPTI(7) = c.opti7;
        RUN_CONTROL.WRITE_LOADS = 0;
        ASSERT_EQ(run(), 0);
        const double W = RHO * GRAV * c.area * 10.0;
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 0.0, 1e-5 * 113722 + 1e-3);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(2), 0.0, 1e-3);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), W, 1e-5 * 113722 + 1e-3);
        // The force acts at the midpoint (3, 0, 14).
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), -3.0 * W, 1e-5 * 341167 + 1e-2);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(1), 0.0, 1e-2);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(3), 0.0, 1e-2);
    }
    EXPECT_NEAR(RHO * GRAV * Ao * 10.0, 113722.0, 1.0);
    EXPECT_NEAR(RHO * GRAV * As * 10.0, 11088.0, 1.0);
}

// The records carry the lateral buoyancy; the end pressures go to the nodes along the axis.
TEST_F(MorisonLoads, RecordsAndEndForcesAddUpToTheBuoyancy) {
    const double Ao = PI * 1.2 * 1.2 / 4;
    for (int opti11 : {0, 1}) {
        SCOPED_TRACE(opti11);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        RUN_CONTROL.OPTI(11) = opti11;
        ASSERT_EQ(loads_test::newtyp(1, 6, 2, 6), 0);
        SEA_STEP_STATE.NLC = 6;
        ASSERT_EQ(run(), 0);
        EXPECT_NEAR(MEMBER_STATE.HSPRES(1), opti11 == 0 ? RHO * GRAV * 20 : 0.0, 1.0);
        EXPECT_NEAR(MEMBER_STATE.HSPRES(2), opti11 == 0 ? RHO * GRAV * 12 : 0.0, 1.0);
        double node_z = 0.0, node_x = 0.0;
        for (int n = 1; n <= 2; ++n) {
            node_x += node_load(n, 0);
            node_z += node_load(n, 2);
        }
        if (opti11 == 0) {
            // +Ae p1 at end 1 and -Ae p2 at end 2, along the axis (0.6, 0, 0.8).
            EXPECT_NEAR(node_load(1, 2), Ao * RHO * GRAV * 20 * 0.8, 1.0);
            EXPECT_NEAR(node_load(2, 2), -Ao * RHO * GRAV * 12 * 0.8, 1.0);
        } else {
            EXPECT_EQ(node_z, 0.0f);
        }
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2, 6), 0);
        EXPECT_NEAR(records_total("L1.FEM", 10.0, 2) + node_z, RHO * GRAV * Ao * 10.0, 2.0);
        EXPECT_NEAR(records_total("L1.FEM", 10.0, 0) + node_x, 0.0, 2.0);
        std::filesystem::remove("L1.FEM");
        NODe_loads_data = NodeLoadsDataBlock{};
        DEPTH_RECORD_MARKS.MARK.allocate(6);
    }
}

// Linear theory on a submerged vertical cylinder, integrated in closed form.
TEST_F(MorisonLoads, DragAndInertiaOnASubmergedPileFollowLinearTheory) {
    const double H = 6, T = 9, d = 40, D = 1, z1 = 5, z2 = 30;
    const double k = airy(H, T, d);
    EXPECT_NEAR(k, 0.051344, 1e-5);
    const double w = 2 * PI / T, a = H / 2, skd = std::sinh(k * d);
    const double FI = RHO * 1.8 * PI * D * D / 4 * w * w * a * (std::sinh(k * z2) - std::sinh(k * z1)) / (k * skd);
    const double FD = 0.5 * RHO * 0.9 * D * std::pow(w * a / skd, 2) *
                      ((z2 - z1) / 2 + (std::sinh(2 * k * z2) - std::sinh(2 * k * z1)) / (4 * k));
    // Moments: the integrals of z cosh kz and z cosh^2 kz.
    const auto zc = [&](double z) { return z * std::sinh(k * z) / k - std::cosh(k * z) / (k * k); };
    const auto zc2 = [&](double z) {
        return z * z / 4 + z * std::sinh(2 * k * z) / (4 * k) - std::cosh(2 * k * z) / (8 * k * k);
    };
    const double MI = RHO * 1.8 * PI * D * D / 4 * w * w * a / skd * (zc(z2) - zc(z1));
    const double MD = 0.5 * RHO * 0.9 * D * std::pow(w * a / skd, 2) * (zc2(z2) - zc2(z1));
    EXPECT_NEAR(FI, 21161, 2);
    EXPECT_NEAR(FD, 8639.3, 1);
    EXPECT_NEAR(MI, 4.0975e5, 50);
    EXPECT_NEAR(MD, 1.8289e5, 50);
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    struct Phase {
        double degrees, force, moment;
    };
    const double c30 = std::cos(PI / 6), s30 = 0.5;
    for (const Phase& p : {Phase{0, FD, MD}, Phase{90, -FI, -MI},
                           Phase{30, FD * c30 * c30 - FI * s30, MD * c30 * c30 - MI * s30}}) {
        SCOPED_TRACE(p.degrees);
        tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
        MEMBER_STATE.TIME = static_cast<float>(p.degrees / 360 * T);
        MEMBER_KINEMATICS.COEFFICIENT_INTEGRALS = {};
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(LCP_TABLE.NS, 20);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), p.force, 0.005 * std::abs(p.force));
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), p.moment, 0.005 * std::abs(p.moment));
        EXPECT_NEAR(MEMBER_STATE.VLOAD(2), 0.0, 1e-3);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 0.0, 1e-3);
        // The driver's integrals: CD1 and CM1 over the 25 m part.
        EXPECT_NEAR(MEMBER_KINEMATICS.COEFFICIENT_INTEGRALS(1), 0.9 * 25, 1e-4);
        EXPECT_NEAR(MEMBER_KINEMATICS.COEFFICIENT_INTEGRALS(4), 1.8 * 25, 1e-4);
        EXPECT_NEAR(MEMBER_KINEMATICS.COEFFICIENT_INTEGRALS(8), 1.0 * 25, 1e-4);
    }
    EXPECT_NEAR(FD * c30 * c30 - FI * s30, -4101.2, 1.0);
}

// A load that is not a number ends the member before any total or record.
TEST_F(MorisonLoads, ANanLoadEndsTheMemberWithMinusFour) {
    airy(6, 9, 40);
    tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
    RUN_CONTROL.OPTI(11) = 1;
    CD_ = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(loads_test::newtyp(1), 0);
    EXPECT_EQ(run(), -4);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 0.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    EXPECT_TRUE(beload1("L1.FEM").empty());
    const auto lines = listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM MorisonLoads");
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -4");
    bool said = false;
    for (const auto& l : lines) said = said || l.find("NaN in wavembuof_gvec_memb[]") != std::string::npos;
    EXPECT_TRUE(said);
}

// A surface that cannot be had at the ends: no loads with zero end pressures, but -101.
TEST_F(MorisonLoads, AFailedSurfaceQueryAtTheEndsGivesMinus101) {
    tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
    TANK_PARAMETERS.ACTIVE = 1;
    SEA_STEP_STATE.IWTHE = 1;
    SEA_STEP_STATE.IW = 7;   // no such wave (the calm sea needs none)
    RUN_CONTROL.WRITE_LOADS = 0;
    EXPECT_EQ(run(), -101);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "     ERROR FLAG =  -101");
}

// A failing writer: the writer's own status in the message and -3, for both record kinds.
TEST_F(MorisonLoads, AFailedWriteGivesMinusThreeWithTheWritersStatus) {
    struct Case {
        int opti5, injected, shown;
    };
    for (const Case& c : {Case{0, 5, -1}, Case{1, 28, 28}}) {
        SCOPED_TRACE(c.opti5);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        RUN_CONTROL.OPTI(11) = 1;
        RUN_CONTROL.OPTI(5) = c.opti5;
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = failing_writer;
        WRITER_STATUS = c.injected;
        EXPECT_EQ(run(), -3);
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        const auto lines = listing();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[lines.size() - 5], " *** ERROR WRITING TO LOADS INTERFACE FILE : ");
        char expect[64];
        std::snprintf(expect, sizeof expect, "     FORTRAN STATUS : IOSTAT =%10d", c.shown);
        EXPECT_EQ(lines[lines.size() - 4], expect);
        EXPECT_EQ(lines.back(), "     ERROR FLAG =    -3");
        open_listing();
        DEPTH_RECORD_MARKS.MARK.allocate(6);
    }
}

// OPTI(5) 1: the kinematics record alone; 2: both; the first all-zero block of a load case
// gives a 2-point zero record, later ones nothing.
TEST_F(MorisonLoads, KinematicsRecordsAndZeroBlocks) {
    airy(6, 9, 40);
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    ASSERT_EQ(loads_test::newtyp(1), 0);
    tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
    RUN_CONTROL.OPTI(5) = 1;
    ASSERT_EQ(run(), 0);
    RUN_CONTROL.OPTI(5) = 2;
    MEMBER_STATE.IBELM = 2;
    ASSERT_EQ(run(), 0);
    // Two members in a calm sea without buoyancy: one zero record for the load case.
    calm(40.0f);
    RUN_CONTROL.OPTI(5) = 0;
    DEPTH_RECORD_MARKS.CURRENT = 2;
    LOAD_CASE_LAYOUT.TOTAL1 = 6;
    SEA_STEP_STATE.ISTAT = 2;
    for (int m : {3, 4}) {
        tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
        MEMBER_STATE.IBELM = m;
        ASSERT_EQ(run(), 0);
    }
    ASSERT_EQ(loads_test::endtyp(1), 0);
    int kin = 0;
    for (const auto& r : loads_test::text_records("L1.FEM")) {
        if (r.name != "BEWAKIN") continue;
        ++kin;
        // 8 NS + 13 values, the record's last line filled up to four.
        ASSERT_EQ(r.v.size(), (8u * 20 + 13 + 3) / 4 * 4);
        for (std::size_t j = 8 * 20 + 13; j < r.v.size(); ++j) EXPECT_EQ(r.v[j], 0.0f);
        EXPECT_EQ(r.v[3], 21.0f);
        EXPECT_FLOAT_EQ(r.v[5], 0.0f);     // first point at member end 1
        EXPECT_FLOAT_EQ(r.v[25], 25.0f);   // last segment end
        // At phase 0 under the crest: eta = a, horizontal velocity positive at the top.
        const std::size_t top = 26 + 7 * 20;
        EXPECT_NEAR(r.v[top], 3.0f, 1e-3);
        EXPECT_GT(r.v[top + 1], 0.0f);
    }
    EXPECT_EQ(kin, 2);
    // Member 1 wrote no loads; member 2 one record per segment; member 3 the zero record of the
    // calm step's load case; member 4 nothing.
    int per_member[5] = {};
    for (const auto& r : beload1("L1.FEM")) {
        const int m = static_cast<int>(r.v[4]);
        ASSERT_TRUE(m >= 1 && m <= 4);
        ++per_member[m];
        if (m == 3) {
            EXPECT_EQ(r.v[0], 102.0f);
            for (int j = 9; j <= 14; ++j) EXPECT_EQ(r.v[static_cast<std::size_t>(j)], 0.0f);
        }
    }
    EXPECT_EQ(per_member[1], 0);
    EXPECT_EQ(per_member[2], 20);
    EXPECT_EQ(per_member[3], 1);
    EXPECT_EQ(per_member[4], 0);
}

// Uniform growth on the submerged tube: Archimedes on steel and growth, less the growth weight,
// for the pressure-field and the point growth buoyancy alike; the leg factors scale the growth.
TEST_F(MorisonLoads, GrowthBuoyancyAndWeightOfAUniformLayer) {
    const double D = 1.2, t = 0.05, L = 10;
    const double Ao = PI * D * D / 4, Ag = PI * (D + t) * t;
    const double steel = RHO * GRAV * Ao * L, layer = RHO * GRAV * Ag * L, weight = -1.3 * RHO * GRAV * Ag * L;
    EXPECT_NEAR(steel + layer, 133466, 1);
    EXPECT_NEAR(weight, -25666, 1);
    struct Case {
        int opti11, weight_on;
        float fb, fw;
        double expect;
    };
    for (const Case& c : {Case{0, 0, 1, 1, steel + layer}, Case{0, -1, 1, 1, steel + layer + weight},
                          Case{1, 0, 1, 1, steel + layer}, Case{1, -1, 1, 1, steel + layer + weight},
                          Case{0, -1, 0.5f, 2, steel + 0.5 * layer + 2 * weight},
                          Case{1, -1, 0.5f, 2, steel + 0.5 * layer + 2 * weight}}) {
        SCOPED_TRACE(testing::Message() << "OPTI(11) " << c.opti11 << " weight " << c.weight_on << " factors " << c.fb
                                        << " " << c.fw);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        growth({0, 0, 10}, {6, 0, 18}, 0.05f, 0.3f);
        LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT = c.weight_on;
        SLOA84_WORK_ARRAYS.BAWMG_BUO.allocate(1, 2);
        SLOA84_WORK_ARRAYS.BAWMG_BUO(1, 1) = c.fb;
        SLOA84_WORK_ARRAYS.BAWMG_BUO(1, 2) = c.fw;
        RUN_CONTROL.OPTI(11) = c.opti11;
        RUN_CONTROL.WRITE_LOADS = 0;
        ASSERT_EQ(run(), 0);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), c.expect, 2e-4 * 133466);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 0.0, 2e-4 * 133466);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), -3.0 * c.expect, 2e-4 * 3 * 133466);
    }
}

// Wheeler stretching on a pile through the surface: the drag of the still-water profile moved to
// the instantaneous surface.
TEST_F(MorisonLoads, WheelerStretchedDragOnAPileThroughTheSurface) {
    const double H = 8, T = 11, d = 60, D = 1.5, a = H / 2;
    const double k = airy(H, T, d, 3);
    EXPECT_NEAR(k, 0.034354, 1e-5);
    const double w = 2 * PI / T, skd = std::sinh(k * d);
    const double FD = 0.5 * RHO * 0.9 * D * w * w * a * a * (2 * k * d + std::sinh(2 * k * d)) / (4 * k * skd * skd);
    const auto zc2 = [&](double z) {
        return z * z / 4 + z * std::sinh(2 * k * z) / (4 * k) - std::cosh(2 * k * z) / (8 * k * k);
    };
    const double MD = 0.5 * RHO * 0.9 * D * w * w * a * a / (skd * skd) * (zc2(d) - zc2(0));
    EXPECT_NEAR(FD, 61555, 10);
    EXPECT_NEAR(MD, 2.7105e6, 500);
    CM_ = 1.9f;
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    for (int phase : {0, 180}) {
        SCOPED_TRACE(phase);
        const double s = phase == 0 ? 1.0 : -1.0, top = d + s * a;
        airy(H, T, d, 3);
        tube({0, 0, 0}, {0, 0, 70}, static_cast<float>(D), 0.03f);
        MEMBER_STATE.TIME = static_cast<float>(phase / 360.0 * T);
        MEMBER_KINEMATICS.XP2(3) = static_cast<float>(top);
        MEMBER_STATE.EXPOSED_LENGTH = static_cast<float>(top);
        MEMBER_STATE.DIST2 = static_cast<float>(70 - top);
        SEA_STEP_STATE.IMDRY = 0;
        MEMBER_END_WET(2) = 0;
        MWIA_STATE.END_FACTOR(2) = 0.0f;
        ASSERT_EQ(run(), 0);
        const double r = 1 + s * a / d;
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), s * r * FD, 0.005 * r * FD);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), s * r * r * MD, 0.005 * r * r * MD);
    }
}

// A uniform current on a calm sea: drag in closed form; an axial flow counts in the totals but
// not in the records; the occurrence turned 90 degrees about z turns the records.
TEST_F(MorisonLoads, CurrentDragAxialFlowAndTheOccurrenceRotation) {
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    current(0.0f, 50.0f);
    CD2_ = 0.1f;
    // Vertical pile across the flow: 1/2 rho CD D U^2 over 25 m, along superelement y.
    tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
    auto& T = MEMBER_STATE.TRANS;
    T(1, 1) = T(2, 2) = 0.0f;
    T(2, 1) = 1.0f;
    T(1, 2) = -1.0f;
    ASSERT_EQ(loads_test::newtyp(1), 0);
    ASSERT_EQ(run(), 0);
    const double F = 0.5 * RHO * 0.9 * 1.0 * 25.0;
    EXPECT_NEAR(MEMBER_STATE.VLOAD(1), F, 1e-4 * F);
    EXPECT_NEAR(MEMBER_STATE.VMOMT(2), F * 17.5, 1e-4 * F * 17.5);
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.VI, 1.0f, 1e-6);
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.VN, 0.0f, 1e-6);
    // Horizontal member along the flow: only the axial skin friction, (pi/2) CD2 rho U^2 D.
    MEMBER_STATE.IBELM = 2;
    tube({0, 0, 10}, {10, 0, 10}, 1.0f, 0.02f);
    MEMBER_STATE.IBELM = 2;
    ASSERT_EQ(run(), 0);
    const double Fa = PI / 2 * 0.1 * RHO * 1.0 * 10.0;
    EXPECT_NEAR(MEMBER_STATE.VLOAD(1), Fa, 1e-4 * Fa);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    double across[2][3] = {};
    for (const auto& r : beload1("L1.FEM")) {
        const int m = static_cast<int>(r.v[4]);
        ASSERT_TRUE(m == 1 || m == 2);
        for (int c = 0; c < 3; ++c) across[m - 1][c] += record_integral(r, m == 1 ? 25.0 : 10.0, c);
    }
    EXPECT_NEAR(across[0][0], 0.0, 1e-3);
    EXPECT_NEAR(across[0][1], F, 1e-4 * F);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(across[1][c], 0.0, 1e-3) << c;
}

TEST_F(MorisonLoads, NoCurrentAtAPointGivesMinusTwo) {
    current(20.0f, 50.0f);
    tube({0, 0, 5}, {0, 0, 30}, 1.0f, 0.02f);
    RUN_CONTROL.WRITE_LOADS = 0;
    EXPECT_EQ(run(), -2);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 9u);
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 9].rfind(" *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", 0), 0u);
    EXPECT_EQ(lines[n - 7], "     THE CURRENT PROFILE      1 MUST BE DEFINED IN THE RANGE:");
    EXPECT_EQ(lines[n - 6], "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
    EXPECT_EQ(lines[n - 5], "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -2");
}

// The split files: Morison loads on WL, buoyancy (and with two files the weight) on BL, the
// weight on GL with three; the all-zero Morison block of the calm step gives the zero record.
TEST_F(MorisonLoads, SplitFilesCarryTheirOwnParts) {
    const double Ao = PI * 1.2 * 1.2 / 4, Ag = PI * 1.25 * 0.05;
    const double B = RHO * GRAV * (Ao + Ag) * 10, W = -1.3 * RHO * GRAV * Ag * 10;
    for (int split : {1, 2}) {
        SCOPED_TRACE(split);
        loads_test::set_split(split);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        growth({0, 0, 10}, {6, 0, 18}, 0.05f, 0.3f);
        RUN_CONTROL.OPTI(11) = 1;
        ASSERT_EQ(loads_test::newtyp(1), 0);
        ASSERT_EQ(run(), 0);
        ASSERT_EQ(loads_test::endtyp(1), 0);
        const auto wl = beload1("WL1.FEM");
        ASSERT_EQ(wl.size(), 1u);
        for (int j = 9; j <= 14; ++j) EXPECT_EQ(wl[0].v[static_cast<std::size_t>(j)], 0.0f);
        EXPECT_NEAR(records_total("BL1.FEM", 10, 2), split == 1 ? B + W : B, 2e-4 * B);
        if (split == 2) {
            EXPECT_NEAR(records_total("GL1.FEM", 10, 2), W, 2e-4 * B);
        }
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), B + W, 2e-4 * B);
        for (const char* f : {"WL1.FEM", "BL1.FEM", "GL1.FEM"}) std::filesystem::remove(f);
        DEPTH_RECORD_MARKS.MARK.allocate(6);
    }
}

// A member without hydrodynamic section carries no growth loads.
TEST_F(MorisonLoads, AMemberWithoutSectionHasNoGrowthLoads) {
    tube({0, 0, 10}, {6, 0, 18}, -999999.0f, 0.0f);
    growth({0, 0, 10}, {6, 0, 18}, 0.05f, 0.3f);
    MEMBER_LOAD_TOTALS.AREA_FLOODED = 0.1f;
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
}

// NewWave coefficients from the A/D ratio: the drag coefficient not given is replaced, the given
// inertia coefficient stays and reads "Fixed" in the table. A deep-water profile of unit crest
// gives the displacement amplitude e^(k z) below still water, so A/D = e^(k z) for D = 1.
TEST_F(MorisonLoads, AdRatioCoefficientsAndTheirTable) {
    // A NewWave of unit crest in 40 m for the surface and kinematics queries.
    calm(40.0f);
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 1) = 8.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 4) = 1.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 5) = 11.0f;
    SEA_STEP_STATE.IWTHE = 8;
    NEWWAVE_CARD = NewwaveCardBlock{};
    NEWWAVE_CARD.NEWWAVE(1) = 1.0f;
    NEWWAVE_STATE = NewwaveStateBlock{};
    {
        int freez = 1, nf = 100, status = 0;
        float ds = 3.5f, delta = 0.4f, tz = 0, length = 0, e = 0, vx = 0, ax = 0, vz = 0, az = 0;
        const float zero = 0.0f, depth = 40.0f;
        EVAKIN(1, 0, 1, freez, 0, 9.81f, 1.0f, 11.0f, 1.0f, zero, zero, depth, zero, ds, delta, nf, 0.35f / 11,
               3.5f / 11, zero, zero, zero, zero, 0, {}, {}, tz, length, e, vx, ax, vz, az, status);
        ASSERT_EQ(status, 0);
    }
    const float kz = 0.05f;
    for (int i = 1; i <= NEWWAVE_LEVELS; ++i) {
        const float z = -static_cast<float>(101 - i) * 100.0f / 100.0f;
        NEWWAVE_LEVEL_MOMENTS.Z(i) = z;
        NEWWAVE_LEVEL_MOMENTS.M0(i) = 0.5f * std::exp(2.0f * kz * z);
        NEWWAVE_LEVEL_MOMENTS.M1(i) = 0.7f * NEWWAVE_LEVEL_MOMENTS.M0(i);
        NEWWAVE_LEVEL_MOMENTS.M2(i) = 0.49f * NEWWAVE_LEVEL_MOMENTS.M0(i);
    }
    WATER_DEPTH_STATE.ROUGHNESS_OPTION = 1.0f;
    WATER_DEPTH_STATE.AD_LISTING_OPTION = 1.0f;
    MSEG_SETTINGS.SEG = 1.0f;   // two segments
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    GIVEN_CD_ = 0;
    CD_ = 5.0f;
    tube({0, 0, 20}, {0, 0, 30}, 1.0f, 0.02f);
    MEMBER_STATE.H = 1.0f;   // crest amplitude of the wave
    ASSERT_EQ(run(), 0) << [&] { std::string t; for (auto& l : listing()) t += l + "\n"; return t; }();
    EXPECT_EQ(MEMBER_STATE.CD1, 0.7f);
    EXPECT_EQ(MEMBER_STATE.CM1, 1.8f);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 6u);
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 6], "");
    EXPECT_EQ(lines[n - 5], "                     MEMBER   POINT NO.  A/D TYPE  A/D ratio     CD     CM");
    const float z[4] = {-20, -15, -15, -10};
    double integral = 0.0;
    for (int p = 0; p < 4; ++p) {
        const double ad = std::exp(kz * z[p]);
        char row[128];
        std::snprintf(row, sizeof row, "                        7         %d       Smooth    %7.3f     0.700  Fixed", p / 2 + 1,
                      ad);
        EXPECT_EQ(lines[n - 4 + static_cast<std::size_t>(p)], row);
        integral += 2.5 * ad;
    }
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.AD_INTEGRAL, integral, 1e-3);
}

// End pressures from the sampled surface: one level for both ends (the higher with both ends
// under water, else the lower), or with OPTI(6) each end under its own surface.
TEST_F(MorisonLoads, EndPressuresUnderTheSampledSurface) {
    WAVE_SURFACE_TABLES.WORK1 = {-20, -10, 0, 10, 20};
    WAVE_SURFACE_TABLES.WORK2 = {-2, -1, 0, 1, 2};   // 0.1 s above still water
    MWIA_STATE.NSAMPLE = 5;
    MWIA_STATE.BETA = 0.0f;
    RUN_CONTROL.WRITE_LOADS = 0;
    const double rg = RHO * GRAV;
    struct Case {
        int opti6;
        float e2;
        double p1, p2;
    };
    for (const Case& c : {Case{0, 1, 20.6 * rg, 12.6 * rg}, Case{0, 0, 20 * rg, 0}, Case{1, 1, 20 * rg, 12.6 * rg}}) {
        SCOPED_TRACE(testing::Message() << c.opti6 << " " << c.e2);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        RUN_CONTROL.OPTI(6) = c.opti6;
        MWIA_STATE.END_FACTOR(2) = c.e2;
        ASSERT_EQ(run(), 0);
        EXPECT_NEAR(MEMBER_STATE.HSPRES(1), c.p1, 1e-4 * c.p1);
        EXPECT_NEAR(MEMBER_STATE.HSPRES(2), c.p2, 1e-4 * 20 * rg);
    }
}

// A growth thickness step half-way: Archimedes on steel and both layers, whether the growth
// buoyancy comes from the pressure field (with its step force) or from the points.
TEST_F(MorisonLoads, SteppedGrowthStillGivesTheDisplacedWeight) {
    const double D = 1.2, L = 10;
    const double Ao = PI * D * D / 4, A1 = PI * (D + 0.05) * 0.05, A2 = PI * (D + 0.1) * 0.1;
    const double expect = RHO * GRAV * (Ao * L + (A1 + A2) * L / 2);
    for (int opti11 : {0, 1}) {
        SCOPED_TRACE(opti11);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        growth_rows({{0, 0, 10, 0, 0.05f, 0, 0.3f, 1, 0},
                     {3, 0, 14, 0.5f, 0.05f, 0, 0.3f, 1, 1},
                     {3, 0, 14, 0.5f, 0.1f, 0, 0.3f, 1, 0},
                     {6, 0, 18, 1, 0.1f, 0, 0.3f, 1, 1}});
        LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT = 0;
        RUN_CONTROL.OPTI(11) = opti11;
        ASSERT_EQ(loads_test::newtyp(1, 6, 2, 6), 0);
        SEA_STEP_STATE.NLC = 6;
        ASSERT_EQ(run(), 0);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), expect, 2e-4 * expect);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 0.0, 2e-4 * expect);
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2, 6), 0);
        // One point load (kind 2) at the step, only with the pressure-field growth buoyancy.
        int points = 0;
        for (const auto& r : loads_test::text_records("L1.FEM")) points += r.name == "BELOAD1" && r.v[1] == 2.0f;
        EXPECT_EQ(points > 0, opti11 == 0);
        std::filesystem::remove("L1.FEM");
        NODe_loads_data = NodeLoadsDataBlock{};
        DEPTH_RECORD_MARKS.MARK.allocate(6);
    }
}

// Traces: entry and exit above level 5, the inputs above 6, the internal values above 8.
TEST_F(MorisonLoads, TracesAtTheirLevels) {
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = -1;
    RUN_CONTROL.WRITE_LOADS = 0;
    RUN_CONTROL.OPTI(11) = 1;
    struct Case {
        int level;
        bool entering, inputs, internal;
    };
    for (const Case& c : {Case{5, false, false, false}, Case{6, true, false, false}, Case{7, true, true, false},
                          Case{9, true, true, true}}) {
        SCOPED_TRACE(c.level);
        open_listing();
        LISTING_CONTROL.PRINT_LEVEL = c.level;
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        ASSERT_EQ(run(), 0);
        LISTING_CONTROL.PRINT_LEVEL = 0;
        const auto lines = listing();
        const auto has = [&](const std::string& t) {
            for (const auto& l : lines)
                if (l.rfind(t, 0) == 0) return true;
            return false;
        };
        EXPECT_EQ(has(" ENTERING SUBROUTINE MLOA84"), c.entering);
        EXPECT_EQ(has(" LEAVING SUBROUTINE MLOA84"), c.entering);
        EXPECT_EQ(has("    WITH COMMON INPUT PARAMETERS:"), c.inputs);
        // The input line as gfortran writes it with the same edit descriptors.
        EXPECT_EQ(has("    XLENG= 10.00     DIA= 1.200     RO= 1025.     G= 9.810     IFLOO=  0 IWBUOY=  0"), c.inputs);
        EXPECT_EQ(has("    INTERNAL PARAMETERS MLOA84:"), c.internal);
        EXPECT_EQ(has("    wavecurrf_lvec_memb: "), c.internal);
        EXPECT_EQ(has("    ISEG=  1 FSIN: "), c.internal);
    }
}

// Statuses of the callees: the load points (-1, here a wave missing from the table) and the node
// loads (-803, no node-load array for the type), each through the error return.
TEST_F(MorisonLoads, CalleeFailuresEndWithTheirStatus) {
    struct Case {
        int expect;
        const char* line;
    };
    for (const Case& c : {Case{-1, "     ERROR FLAG =    -1"}, Case{-803, "     ERROR FLAG =  -803"}}) {
        SCOPED_TRACE(c.expect);
        open_listing();
        calm(30.0f);
        tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
        if (c.expect == -1) {
            MEMBER_STATE.H = 1.0f;
            SEA_STEP_STATE.IW = 7;
            RUN_CONTROL.WRITE_LOADS = 0;
        } else {
            RUN_CONTROL.WRITE_LOADS = 1;
        }
        EXPECT_EQ(run(), c.expect);
        EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
        const auto lines = listing();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM MorisonLoads");
        EXPECT_EQ(lines.back(), c.line);
    }
}

// A soil factor that is not a number: the NaN lines and -4, and nothing in the node loads.
TEST_F(MorisonLoads, ANanEndForceStaysOutOfTheNodeLoads) {
    tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
    SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(loads_test::newtyp(1, 6, 2, 6), 0);
    SEA_STEP_STATE.NLC = 6;
    EXPECT_EQ(run(), -4);
    for (float v : NODe_loads_data.DATA) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
}

// Work storage that cannot be had: the allocation message and -1.
TEST_F(MorisonLoads, AFailedAllocationGivesMinusOne) {
    tube({0, 0, 10}, {6, 0, 18}, 1.2f, 0.03f);
    MEMBER_LOAD_CALLEES.ALLOCATION_FAILS = true;
    EXPECT_EQ(run(), -1);
    bool named = false;
    for (const auto& l : listing()) named = named || l.find("MorisonLoads") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
