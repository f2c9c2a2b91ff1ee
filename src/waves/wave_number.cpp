/*
 * Finds the wave number belonging to a circular frequency, returning directly for degenerate input
 * and deep water and iterating otherwise.
 */
#include "waves/wave_number.hpp"

#include <algorithm>
#include <cmath>

namespace tuvel {

void WK906(const float& omega, float& k, const float& g, const float& d, const float& tolerance,
           int& iterations) {
    constexpr int MAX_STEPS = 200;
    const float tol = std::max(tolerance, 1.0e-5f);
    if (omega == 0.0f || g <= 0.0f) {
        k = 1.0e-6f;
        iterations = 1000;
        return;
    }
    const float k0 = omega * omega / g;
    // From k0 d = 20 on, tanh is 1 in single precision, so k0 already solves the equation.
    if (d <= 0.0f || k0 * d >= 20.0f) {
        k = k0;
        iterations = 0;
        return;
    }
    // Newton on k0 / k - tanh(k d) = 0; from k0 the steps are positive and shrink.
    float kk = k0;
    int n = 0;
    while (n < MAX_STEPS) {
        ++n;
        const float t = std::tanh(kk * d);
        const float r = k0 / kk;
        // The denominator is minus the derivative of r - t, as r * r / k0 equals k0 / kk^2.
        const float step = (r - t) / ((1.0f - t * t) * d + r * r / k0);
        kk += step;
        if (step / kk <= tol) break;
    }
    k = kk;
    iterations = n;
}

}  // namespace tuvel
