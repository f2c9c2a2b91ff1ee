// Stand-in of the uniform-current Doppler solver until the Doppler routines are built.
#include <cmath>

#include "numerics/machine_constants.hpp"
#include "waves/doppler_shift.hpp"
#include "waves/wave_number.hpp"

namespace tuvel {

void DOPPLER_WAVE_NUMBER(const float& OMEGA, const float& GRAV, const float& DEPTH, const float& U,
                         float& OMEGA_INT, float& K) {
    constexpr float TOLERANCE = 1.0e-6f;
    int iterations = 0;
    float k1 = 0.0f;
    WK906(OMEGA, k1, GRAV, DEPTH, TOLERANCE, iterations);
    float r1 = k1 * U;
    // Without a current the still-water wave number already solves the relation (the secant step
    // below would have no denominator).
    if (std::abs(r1) < TOLERANCE) {
        K = k1;
        OMEGA_INT = OMEGA;
        return;
    }
    const float omega2 = OMEGA - k1 * U;
    float k2 = 0.0f;
    WK906(omega2, k2, GRAV, DEPTH, TOLERANCE, iterations);
    float r2 = omega2 - OMEGA + U * k2;
    const float limit = REAL_MACHINE_CONSTANT(3);
    for (int step = 1;; ++step) {
        if (std::abs(r2 - r1) <= limit) {
            OMEGA_INT = K = -1.0f;
            return;
        }
        const float k3 = k2 - (k2 - k1) * r2 / (r2 - r1);
        const float omega3 = std::sqrt(std::tanh(DEPTH * k3) * GRAV * k3);
        const float r3 = omega3 - OMEGA + U * k3;
        if (!std::isfinite(r3)) {   // a step to a negative wave number: no solution on this branch
            OMEGA_INT = K = -1.0f;
            return;
        }
        if (std::abs(r3) < 1.0e-6f || step >= 50) {
            K = k3;
            OMEGA_INT = omega3;
            return;
        }
        k1 = k2;
        r1 = r2;
        k2 = k3;
        r2 = r3;
    }
}

}  // namespace tuvel
