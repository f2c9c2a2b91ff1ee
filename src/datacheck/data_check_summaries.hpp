#pragma once
// Summaries of the data check run after the command input is read, at every print level (a
// negative level only drops their informational lines). Each sets the input-error flag (a logical,
// true = -1) on an error and never resets it.
#include "platform/table.hpp"
#include "state/run/loads_file_table.hpp"

namespace tuvel {

void SEXE81(int& data_check_only, int& input_error);
void SGEO81(int& data_check_only, int& input_error);
void SHYD81(int& data_check_only, int& input_error);
void SLOA81(int& data_check_only, int& input_error);

}  // namespace tuvel
