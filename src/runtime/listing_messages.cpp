/*
 * Composes the listing's messages as text and hands each line to put, which strips trailing blanks
 * and writes one record. The line writers share headed_lines or follow its pattern, and line_count
 * first cuts the caller's n to the lines really given. The debug printers build on banner, item
 * and name_equals. Number conversions answer a value that does not fit with asterisks instead of
 * cutting digits. The fatal routines write their text before EXIT_RUN. State is the shared
 * ERROR_TEXT and a count of limit errors that lasts until it is cleared.
 */
#include "runtime/listing_messages.hpp"

#include <algorithm>
#include <string>

#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "shell/entry.hpp"

using tuvel::TextField;
using tuvel::TextIn;
using tuvel::TextList;

namespace {

constexpr int LISTING_UNIT = 6;
constexpr int ERROR_UNIT = 0;

// Decoration, as UTF-8 bytes.
constexpr std::string_view DIAGONAL_PAIR = "\xE2\x95\xB1\xE2\x95\xB2";
constexpr std::string_view BEETLE_MARKER = "\xF0\x9F\x90\x9E ";
constexpr std::string_view TREE_BRANCH = "   \xE2\x94\x9E\xE2\x94\x80\xE2\x94\x80 ";
constexpr std::string_view SHADE = "\xE2\x96\x93";
constexpr std::string_view INDENT = "    ";

// Empty and all-blank text both give npos and come back as an empty view. The result points into
// the caller's characters, so it must not outlive them.
std::string_view trim_right(std::string_view s) {
    const std::size_t n = s.find_last_not_of(' ');
    return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

std::string_view trim_both(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string_view() : trim_right(s.substr(a));
}

// One record without its trailing blanks.
void put(int unit, std::string_view line) {
    fio::write(unit, "(A)", trim_right(line));
}

void put(std::string_view line) { put(LISTING_UNIT, line); }

void empty_records(int count, int unit = LISTING_UNIT) {
    for (int k = 0; k < count; ++k) put(unit, "");
}

// Keeps the callers' loops inside the list: n = 5 with 3 lines gives 3, and a negative n gives 0.
int line_count(int n, const TextList& lines) {
    return std::clamp(n, 0, static_cast<int>(lines.size()));
}

std::string line(const TextList& lines, int i) { return std::string(lines(static_cast<std::size_t>(i))); }

// An empty record, head + line 1, further lines after `indent` blanks.
void headed_lines(std::string_view head, int n, const TextList& lines, std::size_t indent) {
    const int m = line_count(n, lines);
    empty_records(1);
    // With no lines the head still goes out alone, so a message with n = 0 leaves a trace.
    put(std::string(head) + (m >= 1 ? line(lines, 1) : std::string()));
    for (int i = 2; i <= m; ++i) put(std::string(indent, ' ') + line(lines, i));
}

void array_error(std::string_view head, TextIn array, TextIn routine) {
    empty_records(1);
    put(std::string(head) + std::string(array.view()));
    put("     in subroutine: " + std::string(routine.view()));
    empty_records(1);
}

// A real value written with the format and stripped of leading and trailing blanks.
std::string real_value(float value, std::string_view fmt, std::size_t width) {
    std::string work;
    // A failed edit gives asterisks over the full width, as a Fortran field would. With "(F14.6)"
    // the value 2.5 is edited to 14 columns and stripped to "2.500000".
    if (fio::write_internal(work, width, fmt, {fio::Item(value)}) != 0) return std::string(width, '*');
    return std::string(trim_both(work));
}

std::string int_value(int value) { return std::to_string(value); }

void item(std::string_view text) { put(std::string(INDENT) + std::string(TREE_BRANCH) + std::string(text)); }

// Trailing blanks of a fixed-length name are dropped so that " = " follows its last letter.
std::string name_equals(TextIn name, const std::string& value) {
    return std::string(trim_right(name.view())) + " = " + value;
}

void banner(TextIn name, const std::string& value, int pairs) {
    empty_records(1);
    std::string rule(INDENT);
    // Each pair is two characters on screen but six bytes, so 25 pairs draw 50 columns. String
    // sizes here are not column counts.
    for (int k = 0; k < pairs; ++k) rule += DIAGONAL_PAIR;
    put(rule);
    put(std::string(INDENT) + std::string(BEETLE_MARKER) + name_equals(name, value));
}

// Places the text s, or '*' over the whole text when s does not fit; returns the length used.
int place_left(const std::string& s, TextField text, int& length) {
    // "12345" in a text of four characters becomes "****" with length 4, so a cut number cannot
    // pass for a smaller one.
    if (s.size() > text.size()) {
        text.fill('*');
        length = static_cast<int>(text.size());
    } else {
        text.assign(s);
        length = static_cast<int>(s.size());
    }
    return length;
}

}  // namespace

void WRITE_INFO(int n, const TextList& lines) {
    // The indent 11 is the length of the head, which puts further lines under the first; 14 and 12
    // do the same for the warning and error heads.
    headed_lines(" *** INFO: ", n, lines, 11);
    empty_records(2);
}

void WRITE_WARNING(int n, const TextList& lines) {
    headed_lines(" *** WARNING: ", n, lines, 14);
    empty_records(2);
}

void WRITE_LINES(int n, const TextList& lines) {
    headed_lines(INDENT, n, lines, 4);
}

void WRITE_ERROR_IN(TextIn message, TextIn routine) {
    empty_records(1);
    put(" *** ERROR in: " + std::string(routine.view()));
    put(std::string(15, ' ') + std::string(message.view()));
    empty_records(1);
}

void WRITE_ERROR_LINES(int n, const TextList& lines, TextIn routine) {
    const std::string_view name = trim_right(routine.view());
    // A routine name of blanks counts as no name and selects the layout with the message on the
    // head line.
    if (name.empty()) {
        headed_lines(" *** ERROR: ", n, lines, 12);
    } else {
        empty_records(1);
        put(" *** ERROR in: " + std::string(name));
        const int m = line_count(n, lines);
        for (int i = 1; i <= m; ++i) put(std::string(12 + 3, ' ') + line(lines, i));
    }
    empty_records(2);
}

void ALLOC_ERROR(TextIn array, TextIn routine) {
    array_error(" *** ERROR during allocation of array: ", array, routine);
}

void DEALLOC_ERROR(TextIn array, TextIn routine) {
    array_error(" *** ERROR during deallocation of array: ", array, routine);
}

void SET_NOT_FOUND_STOP(TextIn set_name, TextIn card_name, TextIn routine) {
    // The whole sentence is built before it replaces what ERROR_TEXT held, and WRITE_ERROR_IN then
    // reads it from there.
    ERROR_TEXT = "Set referenced on card " + std::string(trim_both(card_name.view())) +
                 ", name of which starts with : " + std::string(trim_both(set_name.view())) +
                 ", cannot be found on Input Interface File.";
    WRITE_ERROR_IN(ERROR_TEXT, routine);
    EXIT_RUN(SET_NOT_FOUND_EXIT_CODE);
}

void ERROR_EXIT(TextIn message, int exit_code, int listing_switch) {
    const std::string text = " *** Error(" + std::to_string(exit_code) + ") : " +
                             std::string(trim_right(message.view()));
    // Standard error gets the message whatever the switch says; a switch other than 1 leaves the
    // listing without it.
    put(ERROR_UNIT, text);
    if (listing_switch == 1) {
        empty_records(1);
        put(text);
        empty_records(1);
    }
    EXIT_RUN(exit_code);
}

int INT_TO_LEFT_TEXT(int value, TextField text, int& length) {
    return place_left(std::to_string(value), text, length);
}

int INT_TO_ZERO_PADDED_TEXT(int value, int digits, TextField text, int& length) {
    std::string magnitude = std::to_string(value);
    const bool negative = value < 0;
    // Taking the sign off the text instead of negating the value keeps the smallest int from
    // overflowing.
    if (negative) magnitude.erase(0, 1);
    // A width the text cannot hold cannot be met: no zeros beyond the text are made.
    const std::size_t want = static_cast<std::size_t>(std::max(digits, 0));
    // Checked before padding, so a huge digits value does not build a huge string: digits = 9 in a
    // text of 6 gives "******".
    if (want > text.size()) {
        text.fill('*');
        length = static_cast<int>(text.size());
        return length;
    }
    if (magnitude.size() < want) magnitude.insert(0, want - magnitude.size(), '0');
    // The sign comes on top of the digit count: -7 with 3 digits gives "-007", length 4, and
    // asterisks in a text of 3. A value with more digits than asked keeps them all.
    return place_left((negative ? "-" : "") + magnitude, text, length);
}

void DEBUG_BANNER_REAL(TextIn name, float value) { banner(name, real_value(value, "(F14.6)", 14), 25); }

void DEBUG_BANNER_INT(TextIn name, int value) { banner(name, int_value(value), 50); }

void DEBUG_RULE(std::optional<std::string_view> pattern, std::optional<int> count) {
    // A given pattern is cut to ten bytes, not ten characters, and then loses its trailing blanks.
    // A blank pattern therefore leaves an empty record.
    const std::string_view p = pattern ? trim_right(pattern->substr(0, 10)) : SHADE;
    std::string rule(INDENT);
    for (int k = 0; k < count.value_or(70); ++k) rule += p;
    empty_records(1);
    put(rule);
}

void DEBUG_ITEM_TEXT(TextIn text) { item(trim_right(text.view())); }

void DEBUG_ITEM_REAL(TextIn name, float value) { item(name_equals(name, real_value(value, "(F14.6)", 14))); }

void DEBUG_ITEM_INT(TextIn name, int value) { item(name_equals(name, int_value(value))); }

void DEBUG_ITEM_FLAG(TextIn name, bool value) { item(name_equals(name, value ? "T" : "F")); }

void DEBUG_ITEM_REAL_VALUE(float value) { item(real_value(value, "(F25.7)", 25)); }

void DEBUG_HEADER(int n, const TextList& lines, std::optional<std::string_view> routine) {
    empty_records(1);
    std::string rule(INDENT);
    for (int k = 0; k < 50; ++k) rule += SHADE;
    put(rule);
    if (routine) put(std::string(INDENT) + "Debugging in: " + std::string(*routine));
    const int m = line_count(n, lines);
    for (int i = 1; i <= m; ++i) put(std::string(INDENT) + line(lines, i));
    empty_records(2);
}

namespace runtime {

namespace {
int limit_errors = 0;
}  // namespace

int limit_errors_written() { return limit_errors; }
void clear_limit_errors() { limit_errors = 0; }

void write_limit_error(std::string_view table, int limit, int index) {
    // Counted before the write, so the run is marked as failed whatever becomes of the record.
    ++limit_errors;
    int input = 0, print = 0;
    PUTGET_UNITS(2, input, print);
    std::string text = " *** ERROR: " + std::string(table) + " exceeds its limit of " + std::to_string(limit);
    // Index 0, the default, means that no index applies, so the text ends after the limit.
    if (index > 0) text += ", index " + std::to_string(index);
    put(print, text);
}

}  // namespace runtime
