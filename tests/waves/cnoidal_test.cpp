// Cnoidal waves: elliptic integrals and Jacobi functions against the standard library, the
// set-up's wave against the published dispersion relation, its linear and solitary limits, and the
// set-up's failures. The point-query tests take the waves through the surface and kinematics
// queries against the profile and the field equations.
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "wave_theory_fixture.hpp"
#include "waves/cnoidal.hpp"
#include "waves/elliptic_functions.hpp"
#include "waves/wave_theory_setup.hpp"

using namespace tuvel;
using namespace wave_theory_test;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double G = 9.81;

// Columns of row 1 that the tests read: 9 is the celerity L / T, 11 the trough depth below still
// water, 12 the crest height above it and 13 the wave length. They are single precision, so
// expected values are cast to float before an exact comparison.
float col(int j) { return DETERMINISTIC_WAVE_TABLE.WAVE(1, j); }

// The wave of row 1 in CNOIDAL_STATE as a point query loads it: from the single-precision
// coefficients and columns.
void load_wave() {
    // Has to follow set_up and precede the point queries. It overwrites the more precise values
    // that the set-up left in the shared state, so that the queries see the rounded ones; a
    // complementary parameter too small for a float arrives here as exactly 0.
    CnoidalStateBlock& s = CNOIDAL_STATE;
    const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    s.L = col(13);
    s.ETA_T = wc.CNOIDAL(1, 1);
    s.MP = wc.CNOIDAL(1, 2);
    s.K = wc.CNOIDAL(1, 3);
    s.D_MINUS_ETA_T = wc.CNOIDAL(1, 4);
}

// Phase of a wave travelling towards positive x: 0 at the crest at x = 0, t = 0, and pi at the
// trough half a wave length away.
double theta_of(double x, double t) { return 2 * PI * (x - col(9) * t) / col(13); }

// Elevation relative to still water, between -col(11) at the trough and col(12) at the crest.
double eta_at(double x, double t = 0) {
    float eta = 0;
    CNOIDAL_SURFACE(static_cast<float>(theta_of(x, t)), eta);
    return eta;
}

struct Kin {
    double u, w, ut, wt;
};
// z is measured from the bed, and zw is the height of the instantaneous surface above the bed. The
// kinematics query is given heights but no phase, so eta_at has to run the surface query for the
// same x and t first.
Kin kin_at(double x, double z, double t = 0) {
    const float zw = static_cast<float>(WATER_DEPTH_STATE.DEPTH + eta_at(x, t));
    CNOIDAL_KINEMATICS(static_cast<float>(z), zw);
    const auto& r = CNOIDAL_KINEMATICS_RESULT;
    return {r.U, r.W, r.UDOT, r.WDOT};
}

}  // namespace

TEST_F(WaveTheoryTest, EllipticIntegralsMatchTheStandardLibrary) {
    for (const double kp : {0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.999, 0.9999}) {
        double K = 0, E = 0;
        int fk = -1, fe = -1;
        ELLIPTIC_K(K, kp, fk);
        ELLIPTIC_E(E, kp, fe);
        // The routines take the complementary modulus kp, the standard library the modulus k =
        // sqrt(1 - kp^2); kp = 0.1 pairs with k = 0.995.
        const double k = std::sqrt(1 - kp * kp);
        EXPECT_NEAR(K, std::comp_ellint_1(k), 1e-9) << kp;
        EXPECT_NEAR(E, std::comp_ellint_2(k), 1e-9) << kp;
        EXPECT_EQ(fk, 0);
        EXPECT_EQ(fe, 0);
    }
    // The -5 shows that a refused argument leaves K untouched: kp of 1 or more, or below 0, only
    // raises the flag.
    double K = -5, E = 0;
    int flag = 0;
    for (const double kp : {1.0, 1.5, -0.2}) {
        ELLIPTIC_K(K, kp, flag);
        EXPECT_EQ(flag, 1) << kp;
        EXPECT_EQ(K, -5.0) << kp;
    }
    // K is pi / 2 over the arithmetic-geometric mean of 1 and kp. This close to 1 a single
    // averaging step, (1 + kp) / 2, has to be the whole answer, hence the exact comparison.
    const double near_one = 0.9999999995;
    ELLIPTIC_K(K, near_one, flag);
    EXPECT_EQ(K, PI / (1 + near_one));
    // The integral is infinite at kp = 0; the routine returns the finite 2^127 and clears the flag
    // raised by the loop above.
    ELLIPTIC_K(K, 0.0, flag);
    EXPECT_EQ(K, std::ldexp(1.0, 127));
    EXPECT_EQ(flag, 0);
    // E is finite at both ends, so unlike K it accepts kp = 1.
    ELLIPTIC_E(E, 0.0, flag);
    EXPECT_EQ(E, 1.0);
    ELLIPTIC_E(E, 1.0, flag);
    EXPECT_NEAR(E, PI / 2, 1e-15);
}

TEST_F(WaveTheoryTest, JacobiFunctionsInvertTheIncompleteIntegral) {
    double sn, cn, dn;
    for (const double k : {0.0, 0.3, 0.8, 0.99, 0.999999}) {
        for (const double phi : {-2.0, 0.0, 0.4, 1.3, 2.9, 5.0}) {
            // The last argument is the complementary parameter 1 - k^2, not the modulus. With u =
            // F(k, phi) the amplitude is phi again, so sn and cn must return its sine and cosine;
            // phi = 2.9 and 5.0 also check the signs beyond the first quadrant.
            JACOBI_ELLIPTIC(sn, cn, dn, std::ellint_1(k, phi) , 1 - k * k);
            SCOPED_TRACE(testing::Message() << "k " << k << " phi " << phi);
            EXPECT_NEAR(sn, std::sin(phi), 1e-10);
            EXPECT_NEAR(cn, std::cos(phi), 1e-10);
            EXPECT_NEAR(dn, std::sqrt(1 - k * k * std::sin(phi) * std::sin(phi)), 1e-10);
        }
    }
    // Parameter 0 (last argument 1) degenerates to circular functions, parameter 1 (last argument
    // 0) to hyperbolic ones.
    for (const double u : {-1.7, 0.0, 0.6, 3.0}) {
        JACOBI_ELLIPTIC(sn, cn, dn, u, 1.0);
        EXPECT_NEAR(sn, std::sin(u), 1e-14);
        EXPECT_NEAR(cn, std::cos(u), 1e-14);
        EXPECT_NEAR(dn, 1.0, 1e-14);
        JACOBI_ELLIPTIC(sn, cn, dn, u, 0.0);
        EXPECT_NEAR(sn, std::tanh(u), 1e-14);
        EXPECT_NEAR(cn, 1 / std::cosh(u), 1e-14);
        EXPECT_NEAR(dn, 1 / std::cosh(u), 1e-14);
    }
    // A negative argument means a parameter above 1, here 1.5 and 4, outside the range of
    // std::ellint_1. The two quadratic identities are checked instead.
    for (const double emc : {-0.5, -3.0}) {
        const double m = 1 - emc;
        for (const double u : {0.2, 0.9, 1.7}) {
            JACOBI_ELLIPTIC(sn, cn, dn, u, emc);
            EXPECT_NEAR(sn * sn + cn * cn, 1.0, 1e-12);
            EXPECT_NEAR(dn * dn + m * sn * sn, 1.0, 1e-12);
        }
    }
}

TEST_F(WaveTheoryTest, CnoidalWaveSatisfiesThePublishedDispersionRelation) {
    struct Case { float d, H, T; } const cases[] = {{10, 3, 12}, {10, 2, 30}, {10, 0.01f, 20}, {20, 2, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 7.0f, c.d, c.H, c.T), 0);
        const CnoidalStateBlock& s = CNOIDAL_STATE;
        // MP is the complementary parameter, so m = 1 - MP, and ELLIPTIC_E needs its square root.
        const double m = 1 - s.MP, L = s.L, K = s.K, cel = L / c.T;
        double E = 0;
        int flag = 0;
        ELLIPTIC_E(E, std::sqrt(s.MP), flag);
        // As m tends to 1, E / K vanishes and this tends to g (d + H), the solitary wave's squared
        // celerity. Together with the length relation L^2 = 16 d^3 m K^2 / (3 H) it ties m to the
        // period.
        const double rhs = G * c.d * (1 + c.H / (m * c.d) * (2 - m - 3 * E / K));
        EXPECT_NEAR(cel * cel / rhs, 1.0, 1e-5);
        EXPECT_NEAR(L * L / (16 * std::pow(c.d, 3) * m * K * K / (3 * c.H)), 1.0, 1e-5);

        const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
        EXPECT_EQ(col(13), static_cast<float>(L));
        EXPECT_EQ(col(9), static_cast<float>(L / c.T));
        EXPECT_NEAR(col(12), c.H - s.ETA_T, 1e-6 * c.H);
        EXPECT_NEAR(col(11), s.ETA_T, 1e-6 * c.H);
        EXPECT_EQ(wc.CNOIDAL(1, 1), static_cast<float>(s.ETA_T));
        EXPECT_EQ(wc.CNOIDAL(1, 2), static_cast<float>(s.MP));
        EXPECT_EQ(wc.CNOIDAL(1, 3), static_cast<float>(K));
        EXPECT_EQ(wc.CNOIDAL(1, 4), static_cast<float>(c.d - s.ETA_T));
        EXPECT_EQ(s.METHOD, 1);
    }
}

TEST_F(WaveTheoryTest, LowCnoidalWaveIsTheLinearWave) {
    const float d = 10, H = 0.01f, T = 20;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 7.0f, d, H, T), 0);
    EXPECT_NEAR(col(13), 194.7642, 0.002 * 194.7642);
    EXPECT_NEAR(col(12), H / 2, 0.01 * H / 2);
    EXPECT_NEAR(col(11), H / 2, 0.01 * H / 2);
    load_wave();
    const double k = 2 * PI / 194.7642, w = 2 * PI / T, a = H / 2;
    for (const double z : {0.0, 5.0, 10.0}) {
        // Horizontal velocity under the crest in linear theory, z up from the bed: about 0.00479
        // at the bed and 0.00504 at the surface for these values.
        const double want = w * a * std::cosh(k * z) / std::sinh(k * d);
        EXPECT_NEAR(kin_at(0, z).u, want, 0.01 * want) << z;
    }
    // At theta = pi/2 the surface crosses still water moving up.
    const double x = col(13) / 4, z = 5.0;
    const double want = w * a * std::sinh(k * z) / std::sinh(k * d);
    EXPECT_NEAR(kin_at(x, z).w, want, 0.005 * want);
}

TEST_F(WaveTheoryTest, LongCnoidalWaveTendsToTheSolitaryWave) {
    // The mean level stays at still water, so the trough depth is nearly the solitary crest's area
    // over the wave length. For T = 100 that is 103.3 / 1071.8 = 0.096. The celerity climbs
    // towards sqrt(9.81 * 12) = 10.85 without reaching it.
    const float d = 10, H = 2;
    struct Case { float T; double eta_t, c; } const cases[] = {
        {30, 0.331, 10.391}, {60, 0.162, 10.628}, {100, 0.096, 10.718}, {200, 0.048, 10.785}, {400, 0.024, 10.818},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T);
        ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 7.0f, d, H, c.T), 0);
        EXPECT_NEAR(col(11), c.eta_t, 1e-3);
        EXPECT_NEAR(col(9), c.c, 1e-3);
        EXPECT_LT(col(9), std::sqrt(G * (d + H)));
    }
    // At 400 s the complementary parameter is below single precision: the query takes the
    // hyperbolic limit, and the surface is still the wave's.
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 2), 0.0f);
    load_wave();
    EXPECT_NEAR(eta_at(0), col(12), 1e-4 * H);
    EXPECT_NEAR(eta_at(col(13) / 2), -col(11), 1e-4 * H);

    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 7.0f, d, H, 100), 0);
    load_wave();
    const double b = std::sqrt(3 * H / (4 * std::pow(d, 3)));
    // Covers a quarter wave length on either side of the crest. Adding the trough depth lifts the
    // profile onto the solitary wave's base, where it must follow H sech^2(b x).
    for (int j = -50; j <= 50; ++j) {
        const double x = j * col(13) / 200;
        EXPECT_NEAR(eta_at(x) + col(11), H / std::pow(std::cosh(b * x), 2), 1e-4 * H) << x;
    }
}

TEST_F(WaveTheoryTest, CnoidalSetUpRefusesWavesThatDoNotExist) {
    // The last four once drove the modulus to zero or below, where the set-up never ended.
    struct Case { float d, H, T; } const cases[] = {{5, 1, 3}, {5, 0.1f, 5}, {50, 4, 8}, {50, 3, 15},
                                                    {100, -3, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        // Marks the stored coefficient: a refused wave must leave it alone, while its table
        // columns read 0.
        WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 1) = -7.0f;
        EXPECT_EQ(set_up(CNOD83, 7.0f, c.d, c.H, c.T), -2);
        for (const int j : {9, 11, 12, 13}) EXPECT_EQ(col(j), 0.0f) << j;
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 1), -7.0f);
    }
    const std::vector<std::string> block = {" *** ERROR RETURN FROM CNOD83", "     ERROR FLAG =    -2",
                                            "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES"};
    const auto lines = listing();
    // Five refusals of three lines each, with no other output between them.
    ASSERT_EQ(lines.size(), 15u);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], block[i % 3]);
}

TEST_F(WaveTheoryTest, CnoidalSetUpDebugAndTraceLines) {
    LISTING_CONTROL.PRINT_LEVEL = -1;
    EXPECT_EQ(set_up(CNOD83, 7.0f, 50, 3, 15), -2);
    LISTING_CONTROL.PRINT_LEVEL = 6;
    EXPECT_EQ(set_up(CNOD83, 7.0f, 10, 3, 12, 4), 0);
    const auto lines = listing();
    char min_period[80];
    // For a depth of 50 the estimate is 7 sqrt(50 / 9.81) = 15.803 s, just above the 15 s asked
    // for.
    std::snprintf(min_period, sizeof min_period, " CNOD83: ESTIMATED MIN PERIOD FOR THIS DEPTH (SEC) =%10.3f",
                  7 * std::sqrt(50 / G));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], min_period);
    EXPECT_EQ(lines[1].substr(0, 31), " CNOD83: NEXT TRIAL K.GT.0., K=");
    // The number after the 31-character label is the trial modulus; zero or less is what ends the
    // search with an error.
    EXPECT_LE(std::stod(lines[1].substr(31)), 0.0);
    EXPECT_EQ(lines[2], " *** ERROR RETURN FROM CNOD83");
    // Counted from the end, because the listing also holds the first run's lines. The last
    // argument of set_up, 4, comes back as IWAVE.
    const std::vector<std::string> trace(lines.end() - 6, lines.end());
    const std::vector<std::string> want = {" ENTERING SUBROUTINE CNOD83", "    WITH INPUT PARAMETER:", "    IWAVE=    4",
                                           " LEAVING SUBROUTINE CNOD83", "    WITH OUTPUT PARAMETER:", "    IERR=    0"};
    EXPECT_EQ(trace, want);
}
