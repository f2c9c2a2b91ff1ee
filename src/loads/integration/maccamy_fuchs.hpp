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

}  // namespace tuvel
