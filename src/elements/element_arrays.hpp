#pragma once
// Arrays of the element-matrix library: 1-based, column-major views of the caller's arrays and the
// size check every routine makes before it touches them.
//
// Element matrices are stored by columns with the declared row count as leading dimension, so that
// entry (i, j) of a matrix of leading dimension ld lies at (i - 1) + (j - 1) ld.
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/table.hpp"

namespace tuvel {

// An index outside the view is a programming error (the routines check their counts against the
// arrays first): it is reported and the process aborts, as for the other 1-based tables.
template <class T>
class ColumnMatrix {
public:
    ColumnMatrix(std::span<T> a, int ld) : a_(a), ld_(ld) {}
    T& operator()(int i, int j) const {
        if (i < 1 || i > ld_) table_index_fault("ColumnMatrix row", i, ld_);
        const long k = (i - 1) + static_cast<long>(j - 1) * ld_;
        if (j < 1 || k >= static_cast<long>(a_.size()))
            table_index_fault("ColumnMatrix column", j, static_cast<long>(a_.size()) / ld_);
        return a_[static_cast<std::size_t>(k)];
    }

private:
    std::span<T> a_;
    long ld_;
};

// Values a strided vector of n elements reaches (1 + (n - 1) |inc|; 0 for n below 1).
long long strided_extent(int n, int inc);
// Values a rows x cols matrix of leading dimension ld reaches (0 when either count is below 1).
long long matrix_extent(int rows, int cols, int ld);

// True when an array of `given` values holds the `needed` ones; otherwise writes
// " *** ERROR: <routine>: <array> needs <needed> values, holds <given>" on unit IW.
bool element_array_fits(int IW, std::string_view routine, std::string_view array, long long needed,
                        std::size_t given);

}  // namespace tuvel
