#pragma once
// Spectral density of a sea state at given angular frequencies.
#include <span>

namespace tuvel {

// S(i) at OMG(i), i = 1..NOMG, for the spectrum type: 1 Pierson-Moskowitz from HS and TZ (returns
// OMEGAP), 2 JONSWAP from HS, TZ, GAMMA and the widths SIGMAA below and SIGMAB above the peak
// (returns OMEGAP and ALPHA). S is 0 wherever omega / OMEGAP < 0.1. status is -1 for a type not
// known (S untouched) and left as it is otherwise.
void WAVESP(const int& type, const int& NOMG, std::span<const float> OMG, std::span<float> S, float& HS,
            float& TZ, float& ALPHA, float& OMEGAP, const float& U, const float& GAMMA, const float& SIGMAA,
            const float& SIGMAB, const float& GRAV, int& status);

}  // namespace tuvel
