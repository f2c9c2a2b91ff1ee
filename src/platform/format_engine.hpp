#pragma once
// The format engine: formatted and list-directed records in memory.
//
// Formats are texts given at run time ("(1X,A8,1P,4E16.8)"), parsed on each call; blanks in them
// are ignored. Writes produce whole records (without line ends); reads take records one at a
// time from a source, so the same engine serves internal files and numbered units. The layout
// and rounding of every edit descriptor follow gfortran's output exactly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fortran_io.hpp"

namespace fio {

// Hands the next input record to a read: 0 ok, -1 end of file, > 0 an I/O status.
using RecordSource = std::function<int(std::string& record)>;

// The records a formatted write of items through fmt makes (appended to records); when overflowed
// is given, one flag per record is appended to it: true when a numeric field of that record did not
// fit its width (and was filled with asterisks).
int format_write_records(std::string_view fmt, Items items, std::vector<std::string>& records,
                         std::vector<bool>* overflowed = nullptr);
// A formatted read: records come from next, one for the start and one more for each "/" and
// each reversion of the format.
int format_read_records(std::string_view fmt, Items items, const RecordSource& next);
// A list-directed write in gfortran's layout (appended to records).
int list_write_records(Items items, std::vector<std::string>& records);
// A list-directed read: takes records from next until the items are filled or "/" ends the list.
int list_read_records(Items items, const RecordSource& next);

}  // namespace fio
