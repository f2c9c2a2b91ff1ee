#pragma once
// Added mass and linear drag per unit length of the member in work, written as the beam-element
// records "BEMASS1 " and "BEDRAG1 " on the buoyancy file of the loads interface file set, with the
// run's added-mass totals and the listing table of the members.
namespace tuvel {

// The wet part XP1..XP2 of MEMBER_KINEMATICS (as AMAS84 leaves it) at three evenly spaced points.
// status -1 when GETMGR or CHYD84 fails, -2 when a record cannot be written.
void MMAS84(int& status);

// The same at the end points of the member's marine-growth intervals, the part above still water
// included for the mass of the growth. Switches in force when positive: MASS the added-mass record,
// DAMP the damping terms and record, GROWTH the growth mass, TOTALS the added-mass term of
// ADDED_MASS_TOTALS, WATER the internal water. status as MMAS84, -1 also when the growth
// segmentation fails.
void MMAS84_NEWMGRW(int MASS, int DAMP, int GROWTH, int TOTALS, int WATER, int& status);

}  // namespace tuvel
