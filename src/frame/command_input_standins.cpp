// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "frame/command_input.hpp"

namespace tuvel {

void READ_COMMAND_INPUT(int& data_check_only, int& status) { (void)data_check_only; status = 0; }

}  // namespace tuvel
