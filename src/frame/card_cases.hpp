#pragma once
// The card cases of the four card groups: each stores the card that CARD81 has matched (row of the
// group) and read (values in CARD_INPUT_AREA) in the shared blocks its group fills.
#include "frame/card_interpreter.hpp"

namespace tuvel {

void CONTROL_CARD(int row, const int& card_number, const CardImage& card, int& data_check, int& error_status);
void GEOMETRY_CARD(int row, const int& card_number, const CardImage& card, int& error_status);
void HYDRODYNAMIC_CARD(int row, const int& card_number, const CardImage& card, int& error_status);
void LOAD_CARD(int row, const int& card_number, const CardImage& card, int& error_status);

}  // namespace tuvel
