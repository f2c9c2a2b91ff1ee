#pragma once
// Random sea of the grid path: its spectrum, random phases and the vertical levels of the grid
// with their depth factors.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// Spectrum of the grid path at the frequencies omega (rad/s): Pierson-Moskowitz values from HS and
// TZ into pm, JONSWAP values into jw (type 1 Pierson-Moskowitz, 2 JONSWAP with the given
// parameters fitted to TZ, 3 JONSWAP with default parameters), scaled to HS. Parameters below their
// limits are replaced by the defaults in the caller's variables. print (logical) adds the table of
// values; the summary of types 1 and 2 is listed whatever the print level.
void SPECTR_GRID(const int& K, const int& print, const float& HS, const float& TZ, float& sigma_a, float& sigma_b,
                 float& gamma, float& alpha, const int& type, const float& g, std::span<const float> omega,
                 std::span<float> pm, std::span<float> jw);

// K random phases in [0, 2 pi) into phases; on the first call (first set) the seed is normalised
// and first cleared. seed is the generator state.
void GRID_RANDOM_PHASES(int& first, int& seed, const int& K, std::span<float> phases);

// Depth factor at z (below the still-water level) of the linear wave of period T.
void GRID_LEVEL_FACTOR(const float& depth, const float& g, const float& T, const float& z, float& factor);
// Decay length at z: from -2 z, shortened by 1% while the factor at z of the wave of that length
// exceeds 0.05 (at most 500 times); the length and the number of steps.
void GRID_DECAY_LENGTH(const float& depth, const float& z, float& length, int& steps);
// Vertical levels of the grid: z of each level (up to 10 kept), their horizontal spacing, the
// per-level integers and the number of levels LEV (more than 10 when the grid needs more).
void GRID_COMPONENT_DEPTH_FACTORS(const float& g, const float& d, const float& TZ, const float& CUTOFF, float& RLAMIN,
                                  Table1<float, 10>& ZPOINT, Table1<float, 10>& DLEX, int& LEV, Table1<int, 10>& LREM);

// Random components of the grid sea written to MD-file `file` from pointer (advanced): D blocks of
// K phases, the K frequencies, D blocks of K densities times the direction's energy part, the K
// wave numbers, and per level the K horizontal and K vertical depth factors at ZPOINT. The time
// axis of N = 2^n steps comes back. status 0, or -1 for a size beyond the grid tables or a database
// failure.
void GRID_SEA_COMPONENTS(const int& n, const float& HS, const float& TZ, float& sigma_a, float& sigma_b, float& gamma,
                         float& alpha, const int& type, const float& g, const int& seed, const Table1<float, 5>& EPART,
                         const int& D, const int& file, int& pointer, const float& d, const Table1<float, 10>& ZPOINT,
                         const int& LEV, const float& CUTOFF, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH,
                         float& DELTAT, float& OMCUT, int& IPSTA1, int& IPSTA2, int& status);

}  // namespace tuvel
