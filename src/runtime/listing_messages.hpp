#pragma once
// Error, warning and information writers of the listing, the fatal exits, and the debug printers.
//
// The writers write to unit 6 (the listing), each line without its trailing blanks; ERROR_EXIT
// writes to unit 0 (standard error). Only ERROR_EXIT and SET_NOT_FOUND_STOP end the run.
#include <optional>
#include <string_view>

#include "platform/table.hpp"
#include "runtime/text_args.hpp"

// Message text shared by the card checks (filled, then handed to WRITE_ERROR_IN) and by
// SET_NOT_FOUND_STOP.
inline tuvel::FText<120> ERROR_TEXT;

// Exit code of SET_NOT_FOUND_STOP: an error end the run does not name otherwise.
inline constexpr int SET_NOT_FOUND_EXIT_CODE = 3;

// ---- Listing writers ----------------------------------------------------------------------------
// An empty record, " *** INFO: " + line 1, further lines after 11 blanks, two empty records.
void WRITE_INFO(int n, const tuvel::TextList& lines);
// An empty record, " *** WARNING: " + line 1, further lines after 14 blanks, two empty records.
void WRITE_WARNING(int n, const tuvel::TextList& lines);
// An empty record, then every line after 4 blanks.
void WRITE_LINES(int n, const tuvel::TextList& lines);
// An empty record, " *** ERROR in: " + routine, the message after 15 blanks, an empty record.
void WRITE_ERROR_IN(tuvel::TextIn message, tuvel::TextIn routine);
// An empty record, " *** ERROR in: " + routine and every line after 15 blanks; with a blank
// routine name " *** ERROR: " + line 1 and the others after 12 blanks; two empty records.
void WRITE_ERROR_LINES(int n, const tuvel::TextList& lines, tuvel::TextIn routine);
void ALLOC_ERROR(tuvel::TextIn array, tuvel::TextIn routine);
void DEALLOC_ERROR(tuvel::TextIn array, tuvel::TextIn routine);

// Writes the set-not-found message after " *** ERROR in: " + routine and ends the run with
// SET_NOT_FOUND_EXIT_CODE.
[[noreturn]] void SET_NOT_FOUND_STOP(tuvel::TextIn set_name, tuvel::TextIn card_name,
                                     tuvel::TextIn routine);
// " *** Error(<code>) : <message>" on standard error and, with listing switch 1, on unit 6
// between two empty records; then the run ends with the code.
[[noreturn]] void ERROR_EXIT(tuvel::TextIn message, int exit_code, int listing_switch);

// ---- Numbers ------------------------------------------------------------------------------------
// The integer left-adjusted; the number of characters, also through length. Digits that do not
// fit fill the text with '*'.
int INT_TO_LEFT_TEXT(int value, tuvel::TextField text, int& length);
// The same with at least `digits` digits, zero-padded on the left.
int INT_TO_ZERO_PADDED_TEXT(int value, int digits, tuvel::TextField text, int& length);

// ---- Debug printers (unit 6, UTF-8 decoration) --------------------------------------------------
void DEBUG_BANNER_REAL(tuvel::TextIn name, float value);
void DEBUG_BANNER_INT(tuvel::TextIn name, int value);
// The pattern (default a dark shade) repeated count (default 70) times after 4 blanks.
void DEBUG_RULE(std::optional<std::string_view> pattern = std::nullopt,
                std::optional<int> count = std::nullopt);
void DEBUG_ITEM_TEXT(tuvel::TextIn text);
void DEBUG_ITEM_REAL(tuvel::TextIn name, float value);
void DEBUG_ITEM_INT(tuvel::TextIn name, int value);
void DEBUG_ITEM_FLAG(tuvel::TextIn name, bool value);
void DEBUG_ITEM_REAL_VALUE(float value);
void DEBUG_HEADER(int n, const tuvel::TextList& lines,
                  std::optional<std::string_view> routine = std::nullopt);

namespace runtime {
// The bounds error line " *** ERROR: <table> exceeds its limit of <limit>" (", index <i>" when
// index is above 0) on the listing (the print unit of PUTGET_UNITS).
void write_limit_error(std::string_view table, int limit, int index = 0);
// The number of limit errors written since the count was last cleared: a run that wrote one has
// failed, whatever its caller did after it.
int limit_errors_written();
void clear_limit_errors();
}  // namespace runtime
