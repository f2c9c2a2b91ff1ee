#pragma once
// Reading the file and run options of the command line into RUN_OPTION_STATE, the path-length
// checks and two small text routines.
#include <span>
#include <string>
#include <string_view>

#include "platform/table.hpp"
#include "runtime/path_limits.hpp"
#include "state/run/run_option_state.hpp"

namespace tuvel {

void GET_FILE_OPTIONS();
void GET_RUN_OPTIONS();
void CHECK_WORK_PATHS(int& status);

// The rule of CHECK_WORK_PATHS for a scratch prefix of length P, a working directory of length W
// and whether "tuvel.lis" exists.
int WORK_PATHS_STATUS(int P, int W, bool listing_exists);
void CHECK_INPUT_FILE_EXISTS(int& missing);
void CHECK_FILE_NAME_PATHS(int& status);

// Reads the working directory into FILE_SETTINGS; false when it does not fit its 260 characters.
bool READ_WORKING_DIRECTORY();
std::string UPPER_CASE_TEXT(std::string_view text, int length);
std::string LOWER_CASE_TEXT(std::string_view text, int length);

}  // namespace tuvel
