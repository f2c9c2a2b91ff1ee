// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "model/toolkit_start.hpp"

namespace tuvel {

void QIFTOL(int print_unit, int library_unit, int& ncda, const Table1<int, 2>& cd_units, int nmd, const Table1<int, 7>& md_units, int& status) { (void)print_unit; (void)library_unit; (void)ncda; (void)cd_units; (void)nmd; (void)md_units; status = 0; }

}  // namespace tuvel
