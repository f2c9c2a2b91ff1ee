#pragma once
// The structural concept of each basic element of the current superelement type, from the
// model's "SCONMESH" and "SCONCEPT" records; built by the structure phase, read by the member
// load code.
#include <vector>

namespace tuvel {

// NBELM rows by 2 columns, row = internal element number: column 1 the concept reference of the
// last "SCONMESH" record listing the element in an element group (0: none), column 2 value 5 of
// that concept's "SCONCEPT" record (0: none or unreadable).
struct IbelmSconmeshDataBlock {
    std::vector<int> VALUES;   // row-major, 2 per row
    int NBELM = 0;

    int& operator()(int row, int column) {
        return VALUES[static_cast<std::size_t>(row - 1) * 2 + static_cast<std::size_t>(column - 1)];
    }
};
inline IbelmSconmeshDataBlock IBELM_SCONMESH_DATA;

}  // namespace tuvel
