#pragma once
// Doppler shift of waves on a current: the wave number of a fixed-frame frequency on a uniform
// current, and the Doppler step of the random-sea generation on a sheared current profile.
#include <vector>

namespace tuvel {

// For the fixed-frame angular frequency OMEGA on the uniform current U (positive along the wave):
// the wave number K and the frequency relative to the current OMEGA_INT, solving
// OMEGA = sqrt(GRAV K tanh(K DEPTH)) + K U by secant steps. Both -1 when the iteration fails.
// Without a current: the still-water wave number and OMEGA.
void DOPPLER_WAVE_NUMBER(const float& OMEGA, const float& GRAV, const float& DEPTH, const float& U,
                         float& OMEGA_INT, float& K);

// The Doppler step of ORDPHA_NEW for the current table and heading of SEASTS: fills
// SHIFTED_FREQUENCIES (omega + k U of each OMEGA_GRID frequency), SPECTRUM_FREQUENCIES (frequencies
// relative to the current) and FFT_FREQUENCIES (the fixed-frame product grid from 0 to the shifted
// cut-off) of IRREGULAR_SEA_ARRAYS, the Doppler factors F(1..NF) (0 from a critical current on), the
// mean current at the cut-off and the new FFT time step DT = pi / FFT_FREQUENCIES(NF). Writes the
// cut-off and critical-current warnings. status 0, or -3 when the current profile, the mean current
// or the wave-length solve fails (the arrays are then not to be used).
void DOPPLER_STEP(const int& NF, const float& GRAV, const float& DEPTH, std::vector<float>& F, float& DT,
                  int& status);

}  // namespace tuvel
