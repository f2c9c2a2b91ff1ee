#pragma once
// The ten values of the WAVC card, from which WAVC_CARD_SETUP (timesim/constrained_wave_settings.hpp)
// derives the constrained-wave settings, and the one count that WAVC cards and the cards of the
// "AUXC" data set share.
#include "platform/table.hpp"

namespace tuvel {

struct WavcValuesBlock {
    Table1<float, 10> VALUES{};  // the WAVC card's values, as read
    int COUNT = 0;               // WAVC and "AUXC" cards read (limit 1; also refused ones)
};

inline WavcValuesBlock WAVC_VALUES;

}  // namespace tuvel
