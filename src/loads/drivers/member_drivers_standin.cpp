// Stand-ins until the member drivers arrive: each leaves its status at 0 and changes nothing else.
#include "loads/drivers/member_drivers.hpp"

namespace tuvel {

void MEMBER_STEP_STUB(int&) {}
void AMAS84(int& status) { status = 0; }
void DETL84(int& status) { status = 0; }
void FRQL84(int& status) { status = 0; }
void DETL84_grid(int& IERR) { IERR = 0; }
void DETL84_FFT(int& IERR) { IERR = 0; }
void COBUOY(const float&, const float&, int& status) { status = 0; }
void COBUOY_NEWMGRW(const float&, const float&, int& status) { status = 0; }

}  // namespace tuvel
