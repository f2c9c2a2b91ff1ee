// Fifth-order Stokes waves: the set-up's solution against the published coefficients and an
// independent fifth-order theory, the free-surface conditions, the linear and deep-water limits,
// and the failures of the set-up.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "wave_theory_fixture.hpp"
#include "waves/stokes5.hpp"
#include "waves/wave_theory_setup.hpp"

using namespace tuvel;
using namespace wave_theory_test;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double G = 9.81;

struct Kin {
    double u, w, ut, wt;
};

// Surface elevation above still water and kinematics of wave row iw at distance x and time t.
double eta_at(float x, float t, int iw = 1) {
    return STOKES5_SURFACE(x, t, iw, WATER_DEPTH_STATE.DEPTH) - WATER_DEPTH_STATE.DEPTH;
}
Kin kin_at(float x, float z, float t, int iw = 1) {
    std::array<float, 2> xz{x, z};
    std::array<float, 4> out{};
    STOKES5_KINEMATICS(xz, t, iw, WATER_DEPTH_STATE.DEPTH, out);
    return {out[0], out[1], out[2], out[3]};
}

float col(int j, int iw = 1) { return DETERMINISTIC_WAVE_TABLE.WAVE(iw, j); }

// The published coefficients in cosh/sinh form (C = cosh kd, S = sinh kd).
struct Published {
    double A11, A13, A15, A22, A24, A33, A35, A44, A55, B22, B24, B44;
};
Published published(double kd) {
    const double C = std::cosh(kd), S = std::sinh(kd), C2 = C * C;
    const auto p = [](double v, int n) { return std::pow(v, n); };
    Published r{};
    r.A11 = 1.0 / S;
    r.A13 = -C2 * (5 * C2 + 1) / (8 * p(S, 5));
    r.A15 = -(1184 * p(C, 10) - 1440 * p(C, 8) - 1992 * p(C, 6) + 2641 * p(C, 4) - 249 * C2 + 18) / (1536 * p(S, 11));
    r.A22 = 3.0 / (8 * p(S, 4));
    r.A24 = (192 * p(C, 8) - 424 * p(C, 6) - 312 * p(C, 4) + 480 * C2 - 17) / (768 * p(S, 10));
    r.A33 = (13 - 4 * C2) / (64 * p(S, 7));
    r.A35 = (512 * p(C, 12) + 4224 * p(C, 10) - 6800 * p(C, 8) - 12808 * p(C, 6) + 16704 * p(C, 4) - 3154 * C2 + 107) /
            (4096 * p(S, 13) * (6 * C2 - 1));
    r.A44 = (80 * p(C, 6) - 816 * p(C, 4) + 1338 * C2 - 197) / (1536 * p(S, 10) * (6 * C2 - 1));
    r.A55 = -(2880 * p(C, 10) - 72480 * p(C, 8) + 324000 * p(C, 6) - 432000 * p(C, 4) + 163470 * C2 - 16245) /
            (61440 * p(S, 11) * (6 * C2 - 1) * (8 * p(C, 4) - 11 * C2 + 3));
    r.B22 = C * (2 * C2 + 1) / (4 * p(S, 3));
    r.B24 = C * (272 * p(C, 8) - 504 * p(C, 6) - 192 * p(C, 4) + 322 * C2 + 21) / (384 * p(S, 9));
    r.B44 = C * (768 * p(C, 10) - 448 * p(C, 8) - 48 * p(C, 6) + 48 * p(C, 4) + 106 * C2 - 21) /
            (384 * p(S, 9) * (6 * C2 - 1));
    return r;
}

// B33, B35, B55, C1 and C2 in the sech/tanh polynomials of the theory, from std::cosh/std::sinh.
struct Rest {
    double B33, B35, B55, C1, C2;
};
Rest rest(double kd) {
    const double S = 1.0 / std::cosh(kd), Th = std::tanh(kd);
    const auto p = [](double v, int n) { return std::pow(v, n); };
    Rest r{};
    r.B33 = 3 * (8 + p(S, 6)) / (64 * p(Th, 6));
    r.B35 = (88128 - 208224 * p(S, 2) + 70848 * p(S, 4) + 54000 * p(S, 6) - 21816 * p(S, 8) + 6264 * p(S, 10) -
             54 * p(S, 12) - 81 * p(S, 14)) /
            (12288 * p(Th, 12) * (6 - S * S));
    r.B55 = (192000 - 262720 * p(S, 2) + 83680 * p(S, 4) + 20160 * p(S, 6) - 7280 * p(S, 8) + 7160 * p(S, 10) -
             1800 * p(S, 12) - 1050 * p(S, 14) + 225 * p(S, 16)) /
            (12288 * p(Th, 10) * (6 - S * S) * (8 - 11 * S * S + 3 * p(S, 4)));
    r.C1 = (1 - S * S + 1.125 * p(S, 4)) / p(Th, 4);
    r.C2 = (3840 - 4096 * p(S, 2) + 2592 * p(S, 4) - 1008 * p(S, 6) + 5944 * p(S, 8) - 1830 * p(S, 10) +
            147 * p(S, 12)) /
           (512 * p(Th, 10) * (6 - S * S));
    return r;
}

// Linear wave number of period T in depth d.
double linear_k(double T, double d) {
    const double w2 = std::pow(2 * PI / T, 2);
    double k = w2 / G;
    for (int i = 0; i < 100; ++i) k -= (G * k * std::tanh(k * d) - w2) / (G * std::tanh(k * d) + G * k * d / std::pow(std::cosh(k * d), 2));
    return k;
}

void rel_near(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, rel * std::fabs(want)) << what;
}

// A stored single-precision value: relative to the value, or 0 where it lies below float range.
void stored_near(float got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, std::max(rel * std::fabs(want), double(FLT_MIN))) << what;
}

}  // namespace

TEST_F(WaveTheoryTest, StokesSolutionSatisfiesItsEquationsAndStoresThePublishedCoefficients) {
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
        const double F1 = (lam + r.B33 * std::pow(lam, 3) + (r.B35 + r.B55) * std::pow(lam, 5)) / kd - 0.5 * c.H / c.d;
        const double F2 = kd * std::tanh(kd) * (1 + r.C1 * lam * lam + r.C2 * std::pow(lam, 4)) -
                          4 * PI * PI * c.d / (G * c.T * c.T);
        EXPECT_LE(std::hypot(F1, F2), 2e-5);
        EXPECT_NEAR(col(11) + col(12), c.H, 2e-5 * c.d);
        rel_near(col(9), std::sqrt(G * std::tanh(kd) / k * (1 + r.C1 * lam * lam + r.C2 * std::pow(lam, 4))), 2e-5, "c");
        EXPECT_EQ(wc.STOKES_C(1), col(9));

        const Published p = published(kd);
        const double want_B[6] = {p.B22, p.B24, r.B33, r.B35, p.B44, r.B55};
        for (int j = 1; j <= 6; ++j) stored_near(wc.STOKES_B(1, j), want_B[j - 1], 2e-5, "B");
        const double l2 = lam * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
        const double want_F[5] = {lam * p.A11 + l3 * p.A13 + l5 * p.A15, l2 * p.A22 + l4 * p.A24,
                                  l3 * p.A33 + l5 * p.A35, l4 * p.A44, l5 * p.A55};
        for (int n = 1; n <= 5; ++n) stored_near(wc.STOKES_F(1, n), want_F[n - 1], 2e-5, "F");
    }
}

TEST_F(WaveTheoryTest, StokesCoefficientsTendToTheirDeepWaterLimits) {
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
    STOKES5_STATE = {10.0f, 100.0f, 8.0f};
    STOKES5_RESIDUALS(2, x, f);
    EXPECT_TRUE(std::isfinite(f[0]) && std::isfinite(f[1]));
}

TEST_F(WaveTheoryTest, StokesWaveMatchesAnIndependentFifthOrderTheory) {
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
        EXPECT_NEAR(kin_at(0.0f, 0.0f, 0.0f).u, c.u_bed, 1e-3) << "u bed";
        rel_near(kin_at(half, c.d - col(11), 0.0f).u, c.u_trough, c.tol, "u trough");
    }
}

TEST_F(WaveTheoryTest, StokesWaveMeetsTheFreeSurfaceConditions) {
    const float d = 200, H = 12, T = 15;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, d, H, T), 0);
    const double L = col(13), c = col(9);
    const float h = 0.5f;
    double bmin = 1e30, bmax = -1e30;
    for (int j = 0; j <= 180; ++j) {
        const float x = static_cast<float>(j / 360.0 * L);
        const double eta = eta_at(x, 0.0f);
        const double slope = (eta_at(x + h, 0.0f) - eta_at(x - h, 0.0f)) / (2.0 * h);
        const Kin k = kin_at(x, static_cast<float>(d + eta), 0.0f);
        EXPECT_LE(std::fabs(k.w - (k.u - c) * slope), 1e-4 * c) << "phase " << j;
        const double b = eta + ((k.u - c) * (k.u - c) + k.w * k.w) / (2 * G);
        bmin = std::min(bmin, b);
        bmax = std::max(bmax, b);
    }
    EXPECT_LE(bmax - bmin, 2e-4 * H);
    double mean = 0;
    const int n = 512;
    for (int j = 0; j < n; ++j) mean += eta_at(static_cast<float>(j * L / n), 0.0f) / n;
    EXPECT_NEAR(mean, 0.0, 1e-6 * H);
}

TEST_F(WaveTheoryTest, LowStokesWaveIsTheLinearWave) {
    const float d = 50, H = 0.01f, T = 10;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 5.0f, d, H, T), 0);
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
        const float L = col(13), dt = c.T / 1000;
        double amax = 0;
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
    for (int n = 1; n <= 5; ++n) u += c * n * WAVE_THEORY_COEFFICIENTS.STOKES_F(1, n) * std::cosh(n * k * z);
    EXPECT_NEAR(kin_at(0.0f, z, 0.0f).u, u, 1e-5 * u);
    EXPECT_GT(kin_at(0.0f, z, 0.0f).u, kin_at(0.0f, d + col(12), 0.0f).u);
}

// Either side of k d = 10 the deep-water form takes over from the five-harmonic series; the two
// must describe the same wave there.
TEST_F(WaveTheoryTest, DeepWaterFormContinuesTheFiniteDepthSeries) {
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
                WATER_DEPTH_STATE.DEPTH = depths[i];
                const float L = col(13, i + 1);
                const float z = depths[i] + (zr > 0 ? col(12, i + 1) : zr);
                k[i] = kin_at(static_cast<float>(phase / (2 * PI) * L), z, 0.0f, i + 1);
            }
            SCOPED_TRACE(testing::Message() << "phase " << phase << " z " << zr);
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
    const double k = kf, kd = k * d, lam = WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(2);
    const Published p = published(kd);
    const double l2 = lam * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
    const double F[5] = {lam * p.A11 + l3 * p.A13 + l5 * p.A15, l2 * p.A22 + l4 * p.A24, l3 * p.A33 + l5 * p.A35,
                         l4 * p.A44, l5 * p.A55};
    for (const double phase : {0.0, PI / 3}) {
        for (const float zr : {0.0f, -5.0f, 1.0f}) {
            const float x = static_cast<float>(phase / (2 * PI) * L);
            const float z = d + (zr > 0 ? col(12, 2) : zr);
            const double theta = static_cast<double>(x * kf);
            Kin want{0, 0, 0, 0};
            for (int n = 1; n <= 5; ++n) {
                want.u += c * n * F[n - 1] * std::cosh(n * k * z) * std::cos(n * theta);
                want.w += c * n * F[n - 1] * std::sinh(n * k * z) * std::sin(n * theta);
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
    ASSERT_EQ(set_up(STOK83, 5.0f, 20, 4, 8, 7), 0);
    const std::vector<std::string> want = {
        " ENTERING SUBROUTINE STOK83", "    WITH INPUT PARAMETER: IWAVE =     7", " LEAVING SUBROUTINE STOK83"};
    EXPECT_EQ(listing(), want);
}
