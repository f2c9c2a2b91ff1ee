#include "loads/integration/buoyancy_areas.hpp"

namespace tuvel {

void BUOYANCY_AREAS(float A_f, float A_nf, int STEEL_ON, int DUMMY_DIAMETER, int FLOODED, int OPTI7,
                    float& A_TOT, float& A_STEEL, float& A_AIR) {
    const bool steel = STEEL_ON != 0;
    if (FLOODED != 0 || !steel || DUMMY_DIAMETER != 0) {
        // Only the steel displaces water; none at all when flooded members get no buoyancy.
        A_TOT = (OPTI7 == 0 && steel) ? A_f : 0.0f;
        A_STEEL = A_TOT;
        A_AIR = 0.0f;
        return;
    }
    A_TOT = A_nf;
    A_STEEL = A_f;
    A_AIR = A_nf - A_f;
}

void VECTOR_CROSS_PRODUCT(std::span<const float, 3> A, std::span<const float, 3> B, std::span<float, 3> C) {
    // Work on copies so that C may share storage with A or B.
    const float a1 = A[0], a2 = A[1], a3 = A[2];
    const float b1 = B[0], b2 = B[1], b3 = B[2];
    C[0] = a2 * b3 - a3 * b2;
    C[1] = a3 * b1 - a1 * b3;
    C[2] = a1 * b2 - a2 * b1;
}

void VECTOR_DOT_PRODUCT(std::span<const float, 3> A, std::span<const float, 3> B, float& S) {
    S = A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

}  // namespace tuvel
