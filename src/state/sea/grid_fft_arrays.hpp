#pragma once
// Static arrays of the grid simulation shared with the radix-2 real FFT: the spectrum and phases
// of the components and the input and output areas of the synthesis (single precision).
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int GRID_FFT_COMPONENTS = 4097;   // components 0 .. 4096 (M at most 13)
inline constexpr int GRID_FFT_POINTS = 8192;       // N at most 2^13

struct GridFftArraysBlock {
    Table1<float, GRID_FFT_COMPONENTS> S{};        // spectral density of component i at entry i + 1
    Table1<float, GRID_FFT_COMPONENTS> PHASES{};   // phase (radians) of component i at entry i + 1
    Table1<float, GRID_FFT_POINTS + 1> Y{};        // output series Y(1..N+1), Y(N+1) = Y(1)
    Table1<float, GRID_FFT_POINTS> X{};            // half-complex input a_0..a_N/2, b_1..b_N/2-1
};

inline GridFftArraysBlock GRID_FFT_ARRAYS;

}  // namespace tuvel
