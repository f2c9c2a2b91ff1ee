#pragma once
// Sequential unformatted records of one length written from one byte image: the short records of
// the interface files (a name and four values) go to their unit without a transfer list per record.
#include <cstddef>
#include <span>

namespace fio {

// The bytes as sequential records of record_bytes bytes each, in order (a last shorter piece is a
// record too), each framed by its markers as write_unf frames it; the bytes on the file are those
// of one write_unf per record. written gets the records written before the first one that failed
// (all of them on success; a failed write of several gathered records counts none of them).
// Returns the I/O status of the first failure, else 0. No bytes write nothing.
int write_unf_fixed_records(int unit, std::span<const unsigned char> bytes, std::size_t record_bytes, int& written);

}  // namespace fio
