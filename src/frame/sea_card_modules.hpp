#pragma once
// Card modules of the irregular seas and the load simulation (SPECTR, BISEA, LOASIM, ERG), the
// automatic member segmentation (MSEG) and the two count checks run by the load data check.
#include "platform/table.hpp"

namespace tuvel {

struct SeaCardModulesBlock {
    int NSPECTR = 0;
    Table2<float, 2, 8> SPECTR{};     // spectrum card k in row k
    int NBISEA = 0;
    Table1<float, 6> BISEA{};         // direction, spectrum type, seed of the second spectrum, ...
    int NLOASIM = 0;
    Table1<float, 9> LOASIM1{};       // first LOASIM card
    Table1<float, 4> LOASIM2{};       // first four values of the second
    int NERG = 0;
    Table2<float, 2, 5> ERG{};        // EPART1..EPART5 of ERG card k in row k
};

inline SeaCardModulesBlock SEA_CARD_MODULES;

void SPECTR_CARD_READ(const Table1<float, 20>& card, int& status);
void BISEA_CARD_READ(const Table1<float, 20>& card, int& status);
void LOASIM_CARD_READ(const Table1<float, 20>& card, int& status);
void ERG_CARD_READ(const Table1<float, 20>& card, int& status);
void MSEG_SETUP(const Table1<float, 20>& card, int& status);
void CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED(int& status);
void CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED(int number_of_directions, int& status);

}  // namespace tuvel
