#pragma once
// Card modules of the irregular seas and the load simulation (SPECTR, BISEA, LOASIM, ERG) and the
// automatic member segmentation (MSEG).
#include "platform/table.hpp"
#include "state/deck/sea_card_modules.hpp"

namespace tuvel {

void SPECTR_CARD_READ(const Table1<float, 20>& card, int& status);
void BISEA_CARD_READ(const Table1<float, 20>& card, int& status);
void LOASIM_CARD_READ(const Table1<float, 20>& card, int& status);
void ERG_CARD_READ(const Table1<float, 20>& card, int& status);
void MSEG_SETUP(const Table1<float, 20>& card, int& status);

}  // namespace tuvel
