#pragma once
// Exponentials and phase factors of whole vectors of spectral lines, written so that the compiler
// turns them into vector instructions (the time-simulation kinematics evaluate them for thousands
// of lines at every point). Single precision, within two units in the last place of the
// library's functions over the ranges stated.
#include <bit>
#include <complex>
#include <cstdint>

namespace tuvel {

// e^x for x in [-87, 88] (single precision's normal range), in a form that vectorises inside the
// caller's loop: e^x = 2^n e^r, n the nearest integer of x / ln 2 (added to the exponent field),
// r = x - n ln 2 (ln 2 in two parts), e^r by its minimax polynomial.
inline float LINE_EXP_VALUE(float x) {
    const float t = x * 1.44269504088896341f + 12582912.0f;
    const float n = t - 12582912.0f;
    const float r = (x - n * 0.693359375f) - n * -2.12194440e-4f;
    const float r2 = r * r;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float e = p * r2 + r + 1.0f;
    // Scale by 2^n through the exponent field.
    return std::bit_cast<float>(std::bit_cast<std::int32_t>(e) + (static_cast<std::int32_t>(n) << 23));
}

// out[j] = e^x[j], j = 0 .. n - 1, for x in [-87, 88].
void LINE_EXP(const float* x, float* out, int n);

// out[j] = base[j] e^(-i k[j] xi), j = 0 .. n - 1: the phase factors of spectral lines of wave
// numbers k at the distance xi along their direction. The product k[j] xi is formed in single
// precision; beyond 1e6 radians it is reduced by the library's sine and cosine.
void LINE_PHASE_FACTORS(const float* k, float xi, const std::complex<float>* base, std::complex<float>* out, int n);

// The phase factors z_cj = base_c[j] e^(-i k[j] xi[c]) of the m contributions c (several wave
// directions) summed line by line, j = 0 .. n - 1, the bases and the sums as real and imaginary
// parts apart: sums[0] + i sums[1] = sum over c of z_cj (in the order of c, from 0) and, when the
// directions' global components cx and cy are given, sums[2] + i sums[3] = sum of cx[c] z_cj and
// sums[4] + i sums[5] = sum of cy[c] z_cj. The sums are overwritten.
void LINE_PHASE_SUMS(const float* k, int n, int m, const float* xi, const float* const* base_re,
                     const float* const* base_im, const float* cx, const float* cy, float* const* sums);

}  // namespace tuvel
