// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "timesim/simulation_setup.hpp"

namespace tuvel {

void SURORG(int& status) { status = 0; }
void SURORG_NEW(int& status) { status = 0; }

}  // namespace tuvel
