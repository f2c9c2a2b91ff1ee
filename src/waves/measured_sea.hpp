#pragma once
// Measured sea of a time simulation: the SEAIN file of wave components or of a sampled surface
// elevation, its significant wave height and zero up-crossing period, the removal of energy tails,
// and the placement of the components on the FFT frequency grid. Arrays and results live in
// SEAIN_FFT_STATE.
#include <complex>
#include <span>
#include <string_view>

namespace tuvel {

// Reads the file of the SEAIN card, fits it to the FFT grid and, without the own transform, makes
// the plan. status 0; -1 when the file cannot be opened, holds no data lines or an array cannot be
// allocated; a failing read's I/O status.
void SEAIN_SETUP(int& status);
// The same from the SEAIN values already in SEAIN_FFT_STATE (no copy of the card values).
void SEAIN_SETUP_READ(int& status);

// Component file (integer, amplitude, frequency, phase per line); format code 12: periods in s,
// 13: frequencies in Hz, other codes rad/s.
void READ_COMP_FILE(std::string_view file_name, const int& format_code, int& status);
// Equally spaced surface-elevation record (time, elevation per line), one period of the signal.
void READ_SEAIN_TIME_SERIES(std::string_view file_name, int& status);

// HS = 4 sqrt(m0), TZ = 2 pi sqrt(m0 / m2) of the M components, and the limits of the low and the
// high energy tail to remove by the code c (-1: no cut).
void MEASURED_SEA_PARAMETERS(const int& M, std::span<const float> A, std::span<const float> omega, const float& c,
                             float& HS, float& TZ, int& low_limit, int& high_limit);

// Places the M components on the FFT grid that covers Treq and reaches the Nyquist frequency of
// dtreq; sets N and n. status -1 (with its line) when the grid arrays cannot be allocated, the
// frequencies do not increase, or the grid would exceed its limit.
void FIT_SEAIN_DATA_TO_FFT(const int& M, std::span<const float> A, std::span<const float> omega,
                           std::span<const float> phi, const float& Treq, const float& dtreq, int& status);

// Frees every measured-sea and FFT array that is allocated; may be called again.
void SEAIN_DEALLOCATE();

// Fourier lines k = 0..M - 1 (M = L/2 + 1) of L equally spaced samples eta taken as one period,
// by the periodic trapezoid rule: amplitudes, circular frequencies k 2 pi / (L dt) and phases.
void FOURIER_LINES(const int& L, const float& dt, std::span<const float> eta, std::span<float> A,
                   std::span<float> omega, std::span<float> phi);
// A_k = |X_k| / sqrt(N) (double precision) and the phase of each line.
void AMPLITUDE_AND_PHASE(std::span<const std::complex<double>> X, const int& N, std::span<float> A,
                         std::span<float> phi);
// Phase atan2(imaginary, real) of each line, parts of magnitude below the threshold taken as 0.
void COMPLEX_PHASE(const int& N, std::span<const std::complex<double>> X, const double& threshold,
                   std::span<float> phi);
// Sets each real or imaginary part of magnitude at most the threshold to 0.
void ZERO_SMALL_PARTS(std::span<std::complex<double>> X, const int& N, const double& threshold);
// dx [sum over i = 1..n - 1 of (v_i + v_i+1) / 2 + (v_1 + v_n) / 2].
void PERIODIC_TRAPEZOID(const float& dx, const int& n, std::span<const float> v, float& result);
// eta(t_j) = sum over k of A_k cos(phi_k - omega_k t_j), t_j = (j - 1) dt, j = 1..N, summed directly.
void DIRECT_SUMMATION_SERIES(const int& K, std::span<const float> A, std::span<const float> omega,
                             std::span<const float> phi, const int& N, const float& dt, std::span<float> eta);

}  // namespace tuvel
