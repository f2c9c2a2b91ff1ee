#pragma once
// Morison force intensity at a load calculation point, member axes.
#include <span>

namespace tuvel {

// Inertia (FI) and drag (FD) force per unit length from the inertia diameter DI and the drag
// diameter DD, the point's coefficients (MEMBER_STATE) and its wave and current kinematics
// (MEMBER_KINEMATICS).
void MORD84(const float& DI, const float& DD, std::span<float, 3> FI, std::span<float, 3> FD);

}  // namespace tuvel
