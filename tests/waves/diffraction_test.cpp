// Diffraction by the tank: Bessel and Hankel tables and scattering coefficients against the
// standard library in double, the wall condition of the diffraction problem, truncation of the
// series, the degenerate tank and the debug print.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "diffraction_reference.hpp"
#include "listing_fixture.hpp"
#include "waves/diffraction.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

using CF = std::complex<float>;
using Table = std::array<CF, MAX_PARTIAL_WAVE_ORDER + 1>;
constexpr double PI = 3.14159265358979323846;

// One query's factors with the order that was really summed: QNCOF takes n by reference and may
// lower it, so n can end below the order asked for.
struct Scattered {
    CF sx, sy, sz;
    int n = 0;
};

// The calling order of the point queries.
Scattered tank_query(float x, float y, float cx, float cy, float a, float k, float beta, int maxq, int prsw = 0) {
    // HANKEL_SERIES fills the tables at the wall argument k a, QNCOF turns the derivatives hp into
    // the coefficients q and may cut s.n, and SCAT then sums no further than that s.n. With SCAT
    // called before QNCOF, q would still be all zeros.
    Scattered s;
    s.n = maxq;
    Table h{}, hp{}, q{};
    HANKEL_SERIES(s.n, h, hp, k * a);
    QNCOF(s.n, q, hp, 6, prsw);
    SCAT(x, y, cx, cy, a, k, beta, q, s.sx, s.sy, s.sz, s.n, 6, prsw);
    return s;
}

// Relative error. The floor of 1e-30 avoids a division by zero when the wanted value is 0; any
// visible error then gives a huge ratio and fails the test.
double rel(double got, double want) { return std::abs(got - want) / std::max(std::abs(want), 1e-30); }

class DiffractionTest : public ListingTest {};

}  // namespace

TEST_F(DiffractionTest, BesselAndHankelTablesMatchTheStandardLibrary) {
    for (const float x : {0.5f, 2.0f, 10.0f}) {
        std::array<float, 51> j{}, y{};
        Table h{}, hp{};
        BESSEL_J_SERIES(20, j, x);
        BESSEL_Y_SERIES(20, y, x);
        HANKEL_SERIES(20, h, hp, x);
        for (int n = 0; n <= 20; ++n) {
            SCOPED_TRACE(testing::Message() << "X " << x << " n " << n);
            const double yd = bessel_y(n, x);
            if (std::abs(yd) > 1e37) continue;   // beyond single precision
            EXPECT_LT(rel(j[n], bessel_j(n, x)), 1e-4);
            EXPECT_LT(rel(y[n], yd), 1e-4);
            // With the time factor e^(+i omega t) the outgoing wave is H_n = J_n - i Y_n, so the
            // real parts are compared with J_n and the imaginary parts with minus Y_n; the
            // derivatives follow the same rule.
            EXPECT_LT(rel(h[n].real(), bessel_j(n, x)), 1e-4);
            EXPECT_LT(rel(h[n].imag(), -yd), 1e-4);
            EXPECT_LT(rel(hp[n].real(), jn_prime(n, x)), 1e-4);
            EXPECT_LT(rel(hp[n].imag(), -yn_prime(n, x)), 1e-4);
            // Orders 0 to 2 take in both branches of the reference: order 0 is minus the order 1
            // function, the others are half the difference of their neighbours.
            if (n <= 2) {
                EXPECT_LT(rel(BESSEL_J_DERIVATIVE(n, x), jn_prime(n, x)), 1e-4);
                EXPECT_LT(rel(BESSEL_Y_DERIVATIVE(n, x), yn_prime(n, x)), 1e-4);
            }
        }
    }
}

TEST_F(DiffractionTest, TablesAtZeroArgument) {
    std::array<float, 51> j{}, y{};
    // The fill of 7 marks entries that are not written: after a call for orders 0 to 5, entry 6
    // must still hold 7.
    j.fill(7);
    y.fill(7);
    BESSEL_J_SERIES(5, j, 0.0f);
    BESSEL_Y_SERIES(5, y, 0.0f);
    EXPECT_EQ(j[0], 1.0f);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(j[n], 0.0f);
    EXPECT_EQ(j[6], 7.0f);
    // Y_n goes to minus infinity at 0, but the table must stay finite: -50 for order 0 and -1e15
    // for orders 1 to 5.
    EXPECT_EQ(y[0], -50.0f);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(y[n], -1.0e15f);
    // J_1'(0) = (J_0(0) - J_2(0)) / 2 = 0.5, the one order with a nonzero slope at 0. The Y
    // derivatives come back as the finite +1e15.
    EXPECT_EQ(BESSEL_J_DERIVATIVE(1, 0.0f), 0.5f);
    EXPECT_EQ(BESSEL_J_DERIVATIVE(0, 0.0f), 0.0f);
    EXPECT_EQ(BESSEL_J_DERIVATIVE(2, 0.0f), 0.0f);
    EXPECT_EQ(BESSEL_Y_DERIVATIVE(0, 0.0f), 1.0e15f);
    EXPECT_EQ(BESSEL_Y_DERIVATIVE(3, 0.0f), 1.0e15f);
    // Entry 1 of the J table is written also for N = 0.
    j.fill(7);
    BESSEL_J_SERIES(0, j, 1.5f);
    EXPECT_LT(rel(j[0], bessel_j(0, 1.5)), 1e-5);
    EXPECT_LT(rel(j[1], bessel_j(1, 1.5)), 1e-5);
    EXPECT_EQ(j[2], 7.0f);
}

TEST_F(DiffractionTest, CoefficientsMatchTheDoublePrecisionFormula) {
    for (const float ka : {0.3f, 1.5f, 4.0f}) {
        Table h{}, hp{}, q{};
        int n = 20;
        HANKEL_SERIES(n, h, hp, ka);
        // n may come back lower, so the loop below compares just the orders that were kept.
        QNCOF(n, q, hp, 6, 0);
        // Against the tables' own derivatives in double: the coefficient formula alone.
        for (int m = 0; m <= n; ++m) {
            const CD hpd(hp[m].real(), hp[m].imag());
            // The real part of H_n' is J_n', so the table of derivatives holds all that the
            // coefficient formula needs.
            const CD want = -(m == 0 ? 1.0 : 2.0) * std::pow(CD(0, -1), m) * hpd.real() / hpd;
            EXPECT_NEAR(q[m].real(), want.real(), 1e-5 * std::max(1.0, std::abs(want))) << ka << " " << m;
            EXPECT_NEAR(q[m].imag(), want.imag(), 1e-5 * std::max(1.0, std::abs(want))) << ka << " " << m;
            // ... and against the standard library's Bessel functions.
            const CD ref = scattering_coefficient(m, ka);
            // This tolerance is relative, because the coefficients shrink quickly with the order;
            // the floor of 1e-6 keeps it from falling below 1e-10 for tiny ones.
            EXPECT_NEAR(std::abs(CD(q[m]) - ref), 0.0, 1e-4 * std::max(std::abs(ref), 1e-6)) << ka << " " << m;
        }
    }
}

TEST_F(DiffractionTest, TruncationDropsTrailingZeroAndOverflowedOrders) {
    Table q{}, hp{};
    hp.fill(CF(0.5f, -2.0f));
    hp[3] = hp[4] = CF(0.0f, -1.0f);   // J_n' = 0: coefficient exactly zero
    int n = 4;
    QNCOF(n, q, hp, 6, 0);
    // Orders 4 and 3 are dropped from the end; order 2 has J' = 0.5, so the cut stops there.
    EXPECT_EQ(n, 2);
    hp[2] = CF(0.0f, -1.0f);
    hp[3] = CF(0.5f, -2.0f);           // a zero in the middle stays
    n = 3;
    QNCOF(n, q, hp, 6, 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(q[2], CF());
    // Every order exactly zero: order 0 is kept.
    Table z{};
    z.fill(CF(0.0f, -1.0f));
    n = 6;
    QNCOF(n, q, z, 6, 0);
    EXPECT_EQ(n, 0);
    // An overflowed derivative cuts the series below it.
    hp.fill(CF(0.5f, -2.0f));
    hp[5] = CF(0.5f, -std::numeric_limits<float>::infinity());
    hp[7] = CF(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    n = 10;
    QNCOF(n, q, hp, 6, 0);
    EXPECT_EQ(n, 4);
    // N negative: nothing computed.
    q.fill(CF(9, 9));
    n = -1;
    QNCOF(n, q, hp, 6, 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(q[0], CF(9, 9));
    // With print switch 0 neither the truncation nor the negative order leaves a line in the
    // listing.
    EXPECT_TRUE(listing().empty());
}

TEST_F(DiffractionTest, TotalRadialVelocityVanishesOnTheWall) {
    const float a = 5, cx = 10, cy = -3, k = 0.3f, beta = 0.4f;
    for (int i = 0; i < 36; ++i) {
        // Angle on the wall from the global x-axis; the radius a hair above a keeps the rounded
        // point outside.
        const double phi = 2 * PI * i / 36, rw = a + 2e-5;
        const float x = float(cx + rw * std::cos(phi)), y = float(cy + rw * std::sin(phi));
        const Scattered s = tank_query(x, y, cx, cy, a, k, beta, 20);
        // At ka = 0.3 * 5 = 1.5 no order is dropped, so the sum has the same orders as the
        // reference below.
        EXPECT_EQ(s.n, 20);
        // theta is measured from the wave direction, so theta + beta is phi again, and the next
        // line projects the x and y factors on the outward normal of the wall.
        const double theta = phi - beta;
        const CD radial = CD(s.sx) * std::cos(theta + beta) + CD(s.sy) * std::sin(theta + beta);
        // Radial velocity of the incident wave in the same scaling as the factors. At phi = 0 its
        // modulus is cos(0.4) = 0.92, which the scattered part has to cancel.
        const CD incident = std::cos(theta) * std::exp(CD(0, -k * (x * std::cos(beta) + y * std::sin(beta))));
        EXPECT_LT(std::abs(radial + incident), 1e-4) << "angle " << i * 10;
        // And the factors against the double-precision series.
        const ReferenceFactors r = reference_factors(x, y, cx, cy, a, k, beta, 20);
        EXPECT_LT(std::abs(CD(s.sz) - r.sz), 1e-4);
        EXPECT_LT(std::abs(CD(s.sx) - r.sx), 1e-4);
        EXPECT_LT(std::abs(CD(s.sy) - r.sy), 1e-4);
    }
}

TEST_F(DiffractionTest, SeriesConvergesByOrderTwenty) {
    const float cx = 3, cy = 4, beta = -1.1f, k = 0.1f;
    for (const float a : {2.0f, 10.0f, 20.0f}) {   // ka 0.2, 1, 2
        // Measured from the centre (3, 4) the points lie 37, 26 and about 37 m away, outside even
        // the largest radius of 20 m; inside the tank the factors would be zero and the comparison
        // empty.
        for (const std::array<float, 2> p : {std::array<float, 2>{40, 4}, {3, 30}, {-20, -25}}) {
            const Scattered s20 = tank_query(p[0], p[1], cx, cy, a, k, beta, 20);
            // Fifty orders do not fit single precision here: at ka 2, Y_50 is about -2e62 against
            // a float maximum of 3.4e38. The query has to cut the order itself and still give
            // finite factors.
            const Scattered s50 = tank_query(p[0], p[1], cx, cy, a, k, beta, 50);
            SCOPED_TRACE(testing::Message() << "a " << a << " at " << p[0] << ", " << p[1] << " N " << s50.n);
            EXPECT_LT(std::abs(s20.sx - s50.sx), 1e-5);
            EXPECT_LT(std::abs(s20.sy - s50.sy), 1e-5);
            EXPECT_LT(std::abs(s20.sz - s50.sz), 1e-5);
            EXPECT_TRUE(std::isfinite(std::abs(s50.sx)));
        }
    }
}

TEST_F(DiffractionTest, SmallTankDropsOverflowedOrders) {
    // A 6 m tank in 12-s waves in deep water: ka 0.084, where Y_n overflows at high orders.
    const float k = float(4 * PI * PI / (144 * 9.81)), a = 3;
    const float cx = 0, cy = 0, beta = 0.3f;
    for (const std::array<float, 2> p : {std::array<float, 2>{4, 0}, {10, 5}, {-4, 7}}) {
        const Scattered s20 = tank_query(p[0], p[1], cx, cy, a, k, beta, 20);
        // At ka 0.084 the coefficients fall so fast that order 3 already gives the factors to
        // 1e-5, so the orders dropped for overflow cannot be missed.
        const Scattered s3 = tank_query(p[0], p[1], cx, cy, a, k, beta, 3);
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << " N " << s20.n);
        EXPECT_LT(s20.n, 20);
        EXPECT_TRUE(std::isfinite(s20.sx.real()) && std::isfinite(s20.sx.imag()));
        EXPECT_TRUE(std::isfinite(s20.sz.real()) && std::isfinite(s20.sz.imag()));
        EXPECT_LT(std::abs(s20.sx - s3.sx), 1e-5);
        EXPECT_LT(std::abs(s20.sy - s3.sy), 1e-5);
        EXPECT_LT(std::abs(s20.sz - s3.sz), 1e-5);
        const ReferenceFactors r = reference_factors(p[0], p[1], cx, cy, a, k, beta, 10);
        EXPECT_LT(std::abs(CD(s20.sz) - r.sz), 1e-5);
    }
    // The wall condition holds there too.
    const Scattered w = tank_query(0, 3, cx, cy, a, k, beta, 20);
    // The point (0, 3) lies on the wall at the global angle pi/2. Its x is 0, so the incident
    // phase is only k * 3 * sin(beta).
    const double theta = PI / 2 - beta;
    const CD radial = CD(w.sx) * std::cos(theta + beta) + CD(w.sy) * std::sin(theta + beta);
    EXPECT_LT(std::abs(radial + std::cos(theta) * std::exp(CD(0, -k * 3 * std::sin(beta)))), 1e-4);
}

TEST_F(DiffractionTest, NoTankRadiusOrWaveNumberScattersNothing) {
    // ka = 0: the coefficients keep order 0 only, and it is zero.
    Table h{}, hp{}, q{};
    int n = 20;
    HANKEL_SERIES(n, h, hp, 0.0f);
    QNCOF(n, q, hp, 6, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q[0], CF());
    // Zero and negative radius, zero and negative wave number, and both zero.
    struct Case { float a, k; } const cases[] = {{0, 0.1f}, {-1, 0.1f}, {5, 0}, {5, -0.2f}, {0, 0}};
    for (const auto& c : cases) {
        CF sx(9, 9), sy(9, 9), sz(9, 9);
        // Nonzero coefficients show that SCAT itself returns zero for these cases, and the 9s show
        // that it writes all three outputs.
        q.fill(CF(1, 1));
        SCAT(20, 3, 0, 0, c.a, c.k, 0.2f, q, sx, sy, sz, 5, 6, 0);
        EXPECT_EQ(sx, CF()) << c.a << " " << c.k;
        EXPECT_EQ(sy, CF());
        EXPECT_EQ(sz, CF());
    }
    const Scattered s = tank_query(20, 3, 0, 0, 0, 0.1f, 0.2f, 20);
    EXPECT_EQ(s.sz, CF());
}

TEST_F(DiffractionTest, PointsInsideOnTheWallAndOnTheAxis) {
    const float a = 5, k = 0.2f;
    // Inside: three zero factors.
    Scattered s = tank_query(2, 1, 0, 0, a, k, 0.0f, 20);
    EXPECT_EQ(s.sx, CF());
    EXPECT_EQ(s.sy, CF());
    EXPECT_EQ(s.sz, CF());
    // On the wall: computed as outside.
    s = tank_query(0, 5, 0, 0, a, k, 0.0f, 20);
    EXPECT_GT(std::abs(s.sz), 0.1f);
    // Straight down-wave (beta 0): THETA 0 and no y factor; straight up-wave: THETA pi.
    s = tank_query(12, 0, 0, 0, a, k, 0.0f, 20);
    EXPECT_EQ(s.sy, CF());
    ReferenceFactors r = reference_factors(12, 0, 0, 0, a, k, 0, 20);
    EXPECT_LT(std::abs(CD(s.sx) - r.sx), 1e-5);
    s = tank_query(-12, 0, 0, 0, a, k, 0.0f, 20, 8);
    r = reference_factors(-12, 0, 0, 0, a, k, 0, 20);
    EXPECT_LT(std::abs(CD(s.sz) - r.sz), 1e-5);
    // The angular terms are sines of n pi, and pi rounded to single precision leaves them slightly
    // off zero, hence a tolerance where the down-wave point is compared exactly.
    EXPECT_LT(std::abs(s.sy), 1e-6);
    const auto lines = listing();
    // Only the up-wave query ran with a print switch other than 0, so each line appears once:
    // THETA in radians, THET in degrees.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "     THETA =     3.14159E+00"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "     THET  =     1.80000E+02"), 1);
    // N = 0: the angular sum is zero, so the factors are purely radial.
    Table q{};
    q[0] = CF(0.3f, -0.4f);
    CF sx, sy, sz;
    SCAT(7, 7, 0, 0, a, k, 0.0f, q, sx, sy, sz, 0, 6, 0);
    // A purely radial velocity at 45 degrees with beta 0 has equal x and y components, so both
    // modulus and argument must agree.
    EXPECT_NEAR(std::arg(CD(sx)) - std::arg(CD(sy)), 0.0, 1e-5);
    EXPECT_NEAR(std::abs(sx), std::abs(sy), 1e-6);   // along the 45-degree ray
    CF sum_r, sum_t, sum_z;
    Table hh{}, hhp{};
    HANKEL_SERIES(0, hh, hhp, 2.0f);
    SUMS(0, q, hh, hhp, 0.7f, sum_r, sum_t, sum_z, 6, 0);
    EXPECT_EQ(sum_t, CF());
    // The sums still hold the results of the call for N = 0; an empty series has to reset them to
    // zero.
    SUMS(-1, q, hh, hhp, 0.7f, sum_r, sum_t, sum_z, 6, 0);
    EXPECT_EQ(sum_r, CF());
    EXPECT_EQ(sum_z, CF());
}

TEST_F(DiffractionTest, OrderBeyondTheTablesIsRefused) {
    // Eleven entries hold orders 0 to 10. The limit comes from the size of the array passed in, so
    // order 11 is refused here while a full Table is refused only from 51.
    std::array<CF, 11> h{}, hp{};
    HANKEL_SERIES(11, h, hp, 1.0f);
    EXPECT_EQ(h[0], CF());
    CF sx(9, 9), sy(9, 9), sz(9, 9);
    SCAT(20, 3, 0, 0, 5, 0.3f, 0.2f, h, sx, sy, sz, 11, 6, 0);
    EXPECT_EQ(sx, CF());
    EXPECT_EQ(sz, CF());
    Table big{};
    SCAT(20, 3, 0, 0, 5, 0.3f, 0.2f, big, sx, sy, sz, 51, 6, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: HANKEL_SERIES exceeds its limit of 10, index 11",
                                                   " *** ERROR: SCAT exceeds its limit of 10, index 11",
                                                   " *** ERROR: SCAT exceeds its limit of 50, index 51"}));
}

TEST_F(DiffractionTest, DebugPrintBySwitchMatchesTheGoldenListing) {
    // Orders 0..2 at ka 1.5, one point outside and one inside the tank, print switches 6 to 9.
    const auto sections = golden_sections("diffraction_debug.txt");
    ASSERT_EQ(sections.size(), 4u);
    std::size_t seen = 0;
    for (const auto& [prsw, golden] : sections) {
        SCOPED_TRACE(prsw);
        // NLINE restarts at 0 for each switch, so that after the calls it equals the number of
        // lines of this section alone.
        LISTING_CONTROL.NLINE = 0;
        Table h{}, hp{}, q{};
        int n = 2;
        HANKEL_SERIES(n, h, hp, 1.5f);
        QNCOF(n, q, hp, 6, prsw);
        CF sx, sy, sz;
        // Seen from the centre (10, -3) this point is at (10, 6), outside the radius of 5; the
        // next one is at (1, 0), inside. The tables above fit both, as k a = 0.3 * 5 = 1.5.
        SCAT(20, 3, 10, -3, 5, 0.3f, 0.4f, q, sx, sy, sz, n, 6, prsw);
        SCAT(11, -3, 10, -3, 5, 0.3f, 0.4f, q, sx, sy, sz, n, 6, prsw);
        const auto all = listing();
        // The listing grows from section to section; seen marks where the lines of this switch
        // begin.
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(seen), all.end()), golden);
        EXPECT_EQ(LISTING_CONTROL.NLINE, int(golden.size()));   // every line reserved
        seen = all.size();
    }
}
