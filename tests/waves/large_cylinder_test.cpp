// Large-cylinder wave forces against the closed form of MacCamy and Fuchs, the diffraction
// coefficient and the depth integrals against their definitions, and the failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <string>
#include <vector>

#include "listing_fixture.hpp"
#include "numerics/bessel.hpp"
#include "waves/large_cylinder.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Checks the wave force that WACYLS gives on a large vertical cylinder against formulas evaluated
// here in double precision. wave_number solves the dispersion relation, closed_form builds modulus
// and phase from it, and wacyls wraps the routine under test and returns a Force to compare. Other
// tests call the diffraction coefficient, the polar conversion and the depth integrals directly.
// WACYLS leaves pressures and totals in the global DIFFRACTION_RESULTS, so the fixture resets that
// block before each test and a test that reads it must run WACYLS first.
constexpr double PI = 3.14159265358979323846;
constexpr double RHO = 1025, G = 9.81;

// Newton's iteration on g k tanh(k d) = omega^2, started from the deep-water value omega^2 / g.
// For T = 6 and d = 50 the start is 0.1118; k d is then about 5.6, tanh is nearly 1 and the root
// lies very close to the start.
double wave_number(double T, double d) {
    const double omega = 2 * PI / T;
    double k = omega * omega / G;
    for (int i = 0; i < 200; ++i) {
        const double t = std::tanh(k * d);
        // The denominator is the derivative of g k tanh(k d) with respect to k, with 1 - t^2 as
        // the derivative of tanh.
        const double step = (G * k * t - omega * omega) / (G * t + G * k * d * (1 - t * t));
        k -= step;
        // The step is judged relative to k, close to the resolution of a double; the cap of 200
        // passes ends the loop if rounding keeps the step larger.
        if (std::abs(step) < 1e-15 * k) break;
    }
    return k;
}

// MacCamy-Fuchs: modulus of the force per unit length and unit amplitude at level z, and the phase
// 90 degrees - alpha of the program's convention (acceleration phase in the imaginary part).
struct ClosedForm {
    double k, modulus, phase_deg, A;
};
ClosedForm closed_form(double D, double d, double T, double z) {
    const double k = wave_number(T, d), ka = k * D / 2;
    // Uses J1'(x) = J0(x) - J1(x) / x, and the same relation for Y1' below, so ka must be greater
    // than zero.
    const double j1p = std::cyl_bessel_j(0.0, ka) - std::cyl_bessel_j(1.0, ka) / ka;
    const double y1p = std::cyl_neumann(0.0, ka) - std::cyl_neumann(1.0, ka) / ka;
    const double A = 1 / std::sqrt(j1p * j1p + y1p * y1p);
    const double alpha = std::atan2(j1p, y1p) * 180 / PI;
    // Only the cosh ratio depends on z: it is 1 at the surface and 1 / cosh(k d) at the seabed.
    // The phase is therefore the same at every level.
    return {k, 4 * RHO * G / k * A * std::cosh(k * (z + d)) / std::cosh(k * d), 90 - alpha, A};
}

struct Force {
    float re = 0, im = 0;
    // Starts at a value no test expects, so a call that left the status unset would fail the
    // comparison with 0.
    int status = 99;
    double modulus() const { return std::hypot(double(re), double(im)); }
    double phase_deg() const { return std::atan2(double(im), double(re)) * 180 / PI; }
};

// Runs the case the procedure computes: run kind 1 and a cylinder from the seabed at -d up to the
// surface at 0. The failure test calls WACYLS itself to vary these arguments.
Force wacyls(float D, float d, float T, float z, int iprsw = 0, float A = 1) {
    Force f;
    WACYLS(1, A, T, d, D, -d, 0.0f, z, 0.0f, float(RHO), float(G), iprsw, f.re, f.im, f.status);
    return f;
}

// Brings the difference into -180 to 180 degrees, so angles on either side of the wrap compare as
// close: 179 and -179 differ by 358, which becomes -2.
double angle_diff(double a, double b) {
    double x = std::fmod(a - b, 360.0);
    if (x > 180) x -= 360;
    if (x < -180) x += 360;
    return x;
}

class LargeCylinderTest : public ListingTest {
protected:
    // The base set-up comes first because it prepares the listing capture; the two diffraction
    // blocks are then cleared so no result of an earlier test can satisfy a check.
    void SetUp() override {
        ListingTest::SetUp();
        DIFFRACTION_INPUT = DiffractionInputBlock{};
        DIFFRACTION_RESULTS = DiffractionResultsBlock{};
    }
};

}  // namespace

TEST_F(LargeCylinderTest, ForceMatchesMacCamyFuchsClosedForm) {
    struct Case { float D, d, T, z; double modulus, phase; } const cases[] = {
        {10, 50, 6, 0, 172903, 77.72},  {10, 50, 6, -20, 18507, 77.72}, {16, 100, 5, 0, 334667, 72.61},
        {60, 200, 6.3f, 0, 868921, 146.39}, {10, 50, 6, -50, 0, 77.72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << c.D << " d " << c.d << " T " << c.T << " z " << c.z);
        const ClosedForm cf = closed_form(c.D, c.d, c.T, c.z);
        // The seabed case has modulus 0 in the table, which marks it as having no published
        // figure; WACYLS is still compared with the closed form there.
        if (c.modulus > 0) {   // the published figures confirm the closed form of the test itself
            EXPECT_NEAR(cf.modulus, c.modulus, 1e-5 * c.modulus);
            // The tabulated phases have two decimals, so rounding alone accounts for up to 0.005
            // degrees.
            EXPECT_NEAR(angle_diff(cf.phase_deg, c.phase), 0.0, 0.006);
        }
        const Force f = wacyls(c.D, c.d, c.T, c.z);
        EXPECT_EQ(f.status, 0);
        EXPECT_NEAR(f.modulus(), cf.modulus, 1e-3 * cf.modulus);
        EXPECT_NEAR(angle_diff(f.phase_deg(), cf.phase_deg), 0.0, 0.1);
    }
}

TEST_F(LargeCylinderTest, LongWaveLimitIsMorisonInertiaWithCoefficientTwo) {
    const ClosedForm cf = closed_form(1.2, 40, 9, 0);
    const double ka = cf.k * 0.6;
    // For small ka, A tends to pi (ka)^2 / 2, which makes this ratio tend to 2. Here ka is about
    // 0.03 and the ratio is still slightly above the limit.
    EXPECT_NEAR(4 * cf.A / (PI * ka * ka), 2.0029, 1e-4);
    const Force f = wacyls(1.2f, 40, 9, 0);
    EXPECT_NEAR(f.im, 1169.5, 0.5);
    // The inertia force follows the acceleration, whose phase lies in the imaginary part, so the
    // real part must nearly vanish.
    EXPECT_LT(std::abs(f.re), 1e-3 * f.im);
    // Equivalent inertia coefficient |F| / (rho pi D^2/4 g k cosh(k(z+d))/cosh(kd)) at the surface,
    // against the closed form 4 A(ka) / (pi (ka)^2) over ka from 0.05 to 3.
    for (const double ka_target : {0.05, 0.2, 0.5, 1.0, 2.0, 3.0}) {
        // The diameter is derived from the wanted ka at a fixed wave; with k near 0.063, ka = 3
        // needs a cylinder about 95 m wide.
        const double d = 50, T = 8, k = wave_number(T, d), D = 2 * ka_target / k;
        const ClosedForm c = closed_form(D, d, T, 0);
        const double cm_closed = 4 * c.A / (PI * ka_target * ka_target);
        const Force g = wacyls(float(D), float(d), float(T), 0);
        const double cm = g.modulus() / (RHO * PI * D * D / 4 * G * k);
        EXPECT_NEAR(cm, cm_closed, 1e-3 * cm_closed) << "ka " << ka_target;
    }
}

TEST_F(LargeCylinderTest, ForceIntegratedOverDepthMatchesTheTotal) {
    const double D = 10, d = 50, T = 6;
    const ClosedForm cf = closed_form(D, d, T, 0);
    // The closed form integrated from seabed to surface: the cosh ratio integrates to tanh(k d) /
    // k, which gives 4 rho g A tanh(k d) / k^2.
    const double total = 2 * RHO * G * 2 / (cf.k * cf.k) * std::tanh(cf.k * d) * cf.A;
    EXPECT_NEAR(total, 1546647, 1.0);
    // Simpson's rule over 200 steps of the force per unit length.
    const int n = 200;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const float z = float(-d + d * i / n);
        const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        // Summing moduli is valid only because the phase does not change with depth; otherwise the
        // real and imaginary parts would have to be integrated separately.
        sum += w * wacyls(float(D), float(d), float(T), z).modulus();
    }
    EXPECT_NEAR(sum * d / n / 3, total, 1e-3 * total);
    // Twice the amplitude, twice the force.
    EXPECT_NEAR(wacyls(float(D), float(d), float(T), -10, 0, 2).modulus(),
                2 * wacyls(float(D), float(d), float(T), -10).modulus(), 1e-5 * total);
}

TEST_F(LargeCylinderTest, DiffractionCoefficientIsTheDerivativeRatioTimesTwoIPowerM) {
    const float ka = 1.3f;
    Bes906Table bes;
    const float x[2] = {ka, 0};
    BES906(1, x, bes);
    for (int m = 0; m <= 8; ++m) {
        SCOPED_TRACE(m);
        // Order 0 needs its own form, J0' = -J1, because the recurrence (J(m-1) - J(m+1)) / 2
        // would ask for order -1.
        const double jp = m == 0 ? -std::cyl_bessel_j(1.0, ka)
                                 : 0.5 * (std::cyl_bessel_j(m - 1.0, ka) - std::cyl_bessel_j(m + 1.0, ka));
        const double yp = m == 0 ? -std::cyl_neumann(1.0, ka)
                                 : 0.5 * (std::cyl_neumann(m - 1.0, ka) - std::cyl_neumann(m + 1.0, ka));
        std::complex<double> expected = jp / std::complex<double>(jp, yp);
        if (m > 0) expected *= 2.0 * std::pow(std::complex<double>(0, 1), m);
        // Starting at 9 shows that all four outputs are written, including the two that must come
        // back as zero.
        float c1 = 9, c2 = 9, c3 = 9, c4 = 9;
        DIFFRACTION_COEFFICIENT(m, c1, c2, c3, c4, 1.0f, 0.0f, 1.0f, bes);
        // At high orders J' is tiny beside Y' and the coefficient almost vanishes, so the absolute
        // 1e-6 keeps the tolerance from shrinking to nothing.
        EXPECT_NEAR(c1, expected.real(), 1e-4 * std::abs(expected) + 1e-6);
        EXPECT_NEAR(c2, expected.imag(), 1e-4 * std::abs(expected) + 1e-6);
        EXPECT_EQ(c3, 0.0f);
        EXPECT_EQ(c4, 0.0f);
    }
}

TEST_F(LargeCylinderTest, PolarRectConvertsBothWays) {
    float mod = 2, ang = 0.5f, re = 0, im = 0;
    POLAR_RECT(2, mod, ang, re, im);
    EXPECT_FLOAT_EQ(re, 2 * std::cos(0.5f));
    EXPECT_FLOAT_EQ(im, 2 * std::sin(0.5f));
    float m2 = 0, a2 = 0;
    POLAR_RECT(1, m2, a2, re, im);
    EXPECT_FLOAT_EQ(m2, 2.0f);
    EXPECT_FLOAT_EQ(a2, 0.5f);
    // A point in the second quadrant shows that the signs of both parts count: the angle is about
    // 2.21, whereas an arctangent of the ratio alone gives about -0.93. Mode 0 converts in the
    // same direction as mode 1.
    re = -3, im = 4;
    POLAR_RECT(0, m2, a2, re, im);
    EXPECT_FLOAT_EQ(m2, 5.0f);
    EXPECT_FLOAT_EQ(a2, std::atan2(4.0f, -3.0f));
    re = im = 0;
    // The stale 7 proves that the angle of a zero vector is set to 0 and not left alone.
    a2 = 7;
    POLAR_RECT(1, m2, a2, re, im);
    EXPECT_EQ(m2, 0.0f);
    EXPECT_EQ(a2, 0.0f);
}

TEST_F(LargeCylinderTest, DepthIntegralsMatchNumericalIntegrals) {
    struct Case { float z1, z2, depth, k; int flag; } const cases[] = {
        {-50, 0, 50, 0.11f, 1}, {-30, -5, 50, 0.05f, 1}, {-40, -1, 40, 0.6f, 0}, {-10, 0, 0, 0.3f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z1 << " " << c.z2 << " depth " << c.depth << " k " << c.k);
        const double k = c.k, d = c.depth;
        // Mirrors the choice expected of the routine: depth 0 stands for deep water, and so does k
        // d above 20. The third case has k d = 24 and flag 0, the first 5.5 and flag 1.
        const bool deep = d == 0 || k * d > 20;
        const auto f = [&](double z) { return deep ? std::exp(k * z) : std::cosh(k * (z + d)) / std::cosh(k * d); };
        double i1 = 0, i2 = 0;
        const int n = 2000;
        const double h = (double(c.z2) - c.z1) / n;
        for (int i = 0; i <= n; ++i) {
            const double z = c.z1 + i * h, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            i1 += w * f(z);
            // The second integral takes its moment about the lower end z1, so arm = I2 / I1 is a
            // height above z1, not above the seabed.
            i2 += w * (z - c.z1) * f(z);
        }
        i1 *= h / 3;
        i2 *= h / 3;
        float I1 = 0, I2 = 0, arm = 0;
        int flag = -9;
        CYLINDER_DEPTH_INTEGRALS(1, c.z1, c.z2, c.depth, c.k, I1, I2, arm, flag);
        EXPECT_EQ(flag, c.flag);
        EXPECT_NEAR(I1, i1, 1e-5 * std::abs(i1));
        EXPECT_NEAR(I2, i2, 1e-5 * std::abs(i2) + 1e-5 * std::abs(i1) * (c.z2 - c.z1));
        EXPECT_NEAR(arm, i2 / i1, 1e-4 * (c.z2 - c.z1));
    }
    // Overflow of the hyperbolic functions: flag 2 and zeros.
    float I1 = 1, I2 = 1, arm = 1;
    int flag = 0;
    // Here k d is 19, below the deep-water limit, and the cosh argument at the top is 36. The
    // later call has k d = 100 and an exponent of 40 at the top, so both forms are tried.
    CYLINDER_DEPTH_INTEGRALS(1, -10, 17, 19, 1.0f, I1, I2, arm, flag);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(I1, 0.0f);
    EXPECT_EQ(I2, 0.0f);
    EXPECT_EQ(arm, 0.0f);
    CYLINDER_DEPTH_INTEGRALS(1, -10, 40, 100, 1.0f, I1, I2, arm, flag);
    EXPECT_EQ(flag, 2);
}

TEST_F(LargeCylinderTest, DeepWaterTotalsUseTheExponentialFormAndPressuresCosh) {
    // k d about 40: the horizontal total is the deep-water integral; the pressure still cosh.
    const float D = 4, d = 100, T = 3;
    const Force f = wacyls(D, d, T, -2);
    EXPECT_EQ(f.status, 0);
    const ClosedForm cf = closed_form(D, d, T, -2);
    EXPECT_GT(cf.k * d, 20);
    EXPECT_NEAR(f.modulus(), cf.modulus, 1e-3 * cf.modulus);
    const double horizontal = std::hypot(double(DIFFRACTION_RESULTS.HORFRE), double(DIFFRACTION_RESULTS.HORFIM));
    // (pi/2) H a |C1| / k with |C1| = 4 A(ka) / (pi ka) from the closed form: 4 rho g A / k^2 per
    // unit head, that is the force over the depth divided by rho g.
    const double expected = 2 * 2 / (cf.k * cf.k) * cf.A;
    EXPECT_NEAR(horizontal, expected, 2e-3 * expected);
}

TEST_F(LargeCylinderTest, FailuresGiveZeroForceAndAStatus) {
    // A wave number that needs more than 199 iterations (no gravity) leaves no stale pressure.
    Force good = wacyls(10, 50, 6, 0);
    ASSERT_EQ(good.status, 0);
    ASSERT_NE(DIFFRACTION_RESULTS.PRE(1), 0.0f);
    Force f;
    WACYLS(1, 1.0f, 6.0f, 50.0f, 10.0f, -50.0f, 0.0f, 0.0f, 0.0f, 1025.0f, 0.0f, 0, f.re, f.im, f.status);
    EXPECT_EQ(f.status, -1);
    EXPECT_EQ(f.re, 0.0f);
    EXPECT_EQ(f.im, 0.0f);
    for (int n = 1; n <= PRESSURE_ANGLES; ++n) EXPECT_EQ(DIFFRACTION_RESULTS.PRE(n), 0.0f);
    EXPECT_EQ(DIFFRACTION_RESULTS.HORFRE, 0.0f);

    // A zero period is no wave: the result is not a number, refused.
    f = wacyls(10, 50, 0, 0);
    EXPECT_EQ(f.status, -1);
    EXPECT_EQ(f.re, 0.0f);
    EXPECT_EQ(f.im, 0.0f);

    // Cylinders and run kinds the procedure does not compute.
    struct Case { int irun; float zb, zt, cp; } const cases[] = {
        {2, -50, 0, 0}, {1, -40, 0, 0}, {1, -50, -5, 0}, {1, -50, 0, 1},
    };
    for (const auto& c : cases) {
        good = wacyls(10, 50, 6, 0);
        ASSERT_EQ(good.status, 0);
        f = Force{};
        WACYLS(c.irun, 1.0f, 6.0f, 50.0f, 10.0f, c.zb, c.zt, 0.0f, c.cp, 1025.0f, 9.81f, 0, f.re, f.im, f.status);
        EXPECT_EQ(f.status, -2) << c.irun << " " << c.zb << " " << c.zt << " " << c.cp;
        EXPECT_EQ(f.re, 0.0f);
        EXPECT_EQ(f.im, 0.0f);
        EXPECT_EQ(DIFFRACTION_RESULTS.PIM(1), 0.0f);
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(LargeCylinderTest, DebugPrintBySwitchMatchesTheGoldenListing) {
    // D 10, depth 50, T 6 at z = -20, print switches 5 to 8.
    const auto sections = golden_sections("large_cylinder_debug.txt");
    ASSERT_EQ(sections.size(), 4u);
    std::size_t seen = 0;
    for (const auto& [iprsw, golden] : sections) {
        SCOPED_TRACE(iprsw);
        // The line count restarts for each switch so that it can be compared with the size of that
        // section alone.
        LISTING_CONTROL.NLINE = 0;
        const Force f = wacyls(10, 50, 6, -20, iprsw);
        EXPECT_EQ(f.status, 0);
        const auto all = listing();
        // The captured listing grows over the runs, so only the lines after those already seen
        // belong to this switch.
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(seen), all.end()), golden);
        EXPECT_EQ(LISTING_CONTROL.NLINE, int(golden.size()));
        seen = all.size();
    }
}
