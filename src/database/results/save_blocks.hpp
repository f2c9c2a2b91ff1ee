#pragma once
// Block layer of the save files: writing, reading and positioning whole blocks, the completion
// check of a transfer, the flush of the current block buffer and the trace line of the layer.
//
// Every routine but PRINT_SAVE_FILE_STATE returns at once while IERR of SAFE is negative and
// reports a failure by a negative IERR. Traces go to IW under the print switch IPSWSA.
#include <span>

#include "database/results/save_file_state.hpp"

// Writes the NWSR words of BUFFER as the next block of save file ISFILE (-5: the file is full).
void TPWT04(int ISFILE, std::span<int> BUFFER);
// Reads the next block of save file ISFILE into BUFFER (NWSR words).
void TPRD04(int ISFILE, std::span<int> BUFFER);
// Rewinds save file ISFILE; the high-water mark stays.
void TPRW04(int ISFILE);
// Takes the completion status of the last transfer on save file ISFILE and brings its
// high-water mark up to date.
void ICHK04(int ISFILE);
// Moves save file ISFILE back by one block.
void TPMB04(int ISFILE);
// Writes the current block buffer of the save file in use (unless it is an empty data block) and
// makes buffer 1 an empty data block numbered NDBR.
void CLOS04();
// Trace line of SAVE_FILE_STATE at IPSWSA 4 or more; ICODE names the place of call.
void PRINT_SAVE_FILE_STATE(int ICODE);

// The transfers the block writer uses, replaceable by tests.
struct SaveFileTransfers {
    int (*IOUT00)(int, int, std::span<int>, int, int);
    int (*ITPO00)(int, std::span<int>);
};
extern SaveFileTransfers SAVE_FILE_TRANSFERS;
// The program's transfers back in the table.
void RESET_SAVE_FILE_TRANSFERS();

// Report lines shared by the save layer: after three empty lines " *** ERROR RETURN FROM " +
// NAME + " ***", then five blanks and "ERROR FLAG =" with CODE (I3).
void save_error_report(const char* NAME, int CODE);
// The lines of a full save file by the kind of BLOCK, the block whose write failed: its word
// count is cleared and the file moved back two blocks; IERR is left at -1.
void report_full_save_file(std::span<int> BLOCK);
// Block buffer b (1 or 2) of the work array as a span of NWSR words.
std::span<int> save_buffer(int b);
