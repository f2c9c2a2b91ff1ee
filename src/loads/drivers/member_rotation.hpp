#pragma once
// Local axes of the member in work: its length, the rotation from global to member axes and back,
// and its two angles.

namespace tuvel {

// For the member IBELM with ends P1, P2 and diameter DIA of MEMBER_STATE: P1P2, ROTM, ROTINV,
// THETA and PHI. status -1 on a zero-length member or a failed model read, otherwise not changed.
void MROT84(int& status);

}  // namespace tuvel
