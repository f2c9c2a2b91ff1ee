#pragma once
// Per-wave results of the wave-theory set-up, read by the point kinematics queries.
#include "platform/table.hpp"
#include "waves/sea_state_lists.hpp"

namespace tuvel {

// Linear (Airy) entries, indexed by the distinct-wave index; written by AIRY83 (and by the
// frequency-domain set-up for its frequencies).
struct WaveTheoryCoefficientsBlock {
    Table1<float, MAX_DISTINCT_WAVES> OMEGA{};       // circular frequency 2 pi / T, rad/s
    Table1<float, MAX_DISTINCT_WAVES> WAVENUMBER{};  // wave number k, rad per length unit
    Table1<float, MAX_DISTINCT_WAVES> AMPLITUDE{};   // H / 2, length unit
    Table1<float, MAX_DISTINCT_WAVES> SINHKD{};      // sinh(k d); exactly 0 when k d > 10 (deep water)
    // Stream function: the coefficient count (order + 1) as a real, and the 25 coefficients
    // (wave length, harmonics 1..24; entries above the order hold 0), column j = XCOEF(j - 1).
    Table1<float, MAX_DISTINCT_WAVES> SF_COUNT{};
    Table2<float, MAX_DISTINCT_WAVES, 25> SF_COEFFICIENTS{};
    // Cnoidal: trough depth below still water, k'^2, K and the trough's height above the sea bed.
    Table2<float, MAX_DISTINCT_WAVES, 4> CNOIDAL{};
};

inline WaveTheoryCoefficientsBlock WAVE_THEORY_COEFFICIENTS;

}  // namespace tuvel
