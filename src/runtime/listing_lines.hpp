#pragma once
// Short-hands of the phase routines for the listing: its unit, the current print level and one
// counted line of text.
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel::listing {

inline int lu() { return LISTING_CONTROL.LU; }
inline int level() { return LISTING_CONTROL.PRINT_LEVEL; }

inline void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", text);
}

}  // namespace tuvel::listing
