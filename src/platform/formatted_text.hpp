#pragma once
// Sequential formatted records made already, written as one text: the lines of an interface
// record go to their unit in one transfer.
#include <string_view>

namespace fio {

// The records of text, each ended by its LF, written to a sequential formatted unit as
// write_records writes the same records (the RECL check included), in one transfer. Returns the
// I/O status.
int write_record_text(int unit, std::string_view text);

}  // namespace fio
