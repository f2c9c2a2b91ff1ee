#pragma once
// The CRNT cards, stored into CURRENT_PROFILE_TABLE.
#include "frame/card_case_rules.hpp"
#include "state/deck/current_profile_table.hpp"

namespace tuvel {

// One CRNT card: value 1 table number, 2-4 vx, vy, vz, 5 level z, 6 speed, 7 direction (degrees),
// 8 table option. Writes its own error lines and sets the error status.
void CURRENT_CARD_STORE(const Table1<float, 20>& values, int card_number, int& error_status);

}  // namespace tuvel
