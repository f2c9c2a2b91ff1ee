#pragma once
// Paged listing: page and line counters, the page header, the print level of the phases, and the
// listing of the program's limits.
#include "platform/table.hpp"

namespace tuvel {

struct ListingControlBlock {
    int NPAGE = 0;                 // pages written so far
    int NLINE = 0;                 // lines used on the current page
    FText<117> HEADER;             // page header text (date, time, family, program, version)
    FText<10> EXT_FEM;             // loads-file extension ".FEM"
    FText<10> EXT_SER;             // series-file extension ".SER"
    int LINES_PER_PAGE = 0;        // 60 after the defaults
    int HEADER_UNIT = 0;           // unit the page header goes to (6)
    float BIG = 0.0f;              // 2**127, read by the cnoidal-wave code
    int LU = 0;                    // listing unit (6)
    int PRINT_LEVEL = 0;           // current print level of the phase routines (0: no trace)
    FText<50> INPUT_NAME;          // command input file name
    FText<50> LISTING_NAME;        // listing file name
};

inline ListingControlBlock LISTING_CONTROL;

// Phase keys of the DBUG cards.
enum PhaseKey {
    KEY_INPUT = 1, KEY_DATABASE = 2, KEY_MODEL = 3, KEY_DEPTHS = 4, KEY_LOADS = 5,
    KEY_MODEL_DETAIL = 8, KEY_DATA_CHECK = 10,
};

void LISTING_DEFAULTS();
void INIT_PAGE_CONTROL();
// Reserves n lines (n >= 0 counts them; n < 0 asks for |n| free lines without counting them).
void ADVANCE_LISTING_LINES(const int& n);
void NEW_LISTING_PAGE();
void RESET_PRINT_LEVEL();
void SET_PRINT_LEVEL(const int& key);
void PRINT_PROGRAM_LIMITS(int& status);

}  // namespace tuvel
