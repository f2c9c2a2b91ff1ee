#pragma once
// Open and close of the MD-files of the data handling system and their control-record chain.
//
// An MD-file starts with a chain of named records: the name packed into three words, a length
// word L that counts itself and L - 1 values. "TEBRIX" (magic, files created "NEW"), "SCRATCH",
// "UNKNOWN" or "EMPTY" (first record of a file opened with that status), "FILENAME", "ALLOCATE"
// (the saved allocation account), "RESULTS", "IEXT" (the chain goes on elsewhere), "EXTEND" (an
// extension file) and "IEND". Every routine reports its outcome in IERR of SAFE.
#include <span>
#include <string_view>

#include "platform/table.hpp"

// Opens MD-file IFILE (modulo 2^30) with sector-size code NWS on unit IUNIT (positive: with an
// allocation account). CNAME: file name, blank for a generated scratch name; receives the name
// of an extension file. STATUS: "NEW", "OLD", "READ", "UNKNOWN", "ANY", "SCRATCH", "EMPTY",
// "RESTART" or "EXTEND"; receives "EMPTY", "RESULTS", "ERROR" or "EXTEND" as the open found.
void MAOP02(int IFILE, int& NWS, int IUNIT, std::span<char> CNAME, std::span<char> STATUS);
// The same for callers that keep neither the name nor the status.
void MAOP02(int IFILE, int NWS, int IUNIT, std::string_view CNAME, std::string_view STATUS);
// Closes MD-file IFILE (modulo 2^30) and its extension files; IFILE 0 closes every MD-file and
// the CD files and empties the buffer pool.
void MACL02(int IFILE);
// Writes a new allocation account into the chain at IPT or takes the saved one over, and sets the
// file's account up in CD array 10; IPT receives the word after what was written or read.
void ALMD03(int IFILE, int NWR, int IUNIT, int MXPHYS, std::string_view STATUS, int& IPT);

// Values the open keeps between calls.
struct MdOpenState {
    int data_type = 0;               // integer data type met in a magic record (2 after a RESTART of one)
    int last_mode = 0;               // open mode of the last call, used when a status names none
    tuvel::FText<8> results_marker;  // "RESULTS" when the chain holds a results data base
};
inline MdOpenState MD_OPEN_STATE;
