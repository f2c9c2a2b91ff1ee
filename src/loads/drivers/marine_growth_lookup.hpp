#pragma once
// Marine-growth values at a level of the member being loaded, from the MGRW rows of its zone.
#include <span>

namespace tuvel {

// NROW MGRW rows of TABLE (leading dimension LD), zone IZONE, level Z + ZOFF: the inertia flag,
// thickness, roughness height and density factor of the growth there (all 0 when no row applies).
// IERR 0, or -1 on failure (message on LUNIT).
void GETMGR(const int& NROW, const int& LD, const int& IZONE, const int& LUNIT, const float& Z, const float& ZOFF,
            std::span<const float> TABLE, int& INERT, float& THICK, float& ROUGH, float& DENSF, int& IERR);

// Stand-in only: values GETMGR returns until the zone look-up is built (tests set it; empty: no
// growth at any level).
using GetmgrStandinValues = void (*)(float z, int& inert, float& thick, float& rough, float& densf);
inline GetmgrStandinValues GETMGR_STANDIN_VALUES = nullptr;

}  // namespace tuvel
