#pragma once
// Results files of the results layer: the table of the (at most ten) files known to the layer
// with the current input and output file, their selection, the open of a direct-access results
// file on an MD-file, and the close of all results files.
#include <string>
#include <string_view>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int MAX_RESULT_FILES = 10;

struct ResultFileEntry {
    tuvel::FText<11> kind;              // "TEBRIX", "FORMATTED", "UNFORMATTED"; blank = free
    int file = 0;                       // MD-file number ("TEBRIX") or unit; 0 = free
    tuvel::FText<8> record_name;        // name of the current (look-ahead) record of a sequential file
    int selected_ref = -1;              // selected superelement reference, -1 none
    int record_size = 0;                // values per continuation record of an unformatted file
    int width = 0;                      // number width of a formatted file, 16 or 24 (0 counts as 16)
    tuvel::Table1<float, 4> held{};     // look-ahead values; 3 and 4 also the text-line continuation
    tuvel::Table1<float, 4> format24{}; // values of the "FORMAT24" record of an unformatted file
    int ptab_pointer = 0;               // word pointer of the selected superelement's "PTAB" header

    bool is_free() const { return file == 0 && kind == std::string_view(""); }
    // Frees the entry: file 0, blank kind and record name, no selected reference.
    void release();
    // Takes the entry for a new file: the file's number and kind, and none of the state an earlier
    // file left (width, record size, held values, "FORMAT24" values, selection). The record name
    // is blanked for an input file only.
    void take(int number, const tuvel::FText<11>& new_kind, bool input);
};

struct ResultFileTableBlock {
    int input = 0;                                            // index of the current input file, 0 none
    int output = 0;                                           // index of the current output file, 0 none
    tuvel::Table1<ResultFileEntry, MAX_RESULT_FILES> entry{}; // entries 1 to 10
    bool first_use = true;                                    // cleared by the first selection

    // The entry of the current input/output file, nullptr when there is none.
    ResultFileEntry* input_entry() { return input >= 1 && input <= MAX_RESULT_FILES ? &entry(input) : nullptr; }
    ResultFileEntry* output_entry() { return output >= 1 && output <= MAX_RESULT_FILES ? &entry(output) : nullptr; }
    void reset() { *this = ResultFileTableBlock{}; }
};
inline ResultFileTableBlock RESULT_FILE_TABLE;

// File number of the current input / output results file, 0 when there is none.
int CURRENT_INPUT_FILE_NUMBER();
int CURRENT_OUTPUT_FILE_NUMBER();
// Whether the current input / output results file is of the given kind.
bool CURRENT_INPUT_IS(std::string_view kind);
bool CURRENT_OUTPUT_IS(std::string_view kind);

// Makes (CKIN, IFIN) the current input and (CKOUT, IFOUT) the current output results file. Kinds
// "TEBRIX", "FORMATTED", "UNFORMATTED"; "DEFAULT" leaves a side; "CURRENT" leaves it and returns
// its file number; any other text forgets the side's file. A negative number releases the entry.
// IPRINT becomes the layer's print switch. IERR 0; 7341 a direct-access input holds no results
// data base; 7399 all ten entries in use; -7325 a transfer error while walking a chain.
void SELECT_RESULT_FILES(int& IFIN, tuvel::TextIn CKIN, int& IFOUT, tuvel::TextIn CKOUT, int IPRINT, int& IERR);

// Opens MD-file IFILE as a direct-access results file named CDIR + CNAME + CEXT (each trimmed) on
// the unit the toolkit lists for it, and selects it: as input for "OLD" and "READ" (CSTAT becomes
// "RESULTS"), else as output. CSTAT returns "ERROR" on failure, else what the MD-file open left.
void OPEN73(int IFILE, tuvel::TextIn CDIR, tuvel::TextIn CNAME, tuvel::TextIn CEXT, tuvel::TextField CSTAT);

// Releases every data group and closes the current direct-access and formatted results files; a
// negative IOPT then closes the run's files down. IERR 0, 1 (a slot was already free), -7311,
// -7349 (an MD-file, or a formatted file whose records did not all arrive, failed to close), or
// the status of the record-space release.
void CLOS73(int IOPT, int& IERR);
