/*
 * Computes inertia and drag force per unit length at one point from the coefficients, wave
 * kinematics and current held in the shared member blocks, which must be filled beforehand.
 * Results overwrite FI and FD; nothing is summed here.
 */
#include "loads/integration/morison_point.hpp"

#include <cmath>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

void trace(const char* text) {
    if (LISTING_CONTROL.PRINT_LEVEL < 7) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

}  // namespace

void MORD84(const float& DI, const float& DD, std::span<float, 3> FI, std::span<float, 3> FD) {
    trace(" ENTERING SUBROUTINE MORD84");
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const float rho = PHYSICAL_CONSTANTS.RHOW4;

    // 0.7853982 is pi/4, giving the displaced mass per length of a circle of diameter DI.
    const float k = rho * 0.7853982f * DI * DI;
    FI[0] = k * ms.CM1 * mk.WACC(1);
    FI[1] = k * ms.CM2 * mk.WACC(2);
    FI[2] = k * ms.CM3 * mk.WACC(3);

    const float u1 = mk.WVEL(1) + mk.CVEL(1);
    const float u2 = mk.WVEL(2) + mk.CVEL(2);
    const float u3 = mk.WVEL(3) + mk.CVEL(3);
    // Decides whether component 2 raises the drag speed: velocities (3, 4, 0) give 5 with the
    // option set, otherwise 3.
    const float f = RUN_CONTROL.OPTI(1) != 0 ? 1.0f : 0.0f;
    const float speed = std::sqrt(u1 * u1 + u3 * u3 + f * u2 * u2);
    const float q = 0.5f * rho * speed * DD;
    // Speed times signed component keeps drag along the flow.
    FD[0] = q * ms.CD1 * u1;
    // Skin friction over the circumference, whatever the velocity option.
    FD[1] = 1.5707964f * ms.CD2 * rho * std::abs(u2) * u2 * DD;
    FD[2] = q * ms.CD3 * u3;
    trace(" LEAVING SUBROUTINE MORD84");
}

}  // namespace tuvel
