// Stand-in until the geometry cards are stored: a matched and read card is kept nowhere.
#include "frame/card_cases.hpp"

namespace tuvel {

void GEOMETRY_CARD(int /*row*/, const int& /*card_number*/, const CardImage& /*card*/, int& /*error_status*/) {}

}  // namespace tuvel
