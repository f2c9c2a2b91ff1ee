/*
 * Builds a plane rotation from an angle and applies it to vectors and points, whose inputs are
 * copied to locals before writing, so input and output may share storage.
 */
#include "waves/coordinate_transforms.hpp"

#include <cmath>

namespace tuvel {

void ROTATION_MATRIX_2D(std::span<float, 4> R, const float& theta) {
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    // At theta = pi/2, (0, 1) turns into (1, 0).
    R[0] = c;
    R[1] = -s;
    R[2] = s;
    R[3] = c;
}

void ROTATE_VECTOR_2D(std::span<const float, 2> v, std::span<const float, 4> R, std::span<float, 2> w,
                      int& status) {
    const float x = v[0], y = v[1];
    w[0] = R[0] * x + R[2] * y;
    w[1] = R[1] * x + R[3] * y;
    status = 0;
}

void ROTATE_POINT_2D(std::span<const float, 3> p, std::span<const float, 4> R, std::span<float, 3> q,
                     int& status) {
    const float x = p[0], y = p[1], z = p[2];
    q[0] = R[0] * x + R[2] * y;
    q[1] = R[1] * x + R[3] * y;
    q[2] = z;
    status = 0;
}

}  // namespace tuvel
