/*
 * Prints a failed routine's name and flag to the listing unit; stopping or passing the flag on is
 * left to the caller.
 */
#include "loads/integration/error_return.hpp"

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

void WRITE_ERROR_RETURN(const char* routine, int IERR) {
    const int lu = LISTING_CONTROL.LU;
    // Matches the three records written below, counting the empty one.
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A,A)", " *** ERROR RETURN FROM ", routine);
    fio::write(lu, "(A,I5)", "     ERROR FLAG = ", IERR);
}

}  // namespace tuvel
