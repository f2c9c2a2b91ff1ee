#pragma once
// Angle of a plane vector.

namespace tuvel {

// Angle of the vector (X, Y) in radians, in (-pi, pi]. Vectors on the axes give the exact
// single-precision values of 0, +-pi/2 and pi; the zero vector gives 0.
float VECTOR_ANGLE(const float& Y, const float& X);

}  // namespace tuvel
