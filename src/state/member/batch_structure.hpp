#pragma once
// The structure of a run without an interface model: one superelement type whose members and
// nodes come from the MEMB, NODE and DIAM cards. No load pass reads these tables: without an
// interface model the structure summary finds no beam element and the run ends in the structure
// phase.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_BATCH_MEMBERS = 400;
inline constexpr int MAX_BATCH_NODES = 300;
inline constexpr int MAX_BATCH_TYPES = 1;

// Superelement types of batch mode: per type seven real words (each read + 0.1, truncated).
struct BatchSuperelementTypesBlock {
    int NTYPES = 0;
    Table2<float, MAX_BATCH_TYPES, 7> WORDS{};
};

inline BatchSuperelementTypesBlock BATCH_SUPERELEMENT_TYPES;

// Member and node tables of the one batch-mode superelement.
struct BatchStructureBlock {
    Table1<int, MAX_BATCH_MEMBERS> MEMBEX{};     // external member number
    Table1<int, MAX_BATCH_MEMBERS> INOD1{};      // position of end node 1 in the node table (0 none)
    Table1<int, MAX_BATCH_MEMBERS> INOD2{};      // position of end node 2 (0 none)
    Table1<float, MAX_BATCH_MEMBERS> DIAM{};     // diameter (0 when no DIAM card gives it)
    Table1<int, MAX_BATCH_NODES> NODEX{};        // node number
    Table2<float, MAX_BATCH_NODES, 3> XYZNOD{};  // x, y, z
};

inline BatchStructureBlock BATCH_STRUCTURE;

}  // namespace tuvel
