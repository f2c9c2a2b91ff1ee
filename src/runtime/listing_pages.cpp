/*
 * Counts listing lines in the shared LISTING_CONTROL and writes a page header once a request
 * reaches LINES_PER_PAGE.
 */
#include "runtime/listing_pages.hpp"

#include "platform/fortran_io.hpp"

namespace tuvel {

void ADVANCE_LISTING_LINES(const int& n) {
    ListingControlBlock& lc = LISTING_CONTROL;
    if (n >= 0) {
        lc.NLINE += n;
        if (lc.NLINE >= lc.LINES_PER_PAGE) NEW_LISTING_PAGE();
    } else if (lc.NLINE - n >= lc.LINES_PER_PAGE) {
        // With NLINE 50, n = -10 and 60 lines per page, 50 + 10 reaches 60.
        NEW_LISTING_PAGE();
    }
}

void NEW_LISTING_PAGE() {
    ListingControlBlock& lc = LISTING_CONTROL;
    lc.NPAGE += 1;
    fio::write(lc.HEADER_UNIT, "(A1,A117,A,I6/)", "1", lc.HEADER, " PAGE :", lc.NPAGE);
    // The header line and the blank record made by the format's slash.
    lc.NLINE = 2;
}

}  // namespace tuvel
