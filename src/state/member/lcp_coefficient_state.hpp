#pragma once
// Sea-state values of the load calculation points, set by the member load drivers.

#include "platform/table.hpp"

namespace tuvel {

struct LcpCoefficientStateBlock {
    float BETA = 0.0f;                // wave direction, radians
    float KINEMATICS_FACTOR = 1.0f;   // wave kinematics factor of the sea state in use
    float BLOCKAGE_FACTOR = 1.0f;     // current blockage factor of the sea state in use
    // Coefficient model of the load calculation point.
    float VI = 0.0f;                  // in-line current speed at the point
    float VN = 0.0f;                  // transverse current speed at the point
    float UM0 = 0.0f;                 // maximum orbital velocity at the point
    float KC = 0.0f;                  // Keulegan-Carpenter number of the wake model
    Table1<float, 2> CM0{};           // inertia base value, normal directions 1 and 3
    Table1<float, 2> CDS{};           // steady-flow drag coefficient, normal directions 1 and 3
    Table1<float, 2> RW{};            // wake amplification factor Rw, normal directions 1 and 3
    float WAKE_ANGLE = 0.0f;          // member angle compared with the API angle limit, degrees
    float AD_INTEGRAL = 0.0f;         // running integral of the A/D ratio along the wet parts
    float AD_MEAN = 0.0f;             // mean A/D ratio over the load points of a time-simulation step
};

inline LcpCoefficientStateBlock LCP_COEFFICIENT_STATE;

}  // namespace tuvel
