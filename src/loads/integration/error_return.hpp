#pragma once
// The error-return lines of the member load integration routines.

namespace tuvel {

// An empty line, " *** ERROR RETURN FROM <routine>" and "     ERROR FLAG = " with IERR (I5).
void WRITE_ERROR_RETURN(const char* routine, int IERR);

}  // namespace tuvel
