#include "loads/integration/grid_member_loads.hpp"

namespace tuvel {

void MLOA84(int& IERR) {
    // Minimal definition: the member contributes nothing yet.
    IERR = 0;
}

}  // namespace tuvel
