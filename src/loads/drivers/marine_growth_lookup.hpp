#pragma once
// Marine-growth values at a level of the member being loaded, from the MGRW rows of its zone.
#include <span>

namespace tuvel {

// NROW MGRW rows of TABLE (leading dimension LD, 7 columns stored column after column), zone
// IZONE, level Z + ZOFF: the inertia flag, thickness, roughness height and density factor of the
// growth there. A zone without a row for the level gives way to zone 0; all outputs are 0 when no
// row applies. IERR 0, or -1 for a malformed interpolation zone or a row count beyond LD or TABLE
// (message on LUNIT; outputs 0).
void GETMGR(const int& NROW, const int& LD, const int& IZONE, const int& LUNIT, const float& Z, const float& ZOFF,
            std::span<const float> TABLE, int& INERT, float& THICK, float& ROUGH, float& DENSF, int& IERR);

}  // namespace tuvel
