#pragma once
// Card modules of the breaking-wave impact loads (IMPT, IMPR, IMPS, CIMP, CRLS, CRLI), stored into
// IMPACT_CARDS.
#include <vector>

#include "platform/table.hpp"
#include "state/deck/impact_cards.hpp"

namespace tuvel {

void IMPT_CARD_READ(const Table1<float, 20>& card, int& status);
void IMPR_CARD_READ(const Table1<float, 20>& card, int& status);
void IMPS_CARD_READ(const Table1<float, 20>& card, int& status);
void CIMP_CARD_READ(const Table1<float, 20>& card, const FText<8>& set_name, int& status);
void CRLS_CARD_READ(const Table1<float, 20>& card, int& status);
void CRLI_CARD_READ(const Table1<float, 20>& card, int& status);

}  // namespace tuvel
