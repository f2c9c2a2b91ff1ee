#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../../waves/point_query_fixture.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/integration/maximum_velocities.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/wave_theory_setup.hpp"

using namespace tuvel;
using waves_test::PI;

namespace {

using V3 = std::array<double, 3>;

V3 unit(V3 v) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

class Vmax84Test : public waves_test::PointQueryTest {
protected:
    // Member axes: row 2 the member axis, rows 1 and 3 two normals.
    static V3 set_member(V3 p1, V3 p2) {
        const V3 e = unit({p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]});
        const V3 ref = std::abs(e[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
        const V3 n1 = unit(cross(e, ref));
        const V3 n2 = cross(n1, e);
        for (int j = 1; j <= 3; ++j) {
            MEMBER_STATE.ROTM(1, j) = static_cast<float>(n1[j - 1]);
            MEMBER_STATE.ROTM(2, j) = static_cast<float>(e[j - 1]);
            MEMBER_STATE.ROTM(3, j) = static_cast<float>(n2[j - 1]);
            MEMBER_KINEMATICS.XP1(j) = static_cast<float>(p1[j - 1]);
            MEMBER_KINEMATICS.XP2(j) = static_cast<float>(p2[j - 1]);
        }
        return e;
    }

    // Linear velocity at the point and phase kx - omega t, global axes.
    static V3 linear_velocity(const waves_test::LinearWave& w, double beta, V3 p, double phase) {
        const double u = w.omega * w.A * std::cosh(w.k * p[2]) / w.sinhkd() * std::cos(phase);
        const double v = w.omega * w.A * std::sinh(w.k * p[2]) / w.sinhkd() * std::sin(phase);
        return {u * std::cos(beta), u * std::sin(beta), v};
    }

    static double brute_force(const waves_test::LinearWave& w, double beta, V3 e, V3 p) {
        double best = 0;
        for (int i = 0; i < 3600; ++i) {
            const V3 v = linear_velocity(w, beta, p, 2 * PI * i / 3600.0);
            const double ve = v[0] * e[0] + v[1] * e[1] + v[2] * e[2];
            const V3 n = {v[0] - ve * e[0], v[1] - ve * e[1], v[2] - ve * e[2]};
            best = std::max(best, std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        }
        return best;
    }
};

}  // namespace

TEST_F(Vmax84Test, MaximumOverTheCycleInGeneralPosition) {
    const auto w = set_airy(1, 5.0, 9.0, 40.0);
    struct Case { V3 p1, p2; double heading; double s; };   // the point at s along the member
    const Case cases[] = {
        {{0, 0, 0}, {9.9, -6.6, -1.6}, 147.6, 0.0},   // the candidates of a once-counted D miss the top
        {{3, 2, 20}, {12.9, -4.6, 18.4}, 147.6, 0.5},
        {{1, 2, 5}, {7, -3, 30}, 30.0, 0.4},
        {{-4, 6, 10}, {8, 1, 12}, 75.0, 0.7},
        {{0, 0, 12}, {5, 5, 38}, 200.0, 0.3},
        {{2, 3, 8}, {-6, 9, 8}, 300.0, 0.5},
        {{0, 0, 15}, {10, 0, 15}, 0.0, 0.5},          // horizontal along the wave: U tanh kz
        {{0, 0, 25}, {0, 10, 25}, 90.0, 0.2},
        {{1, 1, 5}, {1, 1, 35}, 40.0, 0.5},           // vertical
        {{1, 1, 5}, {1.5, 1, 35}, 10.0, 0.5},
    };
    for (const Case& c : cases) {
        set_heading(c.heading);
        const V3 e = set_member(c.p1, c.p2);
        V3 p = {c.p1[0] + c.s * (c.p2[0] - c.p1[0]), c.p1[1] + c.s * (c.p2[1] - c.p1[1]),
                c.p1[2] + c.s * (c.p2[2] - c.p1[2])};
        if (p[2] < 1.0) p[2] = 10.0;   // a point in the water of the first member's line
        const std::array<float, 3> xp = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        float vnmax = -1;
        int ierr = 0;
        VMAX84(xp, vnmax, ierr);
        EXPECT_EQ(ierr, 0);
        const double truth = brute_force(w, c.heading * PI / 180, e, p);
        EXPECT_NEAR(vnmax, truth, 1e-4 * truth) << c.heading << " " << c.p2[0];
    }
    // The horizontal member along the wave gets U tanh kz, not 0.
    set_heading(0.0);
    set_member({0, 0, 15}, {10, 0, 15});
    const std::array<float, 3> xp = {5, 0, 15};
    float vnmax = 0;
    int ierr = 0;
    VMAX84(xp, vnmax, ierr);
    const double U = w.omega * w.A * std::cosh(w.k * 15) / w.sinhkd();
    EXPECT_NEAR(vnmax, U * std::tanh(w.k * 15), 1e-4 * vnmax);
}

TEST_F(Vmax84Test, VerticalMemberWithCurrentAndStateLeftAsFound) {
    const auto w = set_airy(1, 5.0, 9.0, 40.0);
    set_heading(30.0);
    set_member({4, 2, 0}, {4, 2, 50});
    MEMBER_KINEMATICS.CVEL(1) = 0.3f;
    MEMBER_KINEMATICS.CVEL(3) = -0.2f;
    MEMBER_KINEMATICS.WVEL(1) = 7.0f;
    MEMBER_KINEMATICS.WACC(3) = 8.0f;
    MEMBER_STATE.TIME = 3.5f;
    const std::array<float, 3> xp = {4, 2, 20};
    float vnmax = 0;
    int ierr = 0;
    VMAX84(xp, vnmax, ierr);
    // Under the crest: the horizontal amplitude in the member's normal axes plus the current.
    const V3 v = linear_velocity(w, 30 * PI / 180, {4, 2, 20}, 0.0);
    double u1 = 0, u3 = 0;
    for (int j = 1; j <= 3; ++j) {
        u1 += MEMBER_STATE.ROTM(1, j) * v[j - 1];
        u3 += MEMBER_STATE.ROTM(3, j) * v[j - 1];
    }
    EXPECT_NEAR(vnmax, std::hypot(u1 + 0.3, u3 - 0.2), 1e-4 * vnmax);
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), 7.0f);
    EXPECT_EQ(MEMBER_KINEMATICS.WACC(3), 8.0f);
    EXPECT_EQ(MEMBER_STATE.TIME, 3.5f);
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 1);

    // Calm sea: the current alone.
    SEA_STEP_STATE.IWTHE = 9;
    MEMBER_KINEMATICS.CVEL(1) = 1.0f;
    MEMBER_KINEMATICS.CVEL(3) = 0.5f;
    VMAX84(xp, vnmax, ierr);
    EXPECT_NEAR(vnmax, 1.118034f, 1e-6);
}

TEST_F(Vmax84Test, PointOnTheSeaBedAndFrequencyDomainRow) {
    const auto w = set_airy(2, 5.0, 9.0, 40.0);
    set_heading(0.0);
    // Horizontal member 1 m above the bed seen at z 0: tanh is taken at 1 % of its vertical extent
    // (here 0 for the horizontal ends, so a sloped member is used).
    const V3 e = set_member({0, 0, 0}, {10, 0, 5});
    const std::array<float, 3> xp = {0, 0, 0.0005f};
    float vnmax = 0;
    int ierr = 0;
    VMAX84(xp, vnmax, ierr);
    EXPECT_EQ(ierr, 0);
    // The candidate phases use z = 0.05; the speed itself is queried at the point.
    EXPECT_TRUE(std::isfinite(vnmax));
    EXPECT_GT(vnmax, 0.0f);
    (void)e;
    (void)w;

    // Frequency domain: the wave row becomes the step's frequency index, and stays so.
    RUN_CONTROL.LOADFS = 2;
    FREQUENCY_STEP_STATE.IOMG_FREQ = 2;
    SEA_STEP_STATE.IW = 7;
    VMAX84(std::array<float, 3>{0, 0, 20}, vnmax, ierr);
    EXPECT_EQ(SEA_STEP_STATE.IW, 2);
    EXPECT_EQ(ierr, 0);
    FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
}

TEST_F(Vmax84Test, FailingQueryReports) {
    set_airy(1, 5.0, 9.0, 40.0);
    set_member({0, 0, 0}, {0, 0, 50});
    SEA_STEP_STATE.IW = 0;   // no wave row
    float vnmax = 0;
    int ierr = 0;
    VMAX84(std::array<float, 3>{0, 0, 20}, vnmax, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM VMAX84");
    EXPECT_EQ(lines[lines.size() - 1], "     ERROR FLAG =    -1");
}

TEST_F(Vmax84Test, Wum084AiryAgainstTheClosedForm) {
    const auto w = set_airy(1, 5.0, 9.0, 40.0);
    const double beta = 30 * PI / 180;
    set_heading(30.0);
    auto um0 = [](std::array<float, 3> p) {
        float u = -1;
        int ierr = 0;
        WUM084(p, u, ierr);
        EXPECT_EQ(ierr, 0);
        return u;
    };
    const double U = [&](double z) { return w.omega * w.A * std::cosh(w.k * z) / w.sinhkd(); }(20);
    EXPECT_NEAR(um0({0, 0, 20}), U, 1e-5 * U);
    // A quarter wave length from the crest line.
    const double q = w.L() / 4;
    EXPECT_NEAR(um0({static_cast<float>(q * std::cos(beta)), static_cast<float>(q * std::sin(beta)), 20}), 0.0,
                1e-5 * U);
    // Above still water: option 1 takes z = d, option 2 the point itself, option 3 Wheeler.
    auto at = [&](double z) { return w.omega * w.A * std::cosh(w.k * z) / w.sinhkd(); };
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 1;
    EXPECT_NEAR(um0({0, 0, 42}), at(40), 1e-5 * at(40));
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 2;
    EXPECT_NEAR(um0({0, 0, 42}), at(42), 1e-5 * at(42));
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 3;
    const double zq = (42 - w.A - 40) / (w.A / 40 + 1) + 40;
    EXPECT_NEAR(um0({0, 0, 42}), at(zq), 1e-5 * at(zq));
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 0;
    // Factors of the sea state and of the KSCA card.
    LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = 0.9f;
    SEAIN_CARD.KINSCA = 1.1f;
    EXPECT_NEAR(um0({0, 0, 20}), 0.99 * U, 1e-5 * U);
    LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = 1.0f;
    SEAIN_CARD.KINSCA = 1.0f;
    // A stored sinh(kd) of 0: the exponential form.
    WAVE_THEORY_COEFFICIENTS.SINHKD(1) = 0.0f;
    const double ex = w.omega * w.A * std::exp(w.k * (20 - 40));
    EXPECT_NEAR(um0({0, 0, 20}), ex, 1e-5 * ex);
    // Codes without a horizontal speed here.
    for (int code : {2, 3, 4, 9}) {
        SEA_STEP_STATE.IWTHE = code;
        EXPECT_EQ(um0({0, 0, 20}), 0.0f) << code;
    }
    EXPECT_TRUE(listing().empty());
}

namespace {

class Wum084TheoriesTest : public waves_test::PointQueryTest {
protected:
    static int set_up(int code, float d, float H, float T) {
        WATER_DEPTH_STATE.DEPTH = d;
        set_wave_row(1, code, H, T, 0, 0);
        int status = 0;
        WAVE_THEORY_SETUP(1, status);
        return status;
    }
    static float um0(std::array<float, 3> p) {
        float u = -1;
        int ierr = 0;
        WUM084(p, u, ierr);
        EXPECT_EQ(ierr, 0);
        return u;
    }
};

}  // namespace

TEST_F(Wum084TheoriesTest, NonlinearTheoriesAboveTheCrestTakeTheSurfaceValue) {
    set_heading(30.0);
    // A member rotation that the horizontal speed must not depend on.
    MEMBER_STATE.ROTM = {};
    MEMBER_STATE.ROTM(1, 2) = 1.0f;
    MEMBER_STATE.ROTM(2, 3) = 1.0f;
    MEMBER_STATE.ROTM(3, 1) = 1.0f;
    for (int code : {6, 7}) {
        ASSERT_EQ(set_up(code, 10.0f, 2.0f, 10.0f), 0) << code;
        float zw = 0;
        int ierr = 0;
        MEMBER_STATE.TIME = 0.0f;
        WSUR84(std::array<float, 3>{0, 0, 0}, zw, ierr);
        const float at_surface = um0({0, 0, zw});
        EXPECT_GT(at_surface, 0.5f) << code;
        EXPECT_FLOAT_EQ(um0({0, 0, zw + 3.0f}), at_surface) << code;
        EXPECT_LT(um0({0, 0, 5.0f}), at_surface) << code;
        // The point query's own horizontal speed in global axes.
        MEMBER_STATE.ROTM = {};
        for (int i = 1; i <= 3; ++i) MEMBER_STATE.ROTM(i, i) = 1.0f;
        WKIN84(std::array<float, 3>{0, 0, 5.0f}, 0.0f, ierr);
        EXPECT_FLOAT_EQ(um0({0, 0, 5.0f}), std::hypot(MEMBER_KINEMATICS.WVEL(1), MEMBER_KINEMATICS.WVEL(2)));
    }
    ASSERT_EQ(set_up(5, 40.0f, 5.0f, 9.0f), 0);
    MEMBER_KINEMATICS.WVEL(1) = 3.0f;
    const float u = um0({0, 0, 30.0f});
    EXPECT_GT(u, 0.5f);
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), 3.0f);   // the member's kinematics are left as they were
    EXPECT_TRUE(listing().empty());
}
