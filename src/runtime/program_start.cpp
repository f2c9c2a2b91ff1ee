// Program start-up and close-down.
#include "runtime/program_start.hpp"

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

}  // namespace

void PROGRAM_START(std::string_view NAME, std::string_view TITLE, std::string_view VERSION,
                   std::string_view UPDATE, std::string_view NOTES, std::string_view BUILD_DATE,
                   std::string_view MODE, bool& STATUS) {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    OPEN_MESSAGE_LOG(NAME, print_unit);
    OPEN_INPUT_FILE(NAME, input_unit);
    FRONT_PAGE(print_unit, NAME, TITLE, VERSION, UPDATE, NOTES, BUILD_DATE, MODE);
    STATUS = true;
}

void OPEN_MESSAGE_LOG(std::string_view NAME, int PRINT_UNIT) {
    tuvel::FText<90> outname;
    PUTGET_SETTING("GET", "OUTNAME", outname);
    int iostat = 0;
    std::string file;
    if (outname.trimmed().empty()) {
        file = std::string(tuvel::trim_right(NAME)) + ".MLG";
        OPEN_PRINT_FILE(PRINT_UNIT, " ", file, " ", "NEW", iostat);
    } else if (outname == "NOOPEN") {
        return;
    } else {
        file = outname.trimmed();
        fio::InquireInfo info;
        if (fio::inquire_file(file, info) == fio::IOS_OK && info.opened) return;
        OPEN_PRINT_FILE(PRINT_UNIT, " ", file, " ", "NEW", iostat);
    }
    if (iostat != 0) open_failed(file, 90, iostat, false);
}

void OPEN_INPUT_FILE(std::string_view /*NAME*/, int INPUT_UNIT) {
    std::string inpname(256, ' ');
    PUTGET_SETTING("GET", "INPNAME", inpname);
    const std::string name(tuvel::trim_right(inpname));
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
