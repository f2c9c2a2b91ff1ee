// Stand-in until the Morison loads of deterministic waves are built: sets its status to 0 and
// changes nothing else.
#include "loads/integration/morison_loads.hpp"

namespace tuvel {

void MorisonLoads(int& status) { status = 0; }

}  // namespace tuvel
