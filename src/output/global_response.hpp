#pragma once
// The global response interface file of frequency-domain loading: the wave excitation of the whole
// structure, complex total force and moment per heading and frequency, for a successor analysis.
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

namespace tuvel {

// The routines GF1436 calls for its file, reached through one table so that a test can make one
// fail.
struct GlobalResponseCallees {
    void (*OPEN_SEQ_FILE)(int, TextIn, TextIn, TextIn, TextIn, TextIn, int&) = nullptr;
    void (*WRITE_INTERFACE_RECORD)(int, int, TextIn, std::span<const float>, int, const TextList&, int&,
                                   int&) = nullptr;
    void (*WRITE_DATE_RECORD)(int, int, TextIn, TextIn, TextIn, int&, int&) = nullptr;
    void (*CLOSE_UNIT)(int, int&) = nullptr;
};

inline GlobalResponseCallees GLOBAL_RESPONSE_CALLEES;

namespace output {
// The block of a file failure of the response writers on the listing: the message, "     " + the
// file name, "     " + the 72-character text of the status, and an empty line when asked.
void write_file_failure(const char* message, const FText<50>& name, int iostat, bool blank_after);
}  // namespace output

// GF1436(status) is declared with the other writers of the load phase (output/load_writers.hpp):
// with LOADFS 2 it writes prefix + "G1" + ".FEM" with "DATE", "PBODCAR", one "RWAEX" per heading
// and frequency from HARMONIC_LOAD_TOTALS, and "IEND". status is left as it is on success; -1 when
// the sea states and frequencies do not fit the tables, -2 open, -3 write, -4 close failure.

}  // namespace tuvel
