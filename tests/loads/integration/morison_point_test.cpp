/*
 * Checks the inertia and drag vectors of MORD84 against closed-form values. The coefficients are
 * set once in global state, and each row of the case table is copied into the global kinematics
 * and option before its call, so no row relies on what the previous one left.
 */
#include <gtest/gtest.h>

#include <array>

#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/morison_point.hpp"

using namespace tuvel;

namespace {

struct Case {
    std::array<float, 3> u, cur, a;
    int opti1;
    float di, dd;
    std::array<float, 3> fi, fd;
};

}  // namespace

TEST(Mord84, ClosedForms) {
    PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
    MEMBER_STATE = MemberStateBlock{};
    MEMBER_STATE.CD1 = 0.7f;
    MEMBER_STATE.CD2 = 0.1f;
    MEMBER_STATE.CD3 = 0.7f;
    MEMBER_STATE.CM1 = 2.0f;
    MEMBER_STATE.CM2 = 0.0f;
    MEMBER_STATE.CM3 = 2.0f;
    const float pi4 = 1025.0f * 0.7853982f;
    // Drag goes with speed times velocity: an axial 2 gives pi/2 * 0.1 * 1025 * 2 * 2 = 644.027.
    // With opti1 at 1 the lateral term takes the full speed, 358.75 * sqrt(2) = 507.35, instead of
    // the speed across the axis.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 1, 1, {0, 0, 0}, {358.75f, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1, 1, {1610.066f, 0, 0}, {0, 0, 0}},
        {{0, 2, 0}, {0, 0, 0}, {0, 0, 0}, 0, 1, 1, {0, 0, 0}, {0, 644.027f, 0}},
        {{1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, {0, 0, 0}, {507.35f, 1.5707964f * 0.1f * 1025.0f, 0}},
        // Wave and current add before the drag; the axial term keeps its sign.
        {{0.5f, -1, 0}, {0.5f, 0, 2}, {0, 3, -1}, 0, 1, 1, {0, 0, -2 * pi4},
         {0.5f * 1025 * 2.236068f * 0.7f * 1, -1.5707964f * 0.1f * 1025.0f, 0.5f * 1025 * 2.236068f * 0.7f * 2}},
        {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1, 0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        RUN_CONTROL.OPTI(1) = c.opti1;
        for (int i = 1; i <= 3; ++i) {
            MEMBER_KINEMATICS.WVEL(i) = c.u[i - 1];
            MEMBER_KINEMATICS.CVEL(i) = c.cur[i - 1];
            MEMBER_KINEMATICS.WACC(i) = c.a[i - 1];
        }
        std::array<float, 3> fi{}, fd{};
        MORD84(c.di, c.dd, fi, fd);
        for (int i = 0; i < 3; ++i) {
            // The added 1 leaves a usable tolerance where the expected force is 0.
            EXPECT_NEAR(fi[i], c.fi[i], 1e-5 * (1 + std::abs(c.fi[i]))) << i;
            EXPECT_NEAR(fd[i], c.fd[i], 2e-5 * (1 + std::abs(c.fd[i]))) << i;
        }
    }
    // The option is global and would otherwise carry over into later tests of the same process.
    RUN_CONTROL.OPTI(1) = 0;
}
