#pragma once
// Stream-function branch of the constrained-wave set-up: the stream-function wave of the WAVC
// card, its apparent period on the current, the impact zone in time and the load time vector,
// the check that the wave fits into the simulation, its elevation series and the weights of the
// three-constraint NewWave correction.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// The routines PREPARE3CDATA calls, in one table so that a test can put its own in place.
struct Prepare3cdataCallees {
    void (*SSFN83_CONSTRAINED)(int&);
    void (*MEAN_CURRENT_QP)(const float&, const int&, const float&, const float&, const float&, float&, float&,
                            int&);
    void (*ROTATED_PLAN_EXTENT)(const Table1<float, 6>&, float, Table1<float, 2>&, int&);
    void (*NEWWAVE_FROM_SPECTRUM)(const int&, const int&, const float&, const float&, const int&, const float&,
                                  const float&, const float&, const float&, std::span<const float>, const int&,
                                  const float&, const float&, float&, float&, std::span<float>, std::span<float>,
                                  std::span<float>, std::span<float>, std::span<float>, std::span<float>, int&);
    void (*CHECK_CONSTRAINED_SF_TIME_DOMAIN)(const int&, const int&, const float&, const float&, const float&);
    void (*CONSTRAINED_SF_SERIES)(float&, float&, int&);
};

// The program's own routines.
Prepare3cdataCallees prepare3cdata_default_callees();
inline Prepare3cdataCallees PREPARE3CDATA_CALLEES = prepare3cdata_default_callees();

// Test hook: the next allocation of the work arrays fails (then the hook resets itself).
inline bool PREPARE3CDATA_WORK_ALLOCATION_FAILS = false;

// Runs the stream-function preparation after the reference kinematics, the peak index i_p and
// the crest position x_0 are set. Status 0; the negative status of SSFN83_CONSTRAINED (with
// " *** ERROR RETURN FROM SSFN83_CONSTRAINED"); -20 or -30 for an impact zone outside the load
// time domain; -1 for a failed allocation or a failing callee (its status when negative); the
// status of MATRIX_INVERT for a singular system. The work arrays are freed on every return.
void PREPARE3CDATA(int& status);

}  // namespace tuvel
