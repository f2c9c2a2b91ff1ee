#pragma once
// Point queries of the deterministic sea: the surface height at a horizontal position, and the
// particle velocity and acceleration at a point of the water.
//
// Conventions: global axes of the model, z upward from the sea bed (still water at z = d, the
// depth in use), user units. Before a query the caller sets the wave in use (SEA_STEP_STATE IW,
// IWTHE and the Airy kinematics option), its height, period, the time and the direction terms
// (MEMBER_STATE), the member rotation ROTM, and the sea state's factors (LCP_COEFFICIENT_STATE).
// Theory codes: 1 Airy, 5 fifth-order Stokes, 6 stream function, 7 cnoidal, 8 NewWave, 9 calm sea.
#include <span>

namespace tuvel {

// z of the sea surface (water depth plus elevation) at the point's x and y at time TIME. IERR is
// set negative on failure and left as it is otherwise; ZW is not written for codes 2 to 4.
void WSUR84(std::span<const float, 3> XP, float& ZW, int& IERR);

// Particle velocity and acceleration at the point at time TIME_IN, in member axes (ROTM times the
// global vectors), into WVEL and WACC of MEMBER_KINEMATICS. Codes 2 to 4 and calm sea give zero
// vectors. IERR is set negative on failure and left as it is otherwise.
void WKIN84(std::span<const float, 3> XP, const float& TIME_IN, int& IERR);

// The query inputs that belong to deterministic sea state ISEA (its row of SEA_STATE_LIST), for
// the wave that SEA_STEP_STATE IWTHE already names: the current table ICUR, the wave flag IWFLG,
// the direction terms (MEMBER_STATE COSB and SINB, LCP_COEFFICIENT_STATE BETA), the kinematics and
// blockage factors, the current-stretching switch NOSTRETCH and the Airy kinematics option (the
// wave flag for an Airy wave; 0 for a wave of another theory, for which only the linear estimate
// of the largest particle velocity reads it). Every path that queries the sea states one after
// another sets them here, so that none of them reads what an earlier sea state left.
void SET_SEA_STATE_QUERY_FIELDS(int ISEA);

}  // namespace tuvel
