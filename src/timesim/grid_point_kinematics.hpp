#pragma once
// Kinematics and surface height of the grid-simulated sea at a structure point, interpolated in
// the current grid cell and between the two time steps of its window.
#include <span>

namespace tuvel {

// Particle velocity and acceleration at P (structure axes, z from the sea bed) at the time of
// MEMBER_STATE, in member axes into MEMBER_KINEMATICS. IERR unchanged on success, -1 when the time
// window fails, -2 when the point lies outside the generated grid; the outputs then keep their
// values.
void ACCVEL(std::span<const float, 3> P, int& IERR);
// Height above the sea bed of the sea surface at the plan position of the point at the time of
// MEMBER_STATE. status 0, -1 (time window) or -2 (outside the grid); Z unchanged on failure.
void SURFEL(std::span<const float, 3> point, float& Z, int& status);

}  // namespace tuvel
