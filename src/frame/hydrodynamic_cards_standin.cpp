// Stand-in until the hydrodynamic cards are stored: a matched and read card is kept nowhere.
#include "frame/card_cases.hpp"

namespace tuvel {

void HYDRODYNAMIC_CARD(int /*row*/, const int& /*card_number*/, const CardImage& /*card*/, int& /*error_status*/) {}

}  // namespace tuvel
