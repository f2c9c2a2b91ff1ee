#pragma once
// Member set-up of a superelement occurrence: the end points, diameter, flags, section data and
// buoyancy areas of each two-node beam, then the rotation, added-mass, load and buoyancy routines
// in the order of the load kind and of the run (added mass or loads).

namespace tuvel {

// Deterministic, frequency-domain and grid time-simulation passes. status is left as it came on
// success (set to 0 by every member of a deterministic pass); -1 a called routine, a table bound
// or an allocation failed; -2 a member to be loaded has no positive diameter; -3 its non-flooded
// buoyancy area is below the flooded one.
void SULD84(int& status);
// The time simulation on the FFT-simulated sea; statuses as SULD84.
void SULD84_TIME(int& status);

// Marine-growth points of beam member g of the structure (below 1: no growth). status -1 (after
// the bounds line) when g lies outside the growth tables, otherwise unchanged.
int MGRW_POINT_COUNT_OF(int g, int& status);

}  // namespace tuvel
