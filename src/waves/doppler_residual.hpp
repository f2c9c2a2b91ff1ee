#pragma once
// Residual of the Doppler-shifted linear dispersion relation on a sheared current profile.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_PROFILE_LEVELS = 30;

// A current profile along the wave direction: column 1 the levels z above the sea bed (increasing),
// column 2 the current component along the wave at each level.
using ClippedCurrentProfile = Table2<double, MAX_PROFILE_LEVELS, 2>;

// What the residual reads, stored by the wave-length solver before its root search.
struct DopplerResidualStateBlock {
    double DEPTH = 0.0;       // water depth d
    double GRAV = 0.0;        // gravity g
    double T = 0.0;           // period in the fixed frame
    int NLEV = 0;             // levels of the profile
    ClippedCurrentProfile PROFILE{};
};

inline DopplerResidualStateBlock DOPPLER_RESIDUAL_STATE;

// L (1/T - sqrt(g tanh(K d) / (2 pi L))) - U_W with K = 2 pi / L and U_W the mean current of the
// profile weighted by 2K cosh(2Kz) / sinh(2Kd) (0 with fewer than 2 levels). Its zero satisfies
// 2 pi / T = sqrt(g K tanh(K d)) + K U_W.
double DOPPLER_LENGTH_RESIDUAL(const double& L);

}  // namespace tuvel
