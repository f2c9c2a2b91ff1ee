#pragma once
// State of the member and step in work in the load drivers: the wave-query inputs that the point
// kinematics queries read (the sea-state set-up sets them too before its own queries).
#include "platform/table.hpp"

namespace tuvel {

struct MemberStateBlock {
    float H = 0.0f;      // height of the wave in use, length unit
    float T = 0.0f;      // period of the wave in use, s
    float TIME = 0.0f;   // time of the current step, s
    float COSB = 1.0f;   // cosine of the sea state's wave heading
    float SINB = 0.0f;   // sine of the sea state's wave heading
    // Member rotation, stored by columns: ROTM(i, j) takes component j of a global vector into
    // component i in member axes.
    Table2<float, 3, 3> ROTM{};
    int NOSTRETCH = 0;   // 0: stretch the current profile to the instantaneous surface; -1 not
    // Time simulation (set by SETSIM).
    float T0 = 0.0f;       // load start time, s
    float DELTAT = 0.0f;   // load time step, s
    // Rotations of the main wave direction theta, 2 x 2 column by column: global to wave axes
    // (cos, -sin, sin, cos), then its transpose (cos, sin, -sin, cos).
    Table1<float, 4> ROT1{};
    Table1<float, 4> ROT2{};
    int MAXMEM = 0;        // most members whose load histories are kept (grid path)
    int NUMMEM = 0;        // members whose load histories are kept so far
    float ARRDIM = 0.0f;   // words of the load module's work array ARR (truncated after adding 0.1)
};

inline MemberStateBlock MEMBER_STATE;

// MacCamy-Fuchs inertia scaling of the current member, set by the FFT member driver before each
// call of the FFT point kinematics; the per-line factors are MACCAMY_FUCHS_COLUMN of
// IRREGULAR_SEA_ARRAYS.
struct MacCamyFuchsSwitchBlock {
    int SWITCH = 0;      // logical: scale the horizontal accelerations by the factors
    float CM = 0.0f;     // inertia coefficient C_M of the member (0 or less: 2.0)
};

inline MacCamyFuchsSwitchBlock MACCAMY_FUCHS_SWITCH;

// Particle kinematics of the point queries in member axes, and the member's end points.
struct MemberKinematicsBlock {
    Table1<float, 3> WVEL{};   // particle velocity
    Table1<float, 3> WACC{};   // particle acceleration
    Table1<float, 3> XP1{};    // member end 1
    Table1<float, 3> XP2{};    // member end 2
    float LENGTH = 0.0f;       // member length
};

inline MemberKinematicsBlock MEMBER_KINEMATICS;

}  // namespace tuvel
