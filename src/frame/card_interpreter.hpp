#pragma once
// The card interpreter: looks a card's keyword up in its data set's card group, reads the card's
// values with the row's format, and hands them to the card's case of its group; the error lines
// of a faulty card; the redefinition of card types by EQVL cards.
#include <string_view>

#include "frame/card_table.hpp"
#include "platform/table.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/keyword_redefinitions.hpp"

namespace tuvel {

using CardImage = FText<100>;

inline constexpr int MAX_CARD_VALUES = 20;

// The interpreter's working area for the current card; the card cases read it.
struct CardInputArea {
    Table1<float, MAX_CARD_VALUES> VALUES{};  // values in card order, 0 where none was read
    Table1<double, 6> CONS_VALUES{};          // the CONS values read in double precision
    FText<70> TEXT;                // text field of FMOD, FGEO, FWAV, FCOM; SEAIN file name columns
    int SEAIN_NAME = 0;            // 1 when a SEAI card was read with its file-name layout
    FText<30> SET_NAME_COLUMNS;    // name columns of a card read with its set-name layout
    FText<8> SET_NAME;             // first word of the name columns (blank when none)
    FText<10> CPRI_TEXT;           // text of a CPRI card
    FText<11> FORM_WORD;           // form word of an FWAV card
    FText<5> LEG_COLUMNS;          // columns 6 to 10 of a "LEG " card
    int LEG_BLANK = 0;             // 1 when those columns are blank
    Table1<float, 4> TEST_VALUES{};       // values of a TEST card
    Table1<FText<10>, 4> TEST_TEXTS{};    // the same columns as texts
    FText<4> KEYWORD{"****"};      // keyword of the matched row; "****" before a match
    FText<40> FORMAT;              // format in use (the set-name layout when that was used)
    int ROW = 0;                   // matched row of the group
    int FIELD_COUNT = 0;           // values the row yields
    int LIMIT = 0;                 // limit printed by CARD_COUNT_ERROR
    int MODULE_STATUS = 0;         // status returned by a card module
    // Running positions in the value lists of the FRQ, AMP, GRID, OMEG, DENS and OPTI cards.
    int FRQ_POSITION = 0;
    int AMP_POSITION = 0;
    int GRID_POSITION = 0;
    int OMEG_POSITION = 0;
    int DENS_POSITION = 0;
    int OPTI_POSITION = 0;
};

inline CardInputArea CARD_INPUT_AREA;

// Interprets one card of data set data_set (1 control, 2 geometry, 3 hydrodynamic, 4 load, any
// other number the auxiliary data set). data_check is set true (-1) by a CHCK card; error_status
// is set to -1 by every error and never reset here.
void CARD81(const int& data_set, const FText<4>& keyword, const int& card_number, const CardImage& card,
            int& data_check, int& error_status);

// The error lines of a faulty card; each advances the listing one line and sets error_status -1.
void CARD_FORMAT_ERROR(const FText<40>& format, const int& card_number, int& error_status);
void CARD_COUNT_ERROR(const int& card_number, const int& limit, const FText<4>& keyword, int& error_status);

// A card value outside what its field can mean (a whole number past the int range, NaN): the card
// number and the card's text.
void CARD_VALUE_ERROR(const int& card_number, const CardImage& card, int& error_status);
void MEMBER_RANGE_ERROR(const int& card_number, const FText<4>& keyword, int& error_status);
void UNKNOWN_KEYWORD_ERROR(const int& card_number, const FText<4>& keyword, int& error_status);

// The EQVL card: gives a row of the geometry, hydrodynamic or load group of table a new keyword
// and a new format.
void REDEFINE_CARD_TYPE(const CardImage& card, const FText<40>& format, CardTableBlock& table,
                        const int& card_number, int& error_status);

// True when a card may be read with the format: only nX, Aw, Fw.d and Ew.d (upper or lower case,
// with repeat counts and groups), every width and count within the card, a bounded number of
// descriptors in one pass, and no A for a card of numbers (numbers true) nor F or E for a text.
bool CARD_FORMAT_USABLE(std::string_view format, bool numbers);

// Adds a card to the count of its type; past the limit writes CARD_COUNT_ERROR with the keyword of
// the current card and returns false (the card is then not stored).
bool COUNT_CARD(int& count, const int& limit, const int& card_number, int& error_status);

}  // namespace tuvel
