// Stand-in until the real routine arrives: it sets its status to 0 and changes nothing else.
#include "waves/sea_states.hpp"

namespace tuvel {

void SEAF83(int& status) { status = 0; }

}  // namespace tuvel
