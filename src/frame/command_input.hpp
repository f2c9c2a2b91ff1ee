#pragma once
// Command input reader: reads, echoes and stores the command input cards.

namespace tuvel {

// Reads the whole command input; sets data_check_only when a CHCK card is read.
void READ_COMMAND_INPUT(int& data_check_only, int& status);

}  // namespace tuvel
