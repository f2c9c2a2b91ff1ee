// Stand-in until the constrained-wave settings arrive: derives nothing.
#include "impact/wavc_values.hpp"

namespace tuvel {

void WAVC_CARD_SETUP() {}

}  // namespace tuvel
