#pragma once
// Stream-function waves of order up to 23: the solution of the Fourier coefficients (STREAM with
// CFF and GAUSS_SOLVE), the surface elevation at given phases (FSCALC) and the particle kinematics
// at a point (STREAM_KINEMATICS), all on the wave in STREAM_FUNCTION_STATE.
//
// z is measured upward from the sea bed (still water at z = d); eta is the elevation above still
// water; theta the phase in radians, 0 at the crest; k = 2 pi / L, c = L / T.
#include <functional>
#include <span>

#include "waves/stream_function_state.hpp"

namespace tuvel {

// Linear wave length L of period T in depth d by Newton's method to a relative 1e-5. L is NaN when
// T or d is not positive or when 100 passes do not converge.
void WAVE_LENGTH_NEWTON(const float& T, const float& d, double& L);

// Damped iteration for the coefficients XCOEF of the state from its start values: ITMAX
// corrections (fewer when the total-error test is on and met) and a final evaluation. N phases
// PHASES (odd, 3..39, evenly spaced by DTHETA from the crest to the trough). RESTART 1: the error
// grew, DAMP was lowered, the caller is to start again. FAIL 1: the solution is given up (error
// block written). NONLIN > 0 makes the damping steps small.
void STREAM(const float& H, const int& N, std::span<const double> PHASES, int& RESTART, int& FAIL,
            const double& NONLIN);

// Surface elevations at the N phases whose harmonics are in COSTAB(j, n); ETA holds the first
// estimates on entry. MODE 1 also returns the height error ERRORH = H - (ETA(1) - ETA(N)), MODE 2
// only the elevations. N outside 1..39: error line, ETA unchanged.
void FSCALC(const int& MODE, double& ERRORH, const int& N, const float& H, std::span<double> ETA);

// Elevation of the surface point at phase J from the estimate ETA (third-order iteration to a
// relative 0.001 in at most 20 iterations). ITER: iterations used. FAIL is set to 1 (never
// cleared) when it does not converge; ETA then holds the last estimate.
void SOLVE_SURFACE_POINT(const int& J, double& ETA, int& ITER, int& FAIL, const double& SHEAR);

// Stream function PSI and its z derivative PSIZ at phase J and height d + ETA.
void STREAM_FUNCTION_AT_SURFACE(const double& ETA, double& PSI, double& PSIZ, const int& J, const double& SHEAR);

// One damped least-squares correction of XCOEF(0..NN) from the elevations ETA at N phases
// (LAST 1: evaluation only). MSL: half-wave integral of eta; ERRORQ: RMS error of the dynamic
// surface condition. status -1 (and no correction) when the system is singular.
void CFF(const int& N, const double& DAMP, const int& LAST, double& MSL, double& ERRORQ, const int& KI,
         std::span<const double> ETA, int& status);

// Solves A x = B (A N x N by columns, destroyed; B the right-hand side, out the solution) by
// elimination with partial pivoting. KS 0 solved, 1 singular (a zero pivot column).
void GAUSS_SOLVE(std::span<double> A, std::span<double> B, const int& N, int& KS);

// Velocity and acceleration at height Z above the bed (single precision L and Z) for the phase in
// column 1 of COSTAB and SINTAB; results in SF_KINEMATICS. The accelerations are total derivatives.
void STREAM_KINEMATICS(const float& L, const float& Z);

// Breaking numbers of a stream-function wave of height H, period T in depth d.
struct StreamFunctionBreaking {
    double Hb = 0.0;       // breaking height, length unit
    double nonlin = 0.0;   // H/(g T^2) - 0.00031070374 - Hb/(g T^2), the nonlinearity STREAM takes
    bool above = false;    // higher than the breaking limit
    bool within = false;   // within the limit's accuracy of it
};

// Prepares STREAM_FUNCTION_STATE for the wave of height H, period T in depth d of the order
// (controls, no current, NN = order + 1, the phase spacing, the damping) and returns its breaking
// numbers.
StreamFunctionBreaking STREAM_FUNCTION_START(float H, float T, float d, int order);

// Solves the prepared wave from linear start values, restarting as STREAM asks and lowering the
// damping by 0.005 after a NaN length. 0 solved; -1 failed (no linear length, STREAM gave up, or
// the damping used up).
int STREAM_FUNCTION_SOLVE(float H, float T, float d, const StreamFunctionBreaking& b);

// Leaving trace of the set-up routine NAME: its error return when status < 0, then the leaving
// lines of the print levels 4 and 6.
void STREAM_FUNCTION_LEAVE(const char* name, int status);

// The set-up routine NAME's solution of its wave IWAVE of height H, period T in depth d of the
// order: the order's bound, the breaking check (status -2 unless breaking waves are allowed, which
// then solve with damping 0.3), the solution (status as STREAM_FUNCTION_SOLVE), STORE with the solved
// state, the warning of a wave above breaking, and the leaving trace.
void STREAM_FUNCTION_WAVE(const char* name, int iwave, int order, float H, float T, float d,
                          const std::function<void()>& store, int& status);

}  // namespace tuvel
