#pragma once
// State of the member and step in work in the load drivers: the wave-query inputs that the point
// kinematics queries read (the sea-state set-up sets them too before its own queries).

namespace tuvel {

struct MemberStateBlock {
    float H = 0.0f;      // height of the wave in use, length unit
    float T = 0.0f;      // period of the wave in use, s
    float TIME = 0.0f;   // time of the current step, s
    float COSB = 1.0f;   // cosine of the sea state's wave heading
    float SINB = 0.0f;   // sine of the sea state's wave heading
};

inline MemberStateBlock MEMBER_STATE;

}  // namespace tuvel
