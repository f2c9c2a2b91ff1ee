#pragma once
// Irregular-sea point kinematics of the FFT path: the whole series of surface elevation, particle
// velocity and particle acceleration of one point, with optional Wheeler stretching.
//
// Series layout: (N + 1) x 7 single-precision values, time index fastest; element (i, c) at
// i - 1 + (N + 1)(c - 1) is channel c at t_i = (i - 1) dt: 1 surface elevation above still water,
// 2-4 velocity along global x, y, z, 5-7 acceleration along global x, y, z. Sample N + 1 repeats
// sample 1. z of a point is measured from the sea bed (still water at z = d).
#include <span>

namespace tuvel {

// Switches the callers set before a call.
struct FftKinematicsSwitchesBlock {
    int KINEMATICS_REQUEST = 0;   // logical: all seven channels; false: the elevation only. Kept
                                  // from the previous caller when a caller does not set it.
    int REFERENCE_CALL = 0;       // logical: the constrained-wave set-up's call at its reference point
    int SEA_HELD = 0;             // logical: the sea, the water depth and the grid are those of the
                                  // previous call (the member driver over its steps), so that their
                                  // fingerprints are not taken again
    int SAMPLE_ONLY = 0;          // logical: the single-instant entry makes sample k only (the values
                                  // of sample k + 1 mean nothing), for an instant that falls on sample k
};

inline FftKinematicsSwitchesBlock FFT_KINEMATICS_SWITCHES;

// Test hook: the next allocation of work storage fails as if memory were short.
inline bool FFT_KINEMATICS_ALLOCATION_FAILS = false;

// Series of the point (x, y, z) over the FFT grid (n, N = 2^n, NF = N/2 + 1 lines of spacing dw).
// ndir: 1 long-crested, else the component directions with offsets (radians) to each spectrum's
// main direction. With the constrained wave active (and OPT positive) it is embedded in the
// first pass (the constrained-wave direction becomes the main direction of spectrum 1). status 0;
// -1 after a failed allocation (" Array allocation error, stat=" on the listing), an array or count
// that does not fit the sea (bounds line), a failed synthesis or a failed embedding.
void IRREGULAR_KINEMATICS_FFT(const float& x, const float& y, const float& z, const int& ndir,
                              std::span<const float> offsets, const int& NF, const int& n, const int& N,
                              const float& dw, std::span<float> series, int& status);

// The same series at the two samples k and k + 1 only (1 <= k <= N): values(2 (c - 1) + m) is
// channel c at sample k + m, m = 0, 1; the seven channels when kinematics are requested, else
// channel 1 (the other entries 0). Equal to the whole series' samples to single-precision
// round-off. The per-line phase factors of the last horizontal position are kept for the next call.
void IRREGULAR_KINEMATICS_FFT_AT(const float& x, const float& y, const float& z, const int& ndir,
                                 std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                 const float& dw, const int& k, std::span<float> values, int& status);

}  // namespace tuvel
