#pragma once
// Variances of the horizontal and vertical wave particle velocity against the height above the sea
// bed, from the spectrum of the frequency-domain sea, for the stochastic drag linearisation.
#include "platform/table.hpp"
#include "waves/spectrum_values.hpp"
#include "waves/wave_number.hpp"
#include "state/sea/velocity_moment_table.hpp"

namespace tuvel {

inline constexpr int EQINIT_NOMG = 120;     // quadrature frequencies of the spectrum

// Work of EQINIT, kept between calls (single precision).
struct EqinitFrequenciesBlock {
    Table1<float, EQINIT_NOMG> OMG{};      // circular frequencies, rad/s
    Table1<float, EQINIT_NOMG> WEIGHT{};   // quadrature weights, rad/s
    Table1<float, EQINIT_NOMG> WK{};       // wave numbers at the depth in use
    Table1<float, EQINIT_NOMG> S{};        // spectral density, length^2 s
    Table1<float, EQINIT_NOMG> H{};        // horizontal particle-velocity spectrum at the last level
    Table1<float, EQINIT_NOMG> V{};        // vertical particle-velocity spectrum at the last level
    Table1<float, EQINIT_NOMG> HPVSP{};    // horizontal velocity transfer function at the last level
    Table1<float, EQINIT_NOMG> VPVSP{};    // vertical velocity transfer function at the last level
};

inline EqinitFrequenciesBlock EQINIT_FREQUENCIES;

// The routines EQINIT calls, reached through one table so that a test can put another in place.
struct EqinitCallees {
    void (*GAUS)(const int&, const float&, std::span<float>, std::span<float>, int&) = tuvel::GAUS;
    void (*WAVESP)(const int&, const int&, std::span<const float>, std::span<float>, float&, float&, float&,
                   float&, const float&, const float&, const float&, const float&, const float&,
                   int&) = tuvel::WAVESP;
    void (*PRTVSP)(const int&, std::span<const float>, std::span<const float>, const float&, const float&,
                   const float&, std::span<const float>, std::span<float>, std::span<float>, std::span<float>,
                   std::span<float>, int&) = tuvel::PRTVSP;
    void (*WK906)(const float&, float&, const float&, const float&, const float&, int&) = tuvel::WK906;
};

inline EqinitCallees EQINIT_CALLEES;

// The 120 Gauss frequencies of the band [0.6, 6] x 2 pi / (1.4 TZ), their wave numbers and spectral
// densities (spectrum type ISPT: 1 Pierson-Moskowitz, 2 JONSWAP), and VELOCITY_MOMENT_TABLE at 101
// levels of the depth. status is left as it is on success and set to -1 on a failure of a callee, a
// wave number at its iteration limit or a zero frequency; the levels done before stay in the table.
void EQINIT(const int& ISPT, const float& HS, const float& TZ, const float& GAMMA, const float& SIGMA,
            const float& SIGMB, const float& GRAV, const float& DEPTH, int& status);

}  // namespace tuvel
