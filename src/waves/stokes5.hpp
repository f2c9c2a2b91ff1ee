#pragma once
// Fifth-order Stokes waves: surface and particle kinematics at a point of the wave's vertical
// plane. X is the horizontal distance along the wave direction, z the height above the sea bed.
#include <span>

namespace tuvel {

// z of the surface (d plus the elevation) at distance X and time TIME of wave IW.
float STOKES5_SURFACE(const float& X, const float& TIME, const int& IW, const float& D);
// XZ = (X, z); OUT receives u, w, du/dt and dw/dt (local time derivatives).
void STOKES5_KINEMATICS(std::span<const float, 2> XZ, const float& TIME, const int& IW, const float& D,
                        std::span<float, 4> OUT);

}  // namespace tuvel
