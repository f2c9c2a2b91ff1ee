#pragma once
// Recording stand-in of the cnoidal point routines: each call records its arguments (and the
// state it finds) and returns the values a test sets here. Goes away with the stand-in.
#include "waves/cnoidal_state.hpp"

namespace tuvel {

struct CnoidalStandinBlock {
    int surface_calls = 0;
    float surface_theta = 0.0f;
    CnoidalStateBlock state_at_surface{};   // CNOIDAL_STATE as the surface routine found it
    float surface_eta = 0.0f;               // returned elevation
    int kinematics_calls = 0;
    float kinematics_zc = 0.0f, kinematics_zw = 0.0f;
    CnoidalKinematicsResultBlock kinematics_result{};  // written to CNOIDAL_KINEMATICS_RESULT
};

inline CnoidalStandinBlock CNOIDAL_STANDIN;

}  // namespace tuvel
