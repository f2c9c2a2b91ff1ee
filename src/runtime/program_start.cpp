// Program start-up and close-down.
#include "runtime/program_start.hpp"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/fortran_io.hpp"
#include "platform/table.hpp"
#include "runtime/dates.hpp"
#include "runtime/files.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_field.hpp"
#include "shell/entry.hpp"
#include "shell/system_services.hpp"

namespace {

// Shows the two lines of a failed open (the first also in batch runs when asked) and ends the run.
[[noreturn]] void open_failed(std::string_view name, std::size_t length, int iostat, bool first_always) {
    std::string message = "Error opening " + std::string(name);
    message.resize(length, ' ');
    const bool batch = IS_BATCH();
    if (first_always || !batch) ShowMessageBox(102, message);
    tuvel::put_field(std::span<char>(message), "");
    IOSTAT_TEXT(iostat, std::span<char>(message));
    if (!batch) ShowMessageBox(102, message);
    EXIT_RUN(1);
}

std::optional<std::string> scratch_prefix;

// A file name setting ("INPNAME", "OUTNAME") without its trailing blanks.
std::string file_setting(std::string_view name) {
    std::string value(256, ' ');
    PUTGET_SETTING("GET", name, value);
    return std::string(tuvel::trim_right(value));
}

// The file the listing goes to: "OUTNAME", or the program name + ".MLG" when it is blank;
// nothing for "NOOPEN".
std::optional<std::string> listing_file(std::string_view NAME) {
    const std::string outname = file_setting("OUTNAME");
    if (outname.empty()) return std::string(tuvel::trim_right(NAME)) + ".MLG";
    if (outname == "NOOPEN") return std::nullopt;
    return outname;
}

// A listing that names the command input (the same file by any path, a link or a second name)
// would move the input aside and empty it: the run ends as a duplicate open of the input,
// before either file is touched.
void refuse_listing_over_input(std::string_view NAME) {
    const std::string input = file_setting("INPNAME");
    const std::optional<std::string> listing = listing_file(NAME);
    if (input.empty() || !listing) return;
    struct stat in {}, out {};
    if (::stat(input.c_str(), &in) != 0 || ::stat(listing->c_str(), &out) != 0) return;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) open_failed(input, 256, fio::IOS_DUPLICATE_FILE, true);
}

}  // namespace

void PROGRAM_START(std::string_view NAME, std::string_view TITLE, std::string_view VERSION,
                   std::string_view UPDATE, std::string_view NOTES, std::string_view BUILD_DATE,
                   std::string_view MODE, bool& STATUS) {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    // The input is opened first: an input that cannot be read, or a listing that would replace
    // it, ends the run before an earlier listing is moved aside.
    refuse_listing_over_input(NAME);
    OPEN_INPUT_FILE(NAME, input_unit);
    OPEN_MESSAGE_LOG(NAME, print_unit);
    FRONT_PAGE(print_unit, NAME, TITLE, VERSION, UPDATE, NOTES, BUILD_DATE, MODE);
    STATUS = true;
}

void OPEN_MESSAGE_LOG(std::string_view NAME, int PRINT_UNIT) {
    const std::optional<std::string> listing = listing_file(NAME);
    if (!listing) return;
    const std::string& file = *listing;
    if (!file_setting("OUTNAME").empty()) {
        fio::InquireInfo info;
        if (fio::inquire_file(file, info) == fio::IOS_OK && info.opened) return;
    }
    int iostat = 0;
    OPEN_PRINT_FILE(PRINT_UNIT, " ", file, " ", "NEW", iostat);
    if (iostat != 0) open_failed(file, 90, iostat, false);
}

void OPEN_INPUT_FILE(std::string_view /*NAME*/, int INPUT_UNIT) {
    const std::string name = file_setting("INPNAME");
    if (name.empty()) return;
    int iostat = 0;
    OPEN_FILE(INPUT_UNIT, " ", name, " ", "READ", "FORMATTED", iostat);
    if (iostat != 0) open_failed(name, 256, iostat, true);
}

void PROGRAM_STOP(std::string_view /*NAME*/) {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    fio::InquireInfo listing;
    fio::inquire_unit(print_unit, listing);
    int iostat = 0;
    CLOSE_UNIT(print_unit, iostat);
    // A listing that did not reach its file cannot carry its own error: the line goes to standard
    // error, and the run cannot end as a success.
    if (iostat != 0 && listing.opened) {
        runtime::report_unwritten_file("listing", listing.name.empty() ? "standard output" : listing.name, iostat);
        SET_OUTPUT_LOST();
    }
    tuvel::FText<90> inpfile;
    PUTGET_SETTING("GET", "INPFILE", inpfile);
    if (!inpfile.trimmed().empty()) CLOSE_UNIT(input_unit, iostat);
}

std::string BUILD_SCRATCH_PREFIX(std::string_view tmpdir, std::string_view user, int pid) {
    std::string prefix(tuvel::trim_right(tmpdir));
    if (!prefix.empty()) prefix += '/';
    const std::string_view u = tuvel::trim_right(user);
    prefix += u.empty() ? std::string_view("TMP") : u;
    std::string digits;
    fio::write_internal(digits, 4, "(I4.4)", {pid % 10000});
    prefix += digits;
    if (prefix.size() > 80) prefix.resize(80);
    return prefix;
}

void SCRATCH_PREFIX(std::span<char> TEXT) {
    if (!scratch_prefix) {
        tuvel::FText<255> tmpdir;
        tuvel::FText<20> user;
        int pid = 0;
        GET_ENVIRONMENT("TMPDIR", tmpdir);
        USER_NAME(user);
        GetProcessIdByRef(pid);
        scratch_prefix = BUILD_SCRATCH_PREFIX(tmpdir.view(), user.view(), pid);
    }
    tuvel::put_field(TEXT, *scratch_prefix);
}

void RESET_SCRATCH_PREFIX() { scratch_prefix.reset(); }
