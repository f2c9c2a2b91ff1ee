#pragma once
// The two tables of the CGWD cards, allocated by the card interpreter on the first CGWD card and
// freed after the depth loop.
#include "platform/heap_table.hpp"

namespace tuvel {

struct CgwdTablesBlock {
    Allocatable2<float> TABLE1;    // CDCM_GWD: one row of 10 reals per CGWD card
    Allocatable2<int> TABLE2;      // CGWD: one row of 7 integers per coefficient-set index
    bool ALLOCATED = false;
};

inline CgwdTablesBlock CGWD_TABLES;

}  // namespace tuvel
