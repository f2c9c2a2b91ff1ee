#pragma once
// Loads of the wet part of one member for one load step of a time simulation on the grid-simulated
// sea (or, for the deterministic load type, on the wave theory): end-cap pressures and buoyancy,
// marine growth chosen by IWBUOY, Morison intensities at evenly spaced load calculation points, the
// member's step totals and the step's records on the loads interface file of the wave-load unit.

namespace tuvel {

// Reads the member part XP1..XP2 of MEMBER_KINEMATICS (clipped at the sea bed and the surface by
// the driver); takes the surface and the kinematics of each point from SURFEL/ACCVEL (LOADFS 3) or
// WSUR84/WKIN84 (LOADFS 1); adds the step's force and moment (global axes, moments about
// MOMENT_REFERENCE) into VLOAD and VMOMT of MEMBER_STATE. IERR 0; -1 a failing callee; -2 the
// current profile does not reach a point; -3 a record cannot be written; -4 a load intensity or
// total that is not a finite number (nothing is added and nothing written).
void MLOA84(int& IERR);

}  // namespace tuvel
