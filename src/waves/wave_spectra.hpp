#pragma once
// Wave spectra: moments of a tabulated spectrum.
#include <span>

namespace tuvel {

// Moments of S tabulated at the abscissae X(1..NF), the moment weights taken from Y (trapezoid
// rule): M0 = integral S, M1 = integral |Y| S, M2 = integral Y^2 S, M4 = integral Y^4 S; then
// HS = 4 sqrt(M0), TZ = 2 pi sqrt(M0 / M2) and the spectral width EPS. All 0 for NF < 2.
void SPECTRAL_MOMENTS(const int& NF, std::span<const float> X, std::span<const float> Y, std::span<const float> S,
                      float& M0, float& M1, float& M2, float& M4, float& HS, float& TZ, float& EPS);

}  // namespace tuvel
