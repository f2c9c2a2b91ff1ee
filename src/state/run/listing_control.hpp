#pragma once
// Paged listing: page and line counters, the page header, the listing unit and the print level of
// the phases. Set at start-up by the driver; every stage reserves its lines against it.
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

}  // namespace tuvel
