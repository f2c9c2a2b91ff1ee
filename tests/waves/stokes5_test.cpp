// Fifth-order Stokes waves: the set-up's solution against the published coefficients and an
// independent fifth-order theory, the linear and deep-water limits, and the failures of the set-up.
// The routines are called here directly; the point-query tests take the same waves through the
// surface and kinematics queries.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "stokes5_reference.hpp"
#include "wave_theory_fixture.hpp"
#include "waves/stokes5.hpp"
#include "waves/wave_theory_setup.hpp"

using namespace tuvel;
using namespace wave_theory_test;
using namespace stokes5_reference;

namespace {

// Solves fifth-order waves and checks the stored solution, the surface and the kinematics. A test
// usually calls set_up, which fills one row of DETERMINISTIC_WAVE_TABLE and
// WAVE_THEORY_COEFFICIENTS, and then reads that row with col or queries it through eta_at and
// kin_at. The queries take the depth from the global WATER_DEPTH_STATE, so it must belong to the
// row being asked for. Other tests call the coefficient, residual and profile routines directly,
// without a set-up.
constexpr double PI = std::numbers::pi;
constexpr double G = 9.81;

// Horizontal and vertical velocity, then their local time derivatives, in the order in which
// STOKES5_KINEMATICS fills its output.
struct Kin {
    double u, w, ut, wt;
};

// Surface elevation above still water and kinematics of wave row iw at distance x and time t.
double eta_at(float x, float t, int iw = 1) {
    // STOKES5_SURFACE gives a level above the bed, so the depth is taken off. The difference of
    // two single-precision levels carries rounding in proportion to the depth, which is why its
    // checks use a tolerance scaled by d.
    return STOKES5_SURFACE(x, t, iw, WATER_DEPTH_STATE.DEPTH) - WATER_DEPTH_STATE.DEPTH;
}
// z is measured up from the bed: 0 is the bed and DEPTH the still water level.
Kin kin_at(float x, float z, float t, int iw = 1) {
    std::array<float, 2> xz{x, z};
    std::array<float, 4> out{};
    STOKES5_KINEMATICS(xz, t, iw, WATER_DEPTH_STATE.DEPTH, out);
    return {out[0], out[1], out[2], out[3]};
}

// Columns used here: 9 is the wave speed, 11 the trough depth below still water, 12 the crest
// height above it and 13 the wave length.
float col(int j, int iw = 1) { return DETERMINISTIC_WAVE_TABLE.WAVE(iw, j); }

// Linear wave number of period T in depth d.
double linear_k(double T, double d) {
    const double w2 = std::pow(2 * PI / T, 2);
    // Newton's method on g k tanh(k d) - w2, started from the deep-water wave number, for which
    // tanh(k d) is 1.
    double k = w2 / G;
    for (int i = 0; i < 100; ++i) k -= (G * k * std::tanh(k * d) - w2) / (G * std::tanh(k * d) + G * k * d / std::pow(std::cosh(k * d), 2));
    return k;
}

// The absolute value keeps the tolerance positive for negative targets such as the trough
// velocities.
void rel_near(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, rel * std::fabs(want)) << what;
}

// A stored single-precision value: relative to the value, or 0 where it lies below float range.
void stored_near(float got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, std::max(rel * std::fabs(want), double(FLT_MIN))) << what;
}

}  // namespace

TEST_F(WaveTheoryTest, StokesSolutionSatisfiesItsEquationsAndStoresThePublishedCoefficients) {
    // The three depths give an intermediate wave, a nearly deep one and one past k d = 10, where
    // the deep-water form is used. The k d bounds guard against a solution on another branch or a
    // case that has drifted out of its regime.
    struct Case { float d, H, T; double kd_lo, kd_hi; } const cases[] = {
        {20.0f, 3.0f, 8.0f, 1.2, 1.7}, {60.0f, 8.0f, 8.0f, 3.2, 3.8}, {300.0f, 12.0f, 8.0f, 16.0, 19.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, c.d, c.H, c.T), 0);
        const double L = col(13), kd = 2 * PI * c.d / L, k = 2 * PI / L;
        ASSERT_GT(kd, c.kd_lo);
        ASSERT_LT(kd, c.kd_hi);
        const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
        const double lam = wc.STOKES_LAMBDA(1);

        const Rest r = rest(kd);
        // Height equation divided by k d: crest plus trough is 2 (lam + B33 lam^3 + (B35 + B55)
        // lam^5) / k, since the even harmonics cancel between the two, and it must equal H.
        const double F1 = (lam + r.B33 * std::pow(lam, 3) + (r.B35 + r.B55) * std::pow(lam, 5)) / kd - 0.5 * c.H / c.d;
        // Dispersion equation, w^2 d / g written with the period on the right. Both residuals are
        // dimensionless, so one norm can cover them.
        const double F2 = kd * std::tanh(kd) * (1 + r.C1 * lam * lam + r.C2 * std::pow(lam, 4)) -
                          4 * PI * PI * c.d / (G * c.T * c.T);
        EXPECT_LE(std::hypot(F1, F2), 2e-5);
        EXPECT_NEAR(col(11) + col(12), c.H, 2e-5 * c.d);
        // The speed is taken from the dispersion relation and not from L / T, so this also ties
        // the stored speed to the stored length.
        rel_near(col(9), std::sqrt(G * std::tanh(kd) / k * (1 + r.C1 * lam * lam + r.C2 * std::pow(lam, 4))), 2e-5, "c");
        EXPECT_EQ(wc.STOKES_C(1), col(9));

        const Published p = published(kd);
        // The order of the columns of STOKES_B; B33, B35 and B55 come from rest, the others from
        // published.
        const double want_B[6] = {p.B22, p.B24, r.B33, r.B35, p.B44, r.B55};
        for (int j = 1; j <= 6; ++j) stored_near(wc.STOKES_B(1, j), want_B[j - 1], 2e-5, "B");
        const Amplitudes want = amplitudes(kd, lam);
        // STOKES_F holds whole harmonic amplitudes, with the powers of lam already summed. At k d
        // near 17 the fifth falls roughly as exp(-7 k d), far below FLT_MIN, so stored_near must
        // accept 0 there.
        for (int n = 1; n <= 5; ++n) stored_near(wc.STOKES_F(1, n), want.P[n - 1], 2e-5, "F");
    }
}

TEST_F(WaveTheoryTest, StokesCoefficientsTendToTheirDeepWaterLimits) {
    // Multiplying by powers of e removes the decay with depth. For A24 the leading terms give
    // 192/768 cosh^-2, or exp(-2 k d), hence the limit 1. At k d = 30 the remaining terms are of
    // order exp(-60), well inside the tolerance.
    const double kd = 30.0, e = std::exp(kd);
    const Stokes5Coefficients c = stokes5_coefficients(kd);
    const struct { double got, want; } limits[] = {
        {c.A11 * e, 2.0}, {c.A13 * e, -5.0 / 4}, {c.A15 * e, -37.0 / 24}, {c.A24 * e * e, 1.0},
        {c.A35 * e * e * e, 1.0 / 6}, {c.B22, 0.5}, {c.B24, 17.0 / 24}, {c.B33, 3.0 / 8},
        {c.B44, 1.0 / 3}, {c.B55, 125.0 / 384},
    };
    for (const auto& l : limits) EXPECT_NEAR(l.got, l.want, 1e-9 * std::fabs(l.want));

    std::array<double, 2> x{50.0, 0.1};
    std::array<double, 2> f{};
    // The residual routine receives only the two unknowns, so the wave itself has to be put in
    // STOKES5_STATE before the call.
    STOKES5_STATE = {10.0f, 100.0f, 8.0f};
    STOKES5_RESIDUALS(2, x, f);
    EXPECT_TRUE(std::isfinite(f[0]) && std::isfinite(f[1]));
}

TEST_F(WaveTheoryTest, StokesWaveMatchesAnIndependentFifthOrderTheory) {
    // In each row crest and trough add up to H. The last wave is the steepest, with H/L about
    // 0.065 against 0.034 and 0.044, and has the wider tolerance.
    struct Case { float d, H, T; double L, crest, trough, u_crest, u_swl, u_bed, u_trough, tol; } const cases[] = {
        {200, 12, 15, 354.705, 6.3259, 5.6741, 2.7885, 2.4928, 0.1439, -2.2473, 1e-3},
        {20, 4, 8, 90.566, 2.2288, 1.7712, 2.1150, 1.8215, 0.8195, -1.4553, 1e-3},
        {100, 20, 14, 309.171, 11.2273, 8.7727, 5.7146, 4.5423, 1.1401, -3.6134, 2e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, c.d, c.H, c.T), 0);
        rel_near(col(13), c.L, c.tol, "L");
        rel_near(col(12), c.crest, c.tol, "crest");
        rel_near(col(11), c.trough, c.tol, "trough");
        const float half = 0.5f * col(13);
        rel_near(kin_at(0.0f, c.d + col(12), 0.0f).u, c.u_crest, c.tol, "u crest");
        rel_near(kin_at(0.0f, c.d, 0.0f).u, c.u_swl, c.tol, "u SWL");
        // An absolute tolerance, because the bed velocity of the first wave is only 0.1439.
        EXPECT_NEAR(kin_at(0.0f, 0.0f, 0.0f).u, c.u_bed, 1e-3) << "u bed";
        rel_near(kin_at(half, c.d - col(11), 0.0f).u, c.u_trough, c.tol, "u trough");
    }
}

TEST_F(WaveTheoryTest, LowStokesWaveIsTheLinearWave) {
    const float d = 50, H = 0.01f, T = 10;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, d, H, T), 0);
    // Here lam is about k H / 2 = 2e-4, so the corrections of order lam^2 vanish against 1e-5.
    // Crest and trough still differ by about 2 B22 lam, or 2.4e-4, which is why their ratio is
    // allowed 1e-3.
    const double kl = linear_k(T, d), k = 2 * PI / col(13), crest = col(12);
    EXPECT_NEAR(col(13) / (2 * PI / kl), 1.0, 1e-5);
    EXPECT_NEAR(col(12) / col(11), 1.0, 1e-3);
    EXPECT_NEAR(WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(1) / (k * crest), 1.0, 1e-3);
    const double omega = 2 * PI / T;
    EXPECT_NEAR(kin_at(0.0f, d, 0.0f).u / (omega * crest / std::tanh(k * d)), 1.0, 1e-3);
}

TEST_F(WaveTheoryTest, StokesAccelerationsAreTheLocalTimeDerivatives) {
    struct Case { float d, H, T; } const cases[] = {{200, 12, 15}, {300, 12, 8}};  // k d 3.5 and 17
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d);
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, c.d, c.H, c.T), 0);
        // With T / 1000 the central difference errs by about 7e-6 of the first harmonic and 1.6e-4
        // of the fifth. A much smaller step would let single-precision rounding of the velocities
        // dominate.
        const float L = col(13), dt = c.T / 1000;
        double amax = 0;
        // The largest sampled acceleration sets the tolerance, since single values pass through
        // zero.
        for (int j = 0; j < 8; ++j) amax = std::max(amax, std::fabs(kin_at(j * L / 8, c.d, 0.0f).ut));
        for (const float zr : {0.5f, 0.9f, 1.0f}) {
            for (int j = 0; j < 8; ++j) {
                const float x = j * L / 8, z = zr * c.d, t = 0.3f * c.T;
                const Kin k = kin_at(x, z, t), kp = kin_at(x, z, t + dt), km = kin_at(x, z, t - dt);
                EXPECT_NEAR(k.ut, (kp.u - km.u) / (2 * dt), 1e-3 * amax) << x << " " << z;
                EXPECT_NEAR(k.wt, (kp.w - km.w) / (2 * dt), 1e-3 * amax) << x << " " << z;
            }
        }
        const Kin crest = kin_at(0.0f, c.d, 0.0f), trough = kin_at(0.5f * L, c.d, 0.0f);
        // At x = 0 and t = 0 the phase is exactly 0 and so are the sines. Half a wave length in
        // single precision only approximates a phase of pi, so the trough values need a tolerance.
        EXPECT_EQ(crest.w, 0.0f);
        EXPECT_EQ(crest.ut, 0.0f);
        EXPECT_NEAR(trough.w, 0.0, 1e-5 * std::fabs(crest.u));
        EXPECT_NEAR(trough.ut, 0.0, 1e-5 * amax);
        EXPECT_LT(trough.u, 0.0f);
    }
}

TEST_F(WaveTheoryTest, StokesCrestAndTroughAreTheSurfaceAndTheSeriesGoesOnAboveIt) {
    const float d = 20, H = 4, T = 8;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, d, H, T), 0);
    EXPECT_NEAR(eta_at(0.0f, 0.0f), col(12), 1e-5 * d);
    EXPECT_NEAR(-eta_at(0.5f * col(13), 0.0f), col(11), 1e-5 * d);
    // Above the crest the five-harmonic series is continued as it stands.
    const float z = d + col(12) + 2.0f;
    const float k = 6.2831855f / col(13), c = col(9);
    double u = 0;
    // At the crest phase each cosine is 1, which leaves only the cosh factors.
    for (int n = 1; n <= 5; ++n) u += c * n * WAVE_THEORY_COEFFICIENTS.STOKES_F(1, n) * std::cosh(n * k * z);
    EXPECT_NEAR(kin_at(0.0f, z, 0.0f).u, u, 1e-5 * u);
    EXPECT_GT(kin_at(0.0f, z, 0.0f).u, kin_at(0.0f, d + col(12), 0.0f).u);
}

// Either side of k d = 10 the deep-water form takes over from the five-harmonic series; the two
// must describe the same wave there.
TEST_F(WaveTheoryTest, DeepWaterFormContinuesTheFiniteDepthSeries) {
    // The two depths differ by 0.4 m and lie on either side of the switch. Each wave keeps its own
    // row, 1 or 2, so both can be queried after the set-ups.
    const float T = 8, H = 12, depths[2] = {177.3f, 177.7f};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, depths[i], H, T, i + 1), 0);
        const double kd = 2 * PI * depths[i] / col(13, i + 1);
        if (i == 0) {
            ASSERT_LT(kd, 10.0);
        } else {
            ASSERT_GT(kd, 10.0);
        }
    }
    for (const double phase : {0.0, PI / 3}) {
        for (const float zr : {0.0f, -5.0f, 1.0f}) {
            Kin k[2];
            for (int i = 0; i < 2; ++i) {
                // The second set-up left its own depth behind; without this line row 1 would be
                // queried in the wrong depth.
                WATER_DEPTH_STATE.DEPTH = depths[i];
                const float L = col(13, i + 1);
                // A positive zr only selects the crest of the wave in hand; 0 and -5 are offsets
                // from still water.
                const float z = depths[i] + (zr > 0 ? col(12, i + 1) : zr);
                k[i] = kin_at(static_cast<float>(phase / (2 * PI) * L), z, 0.0f, i + 1);
            }
            SCOPED_TRACE(testing::Message() << "phase " << phase << " z " << zr);
            // Scaled by the length of the vector, because at phase 0 the vertical velocity and
            // horizontal acceleration are zero.
            const double v = std::hypot(k[0].u, k[0].w), a = std::hypot(k[0].ut, k[0].wt);
            EXPECT_NEAR(k[1].u, k[0].u, 1e-3 * v);
            EXPECT_NEAR(k[1].w, k[0].w, 1e-3 * v);
            EXPECT_NEAR(k[1].ut, k[0].ut, 1e-3 * a);
            EXPECT_NEAR(k[1].wt, k[0].wt, 1e-3 * a);
        }
    }

    // The stored deep wave through the five-harmonic series with the published coefficients.
    const float d = depths[1], L = col(13, 2), c = col(9, 2);
    WATER_DEPTH_STATE.DEPTH = d;
    const float kf = 6.2831855f / L;
    // k is rounded to single precision first and then used in double. With k z near 10, a relative
    // change e in k alters cosh(k z) by about 10 e, so a rounding of 6e-8 alone would use up over
    // half of the 1e-6 tolerance.
    const double k = kf, kd = k * d, lam = WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(2);
    const Amplitudes amp = amplitudes(kd, lam);
    const double* F = amp.P;
    for (const double phase : {0.0, PI / 3}) {
        for (const float zr : {0.0f, -5.0f, 1.0f}) {
            const float x = static_cast<float>(phase / (2 * PI) * L);
            const float z = d + (zr > 0 ? col(12, 2) : zr);
            const double theta = static_cast<double>(x * kf);
            Kin want{0, 0, 0, 0};
            for (int n = 1; n <= 5; ++n) {
                want.u += c * n * F[n - 1] * std::cosh(n * k * z) * std::cos(n * theta);
                want.w += c * n * F[n - 1] * std::sinh(n * k * z) * std::sin(n * theta);
                // The phase is k x - w t with w = k c, so each time derivative brings a factor n k
                // c: the cosine becomes a positive sine here, and the sine of w a negative cosine
                // below.
                want.ut += k * c * c * n * n * F[n - 1] * std::cosh(n * k * z) * std::sin(n * theta);
                want.wt += -k * c * c * n * n * F[n - 1] * std::sinh(n * k * z) * std::cos(n * theta);
            }
            const Kin got = kin_at(x, z, 0.0f, 2);
            SCOPED_TRACE(testing::Message() << "phase " << phase << " z " << zr);
            const double v = std::hypot(want.u, want.w), a = std::hypot(want.ut, want.wt);
            EXPECT_NEAR(got.u, want.u, 1e-6 * v);
            EXPECT_NEAR(got.w, want.w, 1e-6 * v);
            EXPECT_NEAR(got.ut, want.ut, 1e-6 * a);
            EXPECT_NEAR(got.wt, want.wt, 1e-6 * a);
        }
    }
}

TEST_F(WaveTheoryTest, StokesProfileCheckFindsExtraBumps) {
    // For the sum of F_n cos(n theta), the second row has slope -sin(theta) (1 + 2.4 cos(theta)),
    // which turns positive once cos(theta) is below -0.417. The third has -4 sin(theta)
    // cos(theta)^2, which is zero at 90 degrees without changing sign.
    struct Case { std::array<float, 5> F; int status; } const cases[] = {
        {{1, 0, 0, 0, 0}, 0},            // a cosine
        {{1, 0.6f, 0, 0, 0}, -2},        // rises again right before the trough
        {{1, 0, 1.0f / 3, 0, 0}, -3},    // flat half way down
    };
    for (const auto& c : cases) EXPECT_EQ(stokes5_profile_status(0.1f, c.F), c.status);
}

TEST_F(WaveTheoryTest, StokesSetUpFailuresStoreNothing) {
    struct Case { float d, H, T; int status; const char* reason; } const cases[] = {
        {10, 4, 10, -3, "     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH "},
        {5, 3, 20, -4, "     NO SOLUTION FOUND FOR EQUATION SYSTEM "},
        {0.001f, 0, 100, -1, "     WAVE NUMBER ZERO AFTER SOLVING EQUATION SYSTEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        // Marker values that no solution would give, to show that a failed set-up does not write
        // the coefficients.
        WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(1) = -7.0f;
        WAVE_THEORY_COEFFICIENTS.STOKES_C(1) = -7.0f;
        EXPECT_EQ(set_up(STOK83, 5.0f, c.d, c.H, c.T), c.status);
        for (const int j : {9, 11, 12, 13}) EXPECT_EQ(col(j), 0.0f) << j;
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(1), -7.0f);
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.STOKES_C(1), -7.0f);
        const auto lines = listing();
        EXPECT_TRUE(contains(lines, " *** ERROR RETURN FROM STOK83. "));
        char flag[40];
        std::snprintf(flag, sizeof flag, "     ERROR FLAG =%5d", c.status);
        EXPECT_TRUE(contains(lines, flag));
        EXPECT_TRUE(contains(lines, c.reason));
        EXPECT_TRUE(contains(lines, "     NO FIFTH ORDER STOKES WAVE WITH THESE PROPERTIES EXISTS "));
        // Replaces the listing before the next case; otherwise lines left by an earlier failure
        // could satisfy its contains checks.
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
}

TEST_F(WaveTheoryTest, StokesSetUpTracesByPrintLevel) {
    LISTING_CONTROL.PRINT_LEVEL = 3;
    ASSERT_EQ(set_up(STOK83, 5.0f, 20, 4, 8), 0);
    LISTING_CONTROL.PRINT_LEVEL = 5;
    // Row 7 marks the trace as this call's. The listing must equal these three lines exactly, so
    // the first call, at print level 3, must have written nothing.
    ASSERT_EQ(set_up(STOK83, 5.0f, 20, 4, 8, 7), 0);
    const std::vector<std::string> want = {
        " ENTERING SUBROUTINE STOK83", "    WITH INPUT PARAMETER: IWAVE =     7", " LEAVING SUBROUTINE STOK83"};
    EXPECT_EQ(listing(), want);
}
