#pragma once
// Structure summary (getStructData, structure_preparation.hpp) fills the structure tables of
// state/member/structure_summary.hpp and on request writes the structure listing and member table.
#include "state/member/structure_summary.hpp"

namespace tuvel {

// Test hook: the next BEAM_ELEMENT_FLAGS allocation fails.
inline bool BEAM_FLAGS_ALLOCATION_FAILS = false;

}  // namespace tuvel
