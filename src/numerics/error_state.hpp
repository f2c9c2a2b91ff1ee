#pragma once
// The error state of the special functions: the current error number, the recovery mode and the
// last stored message. An error is reported through SETERR, which prints it on the listing and
// ends the run with exit code 3 (the recovery mode that would let a recoverable error return is
// never set by this program).
#include <string_view>

#include "platform/table.hpp"

struct ErrorStateBlock {
    int current = 0;                  // slot 1: current error number, 0 = no error pending
    int recovery = 2;                 // slot 2: recovery mode, 1 lets option-1 errors return
    int stored_number = 0;            // error number of the last stored message
    tuvel::FText<72> stored_message;  // last stored message, blank-padded
};
inline ErrorStateBlock ERROR_STATE;

// Returns the old value of the slot (1 current error number, 2 recovery mode) and stores value
// when set is true. Outside 1..2: a message on the listing and -1.
int ERROR_STATE_VALUE(int slot, int value, bool set);
// Current error number = 0.
void CLEAR_ERROR_STATE();
// Records and prints error number e with its message of length n (option o: 1 recoverable,
// 2 fatal) and ends the run. Returns only for option 1 under recovery mode 1.
void SETERR(std::string_view message, int n, int e, int o);
// save true: stores e and the first 72 characters of the message; save false: prints the stored
// message when an error is pending (length is not consulted).
void ERROR_MESSAGE_STORE(std::string_view message, int length, int e, bool save);
void PRINT_ERROR_MESSAGE();
// Ends the run after an error: every unit closed, exit code 3.
[[noreturn]] void ERROR_STOP();
