#pragma once
// The routines that free the allocatable tables of the structure phase and the card input after
// the depth loop.
#include "state/deck/cgwd_tables.hpp"

namespace tuvel {

void RELEASE_CGWD_TABLES();
void RELEASE_STRUCTURE_ARRAYS();

}  // namespace tuvel
