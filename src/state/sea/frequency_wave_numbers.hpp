#pragma once
// Wave numbers of the frequency-domain sea, made per water depth by SEAF83 (waves/sea_states.hpp).
#include "state/deck/load_cards.hpp"
#include "platform/table.hpp"

namespace tuvel {

// WAVNUM(j): wave number of frequency j (WAVFRQ word j + 3) at the depth in use, rad per length unit.
inline Table1<float, AMP_ROOM> WAVNUM{};

}  // namespace tuvel
