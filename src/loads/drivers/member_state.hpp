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
    // Coefficients of the load calculation point in member axes (2 along the member).
    float CD1 = 0.0f, CD2 = 0.0f, CD3 = 0.0f;   // drag
    float CM1 = 0.0f, CM2 = 0.0f, CM3 = 0.0f;   // inertia
};

inline MemberStateBlock MEMBER_STATE;

// Particle kinematics of the point queries in member axes, and the member's end points.
struct MemberKinematicsBlock {
    Table1<float, 3> WVEL{};   // particle velocity
    Table1<float, 3> WACC{};   // particle acceleration
    Table1<float, 3> CVEL{};   // current velocity at the point
    Table1<float, 3> XP1{};    // member end 1
    Table1<float, 3> XP2{};    // member end 2
    float LENGTH = 0.0f;       // member length
};

inline MemberKinematicsBlock MEMBER_KINEMATICS;

}  // namespace tuvel
