#pragma once
// SEA and SEAO cards of a deterministic run, and the table of distinct deterministic waves.
#include "waves/sea_card_store.hpp"

namespace tuvel {

inline constexpr int MAX_SEA_CARDS = 60000;

// Empties DETERMINISTIC_WAVE_TABLE.
void RESET_WAVE_TABLE();
// Maps every sea state to a row of DETERMINISTIC_WAVE_TABLE (SEA_STATE_LIST column 1), adding rows
// for new waves. status -1 when the table's 3000 rows do not suffice, else unchanged.
void BUILD_WAVE_TABLE(int& status);
// Sets every column of SEA_STATE_LIST to 0.
void CLEAR_SEA_STATE_LIST();

// Carried-over actual-period marker and period-definition flag of BUILD_WAVE_TABLE (kept between
// calls; a test resets them).
struct WaveTableCarryBlock {
    int A = 0;
    int F = 0;
};

inline WaveTableCarryBlock WAVE_TABLE_CARRY;

}  // namespace tuvel
