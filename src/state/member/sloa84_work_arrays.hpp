#pragma once
// The per-type member and node tables of the load pass: allocated at the start of each
// superelement type, filled per occurrence from the model and freed at the end of the type.
// Member index = internal element number of the occurrence; node index = internal node number.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

// One allocatable array with 1-based, bounds-checked indices (rows x columns, column-major).
template <class T>
struct WorkArray {
    std::vector<T> v;
    long rows = 0;
    long cols = 0;

    void allocate(long n, long m = 1, const T& value = T{}) {
        rows = n < 0 ? 0 : n;
        cols = m < 0 ? 0 : m;
        v.assign(static_cast<std::size_t>(rows * cols), value);
    }
    void release() { std::vector<T>().swap(v); rows = 0; cols = 0; }
    T& operator()(long i, long j = 1) { return v[offset(i, j)]; }
    const T& operator()(long i, long j = 1) const { return v[offset(i, j)]; }

private:
    std::size_t offset(long i, long j) const {
        if (i < 1 || i > rows) table_index_fault("WorkArray row", i, rows);
        if (j < 1 || j > cols) table_index_fault("WorkArray column", j, cols);
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows);
    }
};

struct Sloa84WorkArraysBlock {
    WorkArray<int> MEMBEX;        // NBELM: external element number
    WorkArray<int> INOD1;         // NBELM: internal number of end node 1 (0: not a two-node beam)
    WorkArray<int> INOD2;         // NBELM: internal number of end node 2 (0 likewise)
    WorkArray<int> NODEX;         // NNOD: external node number
    WorkArray<float> CPERM;       // NBELM: soil permeability factor on the buoyancy of a leg member
    WorkArray<float> BAWMG_BUO;   // NBELM x 2: marine-growth buoyancy and weight factors
    WorkArray<FText<8>> XSECT;    // NBELM: name of the member's cross-section record
    WorkArray<float> DIAM;        // NBELM: largest outer section dimension; -999999.0 general
                                  // beam; -9999999.0 not a two-node beam
    WorkArray<float> AREA;        // NBELM: cross-section area
    WorkArray<float> XYZNOD;      // NNOD x 3: global node coordinates (z as the model gives it)
};

inline Sloa84WorkArraysBlock SLOA84_WORK_ARRAYS;

}  // namespace tuvel
