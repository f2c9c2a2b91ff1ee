// Vector angles, wind profiles and the potential flow around the tank.
#include <array>
#include <cmath>

#include "frame/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "frame/load_cards.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "waves/current_wind.hpp"
#include "waves/vector_angle.hpp"
#include "listing_fixture.hpp"

using namespace tuvel;
using waves_test::ListingTest;

// Arguments run y first, then x, as for atan2. Comparison is exact because the axis results are
// fixed float constants. The row (-0, -3) shows why the axes need a branch of their own:
// std::atan2 would return minus pi for a negative zero, while this routine has to give plus pi.
// The zero vector has angle 0.
TEST(VectorAngle, AxesGiveExactValuesAndOtherVectorsAtan2) {
    struct Case { float y, x, angle; } const cases[] = {
        {0.0f, -1.0f, 3.1415927f}, {1.0f, 0.0f, 1.5707964f}, {-1.0f, 0.0f, -1.5707964f},
        {0.0f, 0.0f, 0.0f},        {0.0f, 2.0f, 0.0f},       {-0.0f, -3.0f, 3.1415927f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_EQ(VECTOR_ANGLE(c.y, c.x), c.angle);
    }
    const float pairs[][2] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {0.5f, -2.0f}, {-3.0f, 0.25f}};
    // Both arguments are floats, so the reference is the float overload of atan2. A routine that
    // worked in double and rounded at the end could miss this exact equality by the last bit.
    for (const auto& p : pairs) EXPECT_EQ(VECTOR_ANGLE(p[0], p[1]), std::atan2(p[0], p[1]));
}

namespace {

// The wind profile formulas evaluated in double precision from their published forms.
double wind_closed_form(int code, double u0, double g, double zr, double p, double r, double z, double s) {
    // q is the height in units of the reference height. The logarithm and the power -0.22 below
    // need q above zero, so heights at or under the bed leave early with no wind.
    const double q = z / zr;
    if (q <= 1e-6) return 0.0;
    switch (code) {
    // Codes 0 and 4 share the power law and differ in the gust factor. With u0 = 10, q = 5 and p =
    // 0.11 the power is 1.19368, giving 11.9368 for code 4 and 14.3241 for code 0 with g = 1.2.
    case 0: return u0 * g * std::pow(q, p);
    case 4: return u0 * std::pow(q, p);
    // With q = 5 and r = 1 the bracket is 1 + 0.137 * 1.6094 = 1.2205, so 40 becomes 48.8197. A
    // large r drives the bracket negative (about -0.078 at r = 1e12), and the maximum turns that
    // into calm instead of a reversed wind.
    case 1: return std::max(0.0, u0 * (1 + 0.137 * std::log(q) - 0.047 * std::log(r)));
    // Codes 2 and 3 share this branch. The factor s scales u0 inside the two empirical terms and
    // not in the leading product. At q = 1 the first bracket is 1; for u0 = 20 and r = 1/6, iu is
    // 0.1116 and the speed is 20 * 1.08198 = 21.6397.
    default: {
        const double c = 0.0573 * std::sqrt(1 + 0.15 * s * u0);
        const double iu = 0.06 * (1 + 0.043 * s * u0) * std::pow(q, -0.22);
        return std::max(0.0, u0 * (1 + c * std::log(q)) * (1 - 0.41 * iu * std::log(r)));
    }
    }
}

// Runs WINKIN at one point and returns the horizontal speed, so the wind angle drops out of the
// result. The gust factor is a reference because WINKIN may change it, and callers check that
// afterwards.
float wind_speed(int code, float u0, float& g, float zr, float p, float r, float z, float grav = 9.81f,
                 float angle = 0.0f) {
    // The velocity and the error flag start from values that no good call returns. A component or
    // flag that WINKIN forgot to set would then show up in the checks below.
    std::array<float, 3> v{-7.0f, -7.0f, -7.0f};
    const std::array<float, 3> xp{3.0f, 4.0f, z};
    int ierr = 5;
    WINKIN(code, 6, u0, angle, g, zr, p, r, xp, v, grav, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v[2], 0.0f);
    return std::hypot(v[0], v[1]);
}

}  // namespace

// Each row is checked twice: against a tabulated number with four decimals, and more tightly
// against the formula in double precision. The rows with r = 1 remove the period term, and those
// with z equal to zr remove the height term, so a failure points to the part at fault.
TEST_F(ListingTest, WindProfilesMatchTheirClosedForms) {
    struct Case { int code; float u0, g, zr, p, r, z; double expected; } const cases[] = {
        {1, 40, 1, 10, 0, 1.0f, 50, 48.8197},        {1, 40, 1, 10, 0, 600.0f / 3600, 50, 52.1882},
        {2, 40, 1, 10, 0, 1.0f, 50, 49.7597},        {2, 40, 1, 10, 0, 600.0f / 3600, 50, 53.9466},
        {3, 40, 1, 10, 0, 1.0f, 50, 49.7597},        {3, 40, 1, 10, 0, 600.0f / 3600, 50, 53.9466},
        {2, 20, 1, 10, 0, 1.0f, 10, 20.0},           {3, 20, 1, 10, 0, 1.0f / 6, 10, 21.6397},
        {2, 20, 1, 10, 0, 1.0f / 60, 10, 23.7468},   {2, 20, 1, 10, 0, 3.0f / 3600, 10, 26.4883},
        {0, 10, 1.2f, 10, 0.11f, 1, 50, 14.3241},    {4, 10, 1.2f, 10, 0.11f, 1, 50, 11.9368},
        {1, 10, 1, 10, 0, 1e12f, 50, 0.0},            // a long period ratio clips the speed at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " R " << c.r << " z " << c.z);
        float g = c.g;
        const float u = wind_speed(c.code, c.u0, g, c.zr, c.p, c.r, c.z);
        // The tolerance is relative for speeds above 1 and absolute below. For 48.8197 it is about
        // 0.005, and for the clipped row, where a relative tolerance would be zero, it is 1e-4.
        EXPECT_NEAR(u, c.expected, 1e-4 * std::max(1.0, c.expected));
        const double closed = wind_closed_form(c.code, c.u0, c.g, c.zr, c.p, c.r, c.z, 1.0);
        EXPECT_NEAR(u, closed, 1e-5 * std::max(1.0, closed));
        EXPECT_EQ(g, c.code == 4 ? 1.0f : c.g);  // the ABS profile overwrites the gust factor
    }
    EXPECT_TRUE(listing().empty());
}

// The wind angle is given to WINKIN in degrees: 30 here has to match the cosine and sine of pi /
// 6. FLOW, tested further down, takes its angle in radians.
TEST_F(ListingTest, WindDirectionFeetAndSeaBed) {
    float g = 1.0f;
    std::array<float, 3> v{};
    int ierr = -3;
    WINKIN(2, 6, 40.0f, 30.0f, g, 10.0f, 0.0f, 1.0f / 6, std::array<float, 3>{0, 0, 50}, v, 9.81f, ierr);
    EXPECT_NEAR(v[0], 53.9466 * std::cos(M_PI / 6), 1e-3);
    EXPECT_NEAR(v[1], 53.9466 * std::sin(M_PI / 6), 1e-3);

    // In feet the empirical constants still see metres per second.
    const float ft = 0.3048f;
    // Speed, heights and gravity are all divided by 0.3048, so the height ratio remains 5. The
    // empirical terms are not free of units: fed with 131 ft/s in place of 40 m/s they would give
    // another profile, and the converted result would miss 53.9466.
    const float u = wind_speed(2, 40.0f / ft, g, 10.0f / ft, 0.0f, 1.0f / 6, 50.0f / ft, 9.81f / ft);
    EXPECT_NEAR(u * ft, 53.9466, 1e-3);

    // The last height, 1e-5 over a reference height of 10, gives a ratio of 1e-6. It tests that
    // the limit itself still counts as sea bed.
    for (float z : {0.0f, -5.0f, 1e-6f * 10.0f}) {
        for (int code = 0; code <= 4; ++code) {
            // Code 4 writes 1 into the gust factor, so each call gets a fresh variable.
            float gg = 1.3f;
            EXPECT_EQ(wind_speed(code, 40.0f, gg, 10.0f, 0.12f, 1.0f, z), 0.0f) << code << " z " << z;
        }
    }
}

// Codes 5 and -1 lie just outside the range 0 to 4. A refused code must leave velocity and gust
// factor as they came in, so a caller still holds its earlier values after the error.
TEST_F(ListingTest, UnknownWindFormulaIsAnErrorAndLeavesTheVelocity) {
    for (int code : {5, -1}) {
        float g = 1.4f;
        std::array<float, 3> v{7.0f, 8.0f, 9.0f};
        int ierr = 0;
        WINKIN(code, 6, 40.0f, 0.0f, g, 10.0f, 0.1f, 1.0f, std::array<float, 3>{0, 0, 50}, v, 9.81f, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(v, (std::array<float, 3>{7.0f, 8.0f, 9.0f}));
        EXPECT_EQ(g, 1.4f);
    }
    // One failing call writes three lines, the first of them blank. Two calls give the block
    // twice.
    const std::vector<std::string> block = {"", " *** ERROR RETURN FROM WINKIN", "     ERROR FLAG =    -1"};
    std::vector<std::string> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(listing(), twice);
    // The line counter advances with the listing, blank lines included: 2 calls times 3 lines.
    EXPECT_EQ(LISTING_CONTROL.NLINE, 6);
}

namespace {

// Potential flow of a unit stream along the direction beta past a cylinder of radius a at the
// origin: the velocity is the gradient of U (r + a^2/r) cos(theta) in the stream's axes.
std::array<double, 2> potential_flow(double x, double y, double a, double beta) {
    // The point is turned into the stream's axes, the flow is found there in polar form, and the
    // result is turned back. The caller must keep the point off the origin, where r is zero.
    const double c = std::cos(beta), s = std::sin(beta);
    const double xt = x * c + y * s, yt = y * c - x * s;
    const double r = std::hypot(xt, yt), th = std::atan2(yt, xt);
    // On the wall r equals a, so the radial part vanishes and the tangential part becomes -2
    // sin(theta). That gives speed 2 beside the cylinder and 0 at the front and rear points.
    const double ur = (1 - a * a / (r * r)) * std::cos(th);
    const double ut = -(1 + a * a / (r * r)) * std::sin(th);
    const double vx = ur * std::cos(th) - ut * std::sin(th);
    const double vy = ur * std::sin(th) + ut * std::cos(th);
    return {vx * c - vy * s, vx * s + vy * c};
}

}  // namespace

TEST_F(ListingTest, FlowAroundTheCylinderIsThePotentialFlow) {
    struct Case { float x, y, cx, cy, a, beta; } const cases[] = {
        {0, 10, 0, 0, 10, 0},      {1000, 0, 0, 0, 10, 0},   {10 * 0.70710678f, 10 * 0.70710678f, 0, 0, 10, 0},
        {23, -7, 5, 2, 4, 0.4f},   {-3, 9, 1, 1, 2.5f, -2.0f}, {12, 1, 0, 0, 10, 0.5235988f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " beta " << c.beta);
        // FLOW takes the radius by reference and may replace it, so it gets a copy and the
        // reference solution uses the value in the table.
        float a = c.a, rvx = 0, rvy = 0;
        FLOW(c.x, c.y, c.cx, c.cy, a, c.beta, rvx, rvy, 6, 0);
        const auto expected = potential_flow(c.x - c.cx, c.y - c.cy, c.a, c.beta);
        EXPECT_NEAR(rvx, expected[0], 2e-5);
        EXPECT_NEAR(rvy, expected[1], 2e-5);
    }
    // Beside the cylinder the speed doubles; on the wall at 45 degrees the flow is tangential.
    float a = 10, rvx = 0, rvy = 0;
    FLOW(0, 10, 0, 0, a, 0, rvx, rvy, 6, 0);
    EXPECT_NEAR(rvx, 2.0f, 1e-6);
    EXPECT_NEAR(rvy, 0.0f, 1e-6);
    // The point (w, w) is at distance 10, on the wall. Its dot product with the velocity, divided
    // by 10, is the radial speed, and the tangential speed is 2 sin(45 degrees) = 1.4142.
    const float w = 10 * std::sqrt(0.5f);
    FLOW(w, w, 0, 0, a, 0, rvx, rvy, 6, 0);
    EXPECT_NEAR((rvx * w + rvy * w) / 10, 0.0f, 1e-5);
    EXPECT_NEAR(std::hypot(rvx, rvy), 2 * std::sqrt(0.5f), 1e-5);
    EXPECT_TRUE(listing().empty());
}

// The point (3, 4) is 5 from the centre of a tank of radius 10. The outputs start at 5 so that the
// zeros must have been written by FLOW.
TEST_F(ListingTest, FlowInsideTheCylinderIsZeroAndRadiusIsReplaced) {
    float a = 10, rvx = 5, rvy = 5;
    FLOW(3, 4, 0, 0, a, 0.3f, rvx, rvy, 6, 0);
    EXPECT_EQ(rvx, 0.0f);
    EXPECT_EQ(rvy, 0.0f);
    // A radius of zero or below is replaced by 1. The point at 0.5 shows that the new radius is
    // used in the same call: it is now inside and has no flow, whereas a zero radius would have
    // left the stream undisturbed. The next call relies on the value written back.
    for (float bad : {0.0f, -2.0f}) {
        a = bad;
        FLOW(0, 0.5f, 0, 0, a, 0, rvx, rvy, 6, 0);
        EXPECT_EQ(a, 1.0f);  // written back
        EXPECT_EQ(rvx, 0.0f);
        FLOW(0, 1, 0, 0, a, 0, rvx, rvy, 6, 0);  // on the unit wall: outside
        EXPECT_NEAR(rvx, 2.0f, 1e-6);
    }
}

// The last argument selects the output: 5 prints nothing, 6 prints entry, exit and the note for a
// point inside, and 8 adds the full data. The listing grows over the three calls and is not
// cleared between them.
TEST_F(ListingTest, FlowPrintsByItsSwitch) {
    float a = 10, rvx = 0, rvy = 0;
    FLOW(3, 4, 0, 0, a, 0, rvx, rvy, 6, 5);
    EXPECT_TRUE(listing().empty());
    FLOW(3, 4, 0, 0, a, 0, rvx, rvy, 6, 6);
    EXPECT_EQ(listing(), (std::vector<std::string>{"", "     Entering Subroutine FLOW.",
                                                   " Location (  3.0000E+00  4.0000E+00) is inside the tank.",
                                                   "", "     Exit from Subroutine FLOW."}));
    EXPECT_EQ(LISTING_CONTROL.NLINE, 5);
    FLOW(0, 20, 0, 0, a, 0, rvx, rvy, 6, 8);
    const auto lines = listing();
    // This must stop the test on failure, because the comparison at the end skips the first five
    // lines by iterator.
    ASSERT_EQ(lines.size(), 5u + 20u);
    EXPECT_EQ(LISTING_CONTROL.NLINE, 25);
    // At distance 20 the speed is 1 + 100 / 400 = 1.25. The comparison is textual, so the sign of
    // a zero matters: the tank component prints as -0 and the global one as 0.
    const std::vector<std::string> expected = {
        "",
        "     Entering Subroutine FLOW.",
        "     TEST PRINT FROM SUBROUTINE FLOW:",
        "     Input and related data:",
        " Tank radius,                           A     1.00000E+01",
        " Global X-component of tank center,    CX     0.00000E+00",
        " Global Y-component of tank center,    CY     0.00000E+00",
        " Global X-component of point,           X     0.00000E+00",
        " Global Y-component of point,           Y     2.00000E+01",
        " X-component in tank system,           XT     0.00000E+00",
        " Y-component in tank system,           YT     2.00000E+01",
        " Radial distance from tank center,     RT     2.00000E+01",
        "     Relative velocity in tank coordinates: ",
        " X-component,                        RVXT     1.25000E+00",
        " Y-component,                        RVYT    -0.00000E+00",
        "     Relative velocity in global coordinates: ",
        " X-component,                         RVX     1.25000E+00",
        " Y-component,                         RVY     0.00000E+00",
        "",
        "     Exit from Subroutine FLOW.",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), expected);
}

namespace {

// A sea of depth 50 with a speed profile (levels 0, 25, 50; speeds 0.5, 1.0, 1.5), blockage 0.8
// and a heading of 30 degrees, or a component profile in its place.
class CurrentAtPointTest : public ListingTest {
protected:
    // These blocks are global, so every test starts by clearing the ones it changes. The table
    // block has to be cleared before add_table, which counts on from NTABLES; this makes the speed
    // profile table 1.
    void SetUp() override {
        ListingTest::SetUp();
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        MEMBER_STATE = MemberStateBlock{};
        WATER_DEPTH_STATE.DEPTH = 50;
        // The heading is held both as an angle and, below, as its cosine and sine. Change them
        // together, or the direction of the current and that of the flow around the tank may
        // disagree.
        LCP_COEFFICIENT_STATE.BETA = static_cast<float>(M_PI / 6);
        LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR = 0.8f;
        MEMBER_STATE.COSB = static_cast<float>(std::cos(M_PI / 6));
        MEMBER_STATE.SINB = static_cast<float>(std::sin(M_PI / 6));
        MEMBER_STATE.NOSTRETCH = -1;
        speeds = add_table(1.0f, {0, 25, 50});
        for (int j = 1; j <= 3; ++j) CURRENT_PROFILE_TABLE.SPEED(j, speeds) = 0.5f * j;
    }
    // Appends a table with its option and levels and returns its index, counted from 1 like the
    // levels. The speeds or components are left for the caller to fill; entries not filled remain
    // as SetUp left them.
    static int add_table(float option, std::initializer_list<float> levels) {
        CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
        const int n = ++t.NTABLES;
        t.OPTION(n) = option;
        int j = 0;
        for (float z : levels) t.Z(++j, n) = z;
        t.NLEVELS(n) = j;
        return n;
    }
    // Current at z, with V preset to a marker; ierr as the routine leaves it.
    std::array<float, 3> at(float z, int table, float eta = 0, int nostretch = -1, float x = 0, float y = 0) {
        std::array<float, 3> v{-9, -9, -9};
        ierr = 0;
        CURRENT_VELOCITY_AT_POINT(eta, std::array<float, 3>{x, y, z}, table, nostretch, v, ierr);
        return v;
    }
    int speeds = 0;
    int ierr = 0;
};

// Equals the marker that at() puts into V, so a match means that no component was written. Keep
// the two in step.
const std::array<float, 3> UNTOUCHED{-9, -9, -9};

void expect_vec(const std::array<float, 3>& v, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(v[0], x, tol);
    EXPECT_NEAR(v[1], y, tol);
    EXPECT_NEAR(v[2], z, tol);
}

}  // namespace

// Half way between levels 25 and 50 the speed is 1.25, and the blockage 0.8 makes it 1.0. For the
// two points just outside, clamping to the end level would change the speed by 0.0000072 at the
// top, enough to break the tolerance of 2e-6 used here.
TEST_F(CurrentAtPointTest, SpeedProfileRunsAlongTheWaveScaledByTheBlockage) {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    struct Case { float z; double speed; } const cases[] = {
        {37.5f, 1.0}, {0, 0.4}, {50, 1.2}, {10, 0.8 * 0.7}, {25, 0.8},
        {50.00045f, 0.8 * (1.0 + 0.5 * (50.00045 - 25) / 25)},   // within tolerance: r above 1, unclamped
        {-0.00045f, 0.8 * (0.5 - 0.5 * 0.00045 / 25)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.z);
        const auto v = at(k.z, speeds);
        EXPECT_EQ(ierr, 0);
        expect_vec(v, k.speed * c, k.speed * s, 0, 2e-6);
    }
    expect_vec(at(37.5f, speeds), 0.8660254, 0.5, 0);
}

// A point 0.00045 outside is accepted in the test above and one 0.001 outside is refused here, so
// the tolerance lies between them. A profile with one level has no interval to interpolate in and
// fails even at that level.
TEST_F(CurrentAtPointTest, PointsBeyondTheProfileAndShortProfilesFail) {
    for (float z : {50.001f, -0.001f, 80.0f}) {
        EXPECT_EQ(at(z, speeds), UNTOUCHED) << z;
        EXPECT_EQ(ierr, -1);
    }
    const int single = add_table(1.0f, {10});
    CURRENT_PROFILE_TABLE.SPEED(1, single) = 1.0f;
    EXPECT_EQ(at(10, single), UNTOUCHED);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(listing().empty());   // the callers write the message
}

// With stretching on (argument 0, against -1 for off), a height z is looked up at 50 + (z - 55) /
// 1.1, where 1.1 is (50 + 5) / 50. The instantaneous surface 55 maps to 50 and the bed maps to 0.
TEST_F(CurrentAtPointTest, StretchingMapsTheInstantaneousSurfaceToStillWater) {
    const double c = std::cos(M_PI / 6);
    // eta 5: the surface z = 55 takes the current of z = 50, the sea bed keeps its own.
    EXPECT_NEAR(at(55, speeds, 5, 0)[0], 1.2 * c, 2e-6);
    EXPECT_NEAR(at(0, speeds, 5, 0)[0], 0.4 * c, 2e-6);
    EXPECT_NEAR(at(27.5f, speeds, 5, 0)[0], 0.8 * c, 2e-6);   // 50 + (27.5 - 55) / 1.1 = 25
    // Without stretching z = 55 lies above the profile.
    EXPECT_EQ(at(55, speeds, 5, -1), UNTOUCHED);
    // eta 0 changes nothing.
    for (float z : {0.0f, 12.0f, 37.5f, 50.0f}) EXPECT_EQ(at(z, speeds, 0, 0), at(z, speeds, 0, -1)) << z;
}

TEST_F(CurrentAtPointTest, ComponentProfileKeepsItsDirectionAndVerticalComponent) {
    const int comp = add_table(0.0f, {0, 50});
    const float vx[2] = {0.2f, 1.0f}, vy[2] = {-0.4f, 0.6f}, vz[2] = {0.0f, 0.1f};
    for (int j = 1; j <= 2; ++j) {
        CURRENT_PROFILE_TABLE.VX(j, comp) = vx[j - 1];
        CURRENT_PROFILE_TABLE.VY(j, comp) = vy[j - 1];
        CURRENT_PROFILE_TABLE.VZ(j, comp) = vz[j - 1];
    }
    // Half way up, the components are the means 0.6, 0.1 and 0.05. The blockage scales all three,
    // the vertical one too, and the wave heading of 30 degrees plays no part.
    expect_vec(at(25, comp), 0.8 * 0.6, 0.8 * 0.1, 0.8 * 0.05);
    EXPECT_EQ(ierr, 0);
    CURRENT_PROFILE_TABLE.OPTION(comp) = -1.0f;   // speed-and-direction cards store components too
    expect_vec(at(50, comp), 0.8, 0.8 * 0.6, 0.8 * 0.1);
}

TEST_F(CurrentAtPointTest, TankTurnsTheCurrentByItsOption) {
    // Unit current along x: a component profile, no blockage; the tank of radius 10 at the origin.
    LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR = 1.0f;
    const int comp = add_table(0.0f, {0, 50});
    for (int j = 1; j <= 2; ++j) {
        CURRENT_PROFILE_TABLE.VX(j, comp) = 1.0f;
        CURRENT_PROFILE_TABLE.VZ(j, comp) = 0.25f;
    }
    TANK_PARAMETERS.ACTIVE = 1;
    // The table holds a diameter, so 20 gives the radius 10 used in the numbers below.
    TANK_PARAMETERS.DIAM = 20;
    TANK_PARAMETERS.CUROPT = 0;
    // Beside the tank the horizontal current doubles while the vertical component passes through
    // unchanged. Far ahead on the axis the factor is 1 - 100 / 1000000, which is the 1 - 1e-4 of
    // the next check.
    expect_vec(at(20, comp, 0, -1, 0, 10), 2, 0, 0.25);
    expect_vec(at(20, comp, 0, -1, 1000, 0), 1 - 1e-4, 0, 0.25, 1e-6);
    const float w = 10 * std::sqrt(0.5f);
    const auto v = at(20, comp, 0, -1, w, w);
    EXPECT_NEAR(v[0] * w + v[1] * w, 0.0f, 1e-5);          // no radial component on the wall
    EXPECT_NEAR(std::hypot(v[0], v[1]), 2 * std::sqrt(0.5), 1e-5);
    // A point inside the tank.
    struct Case { int curopt; double vx; } const inside[] = {{0, 0.0}, {1, -1.0}, {2, 1.0}, {3, 1.0}};
    // Inside the tank the flow factor is zero. Option 0 therefore gives no horizontal current,
    // option 1 gives the disturbance alone, 0 - 1 = -1, and options 2 and 3 leave the free current
    // as it is.
    for (const auto& c : inside) {
        TANK_PARAMETERS.CUROPT = c.curopt;
        expect_vec(at(20, comp, 0, -1, 2, 3), c.vx, 0, 0.25);
    }
    // Only the disturbance: on the side of the tank it equals the free current.
    TANK_PARAMETERS.CUROPT = 1;
    expect_vec(at(20, comp, 0, -1, 0, 10), 1, 0, 0.25);
    // A speed profile turns around the tank along the wave heading.
    TANK_PARAMETERS.CUROPT = 0;
    // The point lies 1000 from the centre along the heading. The blockage is still 1 from the
    // start of this test, so the free speed at level 25 is 1.0 and not 0.8.
    const auto sv = at(25, speeds, 0, -1, 1000 * MEMBER_STATE.COSB, 1000 * MEMBER_STATE.SINB);
    expect_vec(sv, (1 - 1e-4) * std::cos(M_PI / 6), (1 - 1e-4) * std::sin(M_PI / 6), 0, 2e-6);
}

// The table index must lie between 1 and the number of tables in use, here 1, and the level count
// may not exceed 30. Unlike a point outside the profile, these failures write their own message,
// which is read as the last line of the growing listing.
TEST_F(CurrentAtPointTest, TableIndexAndLevelCountAreChecked) {
    struct Case { int table; int nlevels; std::string message; } const cases[] = {
        {0, 3, " *** ERROR: CURRENT_PROFILE_TABLE exceeds its limit of 1, index 0"},
        {2, 3, " *** ERROR: CURRENT_PROFILE_TABLE exceeds its limit of 1, index 2"},
        {1, 31, " *** ERROR: CURRENT_PROFILE_TABLE exceeds its limit of 30, index 31"},
    };
    for (const auto& c : cases) {
        CURRENT_PROFILE_TABLE.NLEVELS(speeds) = c.nlevels;
        EXPECT_EQ(at(25, c.table), UNTOUCHED);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(listing().back(), c.message);
    }
}
