#pragma once
// The cards of the geometry data set, stored into GEOMETRY_CARDS.
#include "frame/card_case_rules.hpp"
#include "state/deck/geometry_cards.hpp"

namespace tuvel {

// The case of one geometry card (row of the geometry group).
void GEOMETRY_CARD(int row, const int& card_number, const CardImage& card, int& error_status);

}  // namespace tuvel
