#pragma once
// Gauss-Legendre points and weights on [-1, 1] for the quadrilateral and solid integrations.
#include <span>

namespace tuvel {

// G(1..n) and W(1..n): the single-precision n-point rule, points from the positive end, for n = 2,
// 3 or 4. Any other n, or a G or W shorter than n, leaves both arrays as they were (a short array
// also writes the element library's array line on the print unit IW of SAFE).
void GAUSS_LINE_POINTS(std::span<float> G, std::span<float> W, int n);

}  // namespace tuvel
