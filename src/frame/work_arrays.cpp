/*
 * Drops the two CGWD tables and the structure-phase arrays together with the flag and counts that
 * describe them, so a later test of those finds nothing allocated.
 */
#include "frame/work_arrays.hpp"

#include "state/member/marine_growth_tables.hpp"
#include "state/member/structure_summary.hpp"

namespace tuvel {

void RELEASE_CGWD_TABLES() {
    // ALLOCATED guards both release calls, so a repeated call does nothing.
    if (!CGWD_TABLES.ALLOCATED) return;
    CGWD_TABLES.TABLE1.release();
    CGWD_TABLES.TABLE2.release();
    CGWD_TABLES.ALLOCATED = false;
}

void RELEASE_STRUCTURE_ARRAYS() {
    MgrwModuleBlock& m = MGRW_MODULE;
    // Swapping with an empty temporary gives the storage back at once; clear() would keep the
    // capacity.
    if (!m.MGRW_POINTS.empty()) std::vector<float>().swap(m.MGRW_POINTS);
    if (!m.MGRW_POINT_COUNT.empty()) std::vector<std::int32_t>().swap(m.MGRW_POINT_COUNT);
    if (!m.MGRW_PRESENT.empty()) std::vector<std::int32_t>().swap(m.MGRW_PRESENT);
    m.NPT = 0;
    m.NUM_MEMBERS = 0;
    for (Allocatable2<float>* a : {&m.MGRW_WORK_A, &m.MGRW_WORK_B, &m.MGRW_WORK_C}) {
        if (a->allocated()) a->release();
    }
    std::vector<int>().swap(BEAM_ELEMENT_FLAGS);
}

}  // namespace tuvel
