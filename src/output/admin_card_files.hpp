#pragma once
// Administrative-data card files written after the depth loop.
#include "output/admin_cards.hpp"

namespace tuvel {

// Writes every card file in one go, sea state by sea state over the depths each belongs to.
// status: 0, -1 a file name cannot be built, -2 a file cannot be opened, -3 closed, -4 a card
// could not be written.
void QORINP(int& status);

// The card writers and the listing summary QORINP and QORINP_DEPTH hand each card to; a test may
// watch them.
struct AdminCardCallees {
    void (*WRITE_ADM_CARD)(TextIn, std::span<const float>, const int&, const int&, const int&, int&) =
        tuvel::WRITE_ADM_CARD;
    void (*WRITE_ADM_CARD_DP)(TextIn, std::span<const double>, const int&, const int&, const int&, int&) =
        tuvel::WRITE_ADM_CARD_DP;
    void (*PRINT_ADM_SUMMARY)(TextIn, std::span<const float>, const int&, const int&) = tuvel::PRINT_ADM_SUMMARY;
};

inline AdminCardCallees ADMIN_CARD_CALLEES;

}  // namespace tuvel
