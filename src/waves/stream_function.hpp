#pragma once
// Stream-function waves: surface elevation at given phases and particle kinematics of the wave in
// STREAM_FUNCTION_STATE.
#include <span>

#include "waves/stream_function_state.hpp"

namespace tuvel {

// Surface elevations at the N phases whose harmonics are in COSTAB(j, n); ETA holds the first
// estimates on entry. MODE 1 also returns the height error ERRORH, MODE 2 only the elevations.
void FSCALC(const int& MODE, double& ERRORH, const int& N, const float& H, std::span<double> ETA);
// Velocity and acceleration at height Z for the phase in column 1 of COSTAB and SINTAB; results in
// SF_KINEMATICS.
void STREAM_KINEMATICS(const float& L, const float& Z);

}  // namespace tuvel
