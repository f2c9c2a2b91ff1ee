#pragma once
// FFT grid of a time simulation on the FFT path and the tables of the own radix-2 transform.

namespace tuvel {

// The frequency grid of the water depth in work, as the component generation returned it.
struct FftSeaGridBlock {
    int NORAN = 0;        // NF = N/2 + 1 frequency lines
    int MPOINT = 0;       // N = 2^n time steps of a series
    float DELOM = 0.0f;   // line spacing, rad/s
    float FHIGH = 0.0f;   // highest frequency, Hz
    float OMCUT = 0.0f;   // highest angular frequency, rad/s
};

inline FftSeaGridBlock FFT_SEA_GRID;

// Sea set-up of a water depth on the FFT path: the transform plan of N = 2^n points (unless a
// measured sea is in use) and the random-sea components on that grid. status of the plan and of
// the component generation, unchanged; negative on failure.
void FFT_SEA_SETUP(const float& depth, const float& gravity, int& status);

// Tables of the own radix-2 transform of 2^m points: the state in GRID_SIMULATION_HEADER and the
// work array RADIX2_WORK of IRREGULAR_SEA_ARRAYS, 5 N reals, elements 1..N/4 - 1 holding
// cos(j pi / (N/2)). m < 2 ends the run; an allocation failure leaves the work array empty.
void FFT_TABLES_SETUP(const int& m);

// Test hook: the next allocation of FFT_TABLES_SETUP fails.
inline bool FFT_TABLES_ALLOCATION_FAILS = false;

}  // namespace tuvel
