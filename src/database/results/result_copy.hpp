#pragma once
// Copying results data from the current input results file to the current output results file,
// whatever their kinds: an interface file (formatted or unformatted) into a direct-access model
// database, a direct-access file into an interface file, or between two files of one family.
// The copy reads with GREC73_R and GREM73_R and writes with PRES73_R and PREM73_R, record by
// record through a buffer of about a thousand words, so that records of any length pass.
#include <array>

#include "platform/table.hpp"

inline constexpr int COPY_BUFFER_WORDS = 1152;

// What the copy keeps between its steps and from one call to the next: the record class and
// the precision class held choose the read size of the next record, also at the start of the
// next call.
struct ResultCopyState {
    tuvel::FText<8> name;                              // current record name
    std::array<float, COPY_BUFFER_WORDS> normal{};     // record buffer of the normal mode
    std::array<float, COPY_BUFFER_WORDS> wide{};       // record buffer of the wide mode
    int NW = 0;                                        // words read / to write
    int NWMAX = 0;                                     // words the buffer offers
    std::array<int, 3> IREF{};                         // references of a record being continued
    int NREF = 0;                                      // their count
    int IREC = 0;                                      // record class held
    int IPOS = 0;                                      // position of the next part of a long record
    int IND = 0;                                       // current data-group entry
    int precision = 1;                                 // precision class held
    bool wide_mode = false;                            // the mode of the record loop
};
inline ResultCopyState RESULT_COPY_STATE;

// Copies the current input results file to the current output results file. IOPT's units digit
// selects the groups of a direct-access input (1: all but "HIERARCH" and "HSUPTRAN", 2: only
// those two, other: all); IOPT of 10 or more leaves the output's data-group entries in place.
// IERR after a complete copy: the status of the closing "IEND" write (sequential output), the end
// status of a sequential input (7301, 7302), or the last writer or table status; a copy that ends
// early returns the status that ended it (-7308 for a file copied onto itself).
void MRES73(int IOPT, int& IERR);
