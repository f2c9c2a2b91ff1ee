#pragma once
// Slamming load on a member in the impact zone: the line-force intensity of a breaking wave on a
// circular cylinder in two stages after an optional ramp-up, the resultant force, line load and
// moment in global axes at one instant, the BELOAD1 record of the line load, and the range of load
// steps the impact spans.
#include <span>

namespace tuvel {

// Load at time t of the member last evaluated, for sea-state row `row`. ROTM turns a global vector
// into member axes (axis 2 from end 1 to end 2), ROTINV back; both 3 x 3 by columns. F, q and M
// (about the reference point) in global axes. status -1 before the impact, 0 during it (t' = t -
// IMPact_start_time up to T + T_r included), 1 after it; F is zeroed, q and M are written only
// with status 0. status2 0, or -4 when F, q or M is not finite (with status 0), or -1 for a row
// outside IMPact_seastates.
void IMPACT_FORCE_AT_TIME(const int& row, const float& t, std::span<const float, 9> ROTM,
                          std::span<const float, 9> ROTINV, std::span<const float, 3> reference, std::span<float, 3> F,
                          std::span<float, 3> q, std::span<float, 3> M, int& status, int& status2);

// Line-force intensity f at t' after the impact start, the member coefficient included. status 0
// for 0 <= t' <= T + T_r; otherwise f is not written and status is -1 before, 1 after.
void IMPACT_FORCE_INTENSITY(const float& t_prime, const int& row, float& f, int& status);

// One BELOAD1 record of the constant line load q (global axes, turned into the occurrence axes by
// the occurrence rotation, 3 x 3 by columns) over the impact segment, load case of the current
// step, on the first loads interface file. No record for a segment shorter than 1e-6 of the member
// length. status 0; -1 when the load case cannot be numbered or the record fails.
void IMPACT_LOAD_RECORD(std::span<const float, 3> q, const int& member_index, const float& member_length,
                        std::span<const float, 9> occurrence_rotation, int& status);

// Load steps first..last that span the impact from start_time for duration (T + T_r), on the
// adaptive load time vector when it is in force, else on the fixed grid T0 + (i - 1) DELTAT of
// MEMBER_STATE; clamped to 1..NSTEP (an empty range, last < first, when the impact lies wholly
// outside). When clamping drops steps, the warning naming the member's external number extid is
// written once per run and status is 1; otherwise status 0; -1 when the grid has no step.
void IMPACT_STEP_RANGE(const float& start_time, const float& duration, const int& extid, int& first, int& last,
                       int& status);

}  // namespace tuvel
