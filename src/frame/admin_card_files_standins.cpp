// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "frame/admin_card_files.hpp"

namespace tuvel {

void QORINP(int& status) { status = 0; }

}  // namespace tuvel
