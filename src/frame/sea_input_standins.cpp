// Stand-in until the real routine arrives: it sets its status to 0 and changes nothing else.
#include "frame/sea_input.hpp"

namespace tuvel {

void SPRF81(int& status) { status = 0; }

}  // namespace tuvel
