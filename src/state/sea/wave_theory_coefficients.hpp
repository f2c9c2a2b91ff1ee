#pragma once
// Per-wave results of the wave-theory set-up, read by the point kinematics queries.
#include "platform/table.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

// Linear (Airy) entries, indexed by the distinct-wave index; written by AIRY83 (and by the
// frequency-domain set-up for its frequencies).
struct WaveTheoryCoefficientsBlock {
    Table1<float, MAX_DISTINCT_WAVES> OMEGA{};       // circular frequency 2 pi / T, rad/s
    Table1<float, MAX_DISTINCT_WAVES> WAVENUMBER{};  // wave number k, rad per length unit
    Table1<float, MAX_DISTINCT_WAVES> AMPLITUDE{};   // H / 2, length unit
    Table1<float, MAX_DISTINCT_WAVES> SINHKD{};      // sinh(k d); exactly 0 when k d > 10 (deep water)

    // Fifth-order Stokes entries, written by STOK83.
    Table1<float, MAX_DISTINCT_WAVES> STOKES_C{};          // phase speed c
    Table2<float, MAX_DISTINCT_WAVES, 6> STOKES_B{};       // B22, B24, B33, B35, B44, B55
    Table1<float, MAX_DISTINCT_WAVES> STOKES_LAMBDA{};     // expansion parameter lambda
    Table2<float, MAX_DISTINCT_WAVES, 5> STOKES_F{};       // potential amplitudes F1..F5:
        // lambda A11 + lambda^3 A13 + lambda^5 A15, lambda^2 A22 + lambda^4 A24,
        // lambda^3 A33 + lambda^5 A35, lambda^4 A44, lambda^5 A55

    // Stream function: the coefficient count (order + 1) as a real, and the 25 coefficients
    // (wave length, harmonics 1..24; entries above the order hold 0), column j = XCOEF(j - 1).
    Table1<float, MAX_DISTINCT_WAVES> SF_COUNT{};
    Table2<float, MAX_DISTINCT_WAVES, 25> SF_COEFFICIENTS{};

    // Cnoidal entries, written by CNOD83: 1 trough depth eta_t below still water, 2 m' = k'^2,
    // 3 K(k), 4 height of the trough above the sea bed d - eta_t.
    Table2<float, MAX_DISTINCT_WAVES, 4> CNOIDAL{};
};

inline WaveTheoryCoefficientsBlock WAVE_THEORY_COEFFICIENTS;

}  // namespace tuvel
