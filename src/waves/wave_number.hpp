#pragma once
// Wave number of linear wave theory for a circular frequency and a water depth.

namespace tuvel {

// Solves omega^2 = g k tanh(k d) for k by Newton's method from the deep-water value omega^2 / g.
// The relative tolerance is at least 1e-5. iterations: the Newton steps taken (1..200); 0 for deep
// water (d <= 0 or k0 d >= 20), where k = omega^2 / g; 1000 with k = 1e-6 when omega = 0 or g <= 0.
// The routine never fails; the caller judges the iteration count.
void WK906(const float& omega, float& k, const float& g, const float& d, const float& tolerance,
           int& iterations);

}  // namespace tuvel
