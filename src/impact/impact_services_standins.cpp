// Stand-in until the constrained-wave set-up arrives: sets its status to 0 and changes nothing else.
#include "impact/impact_services.hpp"

namespace tuvel {

void CONSTRAINED_WAVE_SETUP(int& status) { status = 0; }

}  // namespace tuvel
