#pragma once
// Allocatable tables that live from the structure phase (or the card input) to the end of the
// depth loop, and the routines that free them after the loop.
#include <vector>

namespace tuvel {

// One allocatable array of 4-byte values with 1-based bounds (rows x columns, column-major).
template <class T>
struct Allocatable2 {
    std::vector<T> v;
    long rows = 0;
    long cols = 0;
    bool allocated() const { return rows > 0 || cols > 0 || !v.empty(); }
    void release() { std::vector<T>().swap(v); rows = 0; cols = 0; }
};

// The two tables of the CGWD cards, allocated by the card interpreter on the first CGWD card.
struct CgwdTablesBlock {
    Allocatable2<float> TABLE1;    // CDCM_GWD: one row of 10 reals per CGWD card
    Allocatable2<int> TABLE2;      // CGWD: one row of 7 integers per coefficient-set index
    bool ALLOCATED = false;
};

inline CgwdTablesBlock CGWD_TABLES;

void RELEASE_CGWD_TABLES();
void RELEASE_STRUCTURE_ARRAYS();

}  // namespace tuvel
