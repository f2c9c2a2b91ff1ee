#pragma once
// Pieces of the constrained-wave set-up and its stream-function preparation: the peak period of
// the sea and the time shift of the impact sea state.
#include <array>
#include <span>

namespace tuvel {

// Peak period T_p of spectrum 1 of IRREGULAR_SEA_DATA by its type: 1 T_z/0.70710677, 2 T_z
// sqrt((11 + gamma)/(5 + gamma)), 4 sqrt(TP1^2 + TP2^2), 5 and 6 TP1. Any other type has no peak
// period here: status -1 and " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN CONSTRAINED_WAVE_SETUP",
// T_p unchanged. Otherwise status 0.
void CONSTRAINED_PEAK_PERIOD(float& T_p, int& status);

// Time shift of the impact sea state (row 1 of IMPact_seastates), only with the impact switch on
// and an IMPS card: half the crest duration of the stream-function wave of period T_a above
// (1 - SPAR) times its crest when FLAG is 1 and SPAR above 1e-5 (a failed search writes "Error
// when trying to find duration of crest." under PREPARE3CDATA and the half duration it returned
// stands), else SPAR seconds. Without an IMPS card the row keeps its value.
void IMPACT_TIME_SHIFT(const float& T_a);

// Three-constraint system: the weights c_1 .. c_6 (CONSTRAINED_SF_COEFFICIENTS) of the NewWave
// profiles r_-, s_-, r_+, s_+, r_0, s_0 (profiles(1..6), M values each, centred at i_a, i_a, i_b,
// i_b, i_p, i_p) that give the reference elevation eta troughs T_sf at i_a and i_b, the crest C_sf
// at i_p and zero central-difference slope at all three. Each profile's entries at its own centre
// are fixed: value 1 and slope 0 for r, value 0 and slope 1 for s. Status 0, the negative status
// of MATRIX_INVERT for a singular system, or -1 for an index without both neighbours.
void CONSTRAINED_SF_SYSTEM(const std::array<std::span<const float>, 6>& profiles, std::span<const float> eta,
                           const int& i_a, const int& i_b, const int& i_p, const float& dt, const float& C_sf,
                           const float& T_sf, int& status);

// Stream-function elevation series of CONSTRAINED_WAVE_ARRAYS: max(M, 3 T_a/dt + 1) values,
// zeroed, the first M the elevation at the origin over the simulation time vector (phase along the
// main wave direction); crest C_sf = series(1) and trough T_sf = series(nearest of i_T/2) with i_T
// the simulation time index of T_a. With the DEBUG option the files "__ETA_SF1.TXT" (the
// elevation at (1, 0)), "__ETA_SF.TXT" and "__ETA_SF_AUX_DATA.TXT" are written. Status 0; -1
// after a failed allocation, evaluation or a period outside the simulation time vector.
void CONSTRAINED_SF_SERIES(float& C_sf, float& T_sf, int& status);

}  // namespace tuvel
