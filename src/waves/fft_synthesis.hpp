#pragma once
// FFT synthesis of the time series of the FFT path: the transform plan, the synthesis of a series
// from its line values, the own radix-2 inverse real transform, the unpacking of a packed half
// spectrum and the power-of-two operations.
#include <complex>
#include <span>

namespace tuvel {

// Exponent n = ceiling(log2(L / dt)), log2 taken in single precision as ln(x) / 0.6931472 (a
// ratio that is an exact power of two gives that power). 0 when L / dt is not a positive number.
void FFT_EXPONENT(const float& dt, const float& L, int& n);
// Exponent of a count: ceiling(log2(m)); 0 for m < 1.
int FFT_EXPONENT_OF_COUNT(const int& m);
// Exponent by integer ratio: e = integer part of log2(integer part of L / dt); e + 1 when
// L > dt 2^e, else e. 0 when the integer ratio is below 1.
int FFT_EXPONENT_BY_RATIO(const float& dt, const float& L);

// Makes SOUt_fftw (N/2 + 1 lines) and S_Ifftw (N samples) of SEAIN_FFT_STATE available, clears
// SOUt_fftw and plans the unnormalised backward transform of N points on them. status 0; -1 when
// SOUt_fftw cannot be allocated, 2 less when S_Ifftw cannot; no plan is made then.
void FFT_PLAN_SETUP(const int& N, int& status);

// Series of N + 1 samples in SYNTHESIS_SERIES of IRREGULAR_SEA_ARRAYS from M = N/2 + 1 line values
// A and phases phi (line k = 0..N/2 in element k + 1), N = 2^n, dw the line spacing in rad/s:
// random sea (A spectral quantities) x_j = sum of sqrt(2 A_k dw) cos(k dw t_j - phi_k) with half
// the energy on lines 0 and N/2; measured sea (A half amplitudes) x_j = sum of 2 A_k cos(...).
// Sets phi(1) and phi(M) to 0. Returns the first sample. status 0; -1 with a bounds line when an
// array is too short, M is not N/2 + 1, no plan of N points exists on the library path, or a work
// array cannot be allocated.
float FFT_SYNTHESIS(const int& n, const int& N, const float& dw, const int& M, std::span<const float> A,
                    std::span<float> phi, int& status);

// Own radix-2 inverse real transform of PACKED_SPECTRUM (read with the stride) into
// SYNTHESIS_SERIES, the tables from FFT_TABLES_SETUP; the third argument is not used. Returns the
// first sample. status -1 when the work table or an array is missing or too short.
float RADIX2_SYNTHESIS(const int& n, const int& stride, const int& unused, int& status);

// X(0..N/2) from the packed half spectrum (cosine parts r_0..r_N/2, then sine parts s_1..s_N/2-1):
// X_0 = r_0, X_N/2 = r_N/2, X_k = r_k - i s_k; without half_only also X_(N/2+j) = conj X_(N/2-j),
// j = 1..N/2 - 1. Records N/2 as the half length. status -1 with a bounds line when packed or X is
// too short.
void UNPACK_HALF_COMPLEX(const int& N, std::span<const float> packed, const bool& half_only,
                         std::span<std::complex<float>> X, int& status);

}  // namespace tuvel
