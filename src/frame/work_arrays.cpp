#include "frame/work_arrays.hpp"

#include "structure/structure_summary.hpp"

namespace tuvel {

void RELEASE_CGWD_TABLES() {
    if (!CGWD_TABLES.ALLOCATED) return;
    CGWD_TABLES.TABLE1.release();
    CGWD_TABLES.TABLE2.release();
    CGWD_TABLES.ALLOCATED = false;
}

void RELEASE_STRUCTURE_ARRAYS() {
    StructureArraysBlock& s = STRUCTURE_ARRAYS;
    for (Allocatable2<float>* a : {&s.ARRAY1, &s.ARRAY2, &s.ARRAY3, &s.ARRAY4, &s.MGRW_WORK1,
                                   &s.MGRW_WORK2}) {
        if (a->allocated()) a->release();
    }
    std::vector<int>().swap(BEAM_ELEMENT_FLAGS);
}

}  // namespace tuvel
