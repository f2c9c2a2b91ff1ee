#pragma once
// Processing after the command input is read: the tables the cards filled are put in order and
// checked, then the data-check summaries run.

namespace tuvel {

// Sets status to -1 when a step fails; otherwise leaves it.
void POST_READ_CHECKS(int& status);
// Data-check summaries; sets input_error (logical) on an error.
void SUMM81(int& data_check_only, int& input_error);

}  // namespace tuvel
