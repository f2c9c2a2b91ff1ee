// The table of results files: entries and the current files.
#include "database/results/result_files.hpp"

// Maintains the entries of the results-file table and answers which file is current on each side.
// Releasing clears an entry's number, kind and names but leaves its sizes and held values, which
// are reset when the entry is taken again. Without a current entry the number queries give 0 and
// the kind queries false.
void ResultFileEntry::release() {
    file = 0;
    kind = "";
    record_name = "";
    selected_ref = -1;
}

void ResultFileEntry::take(int number, const tuvel::FText<11>& new_kind, bool input) {
    file = number;
    kind = new_kind;
    if (input) record_name = "";
    selected_ref = -1;
    record_size = 0;
    width = 0;
    held = {};
    format24 = {};
    ptab_pointer = 0;
}

int CURRENT_INPUT_FILE_NUMBER() {
    const ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    return e ? e->file : 0;
}

int CURRENT_OUTPUT_FILE_NUMBER() {
    const ResultFileEntry* e = RESULT_FILE_TABLE.output_entry();
    return e ? e->file : 0;
}

bool CURRENT_INPUT_IS(std::string_view kind) {
    const ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    return e && e->file != 0 && e->kind == kind;
}

bool CURRENT_OUTPUT_IS(std::string_view kind) {
    const ResultFileEntry* e = RESULT_FILE_TABLE.output_entry();
    return e && e->file != 0 && e->kind == kind;
}
