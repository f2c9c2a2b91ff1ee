// Stand-in of the fifth-order Stokes point routines until they are built: records the arguments
// and returns what STOKES5_STANDIN holds.
#include <algorithm>

#include "waves/stokes5.hpp"
#include "waves/stokes5_standin.hpp"

namespace tuvel {

float STOKES5_SURFACE(const float& X, const float& TIME, const int& IW, const float& D) {
    Stokes5StandinBlock& s = STOKES5_STANDIN;
    ++s.surface_calls;
    s.surface_x = X;
    s.surface_time = TIME;
    s.surface_iw = IW;
    s.surface_d = D;
    return s.surface_result;
}

void STOKES5_KINEMATICS(std::span<const float, 2> XZ, const float& TIME, const int& IW, const float& D,
                        std::span<float, 4> OUT) {
    Stokes5StandinBlock& s = STOKES5_STANDIN;
    ++s.kinematics_calls;
    std::copy(XZ.begin(), XZ.end(), s.kinematics_xz.begin());
    s.kinematics_time = TIME;
    s.kinematics_iw = IW;
    s.kinematics_d = D;
    std::copy(s.kinematics_out.begin(), s.kinematics_out.end(), OUT.begin());
}

}  // namespace tuvel
