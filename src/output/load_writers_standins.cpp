// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "output/load_writers.hpp"

namespace tuvel {

void GF1436(int& status) { status = 0; }
void WRITE_GLOBAL_QIF_RESPONSE(int& status) { status = 0; }

}  // namespace tuvel
