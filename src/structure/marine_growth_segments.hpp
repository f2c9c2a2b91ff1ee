#pragma once
// Marine-growth segments of a member: cutting a copy of the member's marine-growth point table
// (rows in pairs, one interval per pair, LD rows by NCOL columns stored column after column)
// down to the exposed part of the member.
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

}  // namespace tuvel
