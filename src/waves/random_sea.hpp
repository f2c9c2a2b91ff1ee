#pragma once
// Random-sea components of the FFT time simulation: the frequency grid of the inverse real FFT,
// the spectral density of every spectrum on it, random phases from the user's seed, the wave
// numbers and, under the Doppler effect, the shift of the components by the current. Results in
// IRREGULAR_SEA_ARRAYS; on request the components are listed in "COMP.lis".
#include <span>

namespace tuvel {

// Allocation status reported when an array of ORDPHA_NEW cannot be allocated.
inline constexpr int ALLOCATION_FAILURE_STAT = 5014;

// Test hook: when set, the next allocation of ORDPHA_NEW fails as if memory were short.
inline bool ORDPHA_ALLOCATION_FAILS = false;

// n: FFT exponent; TWO_DT twice the FFT time step. Outputs MPOINT = N = 2^n, NORAN = NF = N/2 + 1,
// FHIGH = 1/TWO_DT (Hz), OMCUT = 2 pi/TWO_DT and DELOM = OMCUT/(N/2) (rad/s). DT is given the new
// FFT time step when the Doppler effect shifts the components, else left alone. IERR: 0; -1 a TSKI
// period below the shortest period of the grid (the components are still generated) or an FFT
// exponent outside 1..30 or sea sizes outside the tables (nothing generated); -2 an allocation
// failure; -3 a failure of the current profile, the mean current or the wave-length solve of the
// Doppler step; -4 a spectrum with a positive height and a period of 0 or less.
void ORDPHA_NEW(const int& n, const float& GRAV, const float& DEPTH, const float& TWO_DT, float& DT, int& NORAN,
                int& MPOINT, float& DELOM, float& FHIGH, float& OMCUT, int& IERR);

// Fills PHASES(1..COUNT, IDIR) (COUNT values per direction, direction after direction) with
// uniform random phases in [0, 2 pi). FIRST = 1 applies the seed rule first and is reset to 0.
// SEED is the generator state (input and output).
void RANDOM_PHASES(int& FIRST, int& SEED, const int& COUNT, const int& IDIR, std::span<float> PHASES);

// A number in [0, 1) from the multiplicative generator s = 8192 s mod 67099547 in 4-byte
// arithmetic; advances STATE (a state below 2 starts from 1).
float RANDOM_UNIFORM(int& STATE);

}  // namespace tuvel
