#pragma once
// Spectrum frequencies, values and velocity spectra of a sea state: the Gauss frequencies and
// weights of a spectrum (GAUS), the spectral density at given angular frequencies (WAVESP) and the
// particle-velocity spectra at one elevation (PRTVSP).
#include <span>

namespace tuvel {

// NOMG frequencies OMG and weights WEIGHT (at most 120): the NOMG-point Gauss-Legendre rule on the
// band [0.6, 6] x omega_p, omega_p = 2 pi / (1.4 TZ). status -1 (OMG and WEIGHT not set) for TZ = 0,
// NOMG above 120 or a negative status on entry; left alone otherwise.
void GAUS(const int& NOMG, const float& TZ, std::span<float> OMG, std::span<float> WEIGHT, int& status);

// S(i) at OMG(i), i = 1..NOMG, for the spectrum type: 1 Pierson-Moskowitz from HS and TZ (returns
// OMEGAP), 2 JONSWAP from HS, TZ, GAMMA and the widths SIGMAA below and SIGMAB above the peak
// (returns OMEGAP and ALPHA), 11 Pierson-Moskowitz from the wind speed U (returns ALPHA, OMEGAP, HS
// and TZ), 12 JONSWAP from ALPHA and OMEGAP (returns HS and TZ). S is 0 wherever omega / OMEGAP
// < 0.1. status is -1 for a type not known (S untouched) and left as it is otherwise.
void WAVESP(const int& type, const int& NOMG, std::span<const float> OMG, std::span<float> S, float& HS,
            float& TZ, float& ALPHA, float& OMEGAP, const float& U, const float& GAMMA, const float& SIGMAA,
            const float& SIGMAB, const float& GRAV, int& status);

// Horizontal and vertical particle-velocity spectra HPVSP, VPVSP and transfers at the elevation Z
// above the sea bed (the still-water values above the still-water level) from the spectrum S at
// OMG with the wave numbers WK. GRAV is only printed. A negative status on entry is reported and kept.
void PRTVSP(const int& NOMG, std::span<const float> OMG, std::span<const float> WK, const float& DEPTH,
            const float& Z, const float& GRAV, std::span<const float> S, std::span<float> HPVSP,
            std::span<float> VPVSP, std::span<float> HTRANS, std::span<float> VTRANS, int& status);

}  // namespace tuvel
