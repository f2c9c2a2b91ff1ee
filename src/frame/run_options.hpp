#pragma once
// Program identity, the file and run options of the command line, the path-length checks and
// two small text routines.
#include <span>
#include <string>
#include <string_view>

#include "platform/table.hpp"

namespace tuvel {

struct RunOptionStateBlock {
    // Program identity.
    FText<10> NAME;
    FText<100> TEXT;
    FText<10> VERSION;
    FText<10> TEXT2;
    FText<100> TEXT3;
    FText<11> DATE;
    FText<5> FRONT_PAGE{"LONG"};  // front-page format handed to the run-time start

    int DEBUG = 0;                // logical (-1 true): debug files of the sea-state, summary,
                                  // time-series and impact code are written
    int DEBUG_ERROR = 0;          // -1 after a bad DEBUG value
    int LOAD_OPTION_ERROR = 0;    // 0, or -1, -2, -3 after a bad LOADMOR, LOADBUO, LOADWEIGHT/LOADWIND
    int SWITCH_STATUS = 0;        // lookup status of SWITCH when not 0
    int NUM_SEG_STATUS = 0;       // lookup status of NUM_SEG when not 0
    int NUM_SEG = 0;              // segment count option (values below 1 become -1 later)
    int INPUT_REFUSED = 0;        // logical: an INPUT/INP value was refused as too long
};

inline RunOptionStateBlock RUN_OPTION_STATE;

void GET_FILE_OPTIONS();
void GET_RUN_OPTIONS();

void CHECK_WORK_PATHS(int& status);
// The rule of CHECK_WORK_PATHS for a scratch prefix of length P, a working directory of length W
// and whether "tuvel.lis" exists.
int WORK_PATHS_STATUS(int P, int W, bool listing_exists);
void CHECK_INPUT_FILE_EXISTS(int& missing);
void CHECK_CWD_PATH_LENGTH(const int& name_length, int& status);
void CHECK_FILE_NAME_PATHS(int& status);
// Reads the working directory into FILE_SETTINGS; false when it does not fit its 260 characters.
bool READ_WORKING_DIRECTORY();

std::string UPPER_CASE_TEXT(std::string_view text, int length);
std::string LOWER_CASE_TEXT(std::string_view text, int length);

}  // namespace tuvel
