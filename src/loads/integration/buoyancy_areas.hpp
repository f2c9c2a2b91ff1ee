#pragma once
// Buoyancy areas of a member's load calculation points, and the 3-vector cross and dot products.
#include <span>

namespace tuvel {

// Displaced area A_TOT, its steel part A_STEEL and its air part A_AIR from the flooded area A_f
// (steel section) and the non-flooded area A_nf (gross section). STEEL_ON, DUMMY_DIAMETER and
// FLOODED are logicals (true = -1, any non-zero counts as true); OPTI7 non-zero: flooded members
// get no buoyancy.
void BUOYANCY_AREAS(float A_f, float A_nf, int STEEL_ON, int DUMMY_DIAMETER, int FLOODED, int OPTI7,
                    float& A_TOT, float& A_STEEL, float& A_AIR);

// C = A x B.
void VECTOR_CROSS_PRODUCT(std::span<const float, 3> A, std::span<const float, 3> B, std::span<float, 3> C);

// S = A . B.
void VECTOR_DOT_PRODUCT(std::span<const float, 3> A, std::span<const float, 3> B, float& S);

}  // namespace tuvel
