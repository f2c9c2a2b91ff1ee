// Vector angles, wind profiles and the potential flow around the tank.
#include <array>
#include <cmath>

#include "waves/current_wind.hpp"
#include "waves/vector_angle.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using waves_test::ListingTest;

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
    for (const auto& p : pairs) EXPECT_EQ(VECTOR_ANGLE(p[0], p[1]), std::atan2(p[0], p[1]));
}

namespace {

// The wind profile formulas evaluated in double precision from their published forms.
double wind_closed_form(int code, double u0, double g, double zr, double p, double r, double z, double s) {
    const double q = z / zr;
    if (q <= 1e-6) return 0.0;
    switch (code) {
    case 0: return u0 * g * std::pow(q, p);
    case 4: return u0 * std::pow(q, p);
    case 1: return std::max(0.0, u0 * (1 + 0.137 * std::log(q) - 0.047 * std::log(r)));
    default: {
        const double c = 0.0573 * std::sqrt(1 + 0.15 * s * u0);
        const double iu = 0.06 * (1 + 0.043 * s * u0) * std::pow(q, -0.22);
        return std::max(0.0, u0 * (1 + c * std::log(q)) * (1 - 0.41 * iu * std::log(r)));
    }
    }
}

float wind_speed(int code, float u0, float& g, float zr, float p, float r, float z, float grav = 9.81f,
                 float angle = 0.0f) {
    std::array<float, 3> v{-7.0f, -7.0f, -7.0f};
    const std::array<float, 3> xp{3.0f, 4.0f, z};
    int ierr = 5;
    WINKIN(code, 6, u0, angle, g, zr, p, r, xp, v, grav, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v[2], 0.0f);
    return std::hypot(v[0], v[1]);
}

}  // namespace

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
        EXPECT_NEAR(u, c.expected, 1e-4 * std::max(1.0, c.expected));
        const double closed = wind_closed_form(c.code, c.u0, c.g, c.zr, c.p, c.r, c.z, 1.0);
        EXPECT_NEAR(u, closed, 1e-5 * std::max(1.0, closed));
        EXPECT_EQ(g, c.code == 4 ? 1.0f : c.g);  // the ABS profile overwrites the gust factor
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(ListingTest, WindDirectionFeetAndSeaBed) {
    float g = 1.0f;
    std::array<float, 3> v{};
    int ierr = -3;
    WINKIN(2, 6, 40.0f, 30.0f, g, 10.0f, 0.0f, 1.0f / 6, std::array<float, 3>{0, 0, 50}, v, 9.81f, ierr);
    EXPECT_NEAR(v[0], 53.9466 * std::cos(M_PI / 6), 1e-3);
    EXPECT_NEAR(v[1], 53.9466 * std::sin(M_PI / 6), 1e-3);

    // In feet the empirical constants still see metres per second.
    const float ft = 0.3048f;
    const float u = wind_speed(2, 40.0f / ft, g, 10.0f / ft, 0.0f, 1.0f / 6, 50.0f / ft, 9.81f / ft);
    EXPECT_NEAR(u * ft, 53.9466, 1e-3);

    for (float z : {0.0f, -5.0f, 1e-6f * 10.0f}) {
        for (int code = 0; code <= 4; ++code) {
            float gg = 1.3f;
            EXPECT_EQ(wind_speed(code, 40.0f, gg, 10.0f, 0.12f, 1.0f, z), 0.0f) << code << " z " << z;
        }
    }
}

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
    const std::vector<std::string> block = {"", " *** ERROR RETURN FROM WINKIN", "     ERROR FLAG =    -1"};
    std::vector<std::string> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(listing(), twice);
    EXPECT_EQ(LISTING_CONTROL.NLINE, 6);
}

namespace {

// Potential flow of a unit stream along the direction beta past a cylinder of radius a at the
// origin: the velocity is the gradient of U (r + a^2/r) cos(theta) in the stream's axes.
std::array<double, 2> potential_flow(double x, double y, double a, double beta) {
    const double c = std::cos(beta), s = std::sin(beta);
    const double xt = x * c + y * s, yt = y * c - x * s;
    const double r = std::hypot(xt, yt), th = std::atan2(yt, xt);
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
    const float w = 10 * std::sqrt(0.5f);
    FLOW(w, w, 0, 0, a, 0, rvx, rvy, 6, 0);
    EXPECT_NEAR((rvx * w + rvy * w) / 10, 0.0f, 1e-5);
    EXPECT_NEAR(std::hypot(rvx, rvy), 2 * std::sqrt(0.5f), 1e-5);
    EXPECT_TRUE(listing().empty());
}

TEST_F(ListingTest, FlowInsideTheCylinderIsZeroAndRadiusIsReplaced) {
    float a = 10, rvx = 5, rvy = 5;
    FLOW(3, 4, 0, 0, a, 0.3f, rvx, rvy, 6, 0);
    EXPECT_EQ(rvx, 0.0f);
    EXPECT_EQ(rvy, 0.0f);
    for (float bad : {0.0f, -2.0f}) {
        a = bad;
        FLOW(0, 0.5f, 0, 0, a, 0, rvx, rvy, 6, 0);
        EXPECT_EQ(a, 1.0f);  // written back
        EXPECT_EQ(rvx, 0.0f);
        FLOW(0, 1, 0, 0, a, 0, rvx, rvy, 6, 0);  // on the unit wall: outside
        EXPECT_NEAR(rvx, 2.0f, 1e-6);
    }
}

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
    ASSERT_EQ(lines.size(), 5u + 20u);
    EXPECT_EQ(LISTING_CONTROL.NLINE, 25);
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
