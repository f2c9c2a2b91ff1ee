// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "structure/load_pass.hpp"

namespace tuvel {

void SLOA84(int& status) { status = 0; }

}  // namespace tuvel
