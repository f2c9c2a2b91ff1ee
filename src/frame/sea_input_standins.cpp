// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "frame/sea_input.hpp"

namespace tuvel {

void SPRF81(int& status) { status = 0; }
void SPRS81(int& status) { status = 0; }

}  // namespace tuvel
