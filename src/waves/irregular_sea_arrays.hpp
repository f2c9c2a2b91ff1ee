#pragma once
// Arrays of the random sea of a time simulation: here the input and output series of the FFT
// synthesis and the work table of the own radix-2 transform.
#include <vector>

namespace tuvel {

struct IrregularSeaArraysBlock {
    // N + 1 reals: positions 1..N/2 + 1 the cosine parts of lines 0..N/2, positions N/2 + 2..N
    // the sine parts of lines 1..N/2 - 1; position N + 1 not used. Allocated by the caller of
    // FFT_SYNTHESIS.
    std::vector<float> PACKED_SPECTRUM;
    // N + 1 reals: the synthesised series at t = (j - 1) dt, j = 1..N; sample N + 1 repeats sample 1.
    std::vector<float> SYNTHESIS_SERIES;
    // 5 N reals during one radix-2 transform: the cosine table in 1..N/4 - 1, then two buffers of
    // N samples.
    std::vector<float> RADIX2_WORK;
};

inline IrregularSeaArraysBlock IRREGULAR_SEA_ARRAYS;

}  // namespace tuvel
