#pragma once
// Doppler shift of waves on a current: wave number of a fixed-frame frequency on a uniform current.

namespace tuvel {

// For the fixed-frame angular frequency OMEGA on the uniform current U (positive along the wave):
// the wave number K and the frequency relative to the current OMEGA_INT, solving
// OMEGA = sqrt(GRAV K tanh(K DEPTH)) + K U by secant steps. Both -1 when the iteration fails.
void DOPPLER_WAVE_NUMBER(const float& OMEGA, const float& GRAV, const float& DEPTH, const float& U,
                         float& OMEGA_INT, float& K);

}  // namespace tuvel
