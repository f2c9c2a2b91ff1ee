#pragma once
// Test fixture of the command input: a fresh temporary working directory, the listing on unit 6
// in a file there, every block the cards fill at its program-start state, and recording fakes for
// the routines of other parts that the reader and the interpreter call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/card_table.hpp"
#include "frame/command_input.hpp"
#include "state/deck/control_tables.hpp"
#include "state/deck/debug_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/input_callees.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/newwave_settings.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"

#include "listing_lines.hpp"

namespace card_test {

// What the fakes saw, and what they report.
struct Calls {
    int post_read = 0;
    int summ81 = 0;
    int wavc = 0;
    int newwave = 0;
    int post_read_status = 0;   // status POST_READ_CHECKS sets when not 0
    int summ81_error = 0;       // error flag SUMM81 sets when not 0
};
inline Calls CALLS;

inline void install_fakes() {
    using namespace tuvel;
    INPUT_CALLEES.POST_READ_CHECKS = [](int& s) {
        ++CALLS.post_read;
        if (CALLS.post_read_status != 0) s = CALLS.post_read_status;
    };
    INPUT_CALLEES.SUMM81 = [](int&, int& e) {
        ++CALLS.summ81;
        if (CALLS.summ81_error != 0) e = CALLS.summ81_error;
    };
    INPUT_CALLEES.WAVC_CARD_SETUP = [] { ++CALLS.wavc; };
    INPUT_CALLEES.NEWWAVE_CARD_DEFAULTS = [] { ++CALLS.newwave; };
}

using listing_lines::count_lines;
using listing_lines::find_line;
using listing_lines::read_lines;

inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A card image from its text: cut or blank-padded to 100 columns.
inline tuvel::CardImage image(const std::string& text) { return tuvel::CardImage(text); }

// A numeric field right-adjusted in w columns.
inline std::string field(const std::string& s, std::size_t w = 10) {
    return s.size() >= w ? s.substr(0, w) : std::string(w - s.size(), ' ') + s;
}

class CardInputTest : public ::testing::Test {
protected:
    std::string old_dir_;
    std::string dir_;

    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "cardsXXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir_);
        reset_blocks();
        CALLS = Calls{};
        install_fakes();
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
    void TearDown() override {
        fio::close_unit(5);
        fio::close_unit(6);
        tuvel::INPUT_CALLEES = tuvel::InputCallees{};
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    static void reset_blocks() {
        using namespace tuvel;
        CARD_TABLE = CardTableBlock{};
        CARD_INPUT_AREA = CardInputArea{};
        KEYWORD_REDEFINITION_TABLE = KeywordRedefinitionTableBlock{};
        COMMAND_READER_STATE = CommandReaderState{};
        RUN_CONTROL = RunControlBlock{};
        CARD_COUNTS = CardCountsBlock{};
        DBUG = DebugTableBlock{};
        RUN_TITLE = RunTitleBlock{};
        MDBG_TABLE = MarineGrowthDebugBlock{};
        FILE_PREFIXES = FilePrefixesBlock{};
        FILE_SETTINGS = FileSettingsBlock{};
        FILE_SETTINGS.WORKDIR_LENGTH = 10;
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        SEAIN_CARD = SeainCardBlock{};
        NEWWAVE_SETTINGS = NewwaveSettingsBlock{};
        WAVC_VALUES = WavcValuesBlock{};
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        RESET_PRINT_LEVEL();
    }

    // CARD81 on one card of a data set, with the keyword of its columns 1 to 4; returns the
    // error status (0 or -1).
    int interpret(int data_set, const std::string& text, int card_number = 12) {
        const tuvel::CardImage card = image(text);
        const tuvel::FText<4> keyword(card.view().substr(0, 4));
        int error = 0;
        tuvel::CARD81(data_set, keyword, card_number, card, data_check_, error);
        return error;
    }
    int data_check_ = 0;

    // The listing written so far, trailing blanks removed (the unit is closed).
    std::vector<std::string> listing() {
        fio::close_unit(6);
        std::vector<std::string> lines = read_lines("listing.lis");
        for (auto& l : lines) l = rtrim(l);
        return lines;
    }

    // Writes the deck, opens it on unit 5 and reads it.
    struct Reading {
        int status = 0;
        int data_check = 0;
    };
    Reading read_deck(const std::vector<std::string>& cards, bool end_line = true) {
        {
            std::ofstream out("deck.inp");
            for (std::size_t i = 0; i < cards.size(); ++i) {
                out << cards[i];
                if (end_line || i + 1 < cards.size()) out << '\n';
            }
        }
        fio::OpenOptions o;
        o.file = "deck.inp";
        o.status = "OLD";
        o.action = "READ";
        EXPECT_EQ(fio::open_unit(5, o), 0);
        Reading r;
        tuvel::READ_COMMAND_INPUT(r.data_check, r.status);
        return r;
    }
};

}  // namespace card_test
