#pragma once
// Per-member arrays of the superelement being loaded, as far as the coefficient selection reads
// them: the cross-section record type and the diameter of each member (by member index, filled
// by the load pass for every occurrence). The per-type tables of the load pass (external number
// MEMBEX, end nodes INOD1/INOD2, node numbers and coordinates, leg factors CPERM and BAWMG_BUO,
// section DIAM, AREA and XSECT) are the arrays of SLOA84_WORK_ARRAYS.
#include <vector>

#include "platform/table.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

struct StructureMemberArraysBlock {
    std::vector<FText<8>> SECTION_TYPE;   // cross-section record type by member index ("GPIPE": tube)
    std::vector<float> DIAMETER;          // member diameter by member index, length unit
    WorkArray<float> SEGMENTED_MGRW_TABLE;  // (rows, 9 columns of MgrwColumn): the load calculation
                                          // points of the member part in work, two rows a segment
};

inline StructureMemberArraysBlock STRUCTURE_MEMBER_ARRAYS;

}  // namespace tuvel
