#pragma once
// Per-step series of a time simulation and the descriptor of a written series: filled by the time
// drivers, read by the load totals and the series writers.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

// Ten single-precision vectors of one value per load instant, allocated by the set-up of a time
// simulation: 1-3 total force x, y, z; 4-6 total moment about x, y, z; 7-9 member force x, y, z;

// 10 surface elevation output. The load totals read vectors 1-6 and the member histories 7-9.
struct StepSeriesArraysBlock {
    std::array<std::vector<float>, 10> VECTORS;

    // Vector k (1..10).
    std::vector<float>& vector(long k) {
        if (k < 1 || k > 10) table_index_fault("STEP_SERIES_ARRAYS vector", k, 10);
        return VECTORS[static_cast<std::size_t>(k - 1)];
    }
    // Value i (1..n) of vector k.
    float& at(long k, long i) {
        std::vector<float>& v = vector(k);
        if (i < 1 || i > static_cast<long>(v.size()))
            table_index_fault("STEP_SERIES_ARRAYS value", i, static_cast<long>(v.size()));
        return v[static_cast<std::size_t>(i - 1)];
    }
};

inline StepSeriesArraysBlock STEP_SERIES_ARRAYS;

// Twelve integer words set by each writer of a time series and read by the series writer:
// 1 0 for a total series, else the first member identifier; 2, 3 and 6 further member
// identification (6 the running number of the saved member); 7 the channel; 8 the number of
// values. The writers clear all twelve words first.
struct TimeSeriesParametersBlock {
    Table1<int, 12> WORD{};
};

inline TimeSeriesParametersBlock TIME_SERIES_PARAMETERS;

}  // namespace tuvel
