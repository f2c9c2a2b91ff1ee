#pragma once
// Diffraction of linear waves by one large vertical cylinder (the tank): Hankel tables, scattering
// coefficients and the scattered-wave factors at a point. Complex values are single-precision
// pairs; the time factor is e^(+i omega t), the Hankel functions those of the second kind,
// H_n = J_n - i Y_n (outgoing waves). Tank coordinates: origin at the tank centre, XT along the
// wave direction, YT 90 degrees to the left of it, THETA measured from XT.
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
// Partial-wave sums at the polar angle THETA: SumR = sum Q_n HP_n cos(n THETA), SumT = sum Q_n H_n
// n sin(n THETA), SumZ = sum Q_n H_n cos(n THETA), n = 0..N (all (0, 0) for N < 0).
void SUMS(const int& N, std::span<const std::complex<float>> Q, std::span<const std::complex<float>> H,
          std::span<const std::complex<float>> HP, const float& THETA, std::complex<float>& SumR,
          std::complex<float>& SumT, std::complex<float>& SumZ, const int& LUN, const int& IPRSW);

// J_n(X), n = 0..N, each order by its own call (entry 1 is written also for N = 0); X = 0 gives
// (1, 0, 0, ...).
void BESSEL_J_SERIES(const int& N, std::span<float> J, const float& X);
// Y_n(X), n = 0..N, by upward recurrence from Y_0 and Y_1; at X = 0 every Y_n, n >= 2, is Y_1.
void BESSEL_Y_SERIES(const int& N, std::span<float> Y, const float& X);
// J_n'(X) = (n/X) J_n - J_(n+1); at X = 0: 0.5 for n = 1, else 0.
float BESSEL_J_DERIVATIVE(const int& n, const float& X);
// Y_n'(X) = (n/X) Y_n - Y_(n+1); at X = 0: 1e15.
float BESSEL_Y_DERIVATIVE(const int& n, const float& X);

}  // namespace tuvel
