// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "model/model_access.hpp"

namespace tuvel {

int GEO_SUPERELEMENT_COUNT(int& count) { count = 0; return count; }

}  // namespace tuvel
