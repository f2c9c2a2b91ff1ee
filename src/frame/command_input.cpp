#include "frame/command_input.hpp"

#include <string>
#include <string_view>

#include "frame/app_main.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/input_callees.hpp"
#include "frame/listing_control.hpp"
#include "frame/run_options.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/dates.hpp"
#include "runtime/listing_messages.hpp"
#include "state/deck/seain_card.hpp"

namespace tuvel {

namespace {

constexpr int INPUT_UNIT = 5;

int lu() { return LISTING_CONTROL.LU; }

// The page header: date, time, family, program, version and build date in their columns.
void build_page_header() {
    FText<10> name, version, text2;
    FText<100> text, text3;
    FText<11> build_date, date;
    FText<8> time;
    GET_PROGRAM_IDENTITY(name.c, text.c, version.c, text2.c, text3.c, build_date.c);
    DATE_TEXT(date.c);
    TIME_TEXT(time.c);

    std::string h(117, ' ');
    const auto put = [&h](std::size_t column, std::string_view t) { h.replace(column - 1, t.size(), t); };
    put(1, "DATE:");
    put(7, date.view());
    put(19, "TIME:");
    put(25, time.view());
    put(36, "QORVA :");
    put(44, name.view().substr(0, 7));
    put(51, "VERSION:");
    put(60, version.view().substr(0, 8));
    put(68, build_date.view());
    LISTING_CONTROL.HEADER = h;
}

// Reads the next card image (a shorter record is blank-padded; the columns past the card's are
// dropped); false at the end of the file. A line that has no end within the reader's limit (an
// endless device as input, a file without line ends) stops the reading as an input error.
bool read_card(CommandReaderState& s) {
    FText<100> card;
    const int ios = fio::read_fmt(INPUT_UNIT, "(A100)", {fio::Item::text(card.data(), card.length())});
    if (ios == fio::IOS_RECORD_TOO_LONG) {
        fio::write(lu(), "(/10X,A,I4,A,I0,A)", "CARD NO", s.TOTAL_CARDS + 1, " ERROR: LINE LONGER THAN ",
                   fio::RECORD_LINE_LIMIT, " CHARACTERS: READING OF THE INPUT FILE STOPPED");
        ADVANCE_LISTING_LINES(2);
        s.ERROR_STATUS = -1;
        s.LINE_TOO_LONG = -1;
    }
    if (ios != 0) return false;
    s.CARD = card;
    s.CARD80 = card.view().substr(0, 80);
    return true;
}

std::string_view columns(const CommandReaderState& s, std::size_t from, std::size_t count) {
    return s.CARD.view().substr(from - 1, count);
}

void echo(const CommandReaderState& s) {
    fio::write(lu(), "(15X,A,I8,4X,A)", "CARD NO", s.TOTAL_CARDS, columns(s, 1, 90));
    ADVANCE_LISTING_LINES(1);
}

void first_card(CommandReaderState& s) {
    ++s.TOTAL_CARDS;
    s.KEYWORD.assign(columns(s, 1, 4));
    s.FIRST_CARD_TAIL = columns(s, 5, 4);
    const std::string_view head = columns(s, 1, 8);
    if (head == "TUVEL   " || head == "RM918   ") {
        fio::write(lu(), "(/15X,A//)", "*** DATA SET TUVEL ***");
        ADVANCE_LISTING_LINES(4);
        s.SET_NAME.assign(DATA_SET_TABLE[1]);
        return;
    }
    // Not an error: the next ordinary card opens the control data set instead.
    fio::write(lu(), "(/10X,A,I4,A,A8,A)", "CARD NO", s.TOTAL_CARDS, " ERROR: WRONG KEY WORD *", head, "*");
    ADVANCE_LISTING_LINES(2);
}

void end_of_data_set(const CommandReaderState& s) {
    ADVANCE_LISTING_LINES(-3);
    fio::write(lu(), "(15X,A,I4,A//)", "*** END OF DATA SET", s.SET_CARDS, " CARDS READ ***");
    ADVANCE_LISTING_LINES(3);
}

void start_of_data_set(CommandReaderState& s, int data_check) {
    ADVANCE_LISTING_LINES(data_check != 0 ? 100 : -4);
    const std::string_view entry = DATA_SET_TABLE[s.DATA_SET];
    fio::write(lu(), "(/15X,A,A4,A//)", "*** DATA SET ", entry, " *** ");
    ADVANCE_LISTING_LINES(4);
    s.SET_NAME.assign(entry);
    s.SET_CARDS = 0;
}

void end_card(CommandReaderState& s) {
    ADVANCE_LISTING_LINES(-5);
    fio::write(lu(), "(/15X,A,I4,A///10X,A,I4,A)", "*** END OF DATA SET", s.SET_CARDS, " CARDS READ ***",
               "***** END OF DATA INPUT ", s.TOTAL_CARDS, " CARDS READ *****");
    ADVANCE_LISTING_LINES(5);
    s.END_CARD = -1;
}

// Reads and handles one card of the loop; false when the reading ends.
bool next_card(CommandReaderState& s, int& data_check) {
    const bool got = read_card(s);
    ++s.SET_CARDS;
    ++s.TOTAL_CARDS;
    if (!got) {
        if (s.LINE_TOO_LONG == 0) s.END_OF_FILE = -1;
        return false;
    }
    if (s.CARD80 == "") {
        // Reported, and then interpreted like any other card: as a continuation card.
        fio::write(lu(), "(/10X,A,I4,A)", "CARD NO", s.TOTAL_CARDS, " ERROR: BLANK LINE FOUND");
        ADVANCE_LISTING_LINES(2);
        s.ERROR_STATUS = -1;
    }
    if (columns(s, 1, 2) == s.COMMENT.view()) {
        echo(s);
        return true;
    }
    const std::string_view keyword = columns(s, 1, 4);
    if (keyword == DATA_SET_TABLE[5]) {
        end_card(s);
        return false;
    }
    for (const int k : {2, 3, 4, 7}) {
        if (keyword == DATA_SET_TABLE[k]) s.DATA_SET = k;
    }
    if (s.SET_NAME.view() != std::string_view(DATA_SET_TABLE[s.DATA_SET])) {
        end_of_data_set(s);
        start_of_data_set(s, data_check);
        return true;
    }
    echo(s);
    if (keyword != s.BLANK_KEYWORD.view()) s.KEYWORD.assign(keyword);
    CARD81(s.DATA_SET, s.KEYWORD, s.TOTAL_CARDS, s.CARD, data_check, s.ERROR_STATUS);
    return true;
}

void end_of_reading(CommandReaderState& s, int& data_check_only, int& status) {
    INPUT_CALLEES.POST_READ_CHECKS(s.ERROR_STATUS);

    int paths = 0;
    CHECK_FILE_NAME_PATHS(paths);
    if (paths == -1) ERROR_EXIT("Length of working directory path is too long", 20, 1);

    if (s.END_OF_FILE != 0) {
        fio::write(lu(), "(/10X,A)", "END OF FILE ECOUNTERED");
        ADVANCE_LISTING_LINES(2);
        s.ERROR_STATUS = -1;
    }

    if (s.ERROR_STATUS != 0) {
        status = -1;
    } else {
        // The data check runs at every print level: its checks and settings do not depend on it,
        // and a negative level of the data check only drops the informational lines.
        RESET_PRINT_LEVEL();
        SET_PRINT_LEVEL(KEY_DATA_CHECK);
        INPUT_CALLEES.SUMM81(data_check_only, s.ERROR_STATUS);
        if (s.ERROR_STATUS != 0) status = -1;
        RESET_PRINT_LEVEL();
        SET_PRINT_LEVEL(KEY_INPUT);
    }

    if (data_check_only == 0) {
        fio::write(lu(), "(//A)", " D A T A C H E C K I N G   F I N I S H E D");
        ADVANCE_LISTING_LINES(3);
    }
}

}  // namespace

void READ_COMMAND_INPUT(int& data_check_only, int& status) {
    CommandReaderState& s = COMMAND_READER_STATE;
    s = CommandReaderState{};
    SEAIN_CARD.KINSCA = 1.0f;

    INIT_PAGE_CONTROL();
    build_page_header();
    NEW_LISTING_PAGE();
    int limits = 0;
    PRINT_PROGRAM_LIMITS(limits);
    if (limits < 0) {
        status = -1;
        return;
    }

    NEW_LISTING_PAGE();
    fio::write(lu(), "(//A/)", " T U V E L   I N P U T   P R O C E S S O R :");
    ADVANCE_LISTING_LINES(4);

    if (read_card(s)) {
        first_card(s);
        while (next_card(s, data_check_only)) {
        }
    } else if (s.LINE_TOO_LONG == 0) {
        s.END_OF_FILE = -1;
    }
    end_of_reading(s, data_check_only, status);
}

}  // namespace tuvel
