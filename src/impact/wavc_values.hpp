#pragma once
// The ten values of the WAVC card (constrained wave), written by the card interpreter only, and
// the count of WAVC cards shared with the cards of the AUXC data set.
#include "platform/table.hpp"

namespace tuvel {

struct WavcValuesBlock {
    int NWAVC = 0;                 // WAVC and AUXC cards read
    Table1<float, 10> VALUES{};
};

inline WavcValuesBlock WAVC_VALUES;

// Derives the constrained-wave settings from WAVC_VALUES.
void WAVC_CARD_SETUP();

}  // namespace tuvel
