// Complex loads of one member for one frequency-domain step: wave, current, buoyancy and growth
// totals against closed forms of linear wave theory, MacCamy-Fuchs diffraction, the complex load
// record read back, and the failures.
#include "loads/integration/frequency_member_loads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../frame/listing_lines.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/simulation_control.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/transfer_factors.hpp"
#include "member_loads_fixture.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/drag_linearisation_spectrum.hpp"

namespace {

using namespace tuvel;
using namespace member_loads_test;
using listing_lines::find_line;

// Index of the first line that starts with text, or -1.
long find_prefix(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(text, 0) == 0) return static_cast<long>(i);
    return -1;
}

constexpr double RHO = 1025.0, G = 9.81, PI_D = 3.14159265358979;

// Linear wave of period T in depth d: circular frequency and wave number (dispersion relation
// solved by Newton's method in double precision).
struct Wave {
    double omega, k, d;
    double sinhkd() const { return std::sinh(k * d); }
};
Wave wave(double T, double d) {
    const double w = 2.0 * PI_D / T;
    double k = w * w / G;
    for (int i = 0; i < 50; ++i) {
        const double f = G * k * std::tanh(k * d) - w * w;
        const double df = G * std::tanh(k * d) + G * k * d / (std::cosh(k * d) * std::cosh(k * d));
        k -= f / df;
    }
    return {w, k, d};
}

// What the fake coefficient, segmentation and growth routines hand out.
float g_cd = 0.0f, g_cm = 0.0f, g_dia = 1.2f;
int g_nseg = 20, g_chyd_status = 0, g_getseg_status = 0, g_getmgr_status = 0;
float g_thick = 0.0f, g_densf = 0.0f;
float g_diameter_nan = 0.0f;

void fake_chyd84(std::span<const float, 3>, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR) {
    MemberStateBlock& ms = MEMBER_STATE;
    ms.CD1 = ms.CD3 = g_cd;
    ms.CM1 = ms.CM3 = g_cm;
    ms.CD2 = ms.CM2 = 0.0f;
    DIAI = DIAD = g_dia + g_diameter_nan;
    ISCD = ISCM = -1;
    // The table look-ups add their flow numbers per point.
    for (int c = 1; c <= 5; ++c) MEMBER_KINEMATICS.FLOW_NUMBER_SUMS(c) += static_cast<float>(c);
    if (g_chyd_status < 0) IERR = g_chyd_status;
}

void fake_getseg(int, int, int, int, std::span<const float, 3>, float, float, std::span<const float>, float,
                 int& NSEG, int& IERR) {
    NSEG = g_nseg;
    IERR = g_getseg_status;
}

void fake_getmgr(const int&, const int&, const int&, const int&, const float&, const float&, std::span<const float>,
                 int& INERT, float& THICK, float& ROUGH, float& DENSF, int& IERR) {
    INERT = 0;
    THICK = g_thick;
    ROUGH = 0.0f;
    DENSF = g_densf;
    IERR = g_getmgr_status;
}

int g_element_type = 15;
void fake_geoele(int, int& IEXT, int& ITYPE, int& NNOD, std::span<int>) {
    IEXT = 7;
    ITYPE = g_element_type;
    NNOD = 2;
}

// A recording diffraction routine: a constant force per unit length, or a failure.
struct WacylsCall {
    int irun;
    float a, wper, depth, d, zb, zt, zf, cp;
    int iprsw;
};
std::vector<WacylsCall> g_wacyls_calls;
float g_fr = 0.0f, g_fi = 0.0f;
int g_wacyls_status = 0;
void fake_wacyls(const int& IRUN, const float& A, const float& WPER, const float& DEPTH, const float& D,
                 const float& ZB, const float& ZT, const float& ZF, const float& CP, const float&, const float&,
                 const int& IPRSW, float& FIREW, float& FIIMW, int& status) {
    g_wacyls_calls.push_back({IRUN, A, WPER, DEPTH, D, ZB, ZT, ZF, CP, IPRSW});
    FIREW = g_fr;
    FIIMW = g_fi;
    status = g_wacyls_status;
}

int g_write_status = 0;
void failing_writer(const int&, const int&, const int&, std::span<const float>, int& status, const int&, const int&) {
    status = g_write_status;
}

class FrequencyMemberLoads : public MemberLoadsTest {
protected:
    void SetUp() override {
        MemberLoadsTest::SetUp();
        RUN_CONTROL.LOADFS = 2;
        RUN_CONTROL.LINMET = 1;
        RUN_CONTROL.WRITE_LOADS = 0;
        MEMBER_DRIVER_CALLEES.CHYD84 = fake_chyd84;
        MEMBER_DRIVER_CALLEES.GETSEG = fake_getseg;
        MEMBER_DRIVER_CALLEES.GETMGR = fake_getmgr;
        FREQUENCY_MEMBER_LOAD_CALLEES = FrequencyMemberLoadCallees{};
        FREQUENCY_MEMBER_LOAD_CALLEES.GEOELE = fake_geoele;
        g_cd = g_cm = 0.0f;
        g_dia = 1.2f;
        g_nseg = 20;
        g_chyd_status = g_getseg_status = g_getmgr_status = 0;
        g_thick = g_densf = g_diameter_nan = 0.0f;
        g_element_type = 15;
        g_wacyls_calls.clear();
        g_fr = g_fi = 0.0f;
        g_wacyls_status = 0;
        g_write_status = 0;
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1, 1, 7);
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        SEA_STEP_STATE.ICUR = 0;
        MOMENT_REFERENCE = MomentReferenceBlock{};
    }
    void TearDown() override {
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        FREQUENCY_MEMBER_LOAD_CALLEES = FrequencyMemberLoadCallees{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        TRANSFER_FACTORS = TransferFactorsBlock{};
        WAVFRQ(4) = 0.0f;
        STEPS_PER_SEA_STATE = 0;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.clear();
        MemberLoadsTest::TearDown();
    }

    // The member from p1 to p2 (its wet part) with its angle to the horizontal, no buoyancy area.
    static void pipe(std::array<float, 3> p1, std::array<float, 3> p2) {
        member(p1, p2, g_dia);
        const double dz = static_cast<double>(p2[2]) - p1[2];
        MEMBER_STATE.THETA = static_cast<float>(std::asin(dz / MEMBER_STATE.EXPOSED_LENGTH));
        MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = MEMBER_LOAD_TOTALS.AREA_FLOODED = 0.0f;
    }
    // Frequency step 1 of a wave of period T and amplitude A (1 for LINMET 1) in depth d, heading 0.
    static Wave step(double T, double d, double A = 1.0) {
        const Wave w = wave(T, d);
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(d);
        FREQUENCY_STEP_STATE.IOMG_FREQ = 1;
        FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER = static_cast<float>(w.k);
        FREQUENCY_STEP_STATE.STEP_WAVE_AMPLITUDE = static_cast<float>(A);
        WAVFRQ(4) = static_cast<float>(w.omega);
        // Velocity variances for the stochastic linearisation.
        VELOCITY_MOMENT_TABLE.RNZ = 2.0f;
        VELOCITY_MOMENT_TABLE.Z(1) = 0.0f;
        VELOCITY_MOMENT_TABLE.Z(2) = static_cast<float>(d);
        for (int l = 1; l <= 2; ++l) VELOCITY_MOMENT_TABLE.HPVMO(l) = VELOCITY_MOMENT_TABLE.VPVMO(l) = 1.0f;
        return w;
    }
    // Current table 1 with a constant speed c along the heading (or components) at levels z.
    static void current(std::vector<float> z, float c, bool components = false) {
        CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
        t.NTABLES = 1;
        t.OPTION(1) = components ? -1.0f : 1.0f;
        t.NLEVELS(1) = static_cast<int>(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
            const long l = static_cast<long>(i) + 1;
            t.Z(l, 1) = z[i];
            t.SPEED(l, 1) = c;
            t.VX(l, 1) = 0.0f;
            t.VY(l, 1) = c;
            t.VZ(l, 1) = 0.0f;
        }
        SEA_STEP_STATE.ICUR = 1;
    }
    static int mlof84() {
        int status = 0;
        MLOF84(status);
        return status;
    }
};

// Inertia of a vertical pile from the sea bed to the still-water level, per unit amplitude: the
// acceleration-phase (imaginary) total rho CM (pi D^2/4) g tanh(kd) and its moment about the foot.
TEST_F(FrequencyMemberLoads, InertiaTotalAndMomentOfAVerticalPile) {
    const double D = 1.2, d = 40.0, CM = 2.0;
    const Wave w = step(9.0, d);
    EXPECT_NEAR(w.k, 0.0513444, 1e-6);
    pipe({0, 0, 0}, {0, 0, 40});
    g_cm = static_cast<float>(CM);
    ASSERT_EQ(mlof84(), 0);
    const double c = RHO * CM * PI_D * D * D / 4.0;
    const double F = c * G * std::tanh(w.k * d);
    const double M = c * w.omega * w.omega / w.sinhkd() *
                     (d * w.sinhkd() / w.k - (std::cosh(w.k * d) - 1.0) / (w.k * w.k));
    EXPECT_NEAR(F, 22008.3, 0.1);
    EXPECT_NEAR(M, 549141.0, 1.0);
    // The trapezoid of the closed-form intensities at the 21 points, each segment's force at its
    // middle.
    double Ft = 0.0, Mt = 0.0;
    const auto f = [&](int i) { return c * w.omega * w.omega * std::cosh(w.k * 2.0 * i) / w.sinhkd(); };
    for (int i = 0; i < 20; ++i) {
        const double seg = 2.0 / 2.0 * (f(i) + f(i + 1));
        Ft += seg;
        Mt += (2.0 * i + 1.0) * seg;
    }
    const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    EXPECT_NEAR(fs.CWLOAD(1).imag(), F, 2e-3 * F);
    EXPECT_NEAR(fs.CWLOAD(1).imag(), Ft, 2e-5 * Ft);
    EXPECT_NEAR(fs.CWLOAD(1).real(), 0.0, 1e-5 * F);
    EXPECT_NEAR(std::abs(fs.CWLOAD(2)), 0.0, 1e-5 * F);
    EXPECT_NEAR(std::abs(fs.CWLOAD(3)), 0.0, 1e-5 * F);
    EXPECT_NEAR(fs.CWMOMT(2).imag(), M, 2e-3 * M);
    EXPECT_NEAR(std::abs(fs.CWMOMT(1)), 0.0, 1e-5 * M);
    EXPECT_NEAR(std::abs(fs.CWMOMT(3)), 0.0, 1e-5 * M);
    EXPECT_NEAR(fs.CWMOMT(2).imag(), Mt, 2e-5 * Mt);
    // Member means of the step listing.
    EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(1), CM, 1e-6);
    EXPECT_NEAR(MEMBER_KINEMATICS.DIAI_MEAN, D, 1e-6);
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(MEMBER_KINEMATICS.FLOW_NUMBER_SUMS(k), k, 1e-5);
    EXPECT_EQ(SEA_STEP_STATE.NSEG, 20);

    // About another reference point, with the mud plane 40 below the structure's origin: the arm
    // is (x - xr, y - yr, z + mud plane - zr), so M = M(foot) + (0, -30 F, -3 F).
    MOMENT_REFERENCE = MomentReferenceBlock{2.0f, -3.0f, -10.0f};
    GEOMETRY_CARDS.MUDP = -40.0f;
    ASSERT_EQ(mlof84(), 0);
    const float Ffoot = fs.CWLOAD(1).imag();
    EXPECT_NEAR(fs.CWMOMT(2).imag(), Mt - 30.0 * Ft, 2e-5 * Mt);
    EXPECT_NEAR(fs.CWMOMT(3).imag(), -3.0 * Ffoot, 1e-5 * 3.0 * F);
    EXPECT_NEAR(std::abs(fs.CWMOMT(1)), 0.0, 1e-5 * M);
    GEOMETRY_CARDS.MUDP = 0.0f;
}

// The program's own coefficients (defaults CD 0.7, CM 2.0) and the stochastic linearisation of a
// unit velocity variance: the drag in the velocity phase (real) is 0.5 rho CD D sqrt(8/pi) omega/k
// per unit amplitude, the inertia (imaginary) rho CM (pi D^2/4) g tanh(kd).
TEST_F(FrequencyMemberLoads, StochasticDragAndInertiaWithTheDefaultCoefficients) {
    MEMBER_DRIVER_CALLEES.CHYD84 = MemberDriverCallees{}.CHYD84;
    const double D = 1.2, d = 40.0;
    const Wave w = step(9.0, d);
    pipe({0, 0, 0}, {0, 0, 40});
    STRUCTURE_MEMBER_ARRAYS.DIAMETER.assign(1, static_cast<float>(D));
    MEMBER_STATE.MEMBER_INDEX = 1;
    ASSERT_EQ(mlof84(), 0);
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    EXPECT_NEAR(mk.CD_MEAN(1), 0.7, 1e-6);
    EXPECT_NEAR(mk.CM_MEAN(1), 2.0, 1e-6);
    const double q = 0.5 * RHO * 0.7 * D * std::sqrt(8.0 / PI_D) * w.omega / w.sinhkd();
    const double Fd = q * w.sinhkd() / w.k;
    const double Md = q * (d * w.sinhkd() / w.k - (std::cosh(w.k * d) - 1.0) / (w.k * w.k));
    const double Fi = RHO * 2.0 * PI_D * D * D / 4.0 * G * std::tanh(w.k * d);
    const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    EXPECT_NEAR(fs.CWLOAD(1).real(), Fd, 2e-3 * Fd);
    EXPECT_NEAR(fs.CWMOMT(2).real(), Md, 2e-3 * Md);
    EXPECT_NEAR(fs.CWLOAD(1).imag(), Fi, 2e-3 * Fi);
}

// LINMET 2: drag of a wholly submerged vertical member at the amplitude, per unit amplitude:
// 0.5 rho CD D omega^2 A (z1/2 + sinh(2 k z1)/(4k)) / sinh^2(kd).
TEST_F(FrequencyMemberLoads, RegularWaveDragOfASubmergedMember) {
    RUN_CONTROL.LINMET = 2;
    const double D = 1.2, d = 40.0, A = 2.0, z1 = 30.0;
    const Wave w = step(9.0, d, A);
    pipe({0, 0, 0}, {0, 0, 30});
    g_cd = 1.0f;
    ASSERT_EQ(mlof84(), 0);
    const double F = 0.5 * RHO * D * w.omega * w.omega * A * (z1 / 2 + std::sinh(2 * w.k * z1) / (4 * w.k)) /
                     (w.sinhkd() * w.sinhkd());
    EXPECT_NEAR(F, 2768.2, 0.1);
    const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    EXPECT_NEAR(fs.CWLOAD(1).real(), F, 3e-3 * F);
    EXPECT_NEAR(fs.CWLOAD(1).imag(), 0.0, 1e-5 * F);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(fs.VCLOAD(c), 0.0f) << "no current";
        EXPECT_EQ(fs.VBLOAD(c), 0.0f) << "no buoyancy area";
    }
}

// LINMET 2 with a current c >= U_m along the wave: the cycle-mean drag 0.5 rho D CD (c^2 + U_m^2/2)
// integrated along a submerged vertical member, and its moment about the foot.
TEST_F(FrequencyMemberLoads, CycleMeanCurrentDragAlongAMember) {
    RUN_CONTROL.LINMET = 2;
    const double D = 1.0, d = 40.0, A = 2.0, z1 = 30.0, c = 1.5;
    const Wave w = step(9.0, d, A);
    pipe({0, 0, 0}, {0, 0, 30});
    g_dia = static_cast<float>(D);
    MEMBER_STATE.DIA = g_dia;
    g_cd = 0.8f;
    for (const bool components : {false, true}) {
        SCOPED_TRACE(components);
        // Components: the same speed along global y, across the wave.
        current({0.0f, 40.0f}, static_cast<float>(c), components);
        ASSERT_EQ(mlof84(), 0);
        const double q = 0.5 * RHO * D * 0.8;
        const double um2 = std::pow(w.omega * A / w.sinhkd(), 2);
        const double ic2 = z1 / 2 + std::sinh(2 * w.k * z1) / (4 * w.k);   // integral of cosh^2 kz
        const double kk = w.k;
        const double izc2 = z1 * z1 / 4 + z1 * std::sinh(2 * kk * z1) / (4 * kk) -
                            (std::cosh(2 * kk * z1) - 1.0) / (8 * kk * kk);   // integral of z cosh^2 kz
        const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
        if (!components) {
            // Along the wave: the wave adds U_m^2 / 2 to c^2 over the cycle.
            const double F = q * (c * c * z1 + um2 / 2 * ic2);
            const double M = q * (c * c * z1 * z1 / 2 + um2 / 2 * izc2);
            EXPECT_NEAR(fs.VCLOAD(1), F, 2e-3 * F);
            EXPECT_NEAR(fs.VCLOAD(2), 0.0, 1e-5 * F);
            EXPECT_NEAR(fs.VCMOMT(2), M, 3e-3 * M);
        } else {
            // Across the wave the normal speed is sqrt(c^2 + u^2): its mean with c lies between c^2
            // and c (c^2 + U_m^2/2) / c.
            EXPECT_GT(fs.VCLOAD(2), q * c * c * z1);
            EXPECT_LT(fs.VCLOAD(2), q * (c * c * z1 + um2 / 2 * ic2) * 1.001);
            EXPECT_NEAR(fs.VCLOAD(1), 0.0, 1e-5 * fs.VCLOAD(2));
            EXPECT_LT(fs.VCMOMT(1), 0.0) << "a force along y at positive z turns about -x";
        }
    }
}

// The current profile reaches a point up to 1e-5 d below its lowest level; 2e-5 d below it fails
// with -2 and its lines; no current table: no current force.
TEST_F(FrequencyMemberLoads, CurrentProfileRangeAndMissingCurrent) {
    RUN_CONTROL.LINMET = 2;
    const double d = 40.0;
    step(9.0, d, 2.0);
    pipe({0, 0, 0}, {0, 0, 30});
    g_cd = 1.0f;
    struct Case {
        float lowest;
        int status;
    };
    for (const Case cs : {Case{0.9e-5f * 40.0f, 0}, Case{2e-5f * 40.0f, -2}}) {
        SCOPED_TRACE(cs.lowest);
        current({cs.lowest, 40.0f}, 2.0f);
        EXPECT_EQ(mlof84(), cs.status);
        if (cs.status == 0) {
            EXPECT_GT(FREQUENCY_STEP_STATE.VCLOAD(1), 0.0f);
            continue;
        }
        const auto l = listing();
        const long at = find_prefix(l, "     NO CURRENT AVAILABLE AT THIS ELEVATION, XYZS(3)=");
        ASSERT_GE(at, 1);
        EXPECT_EQ(l[static_cast<std::size_t>(at)], "     NO CURRENT AVAILABLE AT THIS ELEVATION, XYZS(3)= 0.000    ");
        EXPECT_EQ(l[static_cast<std::size_t>(at + 2)], "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
        EXPECT_EQ(l[static_cast<std::size_t>(at + 3)], "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ");
        EXPECT_EQ(l[static_cast<std::size_t>(at + 4)], "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
        EXPECT_EQ(l[static_cast<std::size_t>(at + 7)], " *** ERROR RETURN FROM MLOF84");
        EXPECT_EQ(l[static_cast<std::size_t>(at + 8)], "     ERROR FLAG =    -2");
        open_listing();
    }
    SEA_STEP_STATE.ICUR = 0;
    ASSERT_EQ(mlof84(), 0);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(FREQUENCY_STEP_STATE.VCLOAD(c), 0.0f);
}

// Buoyancy rho g Ab CPERM E of the length E below still water, at the middle of the wet part;
// the flooded and non-beam cases; the end pressures.
TEST_F(FrequencyMemberLoads, BuoyancyOfWetAndCrossingMembers) {
    RUN_CONTROL.LINMET = 2;
    step(9.0, 40.0, 2.0);
    RUN_CONTROL.IMODE = 1;
    const double Ao = 1.5, Af = 0.4, q = RHO * G;
    struct Case {
        std::array<float, 3> p1, p2;
        int ifloo, opt7, type;
        float cperm;
        double area, E;
        std::array<double, 3> middle;
    };
    const double r2 = std::sqrt(2.0);
    const std::vector<Case> cases = {
        {{3, 4, 5}, {3, 4, 35}, 0, 0, 15, 1.0f, Ao, 30.0, {3, 4, 20}},        // wholly wet
        {{3, 4, 5}, {3, 4, 35}, 0, 0, 15, 0.5f, Ao, 30.0, {3, 4, 20}},        // buoyancy factor
        {{0, 0, 30}, {12, 0, 42}, 0, 0, 15, 1.0f, Ao, 10.0 * r2, {6, 0, 36}},  // crossing at 45 degrees
        {{0, 0, 30}, {0, 0, 42}, 0, 0, 15, 1.0f, Ao, 10.0, {0, 0, 36}},        // crossing, vertical
        {{3, 4, 5}, {3, 4, 35}, 1, 0, 15, 1.0f, Af, 30.0, {3, 4, 20}},        // flooded
        {{3, 4, 5}, {3, 4, 35}, 1, 1, 15, 1.0f, 0.0, 30.0, {3, 4, 20}},       // flooded, OPTI(7)
        {{3, 4, 5}, {3, 4, 35}, 0, 0, 2, 1.0f, 0.0, 30.0, {3, 4, 20}},        // not a beam
        {{0, 0, 40}, {10, 0, 40}, 0, 0, 15, 1.0f, Ao, 0.0, {5, 0, 40}},       // in the still-water plane
        {{0, 0, 40}, {0, 0, 42}, 0, 0, 15, 1.0f, Ao, 0.0, {0, 0, 41}},        // from still water up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.E + c.area + c.type + c.opt7 + c.ifloo + c.cperm);
        pipe(c.p1, c.p2);
        MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = static_cast<float>(Ao);
        MEMBER_LOAD_TOTALS.AREA_FLOODED = static_cast<float>(Af);
        MEMBER_STATE.IFLOO = c.ifloo;
        RUN_CONTROL.OPTI(7) = c.opt7;
        g_element_type = c.type;
        SLOA84_WORK_ARRAYS.CPERM(1) = c.cperm;
        ASSERT_EQ(mlof84(), 0);
        const double B = q * c.area * c.cperm * c.E;
        const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
        EXPECT_NEAR(fs.VBLOAD(1), 0.0, 1e-5 * (B + 1));
        EXPECT_NEAR(fs.VBLOAD(2), 0.0, 1e-5 * (B + 1));
        EXPECT_NEAR(fs.VBLOAD(3), B, 1e-5 * B + 1e-3);
        // M = r x (0, 0, B) with r the middle of the wet part.
        EXPECT_NEAR(fs.VBMOMT(1), c.middle[1] * B, 1e-5 * std::abs(c.middle[1] * B) + 1e-2);
        EXPECT_NEAR(fs.VBMOMT(2), -c.middle[0] * B, 1e-5 * std::abs(c.middle[0] * B) + 1e-2);
        EXPECT_NEAR(fs.VBMOMT(3), 0.0, 1e-5 * B + 1e-2);
        // End pressures: rho g depth, 0 above still water.
        EXPECT_NEAR(MEMBER_STATE.HSPRES(1), q * (40.0 - c.p1[2]), 1e-3);
        EXPECT_NEAR(MEMBER_STATE.HSPRES(2), c.p2[2] >= 40.0f ? 0.0 : q * (40.0 - c.p2[2]), 1e-3);
    }
}

// Growth weight less buoyancy -(rho pi g DENSF)(D + t) t per unit length, with its moment.
TEST_F(FrequencyMemberLoads, MarineGrowthWeight) {
    RUN_CONTROL.LINMET = 2;
    step(9.0, 40.0, 2.0);
    CARD_COUNTS.MGRW = 1;
    g_thick = 0.1f;
    g_densf = 0.3f;
    pipe({2, -5, 10}, {2, 5, 10});
    MEMBER_STATE.DIA = 1.2f;
    ASSERT_EQ(mlof84(), 0);
    const double Wl = -(RHO * PI_D * G * 0.3) * (1.2 + 0.1) * 0.1, W = Wl * 10.0;
    const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    EXPECT_NEAR(fs.VGLOAD(3), W, 1e-5 * std::abs(W));
    EXPECT_EQ(fs.VGLOAD(1), 0.0f);
    // Along y from -5 to 5 at x = 2: the moment about x vanishes, about y it is -x W.
    EXPECT_NEAR(fs.VGMOMT(1), 0.0, 1e-5 * std::abs(W));
    EXPECT_NEAR(fs.VGMOMT(2), -2.0 * W, 1e-5 * std::abs(W));
    EXPECT_EQ(fs.VGMOMT(3), 0.0f);
    EXPECT_NEAR(MEMBER_STATE.THMG, 0.1f, 1e-7);
    // No growth table: no weight.
    CARD_COUNTS.MGRW = 0;
    ASSERT_EQ(mlof84(), 0);
    EXPECT_EQ(fs.VGLOAD(3), 0.0f);
}

// The real segmentation and growth look-ups: the segments from the global coefficient over the
// step's wave length 2 pi / k, the growth of each point from its band.
TEST_F(FrequencyMemberLoads, SegmentationByWaveLengthAndGrowthBands) {
    MEMBER_DRIVER_CALLEES.GETSEG = MemberDriverCallees{}.GETSEG;
    MEMBER_DRIVER_CALLEES.GETMGR = MemberDriverCallees{}.GETMGR;
    const MsegSettingsBlock saved = MSEG_SETTINGS;
    const Wave w = step(9.0, 40.0);
    const double wlen = 2.0 * PI_D / w.k;
    CARD_COUNTS.SEGM = 0;
    CARD_COUNTS.MGRW = 2;
    const float rows[2][7] = {{0, 20, 0.1f, 0.01f, 0, 0, 0.3f}, {20, 50, 0.05f, 0.01f, 0, 0, 0.3f}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 7; ++c) HYDRODYNAMIC_CARDS.XMGRW(r, c) = rows[r - 1][c - 1];
    for (const float seg : {10.0f, 20.0f}) {
        SCOPED_TRACE(seg);
        MSEG_SETTINGS.SEG = seg;
        pipe({0, 0, 0}, {0, 0, 40});
        MEMBER_STATE.DIA = 1.2f;
        ASSERT_EQ(mlof84(), 0);
        const int n = static_cast<int>(40.0 * seg / wlen);
        EXPECT_EQ(SEA_STEP_STATE.NSEG, n);
        // Trapezoid of the point weights, each point in its band.
        const double s = 40.0 / n;
        double W = 0.0;
        auto wl = [&](int i) {
            const double t = i * s < 20.0 ? 0.1 : 0.05;
            return -(RHO * PI_D * G * 0.3) * (1.2 + t) * t;
        };
        for (int i = 0; i < n; ++i) W += s / 2 * (wl(i) + wl(i + 1));
        EXPECT_NEAR(FREQUENCY_STEP_STATE.VGLOAD(3), W, 1e-5 * std::abs(W));
    }
    MSEG_SETTINGS = saved;
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
}

// MacCamy-Fuchs on a slender pile tends to the Morison inertia with CM = 2.
TEST_F(FrequencyMemberLoads, MacCamyFuchsOfASlenderPileIsMorisonWithCmTwo) {
    FREQUENCY_MEMBER_LOAD_CALLEES.WACYLS = FrequencyMemberLoadCallees{}.WACYLS;
    const double d = 40.0, D = 0.2;
    const Wave w = step(9.0, d);
    g_dia = static_cast<float>(D);
    pipe({0, 0, 0}, {0, 0, 40});
    RUN_CONTROL.OPTI(4) = 1;
    g_cm = 0.0f;
    ASSERT_EQ(mlof84(), 0);
    const double F = RHO * 2.0 * PI_D * D * D / 4.0 * G * std::tanh(w.k * d);
    const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    // The 21-point trapezoid is 8.8e-4 high; the diffraction's phase lag of order (ka)^2 is small.
    EXPECT_NEAR(fs.CWLOAD(1).imag(), F, 2e-3 * F);
    EXPECT_NEAR(fs.CWLOAD(1).real(), 0.0, 2e-3 * F);
}

// A large cylinder: the total diffraction force per unit amplitude has the magnitude
// (4 rho g / k^2) tanh(kd) / sqrt(J1'(ka)^2 + Y1'(ka)^2) and the phase angle atan(J1'/Y1').
TEST_F(FrequencyMemberLoads, MacCamyFuchsOfALargeCylinderAgainstTheClosedForm) {
    const double d = 40.0;
    for (const double D : {6.0, 10.0, 16.0}) {
        SCOPED_TRACE(D);
        const Wave w = step(9.0, d);
        g_dia = static_cast<float>(D);
        pipe({0, 0, 0}, {0, 0, 40});
        RUN_CONTROL.OPTI(4) = 1;
        g_cm = 0.0f;
        ASSERT_EQ(mlof84(), 0);
        const double x = w.k * D / 2.0;
        const double dj = std::cyl_bessel_j(0.0, x) - std::cyl_bessel_j(1.0, x) / x;
        const double dy = std::cyl_neumann(0.0, x) - std::cyl_neumann(1.0, x) / x;
        const double F = 4.0 * RHO * G / (w.k * w.k) * std::tanh(w.k * d) / std::sqrt(dj * dj + dy * dy);
        const double got = std::abs(FREQUENCY_STEP_STATE.CWLOAD(1));
        EXPECT_NEAR(got, F, 2e-3 * F);
        // The force lags the Morison inertia by the angle e with tan e = J1'(ka) / Y1'(ka): the
        // real part over the imaginary one (load Re X cos wt - Im X sin wt = -|X| sin(wt - e)).
        const auto X = FREQUENCY_STEP_STATE.CWLOAD(1);
        EXPECT_NEAR(X.real() / X.imag(), dj / dy, 1e-4);
        // OPTI(4) = 2: the same magnitude, all in the acceleration phase.
        RUN_CONTROL.OPTI(4) = 2;
        ASSERT_EQ(mlof84(), 0);
        EXPECT_NEAR(FREQUENCY_STEP_STATE.CWLOAD(1).imag(), got, 1e-5 * got);
        EXPECT_EQ(FREQUENCY_STEP_STATE.CWLOAD(1).real(), 0.0f);
    }
}

// The diffraction force: run 1, unit amplitude, the step's period, depth min(d, 10 pi / k) with the
// cylinder from its sea bed to still water, only for points within that depth; phased by the
// point's position; OPTI(4) = 2 takes the magnitude in the acceleration phase.
TEST_F(FrequencyMemberLoads, MacCamyFuchsCallsAndPhases) {
    FREQUENCY_MEMBER_LOAD_CALLEES.WACYLS = fake_wacyls;
    g_fr = 3.0f;
    g_fi = 4.0f;
    struct Case {
        int opt4;
        double d, T;
        float x;
    };
    for (const Case c : {Case{1, 40.0, 9.0, 0.0f}, Case{1, 40.0, 9.0, 7.0f}, Case{2, 40.0, 9.0, 7.0f},
                         Case{3, 200.0, 5.0, 7.0f}}) {
        SCOPED_TRACE(c.opt4 * 1000 + c.x);
        g_wacyls_calls.clear();
        const Wave w = step(c.T, c.d);
        pipe({c.x, 0, 0}, {c.x, 0, static_cast<float>(c.d)});
        RUN_CONTROL.OPTI(4) = c.opt4;
        ASSERT_EQ(mlof84(), 0);
        const double kd = w.k * c.d;
        const double V = kd > 31.415928 ? 31.415928 / w.k : c.d;
        const double s = c.d / 20.0;
        int wet = 0;   // points within the diffraction depth
        for (int i = 0; i <= 20; ++i) wet += i * s - c.d >= -V - 1e-4 ? 1 : 0;
        ASSERT_EQ(static_cast<int>(g_wacyls_calls.size()), wet);
        if (c.d > 100.0) {
            EXPECT_LT(wet, 21) << "the deepest point lies below 10 pi / k";
        }
        for (const auto& call : g_wacyls_calls) {
            EXPECT_EQ(call.irun, 1);
            EXPECT_EQ(call.a, 1.0f);
            EXPECT_NEAR(call.wper, c.T, 1e-5 * c.T);
            EXPECT_NEAR(call.depth, V, 1e-4 * V);
            EXPECT_EQ(call.zb, -call.depth);
            EXPECT_EQ(call.zt, 0.0f);
            EXPECT_EQ(call.cp, 0.0f);
            EXPECT_NEAR(call.d, 1.2f, 1e-6);
            EXPECT_EQ(call.iprsw, c.opt4 >= 2 ? c.opt4 : 0);
        }
        EXPECT_NEAR(g_wacyls_calls.back().zf, 0.0f, 1e-4);
        // A constant force per unit length over the points reached, phased by p = k x.
        const double p = w.k * c.x;
        double FR = 3.0, FI = 4.0;
        if (c.opt4 == 2) {
            FI = 5.0;
            FR = 0.0;
        }
        const double len = (wet - 1) * s + (wet < 21 ? s / 2 : 0.0);   // trapezoid of the wet points
        const FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
        EXPECT_NEAR(fs.CWLOAD(1).real(), (FR * std::cos(p) + FI * std::sin(p)) * len, 1e-4 * 5 * len);
        EXPECT_NEAR(fs.CWLOAD(1).imag(), (FI * std::cos(p) - FR * std::sin(p)) * len, 1e-4 * 5 * len);
        EXPECT_NEAR(std::abs(fs.CWLOAD(2)), 0.0, 1e-6 * len);
    }
    // A failing diffraction routine fails the member (-1).
    g_wacyls_status = -1;
    step(9.0, 40.0);
    pipe({0, 0, 0}, {0, 0, 40});
    RUN_CONTROL.OPTI(4) = 1;
    EXPECT_EQ(mlof84(), -1);
    const auto l = listing();
    const long at = find_line(l, " *** ERROR RETURN FROM MLOF84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -1");
}

// The inclination check of a MacCamy-Fuchs member: at the member's first wet step only (whatever
// its step number), the member line and the 5- or 15-degree warning, or the 30-degree error (-4).
TEST_F(FrequencyMemberLoads, MacCamyFuchsInclinationCheckOncePerMember) {
    FREQUENCY_MEMBER_LOAD_CALLEES.WACYLS = fake_wacyls;
    g_fi = 1.0f;
    RUN_CONTROL.OPTI(4) = 1;
    SEA_STEP_STATE.ISETYP = 3;
    SEA_STEP_STATE.ISEL = 2;
    struct Case {
        double tilt;   // degrees off the vertical
        int status;
        std::string line2;
    };
    const std::string warn = " *** WARNING : MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS";
    for (const Case& c : {Case{3.0, 0, ""},
                          Case{10.0, 0, "     INCLINATION IS GREATER THAN  5 DEGREES -   RESULTS MUST BE INTERPRETED WITH CARE"},
                          Case{20.0, 0, "     INCLINATION IS GREATER THAN  15 DEGREES -   RESULTS MAY BE SEVERELY WRONG"},
                          Case{35.0, -4, "     INCLINATION IS GREATER THAN 30 DEGREES -   TUVEL RUN IS STOPPED"}}) {
        SCOPED_TRACE(c.tilt);
        step(9.0, 40.0);
        const float t = static_cast<float>(c.tilt * PI_D / 180.0);
        pipe({0, 0, 0}, {30.0f * std::sin(t), 0, 30.0f * std::cos(t)});
        // A member dry at its first steps: its first wet step is step 3; then step 4.
        SEA_STEP_STATE.ISTAT = 3;
        EXPECT_EQ(mlof84(), c.status);
        SEA_STEP_STATE.ISTAT = 4;
        g_wacyls_calls.clear();
        EXPECT_EQ(mlof84(), 0) << "no check after the first wet step";
        EXPECT_EQ(g_wacyls_calls.size(), 21u) << "MacCamy-Fuchs forces at every step";
        EXPECT_GT(FREQUENCY_STEP_STATE.CWLOAD(1).imag(), 0.0f);
        const auto l = listing();
        const long at = find_prefix(l, "      STYPE=");
        int lines = 0;
        for (const auto& s : l) lines += s.rfind("      STYPE=", 0) == 0 ? 1 : 0;
        if (c.line2.empty()) {
            EXPECT_EQ(at, -1);
        } else {
            ASSERT_GE(at, 1);
            EXPECT_EQ(lines, 1);
            char expect[80];
            std::snprintf(expect, sizeof expect, "      STYPE=    3 INDEX=    2 MEMBER=    7  INCLINATION ANGLE =%10.3f",
                          90.0 - std::fabs(MEMBER_STATE.THETA) * 57.295776);
            EXPECT_EQ(l[static_cast<std::size_t>(at)], expect);
            EXPECT_EQ(l[static_cast<std::size_t>(at - 1)], "");
            EXPECT_EQ(l[static_cast<std::size_t>(at + 1)], "");
            EXPECT_EQ(l[static_cast<std::size_t>(at + 2)],
                      c.status == -4 ? " *** ERROR: MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS -" : warn);
            EXPECT_EQ(l[static_cast<std::size_t>(at + 3)], c.line2);
        }
        open_listing();
    }
    // The next member is checked at its own first wet step.
    step(9.0, 40.0);
    const float t = static_cast<float>(10.0 * PI_D / 180.0);
    pipe({0, 0, 0}, {30.0f * std::sin(t), 0, 30.0f * std::cos(t)});
    SEA_STEP_STATE.ISTAT = 5;
    MEMBER_STATE.IBELM = 1;
    SLOA84_WORK_ARRAYS.CPERM.allocate(2, 1, 1.0f);
    ASSERT_EQ(mlof84(), 0);
    MEMBER_STATE.IBELM = 2;
    ASSERT_EQ(mlof84(), 0);
    const auto l = listing();
    int lines = 0;
    for (const auto& s : l) lines += s.rfind("      STYPE=", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1) << "member 1 at step 5 continues its sweep; member 2 starts one";
}

// The complex record: load-case number, element, complex flag, points at DIST1 + i s over the
// whole member length, and the point intensities turned into the element's axes.
TEST_F(FrequencyMemberLoads, RecordReadBackInElementAxes) {
    const double D = 1.2, d = 40.0, CM = 2.0;
    const Wave w = step(9.0, d);
    pipe({0, 0, 0}, {0, 0, 40});
    g_cm = static_cast<float>(CM);
    g_cd = 0.7f;
    g_nseg = 4;
    MEMBER_STATE.DIST1 = 2.0f;   // the part below the sea bed
    MEMBER_STATE.DIST2 = 5.0f;   // the part above the surface
    // The element axes: global turned 90 degrees about x, then 30 about the new z.
    const double a = 30.0 * PI_D / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double T[3][3] = {{ca, 0.0, sa}, {-sa, 0.0, ca}, {0.0, -1.0, 0.0}};   // element = T global
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) MEMBER_STATE.TRANS(i, j) = static_cast<float>(T[i - 1][j - 1]);
    RUN_CONTROL.WRITE_LOADS = 1;
    RUN_CONTROL.LONO = 101;
    CARD_COUNTS.DPTH = 2;
    IDPTH = 2;
    STEPS_PER_SEA_STATE = 6;
    SEA_STEP_STATE.ISEL = 2;
    SEA_STEP_STATE.NSEL = 2;
    SEA_STEP_STATE.ISTAT = 3;
    MEMBER_STATE.NNOD = 2;
    ASSERT_EQ(loads_test::newtyp(1, 24, 2, 6, 1), 0);
    ASSERT_EQ(mlof84(), 0);
    ASSERT_EQ(loads_test::endtyp(1, 101, 24, 2, 6, 1), 0);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 4u);
    const double L = 47.0, s = 10.0;
    // ((occurrence - 1) x depths + depth - 1) x steps + first + step - 1.
    const int lc = ((2 - 1) * 2 + 2 - 1) * 6 + 101 + 3 - 1;
    const double c = RHO * CM * PI_D * D * D / 4.0 * w.omega * w.omega / w.sinhkd();
    // The drag, in the velocity phase: 0.5 rho CD D sqrt(8/pi) sigma omega cosh(kz) / sinh(kd).
    const double q = 0.5 * RHO * 0.7 * D * std::sqrt(8.0 / PI_D) * w.omega / w.sinhkd();
    for (std::size_t r = 0; r < recs.size(); ++r) {
        SCOPED_TRACE(r);
        const auto& v = recs[r].v;
        ASSERT_GE(v.size(), 21u);
        EXPECT_EQ(static_cast<int>(v[0]), lc);
        EXPECT_EQ(v[1], 1.0f);   // line load
        EXPECT_EQ(v[2], 1.0f);   // complex
        EXPECT_EQ(v[4], 1.0f);   // element
        EXPECT_NEAR(v[5], 2.0 + s * r, 1e-4);
        EXPECT_NEAR(v[6], L - (2.0 + s * (r + 1)), 1e-4);
        for (int e = 0; e < 2; ++e) {
            const double f = c * std::cosh(w.k * s * (r + e));   // imaginary, along global x
            const double fd = q * std::cosh(w.k * s * (r + e));  // real, along global x
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(v[9 + 3 * e + i], T[i][0] * fd, 2e-3 * fd + 1e-5 * c) << e << " " << i;
                EXPECT_NEAR(v[15 + 3 * e + i], T[i][0] * f, 1e-5 * c) << e << " " << i;
            }
        }
    }
    // The totals stay global.
    EXPECT_GT(FREQUENCY_STEP_STATE.CWLOAD(1).imag(), 0.0f);
    EXPECT_NEAR(std::abs(FREQUENCY_STEP_STATE.CWLOAD(2)), 0.0f, 1e-3f);
}

// A failing record writer: -3 with the writer's status.
TEST_F(FrequencyMemberLoads, WriteFailureIsMinusThree) {
    step(9.0, 40.0);
    pipe({0, 0, 0}, {0, 0, 40});
    g_cm = 2.0f;
    RUN_CONTROL.WRITE_LOADS = 1;
    STEPS_PER_SEA_STATE = 1;
    CARD_COUNTS.DPTH = 1;
    FREQUENCY_MEMBER_LOAD_CALLEES.WRITE_BELOAD1 = failing_writer;
    g_write_status = -1;
    EXPECT_EQ(mlof84(), -3);
    const auto l = listing();
    const long at = find_line(l, " *** ERROR WRITING TO LOADS INTERFACE FILE : ");
    ASSERT_GE(at, 1);
    EXPECT_EQ(l[static_cast<std::size_t>(at + 1)], "     FORTRAN STATUS : IOSTAT =        -1");
    EXPECT_EQ(l[static_cast<std::size_t>(at + 4)], "     ERROR FLAG =    -3");
    EXPECT_EQ(FREQUENCY_STEP_STATE.CWLOAD(1), std::complex<float>(0.0f, 0.0f)) << "no results of a failed step";
}

// A load that is not a finite number ends the member with -9 after its lines; nothing is written
// and no results are left.
TEST_F(FrequencyMemberLoads, NotANumberIsMinusNine) {
    step(9.0, 40.0);
    pipe({0, 0, 0}, {0, 0, 40});
    g_cm = 2.0f;
    g_diameter_nan = std::numeric_limits<float>::quiet_NaN();
    RUN_CONTROL.WRITE_LOADS = 1;
    STEPS_PER_SEA_STATE = 1;
    CARD_COUNTS.DPTH = 1;
    SEA_STEP_STATE.ISEA = 2;
    SEA_STEP_STATE.ISTAT = 5;
    MEMBER_STATE.NNOD = 2;
    ASSERT_EQ(loads_test::newtyp(1, 6, 2, 6, 1), 0);
    EXPECT_EQ(mlof84(), -9);
    ASSERT_EQ(loads_test::endtyp(1, 101, 6, 2, 6, 1), 0);
    EXPECT_TRUE(beload1("L1.FEM").empty());
    EXPECT_EQ(FREQUENCY_STEP_STATE.CWLOAD(1), std::complex<float>(0.0f, 0.0f));
    const auto l = listing();
    const long at = find_line(l, " *** ERROR: NaN IN MLOF84 LOAD VECTOR");
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[static_cast<std::size_t>(at + 1)], " IBElm =            1");
    EXPECT_EQ(l[static_cast<std::size_t>(at + 2)], " ISEa, IStat =            2           5");
    EXPECT_EQ(l[static_cast<std::size_t>(at + 4)], " *** ERROR RETURN FROM MLOF84");
    EXPECT_EQ(l[static_cast<std::size_t>(at + 5)], "     ERROR FLAG =    -9");
}

// More points than the segmentation ever gives: a warning per extra point, the loads still whole.
TEST_F(FrequencyMemberLoads, TooManySegmentsWarnAndStillLoadInFull) {
    RUN_CONTROL.LINMET = 2;
    step(9.0, 40.0, 2.0);
    pipe({0, 0, 0}, {0, 0, 30});
    g_cd = 1.0f;
    current({0.0f, 40.0f}, 2.0f);
    ASSERT_EQ(mlof84(), 0);
    const float twenty = FREQUENCY_STEP_STATE.VCLOAD(1);
    const float wave20 = FREQUENCY_STEP_STATE.CWLOAD(1).real();
    g_nseg = 24;
    ASSERT_EQ(mlof84(), 0);
    EXPECT_NEAR(FREQUENCY_STEP_STATE.VCLOAD(1), twenty, 2e-3f * twenty);
    EXPECT_NEAR(FREQUENCY_STEP_STATE.CWLOAD(1).real(), wave20, 2e-3f * wave20);
    const auto l = listing();
    for (int i = 22; i <= 25; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, " *** WARNING : MLOF84 : TOO MANY SEGMENTS : ISEG =%10d", i);
        EXPECT_EQ(listing_lines::count_lines(l, line), 1) << i;
    }
    EXPECT_EQ(find_prefix(l, " *** WARNING : MLOF84 : TOO MANY SEGMENTS : ISEG =        21"), -1);
}

// A failing callee is -1: segmentation, growth, coefficients, the drag linearisation (unknown
// method), the buoyancy factor table.
TEST_F(FrequencyMemberLoads, CalleeFailuresAreMinusOne) {
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        step(9.0, 40.0);
        pipe({0, 0, 0}, {0, 0, 40});
        CARD_COUNTS.MGRW = 1;
        g_getseg_status = c == 0 ? -1 : 0;
        g_getmgr_status = c == 1 ? -1 : 0;
        g_chyd_status = c == 2 ? -1 : 0;
        RUN_CONTROL.LINMET = c == 3 ? 3 : 1;
        MEMBER_STATE.IBELM = c == 4 ? 2 : 1;
        EXPECT_EQ(mlof84(), -1);
        const auto l = listing();
        const long at = find_line(l, " *** ERROR RETURN FROM MLOF84");
        ASSERT_GE(at, 0);
        EXPECT_EQ(l[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -1");
        if (c == 3) {
            EXPECT_GE(find_line(l, "     UNKNOWN LINEARIZATION METHOD, LINMET=  3"), 0);
        }
        open_listing();
    }
}

// Traces at print level 9: entry, inputs, buoyancy, segmentation, every point, the totals, exit.
TEST_F(FrequencyMemberLoads, TracesAtLevelNine) {
    step(9.0, 40.0);
    pipe({0, 0, 0}, {0, 0, 40});
    g_cm = 2.0f;
    g_nseg = 2;
    LISTING_CONTROL.PRINT_LEVEL = 9;
    ASSERT_EQ(mlof84(), 0);
    const auto l = listing();
    const std::vector<std::string> in_order = {
        " ENTERING SUBROUTINE MLOF84", "    WITH COMMON INPUT PARAMETERS:", "    XP1: ", "    XLENG=",
        "    MLOF84: BUOYI: ",         "    MLOF84: NSEG=  2 SLENG=",       "    MLOF84: ISEG=  1 XYZS: ",
        "    MLOF84: HMGRW=",          "    MLOF84: DS_INERT=",             "    MLOF84: ISEG=  3 XYZS: ",
        "    MLOF84: CFMWAV: ",        "            CXMWAV: ",              "    MLOF84: FCM: ",
        "    MLOF84: BUOYF: ",         "    MLOF84: CWLOAD: ",              "            CWMOMT: ",
        "    MLOF84: VCLOAD: ",        "    MLOF84: VBLOAD: ",              " LEAVING SUBROUTINE MLOF84"};
    std::size_t from = 0;
    for (const auto& p : in_order) {
        auto it = std::find_if(l.begin() + static_cast<long>(from), l.end(),
                               [&](const std::string& s) { return s.rfind(p, 0) == 0; });
        ASSERT_NE(it, l.end()) << p;
        from = static_cast<std::size_t>(it - l.begin());
    }
    EXPECT_GE(find_line(l, "    XLENG= 40.00     DIA= 1.200     RO= 1025.     G= 9.810    "), 0);
}

}  // namespace
