// Point queries of the grid-simulated sea on a regular grid holding a field linear in x, y, z and
// t: trilinear and time interpolation return the field exactly, turned to structure and member
// axes.
#include <cmath>

#include "../../timesim/grid_lookup_fixture.hpp"
#include "state/member/member_state.hpp"
#include "timesim/grid_point_kinematics.hpp"
#include "state/run/load_pass_state.hpp"

using namespace tuvel;

namespace {

using grid_test::DT;
using grid_test::field;

class GridPointTest : public grid_test::GridLookupTest {
protected:
    float c = 0.8f, s = 0.6f;   // rotation between structure and simulation axes

    void SetUp() override {
        GridLookupTest::SetUp();
        GRID_TRANSFORM.ROT1 = {{c, -s, s, c}};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_STATE.ROT2 = {{c, s, -s, c}};
        // Member axes: a rotation about global x by 30 degrees followed by a swap of y and z.
        const float a = 0.5235988f;
        const float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, -std::sin(a), std::cos(a)}, {0.0f, std::cos(a), std::sin(a)}};
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) MEMBER_STATE.ROTM(i, j) = m[i - 1][j - 1];
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.ISEG = 2;
    }
    // Structure point of simulation-axis plan position (xs, ys) and height z from the sea bed.
    std::array<float, 3> structure_point(float xs, float ys, float z) const {
        return {c * xs - s * ys, s * xs + c * ys, z};
    }
    // The field's velocity (ch0 1) or acceleration (ch0 4) at the point, in member axes.
    std::array<double, 3> expected(int ch0, float xs, float ys, float zs, float t) const {
        const double u = field(ch0, xs, ys, zs, t), v = field(ch0 + 1, xs, ys, zs, t), w = field(ch0 + 2, xs, ys, zs, t);
        const double g[3] = {c * u - s * v, s * u + c * v, w};
        std::array<double, 3> out{};
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) out[i - 1] += MEMBER_STATE.ROTM(i, j) * g[j - 1];
        return out;
    }
};

TEST_F(GridPointTest, KinematicsInsideTheGridAreTheLinearField) {
    struct Case {
        float xs, ys, zs, t;
    } cases[] = {{0.3f, 0.4f, -0.5f, 1.2f}, {1.7f, 1.2f, -2.2f, 1.3f}, {0.9f, 1.9f, -0.1f, 3.75f},
                 {1.25f, 0.1f, -2.9f, 0.0f}, {0.6f, 1.6f, -1.0f, 4.0f}, {1.0f, 1.0f, -1.5f, 1.0f}};
    for (const Case& k : cases) {
        MEMBER_STATE.TIME = k.t;
        const auto p = structure_point(k.xs, k.ys, 20.0f + k.zs);
        int ierr = 7;
        ACCVEL(p, ierr);
        ASSERT_EQ(ierr, 7) << k.xs;
        const auto vel = expected(1, k.xs, k.ys, k.zs, k.t);
        const auto acc = expected(4, k.xs, k.ys, k.zs, k.t);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(MEMBER_KINEMATICS.WVEL(a + 1), vel[a], 1e-6 * 20.0) << k.xs << " axis " << a;
            EXPECT_NEAR(MEMBER_KINEMATICS.WACC(a + 1), acc[a], 1e-6 * 20.0) << k.xs << " axis " << a;
        }
    }
}

TEST_F(GridPointTest, PointAboveStillWaterTakesTheStillWaterKinematics) {
    MEMBER_STATE.TIME = 2.2f;
    int ierr = 0;
    ACCVEL(structure_point(0.4f, 0.7f, 23.0f), ierr);
    ASSERT_EQ(ierr, 0);
    const auto vel = expected(1, 0.4f, 0.7f, 0.0f, 2.2f);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(MEMBER_KINEMATICS.WVEL(a + 1), vel[a], 2e-5);
}

TEST_F(GridPointTest, FirstPointOfAMemberRefreshesTheWindow) {
    MEMBER_STATE.TIME = 1.2f;
    int ierr = 0;
    const auto p = structure_point(0.3f, 0.4f, 19.5f);
    ACCVEL(p, ierr);
    const float before = MEMBER_KINEMATICS.WVEL(1);
    write_area(10.0f);   // the file changes under the window
    ACCVEL(p, ierr);
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), before);   // same cell and window: nothing read
    SEA_STEP_STATE.ISEG = 1;
    ACCVEL(p, ierr);
    EXPECT_NE(MEMBER_KINEMATICS.WVEL(1), before);
    EXPECT_EQ(ierr, 0);
}

TEST_F(GridPointTest, SurfaceHeightIsTheDepthPlusTheElevation) {
    // At a node: d plus the node's elevation; off the diagonal of a cell the corner weights differ,
    // so a swap of the two upper-y corners would show.
    struct Case {
        float xs, ys, t;
    } cases[] = {{1.0f, 1.0f, 1.5f}, {1.0f, 0.0f, 0.5f}, {0.2f, 0.7f, 1.2f}, {1.8f, 0.3f, 2.9f}, {0.5f, 1.5f, 0.0f}};
    for (const Case& k : cases) {
        MEMBER_STATE.TIME = k.t;
        float z = -1.0f;
        int status = 5;
        SURFEL(structure_point(k.xs, k.ys, 3.0f), z, status);
        ASSERT_EQ(status, 0) << k.xs;
        EXPECT_NEAR(z, 20.0f + field(0, k.xs, k.ys, 0.0f, k.t), 2e-5 * 20.0f) << k.xs << " " << k.ys;
    }
}

TEST_F(GridPointTest, PointOutsideTheGridIsReportedAndChangesNothing) {
    MEMBER_STATE.TIME = 1.0f;
    MEMBER_KINEMATICS.WVEL(1) = 3.5f;
    MEMBER_KINEMATICS.WACC(3) = -4.5f;
    int ierr = 0;
    ACCVEL(structure_point(5.0f, 0.5f, 19.0f), ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), 3.5f);
    EXPECT_EQ(MEMBER_KINEMATICS.WACC(3), -4.5f);
    std::string text = take_iw();
    EXPECT_NE(text.find("\n *** ERROR RETURN FROM ACCVEL\n     ERROR FLAG =    -2\n\n"
                        "     THE POINT ON THE STRUCTURE WITH COORDINATES:\n     X =   5.000E+00   Y =   5.000E-01   Z =  -1.000E+00\n"
                        "     IS OUTSIDE THE GENERATED SIMULATION GRID.  \n     PARAMETER RADMAX ON THE GRID CARD TOO SMALL\n\n"),
              std::string::npos)
        << text;
    float z = 7.0f;
    int status = 0;
    SURFEL(structure_point(5.0f, 0.5f, 19.0f), z, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(z, 7.0f);
    text = take_iw();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM SURFEL\n     ERROR FLAG =    -2\n\n     THE POINT ON THE STRUCTURE WITH COORDINATES:\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     IS OUTSIDE THE GENERATED SIMULATION GRID.  \n     PARAMETER RADMAX ON THE GRID CARD TOO SMALL\n"),
              std::string::npos);
    // A window failure is -1.
    SAFE.IERR = -5;
    ACCVEL(structure_point(0.5f, 0.5f, 19.0f), ierr);
    EXPECT_EQ(ierr, -1);
    SURFEL(structure_point(0.5f, 0.5f, 19.0f), z, status);
    EXPECT_EQ(status, -1);
    SAFE.IERR = 0;
}

}  // namespace
