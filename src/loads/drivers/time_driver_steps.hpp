#pragma once
// Listing lines and sums that the two time-simulation member drivers (FFT sea and grid sea) share:
// their traces, their error exit, the warning of a full member-history store and the sums of a
// member's step totals into the load history of the pass.
#include <span>

namespace tuvel {

// At print level 5 and above an empty line and " ENTERING SUBROUTINE " + NAME; at level 6 and above
// the input parameters: IBELM and the first ten SEASTS words.
void TIME_DRIVER_ENTRY_TRACES(const char* NAME);
// At print level 5 and above an empty line and " LEAVING SUBROUTINE " + NAME; at level 7 and above
// the output parameters ISEA, ISTAT and ISTEP.
void TIME_DRIVER_LEAVING_TRACES(const char* NAME);
// The error exit of a driver: an empty line, " *** ERROR RETURN FROM DETL84" and the flag; for a
// flag of -2 the crossing failure, and with MWIA_ADVICE the advice on the MWIA card.
void TIME_DRIVER_ERROR_LINES(int IERR, bool MWIA_ADVICE);
// No room left for another member's load history: the warning with NUMMEM and MAXMEM.
void MEMBER_HISTORY_SPACE_WARNING(int NUMMEM, int MAXMEM);
// Adds force F and moment M into element K of the total load history (vectors 1-6 of
// STEP_SERIES_ARRAYS, written as series files) and of TIME_STEP_LOAD_TOTALS (the load summary's
// step table); false after the bounds line when K lies outside either, nothing added.
bool ADD_TO_TOTAL_LOAD_HISTORY(int K, std::span<const float, 3> F, std::span<const float, 3> M);
// Adds one member's loads of steps 1 .. STEPS (MEMBER holds force x, y, z and moment x, y, z, each
// a run of STEPS values) into the same histories, as ADD_TO_TOTAL_LOAD_HISTORY would step by step
// (the same sums, in one pass per history); false after the bounds line when STEPS exceeds either,
// nothing added.
bool ADD_MEMBER_TO_TOTAL_LOAD_HISTORY(std::span<const float> MEMBER, int STEPS);

}  // namespace tuvel
