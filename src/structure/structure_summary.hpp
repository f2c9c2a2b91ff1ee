#pragma once
// Structure summary (getStructData, structure_preparation.hpp) fills the structure tables of
// state/member/structure_summary.hpp and on request writes the structure listing and member table.
#include "state/member/structure_summary.hpp"

namespace tuvel {

// Test hook: the next BEAM_ELEMENT_FLAGS allocation fails.
inline bool BEAM_FLAGS_ALLOCATION_FAILS = false;

// The error of a two-node beam without a section number (a GEONO below 1 or an unreadable
// GELREF1 record) in the listing, naming the element and the routine that stops on it.
void no_section_error(int external, int internal, const char* routine);

}  // namespace tuvel
