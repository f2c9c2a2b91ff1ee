#pragma once
// Load-calculation instants of a time simulation with a stream-function constrained wave: the
// uniform grid of the load time axis, or, with adaptive time stepping, that grid refined to the
// impact time step inside the impact zone (the time the breaking crest needs to cross the plan
// of the structure, lengthened by the longest impact duration).
#include "state/run/load_time_vector.hpp"

namespace tuvel {

// Test hook: the next allocation of TIMe_vec_load fails (then the hook resets itself).
inline bool TIME_VEC_LOAD_ALLOCATION_FAILS = false;

// First and last instant of the impact zone (single precision): t_0 + (x - x_0)/C with the
// celerity C = L/T_a of the stream-function wave, the last lengthened by the impact duration
// D_I = 13/64 D (1 + RAMPDUR)/(C cos 45 degrees) of the largest member, both less the time shift.
void IMPACT_ZONE_IN_TIME(const float& t_0, const float& x_0, const float& x_min, const float& x_max,
                         const float& L, const float& T_a, const float& D, const float& RAMPDUR,
                         const float& shift, float& t_z1, float& t_z2);
// Uniform vector: NSTEP = NSTEP_L instants t_L + (k - 1) dt_L of the SEASTS load axis. Status 0,
// or -1 when the vector cannot be allocated.
void UNIFORM_LOAD_TIME_VECTOR(int& status);

// Adaptive vector around the impact zone [t_z1, t_z2] with the impact time step dt_I; fills
// NSTEP (also into SEA_STEP_STATE), TIMe_vec_load and the zone start and end of IMPACT_FORCE_DATA.
// Status 0; -20 when the window starts before the load time domain, -30 when it ends after it
// (both reported under PREPARE3CDATA); -1 when the vector cannot be allocated.
void ADAPTIVE_LOAD_TIME_VECTOR(const float& t_z1, const float& t_z2, const float& dt_I, int& status);

}  // namespace tuvel
