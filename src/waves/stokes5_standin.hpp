#pragma once
// Recording stand-in of the fifth-order Stokes point routines: each call records its arguments and
// returns the values a test sets here. Goes away with the stand-in when the routines arrive.
#include <array>

namespace tuvel {

struct Stokes5StandinBlock {
    int surface_calls = 0;
    float surface_x = 0.0f, surface_time = 0.0f, surface_d = 0.0f;
    int surface_iw = 0;
    float surface_result = 0.0f;          // returned by the surface routine
    int kinematics_calls = 0;
    std::array<float, 2> kinematics_xz{};
    float kinematics_time = 0.0f, kinematics_d = 0.0f;
    int kinematics_iw = 0;
    std::array<float, 4> kinematics_out{};  // returned: u, w, du/dt, dw/dt
};

inline Stokes5StandinBlock STOKES5_STANDIN;

}  // namespace tuvel
