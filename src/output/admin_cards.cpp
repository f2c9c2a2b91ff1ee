// Administrative-data cards: the fixed-column card writer, the listing summary of the cards and the
// prefix letters of the card files.
#include "output/admin_cards.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "state/run/loads_file_table.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/impact_switches.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

// Descriptors and value numbers of one card.
struct CardLayout {
    // Formats and value counts for the first line and the continuation lines. Outside WIND cards,
    // write_card puts a zero in the F5.0 column of each continuation line, so by default only 7 of
    // its 8 columns are left for values.
    std::string first;
    std::string continuation;
    int on_first = 8;
    int per_continuation = 7;
};

// "F" + width + "." + decimals, integers without leading blanks.
std::string f_field(int width, int decimals) {
    return "F" + std::to_string(width) + "." + std::to_string(decimals);
}

// Decimals of a "TILO" list from its last instant: 3 for the scale 10000, 1 for an instant of 0 or
// less, and with impact loads as many as leave the last instant within its 10 columns; kept to 0..9
// so that the descriptor stays valid for very long and very short simulations.
int tilo_decimals(bool positive, float last, int LOADFS) {
    // The scale 1000000 has logarithm 6 and gives 7 - 6 = 1 decimal; 10000 gives 3. With impact
    // loads a last instant of 250 gives floor(2.39) = 2 and so 5 decimals: 250.00000 takes nine of
    // the ten columns. A last instant of 0.005 would ask for 10 decimals and is held at 9. The
    // logarithm sees last only when it is positive.
    float scale = 1000000.0f;
    if (positive) scale = (LOADFS == 3 && IMPACT_SWITCHES.IMPACT_FLAG != 0) ? last : 10000.0f;
    const int d = 7 - static_cast<int>(std::floor(std::log10(scale)));
    return std::clamp(d, 0, 9);
}

// Chooses by the four-character name first, then by LOADFS and the values passed in. A name that
// matches no test, or LCOM with LOADFS outside 1 to 3, falls through to the general layout at the
// end.
CardLayout layout(std::string_view name, float value3, bool positive, float last, int LOADFS) {
    if (name == "LOHI") return {"(A4,1X,9F5.0,3G10.4)", "(A4,1X,9F5.0,3G10.4)", 12, 12};
    if (name == "SEAS") {
        // An 11-value SEAS card puts eight values on the first line and the other three behind the
        // zero of one continuation line, as F10.3, F10.0 and F10.2.
        return {"(A4,1X, F5.0, 4F10.0, 3F10.3)",
                "(A4,1X, F5.0, " + f_field(10, 3) + ", F10.0, " + f_field(10, 2) + ")", 8, 7};
    }
    if (name == "WIND") return {"(A4,1X, F5.0, 7G10.4)", "(A4,1X, F5.0)", 8, 8};
    if (name == "TILO") {
        // A third value of 2 marks a stepping instead of a list of instants: the first line then
        // holds six values, the last three being those list_lines prints as FROM, STEP and TO.
        if (LOADFS == 3 && static_cast<int>(value3) == 2) {
            return {"(A4,1X, F5.0, 2F10.0, 3F10.3)", "(A4,1X, F5.0, 7F10.3)", 8, 7};
        }
        // The same number of decimals goes into both formats, so instants stay aligned from the
        // first line to the last.
        const int d = tilo_decimals(positive, last, LOADFS);
        return {"(A4,1X, F5.0, 2F10.0, 7F" + std::to_string(10) + "." + std::to_string(d) + ")",
                "(A4,1X, F5.0, 7F" + std::to_string(10) + "." + std::to_string(d) + ")", 8, 7};
    }
    if (name == "LCOM" && LOADFS == 3) return {"(A4,1X, F5.0, 5F10.0)", "(A4,1X, F5.0, 5F10.0)", 8, 7};
    if (name == "LCOM" && (LOADFS == 1 || LOADFS == 2)) {
        return {"(A4,1X, F5.0,7(f10.0))", "(A4,1X, F5.0,7(f10.0))", 8, 7};
    }
    return {"(A4,1X, F5.0,7G10.4)", "(A4,1X, F5.0,7G10.4)", 8, 7};
}

// Cuts or pads the name to exactly four characters. The layout and summary tests compare whole
// names, and the A4 column is filled even for a shorter name.
std::string card_name(TextIn name) {
    std::string text(name.view().substr(0, std::min<std::size_t>(4, name.size())));
    text.resize(4, ' ');
    return text;
}

// The card's first line and continuation lines; T is float or double.
template <class T>
void write_card(TextIn name, std::span<const T> values, int count, int unit, int LOADFS, int& status) {
    status = 0;
    // The count is held to both the card buffer and the vector, since the subspans below are cut
    // without a further check. A refused count leaves the unit untouched.
    const int limit = std::min<long>(ADM_CARD_BUFFER_LIMIT, static_cast<long>(values.size()));
    if (count < 0 || count > limit) {
        runtime::write_limit_error("ADM_CARD_BUFFER", limit, count);
        status = -1;
        return;
    }
    const std::string text = card_name(name);
    // Cards with fewer than three values, or with none, use zeros here, so the choice of layout
    // never reads past the vector.
    const float value3 = count >= 3 ? static_cast<float>(values[2]) : 0.0f;
    // The sign is tested in the caller's precision, before the last value is narrowed to float for
    // the layout.
    const bool positive = count >= 1 && values[static_cast<std::size_t>(count) - 1] > T(0);
    const float last = count >= 1 ? static_cast<float>(values[static_cast<std::size_t>(count) - 1]) : 0.0f;
    const CardLayout card = layout(card_name(name), value3, positive, last, LOADFS);

    // The first line is written even for a count of 0, with the name and no values. A failed line
    // sets the status but does not stop the lines after it.
    int n = std::min(count, card.on_first);
    if (fio::write_fmt(unit, card.first, {fio::Item(text), fio::Item(values.subspan(0, n))}) != 0) status = -1;
    const bool wind = text == "WIND";
    const T zero = T(0);
    // The step n is the number of values the previous line took, and the body resets it. With 20
    // values and the 8/7 layout the lines take 8, then 7 from index 8, then 5 from index 15, and
    // next reaches 20.
    for (int next = n; next < count; next += n) {
        n = std::min(count - next, card.per_continuation);
        const auto part = values.subspan(static_cast<std::size_t>(next), static_cast<std::size_t>(n));
        // Continuation lines carry four blanks in place of the name. WIND goes without the leading
        // zero, so its values start directly in the F5.0 column.
        const int ios = wind ? fio::write_fmt(unit, card.continuation, {fio::Item("    "), fio::Item(part)})
                             : fio::write_fmt(unit, card.continuation,
                                              {fio::Item("    "), fio::Item(zero), fio::Item(part)});
        if (ios != 0) status = -1;
    }
}

long nearest(float x) { return std::lround(x); }

std::string rule(int n) { return std::string(n, '-'); }

// The column widths here have to match the rows of PRINT_ADM_SUMMARY and list_lines: a
// 17-character identification column, then columns of 11 including their colon. LOADFS 1 has two
// more narrow columns, for the wind profile and gust fatigue, and a narrower list column, so both
// tables come to 127 characters.
void sea_state_head(int LOADFS) {
    const int u = lu();
    fio::write(u, "(/1X,A)", rule(127));
    if (LOADFS == 1) {
        fio::write(u, "(1X,A)",
                   std::string(": SEASTATE  /   : WAVE     : WAVE     : WAVE     :") + " WATER    : MUDPLANE :  WIND    : GUST WIND:" +
                       " TIME STEPS                     :");
        fio::write(u, "(1X,A)",
                   std::string(": IDENTIFICATION: DIRECTION: HEIGHT   : PERIOD   :") + " DEPTH    : ELEVATION:  PROFILE : INDUCED  :" +
                       " LOAD CASE NUMBERS              :");
        fio::write(u, "(1X,A)",
                   std::string(": NUMBER        :          :          :          :") + "          :          :  INDEX   : FATIGUE  :" +
                       "                                :");
    } else {
        const char* title = LOADFS == 2 ? " FREQUENCIES (HZ)                                     :"
                                        : " TIME STEPS                                           :";
        fio::write(u, "(1X,A)",
                   std::string(": SEASTATE  /   : WAVE     : WAVE     : WAVE     :") + " WATER    : MUDPLANE :" + title);
        fio::write(u, "(1X,A)",
                   std::string(": IDENTIFICATION: DIRECTION: HEIGHT   : PERIOD   :") + " DEPTH    : ELEVATION:" +
                       " LOAD CASE NUMBERS                                    :");
        std::string third = ": NUMBER        :";
        for (int k = 0; k < 5; ++k) third += "          :";
        third += "                                                      :";
        fio::write(u, "(1X,A)", third);
    }
    fio::write(u, "(1X,A)", rule(127));
}

void wind_head() {
    const int u = lu();
    fio::write(u, "(///1X,A)", rule(123));
    // The title lines bring their own leading blank and use plain A, while the rules get theirs
    // from 1X; both therefore start in the same column.
    fio::write(u, "(A)", std::string(" :    WIND     MEAN      WIND      GUST ") +
                             "     MEAN     HEIGHT      MEAN    LENGTH      WIND          " + "FORCE                  :");
    fio::write(u, "(A)", std::string(" :  PROFILE    WIND     ANGLE     FACTOR") +
                             "   VELOCITY  EXPONENT    PERIOD   SCALE       PROFILE       " + "CALCULATION            :");
    fio::write(u, "(A)", std::string(" :   INDEX   VELOCITY                   ") +
                             "    LEVEL                RATIO    FACTOR      FORMULA       " + "APPROACH               :");
    fio::write(u, "(1X,A)", rule(123));
}


void list_lines(std::string_view name, std::span<const float> values, int count, int LOADFS) {
    const std::string value_fmt = name == "TILO" ? "F10.3" : name == "FRLO" ? "F10.5" : "F10.0";
    const int u = lu();
    // A third value other than 1 means a stepping, printed on one line from values 4 to 6, with 0
    // for those the card lacks. Cards shorter than three values skip this and also the loop below,
    // which starts at index 3.
    if (count >= 3 && values[2] != 1.0f) {
        const float v4 = count >= 4 ? values[3] : 0.0f;
        const float v5 = count >= 5 ? values[4] : 0.0f;
        const float v6 = count >= 6 ? values[5] : 0.0f;
        fio::write(u, "(1X,A,15X,A,5(10X,A),A," + value_fmt + ",A," + value_fmt + ",A," + value_fmt + ")", ":", ":",
                   ":", ":", ":", ":", ":", " FROM ", v4, "     STEP ", v5, "     TO ", v6);
        return;
    }
    // Seven empty columns plus three values, or five plus five, both fill the table: 17 + 10 * 11
    // = 127 characters.
    const int per_line = LOADFS == 1 ? 3 : 5;
    const int empty = LOADFS == 1 ? 7 : 5;
    int lines = 0;
    // Values after the three leading ones are printed. A card of 11 values with LOADFS 2 has eight
    // of them, giving a line of five and a shorter line of three.
    for (int k = 3; k < count && lines < 9999; k += per_line, ++lines) {
        const int n = std::min(per_line, count - k);
        std::string text;
        for (int j = 0; j < n; ++j) {
            std::string field;
            fio::write_internal(field, 10, "(" + value_fmt + ")", {values[static_cast<std::size_t>(k + j)]});
            text += field + ":";
        }
        const std::string empty_columns = std::string(1, ':') + std::string(15, ' ') + ":";
        std::string line = empty_columns;
        for (int j = 0; j < empty; ++j) line += std::string(10, ' ') + ":";
        fio::write(u, "(1X,A)", line + text);
    }
}

void wind_line(std::span<const float> values, int count) {
    // Ten values are needed because the formula and approach codes are the ninth and tenth.
    if (count < 10) {
        runtime::write_limit_error("WIND CARD", count, 10);
        return;
    }
    const long F = nearest(values[8]);
    const long O = nearest(values[9]);
    const int index = static_cast<int>(nearest(values[0]));
    if (F < 0 || F > 4) return;  // no formula of that code: nothing printed
    if (O < 0 || O > 1) {
        runtime::write_limit_error("FORCE CALCULATION APPROACH", 1, static_cast<int>(O));
        return;
    }
    // The range tests above keep both cuts inside WIND_NAMES. Formula 1 starts at 11 and gives
    // NORSOK; approach 1 starts at 55 + 20 = 75 and gives Projected Pressure.
    const std::string formula(WIND_NAMES.substr(static_cast<std::size_t>(F) * 11, 11));
    const std::string approach(WIND_NAMES.substr(55 + static_cast<std::size_t>(O) * 20, 20));
    const int f = static_cast<int>(F);
    const int o = static_cast<int>(O);
    // GENERAL and ABS print the gust factor and height exponent and put dashes under the period
    // ratio. The other three formulas do the reverse, so the columns keep their places under
    // wind_head.
    if (F == 0 || F == 4) {
        fio::write(lu(), "(1X,A,I6,2X,5(1X,F9.3),2X,A,3X,G9.3,1X,I3,1X,A,1X,I1,1X,A,A)", ":", index,
                   values.subspan(1, 5), "    -----", values[7], f, formula, o, approach, " :");
    } else {
        fio::write(lu(), "(1X,A,I6,2X,2(1X,F9.3),1X,A,1X,F9.3,1X,A,2X,E9.3,3X,G9.3,1X,I3,1X,A,1X,I1,1X,A,A)", ":",
                   index, values.subspan(1, 2), "    -----", values[4], "    -----", values[6], values[7], f,
                   formula, o, approach, " :");
    }
    ADVANCE_LISTING_LINES(1);
}

}  // namespace

std::string ADM_FILE_PREFIX(const int& k) {
    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    // LETTER is read only for k from 1 to 3; any other k gets the one-file prefix.
    if (lf.SPLIT == 0 || k < 1 || k > 3) return "S";
    return lf.LETTER(k).trimmed() + "S";
}

void WRITE_ADM_CARD(TextIn name, std::span<const float> values, const int& count, const int& unit,
                    const int& LOADFS, int& status) {
    write_card(name, values, count, unit, LOADFS, status);
}

// The values are handed to the format engine as doubles; only the third and the last are narrowed,
// and only to choose the layout.
void WRITE_ADM_CARD_DP(TextIn name, std::span<const double> values, const int& count, const int& unit,
                       const int& LOADFS, int& status) {
    write_card(name, values, count, unit, LOADFS, status);
}

void PRINT_ADM_SUMMARY(TextIn name, std::span<const float> values, const int& count, const int& first) {
    const std::string card = card_name(name);
    const int LOADFS = RUN_CONTROL.LOADFS;
    const int n = std::min<int>(count, static_cast<int>(values.size()));
    // Counts from 1 like the card positions, and gives 0 for a position the card does not have.
    const auto value = [&](int k) { return k <= n ? values[static_cast<std::size_t>(k) - 1] : 0.0f; };
    const int u = lu();
    if (card == "LOHI") {
        if (first == 1) {
            NEW_LISTING_PAGE();
            // Ten lines are the whole heading: two for the title with its blank line, two for the
            // rule with its blank line, and six from sea_state_head.
            ADVANCE_LISTING_LINES(10);
            fio::write(u, "(/1X,A)", std::string("SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO") +
                                         " STRUCTURAL ANALYSIS PROGRAM :");
            fio::write(u, "(1X,A/)", rule(75));
            sea_state_head(LOADFS);
        } else {
            ADVANCE_LISTING_LINES(1);
            fio::write(u, "(1X,A)", rule(127));
        }
        ADVANCE_LISTING_LINES(1);
        const int profile = static_cast<int>(nearest(value(10)));
        if (LOADFS == 1 && profile > 0) {
            // The index takes 3 + 4 + 3 characters and the YES or NO 2 + 3 + 5, so each fills a
            // ten-character column before its colon.
            fio::write(u, "(1X,A,15X,A,5(10X,A),3X,I4,A,A,5X,A,3(10X,A))", ":", ":", ":", ":", ":", ":", ":", profile,
                       "   :  ", value(3) == 13.0f ? "YES" : "NO ", ":", ":", ":", ":");
        }
    } else if (card == "SEAS") {
        const int k = static_cast<int>(nearest(value(1)));
        // Printing also sets the shared ISEA, which LOAD_RECORD_INDEX reads. Card numbers run on
        // over the depths: with 10 sea states per depth, card 13 at the second depth is sea state
        // 13 - 10 = 3. For LOADFS 1 the current ISEA is kept.
        if (LOADFS != 1) SEA_STEP_STATE.ISEA = k - (IDPTH - 1) * NUMBER_OF_SEA_STATES;
        ADVANCE_LISTING_LINES(1);
        fio::write(u, "(1X,A,I5,A,I5,A,5(G10.4,A),5(10X,A))", ":", SEA_STEP_STATE.ISEA, "  /", k, "  :", value(6), ":",
                   value(7), ":", value(8), ":", value(9), ":", value(11), ":", ":", ":", ":", ":", ":");
    } else if (card == "TILO" || card == "FRLO" || card == "LCOM") {
        // A negative count is raised to 0 first; converted to an unsigned size it would become a
        // huge length.
        list_lines(card, values.subspan(0, static_cast<std::size_t>(std::max(n, 0))), n, LOADFS);
    } else if (card == "WIND") {
        if (first == 1) {
            ADVANCE_LISTING_LINES(10);
            wind_head();
        }
        wind_line(values.subspan(0, static_cast<std::size_t>(std::max(n, 0))), n);
    }
}

}  // namespace tuvel
