// Cnoidal waves: elliptic integrals and Jacobi functions against the standard library, the
// set-up's wave against the published dispersion relation, its linear and solitary limits, the
// kinematics against the field equations, and the set-up's failures.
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

float col(int j) { return DETERMINISTIC_WAVE_TABLE.WAVE(1, j); }

// The wave of row 1 in CNOIDAL_STATE as a point query loads it: from the single-precision
// coefficients and columns.
void load_wave() {
    CnoidalStateBlock& s = CNOIDAL_STATE;
    const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    s.L = col(13);
    s.ETA_T = wc.CNOIDAL(1, 1);
    s.MP = wc.CNOIDAL(1, 2);
    s.K = wc.CNOIDAL(1, 3);
    s.D_MINUS_ETA_T = wc.CNOIDAL(1, 4);
}

double theta_of(double x, double t) { return 2 * PI * (x - col(9) * t) / col(13); }

double eta_at(double x, double t = 0) {
    float eta = 0;
    CNOIDAL_SURFACE(static_cast<float>(theta_of(x, t)), eta);
    return eta;
}

struct Kin {
    double u, w, ut, wt;
};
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
        const double k = std::sqrt(1 - kp * kp);
        EXPECT_NEAR(K, std::comp_ellint_1(k), 1e-9) << kp;
        EXPECT_NEAR(E, std::comp_ellint_2(k), 1e-9) << kp;
        EXPECT_EQ(fk, 0);
        EXPECT_EQ(fe, 0);
    }
    double K = -5, E = 0;
    int flag = 0;
    for (const double kp : {1.0, 1.5, -0.2}) {
        ELLIPTIC_K(K, kp, flag);
        EXPECT_EQ(flag, 1) << kp;
        EXPECT_EQ(K, -5.0) << kp;
    }
    const double near_one = 0.9999999995;
    ELLIPTIC_K(K, near_one, flag);
    EXPECT_EQ(K, PI / (1 + near_one));
    ELLIPTIC_K(K, 0.0, flag);
    EXPECT_EQ(K, std::ldexp(1.0, 127));
    EXPECT_EQ(flag, 0);
    ELLIPTIC_E(E, 0.0, flag);
    EXPECT_EQ(E, 1.0);
    ELLIPTIC_E(E, 1.0, flag);
    EXPECT_NEAR(E, PI / 2, 1e-15);
}

TEST_F(WaveTheoryTest, JacobiFunctionsInvertTheIncompleteIntegral) {
    double sn, cn, dn;
    for (const double k : {0.0, 0.3, 0.8, 0.99, 0.999999}) {
        for (const double phi : {-2.0, 0.0, 0.4, 1.3, 2.9, 5.0}) {
            JACOBI_ELLIPTIC(sn, cn, dn, std::ellint_1(k, phi) , 1 - k * k);
            SCOPED_TRACE(testing::Message() << "k " << k << " phi " << phi);
            EXPECT_NEAR(sn, std::sin(phi), 1e-10);
            EXPECT_NEAR(cn, std::cos(phi), 1e-10);
            EXPECT_NEAR(dn, std::sqrt(1 - k * k * std::sin(phi) * std::sin(phi)), 1e-10);
        }
    }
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
        const double m = 1 - s.MP, L = s.L, K = s.K, cel = L / c.T;
        double E = 0;
        int flag = 0;
        ELLIPTIC_E(E, std::sqrt(s.MP), flag);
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

        load_wave();
        const int n = 1000;
        double mean = 0;
        for (int j = 0; j < n; ++j) mean += eta_at(j * L / n) / n;
        EXPECT_NEAR(mean, 0.0, 1e-5 * c.H);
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
        const double want = w * a * std::cosh(k * z) / std::sinh(k * d);
        EXPECT_NEAR(kin_at(0, z).u, want, 0.01 * want) << z;
    }
    // At theta = pi/2 the surface crosses still water moving up.
    const double x = col(13) / 4, z = 5.0;
    const double want = w * a * std::sinh(k * z) / std::sinh(k * d);
    EXPECT_NEAR(kin_at(x, z).w, want, 0.005 * want);
}

TEST_F(WaveTheoryTest, LongCnoidalWaveTendsToTheSolitaryWave) {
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
    for (int j = -50; j <= 50; ++j) {
        const double x = j * col(13) / 200;
        EXPECT_NEAR(eta_at(x) + col(11), H / std::pow(std::cosh(b * x), 2), 1e-4 * H) << x;
    }
}

TEST_F(WaveTheoryTest, CnoidalKinematicsSatisfyTheFieldEquations) {
    const float d = 10, H = 3, T = 12;
    ASSERT_EQ(set_up(WAVE_THEORY_SETUP, 7.0f, d, H, T), 0);
    load_wave();
    const double L = col(13), c = col(9);
    EXPECT_EQ(kin_at(0, 5).w, 0.0);
    for (int j = 0; j < 12; ++j) EXPECT_EQ(kin_at(j * L / 12, 0).w, 0.0);

    const double h = 1e-3 * L, dz = 0.01, dt = 1e-3 * T;
    struct Point { double x, z, dudx, dwdz, ut_total, ut, wt_total, wt; };
    std::vector<Point> points;
    double max_dudx = 0, max_ut = 0, max_wt = 0;
    for (int j = 1; j < 24; ++j) {
        const double x = j * L / 48;  // crest to trough
        const double top = d + eta_at(x);
        for (const double f : {0.2, 0.5, 0.8}) {
            const double z = f * top;
            const Kin k = kin_at(x, z);
            const Kin xp = kin_at(x + h, z), xm = kin_at(x - h, z);
            const Kin zp = kin_at(x, z + dz), zm = kin_at(x, z - dz);
            const Kin tp = kin_at(x, z, dt), tm = kin_at(x, z, -dt);
            const double dudx = (xp.u - xm.u) / (2 * h), dudz = (zp.u - zm.u) / (2 * dz);
            const double dwdz = (zp.w - zm.w) / (2 * dz), dudt = (tp.u - tm.u) / (2 * dt);
            const double dwdx = (xp.w - xm.w) / (2 * h), dwdt = (tp.w - tm.w) / (2 * dt);
            points.push_back({x, z, dudx, dwdz, dudt + k.u * dudx + k.w * dudz, k.ut,
                              dwdt + k.u * dwdx + k.w * dwdz, k.wt});
            max_dudx = std::max(max_dudx, std::fabs(dudx));
            max_ut = std::max(max_ut, std::fabs(k.ut));
            max_wt = std::max(max_wt, std::fabs(k.wt));
        }
        // Kinematic condition at the surface.
        const double slope = (eta_at(x + h) - eta_at(x - h)) / (2 * h);
        const Kin s = kin_at(x, top);
        EXPECT_LE(std::fabs(s.w - (s.u - c) * slope), 1e-2 * c) << x;
    }
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " z " << p.z);
        EXPECT_NEAR(p.dudx + p.dwdz, 0.0, 1e-3 * max_dudx);
        EXPECT_NEAR(p.ut, p.ut_total, 1e-3 * max_ut);
        EXPECT_NEAR(p.wt, p.wt_total, 1e-3 * max_wt);
    }
}

TEST_F(WaveTheoryTest, CnoidalSetUpRefusesWavesThatDoNotExist) {
    // The last three once drove the modulus to zero or below, where the set-up never ended.
    struct Case { float d, H, T; } const cases[] = {{5, 1, 3}, {5, 0.1f, 5}, {50, 4, 8}, {50, 3, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 1) = -7.0f;
        EXPECT_EQ(set_up(CNOD83, 7.0f, c.d, c.H, c.T), -2);
        for (const int j : {9, 11, 12, 13}) EXPECT_EQ(col(j), 0.0f) << j;
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 1), -7.0f);
    }
    const std::vector<std::string> block = {" *** ERROR RETURN FROM CNOD83", "     ERROR FLAG =    -2",
                                            "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES"};
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], block[i % 3]);
}

TEST_F(WaveTheoryTest, CnoidalSetUpDebugAndTraceLines) {
    LISTING_CONTROL.PRINT_LEVEL = -1;
    EXPECT_EQ(set_up(CNOD83, 7.0f, 50, 3, 15), -2);
    LISTING_CONTROL.PRINT_LEVEL = 6;
    EXPECT_EQ(set_up(CNOD83, 7.0f, 10, 3, 12, 4), 0);
    const auto lines = listing();
    char min_period[80];
    std::snprintf(min_period, sizeof min_period, " CNOD83: ESTIMATED MIN PERIOD FOR THIS DEPTH (SEC) =%10.3f",
                  7 * std::sqrt(50 / G));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], min_period);
    EXPECT_EQ(lines[1].substr(0, 31), " CNOD83: NEXT TRIAL K.GT.0., K=");
    EXPECT_LE(std::stod(lines[1].substr(31)), 0.0);
    EXPECT_EQ(lines[2], " *** ERROR RETURN FROM CNOD83");
    const std::vector<std::string> trace(lines.end() - 6, lines.end());
    const std::vector<std::string> want = {" ENTERING SUBROUTINE CNOD83", "    WITH INPUT PARAMETER:", "    IWAVE=    4",
                                           " LEAVING SUBROUTINE CNOD83", "    WITH OUTPUT PARAMETER:", "    IERR=    0"};
    EXPECT_EQ(trace, want);
}
