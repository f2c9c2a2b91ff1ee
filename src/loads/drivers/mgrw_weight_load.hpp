#pragma once
// Weight of the marine growth on a member part above the water, for one deterministic step.

namespace tuvel {

// Load of the dry part XP1..XP2 of MEMBER_KINEMATICS: the growth weight as line loads in member
// axes. The weight and its moments go to the member's step totals; the BELOAD1 record is written
// unless records are off or OPTI(5) is 1, and a record without load is left out when one of the
// step's load case exists already. IERR 0, or the status a callee left (the routine runs to its
// end); ISKIP 0, or 11 when no record was written.
void MGRW_WEIGHT_LOAD(int& IERR, int& ISKIP);

}  // namespace tuvel
