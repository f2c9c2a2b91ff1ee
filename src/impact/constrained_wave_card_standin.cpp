// Stand-in until the impact code arrives: derives nothing.
#include "impact/constrained_wave_card.hpp"

namespace tuvel {

void WAVC_CARD_SETUP() {}

}  // namespace tuvel
