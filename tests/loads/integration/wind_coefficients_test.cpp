// Air drag coefficients, the wind force intensity at a point and the calm-sea intensities.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "../../output/loads_fixture.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "loads/integration/member_wind_loads.hpp"
#include "runtime/message_module.hpp"

namespace {

using namespace tuvel;
using listing_lines::find_line;

// Checks wind drag in three stages: the choice of the drag coefficients, the force per length they
// give for a wind velocity, and the calm-sea intensities. A coefficient comes from the member's
// card first, then from a Reynolds number table, and last from a built-in curve. The tests fill
// the global HYDRODYNAMIC_CARDS block, and wincof hands its tables to WINCOF. The block outlives a
// test, so it is reset before and after each one. In the coefficients and in the vectors of
// WINFRC, index 1 is the member's axis and carries no drag.
class WindCoefficients : public loads_test::LoadsFileTest {
protected:
    // The block is cleared after the base start, so a test begins without card values whatever
    // that start leaves there.
    void SetUp() override {
        LoadsFileTest::SetUp();
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    }
    void TearDown() override {
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        LoadsFileTest::TearDown();
    }
    // WINCOF with the hydrodynamic card tables; the status.
    static int wincof(int icdwn, int nrn, float re, std::array<float, 3>& c) {
        // 99 is neither 0 nor -1, so a call that left the status unwritten would fail the checks.
        int status = 99;
        // The 40 is the row limit of the Reynolds table, the figure quoted in the error text when
        // nrn is 41.
        WINCOF(icdwn, MAX_RANGE_CARDS, HYDRODYNAMIC_CARDS.CDWN, nrn, 40, 6, HYDRODYNAMIC_CARDS.CDWR, re, c, status);
        return status;
    }
};

// With member 0 and no table rows, neither card nor table applies and the curve decides. Its upper
// bounds belong to the lower piece: 250000 still gives 1.2 and 380000 still the power of 1.9972,
// while 380001 is on the last piece.
TEST_F(WindCoefficients, DefaultCurveOfTheReynoldsNumber) {
    const struct {
        float re;
        double cd;
    } cases[] = {
        {0.0f, 1.2},
        {250000.0f, 1.2},
        {300000.0f, 7.479878 / std::pow(3.0, 1.9972)},
        {380000.0f, 7.479878 / std::pow(3.8, 1.9972)},
        {380001.0f, std::pow(380001.0, 0.2557) / 51.392},
        {1e6f, std::pow(1e6, 0.2557) / 51.392},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.re);
        // The 9s show that the zero along the member is written by the call and not left over.
        std::array<float, 3> cd{9, 9, 9};
        EXPECT_EQ(wincof(0, 0, c.re, cd), 0);
        EXPECT_NEAR(cd[0], c.cd, 2e-6 * c.cd);
        EXPECT_EQ(cd[1], 0.0f);
        EXPECT_NEAR(cd[2], c.cd, 2e-6 * c.cd);
    }
    std::array<float, 3> cd{};
    // A plain figure beside the formulas above: 3 to the power 1.9972 is about 8.972, and 7.479878
    // / 8.972 gives 0.8337.
    wincof(0, 0, 300000.0f, cd);
    EXPECT_NEAR(cd[0], 0.8337, 1e-4);
    wincof(0, 0, 1e6f, cd);
    EXPECT_NEAR(cd[0], 0.6657, 1e-4);
    // The pieces meet only within 0.0002 at their bounds.
    wincof(0, 0, 250000.5f, cd);
    EXPECT_NEAR(cd[0], 1.19985, 1e-4);
}

TEST_F(WindCoefficients, MemberCardAndReynoldsTable) {
    auto& h = HYDRODYNAMIC_CARDS;
    // A negative card value means not given, so x falls back to the curve while z keeps its own
    // 0.8. The choice is made for each component separately.
    h.CDWN(3, 6) = -1.0f;
    // A card value along the member is ignored: cd[1] stays 0 in spite of the 5.
    h.CDWN(3, 7) = 5.0f;
    h.CDWN(3, 8) = 0.8f;
    std::array<float, 3> cd{};
    EXPECT_EQ(wincof(3, 0, 1e6f, cd), 0);
    EXPECT_NEAR(cd[0], std::pow(1e6, 0.2557) / 51.392, 1e-6);
    EXPECT_EQ(cd[1], 0.0f);
    EXPECT_EQ(cd[2], 0.8f);

    // One row: its values whatever the Reynolds number.
    h.CDWR(1, 1) = 1e5f;
    h.CDWR(1, 2) = 0.7f;
    h.CDWR(1, 3) = 0.0f;
    h.CDWR(1, 4) = 0.9f;
    for (float re : {0.0f, 1e5f, 1e7f}) {
        EXPECT_EQ(wincof(0, 1, re, cd), 0);
        EXPECT_EQ(cd[0], 0.7f);
        EXPECT_EQ(cd[2], 0.9f);
    }
    // Three rows: linear inside, the end rows outside; a card value of 0 or more still wins.
    h.CDWR(2, 1) = 2e5f;
    h.CDWR(2, 2) = 0.5f;
    h.CDWR(2, 4) = 0.6f;
    h.CDWR(3, 1) = 4e5f;
    h.CDWR(3, 2) = 0.3f;
    h.CDWR(3, 4) = 0.2f;
    // The inner rows are midpoints. At 1.5e5, x is (0.7 + 0.5) / 2 = 0.6 and z is (0.9 + 0.6) / 2
    // = 0.75; at 3e5 both are 0.4.
    const struct {
        float re, cdx, cdz;
    } rows[] = {{1e4f, 0.7f, 0.9f}, {1.5e5f, 0.6f, 0.75f}, {3e5f, 0.4f, 0.4f}, {1e8f, 0.3f, 0.2f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.re);
        EXPECT_EQ(wincof(0, 3, r.re, cd), 0);
        EXPECT_NEAR(cd[0], r.cdx, 1e-6);
        EXPECT_NEAR(cd[2], r.cdz, 1e-6);
        // Member 3 still has -1 for x and 0.8 for z, so x follows the table and z does not.
        EXPECT_EQ(wincof(3, 3, r.re, cd), 0);
        EXPECT_NEAR(cd[0], r.cdx, 1e-6);
        EXPECT_EQ(cd[2], 0.8f);
    }
    h.CDWN(3, 6) = 0.0f;
    EXPECT_EQ(wincof(3, 3, 3e5f, cd), 0);
    EXPECT_EQ(cd[0], 0.0f) << "a card value of 0 is a given coefficient";
}

TEST_F(WindCoefficients, FailuresWriteTheErrorBlock) {
    auto& h = HYDRODYNAMIC_CARDS;
    std::array<float, 3> cd{};
    EXPECT_EQ(wincof(0, 0, -1.0f, cd), -1);
    EXPECT_EQ(wincof(0, 0, std::numeric_limits<float>::quiet_NaN(), cd), -1);
    h.CDWR(1, 1) = 2e5f;
    // The second abscissa lies below the first, which makes the two-row table unusable.
    h.CDWR(2, 1) = 1e5f;
    EXPECT_EQ(wincof(0, 2, 3e5f, cd), -1) << "abscissae not rising";
    EXPECT_EQ(wincof(0, 41, 3e5f, cd), -1);
    const auto l = listing();
    // Exactly four, so each failing call above writes one error block.
    EXPECT_EQ(listing_lines::count_lines(l, " *** ERROR RETURN FROM WINCOF"), 4);
    EXPECT_GE(find_line(l, "     ERROR FLAG =    -1"), 0);
    EXPECT_GE(find_line(l, " *** ERROR: AIR_DRAG_REYNOLDS_TABLE exceeds its limit of 40, index 41"), 0);
}

// The first switch takes the direction from v (0) or from vref (1); the last takes the normal
// speed (0) or the full speed (1). With vref the normal speed of v is used under both methods.
TEST_F(WindCoefficients, ForceIntensityOfBothMethods) {
    const std::array<float, 3> c{1.1f, 0.0f, 0.9f};
    const std::array<float, 3> v{3.0f, 4.0f, 12.0f};   // |v| 13, |vn| sqrt(153)
    const std::array<float, 3> vref{2.0f, 7.0f, -1.0f};
    const float rho = 1.226f, d = 0.5f;
    // The part along the member, 4, drops out: 9 + 144 = 153, a normal speed of about 12.37
    // against the full 13.
    const double vn = std::sqrt(153.0);
    const struct {
        int wl, fm;
        double q;
        std::array<double, 2> dir;
    } cases[] = {
        {0, 0, 0.5 * rho * d * vn, {3.0, 12.0}},
        {0, 1, 0.5 * rho * d * 13.0, {3.0, 12.0}},
        {1, 0, 0.5 * rho * d * vn, {2.0, -1.0}},
        {1, 1, 0.5 * rho * d * vn, {2.0, -1.0}},
    };
    for (const auto& k : cases) {
        std::array<float, 3> f{9, 9, 9};
        int status = 5;
        WINFRC(k.wl, 6, d, rho, c, v, vref, f, status, k.fm);
        EXPECT_EQ(status, 0);
        // For the first case 0.5 * 1.226 * 0.5 * 12.37 is about 3.79, and times 1.1 * 3 this gives
        // about 12.5.
        EXPECT_NEAR(f[0], 1.1 * k.q * k.dir[0], 1e-5);
        EXPECT_EQ(f[1], 0.0f);
        EXPECT_NEAR(f[2], 0.9 * k.q * k.dir[1], 1e-5);
    }
    // A member at 45 degrees, wind along x: full speed against normal speed gives the ratio sqrt 2;
    // wind along the member gives no force in either method.
    const float s = std::sqrt(0.5f);
    const std::array<float, 3> inclined{10.0f * s, 10.0f * s, 0.0f}, axial{0.0f, 10.0f, 0.0f};
    std::array<float, 3> f0{}, f1{};
    int status = 0;
    WINFRC(0, 6, d, rho, c, inclined, vref, f0, status, 0);
    WINFRC(0, 6, d, rho, c, inclined, vref, f1, status, 1);
    EXPECT_NEAR(f1[0] / f0[0], std::sqrt(2.0), 1e-5);
    for (int fm : {0, 1}) {
        WINFRC(0, 6, d, rho, c, axial, vref, f0, status, fm);
        EXPECT_EQ(f0[0], 0.0f);
        EXPECT_EQ(f0[2], 0.0f);
    }
    // A direction switch other than 0 or 1 is refused with -1.
    WINFRC(2, 6, d, rho, c, v, vref, f0, status, 0);
    EXPECT_EQ(status, -1);
    const auto l = listing();
    EXPECT_GE(find_line(l, " *** ERROR RETURN FROM WINFRC"), 0);
    EXPECT_GE(find_line(l, "     ERROR FLAG =    -1"), 0);
}

// The across-wind and vertical intensities against the derivative of |u_n| u_n / U by finite
// differences of the wind velocity, for a member of general direction.
TEST_F(WindCoefficients, CalmSeaIntensitiesAreTheDragDerivatives) {
    const std::array<float, 3> c{1.3f, 0.0f, 0.0f};
    const float rho = 1.226f, d = 0.8f, uref = 20.0f;
    const std::array<float, 3> p1{1.0f, 2.0f, 3.0f}, p2{4.0f, 3.0f, 9.0f};
    const float angle = 30.0f;
    // 0.5235988 is 30 degrees in radians, so this wind of speed 17 blows along the angle given to
    // WINL23.
    const std::array<float, 3> wg{17.0f * std::cos(0.5235988f), 17.0f * std::sin(0.5235988f), 0.0f};
    std::array<float, 3> across{}, vertical{};
    int status = 7;
    WINL23(p1, p2, angle, uref, wg, rho, c, d, across, vertical, status);
    ASSERT_EQ(status, 0);

    // The member's direction is p2 - p1 = (3, 1, 6), with the squared length 9 + 1 + 36 = 46.
    std::array<double, 3> cv{3.0, 1.0, 6.0};
    const double L = std::sqrt(46.0);
    for (double& x : cv) x /= L;
    const double th = 30.0 * 3.141592653589793 / 180.0;
    const std::array<double, 3> e{std::cos(th), std::sin(th), 0.0}, ep{-std::sin(th), std::cos(th), 0.0},
        k{0.0, 0.0, 1.0};
    // g(w) = |w_n| w_n with w_n the part of w normal to the member; dg/dw at w = e (unit wind along e).
    auto g = [&](const std::array<double, 3>& w) {
        const double t = w[0] * cv[0] + w[1] * cv[1] + w[2] * cv[2];
        std::array<double, 3> n{w[0] - t * cv[0], w[1] - t * cv[1], w[2] - t * cv[2]};
        const double m = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& x : n) x *= m;
        return n;
    };
    const double h = 1e-6;
    // The drag factor 0.5 rho CDX D times half of Uref U, about 108.4 here. g works on a unit
    // wind, so this factor carries all the dimensions and also sets the tolerance.
    const double scale = 0.5 * rho * 1.3 * d * 0.5 * uref * 17.0;
    for (int which = 0; which < 2; ++which) {
        const auto& dir = which == 0 ? ep : k;
        std::array<double, 3> wp{}, wm{};
        for (int i = 0; i < 3; ++i) {
            // Steps to both sides of e cancel the second-order error of the difference quotient.
            // The result is divided by 2h because the two points lie that far apart.
            wp[i] = e[i] + h * dir[i];
            wm[i] = e[i] - h * dir[i];
        }
        const auto gp = g(wp), gm = g(wm);
        const auto& got = which == 0 ? across : vertical;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], scale * (gp[i] - gm[i]) / (2 * h), 2e-4 * scale) << which << i;
    }

    // Vertical member, wind along x: across-wind 1/4 rho CDX D Uref U along y, vertical 0.
    const std::array<float, 3> top{0.0f, 0.0f, 10.0f}, foot{0.0f, 0.0f, 0.0f}, wx{17.0f, 0.0f, 0.0f};
    WINL23(foot, top, 0.0f, uref, wx, rho, c, d, across, vertical, status);
    EXPECT_EQ(status, 0);
    // The wind is already normal to the member, so the derivative across it is 1 and the result
    // equals the scale above, about 108.4. A vertical change runs along the member and adds
    // nothing.
    EXPECT_NEAR(across[1], 0.25 * rho * 1.3 * d * uref * 17.0, 1e-4);
    EXPECT_EQ(across[0], 0.0f);
    EXPECT_EQ(across[2], 0.0f);
    for (float x : vertical) EXPECT_EQ(x, 0.0f);

    // Horizontal member parallel to the wind: both 0.
    const std::array<float, 3> along{5.0f, 0.0f, 0.0f};
    // The normal part of the mean wind is 0, and |w_n| w_n grows with the square of a small
    // change, so its derivative vanishes in both directions.
    WINL23(foot, along, 0.0f, uref, wx, rho, c, d, across, vertical, status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(across[i], 0.0f);
        EXPECT_EQ(vertical[i], 0.0f);
    }
}

TEST_F(WindCoefficients, ZeroLengthMemberIsAWarningMessageAndAFailure) {
    int ns = 0, mu = 0;
    MESSAG(6, ns, mu);
    const std::array<float, 3> c{1.3f, 0.0f, 1.3f}, p{1.0f, 1.0f, 1.0f}, w{10.0f, 0.0f, 0.0f};
    std::array<float, 3> a{}, v{};
    int status = 0;
    // The same point at both ends gives length 0, which leaves no member direction to resolve the
    // wind on.
    WINL23(p, p, 0.0f, 10.0f, w, 1.226f, c, 1.0f, a, v, status);
    EXPECT_EQ(status, -1);
    const auto l = listing();
    const long at = find_line(l, "  Error in subroutine WINL23. Coordinate values give zero length of element.");
    EXPECT_GE(at, 0) << ::testing::PrintToString(l);
}

}  // namespace
