#pragma once
// Wave spectra of the random sea: the spectrum of one record of IRREGULAR_SEA_DATA on the
// simulation's frequencies (SPECTR), the Ochi-Hubble two-peak spectrum (SPECTR_GAMMA), the
// spectra normalised to a height and a period (NORMALISED_SPECTRUM) and the moments of a tabulated
// spectrum (SPECTRAL_MOMENTS). Circular frequencies in rad/s; densities in length unit^2 s.
#include <span>

namespace tuvel {

// Moments of S tabulated at the abscissae X(1..NF), the moment weights taken from Y (trapezoid
// rule): M0 = integral S, M1 = integral |Y| S, M2 = integral Y^2 S, M4 = integral Y^4 S; then
// HS = 4 sqrt(M0), TZ = 2 pi sqrt(M0 / M2) and the spectral width EPS. All 0 for NF < 2.
void SPECTRAL_MOMENTS(const int& NF, std::span<const float> X, std::span<const float> Y, std::span<const float> S,
                      float& M0, float& M1, float& M2, float& M4, float& HS, float& TZ, float& EPS);

// The spectral density S(1..NF) of record ISPEC of IRREGULAR_SEA_DATA, of type TYPE, at
// SPECTRUM_FREQUENCIES(1..NF) of IRREGULAR_SEA_ARRAYS; writes HS and TZ back into the record for
// types 4, 5 and 6 and lists the computed parameters. STATUS: left alone, or -1 (with S = 0) when
// the record has a positive height but a period of 0 or less.
void SPECTR(const int& NF, int& STATUS, const int& TYPE, const float& GRAV, const int& ISPEC, std::span<float> S);

// The Ochi-Hubble two-peak density S at OMEGA(1..NF) and its significant wave height and zero
// up-crossing period. A peak whose height is 0 or less adds nothing.
void SPECTR_GAMMA(const int& NF, std::span<const float> OMEGA, const float& HS1, const float& TP1, const float& SP1,
                  const float& HS2, const float& TP2, const float& SP2, float& HS_OUT, float& TZ_OUT,
                  std::span<float> S);

// S at OMEGA(1..NF) for option 1 (Pierson-Moskowitz from HS and TZ; out ALPHA, OMEGA_P), 2 (JONSWAP
// over the full frequency range from HS, TZ, GAMMA, SIGMAA, SIGMAB; out ALPHA, OMEGA_P), 3 and 5
// (Torsethaugen original and simplified from HS and OMEGA_P = 2 pi / TP; out TZ). STATUS: 0 after
// options 3 and 5, -1 for an unknown option (S unchanged), left alone by options 1 and 2.
void NORMALISED_SPECTRUM(const int& OPTION, const int& NF, std::span<const float> OMEGA, std::span<float> S,
                         const float& HS, float& TZ, float& ALPHA, float& OMEGA_P, const float& SPARE,
                         const float& GAMMA, const float& SIGMAA, const float& SIGMAB, const float& GRAV,
                         int& STATUS);

// The integrals of x^-5 F(x) and x^-3 F(x) over 0.6 <= x <= 4 of the normalised JONSWAP shape
// F(x) = GAMMA^exp(-(x - 1)^2/(2 sigma^2)) exp(-1.25 x^-4) (sigma = SIGMAA below x = 1, else SIGMAB)
// by the 60-point Gauss-Legendre rule in double precision. false when the rule cannot be formed.
bool JONSWAP_SHAPE_INTEGRALS(double GAMMA, double SIGMAA, double SIGMAB, double& I5, double& I3);

}  // namespace tuvel
