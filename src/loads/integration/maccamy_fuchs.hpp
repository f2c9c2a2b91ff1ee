#pragma once
// MacCamy-Fuchs correction of the inertia force of a vertical cylinder: whether a member gets it,
// and the inertia coefficient by wave number and diameter.
#include <span>

namespace tuvel {

// FLAG true (-1) when OPT (special option 4) is 1 or more, the diameter D is at least the MFPR
// minimum diameter and the member angle ANGLE to the horizontal (radians) is at most 10 degrees
// from vertical; false (0) otherwise.
void MACCAMY_FUCHS_APPLIES(const int& OPT, const float& D, const float& ANGLE, int& FLAG);

// CMF(j, i), j fastest, the MacCamy-Fuchs inertia coefficient of wave number K(j) and diameter
// DIAM(i); its square when MODE is 1. CMF must hold NK x ND values. IERR 0; -1 when a count does not
// fit its array.
void MACCAMY_FUCHS_CM(const int& NK, std::span<const float> K, const int& ND, std::span<const float> DIAM,
                      std::span<float> CMF, const int& MODE, int& IERR);

// T(k, 1) the marine-growth thickness at level Z(k), T(k, 2) the same where the growth counts for
// inertia, else 0; both 0 without MGRW rows. T holds N rows of column 1, then N of column 2.
// IERR as the growth look-up leaves it; -1 when T is shorter than 2 N.
void MGRW_THICKNESS_AT_POINTS(const int& N, std::span<const float> Z, std::span<float> T, int& IERR);

// The MacCamy-Fuchs inertia factors of member IBELM at its three levels Z into
// IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS (component j, level k; j fastest): C squared, or C
// with a measured sea, for each of NCOMP components. Nothing when the member's flag is false.
void MACCAMY_FUCHS_CM_FACTORS(const int& IBELM, std::span<const float, 3> Z, const int& NCOMP, int& IERR);

}  // namespace tuvel
