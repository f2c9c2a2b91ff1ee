#pragma once
// Irregular-sea point kinematics of the FFT path: the whole series of surface elevation, particle
// velocity and particle acceleration of one point, with optional Wheeler stretching.
//
// Series layout: (N + 1) x 7 single-precision values, time index fastest; element (i, c) at
// i - 1 + (N + 1)(c - 1) is channel c at t_i = (i - 1) dt: 1 surface elevation above still water,
// 2-4 velocity along global x, y, z, 5-7 acceleration along global x, y, z. Sample N + 1 repeats
// sample 1. z of a point is measured from the sea bed (still water at z = d).
#include <array>
#include <cstddef>
#include <span>

#include "state/sea/fft_kinematics_switches.hpp"

namespace tuvel {

// The wave directions of the FFT sea's kinematics: one (long-crested) when spectrum 1 has a single
// direction, else five, at -90, -45, 0, 45 and 90 degrees from each spectrum's main direction
// (offsets in radians).
struct FftDirections {
    int ndir = 1;
    std::array<float, 5> offsets{};
    std::span<const float> span() const { return {offsets.data(), static_cast<std::size_t>(ndir)}; }
};

FftDirections FFT_SEA_DIRECTIONS();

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

// The same series at the instant (1 - f) t_k + f t_(k+1) between samples k and k + 1 (1 <= k <= N,
// f in [0, 1); sample k alone when f is 0): values(c) is channel c, the linear interpolation of
// the two samples' values (formed on the lines, so equal to it to single-precision round-off);
// the seven channels when kinematics are requested, else channel 1 (the others 0). With
// `elevation` and Wheeler stretching, the kinematics take the point's total elevation series as
// given there (its smallest and largest value, its samples k and k + 1) instead of making it.
void IRREGULAR_KINEMATICS_FFT_INSTANT(const float& x, const float& y, const float& z, const int& ndir,
                                      std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                      const float& dw, const int& k, const float& f, std::span<float> values,
                                      int& status, const std::array<float, 4>* elevation = nullptr);

// The same series at the samples `picks` only (0-based, at most N): values(i stride + c - 1) is
// channel c at sample picks(i): the seven channels, with `channels` 1 the elevation alone, with 6
// the kinematics alone (channels 2 to 7; values(i stride) stays).
// Equal to the whole series' samples; without Wheeler stretching and the constrained wave each
// channel's transform is read at the picks and no whole series is written. status as
// IRREGULAR_KINEMATICS_FFT.
void IRREGULAR_KINEMATICS_FFT_SAMPLES(const float& x, const float& y, const float& z, const int& ndir,
                                      std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                      const float& dw, std::span<const std::size_t> picks, int channels,
                                      std::span<float> values, std::size_t stride, int& status);

// The largest still-water wave number of a line that carries energy in the sea of the kinematics
// (the sea taken as IRREGULAR_KINEMATICS_FFT takes it); 0 for a sea without energy.
float FFT_SEA_WAVE_NUMBER_LIMIT(int ndir, std::span<const float> offsets, int NF, float dw);

}  // namespace tuvel
