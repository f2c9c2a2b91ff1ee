#pragma once
// The texts of I/O statuses, and the report of a file whose records did not all arrive.
#include <string_view>

#include "platform/text_args.hpp"

// The text of an I/O status: its row of the table ("    29:FILE NOT FOUND"), else
// "OPERATING SYSTEM MESSAGE NO.:" with the number in columns 31 to 36 when the text has room.
void IOSTAT_TEXT(int iostat, tuvel::TextField text);

namespace runtime {
// The line " *** ERROR: <what> <name> could not be written: <IOSTAT_TEXT row>" on standard error,
// for a file whose records did not all arrive (what: "listing", "file").
void report_unwritten_file(std::string_view what, std::string_view name, int iostat);
}  // namespace runtime
