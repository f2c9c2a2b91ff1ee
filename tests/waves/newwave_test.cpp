// NewWave: the crest and the shape against the spectrum's autocorrelation, the frozen profile, the
// sea-state fit, a single-component spectrum against linear theory (stretching, level moments,
// Doppler shift, spreading), the spectrum grid, the set-up from the NEWWAVE card and the failures.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "point_query_fixture.hpp"
#include "waves/newwave.hpp"
#include "waves/point_kinematics.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/spectrum_values.hpp"
#include "waves/theory_setups.hpp"
#include "waves/wave_spectra.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

constexpr double PI_D = std::numbers::pi;

// The arguments of one EVAKIN call that the tests vary, and its outputs.
struct Call {
    // The defaults describe a set-up call on the Pierson-Moskowitz spectrum (spectr 1) with the
    // unfrozen profile. Each test copies them and changes only what it needs.
    int iopt = 1, spectr = 1, freez = 1, idop = 0;
    float A = 10, TP = 14, gamma = 1, salpha = 0, theta = 0, depth = 100, us = 0, ds = 0, delta = 1;
    int nf = 100;
    // The band runs from 0.35 to 3.5 times the peak frequency, 0.025 to 0.25 for TP 14. The 14 is
    // written out, so a test that changes TP has to set the band as well.
    float fmin = 0.35f / 14, fmax = 3.5f / 14, xin = 0, tin = 0, offset = 0, zj = 0;
    // Both vectors need the same length, because only the size of tabw is passed on as the count.
    std::vector<float> tabw, tabs;
};
// All outputs start at 0, status included, so a value EVAKIN leaves alone reads as 0 here. A test
// for untouched outputs has to call EVAKIN directly.
struct Result {
    float tz = 0, L = 0, eta = 0, velx = 0, accx = 0, velz = 0, accz = 0;
    int status = 0;
};

// iopt 1 stores the set-up in NEWWAVE_STATE and also evaluates the point. iopt 2 (elevation) and 3
// (kinematics) reuse that stored state, so a test makes one iopt 1 call first and repeats it after
// changing a set-up input such as depth or salpha.
Result evakin(Call c) {
    Result r;
    EVAKIN(c.iopt, 0, c.spectr, c.freez, c.idop, 9.81f, c.A, c.TP, c.gamma, c.salpha, c.theta, c.depth, c.us, c.ds,
           c.delta, c.nf, c.fmin, c.fmax, c.xin, c.tin, c.offset, c.zj, static_cast<int>(c.tabw.size()), c.tabw, c.tabs,
           r.tz, r.L, r.eta, r.velx, r.accx, r.velz, r.accz, r.status);
    return r;
}

// Wave number of omega on the uniform current U: omega = sqrt(g k tanh(k d)) + k U.
double wave_number(double omega, double d, double U = 0) {
    // Bisection between 1e-9 and 50. It needs a left side that rises with k, which holds for U >=
    // 0. 200 halvings go far beyond double precision, so no convergence test is needed.
    double lo = 1e-9, hi = 50.0;
    for (int i = 0; i < 200; ++i) {
        const double k = 0.5 * (lo + hi);
        (std::sqrt(GRAVITY * k * std::tanh(k * d)) + k * U > omega ? hi : lo) = k;
    }
    return 0.5 * (lo + hi);
}

// Zero up-crossing period over peak period of the fit: TZ = TP / ratio(gamma).
double fit_ratio(double g) { return ((1.02643 * g + 11.4093) * g + 14.4671) / ((g + 8.7853) * g + 9.3257); }

// Simpson integral of f on [a, b] with n (even) intervals.
template <class F>
double simpson(F f, double a, double b, int n = 20000) {
    // With an odd n the 4, 2, 4 pattern would end on a 2 next to b and give a wrong integral
    // without any error.
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4 : 2) * f(a + i * h);
    return s * h / 3;
}

// SetUp clears the card counts after the base set-up, so a NEWWAVE card counted in one test is not
// seen by the next. The override does not touch NEWWAVE_STATE; tests that need it empty assign a
// fresh block.
class NewwaveTest : public PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        CARD_COUNTS = CardCountsBlock{};
    }
};

// One component: the table (w1, 0), (w2, 1), (w3, 0) on the frequency grid of NF 3.
constexpr float W1 = 0.5f, W2 = 0.6f, W3 = 0.7f;
// The three grid points span W1 to W3 evenly, so the middle one falls on W2: (0.5 + 0.7) / 2 =
// 0.6. The table is 0 at both ends, which leaves W2 as the only component with energy.
Call one_component(float depth) {
    Call c;
    c.spectr = 3;
    c.nf = 3;
    c.depth = depth;
    c.A = 2;
    // The band limits are plain frequencies while the table holds angular ones, hence the division
    // by 2 pi.
    c.fmin = W1 / 6.2831855f;
    c.fmax = W3 / 6.2831855f;
    c.tabw = {W1, W2, W3};
    c.tabs = {0, 1, 0};
    return c;
}

// Linear kinematics of amplitude A at omega (wave number k) and phase phi, at the depth factors of
// zs: (eta, u, du/dt, w, dw/dt).
std::array<double, 5> airy(double A, double omega, double k, double d, double zs, double phi) {
    double fc, fs;
    const double coth = 1 / std::tanh(k * d);
    // The two branches meet at zs = 0, where both give fc = coth(k d) and fs = 1. Above it each
    // factor continues along its tangent, with slope k for fc and k coth(k d) for fs, instead of
    // growing exponentially.
    if (zs <= 0) {
        fc = std::cosh(k * (d + zs)) / std::sinh(k * d);
        fs = std::sinh(k * (d + zs)) / std::sinh(k * d);
    } else {
        fc = coth + k * zs;
        fs = 1 + k * zs * coth;
    }
    // With phi = k x - omega t the time derivative of cos(phi) is +omega sin(phi), and that of
    // sin(phi) is -omega cos(phi). This sets the signs of the two accelerations.
    return {A * std::cos(phi), A * omega * fc * std::cos(phi), A * omega * omega * fc * std::sin(phi),
            A * omega * fs * std::sin(phi), -A * omega * omega * fs * std::cos(phi)};
}

void expect_airy(const Result& r, const std::array<double, 5>& e, const char* where) {
    // One tolerance serves all five values, scaled by the size of the wave. The added 1 keeps it
    // at 1e-5 or more where the terms pass through zero.
    const double scale = 1e-5 * (std::abs(e[0]) + std::abs(e[1]) + std::abs(e[2]) + 1);
    EXPECT_NEAR(r.eta, e[0], scale) << where;
    EXPECT_NEAR(r.velx, e[1], scale) << where;
    EXPECT_NEAR(r.accx, e[2], scale) << where;
    EXPECT_NEAR(r.velz, e[3], scale) << where;
    EXPECT_NEAR(r.accz, e[4], scale) << where;
}

}  // namespace

TEST_F(NewwaveTest, CrestAndShapeAreTheSpectrumsAutocorrelation) {
    Call c;
    // The crest sits where xin equals offset at tin 0. The loops below change only tin, so they
    // follow the elevation in time at the crest position.
    c.offset = c.xin = 35;
    c.zj = -10;
    const Result crest = evakin(c);
    ASSERT_EQ(crest.status, 0);
    EXPECT_NEAR(crest.eta, 10.0f, 1e-5);
    // Each component has phase 0 at the crest, so its sine terms vanish exactly and the comparison
    // needs no tolerance.
    EXPECT_EQ(crest.velz, 0.0f);
    EXPECT_EQ(crest.accx, 0.0f);

    // The Pierson-Moskowitz density over the band, integrated finely.
    const double tz = 14 / fit_ratio(1);
    // The peak follows from TZ, as in WAVESP, and not from 2 pi / TP: tz = 14 / 1.40771 = 9.945
    // gives wp = 0.44856, against 0.44880 from the peak period.
    const double wp = 4.4610615 / tz;
    // The constant factor of the density is left out because dividing by total cancels it; the
    // expected shape is then 1 at t = 0.
    auto pm = [&](double w) { return std::pow(w / wp, -5) * std::exp(-1.25 * std::pow(w / wp, -4)); };
    const double lo = 2 * PI_D * 0.35 / 14, hi = 2 * PI_D * 3.5 / 14;
    const double total = simpson(pm, lo, hi);
    c.iopt = 2;
    for (double t = 0; t <= 28; t += 0.7) {
        c.tin = static_cast<float>(t);
        const double expected = simpson([&](double w) { return pm(w) * std::cos(w * t); }, lo, hi) / total;
        EXPECT_NEAR(evakin(c).eta / 10.0, expected, 1e-3) << "t " << t;
    }
    // Fixed reference values of the same curve, independent of the integration above. The trough
    // lies near 0.4 TP, before the half period: -0.6552 at 0.401 against -0.5310 at 0.5.
    const struct { double t_tp, shape; } band[] = {{0.25, -0.2738}, {0.401, -0.6552}, {0.5, -0.5310}, {1, 0.2689}};
    for (const auto& b : band) {
        c.tin = static_cast<float>(b.t_tp * 14);
        EXPECT_NEAR(evakin(c).eta / 10.0, b.shape, 1e-3) << b.t_tp;
    }
}

TEST_F(NewwaveTest, FrozenProfileTravelsWithTheCelerity) {
    Call c;
    // freez 0 selects the frozen profile. It stays set in c, so the later iopt 2 calls use it too.
    c.freez = 0;
    ASSERT_EQ(evakin(c).status, 0);
    // C is valid only after the set-up call, which computes it from the sea state.
    const float C = NEWWAVE_STATE.C;
    c.iopt = 2;
    for (const auto& [x, t, dt] : {std::array<float, 3>{0, 0, 3}, {40, 2, 5}, {-60, 7, 1.5f}}) {
        c.xin = x;
        c.tin = t;
        const float here = evakin(c).eta;
        // A frozen shape depends on x - C t alone. Moving x by C dt while t advances by dt leaves
        // that unchanged, so both points must show the same elevation.
        c.xin = x + C * dt;
        c.tin = t + dt;
        EXPECT_NEAR(evakin(c).eta, here, 1e-4) << x << " " << t;
    }
}

TEST_F(NewwaveTest, SeaStateFitHeightCelerityAndLength) {
    // gamma 1: the Pierson-Moskowitz ratio (5 pi / 4)^(1/4).
    Call c;
    Result r = evakin(c);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(14 / r.tz, 1.40771, 1e-5);
    EXPECT_NEAR(14 / r.tz, std::pow(5 * PI_D / 4, 0.25), 1e-5);
    // The significant height is four times the root of m0, hence the division by 16.
    const double m0 = NEWWAVE_STATE.HS * NEWWAVE_STATE.HS / 16.0;
    EXPECT_NEAR(NEWWAVE_STATE.M0, m0, 1e-6 * m0);
    // The crest amplitude is tied to the sea state by A = sqrt(2 m0 ln(10800 / TZ)). For TZ 9.945
    // that is 1086 periods with a logarithm of 6.99, so A = 10 needs an HS of about 10.7.
    EXPECT_NEAR(std::sqrt(2 * m0 * std::log(10800 / r.tz)), 10.0, 1e-5);
    // Celerity and length belong to a wave of the zero-crossing period, not of the peak period 14.
    const double wz = 2 * PI_D / r.tz, kz = wave_number(wz, 100);
    EXPECT_NEAR(NEWWAVE_STATE.C, wz / kz, 1e-4 * wz / kz);
    EXPECT_NEAR(r.L, 2 * PI_D / kz, 1e-4 * 2 * PI_D / kz);

    // gamma 3.3: the spectral period of the JONSWAP shape (widths 0.07 and 0.09).
    c.spectr = 2;
    c.gamma = 3.3f;
    r = evakin(c);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(14 / r.tz, 1.28631, 1e-5);
    // u is omega over the peak frequency. power 0 gives the density and power 2 the integrand of
    // the second moment.
    auto shape = [](double u, int power) {
        const double s = u < 1 ? 0.07 : 0.09;
        return std::pow(u, -5 + power) * std::exp(-1.25 / std::pow(u, 4)) *
               std::pow(3.3, std::exp(-(u - 1) * (u - 1) / (2 * s * s)));
    };
    // Starting at 0.05 avoids the pole of u^-5 at 0 and loses nothing, since exp(-1.25 / 0.05^4)
    // is already 0 in double precision.
    const double m0j = simpson([&](double u) { return shape(u, 0); }, 0.05, 40, 400000);
    // This integrand falls only as u^-3, so about 1 / (2 * 40^2) = 3.1e-4 lies beyond the upper
    // limit. The 5e-4 tolerance below has to cover that as well as the error of the fit.
    const double m2j = simpson([&](double u) { return shape(u, 2); }, 0.05, 40, 400000);
    const double tp_over_tz = std::sqrt(m2j / m0j);   // with omega_p = 1: TP = 2 pi, TZ = 2 pi sqrt(m0 / m2)
    EXPECT_NEAR(14 / r.tz, tp_over_tz, 5e-4 * tp_over_tz);
}

TEST_F(NewwaveTest, OneComponentIsLinearTheory) {
    const float d = 30;
    Call c = one_component(d);
    Result r = evakin(c);
    ASSERT_EQ(r.status, 0);
    // A tabulated spectrum takes its period from its own component, 2 pi / 0.6 = 10.47, and not
    // from the TP of 14 still held in the call.
    EXPECT_NEAR(r.tz, 2 * PI_D / W2, 1e-5 * r.tz);
    const double k = wave_number(W2, d);
    // The points cover the crest, both sides of it and depths from just under still water to 1
    // above the bed at -30.
    for (const auto& [x, t, z] : {std::array<float, 3>{0, 0, -5}, {13, 2, -20}, {-40, 7, -0.5f}, {25, 3.3f, -29}}) {
        c.iopt = 3;
        c.xin = x;
        c.tin = t;
        c.zj = z;
        const double phi = k * x - W2 * t;
        expect_airy(evakin(c), airy(2, W2, k, d, z, phi), "below still water");
        c.zj = 1.5f;   // above still water: the linear continuation of the depth factors
        // The evaluation does not stop at the surface: for x 25 and t 3.3 the elevation is only
        // about 1.23, yet the kinematics at 1.5 must still follow the continuation.
        expect_airy(evakin(c), airy(2, W2, k, d, 1.5, phi), "above still water");
    }

    // Level moments: m0 = d_omega F^2, m1 = omega m0, m2 = omega^2 m0 at z(i) = -(101 - i) d / 100.
    const double dw = (W3 - W1) / 2.0;
    // Level 1 is the bed at z = -30 and level 101 is still water; level 77 lies at -24 * 0.3 =
    // -7.2.
    for (int i : {1, 30, 77, 101}) {
        const double z = -(101 - i) * d / 100.0;
        const double F = std::cosh(k * (d + z)) / std::sinh(k * d);
        // The moments use the table density of 1 as given, without scaling it to the crest
        // amplitude 2. With dw = 0.1, still water gives 0.1 coth^2(k d).
        const double m0 = dw * F * F;
        EXPECT_NEAR(NEWWAVE_LEVEL_MOMENTS.Z(i), z, 1e-5) << i;
        EXPECT_NEAR(NEWWAVE_LEVEL_MOMENTS.M0(i), m0, 1e-4 * m0) << i;
        EXPECT_NEAR(NEWWAVE_LEVEL_MOMENTS.M1(i), W2 * m0, 1e-4 * m0) << i;
        EXPECT_NEAR(NEWWAVE_LEVEL_MOMENTS.M2(i), W2 * W2 * m0, 1e-4 * m0) << i;
    }
    // Deep water (k d >= 20): F = e^(k z).
    c = one_component(1000);
    ASSERT_EQ(evakin(c).status, 0);
    // kd is the wave number at depth 1000, not the product k d. It is about 0.0367, so the product
    // is 36.7 and the deep-water form applies.
    const double kd = wave_number(W2, 1000);
    for (int i : {91, 101}) {
        const double z = -(101 - i) * 1000 / 100.0;
        const double m0 = dw * std::exp(2 * kd * z);
        EXPECT_NEAR(NEWWAVE_LEVEL_MOMENTS.M0(i), m0, 1e-4 * m0) << i;
    }
}

TEST_F(NewwaveTest, DeltaStretchingMovesOnlyPointsAboveTheStretchingDepth) {
    const float d = 30;
    Call c = one_component(d);
    c.delta = 0.3f;
    // The stretching depth is 0.54 * 2 = 1.08 below still water. It has to be set before the iopt
    // 1 call, as delta does.
    c.ds = 0.54f * c.A;
    ASSERT_EQ(evakin(c).status, 0);
    const double k = wave_number(W2, d);
    c.iopt = 3;
    c.xin = 3;   // near the crest: eta > 0
    const double phi = k * 3;
    // At x = 3 the phase is about 0.13, so eta is about 1.98 and the surface point is evaluated
    // near 0.6.
    const double eta = 2 * std::cos(phi);
    c.zj = static_cast<float>(eta);   // the surface point is evaluated at 0.3 eta
    expect_airy(evakin(c), airy(2, W2, k, d, 0.3 * eta, phi), "surface");
    c.zj = -c.ds;   // stays at the stretching depth
    expect_airy(evakin(c), airy(2, W2, k, d, -c.ds, phi), "stretching depth");
    c.zj = -8;   // deeper: unchanged
    expect_airy(evakin(c), airy(2, W2, k, d, -8, phi), "deeper");
}

TEST_F(NewwaveTest, DopplerShiftOfAUniformCurrent) {
    const float d = 30;
    Call c = one_component(d);
    c.idop = 1;
    c.us = 1;
    ASSERT_EQ(evakin(c).status, 0);
    // The following current lengthens the wave: k falls from about 0.0428 to 0.039, and the
    // frequency relative to the water is wi = 0.6 - 0.039 = 0.561.
    const double k = wave_number(W2, d, 1.0);
    const double wi = W2 - k * 1.0;
    // Index 2 is the middle grid point, the one that carries the energy.
    EXPECT_NEAR(NEWWAVE_STATE.K(2), k, 1e-5 * k);
    c.iopt = 3;
    c.xin = 11;
    c.tin = 4;
    c.zj = -6;
    // The phase advances with wi as well, so the profile is that seen by an observer moving with
    // the current.
    expect_airy(evakin(c), airy(2, wi, k, d, -6, k * 11 - wi * 4), "shifted");
    // An opposing current faster than any of these waves: no positive wave number.
    c = one_component(d);
    c.idop = 1;
    c.us = -40;
    EXPECT_EQ(evakin(c).status, -1);
}

TEST_F(NewwaveTest, SpreadingScalesTheHorizontalComponentsOnly) {
    Call c = one_component(30);
    c.iopt = 1;
    c.xin = 7;
    c.tin = 2;
    c.zj = -4;
    const Result plain = evakin(c);
    // SPREAD has to be read before the next call, because the set-up with salpha 0.5 overwrites
    // it.
    EXPECT_EQ(NEWWAVE_STATE.SPREAD, 1.0f);
    c.salpha = 0.5f;
    const Result spread = evakin(c);
    EXPECT_NEAR(NEWWAVE_STATE.SPREAD, 0.9014, 1e-4);
    EXPECT_NEAR(spread.velx, plain.velx * NEWWAVE_STATE.SPREAD, 1e-6);
    EXPECT_NEAR(spread.accx, plain.accx * NEWWAVE_STATE.SPREAD, 1e-6);
    // The vertical components and the elevation are not multiplied by the factor at all, so they
    // must match bit for bit.
    EXPECT_EQ(spread.velz, plain.velz);
    EXPECT_EQ(spread.accz, plain.accz);
    EXPECT_EQ(spread.eta, plain.eta);
}

TEST(SpectrumToGrid, InterpolatesInsideTheTableAndLeavesZeroOutside) {
    std::vector<float> gx(11);
    for (int i = 0; i < 11; ++i) gx[static_cast<std::size_t>(i)] = 0.5f * i;
    // The grid runs from 0 to 5 in steps of 0.5. In the second case the grid point 1.5 gets the 10
    // of the table point 1.2, where interpolation would give 13.75; the last table point, 3, still
    // counts as inside.
    struct Case {
        std::vector<float> tx, ty, expected;
    } const cases[] = {
        // First table point on the grid: its value exactly; linear between; 0 outside.
        {{1, 2, 4}, {10, 20, 0}, {0, 0, 10, 15, 20, 15, 10, 5, 0, 0, 0}},
        // First table point between grid points: the next grid point takes its value.
        {{1.2f, 2, 3}, {10, 20, 30}, {0, 0, 0, 10, 20, 25, 30, 0, 0, 0, 0}},
        // A table beyond the grid leaves it at 0.
        {{6, 7}, {1, 2}, std::vector<float>(11, 0.0f)},
    };
    for (const auto& c : cases) {
        // Filling with -1 shows whether the points outside the table are really written as 0 or
        // merely skipped.
        std::vector<float> gy(11, -1.0f);
        SPECTRUM_TO_GRID(static_cast<int>(c.tx.size()), 11, c.tx, c.ty, gx, gy);
        for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(gy[static_cast<std::size_t>(i)], c.expected[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(NewwaveTest, EvakinFailures) {
    Call c;
    c.nf = 202;
    Result r = evakin(c);
    EXPECT_EQ(r.status, -1);
    c.nf = 1;
    EXPECT_EQ(evakin(c).status, -1);
    // Both checks on nf come before the parameter block is printed, so the listing holds these two
    // lines and nothing else.
    EXPECT_EQ(listing(), (std::vector<std::string>{" NF IS GREATER THAN MAXFP IN EVAKIN", " NF IS LESS THAN 2 IN EVAKIN"}));
    // Another spectrum type: -1 without a message (after the parameter block).
    c.nf = 100;
    c.spectr = 4;
    const std::size_t before = listing().size();
    EXPECT_EQ(evakin(c).status, -1);
    const auto lines = listing();
    EXPECT_EQ(lines.size(), before + 7);
    // Modes 2 and 3 without a set-up: the zero integral, outputs unchanged.
    NEWWAVE_STATE = NewwaveStateBlock{};
    c.iopt = 3;
    int freez = 5, nf = 9, status = 0;
    // The outputs start at 7 so that an untouched value can be told from a computed 0. The evakin
    // helper would start them at 0.
    float ds = 1, delta = 1, tz = 0, L = 0, e = 7, vx = 7, ax = 7, vz = 7, az = 7;
    const float z = 0;
    EVAKIN(3, 0, 1, freez, 0, 9.81f, 10, 14, 1, z, z, 100, z, ds, delta, nf, z, z, z, z, z, z, 0, {}, {}, tz, L, e, vx,
           ax, vz, az, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ((std::array<float, 5>{e, vx, ax, vz, az}), (std::array<float, 5>{7, 7, 7, 7, 7}));
    EXPECT_EQ(listing().back().substr(0, 8), " RMZERO=");
}

TEST_F(NewwaveTest, SetupListsTheParameters) {
    ASSERT_EQ(evakin(Call{}).status, 0);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 7u);
    const char* labels[] = {"          NEWWAVE PARAMETERS :",
                            "             WAVE CREST AMPLITUDE    : A  =",
                            "             SIGNIFICANT WAVE HEIGHT : HS =",
                            "             ZERO UPCROSSING PERIOD  : TZ =",
                            "             APPARENT WAVE LENGTH    : L  =",
                            "             APPARENT WAVE CELERITY  : C  ="};
    // rfind with position 0 matches only at the start of the line, so this is a prefix test that
    // ignores the printed value.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(labels[i], 0), 0u) << lines[static_cast<std::size_t>(i)];
    // The label of this line is 43 characters long, so the number starts right after its equals
    // sign.
    EXPECT_EQ(std::stod(lines[1].substr(43)), 10.0);
}

namespace {

// A NEWWAVE card of the given spectrum type (stretching 0.5 A and 0.8, crest 25 along the wave).
void newwave_card(float type) {
    NewwaveCardBlock& card = NEWWAVE_CARD;
    // Value 1 is the spectrum type, 4 the stretching depth as a fraction of the amplitude, 5 the
    // delta factor and 11 the crest position. For amplitude 10 the depth becomes 0.5 * 10 = 5.
    const float values[11] = {type, 1, 1, 0.5f, 0.8f, 0, 0, 0, 0, 0, 25};
    for (int i = 1; i <= 11; ++i) card.NEWWAVE(i) = values[i - 1];
    // The count marks the card as present; with 0 NEWW83 returns -3.
    CARD_COUNTS.NEWW = 1;
}

}  // namespace

TEST_F(NewwaveTest, SetupKeepsPeriodLengthAndCrestAndTheQueriesFindTheCrest) {
    newwave_card(1);
    WATER_DEPTH_STATE.DEPTH = 100;
    set_wave_row(1, 8, 10, 14, 99, 0);
    int status = -9;
    NEWW83(1, status);
    ASSERT_EQ(status, 0);
    const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
    // Column 5 goes in as the peak period 14 and comes back as TZ, 9.945. A second NEWW83 call on
    // the same row would take that for a peak period, so the row has to be written again first.
    EXPECT_NEAR(row(1, 5), 14 / fit_ratio(1), 1e-4);
    EXPECT_EQ(row(1, 11), 10.0f);
    EXPECT_EQ(row(1, 12), 10.0f);
    EXPECT_EQ(row(1, 9), 99.0f);   // not written
    const double kz = wave_number(2 * PI_D / row(1, 5), 100);
    EXPECT_NEAR(row(1, 13), 2 * PI_D / kz, 1e-4 * row(1, 13));
    EXPECT_EQ(NEWWAVE_STATE.NF, 100);
    // The band is built from the peak period as given, before column 5 is replaced.
    EXPECT_NEAR(NEWWAVE_STATE.F(1), 0.35f / 14, 1e-7);
    EXPECT_NEAR(NEWWAVE_STATE.F(100), 3.5f / 14, 1e-6);
    EXPECT_EQ(NEWWAVE_STATE.DS, 5.0f);
    EXPECT_EQ(NEWWAVE_STATE.DELTA, 0.8f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(1), 0.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, 1), 0.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, 2), 10.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, 3), 0.0f);
    // The surface query at the crest position and time 0.
    MEMBER_STATE.TIME = 0;
    float zw = 0;
    int ierr = 0;
    WSUR84(std::array<float, 3>{25, 0, 100}, zw, ierr);
    EXPECT_EQ(ierr, 0);
    // Heights here count from the bed: depth 100 plus crest 10. The x of 25 is the crest position
    // from the card.
    EXPECT_NEAR(zw, 110.0f, 1e-4);
}

TEST_F(NewwaveTest, SetupTakesTheFrequencyRangeOfATabulatedSpectrum) {
    newwave_card(3);
    NewwaveCardBlock& card = NEWWAVE_CARD;
    const float w[5] = {0.3f, 0.4f, 0.5f, 0.6f, 0.9f}, s[5] = {0, 2, 5, 1, 0};
    card.OMEG(1) = card.DENS(1) = 4.6f;   // the count, to the nearest integer 5
    for (int i = 0; i < 5; ++i) {
        card.OMEG(i + 2) = w[i];
        card.DENS(i + 2) = s[i];
    }
    WATER_DEPTH_STATE.DEPTH = 60;
    set_wave_row(1, 8, 6, 12, 0, 0);
    int status = -9;
    NEWW83(1, status);
    ASSERT_EQ(status, 0);
    // The table ends set the band, 0.3 / 2 pi = 0.0477, where the rule for the other spectra would
    // start at 0.35 / 12 = 0.029.
    EXPECT_NEAR(NEWWAVE_STATE.F(1), 0.3f / 6.2831855f, 1e-7);
    EXPECT_NEAR(NEWWAVE_STATE.F(100), 0.9f / 6.2831855f, 1e-6);
    EXPECT_EQ(NEWWAVE_STATE.S(1), 0.0f);
    // A grid point between table points 2 and 3 is interpolated.
    const float f = NEWWAVE_STATE.OMEGA(30);
    ASSERT_TRUE(f > 0.4f && f < 0.5f);
    // Grid point 30 lies at 0.3 + 29 * 0.6 / 99 = 0.4758, so the density is 2 + 3 * 0.758 = 4.27.
    EXPECT_NEAR(NEWWAVE_STATE.S(30), 2 + 3 * (f - 0.4f) / 0.1f, 1e-4);
}

TEST_F(NewwaveTest, SetupFailures) {
    const std::string head = " *** ERROR RETURN FROM EVAI83";
    struct Case {
        int iwave;
        bool card;
        // count goes into OMEG(1) and matters for the tabulated type 3. 198 is one over the limit,
        // and a count of 1 is refused with the same message.
        float type, count;
        int status;
        std::vector<std::string> lines;
    } const cases[] = {
        {2, true, 1, 0, -2, {head, "     ERROR FLAG =    -2", "     ONLY ONE WAVE MAY BE SPECIFIED WHEN THIS WAVE THEORY IS USED"}},
        {1, false, 1, 0, -3, {head, "     ERROR FLAG =    -3",
                              "     THE CARD TYPE NEWWAVE MUST BE GIVEN IN THE INPUT DECK WHEN THE NEWWAVE THEORY IS USED"}},
        {1, true, 4, 0, -1, {head, "     ERROR FLAG =    -1", "     ERROR CALCULATING WAVE PARAMETERS"}},
        {1, true, 3, 198, -1, {" *** ERROR: NEWWAVE_CARD exceeds its limit of 197, index 198", head,
                               "     ERROR FLAG =    -1", "     ERROR CALCULATING WAVE PARAMETERS"}},
        {1, true, 3, 1, -1, {" *** ERROR: NEWWAVE_CARD exceeds its limit of 197, index 1", head,
                             "     ERROR FLAG =    -1", "     ERROR CALCULATING WAVE PARAMETERS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.iwave << " type " << c.type);
        NEWWAVE_STATE = NewwaveStateBlock{};
        // newwave_card sets the count to 1 in an earlier pass, so it is cleared here for the case
        // without a card.
        CARD_COUNTS.NEWW = 0;
        if (c.card) newwave_card(c.type);
        NEWWAVE_CARD.OMEG(1) = c.count;
        WATER_DEPTH_STATE.DEPTH = 100;
        set_wave_row(c.iwave, 8, 10, 14, 0, 0);
        const std::size_t before = listing().size();
        int status = 0;
        NEWW83(c.iwave, status);
        EXPECT_EQ(status, c.status);
        const auto lines = listing();
        // The listing grows over all cases, so only the lines added by this call are compared.
        std::vector<std::string> tail(lines.begin() + static_cast<long>(before), lines.end());
        // Type 4 fails only after the seven lines of the parameter block are out; the other cases
        // stop before printing it.
        if (c.type == 4) tail.erase(tail.begin(), tail.begin() + 7);   // the parameter block comes first
        EXPECT_EQ(tail, c.lines);
        EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(c.iwave, 13), 0.0f);   // nothing stored
    }
}

TEST(NewwaveSpectra, MomentsAndTheTwoSpectrumForms) {
    // S = 1 at 0, 1, 2: M0 = 2, M1 = 2, M2 = 3, M4 = 9.
    const std::vector<float> x = {0, 1, 2}, s = {1, 1, 1};
    float m0, m1, m2, m4, hs, tz, eps;
    SPECTRAL_MOMENTS(3, x, x, s, m0, m1, m2, m4, hs, tz, eps);
    // The values are those of the trapezoidal rule: M2 = (0 + 1) / 2 + (1 + 4) / 2 = 3, where the
    // exact integral is 8/3, and M4 = 1/2 + 17/2 = 9.
    EXPECT_EQ((std::array<float, 4>{m0, m1, m2, m4}), (std::array<float, 4>{2, 2, 3, 9}));
    EXPECT_FLOAT_EQ(hs, 4 * std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(tz, 6.2831855f * std::sqrt(2.0f / 3));
    // The bandwidth is sqrt(1 - M2^2 / (M0 M4)) = sqrt(1 - 9 / 18).
    EXPECT_FLOAT_EQ(eps, std::sqrt(0.5f));
    // A single point spans no interval, so all seven results are set to 0 rather than divided by a
    // zero moment.
    SPECTRAL_MOMENTS(1, x, x, s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_EQ((std::array<float, 7>{m0, m1, m2, m4, hs, tz, eps}), (std::array<float, 7>{}));

    // Pierson-Moskowitz at its peak; JONSWAP with gamma 1 has the same shape and the same moments.
    std::vector<float> w(200), pm(200), jw(200);
    // The frequencies run from 0.02 to 4; 0 is left out because the density contains a negative
    // power of w.
    for (int i = 0; i < 200; ++i) w[static_cast<std::size_t>(i)] = 0.02f * (i + 1);
    float HS = 4, TZ = 8, alpha = 0, wp = 0;
    int status = 0;
    WAVESP(1, 200, w, pm, HS, TZ, alpha, wp, 0, 1, 0.07f, 0.09f, 9.81f, status);
    EXPECT_FLOAT_EQ(wp, 4.4610615f / 8);
    std::vector<float> at_peak(1);
    WAVESP(1, 1, std::vector<float>{wp}, at_peak, HS, TZ, alpha, wp, 0, 1, 0.07f, 0.09f, 9.81f, status);
    EXPECT_NEAR(at_peak[0], 0.3125f * 16 * std::exp(-1.25f) / wp, 1e-5);
    float wpj = 0;
    WAVESP(2, 200, w, jw, HS, TZ, alpha, wpj, 0, 1, 0.07f, 0.09f, 9.81f, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(wpj, wp, 2e-3 * wp);
    // The tolerance is a fixed share of the density at w = 0.96. One relative to each point would
    // shrink to almost nothing at the low end, where the density vanishes.
    for (int i = 0; i < 200; i += 17) EXPECT_NEAR(jw[static_cast<std::size_t>(i)], pm[static_cast<std::size_t>(i)], 5e-3 * pm[47]) << i;
    WAVESP(3, 200, w, jw, HS, TZ, alpha, wpj, 0, 1, 0.07f, 0.09f, 9.81f, status);
    EXPECT_EQ(status, -1);
}

TEST_F(NewwaveTest, SetupRefusesAPeriodOfZeroOrLess) {
    // The fit of the zero-crossing period to the peak period has no sea state for T <= 0: the
    // set-up fails and stores nothing, instead of a period of 0 or less and a meaningless length.
    for (const float T : {0.0f, -3.0f}) {
        SCOPED_TRACE(testing::Message() << "T " << T);
        NEWWAVE_STATE = NewwaveStateBlock{};
        newwave_card(1);
        WATER_DEPTH_STATE.DEPTH = 100;
        set_wave_row(1, 8, 5, T, 0, 0);
        const std::size_t before = listing().size();
        int status = 0;
        NEWW83(1, status);
        EXPECT_EQ(status, -1);
        const auto lines = listing();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
                  (std::vector<std::string>{" *** ERROR RETURN FROM EVAI83", "     ERROR FLAG =    -1",
                                            "     ERROR CALCULATING WAVE PARAMETERS"}));
        // The period keeps the value given, where a successful set-up would have replaced it with
        // TZ.
        EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 5), T);
        EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 13), 0.0f);
        EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 12), 0.0f);
    }
}

// A deterministic NewWave and the constrained stream-function wave share the first stream-function
// slot; one after the other in one process, each reads its own values.
TEST_F(NewwaveTest, DeterministicNewwaveAndConstrainedWaveEachReadTheirOwnSlot) {
    newwave_card(1);
    WATER_DEPTH_STATE.DEPTH = 100;
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    cw = ConstrainedWaveSettingsBlock{};
    cw.HEIGHT = 4.0f;
    cw.PERiod_constrained = cw.PERiod_constrained_app_sf = 8.0f;
    cw.SF_ORDER = 8;
    // Elevation of the stream-function wave at x = 0 and time 0. The status starts at 5 so that
    // the check for 0 proves it was written.
    const auto sf_crest = [] {
        const std::vector<float> t{0.0f};
        std::vector<float> e(1);
        int st = 5;
        CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t, 1, 1, e, st);
        EXPECT_EQ(st, 0);
        return e[0];
    };
    const auto newwave_crest = [] {
        MEMBER_STATE.TIME = 0;
        float zw = 0;
        int ierr = 0;
        WSUR84(std::array<float, 3>{25, 0, 100}, zw, ierr);
        EXPECT_EQ(ierr, 0);
        return zw;
    };
    int status = -9;
    SSFN83_CONSTRAINED(status);
    ASSERT_EQ(status, 0);
    const float crest = sf_crest();
    // A linear wave of height 4 would have its crest at exactly 2; the stream-function crest is
    // higher than its trough is deep.
    EXPECT_GT(crest, 2.0f);
    // The second round runs NEWW83 on a slot that the stream-function set-up has just filled, an
    // order the first round also has from the call above; both waves must come out unchanged.
    for (int round = 0; round < 2; ++round) {
        // The row is written again in each round because NEWW83 replaces the period in it.
        set_wave_row(1, 8, 10, 14, 99, 0);
        NEWW83(1, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(newwave_crest(), 110.0f, 1e-4);
        SSFN83_CONSTRAINED(status);
        ASSERT_EQ(status, 0);
        // Equal inputs must give the identical value, so any remnant of the NewWave in the slot
        // would show here.
        EXPECT_EQ(sf_crest(), crest);
        // Order 8 leaves a count of 9, where the NewWave set-up had written 0.
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(1), 9.0f);
    }
}
