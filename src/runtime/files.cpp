#include "runtime/files.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/settings.hpp"
#include "shell/entry.hpp"
#include "shell/system_services.hpp"

using tuvel::ftext_equal;
using tuvel::TextField;
using tuvel::TextIn;

namespace {

// Status numbers of the open refusals.
constexpr int IOS_FILE_NAME = 43;      // FILE NAME SPECIFICATION ERROR
constexpr int IOS_OPEN_KEYWORD = 45;   // KEYWORD VALUE ERROR IN OPEN STATEMENT

// One row of the status-word table.
struct StatusWord {
    std::string_view word;
    std::string_view status;  // open status
    bool uses_name;
    bool keep_old;            // move an existing file to ".bak" first
};
constexpr std::array<StatusWord, 7> STATUS_WORDS = {{
    {"OLD", "OLD", true, false},
    {"READ", "OLD", true, false},
    {"APPEND", "OLD", true, false},
    {"NEW", "NEW", true, true},
    {"PRINT", "NEW", true, true},
    {"SCRATCH", "SCRATCH", false, false},
    {"UNKNOWN", "UNKNOWN", true, false},
}};

// The status-word table's row, or null.
const StatusWord* find_status_word(TextIn word) {
    for (const StatusWord& row : STATUS_WORDS)
        if (ftext_equal(word.view(), row.word)) return &row;
    return nullptr;
}

std::string trimmed(TextIn t) { return std::string(t.trimmed()); }

// The I/O status text of the status ("    21:DUPLICATE FILE SPECIFICATIONS": the number in six
// columns).
std::string iostat_line(int iostat) {
    std::string text(80, ' ');
    IOSTAT_TEXT(iostat, std::span<char>(text));
    return std::string(TextIn(text).trimmed());
}

// Lines on the listing, when it is open on a file.
void write_listing_lines(std::initializer_list<std::string> lines) {
    fio::InquireInfo listing;
    fio::inquire_unit(6, listing);
    if (!listing.opened || listing.name.empty()) return;
    for (const std::string& line : lines) fio::write(6, "(A)", line);
}

// Form and record length: "UNFORMATTED=512" gives UNFORMATTED and 512.
void split_form(TextIn form, std::string& kind, int& recl) {
    std::string f = trimmed(form);
    recl = 0;
    if (const std::size_t eq = f.find('='); eq != std::string::npos) {
        std::string digits = f.substr(eq + 1);
        const std::size_t a = digits.find_first_not_of(' ');
        digits = a == std::string::npos ? std::string() : digits.substr(a);
        int value = 0;
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc() && p != digits.data()) recl = value;
        f.erase(eq);
        f = std::string(TextIn(f).trimmed());
    }
    if (f == "IEEE-UNFORMATTED") f = "UNFORMATTED";
    kind = f;
}

// What stands at the path of a new file, which decides what the open does with it.
enum class Existing {
    None,       // nothing (or a link to nothing): the file is created
    Regular,    // a regular file, or a link to one: kept as ".bak", a new file made
    Stream,     // a character device, FIFO or socket: written to as it is
    Standard,   // the regular file behind a standard stream (/dev/stdout redirected): written after
                // what it holds
    Other,      // a directory or any other kind: never renamed, the open fails
};

// Whether the file is the one behind the process's standard input, output or error (as
// /dev/stdout is when the output is redirected to a file).
bool is_standard_stream(const struct stat& file) {
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino) return true;
    }
    return false;
}

Existing existing_kind(const std::string& full) {
    struct stat link {};
    if (::lstat(full.c_str(), &link) != 0) return Existing::None;
    struct stat target {};
    if (::stat(full.c_str(), &target) != 0) return S_ISLNK(link.st_mode) ? Existing::None : Existing::Other;
    if (S_ISREG(target.st_mode)) return is_standard_stream(target) ? Existing::Standard : Existing::Regular;
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode)) return Existing::Stream;
    return Existing::Other;
}

// Keeps the earlier version of a new file as name + ".bak" (a link is moved, never its target);
// a failed rename ends the run, named with the system's reason on standard error in every run
// mode.
void keep_earlier_version(const std::string& full) {
    int status = 0;
    RENAME_FILE(full, full + ".bak", status);
    if (status != -1) return;
    const int err = errno;
    ShowMessageBox(102, "RENAME FILE as .BAK FAILED: " + full + (err != 0 ? ": " + std::string(std::strerror(err)) : ""));
    EXIT_RUN(1);
}

}  // namespace

void REPORT_OPEN_FAILURE(std::string_view name, int iostat, int err) {
    std::string line = "Error opening " + std::string(name);
    if (err != 0) line += ": " + std::string(std::strerror(err));
    ShowMessageBox(102, line);
    ShowMessageBox(102, iostat_line(iostat));
}

void OPEN_FILE(int unit, TextIn directory, TextIn name, TextIn extension, TextIn status_word,
               TextIn form, int& iostat) {
    const std::string full = trimmed(directory) + trimmed(name) + trimmed(extension);
    std::string kind;
    int recl = 0;
    split_form(form, kind, recl);

    errno = 0;
    const StatusWord* row = find_status_word(status_word);
    if (!row) {
        iostat = IOS_OPEN_KEYWORD;
        return;
    }
    if (row->uses_name && full.size() > static_cast<std::size_t>(FULL_NAME_LIMIT)) {
        runtime::write_limit_error("FULL FILE NAME", FULL_NAME_LIMIT);
        iostat = IOS_FILE_NAME;
        errno = ENAMETOOLONG;
        return;
    }
    // A new file that is the file of another open unit (the listing named as a loads file, say)
    // ends the run before anything is moved aside: the rename would move the open file to ".bak"
    // over the earlier version it was to keep.
    if (row->keep_old && !full.empty()) {
        fio::InquireInfo info;
        if (fio::inquire_file(full, info) == fio::IOS_OK && info.opened && info.unit != unit) {
            REPORT_OPEN_FAILURE(full, fio::IOS_DUPLICATE_FILE, 0);
            write_listing_lines({" *** ERROR: " + full + " is the file of unit " + std::to_string(info.unit) +
                                     ", which the run has open",
                                 " *** " + iostat_line(fio::IOS_DUPLICATE_FILE).substr(4)});
            EXIT_RUN(1);
        }
    }
    // Outside input names the path of a new file: only a regular file is moved aside; a device,
    // FIFO, socket or the file behind a standard stream is written to as it stands, and a
    // directory is never touched.
    std::string open_status(row->status);
    std::string action;
    std::string position = "ASIS";
    if (row->keep_old && !full.empty()) {
        const Existing existing = existing_kind(full);
        switch (existing) {
            case Existing::None: break;
            case Existing::Regular:
                // A file the run may not write is refused, not moved aside.
                if (::access(full.c_str(), W_OK) != 0) {
                    iostat = fio::IOS_ACCESS_DENIED;
                    return;
                }
                keep_earlier_version(full);
                break;
            case Existing::Stream:
            case Existing::Standard:
                open_status = "OLD";
                action = "WRITE";
                if (existing == Existing::Standard) position = "APPEND";
                break;
            case Existing::Other: {
                struct stat st {};
                errno = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : 0;
                iostat = fio::IOS_OPEN_FAILED;
                return;
            }
        }
    }

    fio::OpenOptions options;
    if (row->uses_name) options.file = full;
    options.status = open_status;
    options.action = action;
    options.form = kind;
    options.access = "SEQUENTIAL";
    options.recl = recl > 0 ? recl : 0;
    if (row->word == "READ") options.action = "READ";
    options.position = position;
    if (row->word == "APPEND") options.position = "APPEND";
    iostat = fio::open_unit(unit, options);
    if (iostat == 0 && options.position != "APPEND") fio::rewind_unit(unit);
}

void OPEN_SEQ_FILE(int unit, TextIn directory, TextIn name, TextIn extension, TextIn status_word,
                   TextIn form, int& iostat) {
    OPEN_FILE(unit, directory, name, extension, status_word, form, iostat);
}

void OPEN_SEQ_READ(int unit, TextIn directory, TextIn name, TextIn extension, TextIn status_word,
                   TextIn form, int& iostat) {
    const TextIn word = ftext_equal(status_word.view(), "OLD") ? TextIn("READ") : status_word;
    OPEN_FILE(unit, directory, name, extension, word, form, iostat);
}

void OPEN_PRINT_FILE(int unit, TextIn directory, TextIn name, TextIn extension, TextIn status_word,
                     int& iostat) {
    const TextIn word = ftext_equal(status_word.view(), "NEW") ? TextIn("PRINT") : status_word;
    OPEN_FILE(unit, directory, name, extension, word, "FORMATTED", iostat);
}

void CLOSE_UNIT(int unit, int& iostat) { CLOSE_FILE_UNIT(unit, iostat); }

// Closing a unit that is not connected is no error (status 0).
void CLOSE_FILE_UNIT(int unit, int& iostat) { iostat = fio::close_unit(unit); }

void CLOSE_UNIT_2(int unit, int& iostat) { CLOSE_FILE_UNIT(unit, iostat); }

void CLOSE_UNIT_3(int unit, int& iostat) { CLOSE_FILE_UNIT(unit, iostat); }

void RENAME_FILE(TextIn old_name, TextIn new_name, int& status) {
    const std::string from = trimmed(old_name);
    const std::string to = trimmed(new_name);
    if (from.size() > static_cast<std::size_t>(FULL_NAME_LIMIT) ||
        to.size() > static_cast<std::size_t>(FULL_NAME_LIMIT)) {
        status = -2;
        return;
    }
    RemoveRenameByRef(from.c_str(), static_cast<int>(from.size()), to.c_str(),
                      static_cast<int>(to.size()), status);
}

void PUT_FILE_IDENT(TextIn /*request*/, TextIn /*file_class*/, TextIn /*prefix*/, TextIn /*name*/) {}
