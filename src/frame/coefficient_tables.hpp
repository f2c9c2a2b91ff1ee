#pragma once
// The CDRG and CMAS cards, stored card by card into COEFFICIENT_TABLES.
#include "platform/table.hpp"
#include "state/deck/coefficient_tables.hpp"

namespace tuvel {

// One CDRG or CMAS card (keyword "CMAS" selects the inertia table, any other the drag table).
void CTAB81(const Table1<float, 20>& card, const FText<4>& keyword, int card_number, int& status);

}  // namespace tuvel
