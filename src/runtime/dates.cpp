// Dates, times, host data, block letters and the listing's front page.
#include "runtime/dates.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <string>
#include <utility>

#include "platform/fortran_io.hpp"
#include "platform/table.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_field.hpp"
#include "runtime/text_utils.hpp"
#include "shell/system_services.hpp"

// ---- Local date and time ---------------------------------------------------------------------

namespace {

// Turns the local clock and dates in fixed-width text into one another, and lays out a listing's
// opening page. Date texts start from LOCAL_DATE_TIME, which calls the source kept here or, while
// it is null, reads the system clock. FRONT_PAGE first draws on a Page grid of blanks, combining
// its arguments with block letters, date, time, host data and configured addresses, and writes the
// lines out only at the end, so later puts may overwrite earlier ones. Host data is gathered once
// and kept until RESET_HOST_DATA.
LocalTimeSource time_source = nullptr;

LocalDateTime system_local_time() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: March 2024 arrives as
    // 124 and 2.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec};
}

constexpr std::string_view MONTHS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The three letters of month m; "???" for a number outside 1..12.
std::string month_name(int m) { return m >= 1 && m <= 12 ? std::string(MONTHS.substr(3 * (m - 1), 3)) : "???"; }

// The month number of a three-letter name; 0 when it is not in the table.
int month_number(std::string_view name) {
    // Compares whole groups at steps of three rather than searching the string, which would also
    // match across two months, as "ANF" does at position 1.
    for (int m = 1; m <= 12; ++m)
        if (MONTHS.substr(3 * (m - 1), 3) == name) return m;
    return 0;
}

std::string two(int n) {
    std::string s;
    fio::write_internal(s, 2, "(I2.2)", {n});
    return s;
}

std::string four(int n) {
    std::string s;
    fio::write_internal(s, 4, "(I4.4)", {n});
    return s;
}

// A number read from a field of digits and blanks (blanks ignored, all blank = 0); false when
// the field holds anything else.
bool read_number(std::string_view field, int& value) {
    // Cleared first, so an all-blank field reads as 0. Blanks are skipped wherever they stand: "
    // 5" gives 5 and "1 2" gives 12. Callers pass at most four characters, which keeps the value
    // far inside int.
    value = 0;
    for (char c : field) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The date's first word: up to the first blank after position 1.
std::string_view first_word(std::string_view date) {
    if (date.empty()) return date;
    // Searching from position 1 lets a day with a leading blank pass: " 5-MAR-2024" stays whole at
    // 11 characters. The length of this word is what tells the date forms apart.
    const std::size_t blank = date.find(' ', 1);
    return blank == std::string_view::npos ? date : date.substr(0, blank);
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

LocalDateTime LOCAL_DATE_TIME() { return time_source != nullptr ? time_source() : system_local_time(); }

void SET_LOCAL_TIME_SOURCE(LocalTimeSource source) { time_source = source; }

// ---- Date texts ------------------------------------------------------------------------------

void DATE_AND_TIME_NOW(std::span<char> TEXT) {
    const LocalDateTime now = LOCAL_DATE_TIME();
    tuvel::put_field(TEXT, four(now.year) + two(now.month) + two(now.day));
}

void DATE_AND_TIME_VALUES(std::span<char> TEXT) { DATE_AND_TIME_NOW(TEXT); }

void DATE_TEXT(std::span<char> TEXT) {
    // Blanks the whole field before the length test, so a short field ends up blank rather than
    // with its old contents or half a date.
    tuvel::put_field(TEXT, "");
    if (TEXT.size() < 11) return;
    const LocalDateTime now = LOCAL_DATE_TIME();
    tuvel::put_field(TEXT, two(now.day) + "-" + month_name(now.month) + "-" + four(now.year));
}

void TIME_TEXT(std::span<char> TEXT) {
    const LocalDateTime now = LOCAL_DATE_TIME();
    tuvel::put_field(TEXT, two(now.hour) + ":" + two(now.minute) + ":" + two(now.second));
}

void DATE_CONVERT(std::string_view DATE, std::span<char> RESULT) {
    const std::string_view d = first_word(DATE);
    // Pairs each input length with the result length it needs: 6 with 9, 8 with 11, 9 with 6, 11
    // with 8. Zero marks an unknown length; then, or when RESULT is too short, the return leaves
    // RESULT untouched.
    const std::size_t need = d.size() == 6 ? 9 : d.size() == 8 ? 11 : d.size() == 9 ? 6 : d.size() == 11 ? 8 : 0;
    if (need == 0 || RESULT.size() < need) return;
    int month = 0;
    // The day may carry a leading blank, but the all-digit forms need a zero there, so " 5"
    // becomes "05". Only the first two characters of dd are read, which is why the whole date can
    // be passed.
    auto day = [&](std::string_view dd) { return std::string(1, dd[0] == ' ' ? '0' : dd[0]) + dd[1]; };
    switch (d.size()) {
    case 6:  // YYMMDD -> DD-MON-YY
        read_number(d.substr(2, 2), month);
        tuvel::put_field(RESULT, std::string(d.substr(4, 2)) + "-" + month_name(month) + "-" + std::string(d.substr(0, 2)));
        break;
    case 8:  // CCYYMMDD -> DD-MON-CCYY
        read_number(d.substr(4, 2), month);
        tuvel::put_field(RESULT, std::string(d.substr(6, 2)) + "-" + month_name(month) + "-" + std::string(d.substr(0, 4)));
        break;
    case 9:  // DD-MON-YY -> YYMMDD
        tuvel::put_field(RESULT, std::string(d.substr(7, 2)) + two(month_number(d.substr(3, 3))) + day(d));
        break;
    default:  // DD-MON-CCYY -> CCYYMMDD
        tuvel::put_field(RESULT, std::string(d.substr(7, 4)) + two(month_number(d.substr(3, 3))) + day(d));
        break;
    }
}

namespace {

// Year, month and day of an 8- or 11-character date; form 1 or 2, 0 when it cannot be read.
int parse_date(std::string_view text, int& y, int& m, int& d) {
    const std::string u = upper(first_word(text));
    int form = 0;
    bool ok = false;
    if (u.size() == 11) {
        form = 2;
        ok = read_number(std::string_view(u).substr(0, 2), d) && read_number(std::string_view(u).substr(7, 4), y);
        // An unknown name gives month 0, which the range test below turns into a failure, so ok
        // need not cover it.
        m = month_number(std::string_view(u).substr(3, 3));
    } else if (u.size() == 8) {
        form = 1;
        ok = read_number(std::string_view(u).substr(0, 4), y) && read_number(std::string_view(u).substr(4, 2), m) &&
             read_number(std::string_view(u).substr(6, 2), d);
    }
    if (!ok || d < 1 || d > 31 || m < 1 || m > 12) return 0;
    return form;
}

// Julian day number (valid from 1901 to 2099).
int day_number(int y, int m, int d) { return d + 275 * m / 9 + 367 * y - 7 * (y + (m + 9) / 12) / 4 + 1721014; }

}  // namespace

void DATE_CALC(std::string_view REQUEST, std::string_view DATE1, std::span<char> SECOND, int& NUMBER) {
    // Set to the failure value before anything can return, so an unreadable date, an unknown
    // request or a SECOND that is too short leaves -1.
    NUMBER = -1;
    int y = 0, m = 0, d = 0;
    const int form = parse_date(DATE1, y, m, d);
    if (form == 0) return;
    const std::string request = upper(tuvel::trim_right(REQUEST));
    if (request == "FORMAT") {
        NUMBER = form;
    } else if (request == "LONG") {
        if (SECOND.size() <= 10) return;
        tuvel::put_field(SECOND, two(d) + "-" + month_name(m) + "-" + four(y));
        NUMBER = 0;
    } else if (request == "SHORT") {
        // Written before the length test: a SECOND shorter than 8 characters is still overwritten,
        // but NUMBER stays -1. LONG tests first and leaves a short SECOND alone.
        tuvel::put_field(SECOND, four(y) + two(m) + two(d));
        if (SECOND.size() <= 7) return;
        NUMBER = 0;
    } else if (request == "DIF") {
        int y2 = 0, m2 = 0, d2 = 0;
        if (parse_date(tuvel::field_view(SECOND), y2, m2, d2) == 0) return;
        // Positive when DATE1 is the later date. Month lengths and leap years come out of the
        // integer divisions in day_number: 1 March 2000 is 2451605 and 28 February 2000 is
        // 2451603, a difference of 2.
        NUMBER = day_number(y, m, d) - day_number(y2, m2, d2);
    } else if (request == "JULIAN") {
        NUMBER = day_number(y, m, d);
    }
}

// ---- Host data -------------------------------------------------------------------------------

namespace {

// host_id doubles as the mark of a completed gathering: HOST_DATA asks the system only while it is
// -9999, and RESET_HOST_DATA brings that value back by assigning a fresh object.
struct HostDataKept {
    tuvel::FText<50> installation;
    tuvel::FText<80> computer;
    tuvel::FText<80> system;
    int host_id = -9999;  // -9999: nothing gathered yet
    int letter_case = 0;
};
HostDataKept host;

std::string config_value(std::string_view name) {
    std::array<tuvel::FText<70>, 1> slot;
    int found = 0;
    CONFIG_LOOKUP("GET", name, slot, 1, found);
    return slot[0].trimmed();
}

}  // namespace

void HOST_DATA(std::span<char> INSTALLATION, std::span<char> COMPUTER, std::span<char> SYSTEM, int& HOST_ID,
               int& LETTER_CASE_SWITCH) {
    if (host.host_id == -9999) {
        tuvel::FText<80> name;
        COMPUTER_NAME(name);
        host.installation = config_value("INSTALLATION") + " " + name.trimmed();
        PROCESSOR_TYPE(host.computer);
        OS_VERSION(host.system);
        HOST_IDENTIFIER(host.host_id);
        host.letter_case = config_value("LETTER-CASE") == "UPPER" ? 1 : 0;
    }
    tuvel::put_field(INSTALLATION, host.installation.view());
    tuvel::put_field(COMPUTER, host.computer.view());
    tuvel::put_field(SYSTEM, host.system.view());
    HOST_ID = host.host_id;
    LETTER_CASE_SWITCH = host.letter_case;
}

void RESET_HOST_DATA() { host = HostDataKept{}; }

// ---- Block letters ---------------------------------------------------------------------------

namespace {

// The seven rows of a glyph must be equally long, since BLOCK_LETTERS takes the width from rows[0]
// and indexes all of them with it; a shorter row would be read past its end.
struct Glyph {
    char key;
    std::array<std::string_view, 7> rows;
};

// Glyphs of the block-letter font: 7 rows, 7 columns wide except K (6), '.' and '1' (5).
constexpr Glyph FONT[] = {
    {'A', {" ##### ", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'B', {"###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### "}},
    {'C', {" ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### "}},
    {'D', {"###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### "}},
    {'E', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"}},
    {'F', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      "}},
    {'G', {" ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### "}},
    {'H', {"#     #", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'I', {" ##### ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", " ##### "}},
    {'J', {"      #", "      #", "      #", "      #", "#     #", "#     #", " ##### "}},
    {'K', {"#    #", "#   # ", "#  #  ", "###   ", "#  #  ", "#   # ", "#    #"}},
    {'L', {"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"}},
    {'M', {"#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #"}},
    {'N', {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"}},
    {'O', {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'P', {"###### ", "#     #", "#     #", "###### ", "#      ", "#      ", "#      "}},
    {'Q', {" ##### ", "#     #", "#     #", "#     #", "#   # #", "#    # ", " #### #"}},
    {'R', {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"}},
    {'S', {" ##### ", "#     #", "#      ", " ##### ", "      #", "#     #", " ##### "}},
    {'T', {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'U', {"#     #", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'V', {"#     #", "#     #", "#     #", "#     #", " #   # ", "  # #  ", "   #   "}},
    {'W', {"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"}},
    {'X', {"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"}},
    {'Y', {"#     #", " #   # ", "  # #  ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'Z', {"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"}},
    {'0', {" ##### ", "#    ##", "#   # #", "#  #  #", "# #   #", "##    #", " ##### "}},
    {'1', {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', {" ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######"}},
    {'3', {" ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### "}},
    {'4', {"#      ", "#    # ", "#    # ", "#    # ", "#######", "     # ", "     # "}},
    {'5', {"#######", "#      ", "#      ", "###### ", "      #", "#     #", " ##### "}},
    {'6', {" ##### ", "#     #", "#      ", "###### ", "#     #", "#     #", " ##### "}},
    {'7', {"#######", "#    # ", "    #  ", "   #   ", "  #    ", "  #    ", "  #    "}},
    {'8', {" ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### "}},
    {'9', {" ##### ", "#     #", "#     #", " ######", "      #", "#     #", " ##### "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ### ", " ### "}},
    {' ', {"       ", "       ", "       ", "       ", "       ", "       ", "       "}},
};

const Glyph* glyph_of(char c) {
    for (const Glyph& g : FONT)
        if (g.key == c) return &g;
    return nullptr;
}

}  // namespace

void BLOCK_LETTERS(std::string_view TEXT, char MARK, std::span<std::span<char>, 7> LINES, int& WIDTH) {
    for (auto& line : LINES) std::fill(line.begin(), line.end(), ' ');
    const std::size_t length = LINES[0].size();
    // Starts at -2 so that the gap of two added before each letter puts the first at index 0. For
    // "AK" the width runs 0, 7, 9, 15: A takes 7 columns, the gap 2 and K 6.
    int width = -2;
    for (char c : tuvel::trim_right(TEXT)) {
        width += 2;
        const Glyph* g = glyph_of(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (g == nullptr) {
            // A character without a glyph gives its gap back and so leaves no trace: "A-B" is
            // drawn like "AB".
            width -= 2;
            continue;
        }
        const int gw = static_cast<int>(g->rows[0].size());
        // A letter that does not fit whole ends the drawing, and its gap is taken back, so WIDTH
        // stops at the last complete letter. With 20 columns "ABC" ends at 16, because C would
        // need 25.
        if (static_cast<std::size_t>(width + gw) > length) {
            width -= 2;
            break;
        }
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < gw; ++k)
                if (g->rows[r][k] != ' ') LINES[r][width + k] = MARK;
        width += gw;
    }
    // width is still -2 when no letter was drawn.
    WIDTH = std::max(width, 0);
}

// ---- Front page ------------------------------------------------------------------------------

namespace {

// The family name in large capitals: wide (from column 32) and narrow (from column 7).
constexpr std::array<std::string_view, 10> FAMILY_WIDE = {
    "  **********          **********        ************        **          **        **********",
    "**          **      **          **      **          **      **          **      **          **",
    "**          **      **          **      **          **      **          **      **          **",
    "**          **      **          **      **          **      **          **      **          **",
    "**          **      **          **      ************        **          **      **************",
    "**          **      **          **      ************        **          **      **************",
    "**      **  **      **          **      **      **            **      **        **          **",
    "**        **        **          **      **        **            **  **          **          **",
    "**        **        **          **      **        **            **  **          **          **",
    "  ********  **        **********        **          **            **            **          **",
};
constexpr std::array<std::string_view, 10> FAMILY_NARROW = {
    " *****         *****        ******        *     *        *****",
    "*     *       *     *       *     *       *     *       *     *",
    "*     *       *     *       *     *       *     *       *     *",
    "*     *       *     *       *     *       *     *       *     *",
    "*     *       *     *       ******        *     *       *******",
    "*     *       *     *       ******        *     *       *******",
    "*   * *       *     *       *   *          *   *        *     *",
    "*    *        *     *       *    *          * *         *     *",
    "*    *        *     *       *    *          * *         *     *",
    " **** *        *****        *     *          *          *     *",
};

constexpr std::string_view CREDIT_LINE = "Distributed and supported by your Tuvel supplier";
constexpr std::string_view NOTICE_LINE = "The results are the user's to check before use.";
static_assert(CREDIT_LINE.size() == 48);

// The page: 70 lines of 131 characters; nothing is ever written outside it.
class Page {
public:
    static constexpr int LINES = 70;
    static constexpr int COLUMNS = 131;

    Page() {
        for (auto& l : lines_) l.assign(COLUMNS, ' ');
    }
    // Writes s into line `line` from column `col` (both 1-based), cut at the page's edges.
    void put(int line, int col, std::string_view s) {
        if (line < 1 || line > LINES) return;
        // Counts the line even when s is empty or lies outside the columns. FRONT_PAGE takes the
        // length of its output from this value, and blank does not lower it.
        last_ = std::max(last_, line);
        for (std::size_t k = 0; k < s.size(); ++k) {
            // Cutting is done character by character, so a text starting at column -2 loses its
            // first three characters and the rest keeps its place.
            const int c = col + static_cast<int>(k);
            if (c >= 1 && c <= COLUMNS) lines_[line - 1][c - 1] = s[k];
        }
    }
    void put_char(int line, int col, char ch) { put(line, col, std::string_view(&ch, 1)); }
    void blank(int line) {
        if (line >= 1 && line <= LINES) lines_[line - 1].assign(COLUMNS, ' ');
    }
    // Has no range check, unlike put: i must be 1 to LINES, which FRONT_PAGE ensures by capping
    // its output loop.
    const std::string& line(int i) const { return lines_[i - 1]; }
    int last() const { return last_; }

private:
    std::array<std::string, LINES> lines_;
    int last_ = 0;
};

}  // namespace

void FRONT_PAGE(int UNIT, std::string_view NAME, std::string_view TITLE, std::string_view PROGRAM_ID,
                std::string_view UPDATE, std::string_view NOTES, std::string_view RELEASE_DATE,
                std::string_view FORMAT) {
    bool wide = false, control = false, small = false;
    if (tuvel::ftext_equal(FORMAT, "NONE")) return;
    // The empty branch is needed: without it SHORT would reach the IS_BATCH test and turn wide in
    // a batch run. An unlisted FORMAT does go wide in batch and otherwise gives the same page as
    // SHORT. Of the switches, control adds the '1' in column 1 and looser line spacing, and small
    // replaces the large capitals by a single heading line.
    if (tuvel::ftext_equal(FORMAT, "SHORT")) {
    } else if (tuvel::ftext_equal(FORMAT, "SHORT/SMALL")) {
        small = true;
    } else if (tuvel::ftext_equal(FORMAT, "NARROW")) {
        control = true;
    } else if (tuvel::ftext_equal(FORMAT, "NARROW/SMALL")) {
        control = small = true;
    } else if (tuvel::ftext_equal(FORMAT, "LONG") || tuvel::ftext_equal(FORMAT, "WIDE") || IS_BATCH()) {
        wide = control = true;
    }

    Page page;
    if (control) page.put(1, 1, "1");
    const std::string_view title = TITLE;
    // Only the first 80 characters form the main title; the parts from 81 and from 161 are placed
    // further down.
    const std::string_view title1 = tuvel::trim_right(title.substr(0, std::min<std::size_t>(title.size(), 80)));
    const int e = static_cast<int>(title1.size());
    int v = 0, r = 0, u = 0;
    if (wide) {
        v = 65;
        r = 32;
        for (int i = 0; i < 10; ++i) page.put(7 + i, 32, FAMILY_WIDE[i]);
        std::array<std::string, 7> rows;
        std::array<std::span<char>, 7> spans;
        for (int i = 0; i < 7; ++i) {
            rows[i].assign(Page::COLUMNS, ' ');
            spans[i] = std::span<char>(rows[i]);
        }
        int w = 0;
        BLOCK_LETTERS(NAME, '*', spans, w);
        // Centres the letters: w = 50 gives shift 40 and columns 41 to 90. From w = 128 on the
        // drawing starts at column 1.
        const int shift = w / 2 <= 63 ? 65 - w / 2 : 0;  // start column 66 - w/2
        for (int i = 0; i < 7; ++i) page.put(24 + i, 1 + shift, std::string_view(rows[i]).substr(0, static_cast<std::size_t>(w)));
        page.put(33, 65 - e / 2, title1);
        // D and C are the outer columns of the box, whose sides are two stars thick. w = 50 gives
        // 33 and 97. A title that needs more room resets both: with 80 characters C becomes 112
        // and D 18.
        int D = 58 - w / 2, C = 72 + w - w / 2;
        if (C < 71 - e / 2 + e) {
            C = 72 - e / 2 + e;
            D = 58 - e / 2;
        }
        // When the left edge would fall off the page the whole box is left out, bars and sides
        // alike, as for w = 116, where D is 0.
        if (D >= 1) {
            const std::string bar(static_cast<std::size_t>(std::max(C - D + 1, 0)), '*');
            for (int line : {20, 21, 36, 37}) page.put(line, D, bar);
            for (int line = 20; line <= 37; ++line)
                for (int col : {D, D + 1, C - 1, C}) page.put_char(line, col, '*');
        }
        u = 40;
    } else {
        v = 40;
        r = 20;
        int top = 0, name_line = 0, D = 0, C = 0;
        if (!small) {
            for (int i = 0; i < 10; ++i) page.put(4 + i, 7, FAMILY_NARROW[i]);
            top = control ? 20 : 16;
            name_line = control ? 22 : 18;
            // Equal edges stand for no box yet, so the name test below always replaces them. The
            // small layout starts from 28 and 51 instead, which names of up to 7 characters leave
            // unchanged.
            D = C = 40;
        } else {
            page.put(control ? 6 : 5, 33, "Q  O  R  V  A");
            top = 3;
            name_line = control ? 9 : 7;
            D = 28;
            C = 51;
        }
        const std::string_view name = tuvel::trim_right(NAME);
        const int n = static_cast<int>(name.size());
        std::string spaced;
        for (char c : name) {
            spaced += c;
            spaced += ' ';
        }
        // spaced is 2n characters long, so starting at 40 - n centres it: a name of 6 covers
        // columns 34 to 45, the last one blank, and asks for a box from 29 to 50.
        page.put(name_line, 40 - n, spaced);
        if (C < 44 + n) {
            C = 44 + n;
            D = 35 - n;
        }
        const int wider = small && control ? 3 : 2;
        const int title_line = name_line + wider;
        page.put(title_line, 40 - e / 2, title1);
        // The title resets both edges when it needs the box to reach further right: 30 characters
        // start at column 25 and give edges 20 and 60.
        if (C < 45 - e / 2 + e) {
            C = 45 - e / 2 + e;
            D = 35 - e / 2;
        }
        const int bottom = title_line + wider;
        if (D >= 1) {
            const std::string bar(static_cast<std::size_t>(std::max(C - D + 1, 0)), '*');
            page.put(top, D, bar);
            page.put(bottom, D, bar);
            for (int line = top + 1; line < bottom; ++line) {
                page.put_char(line, D, '*');
                page.put_char(line, C, '*');
            }
        }
        // u is the next free line for the common part, as 40 is in the wide layout: 30 for NARROW,
        // where bottom is 26, and 24 for SHORT, where it is 22.
        u = bottom + (control ? 4 : 2);
    }

    // Common part. A title field longer than 80 characters counts only when it holds text there.
    if (tuvel::trim_right(title).size() > 80) {
        // The test above guarantees more than 80 characters, so substr cannot throw. When the only
        // further text lies beyond 160, t2 is empty and u still moves down.
        const std::string_view t2 = tuvel::trim_right(title.substr(80, 80));
        page.put(u, v - static_cast<int>(t2.size()) / 2, t2);
        u += (!wide && control) ? 3 : 2;
    }
    page.put(u, v - 18, CREDIT_LINE);
    u += control ? 4 : 2;

    // Start columns of the two data blocks, placed around the centre v: 16 and 80 in the wide
    // layout, 3 and 43 in the others.
    const int left = v - r - 17, right = v + r - 17;
    std::array<char, 11> date{};
    std::array<char, 8> time{};
    DATE_TEXT(date);
    TIME_TEXT(time);
    tuvel::FText<20> user, account;
    USER_NAME(user);
    ACCOUNT_NAME(account);
    std::array<char, 25> installation{}, computer{}, system{};
    int host_id = 0, letter_case = 0;
    HOST_DATA(installation, computer, system, host_id, letter_case);
    std::string cpu_id;
    // Ten columns either way: 123 gives 0000000123 and -123 gives -000000123. The sign is a
    // literal in the format, so the number goes in without it.
    fio::write_internal(cpu_id, 10, host_id < 0 ? "('-',I9.9)" : "(I10.10)", {host_id < 0 ? -host_id : host_id});

    // On each line the left text is put before the right one, which overwrites whatever runs into
    // its columns. Outside the wide layout PROGRAM_ID has columns 18 to 42, so 25 characters stay
    // visible.
    page.put(u, left, "Program id   : " + std::string(PROGRAM_ID));
    page.put(u, right, "Computer         : " + std::string(computer.data(), computer.size()));
    page.put(u + 1, left, "Release date : " + std::string(RELEASE_DATE));
    page.put(u + 1, right, "Impl. update     : " + std::string(UPDATE));
    page.put(u + 2, left, "Access time  : " + std::string(date.data(), 11) + " " + std::string(time.data(), 8));
    page.put(u + 2, right, "Operating system : " + std::string(system.data(), system.size()));
    if (!user.trimmed().empty()) page.put(u + 3, left, "User id      : " + user.str());
    page.put(u + 3, right, "CPU id           : " + cpu_id);
    if (!account.trimmed().empty()) page.put(u + 4, left, "Account      : " + account.str());
    page.put(u + 4, right, "Installation     : " + std::string(installation.data(), installation.size()));

    int h = u + 4;
    const std::string_view notes = tuvel::trim_right(NOTES);
    if (!notes.empty()) {
        const int heading = u + (control ? 7 : 6);
        page.put(heading, left, "Special notes for this program version :");
        h = heading;
        // h moves before each put and so ends on the last line of notes, from which the notice
        // line is counted. 120 characters give lines of 50, 50 and 20.
        for (std::size_t p = 0; p < notes.size(); p += 50) page.put(++h, left + 3, notes.substr(p, 50));
    }
    const int notice = h + (control ? 3 : 2);
    page.put(notice, left, NOTICE_LINE);
    if (title.size() > 160) {
        const std::string_view t3 = tuvel::trim_right(title.substr(160, 95));
        if (!t3.empty()) {
            // The third part of the title takes the place of the notice; without blanking, the end
            // of the notice would show behind a shorter text.
            page.blank(notice);
            page.put(notice, left, t3);
        }
    }
    std::array<tuvel::FText<50>, 5> addresses;
    int found = 0;
    CONFIG_LOOKUP("GET", "LOCAL-ADDRESSES", addresses, 5, found);
    for (int i = 0; i < std::min(found, 5); ++i) page.put(notice + 1 + i, left + 3, addresses[i].view());

    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    // Pages that are not wide are cut to 79 columns here, not in Page: the computer text starts at
    // column 62 and keeps 18 of its 25 characters.
    const std::size_t columns = wide ? 131 : 79;
    // Adds up to two blank lines after the last one used, without passing the end of the page.
    const int last = std::min(page.last() + 2, Page::LINES);
    for (int i = 1; i <= last; ++i) {
        std::string line(tuvel::trim_right(std::string_view(page.line(i)).substr(0, columns)));
        if (line.empty()) line = " ";
        // Upper case is applied to the finished line, so it covers title, notes and addresses as
        // well as the fixed labels.
        if (letter_case == 1) TO_UPPER(line);
        if (UNIT == print_unit) {
            WRITE_PRINT_LINE(0, line);
        } else {
            fio::write(UNIT, "(A)", line);
        }
    }
}
