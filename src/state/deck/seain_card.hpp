#pragma once
// Input of the measured sea and of the sea-component listing, as the cards give it: the SEAIN file
// name and values, the global wave-kinematics factor of the KSCA card and the name prefix of the
// "COMP.lis" listing of the FCOM card.
#include "platform/table.hpp"

namespace tuvel {

struct SeainCardBlock {
    FText<40> FILE_NAME;             // SEAIN file name, left-adjusted
    Table1<float, 16> VALUES{};      // SEAIN values, 3 per card in card order
    float KINSCA = 1.0f;             // global wave-kinematics factor (KSCA card; 1.0 without one)
    FText<40> COMP_PREFIX;           // name prefix of "COMP.lis" (FCOM card)
    int FCOM_COUNT = 0;              // FCOM cards read (also a refused one)
};

inline SeainCardBlock SEAIN_CARD;

}  // namespace tuvel
