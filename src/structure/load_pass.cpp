// Load options the program does not support.
#include "structure/load_pass.hpp"

namespace tuvel {

void UNSUPPORTED_LOAD_OPTION(int& status) { status = -1; }

}  // namespace tuvel
