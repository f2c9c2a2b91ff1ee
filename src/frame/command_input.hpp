#pragma once
// Command input reader: reads the command input file (unit 5) card by card, splits it into data
// sets, echoes every card to the listing and hands the ordinary cards to the card interpreter.
#include "platform/table.hpp"

namespace tuvel {

// Data-set names and the two markers, numbered as the data sets: 1 control, 2 geometry,
// 3 hydrodynamic, 4 load, 5 end of input, 6 comment marker, 7 auxiliary.
inline constexpr const char* DATA_SET_TABLE[8] = {"", "TUVE", "GEOM", "HYDR", "LOAD", "END ", "C   ", "AUXC"};

// The reader's state, reset at the start of every call.
struct CommandReaderState {
    int END_CARD = 0;            // logical: the "END " card was read
    int END_OF_FILE = 0;         // logical: a read found the end of the file
    int LINE_TOO_LONG = 0;       // logical: a line had no end within the reader's limit
    int ERROR_STATUS = 0;        // -1 after a blank card, an early end of file or a card error
    int SET_CARDS = 0;           // cards in the current data set
    int DATA_SET = 1;            // current data-set number
    int TOTAL_CARDS = 0;         // position of the current card in the file
    FText<2> COMMENT{"C "};      // comment marker
    FText<4> BLANK_KEYWORD;      // keyword of a continuation card
    FText<4> SET_NAME{std::string_view("\0\0\0\0", 4)};  // data set being read; unset: four zero bytes
    FText<4> KEYWORD;            // current keyword
    FText<4> FIRST_CARD_TAIL;    // columns 5 to 8 of the first card
    FText<100> CARD;             // card image
    FText<80> CARD80;            // its first 80 columns, for the blank test
};

inline CommandReaderState COMMAND_READER_STATE;

// Reads the whole command input. data_check_only (logical) is set by a CHCK card; status becomes
// -1 when the limits listing fails, the file ends before "END ", a card was in error or the data
// check reports an input error, and is left as it is otherwise.
void READ_COMMAND_INPUT(int& data_check_only, int& status);

}  // namespace tuvel
