#pragma once
// Morison, buoyancy, hydrostatic-pressure and marine-growth loads of one wet member part in one
// step of a deterministic wave.

namespace tuvel {

// Loads of the wet part XP1..XP2 of MEMBER_KINEMATICS for the step set in MEMBER_STATE and
// SEA_STEP_STATE: adds them to the member's step totals and writes its BELOAD1 records. status 0
// on success; negative on failure (-1 segmentation or work arrays, -2 no current at a point, -3 a
// loads-file write, -4 a load that is not a number, -101 a surface query at the member ends, or
// the failing routine's own status), after the error-return lines.
void MorisonLoads(int& status);

}  // namespace tuvel
