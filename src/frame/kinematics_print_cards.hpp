#pragma once
// Card modules of the kinematics printout (KPRT points, KPRP options).
#include "platform/table.hpp"
#include "state/deck/kinematics_print_cards.hpp"

namespace tuvel {

void KPRT_CARD_READ(const Table1<float, 20>& card, int& status);
void KPRP_CARD_READ(const Table1<float, 20>& card, int& status);

}  // namespace tuvel
