// Stand-in until the impact report arrives: writes nothing.
#include "impact/impact_services.hpp"

namespace tuvel {

void IMPACT_LOADS_REPORT(int unit) { (void)unit; }

}  // namespace tuvel
