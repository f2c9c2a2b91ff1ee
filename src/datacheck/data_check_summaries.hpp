#pragma once
// Summaries of the data check run after the command input is read. Each sets the input-error
// flag (a logical) on an error.
#include "platform/table.hpp"

namespace tuvel {

void SEXE81(int& data_check_only, int& input_error);
void SGEO81(int& data_check_only, int& input_error);
void SHYD81(int& data_check_only, int& input_error);
void SLOA81(int& data_check_only, int& input_error);

// Loads files of the run, set by the execution summary: their number (1 to 3), one-letter code
// per file ("L" for the first), split flag, and unit per file.
struct LoadsFileTableBlock {
    int NFILES = 1;
    Table1<FText<1>, 3> LETTER{};
    int SPLIT = 0;
    Table1<int, 3> UNIT{};

    LoadsFileTableBlock() {
        LETTER(1) = "L";
        UNIT(1) = 4;
        UNIT(2) = 1004;
        UNIT(3) = 2004;
    }
};

inline LoadsFileTableBlock LOADS_FILE_TABLE;

// 1 when some sea state names a WIND card (set by the load summary).
inline int WIND_IN_USE = 0;

}  // namespace tuvel
