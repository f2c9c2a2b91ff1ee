// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "structure/structure_preparation.hpp"

namespace tuvel {

void EXTRACT_MARINE_GROWTH(int& status) { status = 0; }
void FINISH_MGRW_TABLE(int& status) { status = 0; }

}  // namespace tuvel
