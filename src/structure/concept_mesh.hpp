#pragma once
// The structural concept of each basic element of the current superelement type, from the
// model's "SCONMESH" and "SCONCEPT" records.
#include "state/member/concept_mesh.hpp"

namespace tuvel {

// Test hook: the next table allocation fails.
inline bool SCONMESH_ALLOCATION_FAILS = false;

// Builds IBELM_SCONMESH_DATA for NBELM elements. Status 0 (also without a "SCONMESH" group);

// -1 after a failed allocation, a failed read or a record whose groups run past its values.
void GET_SCONMESH_DATA(int NBELM, int& status);

}  // namespace tuvel
