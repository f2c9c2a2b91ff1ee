#pragma once
// Rotations of points and vectors, single precision. Matrices are stored by columns: a 2 x 2 as
// R(1,1), R(2,1), R(1,2), R(2,2); a 3 x 3 as M(1,1), M(2,1), M(3,1), M(1,2), ...
#include <span>

namespace tuvel {

// R(1,1) = cos theta, R(2,1) = -sin theta, R(1,2) = sin theta, R(2,2) = cos theta (theta in
// radians). Applied to a vector, R gives its components along and across the direction theta.
void ROTATION_MATRIX_2D(std::span<float, 4> R, const float& theta);
// w = R v; status 0.
void ROTATE_VECTOR_2D(std::span<const float, 2> v, std::span<const float, 4> R, std::span<float, 2> w,
                      int& status);
// (q1, q2) = R (p1, p2), q3 = p3; status 0.
void ROTATE_POINT_2D(std::span<const float, 3> p, std::span<const float, 4> R, std::span<float, 3> q,
                     int& status);
// w = M v. w may be v itself: all of v is read before w is written. Inline: the member loads turn
// several vectors per load point and step.
inline void TRANSFORM_3D(std::span<const float, 3> v, std::span<const float, 9> M, std::span<float, 3> w) {
    const float x = v[0], y = v[1], z = v[2];
    w[0] = M[0] * x + M[3] * y + M[6] * z;
    w[1] = M[1] * x + M[4] * y + M[7] * z;
    w[2] = M[2] * x + M[5] * y + M[8] * z;
}

}  // namespace tuvel
