#pragma once
// The cards of the load data set, stored into the load-card tables.
#include "frame/card_case_rules.hpp"
#include "frame/geometry_cards.hpp"
#include "state/deck/load_cards.hpp"

namespace tuvel {

// The case of one load card (row of the load group).
void LOAD_CARD(int row, const int& card_number, const CardImage& card, int& error_status);

}  // namespace tuvel
