/*
 * Turns command line options into shared run state and tests whether the paths the run will build
 * stay within PATH_LIMIT. GET_FILE_OPTIONS settles the input and listing names and leaves a mark
 * in RUN_OPTION_STATE when a value is refused; CHECK_INPUT_FILE_EXISTS reads that mark, so it has
 * to come later. GET_RUN_OPTIONS stores the debug, load and segment options and ends the run on a
 * bad debug or load value. CHECK_WORK_PATHS reads the working directory afresh before it measures,
 * while CHECK_FILE_NAME_PATHS relies on the file prefixes and RUN_CONTROL being filled already.
 */
#include "frame/run_options.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "state/run/file_prefixes.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/settings.hpp"
#include "runtime/timing.hpp"
#include "shell/arguments.hpp"
#include "shell/entry.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/path_limits.hpp"


namespace tuvel {

namespace {

// Drops trailing blanks only, since fixed-length text is padded with them; blanks inside a name
// still count, and an all-blank text gives 0.
int trimmed_length(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return static_cast<int>(n);
}

// Lines of an option's error block, written to the listing.
void write_lines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) fio::write(6, "(A)", line);
}

// Reads an integer list-directed from an option value; false on a read error.
bool read_integer(const FText<50>& value, int& result) {
    // Reading goes through a local so that a failed read leaves the caller's switch as it was;
    // LOADBUO relies on this when it tries letters after a number.
    int v = 0;
    if (fio::read_list_internal(value.view(), {fio::Item(v)}) != 0) return false;
    result = v;
    return true;
}

}  // namespace

std::string UPPER_CASE_TEXT(std::string_view text, int length) {
    // The length is clamped to 0 up to the size of the text, so callers may pass the full field
    // width: "abc" with length 50 gives "ABC", and a negative length gives an empty string.
    std::string s(text.substr(0, static_cast<std::size_t>(std::clamp<long>(length, 0, static_cast<long>(text.size())))));
    // Only the letters a to z change; digits, signs and bytes outside ASCII pass through.
    for (char& c : s) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string LOWER_CASE_TEXT(std::string_view text, int length) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::clamp<long>(length, 0, static_cast<long>(text.size())))));
    for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void GET_FILE_OPTIONS() {
    // A value the lookup refuses as too long for the name field is not silently replaced by the
    // default: the run then ends as without a command input file, or, for the listing, before
    // any file is opened or moved (AppMain).
    FText<50> value;
    int status = 0;
    RUN_OPTION_STATE.INPUT_REFUSED = 0;
    LISTING_CONTROL.INPUT_NAME.assign("Tuvel.inp");
    // INPUT is tried before its short form INP and the first accepted value wins. Any status other
    // than 0 and -4 moves on to the next name, and the default set above stays if neither is
    // given.
    for (const char* option : {"INPUT", "INP"}) {
        GetTextArgByRef(option, value, status);
        if (status == 0) {
            LISTING_CONTROL.INPUT_NAME = value;
            break;
        }
        if (status == -4) {
            // The blank name and the flag go together: the flag makes CHECK_INPUT_FILE_EXISTS
            // report a missing file without looking at the disk.
            LISTING_CONTROL.INPUT_NAME.assign("");
            RUN_OPTION_STATE.INPUT_REFUSED = -1;
            break;
        }
    }
    LISTING_CONTROL.LISTING_NAME.assign("Tuvel.lis");
    RUN_OPTION_STATE.OUTPUT_REFUSED.assign("");
    for (const char* option : {"OUTPUT", "OUT"}) {
        GetTextArgByRef(option, value, status);
        if (status == 0) {
            LISTING_CONTROL.LISTING_NAME = value;
            break;
        }
        if (status == -4) {
            // Keeps the name of the option that was refused, not its value; LISTING_NAME still
            // holds the default at this point.
            RUN_OPTION_STATE.OUTPUT_REFUSED.assign(option);
            break;
        }
    }
}

void GET_RUN_OPTIONS() {
    RunOptionStateBlock& ro = RUN_OPTION_STATE;
    FText<50> value;
    int status = 0;
    // Captures value by reference, so the line shows whichever option was looked up last and must
    // be built before the next lookup.
    const auto value_line = [&value] { return "     Value specified: " + value.trimmed(); };

    GetTextArgByRef("DEBUG", value, status);
    if (status == 0) {
        // The whole value has to be T or t; a longer word such as TRUE takes the error branch.
        if (FText<50>(UPPER_CASE_TEXT(value.view(), 50)) == "T") {
            ro.DEBUG = -1;
        } else {
            write_lines({" *** ERROR: Incorrect value for DEBUG command line parameter", value_line(),
                         "     Possible values:", "       T|t - turn on debugging features", ""});
            ro.DEBUG_ERROR = -1;
        }
    }

    // Each failing load option overwrites this code, so bad LOADMOR and LOADBUO values together
    // leave -2. The exit test below needs only the sign: neither code is ever set above zero here,
    // so a negative sum means at least one error.
    ro.LOAD_OPTION_ERROR = 0;
    GetTextArgByRef("LOADMOR", value, status);
    if (status == 0 && !read_integer(value, LOAD_SWITCHES.SLOT(SLOT_LOADMOR))) {
        write_lines({" *** ERROR: Incorrect value for LOADMOR command line parameter", value_line(),
                     "     Possible values:", "       0 - no loads due to wave & current action", ""});
        ro.LOAD_OPTION_ERROR = -1;
    }

    GetTextArgByRef("LOADBUO", value, status);
    // The value is tried as a number first and as a letter only if that fails: "3" and "m" both
    // store 3, while "s" stores 2.
    if (status == 0 && !read_integer(value, LOAD_SWITCHES.SLOT(SLOT_LOADBUO))) {
        const FText<50> upper(UPPER_CASE_TEXT(value.view(), 50));
        if (upper == "S") {
            LOAD_SWITCHES.SLOT(SLOT_LOADBUO) = 2;
        } else if (upper == "M") {
            LOAD_SWITCHES.SLOT(SLOT_LOADBUO) = 3;
        } else {
            write_lines({" *** ERROR: Incorrect value for LOADBUO command line parameter", value_line(),
                         "     Possible values:", "       0      - no loads due to buoyancy",
                         "       2 or S - no loads due to marine growth buoyancy",
                         "       3 or M - no loads due steel buoyancy", ""});
            ro.LOAD_OPTION_ERROR = -2;
        }
    }

    GetTextArgByRef("LOADWEIGHT", value, status);
    if (status == 0 && !read_integer(value, LOAD_SWITCHES.SLOT(SLOT_LOADWEIGHT))) {
        write_lines({" *** ERROR: Incorrect value for LOADWEIGHT command line parameter", value_line(),
                     "     Possible values:", "       0 - no loads due to marine growth weight", ""});
        ro.LOAD_OPTION_ERROR = -3;
    }

    GetTextArgByRef("LOADWIND", value, status);
    if (status == 0 && !read_integer(value, LOAD_SWITCHES.SLOT(SLOT_LOADWIND))) {
        write_lines({" *** ERROR: Incorrect value for LOADWIND command line parameter", value_line(),
                     "     Possible values:", "       0 - no loads due to wind", ""});
        ro.LOAD_OPTION_ERROR = -3;
    }

    // A bad option ends the run once all of them have been reported.
    if (ro.LOAD_OPTION_ERROR + ro.DEBUG_ERROR < 0) EXIT_RUN(3);

    int number = 0;
    // This lookup comes after the exit test, so a bad SWITCH value is reported and its status
    // kept, but the run goes on. A positive status is stored without a message.
    GetIntArgByRef("SWITCH", number, status);
    if (status == 0) {
        LOAD_SWITCHES.SLOT(SLOT_SWITCH) = number;
    } else {
        ro.SWITCH_STATUS = status;
        if (status < 0) write_lines({" *** ERROR: Incorrect value for ARG_switch command line parameter"});
    }

    GetIntArgByRef("NUM_SEG", number, status);
    if (status == 0) {
        ro.NUM_SEG = number;
    } else {
        // No message is written here; the status is kept in place of the number for later use.
        ro.NUM_SEG_STATUS = status;
    }
}

bool READ_WORKING_DIRECTORY() {
    // The directory must fit the 260-character buffer; a longer one is never cut.
    std::array<char, 4096> buffer{};
    // The limit is taken from the field itself, so the test follows the field if its size changes.
    // A null return from getcwd also counts as not fitting, and it is tested first because the
    // buffer may then hold no valid text.
    const bool fits = getcwd(buffer.data(), buffer.size()) != nullptr &&
                      std::string_view(buffer.data()).size() <= FileSettingsBlock{}.WORKDIR.length();
    FILE_SETTINGS.WORKDIR = fits ? std::string_view(buffer.data()) : std::string_view();
    // One more than the trimmed length: a directory of 7 characters stores 8. On failure the name
    // is blank and the length 0, so no earlier directory remains.
    FILE_SETTINGS.WORKDIR_LENGTH = fits ? trimmed_length(FILE_SETTINGS.WORKDIR.view()) + 1 : 0;
    return fits;
}

// Returns 0 when the paths fit and -1 when they do not, with no access to files or shared state.
int WORK_PATHS_STATUS(int P, int W, bool listing_exists) {
    if (P + W + 8 > PATH_LIMIT) return -1;
    // With P of 6 or more, the sum just tested is at least W + 14, so the listing test below is
    // already met. A shorter prefix needs its own test: P = 4 and W = PATH_LIMIT - 13 pass the
    // first sum with one to spare, but W + 14 is one too long.
    if (P >= 6) return 0;
    if (listing_exists) return W + 14 > PATH_LIMIT ? -1 : 0;
    return 0;
}

void CHECK_WORK_PATHS(int& status) {
    status = 0;
    // Has to come first, because the length used in the rule below belongs to the directory read
    // here.
    if (!READ_WORKING_DIRECTORY()) {
        status = -1;
        return;
    }
    FText<100> prefix;
    SCRATCH_PREFIX(prefix.c);
    fio::InquireInfo info;
    const FText<12> listing("tuvel.lis");
    fio::inquire_file(listing.trimmed(), info);
    status = WORK_PATHS_STATUS(trimmed_length(prefix.view()), WORKING_DIRECTORY_LENGTH(), info.exists);
}

void CHECK_INPUT_FILE_EXISTS(int& missing) {
    if (RUN_OPTION_STATE.INPUT_REFUSED != 0) {
        missing = -1;
        return;
    }
    fio::InquireInfo info;
    fio::inquire_file(LISTING_CONTROL.INPUT_NAME.trimmed(), info);
    missing = info.exists ? 0 : -1;
}

void CHECK_FILE_NAME_PATHS(int& status) {
    status = 0;
    const int M = trimmed_length(FILE_PREFIXES.FMOD.view());
    // Number of digits of ISETOP, which take up room in the file name: 7 counts 1 and 12 counts 2.
    const int N = static_cast<int>(std::to_string(RUN_CONTROL.ISETOP).size());
    const int W = WORKING_DIRECTORY_LENGTH();
    // With M = 8, ISETOP = 12 and W = 100 the sum is 8 + 2 + 5 + 100 + 1 = 116, which is compared
    // with PATH_LIMIT.
    if (M + N + 5 + W + 1 > PATH_LIMIT) {
        status = -1;
        return;
    }
    const int L = std::max(M, trimmed_length(FILE_PREFIXES.FWAV.view()));
    // The second name is measured only when the FWAV prefix is the longer one; it takes one more
    // character when OPTI(15) is 1.
    if (L > M) {
        const int B = L + N + 5 + (RUN_CONTROL.OPTI(15) == 1 ? 1 : 0);
        if (B + W + 1 > PATH_LIMIT) {
            status = -1;
            return;
        }
    }
    // Uses the longer of the two prefixes, so one test covers both.
    if (RUN_CONTROL.OPTI(9) == 2) status = L + 15 + W + 1 > PATH_LIMIT ? -1 : 0;
}

}  // namespace tuvel
