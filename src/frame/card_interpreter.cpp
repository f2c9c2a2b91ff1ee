/*
 * Turns one input card into values in CARD_INPUT_AREA and passes it to the card cases of its
 * group. CARD81 clears the area, finds the keyword among the group's rows of CARD_TABLE, copies
 * that row into the area, reads the card and then dispatches. The readers and error lines take
 * format, field count and keyword from the area, so the row must be copied before the card is
 * read. Row formats that EQVL cards can replace go through a small descriptor parser before use.
 * Errors become a listing line and a status of -1, which nothing here resets.
 */
#include "frame/card_interpreter.hpp"

#include <cctype>
#include <span>
#include <string>

#include "frame/card_cases.hpp"
#include "frame/input_callees.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/text_utils.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

// Common end of the error lines below: the listing is advanced before the caller's status is set.
void error_line_done(int& error_status) {
    ADVANCE_LISTING_LINES(1);
    error_status = -1;
}

// ---- Formats a card may be read with --------------------------------------------------------

// The subset of edit descriptors a card format may use, every number within a card, and a bound
// on the descriptors one pass runs through, so that no format from a card can make a read run
// long, take much memory, or put a text into a number.
class CardFormatCheck {
public:
    // Keeps a view, not a copy, so the format text must outlive the check.
    CardFormatCheck(std::string_view s, bool numbers) : s_(s), numbers_(numbers) {}

    // Blanks after the closing parenthesis are skipped, so a padded format passes, but any other
    // trailing text fails.
    bool usable() {
        long steps = 0;
        if (!take('(') || !list(steps)) return false;
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
        return i_ == s_.size() && steps <= MAX_STEPS;
    }

private:
    static constexpr long MAX_STEPS = 1000;   // descriptors run through in one pass
    static constexpr int MAX_NUMBER = 100;    // widths, counts and repeats: the card's columns

    std::string_view s_;
    bool numbers_;
    std::size_t i_ = 0;

    // Moves i_ to the next non-blank character, which lets number read s_[i_] directly afterwards.
    // At the end it returns '\0', which matches no descriptor.
    char peek() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
        return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    // An unsigned number from low to MAX_NUMBER; false when there is none or it is out of range.
    bool number(int& v, int low) {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return false;
        long x = 0;
        // Blanks between digits are passed over, so "1 0" reads as 10. The bound is tested after
        // each digit, so x never gets beyond 1009 and cannot overflow.
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            x = x * 10 + (s_[i_++] - '0');
            if (x > MAX_NUMBER) return false;
        }
        v = static_cast<int>(x);
        return v >= low;
    }

    // Items up to the closing parenthesis; steps receives the descriptors of one pass.
    bool list(long& steps) {
        steps = 0;
        bool any = false;
        for (;;) {
            // An empty list "()" is refused, because a format without descriptors could read
            // nothing.
            if (take(')')) return any;
            // Commas only separate, so missing or repeated ones are accepted.
            if (take(',')) continue;
            long item_steps = 0;
            if (!item(item_steps)) return false;
            any = true;
            steps += item_steps;
            // Testing after each item keeps a nested list at 1000 steps or fewer, so the product
            // with a repeat count of at most 100 stays within 100000.
            if (steps > MAX_STEPS) return false;
        }
    }

    bool item(long& steps) {
        int r = 1;
        // A missing repeat count means 1, while a written 0 is refused.
        const bool has_r = std::isdigit(static_cast<unsigned char>(peek())) != 0;
        if (has_r && !number(r, 1)) return false;
        const char c = peek();
        // At the end of the text this steps past it, which is harmless because the default case
        // then fails the whole check.
        ++i_;
        switch (c) {
            case '(': {
                long inner = 0;
                if (!list(inner)) return false;
                // For example, 2(F5.0,E10.0) has 2 inner steps and counts as 4.
                steps = r * inner;
                return true;
            }
            case 'X':
                // The number before X is a column count, not a repeat, so 10X is one step; a bare
                // X is refused.
                steps = 1;
                return has_r;
            case 'A': {
                steps = r;
                int w = 0;
                if (std::isdigit(static_cast<unsigned char>(peek())) && !number(w, 1)) return false;
                // The width may be left out, but the descriptor is accepted only for a text card.
                return !numbers_;
            }
            case 'F':
            case 'E': {
                steps = r;
                int w = 0, d = 0, e = 0;
                if (!number(w, 1) || !take('.') || !number(d, 0)) return false;
                // An E directly after the decimals is taken as an exponent width, as in E10.3E2,
                // and not as the next descriptor.
                if (c == 'E' && peek() == 'E') {
                    ++i_;
                    if (!number(e, 1)) return false;
                }
                return numbers_;
            }
            // Anything else, such as I, T, a slash or a quoted literal, makes the format unusable.
            default: return false;
        }
    }
};

// ---- Reading a card ---------------------------------------------------------------------------

// A read status that lets the card be used: the end of the card image is no error, nor a number
// too small for its precision (it reads as 0).
bool read_ok(int ios) { return ios == 0 || ios == fio::IOS_EOF || ios == fio::IOS_FLOAT_RANGE; }

// A number too large for its precision, or a field written as an infinity or NaN, is no card
// value: it would reach every result.
template <class T>
bool all_finite(std::span<const T> v) {
    for (const T x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

template <class T>
bool read_values(const CardImage& card, std::string_view format, std::span<T> v) {
    // With nothing to read the card counts as read, and the format is not run at all.
    if (v.empty()) return true;
    return read_ok(fio::read_internal(card.view(), format, {fio::Item(v)})) && all_finite<T>(v);
}

// first counts from 1, so first 1 and count 6 fill VALUES(1) to VALUES(6). The caller keeps first
// + count - 1 within MAX_CARD_VALUES; the largest field count in the card table is 12.
bool read_numbers(const CardImage& card, std::string_view format, int first, int count) {
    if (count <= 0) return true;
    return read_values(card, format, std::span<float>(CARD_INPUT_AREA.VALUES.data() + (first - 1),
                                                      static_cast<std::size_t>(count)));
}

template <std::size_t N>
bool read_text(const CardImage& card, std::string_view format, FText<N>& text) {
    return read_ok(fio::read_internal(card.view(), format, {fio::Item::text(text.data(), N)}));
}

// The row's format when the card may be read with it.
bool usable_row_format(bool numbers) {
    // Checks the format now in the area, so CARD81 must have copied the row there first.
    return CARD_FORMAT_USABLE(CARD_INPUT_AREA.FORMAT.view(), numbers);
}

// Second read of a member-range card with its set-name layout.
bool read_with_set_name_layout(const CardImage& card, const SetNameLayout& layout) {
    CardInputArea& a = CARD_INPUT_AREA;
    // The failed first read may have left some numbers behind.
    a.VALUES.fill(0.0f);
    // If this read fails too, CARD_FORMAT_ERROR prints the set-name layout instead of the row's
    // format.
    a.FORMAT.assign(layout.FORMAT);
    const int lead = layout.LEADING;
    // The name stands in place of three numbers. For COND, with 10 fields and 2 leading, 10 - 2 -
    // 3 leaves 5 numbers, stored from value 6 onward.
    const int after = a.FIELD_COUNT - lead - 3;
    std::span<float> before(a.VALUES.data(), static_cast<std::size_t>(lead));
    std::span<float> rest(a.VALUES.data() + lead + 3, static_cast<std::size_t>(after > 0 ? after : 0));
    const fio::Item name = fio::Item::text(a.SET_NAME_COLUMNS.data(), a.SET_NAME_COLUMNS.length());
    // Without leading numbers the name is the first item, so the empty span is left out of the
    // list.
    const int ios = lead > 0 ? fio::read_internal(card.view(), layout.FORMAT, {fio::Item(before), name, fio::Item(rest)})
                             : fio::read_internal(card.view(), layout.FORMAT, {name, fio::Item(rest)});
    if (!read_ok(ios) || !all_finite<float>(before) || !all_finite<float>(rest)) return false;
    // The cases see 0 for the values whose columns hold the name; for COND these are values 3 to
    // 5.
    for (int k = lead + 1; k <= lead + 3; ++k) a.VALUES(k) = 0.0f;
    int status = 0;
    // The split's status stays local, so the card is accepted whatever it reports.
    SPLIT_FIELDS(a.SET_NAME_COLUMNS, 1, " ", a.SET_NAME, status);
    return true;
}

bool decode_control(int row, const CardImage& card) {
    CardInputArea& a = CARD_INPUT_AREA;
    switch (row) {
        case ROW_CONS: {
            if (!usable_row_format(true)) return false;
            // The same columns are read twice, as float and as double, so CONS_VALUES keeps digits
            // that VALUES loses. Failure of either read rejects the card.
            return read_numbers(card, a.FORMAT.view(), 1, 6) &&
                   read_values(card, a.FORMAT.view(), std::span<double>(a.CONS_VALUES.data(), 6));
        }
        // EQVL cards cannot change the control group, so these formats are the fixed ones of the
        // table and need no check.
        case ROW_DBUG: case ROW_MODE: case ROW_LONO: case ROW_OPTI: case ROW_MDBG: case ROW_MWIA:
            return read_numbers(card, a.FORMAT.view(), 1, a.FIELD_COUNT);
        case ROW_FMOD: case ROW_FGEO: case ROW_FWAV: case ROW_FCOM:
            return read_text(card, a.FORMAT.view(), a.TEXT);
        default:
            return true;  // CHCK, EQVL, PLOT and TITL read their columns themselves
    }
}

// Reads a card of the geometry, hydrodynamic or load group with its row's format, and a member-
// range card whose numbers cannot be read so with its set-name layout.
bool decode_numbers(int group, int row, const CardImage& card) {
    CardInputArea& a = CARD_INPUT_AREA;
    if (group == HYDRODYNAMIC_GROUP && row == ROW_CPRI) {
        // A CPRI card yields text, so a replacement format with F or E is refused here.
        return usable_row_format(false) && read_text(card, a.FORMAT.view(), a.CPRI_TEXT);
    }
    if (group == LOAD_GROUP && row == ROW_TEST) return true;  // the TEST case reads its own layout
    if (group == GEOMETRY_GROUP && row == ROW_LEG) {
        // A blank number field reads as 0, so the columns are also kept as text to tell a blank
        // from a written 0. The columns are fixed, whatever format an EQVL card has given the row.
        read_text(card, "(5X,A5)", a.LEG_COLUMNS);
        a.LEG_BLANK = a.LEG_COLUMNS == "" ? 1 : 0;
    }
    if (!usable_row_format(true)) return false;
    // The numeric layout is tried first. On an ELIM card with a set name in columns 11 to 40 the
    // letters fail E10.0, which leads to the set-name layout below.
    if (read_numbers(card, a.FORMAT.view(), 1, a.FIELD_COUNT)) return true;

    if (const SetNameLayout* layout = SET_NAME_LAYOUT(group, row)) return read_with_set_name_layout(card, *layout);
    if (group == LOAD_GROUP && row == ROW_SEAI) {
        a.VALUES.fill(0.0f);
        a.FORMAT.assign(SEAIN_FILE_LAYOUT);
        std::span<float> v(a.VALUES.data(), 3);
        const int ios = fio::read_internal(card.view(), SEAIN_FILE_LAYOUT,
                                           {fio::Item::text(a.TEXT.data(), 40), fio::Item(v)});
        // Tells the SEAI case whether TEXT holds a file name followed by three numbers, or VALUES
        // holds the row's usual fields.
        a.SEAIN_NAME = read_ok(ios) && all_finite<float>(v) ? 1 : 0;
        return a.SEAIN_NAME == 1;
    }
    return false;
}

// A card of the auxiliary data set: counted as a WAVC card, then the constrained wave is set up
// again on the WAVC values in store.
void auxiliary_card(const int& card_number, int& error_status) {
    // No row is matched for these cards, so the limit is set by hand and a count error shows
    // "****" as the keyword.
    CARD_INPUT_AREA.LIMIT = 1;
    COUNT_CARD(WAVC_VALUES.COUNT, CARD_INPUT_AREA.LIMIT, card_number, error_status);
    INPUT_CALLEES.WAVC_CARD_SETUP();
}

// The running positions, such as FRQ_POSITION, are left out on purpose of this reset: they carry
// on from one card to the next.
void clear_input_area() {
    CardInputArea& a = CARD_INPUT_AREA;
    a.VALUES.fill(0.0f);
    a.CONS_VALUES.fill(0.0);
    a.TEXT.assign("");
    a.SEAIN_NAME = 0;
    a.SET_NAME_COLUMNS.assign("");
    a.SET_NAME.assign("");
    a.CPRI_TEXT.assign("");
    a.FORM_WORD.assign("");
    a.LEG_COLUMNS.assign("");
    a.LEG_BLANK = 0;
    a.ROW = 0;
    a.FIELD_COUNT = 0;
    a.LIMIT = 0;
    a.MODULE_STATUS = 0;
    a.KEYWORD.assign("****");
    a.FORMAT.assign("");
}

}  // namespace

bool CARD_FORMAT_USABLE(std::string_view format, bool numbers) { return CardFormatCheck(format, numbers).usable(); }

void CARD81(const int& data_set, const FText<4>& keyword, const int& card_number, const CardImage& card,
            int& data_check, int& error_status) {
    clear_input_area();
    CardInputArea& a = CARD_INPUT_AREA;
    // Must precede the search, since CARD_TABLE has rows for groups 1 to 4 only.
    if (data_set < CONTROL_GROUP || data_set > LOAD_GROUP) {
        auxiliary_card(card_number, error_status);
        return;
    }

    const int group = data_set;
    int row = 0;
    // The search stays within the group, because SPEC is a keyword of both the hydrodynamic and
    // the load group. The first match wins, so if an EQVL card creates a duplicate keyword, the
    // later row is no longer reached.
    for (int r = 1; r <= CARD_TABLE.ROWS(group); ++r) {
        if (CARD_TABLE.row(group, r).KEYWORD.view() == keyword.view()) {
            row = r;
            break;
        }
    }
    if (row == 0) {
        UNKNOWN_KEYWORD_ERROR(card_number, keyword, error_status);
        return;
    }
    const CardRow& match = CARD_TABLE.row(group, row);
    a.ROW = row;
    a.FIELD_COUNT = match.FIELD_COUNT;
    a.FORMAT = match.FORMAT;
    a.KEYWORD = keyword;
    a.LIMIT = match.LIMIT;

    // A card that cannot be read never reaches its case, so nothing of it is stored there.
    const bool read = group == CONTROL_GROUP ? decode_control(row, card) : decode_numbers(group, row, card);
    if (!read) {
        CARD_FORMAT_ERROR(a.FORMAT, card_number, error_status);
        return;
    }

    switch (group) {
        case CONTROL_GROUP: CONTROL_CARD(row, card_number, card, data_check, error_status); break;
        case GEOMETRY_GROUP: GEOMETRY_CARD(row, card_number, card, error_status); break;
        case HYDRODYNAMIC_GROUP: HYDRODYNAMIC_CARD(row, card_number, card, error_status); break;
        default: LOAD_CARD(row, card_number, card, error_status); break;
    }
}

bool COUNT_CARD(int& count, const int& limit, const int& card_number, int& error_status) {
    // Counts the rejected card as well: with limit 5 the sixth card makes count 6 and returns
    // false, so count can exceed the number stored. The guard stops the count at INT_MAX instead
    // of overflowing.
    if (count < INT_MAX) ++count;
    // NO_CARD_LIMIT (0) and MODULE_CARD_LIMIT (-1) both skip the test.
    if (limit > 0 && count > limit) {
        CARD_COUNT_ERROR(card_number, limit, CARD_INPUT_AREA.KEYWORD, error_status);
        return false;
    }
    return true;
}

void CARD_FORMAT_ERROR(const FText<40>& format, const int& card_number, int& error_status) {
    fio::write(lu(), "(6X,A,I4,A,A,1X,A40)", "*** ERROR CARD NO", card_number, ": DATA NOT ACCORDING",
               " TO FORMAT :", format);
    error_line_done(error_status);
}

void CARD_VALUE_ERROR(const int& card_number, const CardImage& card, int& error_status) {
    fio::write(lu(), "(6X,A,I4,A,A)", "*** ERROR CARD NO", card_number, ": VALUE OUT OF RANGE : ", card.trimmed());
    error_line_done(error_status);
}

void CARD_COUNT_ERROR(const int& card_number, const int& limit, const FText<4>& keyword, int& error_status) {
    fio::write(lu(), "(6X,A,I4,A,I4,A,A,A4,A)", "*** ERROR CARD NO", card_number, ": ALREADY ", limit, " CARD(S)",
               " OF TYPE *", keyword, "* HAVE BEEN INPUT");
    error_line_done(error_status);
}

void MEMBER_RANGE_ERROR(const int& card_number, const FText<4>& keyword, int& error_status) {
    fio::write(lu(), "(6X,A,I4,A,A,A4,A)", "*** ERROR CARD NO", card_number, ": WRONG MEMBER RANGE",
               " DEFINITION, CARD TYPE *", keyword, "*");
    error_line_done(error_status);
}

void UNKNOWN_KEYWORD_ERROR(const int& card_number, const FText<4>& keyword, int& error_status) {
    fio::write(lu(), "(6X,A,I4,A,A4,A)", "*** ERROR CARD NO ", card_number, ": UNKNOWN KEYWORD * ", keyword, " *");
    // Leaves no earlier card's keyword in the area for later error lines.
    CARD_INPUT_AREA.KEYWORD.assign("****");
    error_line_done(error_status);
}

void REDEFINE_CARD_TYPE(const CardImage& card, const FText<40>& format, CardTableBlock& table,
                        const int& card_number, int& error_status) {
    FText<52> fields;
    if (!read_text(card, format.view(), fields)) {
        CARD_FORMAT_ERROR(format, card_number, error_status);
        return;
    }
    KeywordRedefinitionTableBlock& t = KEYWORD_REDEFINITION_TABLE;
    // Returning here keeps t.COUNT from being used as an index once it is above MAX_REDEFINITIONS.
    if (!COUNT_CARD(t.COUNT, MAX_REDEFINITIONS, card_number, error_status)) return;

    KeywordRedefinition& rec = t.RECORDS(t.COUNT);
    const std::string_view f = fields.view();
    // The 52 characters split as 4 + 4 + 4 + 40. "GEOMELIMELMX(10X,5E10.0)" renames ELIM of the
    // geometry group to ELMX and gives it the format that starts at offset 12.
    rec.DATA_SET.assign(f.substr(0, 4));
    rec.OLD_KEYWORD.assign(f.substr(4, 4));
    rec.NEW_KEYWORD.assign(f.substr(8, 4));
    rec.FORMAT.assign(f.substr(12, 40));

    // Stays 0 for any other name, the control group included, so that group cannot be redefined.
    int group = 0;
    if (rec.DATA_SET.view() == "GEOM") group = GEOMETRY_GROUP;
    else if (rec.DATA_SET.view() == "HYDR") group = HYDRODYNAMIC_GROUP;
    else if (rec.DATA_SET.view() == "LOAD") group = LOAD_GROUP;
    if (group == 0) {
        fio::write(lu(), "(/A,A4,A)", " *** ERROR: UNKNOWN DATA SET NAME *", rec.DATA_SET, "*");
        error_line_done(error_status);
        return;
    }
    for (int r = 1; r <= table.ROWS(group); ++r) {
        CardRow& row = table.row(group, r);
        // Compares with the keyword now in the table, so a second redefinition of a row must name
        // the keyword given by the first.
        if (row.KEYWORD.view() != rec.OLD_KEYWORD.view()) continue;
        row.KEYWORD = rec.NEW_KEYWORD;
        // The format is stored unchecked; decode_numbers tests it when a card of this type is
        // read. Field count and limit stay as they were, so the new format has to supply the same
        // values in the same order.
        row.FORMAT = rec.FORMAT;
        return;
    }
    fio::write(lu(), "(/A,A,A4,A)", " *** ERROR: ATTEMPT TO REDEFINE A ", " NON-EXISTANT CARD TYPE *", rec.OLD_KEYWORD,
               "*");
    error_line_done(error_status);
}

}  // namespace tuvel
