// Report lines of the data handling system.
#include "database/vur/vur_report.hpp"

#include <algorithm>
#include <cstring>

#include "database/vur/message_log.hpp"
#include "database/vur/vur_words.hpp"
#include "platform/iostat_text.hpp"
#include "shell/word_file_layer.hpp"

namespace vur {

int print(std::string_view fmt, fio::Items items) { return fio::write_fmt(print_unit(), fmt, items); }

void print_empty(int n) {
    for (int i = 0; i < n; ++i) fio::write_fmt(print_unit(), "(A)", {fio::Item("")});
}

std::string message_line(std::string_view fmt, fio::Items items) {
    // The line starts blank so that columns the format does not reach stay blank, and the later
    // resize restores exactly 131 characters whatever length the write left.
    std::string line(MESSAGE_LINE_LENGTH, ' ');
    fio::write_internal(line, MESSAGE_LINE_LENGTH, fmt, items);
    line.resize(MESSAGE_LINE_LENGTH, ' ');
    return line;
}

void print_line(std::string& line) { PRINT_LINE(std::span<char>(line.data(), line.size())); }

void report_line(std::string_view header, std::string& line, bool stars) {
    if (!header.empty()) print("(A)", header);
    CMSG00(line);
    // The marker replaces exactly five characters, so the length holds. It goes in after CMSG00
    // was handed the line, which is why the log receives columns 1 to 5 as the caller wrote them.
    if (stars) line.replace(0, 5, " *** ");
    print_line(line);
}

void report_errno_text(int error_number) {
    char text[126];
    ErrnoTextPadded(error_number, std::span<char>(text, sizeof text));
    // Without a NUL in the buffer the search ends at its end and all 126 characters are used.
    const std::size_t n = static_cast<std::size_t>(std::find(text, text + sizeof text, '\0') - text);
    std::string line = std::string(5, ' ') + std::string(text, n);
    CMSG00(line);
    print_line(line);
}

void report_iostat_text(int iostat, bool trimmed) {
    std::string text(126, ' ');
    IOSTAT_TEXT(iostat, text);
    std::string line = std::string(5, ' ') + text;
    // For an all-blank text the search gives npos, and npos + 1 wraps to 0, leaving an empty line.
    if (trimmed) line.erase(line.find_last_not_of(' ') + 1);
    CMSG00(line);
    print_line(line);
}

}  // namespace vur
