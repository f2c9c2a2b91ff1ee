// Loads of one member for one step on the FFT sea: Morison and hydrostatic totals against closed
// forms, marine growth, records on the loads file and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "../../frame/listing_lines.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/integration/fft_member_loads.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "time_step_loads_fixture.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "state/sea/newwave_state.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace {

using namespace tuvel;
using namespace member_loads_test;
using listing_lines::find_line;

class FftMemberLoads : public TimeStepLoadsTest {
protected:
    void SetUp() override {
        TimeStepLoadsTest::SetUp();
        FFT_STATION_KINEMATICS = FftStationKinematicsBlock{};
    }
    void TearDown() override {
        FFT_STATION_KINEMATICS = FftStationKinematicsBlock{};
        TimeStepLoadsTest::TearDown();
    }
    // The three stations share surface level s (above the sea bed), velocity u and acceleration a.
    static void stations(float s, std::array<float, 3> u, std::array<float, 3> a) {
        for (auto* r : {&FFT_STATION_KINEMATICS.END1, &FFT_STATION_KINEMATICS.END2, &FFT_STATION_KINEMATICS.MIDPOINT}) {
            (*r)(1) = s;
            for (int c = 0; c < 3; ++c) {
                (*r)(2 + c) = u[static_cast<std::size_t>(c)];
                (*r)(5 + c) = a[static_cast<std::size_t>(c)];
            }
        }
    }
    static int mloa84_fft() {
        int status = 77;
        MLOA84_FFT(status);
        return status;
    }
};

// A horizontal member across the flow, uniform kinematics: the step force is exactly Le (rho C_M A a
// + 1/2 rho C_D D u|u|) in x plus the buoyancy rho g A Le, acting at the member's midpoint.
TEST_F(FftMemberLoads, HorizontalMemberAcrossTheFlowMatchesMorisonClosedForm) {
    struct Case {
        float cd, cm, u, a;
    };
    for (const Case c : {Case{0.0f, 2.0f, 1.5f, 0.8f}, Case{1.0f, 0.0f, -2.0f, 0.3f}, Case{0.7f, 1.6f, 1.2f, -0.6f}}) {
        SCOPED_TRACE(c.cd);
        const double D = 1.2, Le = 10.0;
        pipe({0, 0, 20}, {0, 10, 20}, static_cast<float>(D));
        stations(51.0f, {c.u, 0, 0}, {c.a, 0, 0});
        FAKES.cd = c.cd;
        FAKES.cm = c.cm;
        ASSERT_EQ(mloa84_fft(), 0);
        const double A = PI_D * D * D / 4.0;
        const double Fx = Le * (RHO * c.cm * A * c.a + 0.5 * RHO * c.cd * D * c.u * std::abs(c.u));
        const double Fz = RHO * G * A * Le;
        const auto& ms = MEMBER_STATE;
        EXPECT_NEAR(ms.VLOAD(1), Fx, 1e-5 * std::abs(Fx));
        EXPECT_NEAR(ms.VLOAD(2), 0.0, 1e-3);
        EXPECT_NEAR(ms.VLOAD(3), Fz, 1e-5 * Fz);
        // Acting at (0, 5, 20): M = r x F.
        EXPECT_NEAR(ms.VMOMT(1), 5.0 * Fz, 1e-5 * 5.0 * Fz);
        EXPECT_NEAR(ms.VMOMT(2), 20.0 * Fx, 1e-5 * std::abs(20.0 * Fx) + 1e-2);
        EXPECT_NEAR(ms.VMOMT(3), -5.0 * Fx, 1e-5 * std::abs(5.0 * Fx) + 1e-2);
        EXPECT_EQ(SEA_STEP_STATE.NSEG, 4);
        EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(1), c.cm, 1e-6);
    }
}

// Kinematics varying along the member: end 1, midpoint and end 2 records differ; the piecewise
// linear intensity integrates exactly with the trapezoidal rule for an even segment count.
TEST_F(FftMemberLoads, InertiaForceFollowsTheStationInterpolation) {
    const double D = 1.0;
    pipe({0, 0, 20}, {0, 12, 20}, static_cast<float>(D));
    stations(51.0f, {0, 0, 0}, {0, 0, 0});
    FFT_STATION_KINEMATICS.END1(5) = 1.0f;
    FFT_STATION_KINEMATICS.MIDPOINT(5) = 3.0f;
    FFT_STATION_KINEMATICS.END2(5) = 2.0f;
    FAKES.cm = 2.0f;
    FAKES.nseg = 6;
    ASSERT_EQ(mloa84_fft(), 0);
    const double k = RHO * 2.0 * PI_D / 4.0;
    // Mean acceleration over the member: (1 + 3) / 2 on the first half, (3 + 2) / 2 on the second.
    const double Fx = k * (6.0 * 2.0 + 6.0 * 2.5);
    EXPECT_NEAR(MEMBER_STATE.VLOAD(1), Fx, 1e-5 * Fx);
    // Moment about z: each segment's force at its midpoint (points every 2 along global y, the
    // accelerations 1, 5/3, 7/3, 3, 8/3, 7/3, 2 there).
    const double acc[7] = {1.0, 5.0 / 3.0, 7.0 / 3.0, 3.0, 8.0 / 3.0, 7.0 / 3.0, 2.0};
    double moment = 0.0;
    for (int s = 0; s < 6; ++s) moment += (2.0 * s + 1.0) * 2.0 * 0.5 * (acc[s] + acc[s + 1]);
    EXPECT_NEAR(moment, 173.6667, 1e-3);
    EXPECT_NEAR(MEMBER_STATE.VMOMT(3), -k * moment, 1e-5 * k * moment);
    EXPECT_NEAR(MEMBER_STATE.VMOMT(2), 20.0 * Fx, 1e-5 * 20.0 * Fx);
}

// Vertical member cut at the surface: the end pressure at the lower end gives Archimedes' buoyancy
// of the wet part, both as an end-cap force and as a distributed load in global z.
TEST_F(FftMemberLoads, VerticalMemberBuoyancyIsArchimedesBothWays) {
    for (int opt11 : {0, 1}) {
        SCOPED_TRACE(opt11);
        RUN_CONTROL.OPTI(11) = opt11;
        const double D = 2.0;
        pipe({3, 4, 30}, {3, 4, 55}, static_cast<float>(D));
        stations(55.0f, {0, 0, 0}, {0, 0, 0});
        ASSERT_EQ(mloa84_fft(), 0);
        const double V = PI_D * D * D / 4.0 * 25.0;
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), RHO * G * V, 1e-5 * RHO * G * V);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 0.0, 1e-2);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(1), 4.0 * RHO * G * V, 1e-5 * 4.0 * RHO * G * V);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), -3.0 * RHO * G * V, 1e-5 * 3.0 * RHO * G * V);
    }
}

// A member of the interface model: while the driver keeps the member's constants the element is
// read from the model on the first step only, and the held type decides the end caps and buoyancy
// on every step as the model's would (beam type 15 only); without keeping, every call reads it.
int g_geoele_reads = 0, g_geoele_type = 15;
void fake_geoele(int, int& IEXT, int& ITYPE, int& NNOD, std::span<int>) {
    ++g_geoele_reads;
    IEXT = 7;
    ITYPE = g_geoele_type;
    NNOD = 2;
}

TEST_F(FftMemberLoads, ElementOfTheMemberIsReadOncePerMemberWhileKept) {
    RUN_CONTROL.IMODE = 1;
    MEMBER_DRIVER_CALLEES.GEOELE = fake_geoele;
    const double V = PI_D * 4.0 / 4.0 * 25.0;
    for (bool keep : {true, false})
        for (int type : {15, 2}) {
            SCOPED_TRACE(testing::Message() << "keep " << keep << " type " << type);
            g_geoele_reads = 0;
            g_geoele_type = type;
            FFT_MEMBER_CONSTANTS = FftMemberConstantsBlock{};
            FFT_MEMBER_CONSTANTS.keep = keep;
            for (int step = 1; step <= 3; ++step) {
                pipe({3, 4, 30}, {3, 4, 55}, 2.0f);
                stations(55.0f, {0, 0, 0}, {0, 0, 0});
                ASSERT_EQ(mloa84_fft(), 0);
                EXPECT_NEAR(MEMBER_STATE.VLOAD(3), type == 15 ? RHO * G * V : 0.0, 1e-5 * RHO * G * V) << step;
            }
            EXPECT_EQ(g_geoele_reads, keep ? 1 : 3);
        }
    FFT_MEMBER_CONSTANTS = FftMemberConstantsBlock{};
    RUN_CONTROL.IMODE = 0;
}

// No buoyancy for a flooded member, for the load-component option 1 and with steel buoyancy off.
TEST_F(FftMemberLoads, BuoyancySwitchedOff) {
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        pipe({0, 0, 20}, {0, 10, 20}, 1.0f);
        stations(51.0f, {0, 0, 0}, {0, 0, 0});
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        SEA_STEP_STATE.IWBUOY = 0;
        if (c == 0) MEMBER_STATE.IFLOO = 1;
        if (c == 1) SEA_STEP_STATE.IWBUOY = 1;
        if (c == 2) LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
        ASSERT_EQ(mloa84_fft(), 0);
        EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    }
}

// Marine growth per unit length w = rho g pi (D + t) t: net -w f with weight and buoyancy, -w (1 + f)
// weight only, +w buoyancy only.
TEST_F(FftMemberLoads, MarineGrowthByComponent) {
    CARD_COUNTS.MGRW = 1;
    FAKES.thick = 0.1f;
    FAKES.densf = 0.3f;
    const double D = 1.0, Le = 10.0, w = RHO * G * PI_D * (D + 0.1) * 0.1;
    struct Case {
        int both, weight_only, buoy_only;
        double per_length;
    };
    for (const Case c : {Case{-1, 0, 0, -w * 0.3}, Case{0, -1, 0, -w * 1.3}, Case{0, 0, -1, w}}) {
        SCOPED_TRACE(c.per_length);
        pipe({0, 0, 20}, {0, 10, 20}, static_cast<float>(D));
        stations(51.0f, {0, 0, 0}, {0, 0, 0});
        LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
        LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT_AND_BUOYANCY = c.both;
        LOAD_LOGICALS.MGRW_WEIGHT_ONLY = c.weight_only;
        LOAD_LOGICALS.MGRW_BUOYANCY_ONLY = c.buoy_only;
        ASSERT_EQ(mloa84_fft(), 0);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), c.per_length * Le, 1e-5 * std::abs(c.per_length * Le));
        EXPECT_NEAR(MEMBER_STATE.VMOMT(1), c.per_length * Le * 5.0, 1e-5 * std::abs(c.per_length * Le * 5.0));
    }
}

// A calm sea without a constrained wave: no wave kinematics enter and the segmentation is handed
// the wave length 1.0e8 even without a wave in the table.
TEST_F(FftMemberLoads, CalmSeaTakesNoWaveKinematics) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 0.0f;
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 0.0f;
    SEA_STEP_STATE.IW = 0;
    pipe({0, 0, 20}, {0, 10, 20}, 1.0f);
    stations(50.0f, {2, 0, 0}, {1, 0, 0});
    FAKES.cd = 1.0f;
    FAKES.cm = 2.0f;
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    ASSERT_EQ(mloa84_fft(), 0);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 0.0f);
}

// A NaN in the kinematics ends the member with -4: nothing added to the totals, nothing written.
TEST_F(FftMemberLoads, NotANumberEndsWithMinusFour) {
    pipe({0, 0, 20}, {0, 10, 20}, 1.0f);
    stations(51.0f, {1, 0, 0}, {0, 0, 0});
    FFT_STATION_KINEMATICS.MIDPOINT(5) = std::numeric_limits<float>::quiet_NaN();
    FAKES.cm = 2.0f;
    MEMBER_STATE.VLOAD(1) = 5.0f;
    ASSERT_EQ(mloa84_fft(), -4);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 5.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR RETURN FROM MLOA84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -4");
}

// A surface level over an end that is not a number ends with -4 before any end-cap node load is
// written.
TEST_F(FftMemberLoads, NotANumberEndPressureWritesNoNodeLoad) {
    RUN_CONTROL.WRITE_LOADS = 1;
    pipe({0, 0, 20}, {0, 10, 20}, 1.0f);
    stations(51.0f, {0, 0, 0}, {0, 0, 0});
    FFT_STATION_KINEMATICS.END1(1) = std::numeric_limits<float>::quiet_NaN();
    RUN_CONTROL.OPTI(6) = 1;
    MEMBER_STATE.NNOD = 2;
    ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
    ASSERT_FALSE(NODe_loads_data.DATA.empty());
    EXPECT_EQ(mloa84_fft(), -4);
    for (float v : NODe_loads_data.DATA) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
    EXPECT_TRUE(beload1("L1.FEM").empty());
}

// Records of the step: OPTI(5) 0 BELOAD1 only, 1 the kinematics record only, 2 both. The axial
// Morison component is in the step totals but not in the records; buoyancy is.
TEST_F(FftMemberLoads, RecordsByKinematicsOption) {
    for (int opt5 : {0, 1, 2}) {
        SCOPED_TRACE(opt5);
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.OPTI(5) = opt5;
        const double D = 1.0, Le = 10.0, A = PI_D / 4.0;
        pipe({0, 0, 20}, {0, 10, 20}, static_cast<float>(D));
        stations(51.0f, {0, 0, 0}, {0.5f, 0.25f, 0});
        FAKES.cm = 2.0f;
        FAKES.cm2 = 1.0f;
        MEMBER_STATE.NNOD = 2;
        ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
        ASSERT_EQ(mloa84_fft(), 0);
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
        const double Fx = Le * RHO * 2.0 * A * 0.5, Fy = Le * RHO * A * 0.25, Fz = RHO * G * A * Le;
        EXPECT_NEAR(MEMBER_STATE.VLOAD(2), Fy, 1e-5 * Fy) << "axial component in the totals";
        const auto recs = beload1("L1.FEM");
        int kin = 0;
        for (const auto& r : loads_test::text_records("L1.FEM")) {
            if (r.name != "BEWAKIN") continue;
            ++kin;
            ASSERT_GE(r.v.size(), 5u + 8u * 5u);
            EXPECT_EQ(r.v[0], 101.0f);
            EXPECT_EQ(r.v[3], 5.0f);
            EXPECT_NEAR(r.v[10], 51.0f, 1e-4) << "water level of the first point";
            EXPECT_NEAR(r.v[14], 0.5f, 1e-6) << "acceleration x of the first point";
        }
        EXPECT_EQ(kin, opt5 == 0 ? 0 : 1);
        if (opt5 == 1) {
            EXPECT_TRUE(recs.empty());
            continue;
        }
        ASSERT_FALSE(recs.empty());
        double sum[3]{};
        for (const auto& r : recs) {
            EXPECT_EQ(static_cast<int>(r.v[0]), 101);
            for (int c = 0; c < 3; ++c) sum[c] += record_integral(r, Le, c);
        }
        EXPECT_NEAR(sum[0], Fx, 1e-4 * Fx);
        EXPECT_NEAR(sum[1], 0.0, 1e-6 * Fx);
        EXPECT_NEAR(sum[2], Fz, 1e-4 * Fz);
        fio::close_unit(4);
        std::filesystem::remove("L1.FEM");
    }
}

// The file split modes: 0 one file with everything, 1 Morison apart from buoyancy and growth weight,
// 2 Morison, buoyancy and growth weight each in its own file.
TEST_F(FftMemberLoads, SplitModesShareTheLoadsOut) {
    CARD_COUNTS.MGRW = 1;
    FAKES.thick = 0.1f;
    FAKES.densf = 0.3f;
    const double D = 1.0, Le = 10.0, A = PI_D / 4.0;
    const double morison = Le * RHO * 2.0 * A * 0.5, buoyancy = RHO * G * A * Le;
    const double w = RHO * G * PI_D * (D + 0.1) * 0.1;
    struct Case {
        int mode;
        std::vector<std::string> files;
        std::vector<std::array<double, 2>> xz;   // per file: x and z integrals
    };
    const std::vector<Case> cases = {
        {0, {"L1.FEM"}, {{morison, buoyancy + w * Le - 1.3 * w * Le}}},
        {1, {"WL1.FEM", "BL1.FEM"}, {{morison, 0.0}, {0.0, buoyancy + w * Le - 1.3 * w * Le}}},
        {2, {"WL1.FEM", "BL1.FEM", "GL1.FEM"}, {{morison, 0.0}, {0.0, buoyancy + w * Le}, {0.0, -1.3 * w * Le}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        loads_test::set_split(c.mode);
        RUN_CONTROL.WRITE_LOADS = 1;
        pipe({0, 0, 20}, {0, 10, 20}, static_cast<float>(D));
        stations(51.0f, {0, 0, 0}, {0.5f, 0, 0});
        FAKES.cm = 2.0f;
        MEMBER_STATE.NNOD = 2;
        ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
        ASSERT_EQ(mloa84_fft(), 0);
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
        for (std::size_t f = 0; f < c.files.size(); ++f) {
            SCOPED_TRACE(c.files[f]);
            double sum[3]{};
            for (const auto& r : beload1(c.files[f]))
                for (int k = 0; k < 3; ++k) sum[k] += record_integral(r, Le, k);
            const double scale = morison + buoyancy;
            EXPECT_NEAR(sum[0], c.xz[f][0], 1e-4 * scale);
            EXPECT_NEAR(sum[2], c.xz[f][1], 1e-4 * scale);
        }
        for (int u : {4, 1004, 2004}) fio::close_unit(u);
        for (const auto& name : c.files) std::filesystem::remove(name);
    }
}

}  // namespace

namespace {

// NewWave coefficients by the A/D ratio on a vertical member wholly under water (points at 20,
// 26.25, ..., 45 above the sea bed, still water at 50). The level profile m0 = 0.5 e^(2 k z), m1 =
// 0.7 m0, m2 = 0.49 m0 makes the orbital amplitude A(z) = HS e^(k z): A/D = 5 e^(0.05 z) / 1, between
// 1 and 5 at every point, where the tables run linearly (smooth CD 0.7, CM 2.0 - 0.075 (A/D - 1);
// rough CD 1.5 - 0.05 (A/D - 1), CM 2.0 - 0.125 (A/D - 1)).
class FftRoughness : public FftMemberLoads {
protected:
    static constexpr double KZ = 0.05;
    void SetUp() override {
        FftMemberLoads::SetUp();
        for (int i = 1; i <= NEWWAVE_LEVELS; ++i) {
            const float z = -static_cast<float>(101 - i) * 0.5f;
            NEWWAVE_LEVEL_MOMENTS.Z(i) = z;
            NEWWAVE_LEVEL_MOMENTS.M0(i) = 0.5f * std::exp(2.0f * static_cast<float>(KZ) * z);
            NEWWAVE_LEVEL_MOMENTS.M1(i) = 0.7f * NEWWAVE_LEVEL_MOMENTS.M0(i);
            NEWWAVE_LEVEL_MOMENTS.M2(i) = 0.49f * NEWWAVE_LEVEL_MOMENTS.M0(i);
        }
        WATER_DEPTH_STATE.ROUGHNESS_OPTION = 1.0f;
        WATER_DEPTH_STATE.AD_LISTING_OPTION = 1.0f;
        SEA_STEP_STATE.IWTHE = 8;
        CARD_COUNTS.MGRW = 1;   // growth rows: the look-up gives the roughness
        LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
        pipe({0, 0, 20}, {0, 0, 45}, 1.0f);
        stations(55.0f, {0, 0, 0}, {0.5f, 0, 0});
        FAKES.cd = 0.9f;
        FAKES.cm = 1.9f;
    }
    void TearDown() override {
        NEWWAVE_LEVEL_MOMENTS = NewwaveLevelMomentsBlock{};
        SEA_STEP_STATE.IWTHE = 0;
        CARD_COUNTS.MGRW = 0;
        FftMemberLoads::TearDown();
    }
    static double ad(int k) { return 5.0 * std::exp(KZ * (20.0 + 6.25 * (k - 1) - 50.0)); }
    // Inertia force of a uniform acceleration 0.5 in x with the point coefficients cm(k).
    template <class F>
    static double inertia(F cm) {
        double f = 0.0;
        for (int k = 1; k <= 4; ++k) f += 6.25 * 0.5 * (cm(k) + cm(k + 1));
        return RHO * (PI_D / 4.0) * 0.5 * f;
    }
};

TEST_F(FftRoughness, CoefficientsByTheAdRatioWhereNoneWereGiven) {
    struct Case {
        const char* name;
        float rough;
        int iscd, iscm;
        bool table;   // the coefficients come from the A/D table
    };
    const Case cases[] = {{"smooth, CD given", 0.0f, -1, 0, true},
                          {"rough, none given", 0.01f, 0, 0, true},
                          {"both given", 0.01f, -1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_listing();   // a new listing for the case
        FAKES.rough = c.rough;
        FAKES.iscd = c.iscd;
        FAKES.iscm = c.iscm;
        FAKES.zoff.clear();
        pipe({0, 0, 20}, {0, 0, 45}, 1.0f);
        ASSERT_EQ(mloa84_fft(), 0);
        const bool rough = c.rough > 0.0f;
        auto cm = [&](int k) { return !c.table ? 1.9 : rough ? 2.0 - 0.125 * (ad(k) - 1.0) : 2.0 - 0.075 * (ad(k) - 1.0); };
        auto cd = [&](int k) { return c.iscd != 0 ? 0.9 : rough ? 1.5 - 0.05 * (ad(k) - 1.0) : 0.7; };
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), inertia(cm), 1e-4 * inertia(cm));
        double cm_mean = 0.0, cd_mean = 0.0, ad_mean = 0.0;
        for (int k = 1; k <= 5; ++k) {
            cm_mean += cm(k) / 5.0;
            cd_mean += cd(k) / 5.0;
            ad_mean += (c.table ? ad(k) : 0.0) / 5.0;
        }
        // The profile is linear between its levels 0.5 apart: the exponential is met within 3e-4.
        EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(1), cm_mean, 1e-4);
        EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(3), cm_mean, 1e-4);
        EXPECT_NEAR(MEMBER_KINEMATICS.CD_MEAN(1), cd_mean, 1e-4);
        EXPECT_NEAR(LCP_COEFFICIENT_STATE.AD_MEAN, ad_mean, 1e-3);
        // The growth look-up sees the end points just inside the member.
        EXPECT_EQ(FAKES.zoff, (std::vector<float>{1.0e-4f, 0.0f, 0.0f, 0.0f, -1.0e-4f}));

        // The A/D table: its header at the first point, one row per point unless both were given.
        const std::vector<std::string> out = listing();
        const long h = find_line(out, "                     MEMBER   POINT NO.  A/D TYPE  A/D ratio     CD     CM");
        ASSERT_GE(h, 1) << [&] { std::string t; for (auto& l : out) t += l + "\n"; return t; }();
        EXPECT_EQ(out[static_cast<std::size_t>(h - 1)], "");
        const std::size_t rows = out.size() - static_cast<std::size_t>(h) - 1;
        ASSERT_EQ(rows, c.table ? 5u : 0u);
        for (int k = 1; k <= static_cast<int>(rows); ++k) {
            SCOPED_TRACE(k);
            const std::string& row = out[static_cast<std::size_t>(h + k)];
            char head[64];
            std::snprintf(head, sizeof head, "%19s%6d%4s%6d%5s%s%4s", "", 7, "", k, "", rough ? "  Rough " : "  Smooth", "");
            ASSERT_EQ(row.size(), 76u) << row;
            EXPECT_EQ(row.substr(0, 52), head);
            EXPECT_NEAR(std::stod(row.substr(52, 7)), ad(k), 1.5e-3);
            EXPECT_EQ(row.substr(59, 5), "     ");
            if (c.iscd != 0) {
                EXPECT_EQ(row.substr(64, 5), "Fixed");
            } else {
                EXPECT_NEAR(std::stod(row.substr(64, 5)), cd(k), 1.5e-3);
            }
            EXPECT_EQ(row.substr(69, 2), "  ");
            EXPECT_NEAR(std::stod(row.substr(71, 5)), cm(k), 1.5e-3);
        }
    }
}

// The option off, another wave theory, or the table not asked for: no look-up offsets, no table;
// with the listing option off the coefficients still come from the A/D table.
TEST_F(FftRoughness, OptionTheoryAndListingSwitches) {
    FAKES.iscd = FAKES.iscm = 0;
    struct Case {
        float option, listing;
        int theory;
        bool coefficients, table;
    };
    const Case cases[] = {{0.0f, 1.0f, 8, false, false}, {1.0f, 1.0f, 1, false, false}, {1.0f, 0.0f, 8, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theory);
        open_listing();
        WATER_DEPTH_STATE.ROUGHNESS_OPTION = c.option;
        WATER_DEPTH_STATE.AD_LISTING_OPTION = c.listing;
        SEA_STEP_STATE.IWTHE = c.theory;
        FAKES.zoff.clear();
        pipe({0, 0, 20}, {0, 0, 45}, 1.0f);
        ASSERT_EQ(mloa84_fft(), 0);
        auto cm = [&](int k) { return c.coefficients ? 2.0 - 0.075 * (ad(k) - 1.0) : 1.9; };
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), inertia(cm), 1e-4 * inertia(cm));
        if (!c.coefficients) {
            EXPECT_EQ(FAKES.zoff, std::vector<float>(5, 0.0f));
        }
        EXPECT_TRUE(listing().empty()) << "no A/D table";
    }
}

// A profile without moments: FCOF84 fails, the member ends with -1 and nothing is added.
TEST_F(FftRoughness, FailingCoefficientLookUpEndsTheMember) {
    FAKES.iscd = FAKES.iscm = 0;
    NEWWAVE_LEVEL_MOMENTS = NewwaveLevelMomentsBlock{};
    MEMBER_STATE.VLOAD(1) = 3.0f;
    ASSERT_EQ(mloa84_fft(), -1);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 3.0f);
    const auto lines = listing();
    const long at = find_line(lines, "*** ERROR FROM FCOF84 ***");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "    ISTAT =   -1");
    const long ret = find_line(lines, " *** ERROR RETURN FROM MLOA84");
    ASSERT_GT(ret, at);
    EXPECT_EQ(lines[static_cast<std::size_t>(ret + 1)], "     ERROR FLAG =    -1");
}

}  // namespace
