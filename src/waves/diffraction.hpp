#pragma once
// Diffraction of linear waves by one large vertical cylinder (the tank): Hankel tables, scattering
// coefficients and the scattered-wave factors at a point. Complex values are single-precision
// pairs; the time factor is e^(+i omega t).
#include <complex>
#include <span>

namespace tuvel {

inline constexpr int MAX_PARTIAL_WAVE_ORDER = 50;  // series tables hold orders 0..50

// Hankel functions of the second kind H_n(X) and their derivatives, n = 0..N.
void HANKEL_SERIES(const int& N, std::span<std::complex<float>> H, std::span<std::complex<float>> HP,
                   const float& X);
// Scattering coefficients Q_n from HP_n = H_n'(ka); N may come back lowered.
void QNCOF(int& N, std::span<std::complex<float>> Q, std::span<const std::complex<float>> HP,
           const int& LUN, const int& IPRSW);
// Scattered velocity factors in global x, y and z at the point (XP, YP).
void SCAT(const float& XP, const float& YP, const float& CX, const float& CY, const float& A,
          const float& WK, const float& BETA, std::span<const std::complex<float>> Q,
          std::complex<float>& SCTVX, std::complex<float>& SCTVY, std::complex<float>& SCTVZ,
          const int& N, const int& LUN, const int& IPRSW);

}  // namespace tuvel
