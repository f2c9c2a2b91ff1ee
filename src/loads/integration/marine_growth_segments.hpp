#pragma once
// Marine-growth segments of a member: cutting a copy of the member's marine-growth point table
// (rows in pairs, one interval per pair, LD rows by NCOL columns stored column after column)
// down to the exposed part of the member, and inserting the member's segment ends into it.
#include <span>

namespace tuvel {

// Cuts the table to the part between A and B in column V (A on the side of member end 1, B on
// the side of end 2), interpolating every column at the two cuts; column V of the first and
// last row becomes A and B exactly. A and B outside the table's range are clamped into it and
// the clamped values written. NPTS in: rows in use; out: rows of the cut table. A table of
// fewer than 2 rows is left unchanged. Status 0; -1 when NPTS, V or the table's extent do not
// fit LD and NCOL (the bounds line on the listing, the table unchanged).
void MGRW_SUBDIVIDE_MEMBER(float A, float B, int LD, int NCOL, int V, std::span<float> table, int& NPTS,
                           int& status);

// Inserts the segment ends into the table: the elevation range from row 1 to row NPTS is divided
// into NSEG equal parts (in characteristic-point mode, ADAPTIVE_POINT_MODE, at the twentieths
// switched on by ADAPTIVE_POINT_FLAGS); a cut within 0.02 m of an existing bound is dropped. A
// horizontal member is divided along its length. NOUT: rows on return; marks (LD entries): -1 for
// a marine-growth bound or member end, 1 for the two rows of each cut. Status 0; -1 when a row
// would pass LD (the bounds line " *** ERROR: MGRW SEGMENT TABLE exceeds its limit of <LD>, index
// <row>" on the listing, nothing written past LD).
void MGRW_SEGMENT_TABLE(int NPTS, int LD, int NCOL, std::span<float> table, int NSEG, int& NOUT,
                        std::span<int> marks, int& status);

}  // namespace tuvel
