#pragma once
// Cards of the irregular seas and the load simulation (SPECTR, BISEA, LOASIM, ERG), as the card
// input stores them.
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

}  // namespace tuvel
