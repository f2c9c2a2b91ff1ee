// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "frame/structure_cards.hpp"

namespace tuvel {

void GPRP81(int& data_check_only, int& status) { (void)data_check_only; status = 0; }

}  // namespace tuvel
