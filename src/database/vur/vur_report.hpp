#pragma once
// Report lines of the data handling system: lines on the print unit IW and the 131-character
// message lines that go to the library message log (CMSG00) and the print line (PRINT_LINE).
#include <string>
#include <string_view>

#include "platform/fortran_io.hpp"

namespace vur {

inline constexpr std::size_t MESSAGE_LINE_LENGTH = 131;

// One formatted write on the print unit IW.
int print(std::string_view fmt, fio::Items items);
template <class... A>
int print(std::string_view fmt, const A&... a) { return print(fmt, fio::Items{fio::Item(a)...}); }
// n empty lines on IW.
void print_empty(int n);

// A blank 131-character message line with the formatted items written from column 1.
std::string message_line(std::string_view fmt, fio::Items items);
template <class... A>
std::string message_line(std::string_view fmt, const A&... a) {
    return message_line(fmt, fio::Items{fio::Item(a)...});
}

// PRINT_LINE of a message line held in a string (the line is blank afterwards).
void print_line(std::string& line);

// The usual report of a message line: header (when not empty) on IW, the line to CMSG00, then,
// with stars, columns 1 to 5 set to " *** ", and the line to PRINT_LINE (which blanks it).
void report_line(std::string_view header, std::string& line, bool stars);
// The line holding the system's text for an error number from column 6, cut at its end,
// to CMSG00 and PRINT_LINE.
void report_errno_text(int error_number);
// The line holding the run time's text for an I/O status from column 6 (126 characters,
// trimmed when asked), to CMSG00 and PRINT_LINE.
void report_iostat_text(int iostat, bool trimmed);

}  // namespace vur
