#pragma once
// Stand-in declarations of the structure summary's tables until the structure phase that fills
// them arrives: the per-type counts, the structure totals and the beam flag of every basic element.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int STRUCTURE_TYPE_LIMIT = 1000;

// Columns indexed by the superelement type index 1..NTYPE.
struct StructureTypeTableBlock {
    Table1<int, STRUCTURE_TYPE_LIMIT> SETYP{};    // superelement type number
    Table1<int, STRUCTURE_TYPE_LIMIT> NSEL{};     // occurrences of the type
    Table1<int, STRUCTURE_TYPE_LIMIT> NBELM{};    // basic elements of the type
    Table1<int, STRUCTURE_TYPE_LIMIT> NNODE{};    // nodes of the type
    Table1<int, STRUCTURE_TYPE_LIMIT> HLC{};      // highest load case on the type's model file
    Table1<int, STRUCTURE_TYPE_LIMIT> NMEMB{};    // two-node beams of the type
    Table1<int, STRUCTURE_TYPE_LIMIT> MNUMMAX{};  // highest external element number of the type
};

inline StructureTypeTableBlock STRUCTURE_TYPE_TABLE;

struct StructureTotalsBlock {
    int NUM_MEMBERS_TOTAL = 0;      // beam members of the whole structure
    int BASIC_ELEMENTS_TOTAL = 0;   // basic elements of the whole structure
    int NODES_TOTAL = 0;            // nodes of the whole structure
};

inline StructureTotalsBlock STRUCTURE_TOTALS;

// One logical per basic element of the structure in walk order (type, occurrence, element):
// -1 for a two-node beam, 0 otherwise. Entry k is BEAM_ELEMENT_FLAGS[k - 1].
inline std::vector<int> BEAM_ELEMENT_FLAGS;

}  // namespace tuvel
