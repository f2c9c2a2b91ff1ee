#pragma once
// The node-load array of the loads interface file: allocated when a superelement type's file set
// opens, added to by the member load code while the type's occurrences are loaded, written out as
// the type's node loads when it is done.
#include <vector>

namespace tuvel {

// Node loads of the superelement type in work: NLC x NNOD x NDOF reals, the degree of freedom
// varying fastest, then the load-record index, then the internal node. Element
// ((n - 1) NLC + (k - 1)) NDOF + d, d 1..NDOF, k 1..NLC, n 1..NNOD. Real-valued load types only.
struct NodeLoadsDataBlock {
    std::vector<float> DATA;   // the node loads, user force and length units
    bool ALLOCATED = false;    // the array exists (allocated by the last NEWTYP)
    int NLC = 0;               // load-record indices of the allocation
    int NNOD = 0;              // internal nodes of the allocation
    int NDOF = 0;              // components per node of the allocation (3 or 6)
};

inline NodeLoadsDataBlock NODe_loads_data;

}  // namespace tuvel
