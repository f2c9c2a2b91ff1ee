#pragma once
// Torsethaugen two-peak spectra: a primary and a secondary peak of generalised JONSWAP shape from
// the significant wave height HS and the peak period TP alone (wind sea and swell), in the
// original form (spectrum type 5) and the simplified form (type 6).
#include <span>

namespace tuvel {

// Peak parameters of the original form: heights H, peak periods TP, peak enhancements GAMMA,
// high-frequency exponents N, width exponents M and shape normalisations G0 of both peaks.
void TORSETHAUGEN_PARAMETERS(const float& HS, const float& TP, const float& GRAV, float& H1, float& TP1,
                             float& GAMMA1, float& N1, float& M1, float& G01, float& H2, float& TP2,
                             float& GAMMA2, float& N2, float& M2, float& G02, int& STATUS);
// The same for the simplified form (exponents 4, G0 = 3.26).
void TORSETHAUGEN_SIMPLIFIED_PARAMETERS(const float& HS, const float& TP, const float& GRAV, float& H1, float& TP1,
                                        float& GAMMA1, float& N1, float& M1, float& G01, float& H2, float& TP2,
                                        float& GAMMA2, float& N2, float& M2, float& G02, int& STATUS);
// Adds one peak to S(1..NF) at OMEGA; SCALED selects the closed-form energy scaling of type 6. A
// frequency of 0 (where the shape has no value) gets nothing.
void TORSETHAUGEN_PEAK(const bool& SCALED, const float& H, const float& TP, const float& GAMMA, const float& N,
                       const float& M, const float& G0, const int& NF, std::span<const float> OMEGA,
                       std::span<float> S, int& STATUS);
// Scales S so that its significant wave height is H and returns its zero up-crossing period TZ.
void NORMALISE_PEAK(const int& NF, std::span<const float> OMEGA, const float& H, const float& TP, std::span<float> S,
                    float& TZ, int& STATUS);

}  // namespace tuvel
