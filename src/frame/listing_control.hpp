#pragma once
// The listing's start-up defaults, the print level of the phases set from the DBUG cards, and the
// listing of the program's limits. The page control itself is runtime/listing_pages.hpp.
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"

namespace tuvel {

// Phase keys of the DBUG cards.
enum PhaseKey {
    KEY_INPUT = 1, KEY_DATABASE = 2, KEY_MODEL = 3, KEY_DEPTHS = 4, KEY_LOADS = 5,
    KEY_MODEL_DETAIL = 8, KEY_DATA_CHECK = 10,
};

void LISTING_DEFAULTS();
void INIT_PAGE_CONTROL();
void RESET_PRINT_LEVEL();
void SET_PRINT_LEVEL(const int& key);
void PRINT_PROGRAM_LIMITS(int& status);

}  // namespace tuvel
