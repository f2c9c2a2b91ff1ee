// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "output/load_writers.hpp"

namespace tuvel {

void HISLOA(int& status) { status = 0; }

}  // namespace tuvel
