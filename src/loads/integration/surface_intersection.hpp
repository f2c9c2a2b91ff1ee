#pragma once
// Cutting the member in work at the instantaneous water surface: WINT84 on the deterministic wave
// (or the still-water level), SURINT on the grid-simulated sea. Both work on the end points XP1,
// XP2 of MEMBER_KINEMATICS after the sea-bed clipping, and on DIST1, DIST2 and EXPOSED_LENGTH of
// MEMBER_STATE.
#include "platform/table.hpp"

namespace tuvel {

// Logicals (true = -1): end 1 and end 2 of the member part lie under the water. Set by the surface
// cut, reset to true by the deterministic driver per member, read by the buoyancy drivers, the
// added mass and the Morison loads.
inline Table1<int, 2> MEMBER_END_WET{{-1, -1}};

// MODE 0: the surface of the wave in force (WSUR84); MODE -1: a flat surface at the water depth.
// NOTEXP 1 when the member lies wholly at or above the surface, else 0. A crossing member gets its
// dry end moved onto the surface (bisection to 1.0e-4 of the member length, at most 30 steps; a
// warning and the last point when it does not converge). Sets IMDRY of SEA_STEP_STATE (1 dry,
// -1 wet, unchanged when crossing) and MEMBER_END_WET. IERR -1 when a surface query fails (the
// end points then keep their values), otherwise as the queries leave it.
void WINT84(int MODE, int& NOTEXP, int& IERR);

// The same cut on the surface of SURFEL. Never touches IMDRY or MEMBER_END_WET. IERR -1 when SURFEL
// fails, -2 when the bisection does not converge (end points and lengths then unchanged).
void SURINT(int& NOTEXP, int& IERR);

}  // namespace tuvel
