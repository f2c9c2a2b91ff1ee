// Stand-in until the real routines arrive: each leaves the input-error flag alone.
#include "datacheck/data_check_summaries.hpp"

namespace tuvel {

void SHYD81(int&, int&) {}
void SLOA81(int&, int&) {}

}  // namespace tuvel
