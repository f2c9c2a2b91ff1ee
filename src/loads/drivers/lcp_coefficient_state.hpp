#pragma once
// Sea-state values of the load calculation points, set by the member load drivers.

namespace tuvel {

struct LcpCoefficientStateBlock {
    float BETA = 0.0f;                // wave direction, radians
    float KINEMATICS_FACTOR = 1.0f;   // wave kinematics factor of the sea state in use
    float BLOCKAGE_FACTOR = 1.0f;     // current blockage factor of the sea state in use
};

inline LcpCoefficientStateBlock LCP_COEFFICIENT_STATE;

}  // namespace tuvel
