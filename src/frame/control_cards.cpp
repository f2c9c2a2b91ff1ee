// The cards of the control data set: constants, print switches, title, interface mode, file
// names, first load case, special options and the NewWave iteration settings.
#include <string_view>

#include "frame/card_cases.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "state/deck/control_tables.hpp"
#include "state/deck/debug_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/input_callees.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "runtime/unit_conversions.hpp"
#include "runtime/text_utils.hpp"
#include "timesim/newwave_settings.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

// Applies one card of the control data set to the run's settings. CONTROL_CARD switches on the
// card's row and takes the decoded values and text from CARD_INPUT_AREA, which must already hold
// this card. Most cards pass through a count check first, and their handler runs only when that
// succeeds; the title and options handlers then use the count as their storage position.
float value(int k) { return CARD_INPUT_AREA.VALUES(k); }

// The first blank-delimited word of a text, cut or padded to the field.
template <std::size_t N>
void first_word(std::string_view text, FText<N>& word) {
    // The split's status stays local and does not reach the card's error status.
    int status = 0;
    SPLIT_FIELDS(text, 1, " ", word, status);
}

void constants_card() {
    const CardInputArea& a = CARD_INPUT_AREA;
    if (value(1) == 0.0f) return;  // a CONS card without its first value changes nothing
    PhysicalConstantsBlock& c = PHYSICAL_CONSTANTS;
    c.USER_DEFINED = -1;
    // Gravity and water density keep their present values when left zero, whereas the viscosities
    // and air density below are overwritten even by zero.
    if (value(2) != 0.0f) {
        // Each constant is held in two variables, filled from CONS_VALUES and VALUES; set both
        // together.
        c.G = a.CONS_VALUES(2);
        c.G4 = value(2);
    }
    if (value(3) != 0.0f) {
        c.RHOW = a.CONS_VALUES(3);
        c.RHOW4 = value(3);
    }
    c.VISCW = a.CONS_VALUES(4);
    c.VISCW4 = value(4);
    c.RHOA = a.CONS_VALUES(5);
    c.RHOA4 = value(5);
    c.VISCA = a.CONS_VALUES(6);
    c.VISCA4 = value(6);
    // Called last, once all the constants are in place.
    INFER_UNITS();
}

void title_card(const CardImage& card) {
    const int n = RUN_TITLE.COUNT;
    const std::string_view columns = card.view().substr(4, 4 * TITLE_WORDS);
    // Word i starts at column 4i + 1, so word 1 takes columns 5 to 8 and word 2 columns 9 to 12.
    for (int i = 1; i <= TITLE_WORDS; ++i) RUN_TITLE.WORDS(n, i) = columns.substr(static_cast<std::size_t>(4 * (i - 1)), 4);
}

void mode_card() {
    RunControlBlock& rc = RUN_CONTROL;
    rc.ILFSAV = card_int_round(value(2));
    // Logical values are -1 for true and 0 for false.
    rc.LOAD_FILE = rc.ILFSAV >= 1 ? -1 : 0;
    rc.IMODE = 1;
    rc.ISETOP = card_int_plus_tenth(value(3));
}

void load_file_card() {
    CardInputArea& a = CARD_INPUT_AREA;
    const std::string_view text = a.TEXT.view();
    first_word(text.substr(0, 40), FILE_PREFIXES.FWAV);
    // Characters 41 to 52 hold the format word; anything but FORMATTED, blank included, gives 0.
    first_word(text.substr(40, 12), a.FORM_WORD);
    FILE_SETTINGS.FORMATTED_LOADS = a.FORM_WORD == std::string_view("FORMATTED") ? -1 : 0;
}

void options_card() {
    const int n = CARD_COUNTS.OPTI;
    // Card n fills entries 7n-6 to 7n, so the second card fills 8 to 14, zeros included.
    for (int k = 1; k <= 7; ++k) RUN_CONTROL.OPTI(7 * n - 7 + k) = card_int_trunc(value(k));
    CARD_INPUT_AREA.OPTI_POSITION = 7 * n;
    // Entry 14 is the seventh value of the second card, so it is passed on only then.
    if (n == 2) SEAIN_FFT_STATE.OWN_TRANSFORM = RUN_CONTROL.OPTI(14);
}

void newwave_card() {
    NewwaveSettingsBlock& s = NEWWAVE_SETTINGS;
    s.TOLERANCE1 = value(1);
    s.ITERATION_LIMIT = card_int_round(value(2));
    s.TOLERANCE2 = value(3);
    s.OPTION = card_int_round(value(4));
    s.UNIT_FLAG = card_int_round(value(5));
    // Must follow the assignments, so that it runs with this card's values in place.
    INPUT_CALLEES.NEWWAVE_CARD_DEFAULTS();
}

}  // namespace

void CONTROL_CARD(int row, const int& card_number, const CardImage& card, int& data_check, int& error_status) {
    const CardInputArea& a = CARD_INPUT_AREA;
    // A false result leaves the card unstored; the limit is the one CARD_INPUT_AREA holds for the
    // current card.
    const auto counted = [&](int& count) { return COUNT_CARD(count, a.LIMIT, card_number, error_status); };
    switch (row) {
        case ROW_CHCK: data_check = -1; break;
        case ROW_CONS: constants_card(); break;
        case ROW_DBUG:
            // Phase keys and print levels are whole numbers: a value past the int range is refused.
            for (int k = 1; k <= 6; ++k)
                if (!card_value_fits_int(value(k))) {
                    CARD_VALUE_ERROR(card_number, card, error_status);
                    return;
                }
            // Counted only after all six values have passed, so a refused card takes no row.
            if (!counted(DBUG.NDBUG)) break;
            for (int k = 1; k <= 6; ++k) DBUG.VALUES(DBUG.NDBUG, k) = value(k);
            break;
        case ROW_EQVL: REDEFINE_CARD_TYPE(card, a.FORMAT, CARD_TABLE, card_number, error_status); break;
        // Accepted without any effect.
        case ROW_PLOT: break;
        case ROW_TITL:
            if (counted(RUN_TITLE.COUNT)) title_card(card);
            break;
        case ROW_MODE:
            if (counted(CARD_COUNTS.MODE)) mode_card();
            break;
        case ROW_FMOD:
            if (counted(CARD_COUNTS.FMOD)) first_word(a.TEXT.view(), FILE_PREFIXES.FMOD);
            break;
        case ROW_FGEO:
            // Takes the first 40 characters whole, unlike the other file-name cards, which stop at
            // the first blank after the word.
            if (counted(CARD_COUNTS.FGEO)) FILE_PREFIXES.FGEO = a.TEXT.view().substr(0, 40);
            break;
        case ROW_FWAV:
            if (counted(CARD_COUNTS.FWAV)) load_file_card();
            break;
        case ROW_LONO:
            if (counted(CARD_COUNTS.LONO)) RUN_CONTROL.LONO = card_int_trunc(value(1));
            break;
        case ROW_OPTI:
            if (counted(CARD_COUNTS.OPTI)) options_card();
            break;
        case ROW_MDBG:
            if (!counted(MDBG_TABLE.COUNT)) break;
            for (int k = 1; k <= 8; ++k) MDBG_TABLE.VALUES(MDBG_TABLE.COUNT, k) = card_int_trunc(value(k));
            break;
        case ROW_FCOM:
            if (counted(SEAIN_CARD.FCOM_COUNT)) first_word(a.TEXT.view().substr(0, 40), SEAIN_CARD.COMP_PREFIX);
            break;
        case ROW_MWIA:
            if (counted(NEWWAVE_SETTINGS.MWIA_COUNT)) newwave_card();
            break;
        // An unlisted row is ignored without an error.
        default: break;
    }
}

}  // namespace tuvel
