// Automatic segmentation: segment counts and boundaries from load curves chosen here (with the
// trapezoidal errors computed independently), and the sampling path with its kinematics calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../waves/point_query_fixture.hpp"
#include "state/run/load_switches.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_load_totals.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "state/deck/mseg_settings.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/point_kinematics.hpp"

using namespace tuvel;

namespace {

class AutoSegTest : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        MSEG_SETTINGS = MsegSettingsBlock{};
        LOAD_POINT_SELECTION = LoadPointSelectionBlock{};
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        MEMBER_STATE.IBELM = 1;
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        SEA_STEP_STATE.IWTHE = 9;
    }
    // Load curve c(s) on the local x (or z) component of the 21 samples.
    static void set_curve(const std::function<double(double)>& c, int component = 1) {
        LOAD_POINT_SELECTION.FORCE.fill(0.0f);
        for (int i = 1; i <= 21; ++i) LOAD_POINT_SELECTION.FORCE(i, component) = static_cast<float>(c((i - 1) / 20.0));
    }
    static int uniform(float tol, int nsmax = 20) {
        MSEG_SETTINGS.VALUE6_FLAG = 0;
        MSEG_SETTINGS.FACTOR = tol;
        int nseg = -1;
        AUTO_SEGMENTATION_COUNT(nsmax, nseg);
        EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE, 0);
        return nseg;
    }
    static std::vector<int> distribution(float tol) {
        MSEG_SETTINGS.VALUE6_FLAG = -1;
        MSEG_SETTINGS.FACTOR = tol;
        int nseg = -1;
        AUTO_SEGMENTATION_COUNT(20, nseg);
        const LoadPointSelectionBlock& s = LOAD_POINT_SELECTION;
        EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE, -1);
        std::vector<int> b;
        for (int i = 1; i <= s.NBOUNDARIES; ++i) b.push_back(s.BOUNDARIES(i));
        EXPECT_EQ(nseg, s.NBOUNDARIES - 1);
        for (int i = 1; i <= 21; ++i)
            EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(i), std::find(b.begin(), b.end(), i) != b.end() ? 1 : -1) << i;
        return b;
    }
};

// The uniform-mode error e(m) of c = s^2, computed here: the m-point trapezoidal rule of the
// piecewise-linear curve through the 21 samples against its 21-point value.
double uniform_error(int m) {
    const auto lin = [](double s) {
        const double x = s * 20;
        const int i = std::min(static_cast<int>(x), 19);
        const double a = i / 20.0, b = (i + 1) / 20.0;
        return a * a + (x - i) * (b * b - a * a);
    };
    double ref = 0, im = 0;
    for (int i = 0; i < 20; ++i) ref += 0.5 * (lin(i / 20.0) + lin((i + 1) / 20.0)) / 20;
    for (int j = 0; j < m - 1; ++j) im += 0.5 * (lin(double(j) / (m - 1)) + lin(double(j + 1) / (m - 1))) / (m - 1);
    return std::abs((im - ref) / ref) * 100;
}

TEST_F(AutoSegTest, UniformModeTakesTheLastDropBelowTheTolerance) {
    EXPECT_NEAR(uniform_error(3), 12.36, 0.005);
    EXPECT_NEAR(uniform_error(4), 5.535, 0.0005);
    EXPECT_NEAR(uniform_error(5), 2.996, 0.0005);
    EXPECT_LT(uniform_error(11), 0.4);
    EXPECT_GT(uniform_error(12), 0.4);
    EXPECT_LT(uniform_error(13), 0.4);

    set_curve([](double s) { return s * s; });
    EXPECT_EQ(uniform(5.0f), 4);
    EXPECT_EQ(uniform(1.0f), 8);
    EXPECT_EQ(uniform(1.0f, 6), 6);
    EXPECT_EQ(uniform(0.4f), 12);   // e(11) below, e(12) above, e(13) below again
    EXPECT_EQ(uniform(150.0f), 2);  // no m qualifies: raised to 2

    set_curve([](double s) { return 3 - 2 * s; });
    EXPECT_EQ(uniform(1.0f), 2);
    set_curve([](double) { return 0.0; });
    EXPECT_EQ(uniform(1.0f), 2);
    // The larger component decides: a straight local x curve beside a larger s^2 curve in z.
    set_curve([](double s) { return 100 * s * s; }, 3);
    for (int i = 1; i <= 21; ++i) LOAD_POINT_SELECTION.FORCE(i, 1) = 1.0f + i;
    EXPECT_EQ(uniform(5.0f), 4);
}

TEST_F(AutoSegTest, DistributionModePlacesTheBoundaries) {
    set_curve([](double s) { return 1 + s; });
    EXPECT_EQ(distribution(1.0f), (std::vector<int>{1, 11, 21}));
    set_curve([](double) { return 0.0; });
    EXPECT_EQ(distribution(1.0f), (std::vector<int>{1, 11, 21}));
    set_curve([](double s) { return std::pow(s, 4); });
    EXPECT_EQ(distribution(5.0f), (std::vector<int>{1, 9, 13, 16, 18, 21}));
    set_curve([](double s) { return -std::pow(s, 4); }, 3);
    EXPECT_EQ(distribution(5.0f), (std::vector<int>{1, 9, 13, 16, 18, 21}));
}

TEST_F(AutoSegTest, WaveAndCurrentLoadsOffGiveTwoSegmentsWhateverTheKinematics) {
    set_airy(1, 4.0, 9.0, 50.0);
    LOAD_LOGICALS.WAVE_CURRENT_OFF = -1;
    MSEG_SETTINGS.VALUE6_FLAG = -1;
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = -1;
    LISTING_CONTROL.PRINT_LEVEL = 7;
    int nseg = -1, ierr = 0;
    AUTO_SEGMENTATION(std::array<float, 3>{0, 0, 10}, std::array<float, 3>{0, 0, 45}, 4.0f, 20, nseg, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nseg, 2);
    EXPECT_EQ(ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE, 0);
    // 21 kinematics queries inside one traced WKIN84_POINTS block.
    int entering = 0;
    for (const auto& l : listing()) entering += l == " ENTERING SUBROUTINE WKIN84";
    EXPECT_EQ(entering, 22);
}

TEST_F(AutoSegTest, CalmWaterWithoutCurrentOrBuoyancyGivesTheMiddlePoint) {
    LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;
    MSEG_SETTINGS.VALUE6_FLAG = -1;
    int nseg = -1, ierr = 0;
    AUTO_SEGMENTATION(std::array<float, 3>{0, 0, 10}, std::array<float, 3>{0, 0, 45}, 0.0f, 20, nseg, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nseg, 2);
    EXPECT_EQ(LOAD_POINT_SELECTION.NBOUNDARIES, 3);
    EXPECT_EQ(LOAD_POINT_SELECTION.BOUNDARIES(2), 11);
    EXPECT_TRUE(listing().empty());
}

TEST_F(AutoSegTest, BuoyancyComponentsFollowTheGlobalVerticalInMemberAxes) {
    // Member axes: local y along the member at 45 degrees in the x-z plane, local x and z normal.
    const float r = std::sqrt(0.5f);
    const float rot[3][3] = {{r, 0, -r}, {r, 0, r}, {0, 1, 0}};   // rows: local x, y, z
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) MEMBER_STATE.ROTM(i, j) = rot[i - 1][j - 1];
    MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = 0.5f;
    MEMBER_LOAD_TOTALS.AREA_FLOODED = 0.1f;
    SLOA84_WORK_ARRAYS.CPERM(1) = 0.8f;
    const double bq = 1025.0 * 9.81 * 0.5 * 0.8;
    for (int opti11 : {0, 1}) {
        RUN_CONTROL.OPTI(11) = opti11;
        int nseg = -1, ierr = 0;
        AUTO_SEGMENTATION(std::array<float, 3>{0, 0, 10}, std::array<float, 3>{10, 0, 20}, 0.0f, 20, nseg, ierr);
        EXPECT_EQ(ierr, 0);
        for (int i : {1, 11, 21}) {
            EXPECT_NEAR(LOAD_POINT_SELECTION.FORCE(i, 1), -bq * r, 1e-5 * bq);
            EXPECT_NEAR(LOAD_POINT_SELECTION.FORCE(i, 2), opti11 ? bq * r : 0.0, 1e-5 * bq);
            EXPECT_NEAR(LOAD_POINT_SELECTION.FORCE(i, 3), 0.0, 1e-5 * bq);
        }
        EXPECT_EQ(nseg, 2);   // a constant load
    }
    // A flooded member with OPTI(7) 0: the steel area only.
    RUN_CONTROL.OPTI(11) = 0;
    LOAD_LOGICALS.FLOODED_FLAG = -1;
    int nseg = -1, ierr = 0;
    AUTO_SEGMENTATION(std::array<float, 3>{0, 0, 10}, std::array<float, 3>{10, 0, 20}, 0.0f, 20, nseg, ierr);
    EXPECT_NEAR(LOAD_POINT_SELECTION.FORCE(1, 1), -1025.0 * 9.81 * 0.1 * 0.8 * r, 1e-2);
    // No permeability factor for the member: the bounds line and a failure.
    MEMBER_STATE.IBELM = 2;
    AUTO_SEGMENTATION(std::array<float, 3>{0, 0, 10}, std::array<float, 3>{10, 0, 20}, 0.0f, 20, nseg, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(listing().back(), " *** ERROR: CPERM exceeds its limit of 1, index 2");
}

TEST_F(AutoSegTest, KinematicsOfThePointsGoOnAfterAFailure) {
    set_airy(1, 2.0, 8.0, 50.0);
    SEA_STEP_STATE.IW = 7;   // no such wave: every query fails
    std::vector<float> points, vel(9, -1.0f), acc(9, -1.0f);
    for (int i = 0; i < 3; ++i) points.insert(points.end(), {float(i), 0.0f, 40.0f});
    int ierr = 0;
    WKIN84_POINTS(3, points, vel, acc, ierr);
    EXPECT_LT(ierr, 0);
    int errors = 0;
    for (const auto& l : listing()) errors += l == " *** ERROR RETURN FROM WKIN84";
    EXPECT_EQ(errors, 4);   // one per failed query, one for the set
    const auto lines = listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM WKIN84");
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -1");

    // A good wave: each point gets its own kinematics, as a single query gives them.
    SEA_STEP_STATE.IW = 1;
    MEMBER_STATE.TIME = 1.5f;
    ierr = 0;
    WKIN84_POINTS(3, points, vel, acc, ierr);
    EXPECT_EQ(ierr, 0);
    for (int i = 0; i < 3; ++i) {
        int e = 0;
        WKIN84(std::array<float, 3>{float(i), 0.0f, 40.0f}, 1.5f, e);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(vel[3 * i + k], MEMBER_KINEMATICS.WVEL(k + 1));
            EXPECT_EQ(acc[3 * i + k], MEMBER_KINEMATICS.WACC(k + 1));
        }
    }
    // More points than the arrays hold: refused.
    ierr = 0;
    WKIN84_POINTS(4, points, vel, acc, ierr);
    EXPECT_EQ(ierr, -1);
}

}  // namespace
