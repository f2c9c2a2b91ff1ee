#pragma once
// Card modules of the kinematics printout (KPRT points, KPRP options).
#include "platform/table.hpp"
#include "state/deck/kinematics_print_cards.hpp"

namespace tuvel {

void KPRT_CARD_READ(const Table1<float, 20>& card, int& status);
void KPRP_CARD_READ(const Table1<float, 20>& card, int& status);

// Listing line of the members left out of the MacCamy-Fuchs modification (diameter > 0).
void PRINT_MFPR_EXCLUSION();

// Error lines of a negative MFPR diameter; the caller marks the input as failed.
void CHECK_MFPR_CARD();

}  // namespace tuvel
