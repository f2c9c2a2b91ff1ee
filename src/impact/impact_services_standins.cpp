// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "impact/impact_services.hpp"

namespace tuvel {

void CONSTRAINED_WAVE_SETUP(int& status) { status = 0; }
void IMPACT_LOADS_REPORT(int unit) { (void)unit; }
void IMPACT_ARRAYS_RELEASE() {}

}  // namespace tuvel
