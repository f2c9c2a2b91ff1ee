#pragma once
// The constrained stream-function wave: its solution (held in the first slot of the per-wave
// stream-function tables and in WAVelengthsf), its elevation and kinematics over a series of local
// times, the check that its time domain fits into the simulation, and the time its crest stays
// above a level.
//
// Local time t' places the crest at horizontal position x_r = 0 at t' = 0, T_a, 2 T_a, ..
// (T_a = PERiod_constrained_app_sf); z is measured upward from the still-water level.
#include <span>

namespace tuvel {

// Solves the stream-function wave of the constrained height, period and order in the water depth
// in use. status 0; -1 solver failure (or an order above the coefficient table); -2 higher than
// the breaking limit (unless OPTI(10)).
void SSFN83_CONSTRAINED(int& status);

// Elevations at the point (x, y) for the local times t(1..n). mode 0: phase position along the
// main wave direction, otherwise along x. status 0, or -1 when no solution is loaded or a value
// is not a number.
void CONSTRAINED_SF_ELEVATION(const float& x, const float& y, std::span<const float> t, const int& n,
                              const int& mode, std::span<float> eta, int& status);

// Kinematics at the point (x, y, z) for the local times t(1..n): horizontal velocity x and y,
// vertical velocity, horizontal acceleration x and y, vertical acceleration (each n values, set to
// 0 first). A point above the surface gets the surface values. mode and status as above.
void CONSTRAINED_SF_KINEMATICS(const float& x, const float& y, const float& z, std::span<const float> t,
                               const int& n, const int& mode, std::span<float> ux, std::span<float> uy,
                               std::span<float> w, std::span<float> ax, std::span<float> ay,
                               std::span<float> az, int& status);

// Writes the message of case 1 (domain starts before time 0), 2 (ends after the simulation end) or
// 3 (both) to unit lu and ends the run with code 3.
[[noreturn]] void CHECK_CONSTRAINED_SF_TIME_DOMAIN(const int& lu, const int& icase, const float& start,
                                                   const float& end, const float& simulation_end);

// Time the crest stays above `level` (a negative level -f codes the fraction (1 - f) of the crest
// elevation and is returned converted): duration 2 t_s, rest T - 2 t_s, residual |f(t_s)|.
// status 0; -1 failing evaluation; -2 no crossing before T/2 (or the step below T 1e-6); -3 no
// convergence in 50 steps.
void CREST_DURATION_SF(const float& T, float& level, float& duration, float& rest, float& residual,
                       int& status);

}  // namespace tuvel
