#pragma once
// Completing the iteration settings of the NewWave set-up (NEWWAVE_SETTINGS) after an MWIA card.
#include "state/sea/newwave_settings.hpp"

namespace tuvel {

// Completes NEWWAVE_SETTINGS after an MWIA card.
void NEWWAVE_CARD_DEFAULTS();

}  // namespace tuvel
