#pragma once
// Pass totals of the load module: the total load on the structure per step entry, per
// frequency-domain entry and per time-simulation step, and the added-mass sums. The member
// drivers add to them; the superelement loop clears them at the start of every pass; the load
// summary prints them.
#include <complex>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr long STEP_LOAD_ENTRIES = 200000;      // entries of STEP_LOAD_TOTALS
inline constexpr long HARMONIC_LOAD_ENTRIES = 960;     // entries of HARMONIC_LOAD_TOTALS

// Total force LX, LY, LZ and moment MX, MY, MZ about the moment reference point, global axes and
// user units, per load entry (column 1..6 = LX, LY, LZ, MX, MY, MZ).
struct StepLoadTotalsBlock {
    Table2<float, STEP_LOAD_ENTRIES, 6> L{};
};
inline StepLoadTotalsBlock STEP_LOAD_TOTALS;

// Harmonic load per frequency-domain entry (heading-major): FX, FY, FZ, MX, MY, MZ.
struct HarmonicLoadTotalsBlock {
    Table2<std::complex<float>, HARMONIC_LOAD_ENTRIES, 6> F{};
};
inline HarmonicLoadTotalsBlock HARMONIC_LOAD_TOTALS;

// The same six components per time step of a time simulation (1..number of steps); allocated by
// the time-simulation set-up of the pass.
struct TimeStepLoadTotalsBlock {
    std::vector<float> LX, LY, LZ, MX, MY, MZ;   // index 0 is step 1
};
inline TimeStepLoadTotalsBlock TIME_STEP_LOAD_TOTALS;

// Added mass per global axis (row 1..3 = X, Y, Z) and column: 1 with the outer diameter including
// marine growth, 2 the marine-growth mass, 3 the internal water, 4 the total.
struct AddedMassTotalsBlock {
    Table2<float, 3, 4> A{};
};
inline AddedMassTotalsBlock ADDED_MASS_TOTALS;

}  // namespace tuvel
