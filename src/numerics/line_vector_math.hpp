#pragma once
// Exponentials and phase factors of whole vectors of spectral lines, written so that the compiler
// turns them into vector instructions (the time-simulation kinematics evaluate them for thousands
// of lines at every point). Single precision, within two units in the last place of the
// library's functions over the ranges stated.
#include <complex>

namespace tuvel {

// out[j] = e^x[j], j = 0 .. n - 1, for x in [-87, 88] (single precision's normal range).
void LINE_EXP(const float* x, float* out, int n);

// out[j] = base[j] e^(-i k[j] xi), j = 0 .. n - 1: the phase factors of spectral lines of wave
// numbers k at the distance xi along their direction. The product k[j] xi is formed in single
// precision; beyond 1e6 radians it is reduced by the library's sine and cosine.
void LINE_PHASE_FACTORS(const float* k, float xi, const std::complex<float>* base, std::complex<float>* out, int n);

}  // namespace tuvel
