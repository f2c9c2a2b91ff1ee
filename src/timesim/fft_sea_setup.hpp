#pragma once
// FFT grid of a time simulation on the FFT path and the tables of the own radix-2 transform.

namespace tuvel {

// Sea set-up of a water depth on the FFT path: the transform plan of N = 2^n points (unless a
// measured sea is in use) and the random-sea components. status negative on failure.
void FFT_SEA_SETUP(const float& depth, const float& gravity, int& status);

// Tables of the own radix-2 transform of 2^m points in RADIX2_WORK: 5 N reals, elements
// 1..N/4 - 1 holding cos(j pi / (N/2)). m < 2 ends the run.
void FFT_TABLES_SETUP(const int& m);

}  // namespace tuvel
