/*
 * Turns a plane vector into its angle, settling vectors on the axes by comparison and the others
 * by atan2.
 */
#include "waves/vector_angle.hpp"

#include <cmath>

namespace tuvel {

float VECTOR_ANGLE(const float& Y, const float& X) {
    constexpr float PI = 3.1415927f;
    constexpr float HALF_PI = 1.5707964f;
    if (X == 0.0f) {
        if (Y > 0.0f) return HALF_PI;
        if (Y < 0.0f) return -HALF_PI;
        return 0.0f;
    }
    // atan2 would give -pi for Y = -0 and X < 0.
    if (Y == 0.0f) return X > 0.0f ? 0.0f : PI;
    return std::atan2(Y, X);
}

}  // namespace tuvel
