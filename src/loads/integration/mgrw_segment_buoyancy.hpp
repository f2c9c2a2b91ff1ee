#pragma once
// Buoyancy of the marine growth on the segments of a member part taken from the pressure field:
// each segment's growth is an annular frustum around the steel tube.
#include <span>

#include "platform/table.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

// Net lateral force of one growth frustum: its buoyancy less the pressure forces on its two annular
// end faces. CONSTANTS = (water density, gravity); D steel diameter; THICK (t1, t2) and PRES
// (p1, p2) at the frustum's start and end; LEN its length; SLOPES (sx, sy) of the surface (0 for a
// vertical buoyancy). IEND 1 or 2 adds the end-face force of that end (0: none). RESULT: member
// axes (1..3), global axes (4..6).
void GROWTH_FRUSTUM_FORCES(std::span<const float, 2> CONSTANTS, float D, std::span<const float, 2> THICK,
                           std::span<const float, 2> PRES, float LEN, const Table2<float, 3, 3>& ROTM,
                           const Table2<float, 3, 3>& ROTINV, int IEND, std::span<const float, 2> SLOPES,
                           std::span<float, 6> RESULT);

// For the segments RANGE(1)..RANGE(2) of the point table LCP (NROWS rows x 9 columns, rows 2s-1 and
// 2s the ends of segment s) with segment lengths SEGLEN(s): per segment w = 1.. of the range the
// resultant growth force RESULTANT(w, 1..3) and the force intensities at its start and end
// INTENSITY(w, 1..6), global axes; at a thickness step after segment w the axial step force
// STEP(w, 1..3), with NSTEPS their number. D member diameter, HSPRES hydrostatic pressures at the
// part ends, IVERT 1 for a vertical member. The outputs are sized here.
void MGRW_SEGMENT_BUOYANCY(const WorkArray<float>& LCP, int NROWS, std::span<const float> SEGLEN,
                           std::span<const int, 2> RANGE, float D, std::span<const float, 2> HSPRES, int IVERT,
                           WorkArray<float>& RESULTANT, WorkArray<float>& INTENSITY, WorkArray<float>& STEP,
                           int& NSTEPS);

}  // namespace tuvel
