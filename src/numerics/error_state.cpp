/*
 * Keeps one pending error for the whole program and turns a report into listing output followed by
 * the end of the run. SETERR sets the current number and stores the text before printing, since
 * printing reads both from the shared block and writes nothing while the current number is 0.
 */
#include "numerics/error_state.hpp"

#include <string>

#include "numerics/numerics_output.hpp"
#include "platform/fortran_io.hpp"

namespace {

// Messages go to the unit I1MACH(4) names: 6, the listing.
void error_record(std::string_view text) { numerics_write_record(text); }

void empty_records(int count) {
    for (int i = 0; i < count; ++i) error_record("");
}

}  // namespace

int ERROR_STATE_VALUE(int slot, int value, bool set) {
    int* held = slot == 1 ? &ERROR_STATE.current : slot == 2 ? &ERROR_STATE.recovery : nullptr;
    if (held == nullptr) {
        numerics_table_error("ERROR_STATE_VALUE", 2, slot);
        return -1;
    }
    const int old = *held;
    if (set) *held = value;
    return old;
}

void CLEAR_ERROR_STATE() { ERROR_STATE.current = 0; }

void ERROR_MESSAGE_STORE(std::string_view message, int /*length*/, int e, bool save) {
    if (save) {
        ERROR_STATE.stored_number = e;
        ERROR_STATE.stored_message.assign(message);  // first 72 characters, blank-padded
        return;
    }
    if (ERROR_STATE.current == 0) return;
    fio::write(6, "(' ERROR ',I4,' IN ')", ERROR_STATE.stored_number);
    // The '+' carriage control keeps the same print line. Its 14 blanks skip the 15 columns used
    // by the first record, so the message follows " IN ".
    fio::write(6, "('+',14X,A72)", ERROR_STATE.stored_message);
}

void PRINT_ERROR_MESSAGE() { ERROR_MESSAGE_STORE("", 1, 0, false); }

[[noreturn]] void ERROR_STOP() { numerics_exit_run(3); }

void SETERR(std::string_view message, int n, int e, int o) {
    if (n < 1) {
        error_record("ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
        ERROR_STOP();
    }
    if (e == 0) {
        error_record("ERROR    2 IN SETERR - CANNOT HAVE NERR=0");
        error_record("");
        error_record(" THE CURRENT ERROR MESSAGE FOLLOWS");
        empty_records(3);
        ERROR_MESSAGE_STORE(message, n, 0, true);
        // Makes the error pending although its own number is 0; otherwise the print at the end
        // would write nothing.
        ERROR_STATE_VALUE(1, 1, true);
    } else if (ERROR_STATE_VALUE(1, e, true) != 0) {
        error_record("ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.");
        error_record("");
        error_record(" THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
        empty_records(3);
        // Prints the earlier message before the new one overwrites it.
        PRINT_ERROR_MESSAGE();
        ERROR_MESSAGE_STORE(message, n, e, true);
    } else {
        ERROR_MESSAGE_STORE(message, n, e, true);
        if (o != 1 && o != 2) {
            error_record("ERROR    4 IN SETERR - BAD VALUE FOR IOPT");
            error_record("");
            error_record(" THE CURRENT ERROR MESSAGE FOLLOWS");
            empty_records(3);
        } else if (o == 1 && ERROR_STATE_VALUE(2, 0, false) == 1) {
            // The error stays current, so the caller must use CLEAR_ERROR_STATE before another
            // report or that one counts as unrecovered.
            return;
        }
    }
    PRINT_ERROR_MESSAGE();
    ERROR_STOP();
}
