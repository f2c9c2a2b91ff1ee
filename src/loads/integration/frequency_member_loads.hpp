#pragma once
// Complex (harmonic) loads of the wet part of one member for one frequency-domain load step: the
// linearised drag and inertia intensities at evenly spaced load calculation points, MacCamy-Fuchs
// inertia for large cylinders, the step's buoyancy, current and marine-growth totals, and the
// step's complex record on the loads interface file.

namespace tuvel {

// Reads the member in work (MEMBER_STATE, MEMBER_KINEMATICS) and the step in work
// (FREQUENCY_STEP_STATE); leaves the step's harmonic force and moment and its static totals in
// FREQUENCY_STEP_STATE (CWLOAD, CWMOMT, VBLOAD ... VGMOMT) for the driver to sum, and the member
// means of the coefficients, diameters and flow numbers in MEMBER_KINEMATICS (CD_MEAN, CM_MEAN,
// DIAI_MEAN, DIAD_MEAN, FLOW_NUMBER_SUMS divided by the number of points) for the step listing. status 0; -1 a failing callee; -2 the current
// profile does not reach a point; -3 the record cannot be written; -4 a large cylinder inclined
// more than 30 degrees; -9 a load intensity or total that is not a finite number (no record).
void MLOF84(int& status);

}  // namespace tuvel
