// Stand-ins until the member load drivers arrive: each leaves its status at 0 and changes nothing else.
#include "loads/drivers/member_drivers.hpp"

namespace tuvel {

void FRQL84(int& status) { status = 0; }
void DETL84_grid(int& IERR) { IERR = 0; }

}  // namespace tuvel
