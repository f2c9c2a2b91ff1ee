// Stand-in until the real routine arrives: it leaves the input-error flag alone.
#include "datacheck/data_check_summaries.hpp"

namespace tuvel {

void SHYD81(int&, int&) {}

}  // namespace tuvel
