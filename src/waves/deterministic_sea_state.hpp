#pragma once
// Deterministic sea state of one water depth: per distinct wave the theory check, the breaking
// limits, the period under a current, the theory set-up, the half-wave durations and the wave
// characteristics table (SEAD83, declared in sea_states.hpp).
#include "platform/table.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

// Theory codes accepted by the deterministic sea state and the listing names of the first five
// (code 9, calm sea, is listed as " CALM SEA "). Set on every call of SEAD83.
struct WaveTheoryNamesBlock {
    Table1<int, 6> CODES{};           // 1, 5, 6, 7, 8, 9
    Table1<FText<10>, 5> NAMES{};     // names of codes 1, 5, 6, 7, 8
};

inline WaveTheoryNamesBlock WAVE_THEORY_NAMES;

// Half-wave durations of distinct wave iwave (theory code itheo, height H, period T, depth d) at
// x = y = 0: the crest lasts twice the time from the crest at t = 0 to the first zero crossing.
// status 0; -1 the surface query failed, the period is not positive or an elevation is not finite;
// -2 no crossing before T/2; -3 more than 50 regula falsi steps or 50 restarts of the search.
void T2CT2T(const int& iwave, const float& T, const int& itheo, const float& d, const float& H, float& crest,
            float& trough, int& status);

}  // namespace tuvel
