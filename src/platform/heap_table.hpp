#pragma once
// Heap-held tables. CardTable: R rows and C columns, 1-based and bounds-checked like Table2 but held
// on the heap, so that the large tables of the member-range cards cost nothing to reset.
#include <cstddef>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

template <class T, std::size_t R, std::size_t C>
struct CardTable {
    std::vector<T> v = std::vector<T>(R * C);

    T& operator()(long i, long j) { return v[offset(i, j)]; }
    const T& operator()(long i, long j) const { return v[offset(i, j)]; }
    static constexpr long rows() { return static_cast<long>(R); }
    static constexpr long cols() { return static_cast<long>(C); }
    T* data() { return v.data(); }

private:
    static std::size_t offset(long i, long j) {
        if (i < 1 || i > static_cast<long>(R)) table_index_fault("CardTable row", i, static_cast<long>(R));
        if (j < 1 || j > static_cast<long>(C)) table_index_fault("CardTable column", j, static_cast<long>(C));
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * R;
    }
};

// An allocatable array of 4-byte values with 1-based bounds (rows x columns, column-major).
template <class T>
struct Allocatable2 {
    std::vector<T> v;
    long rows = 0;
    long cols = 0;
    bool allocated() const { return rows > 0 || cols > 0 || !v.empty(); }
    void release() { std::vector<T>().swap(v); rows = 0; cols = 0; }
};

}  // namespace tuvel
