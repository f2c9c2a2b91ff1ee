// Stand-in until the time-simulation code arrives: leaves the settings as the card gave them.
#include "timesim/newwave_settings.hpp"

namespace tuvel {

void NEWWAVE_CARD_DEFAULTS() {}

}  // namespace tuvel
