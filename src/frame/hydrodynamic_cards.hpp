#pragma once
// The cards of the hydrodynamic data set, stored into HYDRODYNAMIC_CARDS.
#include "frame/card_case_rules.hpp"
#include "frame/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"

namespace tuvel {

// The case of one hydrodynamic card (row of the hydrodynamic group).
void HYDRODYNAMIC_CARD(int row, const int& card_number, const CardImage& card, int& error_status);

}  // namespace tuvel
