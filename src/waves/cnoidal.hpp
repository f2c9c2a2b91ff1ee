#pragma once
// Cnoidal waves: surface and particle kinematics of the wave in CNOIDAL_STATE.
#include "waves/cnoidal_state.hpp"

namespace tuvel {

// Elevation above still water at phase THETA (radians); leaves sn, cn and dn of the phase in
// CNOIDAL_STATE.
void CNOIDAL_SURFACE(const float& THETA, float& ETA);
// Velocity and acceleration at height ZC (at most ZW, the z of the surface) for the phase of the
// last surface call; results in CNOIDAL_KINEMATICS_RESULT.
void CNOIDAL_KINEMATICS(const float& ZC, const float& ZW);

}  // namespace tuvel
