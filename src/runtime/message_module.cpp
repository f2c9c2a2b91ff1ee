// The message module of the libraries.
#include "runtime/message_module.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "model/windup.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_field.hpp"
#include "runtime/text_utils.hpp"
#include "runtime/timing.hpp"
#include "shell/entry.hpp"
#include "shell/text_windows.hpp"

namespace {

constexpr int NLINES = 24;
constexpr int NCOLS = 80;
constexpr int NBUF = NLINES * NCOLS;

// The text of the message buffer and the flags around it. The number of lines in use and the scan
// position live in MESSAG_STATE, so the two blocks must be reset together, as RESET_MESSAGE_MODULE
// does.
struct ModulePrivate {
    std::array<char, NBUF> buffer;       // 24 lines of 80 characters, line after line
    bool initialised = false;            // set by MESSAG through MSGICK(0)
    int continuation = -1;               // 0: the next MSG_ILLEGAL_USE report continues the run
    std::array<std::array<char, NCOLS>, NLINES> window_lines{};  // lines stored for the Message window
    int window_count = 0;
    bool unit_asked = false;             // WRITE_LINES_IF_OPEN has asked whether its unit is open
    // Means something only once unit_asked is true.
    bool unit_open = false;

    // Lines are handled as blank-padded fields, so unused places must hold blanks, not zero bytes.
    ModulePrivate() {
        buffer.fill(' ');
        for (auto& l : window_lines) l.fill(' ');
    }
};
ModulePrivate state;

// Field last located by FINDLC.
struct FieldState {
    int line = 0, first_column = 0, width = 0, digits = 0;
    char letter = ' ';
    int after = 0;
};
FieldState field;

std::span<char> line_of(int i) { return std::span<char>(state.buffer.data() + (i - 1) * NCOLS, NCOLS); }

std::string trimmed(std::span<const char> s) { return std::string(tuvel::trim_right(tuvel::field_view(s))); }

// A report after which the run continues.
void report(std::string_view routine, std::string_view text, int value) {
    // The first call prints nothing and sets continuation to 0; the second prints, sees the 0 and
    // puts -1 back. Without the first call the second would end the run.
    MSG_ILLEGAL_USE("NO ABORT", "", 0);
    MSG_ILLEGAL_USE(routine, text, value);
}

// Step 1 of MSGPUT and MSGOPR: a full buffer is reported and emptied.
void make_room(std::string_view routine) {
    if (MESSAG_STATE.lines_in_use >= NLINES) {
        // The report prints the buffer, so it has to come before MSG_CLEAR or the lines would be
        // lost.
        report(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", MESSAG_STATE.lines_in_use);
        MSG_CLEAR();
    }
}

// The next line, blank-padded; false when the buffer is full.
bool add_line(std::string_view text) {
    if (MESSAG_STATE.lines_in_use >= NLINES) return false;
    // The raised count is also the number of the line to fill.
    ++MESSAG_STATE.lines_in_use;
    tuvel::put_field(line_of(MESSAG_STATE.lines_in_use), text);
    return true;
}

bool is_layout_letter(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// The level (0..10) a counter index stands for.
int clamp_level(int level) { return std::clamp(level, 0, 10); }

}  // namespace

// ---- WINDUP_FLAG -----------------------------------------------------------------------------

void CLEAR_WINDUP_FLAG() { WINDUP_FLAG = 0; }
void SET_WINDUP_FLAG() { WINDUP_FLAG = -1; }
void GET_WINDUP_FLAG(int& flag) { flag = WINDUP_FLAG; }

// ---- Start -----------------------------------------------------------------------------------

void MESSAG(int unit, int& NSTARS, int& MSTARU) {
    // Both arguments are references, so the caller sees the corrected values. The cap comes first
    // and NSTARS is then raised to it: MSTARU 12 and NSTARS 8 end as 10 and 10. MSGUSE relies on
    // NSTARS being at least the level, to have room for its stars.
    if (MSTARU > 10) {
        report("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", 10);
        MSTARU = 10;
    }
    if (NSTARS < MSTARU) {
        report("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", MSTARU);
        NSTARS = MSTARU;
    }
    MessagStateBlock& s = MESSAG_STATE;
    s.output_unit = unit;
    s.NSTARS = NSTARS;
    s.MSTARU = MSTARU;
    s.window_flag = 0;
    s.window_limit = 0;
    s.lines_in_use = 0;
    s.default_level = 0;
    s.nlines = NLINES;
    s.ncols = NCOLS;
    s.buffer_size = NBUF;
    s.scan = 1;
    // Must follow the assignment of MSTARU, which sets how many counters RESET clears.
    MSGLVL("RESET", 0);
    // Starting thresholds: levels 2 and 3 are warnings, 4 and above errors.
    MSGSEV(4, 2);
    MSGICK(0);
}

void MSGICK(int mode) {
    if (mode == 0) {
        state.initialised = true;
    } else if (!state.initialised) {
        // Ends the run, because no continuation is granted here.
        MSG_ILLEGAL_USE("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
    }
}

// Also drops the initialised flag, so MESSAG has to be called again before MSGPUT or MSG_ADD_TEXT.
void RESET_MESSAGE_MODULE() {
    MESSAG_STATE = MessagStateBlock{};
    state = ModulePrivate{};
    field = FieldState{};
    WINDUP_FLAG = 0;
}

// An index outside the buffer gives the nearest line, 0 the first and 30 the 24th. The view shows
// the live buffer and changes with it.
std::string_view MESSAGE_BUFFER_LINE(int i) { return tuvel::field_view(line_of(std::clamp(i, 1, NLINES))); }

// ---- Composing -------------------------------------------------------------------------------

void MSGPUT(std::string_view text) {
    MSGICK(1);
    make_room("MSGPUT");
    const std::string_view t = tuvel::trim_right(text);
    const std::size_t n = t.size();
    // Text of up to 80 characters takes one line; empty text adds a blank one.
    if (n <= NCOLS) {
        add_line(t);
        return;
    }
    // Longer text is split with "&" at the joins, each full line being exactly 80 wide. 200
    // characters give 78 + " &", then "& " + 76 + " &", then "& " + the last 46. If the buffer
    // fills on the way, the rest of the text is dropped.
    if (!add_line(std::string(t.substr(0, 78)) + " &")) return;
    std::size_t p = 78;  // 0-based start of the rest
    // Up to 78 characters fit on the last line behind its "& ", as it needs no closing mark.
    while (n - p > 78) {
        if (!add_line("& " + std::string(t.substr(p, 76)) + " &")) return;
        p += 76;
    }
    add_line("& " + std::string(t.substr(p)));
}

void MSGOPR(int status) {
    make_room("MSGOPR");
    std::array<char, NCOLS> text;
    IOSTAT_TEXT(status, std::span<char>(text));
    add_line(tuvel::field_view(text));
}

void MSG_ADD_TEXT(int blanks, std::string_view text) {
    MSGICK(1);
    // Opens a blank first line, so text can be added to an empty buffer. This happens even when
    // the text turns out to be empty.
    if (MESSAG_STATE.lines_in_use == 0) {
        MESSAG_STATE.lines_in_use = 1;
        tuvel::put_field(line_of(1), "");
    }
    const std::string_view t = tuvel::trim_right(text);
    const int n = static_cast<int>(t.size());
    if (n == 0) return;
    std::span<char> last = line_of(MESSAG_STATE.lines_in_use);
    const int b = static_cast<int>(tuvel::trim_right(tuvel::field_view(last)).size());
    const int start = b + std::max(blanks, 0) + 1;  // first column the text would take
    // MSGUSE prints NSTARS + 1 columns ahead of each line, so the text must stop earlier: with
    // NSTARS 10 the limit is column 68, and the printed line ends at 79.
    const int limit = std::min(78 - MESSAG_STATE.NSTARS, NCOLS);
    auto put_at = [&](std::string_view part) {
        std::fill(last.begin() + b, last.end(), ' ');
        for (int k = 0; k < static_cast<int>(part.size()) && start - 1 + k < NCOLS; ++k) last[start - 1 + k] = part[k];
    };
    // With limit 68, nine characters starting at column 60 end at 68 and still fit.
    if (start + n - 1 <= limit) {
        put_at(t);
        return;
    }
    // Not one character would fit, so the text starts a new line.
    if (start > limit) {
        MSGPUT(t);
        return;
    }
    // Break after the last blank that still fits.
    for (int k = limit - start; k >= 0; --k) {
        // k starts at limit - start, which is below the text length because the whole text did not
        // fit, so the index stays valid.
        if (t[k] == ' ') {
            put_at(t.substr(0, k + 1));
            MSGPUT(t.substr(k + 1));
            return;
        }
    }
    // Without a blank to break at, the text moves whole to a new line.
    MSGPUT(t);
}

void MSG_ADD_INT(int blanks, int value) {
    std::string text;
    // Twenty columns hold any int. The leading blanks are then removed so that the blanks argument
    // alone sets the gap.
    fio::write_internal(text, 20, "(I20)", {value});
    const std::size_t first = text.find_first_not_of(' ');
    MSG_ADD_TEXT(blanks, first == std::string::npos ? std::string_view() : std::string_view(text).substr(first));
}

void MSG_ADD_REAL(int blanks, float value, std::string_view form, int digits) {
    std::array<char, 30> text;
    int length = 0;
    REAL_TO_TEXT(value, "Left", form, digits, std::span<char>(text), static_cast<int>(text.size()), length);
    // The clamp keeps the view inside the 30 characters, whatever length the conversion reports.
    MSG_ADD_TEXT(blanks, std::string_view(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

void MSG_ADD_DOUBLE(int blanks, double value, std::string_view form, int digits) {
    std::array<char, 30> text;
    int length = 0;
    DOUBLE_TO_TEXT(value, "Left", form, digits, std::span<char>(text), static_cast<int>(text.size()), length);
    MSG_ADD_TEXT(blanks, std::string_view(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

void MSG_CLEAR() {
    // The characters stay in the buffer; the count alone says which lines are in use, and add_line
    // overwrites a line when it is used again.
    MESSAG_STATE.lines_in_use = 0;
    MESSAG_STATE.scan = 1;
}

void MSG_TAKE_LINE(std::span<char> text, int& length) {
    if (MESSAG_STATE.lines_in_use <= 0) {
        tuvel::put_field(text, "");
        // -1 tells an empty buffer from a blank line, which gives 0.
        length = -1;
        return;
    }
    const std::string first = trimmed(line_of(1));
    tuvel::put_field(text, first);
    length = static_cast<int>(first.size());
    std::copy(state.buffer.begin() + NCOLS, state.buffer.end(), state.buffer.begin());
    --MESSAG_STATE.lines_in_use;
    // The scan position follows its text up one line: 165 becomes 85, and a position in the line
    // taken becomes 1.
    MESSAG_STATE.scan = std::max(1, MESSAG_STATE.scan - NCOLS);
}

// ---- Fields ----------------------------------------------------------------------------------

void FINDLC(int& line, int& first_column, int& width, int& digits, char& letter) {
    // Searches from the scan position for a run of "$", optionally with one layout letter before
    // or inside it, and leaves the scan position behind the field so that successive calls fill
    // successive fields.
    const auto& buf = state.buffer;
    auto at = [&](int p) { return buf[static_cast<std::size_t>(p - 1)]; };  // 1-based
    int p = std::max(MESSAG_STATE.scan, 1);
    int start = 0;
    for (; p <= NBUF; ++p) {
        if (at(p) == '$') {
            start = p;
            break;
        }
        // A layout letter right before "$" belongs to the field: ".$$$" is F with width 4 and 3
        // digits. A word ending in E, F or G therefore needs a blank before its field.
        if (is_layout_letter(at(p))) {
            if (p == NBUF) break;
            if (at(p + 1) == '$') {
                start = p;
                break;
            }
        }
    }
    if (start == 0) {
        // The run continues. The letter ' ' tells the MSG_FIELD routines to append the value to
        // the last line instead.
        report("FINDLC", "$$ FIELD NOT FOUND, J=", MESSAG_STATE.scan);
        line = first_column = width = digits = 0;
        letter = ' ';
        field = FieldState{};
        return;
    }
    line = (start - 1) / NCOLS + 1;
    first_column = (start - 1) % NCOLS + 1;
    int q = start;
    while (q <= NBUF && at(q) == '$') ++q;  // q: the character after the run
    if (q > NBUF || !is_layout_letter(at(q))) {
        // A plain run such as "$$$$$" is an integer field of width 5.
        width = q - start;
        digits = 0;
        letter = 'I';
        MESSAG_STATE.scan = q;
    } else {
        // "$$$$.$$" gives F with width 7 and 2 digits. A full stop directly after a run is taken
        // in too: "$$$." is F with width 4 and no digits.
        letter = at(q) == '.' ? 'F' : at(q);
        int r = q + 1;
        while (r <= NBUF && at(r) == '$') ++r;
        digits = r - q - 1;
        width = r - start;
        MESSAG_STATE.scan = r;
        // A second layout letter straight after the field, as in "$$.$$.", is refused through
        // MSG_ILLEGAL_USE itself, which ends the run unless a continuation is pending.
        if (q == NBUF || (r <= NBUF && is_layout_letter(at(r))))
            MSG_ILLEGAL_USE("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
    }
    field = FieldState{line, first_column, width, digits, letter, MESSAG_STATE.scan};
}

namespace {

// Writes the edited value into the located field (within its line); '*' over the field when the
// edit fails.
void fill_field(int line, int first_column, int width, const std::string& fmt, fio::Item value) {
    std::string text;
    const int ios = fio::write_internal(text, static_cast<std::size_t>(width), fmt, {value});
    // Asterisks replace the placeholder, so a failed edit leaves no "$" behind.
    if (ios != fio::IOS_OK) text.assign(static_cast<std::size_t>(width), '*');
    std::span<char> l = line_of(line);
    // A run of "$" can reach into the next line; writing stops at column 80 of the first.
    for (int k = 0; k < width && first_column - 1 + k < NCOLS; ++k) l[first_column - 1 + k] = text[k];
}

// Pads a width to two columns: 7 gives " 7", making "(I 7)", where Fortran formats ignore the
// blank.
std::string two_columns(int n) {
    std::string s;
    fio::write_internal(s, 2, "(I2)", {n});
    return s;
}

}  // namespace

void MSG_FIELD_INT(int value) {
    int line, col, width, digits;
    char letter;
    FINDLC(line, col, width, digits, letter);
    if (letter == ' ') {
        MSG_ADD_INT(1, value);
        return;
    }
    // Uses the full width whatever the letter, so an integer put into "$$$.$$" is edited with six
    // columns.
    fill_field(line, col, width, "(I" + two_columns(width) + ")", value);
}

void MSG_FIELD_REAL(float value) {
    int line, col, width, digits;
    char letter;
    FINDLC(line, col, width, digits, letter);
    if (letter == ' ') {
        MSG_ADD_REAL(1, value, "Pretty", 0);
        return;
    }
    // The scale factor 1P puts one digit before the decimal point of an E field. "$$$$.$$" gives
    // "(F 7. 2)".
    const std::string fmt = std::string(letter == 'E' ? "(1P" : "(") + letter + two_columns(width) + "." +
                            two_columns(digits) + ")";
    fill_field(line, col, width, fmt, value);
}

void MSG_FIELD_TEXT(std::string_view text) {
    int line, col, width, digits;
    char letter;
    FINDLC(line, col, width, digits, letter);
    if (letter == ' ') {
        MSG_ADD_TEXT(1, text);
        return;
    }
    const std::string_view t = tuvel::trim_right(text);
    // Text longer than its field becomes asterisks; shorter text is placed left and padded, which
    // overwrites the remaining "$" signs.
    std::string value = static_cast<int>(t.size()) > width ? std::string(static_cast<std::size_t>(width), '*')
                                                            : std::string(t);
    value.resize(static_cast<std::size_t>(width), ' ');
    std::span<char> l = line_of(line);
    for (int k = 0; k < width && col - 1 + k < NCOLS; ++k) l[col - 1 + k] = value[k];
}

// ---- Issuing ---------------------------------------------------------------------------------

void MSGUSE(int ISEV) {
    MessagStateBlock& s = MESSAG_STATE;
    int level = s.default_level;
    bool fatal_class = false;  // end code class + 100
    int end_code = -1;
    if (ISEV == -100) {
        level = 0;
        // 110 % 100 is 10, above the 2 that MSG_OUTPUT_LINE accepts, so this end shows no box and
        // leaves the window count as it is.
        end_code = 110;
    } else if (ISEV == -1) {
        level = s.default_level;
    } else if (ISEV >= 0 && ISEV <= 98) {
        level = std::min(ISEV, s.MSTARU);
    } else if (ISEV == 99) {
        level = s.default_level;
        fatal_class = true;
    } else if (ISEV >= 100) {
        // 103 stands for level 3 with the fatal class added, and levels stop at MSTARU.
        level = std::min(ISEV - 100, s.MSTARU);
        fatal_class = true;
    } else {
        report("MSGUSE", "ILLEGAL VALUE OF ISEV=", ISEV);
        level = s.default_level;
    }
    level = clamp_level(level);
    if (end_code < 0) {
        // With the thresholds 4 and 2, level 3 gives code 1 and level 5 gives 2; an ISEV of 105
        // gives 102.
        const int cls = level >= s.IERR ? 2 : (level >= s.IWAR ? 1 : 0);
        end_code = cls + (fatal_class ? 100 : 0);
    }
    // Counters are indexed from 1, so level 0 uses the first. A suppressed message is discarded
    // without an end code, and hence without a box, in the fatal class too.
    if (s.suppress(level + 1) > 0) {
        MSG_CLEAR();
        return;
    }
    if (s.lines_in_use <= 0) return;
    const int mode = -1;  // no window output
    for (int i = 1; i <= s.lines_in_use; ++i) {
        std::string body = trimmed(line_of(i));
        if (body.empty()) body = " ";
        // The first line carries the stars, right-aligned in NSTARS columns. With NSTARS 10 and
        // level 3 that is 7 blanks, "***" and a blank, 11 columns in all, matching the margin of
        // the further lines.
        std::string image = i == 1 ? std::string(static_cast<std::size_t>(std::max(s.NSTARS - level, 0)), ' ') +
                                         std::string(static_cast<std::size_t>(level), '*') + " " + body
                                   : std::string(static_cast<std::size_t>(std::max(s.NSTARS + 1, 0)), ' ') + body;
        image.resize(100, ' ');
        MSG_OUTPUT_LINE(-1, mode, image);
    }
    // Closes the message. Its text is not written, since only code -1 writes lines.
    MSG_OUTPUT_LINE(end_code, mode, " ");
    MSG_CLEAR();
}

void MSG_OUTPUT_LINE(int code, int mode, std::string_view text) {
    if (code < -1) return;
    if (code == -1) {
        if (mode >= 0) QAFLTX(mode, text);
        int open = 0;
        if (MessageWindowOpenByRef(open) != 0) {
            const std::string_view t = tuvel::trim_right(text).substr(0, 127);
            MessageWindowLinePadded(t);
            // Stores the first 24 lines of a message, and only while the window is open; the box
            // below takes its text from the first.
            if (state.window_count < NLINES) tuvel::put_field(state.window_lines[state.window_count++], t);
        }
        WRITE_LINES_IF_OPEN(text);
        return;
    }
    if (code % 100 > 2) return;
    // Of the codes MSGUSE sends, 102 alone gets here: a fatal message at error level.
    if (code >= 102) {
        std::string first = state.window_count > 0 ? trimmed(state.window_lines[0]) : std::string();
        if (first.empty()) first = " ";
        ShowMessageBox(102, first);
    }
    state.window_count = 0;
}

void WRITE_LINES_IF_OPEN(std::string_view text) {
    const int unit = MESSAG_STATE.output_unit;
    if (unit < 1) return;
    // The unit is asked about once and the answer is kept until RESET_MESSAGE_MODULE, so it has to
    // be open before the first line is issued.
    if (!state.unit_asked) {
        fio::InquireInfo info;
        state.unit_open = fio::inquire_unit(unit, info) == fio::IOS_OK && info.opened;
        state.unit_asked = true;
    }
    if (!state.unit_open) return;
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    const std::string_view t = text.substr(0, n);
    std::size_t from = 0;
    // The body runs at least once, so blank text still writes a record. Each newline starts
    // another, but one at the very end adds none: "A\nB" and "A\nB\n" both write two.
    do {
        const std::size_t nl = t.find('\n', from);
        const std::string_view part = t.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        fio::write(unit, "(1X,A)", part);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    } while (from < t.size());
}

void QAFLTX(int /*mode*/, std::string_view /*text*/) {
    MSGPUT("This routine was missing when linking");
    MSGPUT("this program. ");
    // The two lines above become the cause in the system error. That routine sends its output with
    // mode -1, so QAFLTX is not entered again.
    MSG_SYSTEM_ERROR("QAFLTX");
}

// ---- Fatal ends and misuse -------------------------------------------------------------------

void MSG_SYSTEM_ERROR(std::string_view name) {
    const MessagStateBlock& s = MESSAG_STATE;
    const std::string stars(static_cast<std::size_t>(std::max(s.NSTARS, 0)), '*');
    std::string image = stars + " SYSTEM ERROR IN ROUTINE: " + std::string(name) + " " + stars;
    // Pads to 100 but does not cut a longer line, so the routine name stays whole.
    image.resize(std::max<std::size_t>(image.size(), 100), ' ');
    MSG_OUTPUT_LINE(-1, -1, image);
    const std::string margin(static_cast<std::size_t>(std::max(s.NSTARS + 1, 0)), ' ');
    std::string cause;
    for (int i = 1; i <= s.lines_in_use; ++i) {
        const std::string text = trimmed(line_of(i));
        MSG_OUTPUT_LINE(-1, -1, margin + text);
        // Joins the non-blank buffer lines into one sentence for the listing and the box.
        if (!text.empty()) cause += (cause.empty() ? "" : " ") + text;
    }
    MSG_OUTPUT_LINE(-1, -1, " ");
    // Messages that went to another unit (the structure weight sends them to a scratch file) would
    // leave the listing without the cause of the end: the listing gets the lines too.
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    // Skipped when messages already go to the print unit, which would otherwise show the lines
    // twice.
    if (s.output_unit != print_unit && print_unit > 0) {
        fio::InquireInfo info;
        if (fio::inquire_unit(print_unit, info) == fio::IOS_OK && info.opened) {
            fio::write(print_unit, "(1X,A)", tuvel::trim_right(image));
            if (!cause.empty()) fio::write(print_unit, "(1X,A)", margin + cause);
        }
    }
    // The error box: one line on standard error naming the routine and the cause, whether or not
    // a message window holds the lines; the run does not wait for it.
    std::string box = "SYSTEM ERROR IN ROUTINE: " + std::string(tuvel::trim_right(name));
    if (!cause.empty()) box += ": " + cause;
    ShowMessageBox(102, box);
    state.window_count = 0;
    // Comes after the cause has been collected, and leaves an empty buffer for anything composed
    // during the windup.
    MSG_CLEAR();
    WINDUP();
    WALK();
    EXIT_RUN(1);
}

void MSG_ILLEGAL_USE(std::string_view routine, std::string_view text, int value) {
    if (tuvel::ftext_equal(routine, "NO ABORT")) {
        // Good for one report; the next one that prints sets it back to -1.
        state.continuation = 0;
        return;
    }
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    fio::write(print_unit, "(A)", "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    fio::write(print_unit, "(A,A)", "      SUBROUTINE: ", routine);
    fio::write(print_unit, "(6X,A,1X,I8)", text, value);
    if (MESSAG_STATE.lines_in_use > 0) {
        fio::write(print_unit, "(A)", "      CONTENTS OF MESSAGE BUFFER:");
        // The bound at 24 keeps line_of inside the buffer even if the count is too high.
        for (int i = 1; i <= std::min(MESSAG_STATE.lines_in_use, NLINES); ++i) {
            std::string l = trimmed(line_of(i));
            if (l.empty()) l = " ";
            fio::write(print_unit, "(6X,A)", l);
        }
    } else {
        fio::write(print_unit, "(A)", "      MESSAGE BUFFER IS EMPTY.");
    }
    fio::write(print_unit, "(A)", " ");
    if (state.continuation == -1) {
        // WINDUP starts here with the flag at 0, whereas MSG_SYSTEM_ERROR leaves the flag as its
        // callers set it.
        CLEAR_WINDUP_FLAG();
        WINDUP();
        WALK();
        EXIT_RUN(1);
    }
    state.continuation = -1;
}

// ---- Levels and limits -----------------------------------------------------------------------

void MSGLVL(std::string_view option, int level) {
    MessagStateBlock& s = MESSAG_STATE;
    // Counters exist for levels 0 to 10 only.
    const int top = std::min(level, 10);
    if (tuvel::ftext_equal(option, "OFF")) {
        // Suppression nests: two OFF calls for a level need two ON calls before MSGUSE issues it
        // again. A call covers all levels from 0 to the given one, and a negative level changes
        // nothing.
        for (int l = 0; l <= top; ++l) ++s.suppress(l + 1);
    } else if (tuvel::ftext_equal(option, "ON")) {
        for (int l = 0; l <= top; ++l) {
            // Stops at the first level not switched off, after the lower ones have been counted
            // down. After OFF 2, ON 4 frees levels 0 to 2 and reports at 3.
            if (s.suppress(l + 1) == 0) {
                report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
                return;
            }
            --s.suppress(l + 1);
        }
    } else if (tuvel::ftext_equal(option, "RESET")) {
        // Clears the levels below MSTARU: with MSTARU 4 these are 0 to 3, and the counter of level
        // 4 keeps its value.
        for (int l = 0; l <= std::min(s.MSTARU - 1, 10); ++l) s.suppress(l + 1) = 0;
    } else {
        std::string text = "ILLEGAL VALUE OF OPTION = " + std::string(tuvel::trim_right(option));
        text.resize(79, ' ');
        // Called without the continuation that report grants, so an unknown option normally ends
        // the run.
        MSG_ILLEGAL_USE("MSGLVL", text, 0);
    }
}

void MSGSEV(int IERR, int IWAR) {
    // Equal thresholds are refused as well, since no level could then be a warning. After a
    // refusal the earlier pair stays in force and the run goes on.
    if (IWAR < IERR) {
        MESSAG_STATE.IERR = IERR;
        MESSAG_STATE.IWAR = IWAR;
        return;
    }
    report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", IERR);
}
