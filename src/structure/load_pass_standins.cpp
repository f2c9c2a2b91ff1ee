// Stand-in until the real routines arrive: each sets its status to 0 (the unsupported load option
// to -1) and changes nothing else.
#include "structure/load_pass.hpp"

namespace tuvel {

void SLOA84(int& status) { status = 0; }
void SUML84(int& status) { status = 0; }
void SELECT_CHARACTERISTIC_STEP(int& status) { status = 0; }
void UNSUPPORTED_LOAD_OPTION(int& status) { status = -1; }

}  // namespace tuvel
