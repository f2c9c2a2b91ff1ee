// Time-simulation member driver on the FFT sea, in a sea of one wave component: step forces against
// linear wave theory, the still-water band, the crossing point of vertical and inclined members, a
// calm sea and the crossing-search failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "../../frame/listing_lines.hpp"
#include "../../waves/listing_fixture.hpp"
#include "frame/depth_table.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/load_switches.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/simulation_control.hpp"
#include "frame/unit_factors.hpp"
#include "impact/constrained_wave_arrays.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_switches.hpp"
#include "impact/load_time_vector.hpp"
#include "loads/drivers/fft_member_driver.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/load_totals.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "structure/structure_member_arrays.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/newwave_settings.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/step_series_arrays.hpp"
#include "waves/irregular_sea_arrays.hpp"
#include "waves/seain_fft_state.hpp"
#include "waves/sea_state_lists.hpp"
#include "waves/wave_number.hpp"

using namespace tuvel;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double RHO = 1025.0, G = 9.81;

float g_cd = 0.0f, g_cm = 0.0f;
int g_getseg_calls = 0;

void fake_chyd84(std::span<const float, 3>, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR) {
    MemberStateBlock& ms = MEMBER_STATE;
    ms.CD1 = ms.CD3 = g_cd;
    ms.CM1 = ms.CM3 = g_cm;
    ms.CD2 = ms.CM2 = 0.0f;
    DIAI = DIAD = ms.DIA;
    ISCD = ISCM = -1;
    IERR = 0;
}

void fake_getseg(int, int, int, int, std::span<const float, 3>, float, float, std::span<const float>, float, int& NSEG,
                 int& IERR) {
    ++g_getseg_calls;
    NSEG = 4;
    IERR = 0;
}

void no_clip(int& IERR) { IERR = 0; }

// Scripted impact: the member is in the zone, steps 3 to 7 are asked for, steps 3 to 5 lie inside the
// impact with force (1000 t, 0, -50) and moment (0, 20, 0), step 6 lies after it.
int g_second_status = 0, g_record_status = 0, g_records = 0, g_first = 3;
std::vector<float> g_times;

void impact_evaluate(std::span<const float, 3>, std::span<const float, 3>, const int&, int& status) {
    IMPACT_FORCE_DATA.MEMber_is_in_impact_zone = -1;
    status = 0;
}
void impact_range(const float&, const float&, const int&, int& first, int& last, int& status) {
    first = g_first;
    last = 7;
    status = 0;
}
void impact_force(const int&, const float& t, std::span<const float, 9>, std::span<const float, 9>,
                  std::span<const float, 3>, std::span<float, 3> F, std::span<float, 3> q, std::span<float, 3> M,
                  int& state, int& status2) {
    g_times.push_back(t);
    const int k = static_cast<int>(std::lround(t / MEMBER_STATE.DELTAT)) + 1;
    state = k <= 5 ? 0 : 1;
    F[0] = 1000.0f * t;
    F[1] = 0.0f;
    F[2] = -50.0f;
    q[0] = q[1] = q[2] = 1.0f;
    M[0] = M[2] = 0.0f;
    M[1] = 20.0f;
    status2 = k == 4 ? g_second_status : 0;
}
void impact_record(std::span<const float, 3>, const int&, const float&, std::span<const float, 9>, int& status) {
    ++g_records;
    status = g_record_status;
}

class FftMemberDriver : public waves_test::ListingTest {
protected:
    int n = 10, N = 1024, NF = 513, j = 0;
    float dt = 0.5f, dw = 0.0f, d = 50.0f, A = 1.0f, phase = 0.7f;
    int nstep = 60;

    void SetUp() override {
        ListingTest::SetUp();
        SEASTS = {};
        SEASTS(SEASTS_BLOCKAGE) = -1.0f;
        SEASTS(SEASTS_KIN_REDUCTION) = -1.0f;
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_SWITCHES = LoadSwitchesBlock{};
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        MACCAMY_FUCHS_SWITCH = MacCamyFuchsSwitchBlock{};
        FFT_KINEMATICS_SWITCHES = FftKinematicsSwitchesBlock{};
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        CONSTRAINED_WAVE_ARRAYS = ConstrainedWaveArraysBlock{};
        NEWWAVE_SETTINGS = NewwaveSettingsBlock{};
        NEWWAVE_SETTINGS.MWIA_COUNT = 1;
        NEWWAVE_CARD_DEFAULTS();
        RUN_CONTROL = RunControlBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        MEMBER_DRIVER_CALLEES.CHYD84 = fake_chyd84;
        MEMBER_DRIVER_CALLEES.GETSEG = fake_getseg;
        MEMBER_DRIVER_CALLEES.BINT84 = no_clip;
        g_cd = g_cm = 0.0f;
        g_getseg_calls = 0;
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1, 1, 11);
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 100.0f;
        sea(10, 0.5f, 50.0f, 8.0f, 1.0f);
    }
    void TearDown() override {
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        FFT_DRIVER_IMPACT_CALLEES = FftDriverImpactCallees{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.clear();
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 0.0f;
        for (int c = 1; c <= 10; ++c) STEP_SERIES_ARRAYS.vector(c).clear();
        TIME_STEP_LOAD_TOTALS = TimeStepLoadTotalsBlock{};
        ListingTest::TearDown();
    }

    // A sea of one line of amplitude amp and period T (0: calm) travelling along global x, on the FFT
    // grid of exponent n_ and step dt_ in depth d_; load steps equal to the sea's step.
    void sea(int n_, float dt_, float d_, float T, float amp) {
        n = n_;
        N = 1 << n;
        NF = N / 2 + 1;
        dt = dt_;
        d = d_;
        A = amp;
        dw = (6.2831855f / (2.0f * dt)) / static_cast<float>(N / 2);
        IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
        a = IrregularSeaArraysBlock{};
        a.NF = NF;
        a.NELDIR = 1;
        a.NSPEC = 1;
        a.COMPONENT_PHASES.assign(static_cast<std::size_t>(NF), 0.0f);
        a.COMPONENT_SPECTRA.assign(static_cast<std::size_t>(NF), 0.0f);
        a.WAVE_NUMBERS.assign(static_cast<std::size_t>(NF), 0.0f);
        a.WAVE_NUMBER_DEPTHS.assign(static_cast<std::size_t>(NF), 0.0f);
        a.SPECTRUM_FREQUENCIES.assign(static_cast<std::size_t>(NF), 0.0f);
        a.MACCAMY_FUCHS_COLUMN.assign(static_cast<std::size_t>(NF), 1.0f);
        a.COMPONENTS_IN_USE = NF;
        for (int i = 1; i <= NF; ++i) {
            const float omega = static_cast<float>(i - 1) * dw;
            float k = 0.0f;
            int it = 0;
            WK906(omega, k, 9.81f, d, 0.0f, it);
            a.WAVE_NUMBERS[static_cast<std::size_t>(i - 1)] = k;
            a.WAVE_NUMBER_DEPTHS[static_cast<std::size_t>(i - 1)] = k * d;
            a.SPECTRUM_FREQUENCIES[static_cast<std::size_t>(i - 1)] = omega;
        }
        a.OMEGA_GRID = a.SPECTRUM_FREQUENCIES;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_DATA.NSPEC = 1;
        IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR = 1;
        IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 4.0f * amp / std::sqrt(2.0f) * (T > 0.0f ? 1.0f : 0.0f);
        WATER_DEPTH_STATE.DEPTH = d;
        SEAIN_FFT_STATE.NEXP = n;
        SEAIN_FFT_STATE.DT = dt;
        int status = 0;
        SETSIM(5, status);
        ASSERT_EQ(status, 0);
        if (T > 0.0f) {
            j = 1 + static_cast<int>(std::lround(2 * PI / T / dw));
            a.spectrum(j, 1, 1) = amp * amp / (2.0f * dw);
            a.phase(j, 1, 1) = phase;
        }
        SEASTS(SEASTS_TIME_STEP) = dt;
        MEMBER_STATE.T0 = 0.0f;
        MEMBER_STATE.DELTAT = dt;
        SEA_STEP_STATE.NSTEP = nstep;
        STEP_SERIES_ARRAYS_ALLOCATE(nstep, status);
        ASSERT_EQ(status, 0);
        // The load summary's step totals, which the drivers add to with the series.
        for (std::vector<float>* v : {&TIME_STEP_LOAD_TOTALS.LX, &TIME_STEP_LOAD_TOTALS.LY, &TIME_STEP_LOAD_TOTALS.LZ,
                                      &TIME_STEP_LOAD_TOTALS.MX, &TIME_STEP_LOAD_TOTALS.MY, &TIME_STEP_LOAD_TOTALS.MZ})
            v->assign(static_cast<std::size_t>(nstep), 0.0f);
    }
    // Closed-form kinematics of the line at (x, z) and step i: elevation, u, w, a_x, a_z.
    std::array<double, 5> airy(double x, double z, int i) const {
        const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
        const double k = a.WAVE_NUMBERS[static_cast<std::size_t>(j - 1)], kd = k * d, w = (j - 1) * static_cast<double>(dw);
        const double ch = kd > 6.28 ? std::exp(k * (z - d)) : std::cosh(k * z) / std::sinh(kd);
        const double sh = kd > 6.28 ? std::exp(k * (z - d)) : std::sinh(k * z) / std::sinh(kd);
        const double arg = 2 * PI * (j - 1) * (i - 1) / N - k * x - phase;
        return {A * std::cos(arg), A * w * ch * std::cos(arg), -A * w * sh * std::sin(arg),
                -A * w * w * ch * std::sin(arg), -A * w * w * sh * std::cos(arg)};
    }
    // Member 1 from p1 to p2 (z from the sea bed), diameter D; member axes x = N1, y along the member.
    static void member(std::array<float, 3> p1, std::array<float, 3> p2, float D) {
        MemberStateBlock& ms = MEMBER_STATE;
        MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
        mk = MemberKinematicsBlock{};
        std::array<double, 3> e{};
        double L = 0.0;
        for (int k = 0; k < 3; ++k) {
            e[static_cast<std::size_t>(k)] = static_cast<double>(p2[static_cast<std::size_t>(k)]) - p1[static_cast<std::size_t>(k)];
            L += e[static_cast<std::size_t>(k)] * e[static_cast<std::size_t>(k)];
        }
        L = std::sqrt(L);
        for (double& x : e) x /= L;
        std::array<double, 3> n1{1.0, 0.0, 0.0};
        const double h = std::sqrt(e[0] * e[0] + e[1] * e[1]);
        if (h > 1e-9) n1 = {e[1] / h, -e[0] / h, 0.0};
        const std::array<double, 3> n2{n1[1] * e[2] - n1[2] * e[1], n1[2] * e[0] - n1[0] * e[2],
                                       n1[0] * e[1] - n1[1] * e[0]};
        for (int c = 1; c <= 3; ++c) {
            const auto u = static_cast<std::size_t>(c - 1);
            ms.ROTM(1, c) = static_cast<float>(n1[u]);
            ms.ROTM(2, c) = static_cast<float>(e[u]);
            ms.ROTM(3, c) = static_cast<float>(n2[u]);
            for (int r = 1; r <= 3; ++r) ms.TRANS(r, c) = r == c ? 1.0f : 0.0f;
        }
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) ms.ROTINV(r, c) = ms.ROTM(c, r);
        for (int k = 1; k <= 3; ++k) {
            ms.P1(k) = p1[static_cast<std::size_t>(k - 1)];
            ms.P2(k) = p2[static_cast<std::size_t>(k - 1)];
        }
        ms.P1P2 = mk.LENGTH = static_cast<float>(L);
        ms.DIA = D;
        ms.IBELM = 1;
        ms.MEMBER_INDEX = 1;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.assign(1, D);
        MEMBER_LOAD_TOTALS.GROSS_AREA = static_cast<float>(PI * D * D / 4.0);
    }
    static int detl84_fft() {
        int status = 77;
        DETL84_FFT(status);
        return status;
    }
    static float total(int c, int i) { return STEP_SERIES_ARRAYS.at(c, i); }
};

// A horizontal member across the wave, wholly below the troughs: every step force is Le (rho C_M A a +
// 1/2 rho C_D D v|v|) with the linear-theory velocity v and acceleration a at its depth, plus the
// buoyancy.
TEST_F(FftMemberDriver, SubmergedHorizontalMemberFollowsLinearTheory) {
    struct Case {
        float cd, cm;
    };
    for (const Case c : {Case{0.0f, 2.0f}, Case{1.0f, 0.0f}, Case{0.8f, 1.7f}}) {
        SCOPED_TRACE(c.cd);
        for (int k = 1; k <= 6; ++k) std::fill(STEP_SERIES_ARRAYS.vector(k).begin(), STEP_SERIES_ARRAYS.vector(k).end(), 0.0f);
        g_cd = c.cd;
        g_cm = c.cm;
        const double D = 1.5, Le = 8.0, z = 30.0;
        member({0, -4, 30}, {0, 4, 30}, static_cast<float>(D));
        ASSERT_EQ(detl84_fft(), 0);
        const double area = PI * D * D / 4.0;
        // Morison with the normal velocity (u, w) of the member.
        auto force = [&](int i) {
            const auto w = airy(0.0, z, i);
            const double speed = std::hypot(w[1], w[2]);
            return std::array<double, 2>{Le * (RHO * c.cm * area * w[3] + 0.5 * RHO * c.cd * D * w[1] * speed),
                                         Le * (RHO * c.cm * area * w[4] + 0.5 * RHO * c.cd * D * w[2] * speed)};
        };
        double peak = 0.0;
        for (int i = 1; i <= nstep; ++i) peak = std::max({peak, std::abs(force(i)[0]), std::abs(force(i)[1])});
        const double buoyancy = RHO * G * area * Le;
        for (int i = 1; i <= nstep; ++i) {
            const auto F = force(i);
            ASSERT_NEAR(total(1, i), F[0], 1e-5 * peak) << "step " << i;
            ASSERT_NEAR(total(2, i), 0.0, 1e-5 * peak) << "step " << i;
            ASSERT_NEAR(total(3, i), buoyancy + F[1], 1e-5 * (peak + buoyancy)) << "step " << i;
        }
    }
}

// A large vertical cylinder with the MacCamy-Fuchs option: every step's inertia force is that of
// the plain Morison force scaled by C_MF(ka) / C_M, C_MF = 4 / (pi (ka)^2 |H1'(ka)|).
TEST_F(FftMemberDriver, MacCamyFuchsScalesTheInertiaOfALargeCylinder) {
    g_cm = 2.0f;
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    HYDRODYNAMIC_CARDS.MFPR = 5.0f;
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    std::array<std::vector<float>, 2> fx;
    for (int opt4 : {0, 1}) {
        RUN_CONTROL.OPTI(4) = opt4;
        IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS.assign(static_cast<std::size_t>(3 * NF), 0.0f);
        std::fill(STEP_SERIES_ARRAYS.vector(1).begin(), STEP_SERIES_ARRAYS.vector(1).end(), 0.0f);
        member({0, 0, 5}, {0, 0, 30}, 10.0f);
        MEMBER_STATE.THETA = static_cast<float>(PI / 2.0);
        ASSERT_EQ(detl84_fft(), 0);
        fx[static_cast<std::size_t>(opt4)] = STEP_SERIES_ARRAYS.vector(1);
    }
    const double ka = IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS[static_cast<std::size_t>(j - 1)] * 5.0;
    const double j1p = std::cyl_bessel_j(0.0, ka) - std::cyl_bessel_j(1.0, ka) / ka;
    const double y1p = std::cyl_neumann(0.0, ka) - std::cyl_neumann(1.0, ka) / ka;
    const double cmf = 4.0 / (PI * ka * ka * std::sqrt(j1p * j1p + y1p * y1p));
    ASSERT_GT(std::abs(cmf - 2.0), 0.02) << "the factor must show";
    double peak = 0.0;
    for (float v : fx[0]) peak = std::max(peak, std::abs(static_cast<double>(v)));
    ASSERT_GT(peak, 0.0);
    for (int i = 0; i < nstep; ++i)
        ASSERT_NEAR(fx[1][static_cast<std::size_t>(i)], fx[0][static_cast<std::size_t>(i)] * cmf / 2.0, 1e-4 * peak)
            << "step " << i + 1;
}

// A member named by an MPRT card with a sea state keeps its force history on the first pass; past
// MAXMEM members the warning is written and nothing more is kept.
TEST_F(FftMemberDriver, SavedMemberHistoryAndItsBound) {
    g_cm = 2.0f;
    RUN_CONTROL.FIRST_PASS = 1;
    MEMBER_CARD_COUNTS.MPRT = 2;
    for (const int maxmem : {5, 0}) {
        SCOPED_TRACE(maxmem);
        IRREGULAR_SEA_DATA.MAXMEM = maxmem;
        MEMBER_STATE.NUMMEM = 0;
        for (int c = 1; c <= 9; ++c) std::fill(STEP_SERIES_ARRAYS.vector(c).begin(), STEP_SERIES_ARRAYS.vector(c).end(), 0.0f);
        std::fill(STEP_SERIES_ARRAYS.vector(7).begin(), STEP_SERIES_ARRAYS.vector(7).end(), 99.0f);
        member({0, -4, 30}, {0, 4, 30}, 1.0f);
        MEMBER_STATE.IMPRT(1, 1) = 0;
        MEMBER_STATE.IMPRT(1, 2) = 1;
        ASSERT_EQ(detl84_fft(), 0);
        EXPECT_EQ(MEMBER_STATE.NUMMEM, 1);
        for (int i = 1; i <= nstep; ++i) {
            if (maxmem > 0) ASSERT_EQ(total(7, i), total(1, i)) << "step " << i;
            else ASSERT_EQ(total(7, i), 99.0f) << "step " << i;
        }
    }
    const auto lines = listing();
    EXPECT_EQ(listing_lines::count_lines(lines, "       *** WARNING *** NO MORE SPACE FOR SAVING OF MEMBER LOAD HISTORY: "), 1);
    EXPECT_EQ(listing_lines::count_lines(lines, "                    NUMMEM =   1  MAXMEM =   0"), 1);
}

// Parseval: with C_D 0 in a random sea, the variance of the force history over a whole FFT period
// is (rho C_M A Le)^2 times the sum of S_j (omega_j^2 cosh(k_j z) / sinh(k_j d))^2 dw.
TEST_F(FftMemberDriver, InertiaForceVarianceIsTheSpectralSum) {
    nstep = N;
    sea(10, 0.5f, 50.0f, 0.0f, 0.0f);
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 3.0f;
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    unsigned seed = 5;
    const double wp = 2 * PI / 9.0;
    for (int i = 2; i <= NF; ++i) {
        const double w = (i - 1) * static_cast<double>(dw);
        a.spectrum(i, 1, 1) = static_cast<float>(5.0 / 16.0 * 9.0 * std::pow(wp, 4) / std::pow(w, 5) *
                                                 std::exp(-1.25 * std::pow(wp / w, 4)) *
                                                 std::pow(3.3, std::exp(-std::pow(w - wp, 2) / (2 * 0.08 * 0.08 * wp * wp))));
        seed = seed * 1103515245u + 12345u;
        a.phase(i, 1, 1) = static_cast<float>((seed >> 8) % 100000) * 6.2831855f / 100000.0f;
    }
    g_cm = 2.0f;
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    const double D = 1.2, Le = 8.0, z = 30.0;
    member({0, -4, 30}, {0, 4, 30}, static_cast<float>(D));
    ASSERT_EQ(detl84_fft(), 0);
    double want = 0.0;
    for (int i = 2; i <= NF; ++i) {
        const double k = a.WAVE_NUMBERS[static_cast<std::size_t>(i - 1)], kd = k * d, w = (i - 1) * static_cast<double>(dw);
        const double H = w * w * (kd > 6.28 ? std::exp(k * (z - d)) : std::cosh(k * z) / std::sinh(kd));
        want += (i == NF ? 0.5 : 1.0) * a.spectrum(i, 1, 1) * H * H * dw;
    }
    const double c = RHO * 2.0 * PI * D * D / 4.0 * Le;
    want *= c * c;
    double mean = 0.0, square = 0.0;
    for (int i = 1; i <= N; ++i) {
        mean += total(1, i);
        square += static_cast<double>(total(1, i)) * total(1, i);
    }
    mean /= N;
    EXPECT_NEAR(square / N - mean * mean, want, 1e-4 * want);
}

// With a constrained wave the still-water band is not used: a member above the band whose ends the
// crests reach takes loads on those steps only, and is skipped on the others.
TEST_F(FftMemberDriver, ConstrainedWaveSeaIgnoresTheBand) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 0.1f;   // a band far below the crests of the amplitude-1 line
    member({0, -1, 50.6f}, {0, 1, 50.6f}, 0.5f);
    ASSERT_EQ(detl84_fft(), 0);
    for (int i = 1; i <= nstep; ++i) ASSERT_EQ(total(3, i), 0.0f) << "above the band: skipped";
    CONSTRAINED_WAVE_SETTINGS.OPT = 1;   // not active: the sea itself is unchanged
    ASSERT_EQ(detl84_fft(), 0);
    const double area = PI * 0.25 / 4.0;
    int wet = 0;
    for (int i = 1; i <= nstep; ++i) {
        const double eta = airy(0.0, 50.6, i)[0];
        if (d + eta > 50.6 + 1e-3) {
            ++wet;
            ASSERT_NEAR(total(3, i), RHO * G * area * 2.0, 1e-4 * RHO * G * area * 2.0) << "step " << i;
        } else if (d + eta < 50.6 - 1e-3) {
            ASSERT_EQ(total(3, i), 0.0f) << "step " << i;
        }
    }
    EXPECT_GT(wet, 0);
}

// A member wholly above the band: no loads on any step and the load routine is never reached.
TEST_F(FftMemberDriver, MemberAboveTheBandTakesNothing) {
    member({0, 0, 60}, {5, 0, 62}, 1.0f);
    g_cm = 2.0f;
    ASSERT_EQ(detl84_fft(), 0);
    EXPECT_EQ(g_getseg_calls, 0);
    for (int c = 1; c <= 6; ++c)
        for (int i = 1; i <= nstep; ++i) ASSERT_EQ(total(c, i), 0.0f);
}

// A vertical member through the surface is cut at its surface level without a search: its buoyancy
// is that of the column below the instantaneous surface.
TEST_F(FftMemberDriver, VerticalCrossingMemberIsCutAtItsSurface) {
    const double D = 2.0, z1 = 40.0;
    member({3, 0, 40}, {3, 0, 58}, static_cast<float>(D));
    NEWWAVE_SETTINGS.ITERATION_LIMIT = 1;   // no search would survive a second trial
    ASSERT_EQ(detl84_fft(), 0);
    const double area = PI * D * D / 4.0;
    for (int i = 1; i <= nstep; ++i) {
        const double wet = d + airy(3.0, z1, i)[0] - z1;
        ASSERT_NEAR(total(3, i), RHO * G * area * wet, 2e-5 * RHO * G * area * wet) << "step " << i;
    }
}

// An inclined member through the surface: the search ends within the elevation tolerance on the
// surface of the last step.
TEST_F(FftMemberDriver, InclinedCrossingMemberIsCutOnTheSurface) {
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        NEWWAVE_SETTINGS.OPTION = method;
        member({-10, 0, 35}, {10, 0, 60}, 1.0f);
        ASSERT_EQ(detl84_fft(), 0);
        const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
        // End 1 is wet: the cut end 2 lies on the surface of step nstep.
        const double x = mk.XP2(1), z = mk.XP2(3);
        EXPECT_NEAR(z, d + airy(x, z, nstep)[0], 2e-3) << "method " << method;
        EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH + MEMBER_STATE.DIST2, MEMBER_KINEMATICS.LENGTH, 1e-4);
        EXPECT_EQ(MEMBER_END_WET(1), -1);
        EXPECT_EQ(MEMBER_END_WET(2), 0);
    }
}

// A calm sea cuts a crossing member at still water.
TEST_F(FftMemberDriver, CalmSeaCutsAtStillWater) {
    sea(10, 0.5f, 50.0f, 0.0f, 0.0f);
    member({0, 0, 40}, {0, 20, 60}, 1.0f);
    ASSERT_EQ(detl84_fft(), 0);
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(3), 50.0f, 1e-4);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, 0.5f * MEMBER_KINEMATICS.LENGTH, 1e-4);
    const double area = PI / 4.0, wet = 10.0 * std::sqrt(2.0);
    // The distributed buoyancy of the inclined wet part and its end pressure together: Archimedes.
    EXPECT_NEAR(total(3, 1), RHO * G * area * wet, 1e-5 * RHO * G * area * wet);
}

// An iteration limit below 1 fails every crossing step with -2 and the advice on the MWIA card.
TEST_F(FftMemberDriver, IterationLimitZeroFailsWithAdvice) {
    NEWWAVE_SETTINGS.ITERATION_LIMIT = 0;
    member({-10, 0, 35}, {10, 0, 60}, 1.0f);
    ASSERT_EQ(detl84_fft(), -2);
    const auto lines = listing();
    const long at = listing_lines::find_line(lines, " *** ERROR RETURN FROM DETL84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -2");
    EXPECT_GE(listing_lines::find_line(lines, "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION POINT BETWEEN MEMBER "
                                              "AND WATER SURFACE"),
              0);
    EXPECT_GE(listing_lines::find_line(lines, "     CONSIDER USING MWIA COMMAND TO MODIFY INTERSECTION ALGORITHM PARAMETERS"),
              0);
}

// Without an MWIA card the search takes the card's defaults, whatever the settings block holds.
TEST_F(FftMemberDriver, NoMwiaCardTakesTheDefaults) {
    NEWWAVE_SETTINGS = NewwaveSettingsBlock{};
    member({-10, 0, 35}, {10, 0, 60}, 1.0f);
    ASSERT_EQ(detl84_fft(), 0);
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    EXPECT_NEAR(mk.XP2(3), d + airy(mk.XP2(1), mk.XP2(3), nstep)[0], 2e-3);
}

// A coefficient that is not a number ends the member with -4, passed on as it is; nothing of the
// failing step reaches the load history.
TEST_F(FftMemberDriver, NotANumberIsPassedOnAsMinusFour) {
    g_cm = std::numeric_limits<float>::quiet_NaN();
    member({0, -4, 30}, {0, 4, 30}, 1.0f);
    ASSERT_EQ(detl84_fft(), -4);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(total(c, 1), 0.0f);
    const auto lines = listing();
    EXPECT_GE(listing_lines::find_line(lines, " *** ERROR RETURN FROM MLOA84"), 0);
    const long at = listing_lines::find_line(lines, " *** ERROR RETURN FROM DETL84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -4");
}

// Impact forces of a step are added to the load history in the element of that step, with the
// Morison loads; a non-finite impact force stops the member with -4, a failing impact record the
// pass with -1.
TEST_F(FftMemberDriver, ImpactForcesJoinTheirStepsAndFailuresStop) {
    FFT_DRIVER_IMPACT_CALLEES.IMPACT_MEMBER_EVALUATE = impact_evaluate;
    FFT_DRIVER_IMPACT_CALLEES.IMPACT_STEP_RANGE = impact_range;
    FFT_DRIVER_IMPACT_CALLEES.IMPACT_FORCE_AT_TIME = impact_force;
    FFT_DRIVER_IMPACT_CALLEES.IMPACT_LOAD_RECORD = impact_record;
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
    TIMe_vec_load.clear();
    for (int i = 1; i <= nstep; ++i) TIMe_vec_load.push_back((i - 1) * 0.5);
    RUN_CONTROL.WRITE_LOADS = 0;
    g_cm = 2.0f;
    member({0, -4, 30}, {0, 4, 30}, 1.0f);
    // The Morison loads alone first.
    IMPACT_SWITCHES.IMPACT_FLAG = 0;
    ASSERT_EQ(detl84_fft(), 0);
    std::array<std::vector<float>, 6> plain;
    for (int c = 1; c <= 6; ++c) plain[static_cast<std::size_t>(c - 1)] = STEP_SERIES_ARRAYS.vector(c);
    for (int c = 1; c <= 6; ++c) std::fill(STEP_SERIES_ARRAYS.vector(c).begin(), STEP_SERIES_ARRAYS.vector(c).end(), 0.0f);
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    g_times.clear();
    ASSERT_EQ(detl84_fft(), 0);
    EXPECT_EQ(g_times, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f})) << "steps 3 to 6, stopping after the impact";
    for (int i = 1; i <= nstep; ++i) {
        const bool in = i >= 3 && i <= 5;
        const float t = static_cast<float>(i - 1) * 0.5f;
        ASSERT_NEAR(total(1, i), plain[0][static_cast<std::size_t>(i - 1)] + (in ? 1000.0f * t : 0.0f), 1e-2) << i;
        ASSERT_NEAR(total(3, i), plain[2][static_cast<std::size_t>(i - 1)] + (in ? -50.0f : 0.0f), 1e-2) << i;
        ASSERT_NEAR(total(5, i), plain[4][static_cast<std::size_t>(i - 1)] + (in ? 20.0f : 0.0f), 1e-2) << i;
    }
    EXPECT_EQ(g_records, 0) << "no records without the loads file";

    g_second_status = -4;
    ASSERT_EQ(detl84_fft(), -4);
    g_second_status = 0;

    RUN_CONTROL.WRITE_LOADS = 1;
    g_record_status = -1;
    g_records = 0;
    ASSERT_EQ(detl84_fft(), -1);
    EXPECT_EQ(g_records, 1);
    g_record_status = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    IMPACT_SWITCHES = ImpactSwitchesBlock{};
    TIMe_vec_load.clear();
}

// A load instant beyond the simulated sea has no sample pair: -1 and the bounds line.
TEST_F(FftMemberDriver, InstantBeyondTheSeaFails) {
    MEMBER_STATE.T0 = static_cast<float>(N) * dt - 2.0f * dt;
    member({0, -4, 30}, {0, 4, 30}, 1.0f);
    ASSERT_EQ(detl84_fft(), -1);
    const auto lines = listing();
    const long at = listing_lines::find_line(lines, " *** ERROR RETURN FROM DETL84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -1");
}

}  // namespace
