// The command input reader: the listing of a deck, the first card, the kinds of card, data sets,
// the end of the file, the status and the end of reading; and decks run by the built program.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "card_input_fixture.hpp"
#include "runtime/dates.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

const std::string TITLE = " T U V E L   I N P U T   P R O C E S S O R :";
const std::string FINISHED = " D A T A C H E C K I N G   F I N I S H E D";

std::string echo(int n, const std::string& card) {
    char number[16];
    std::snprintf(number, sizeof number, "%8d", n);
    return rtrim("               CARD NO" + std::string(number) + "    " + card.substr(0, std::min<std::size_t>(90, card.size())));
}

// The lines from the processor's title on.
std::vector<std::string> from_title(const std::vector<std::string>& lines) {
    const long t = find_line(lines, TITLE);
    EXPECT_GE(t, 0);
    return t < 0 ? lines : std::vector<std::string>(lines.begin() + t, lines.end());
}

LocalDateTime fixed_clock() { return {2024, 3, 5, 9, 7, 3}; }

}  // namespace

TEST_F(CardInputTest, ListingOfAFiveCardDeck) {
    SET_LOCAL_TIME_SOURCE(fixed_clock);
    const Reading r = read_deck({"TUVEL", "TITL A five-card deck", "LOAD", "DPTH           100.0", "END"});
    SET_LOCAL_TIME_SOURCE(nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.data_check, 0);
    const auto all = listing();
    // Page 1 holds the limits, page 2 the echo; each page starts with the header.
    const std::string header =
        "1DATE: 05-MAR-2024 TIME: 09:07:03   QORVA : TUVEL  VERSION: 7.11-01 22-MAR-2024" + std::string(39, ' ') +
        " PAGE :";
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], header + "     1");
    EXPECT_EQ(all[1], "");
    EXPECT_EQ(all[2], " LIMITATIONS IN THIS VERSION OF TUVEL :");
    const long page2 = find_line(all, header + "     2");
    ASSERT_GT(page2, 0);
    const std::vector<std::string> expected = {
        header + "     2",
        "",
        "",
        "",
        TITLE,
        "",
        "",
        "               *** DATA SET TUVEL ***",
        "",
        "",
        "               CARD NO       2    TITL A five-card deck",
        "               *** END OF DATA SET   2 CARDS READ ***",
        "",
        "",
        "",
        "               *** DATA SET LOAD ***",
        "",
        "",
        "               CARD NO       4    DPTH           100.0",
        "",
        "               *** END OF DATA SET   2 CARDS READ ***",
        "",
        "",
        "          ***** END OF DATA INPUT    5 CARDS READ *****",
        "",
        "",
        FINISHED,
    };
    EXPECT_EQ(std::vector<std::string>(all.begin() + page2, all.end()), expected);
    // The data-set line keeps its trailing blank, and the echo shows columns 1 to 90.
    const auto raw = read_lines("listing.lis");
    EXPECT_EQ(count_lines(raw, "               *** DATA SET LOAD *** "), 1);
    EXPECT_EQ(raw[static_cast<std::size_t>(page2) + 18].size(), 15u + 7 + 8 + 4 + 90);
    EXPECT_EQ(CALLS.post_read, 1);
    EXPECT_EQ(CALLS.summ81, 1);
}

TEST_F(CardInputTest, TheFirstCardNamesTheProgram) {
    struct Case { const char* first; bool accepted; } const cases[] = {
        {"TUVEL", true}, {"RM918", true}, {"TUVEL   any text", true},
        {"tuvel", false}, {"TUVELX", false}, {"RM918X", false}, {"TITL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        SetUp();
        const Reading r = read_deck({c.first, "CHCK", "DBUG             1.0       2.0", "END"});
        EXPECT_EQ(r.status, 0);  // a wrong first card is no error
        const auto l = from_title(listing());
        if (c.accepted) {
            EXPECT_EQ(l[3], "               *** DATA SET TUVEL ***");
            EXPECT_EQ(r.data_check, -1);
        } else {
            std::string cols(c.first);
            cols.resize(8, ' ');
            EXPECT_EQ(l[3], "          CARD NO   1 ERROR: WRONG KEY WORD *" + cols + "*");
            // The next card opens the control data set and is not interpreted.
            EXPECT_EQ(find_line(l, "               *** END OF DATA SET   1 CARDS READ ***"), 4);
            EXPECT_EQ(l[8], "               *** DATA SET TUVE ***");
            EXPECT_EQ(r.data_check, 0);
            EXPECT_EQ(find_line(l, echo(2, "CHCK")), -1);
        }
        EXPECT_EQ(DBUG.NDBUG, 1);
        TearDown();
    }
}

TEST_F(CardInputTest, CommentsContinuationsAndHeaders) {
    const Reading r = read_deck({
        "TUVEL",
        "C a comment",
        "C",
        "CDRG",                            // a keyword, unknown here
        "DBUG             1.0       2.0",
        "                 3.0       4.0",  // continues DBUG
        "GEOM",
        "                 5.0",            // continues DBUG, which the geometry group does not know
        "C",
        "GEOM",                            // the data set already being read: an ordinary card
        "END",
    });
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(DBUG.NDBUG, 2);
    EXPECT_EQ(DBUG.VALUES(2, 1), 3.0f);
    const auto l = from_title(listing());
    EXPECT_GE(find_line(l, echo(2, "C a comment")), 0);
    EXPECT_GE(find_line(l, echo(3, "C")), 0);
    EXPECT_GE(find_line(l, "      *** ERROR CARD NO    4: UNKNOWN KEYWORD * CDRG *"), 0);
    EXPECT_GE(find_line(l, "      *** ERROR CARD NO    8: UNKNOWN KEYWORD * DBUG *"), 0);
    EXPECT_GE(find_line(l, "      *** ERROR CARD NO   10: UNKNOWN KEYWORD * GEOM *"), 0);
    // Counts include comments and the card that ends the data set, not the data set's header.
    EXPECT_GE(find_line(l, "               *** END OF DATA SET   6 CARDS READ ***"), 0);
    EXPECT_GE(find_line(l, "               *** END OF DATA SET   4 CARDS READ ***"), 0);
    EXPECT_GE(find_line(l, "          ***** END OF DATA INPUT   11 CARDS READ *****"), 0);
    EXPECT_EQ(CALLS.post_read, 1);
    EXPECT_EQ(CALLS.summ81, 0);
}

TEST_F(CardInputTest, ABlankCardIsReportedAndReadAsAContinuation) {
    const Reading r = read_deck({"TUVEL", "DBUG             1.0       2.0", "", "   ", "END"});
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(DBUG.NDBUG, 3);
    EXPECT_EQ(DBUG.VALUES(3, 1), 0.0f);
    const auto l = listing();
    EXPECT_EQ(count_lines(l, "          CARD NO   3 ERROR: BLANK LINE FOUND"), 1);
    EXPECT_EQ(count_lines(l, "          CARD NO   4 ERROR: BLANK LINE FOUND"), 1);
}

TEST_F(CardInputTest, AFileWithoutEndCard) {
    struct Case { std::vector<std::string> cards; bool end_line; int dbug; } const cases[] = {
        {{"TUVEL", "DBUG             1.0       2.0"}, true, 1},
        {{"TUVEL", "DBUG             1.0       2.0"}, false, 1},  // the last line without its end
        {{}, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        const Reading r = read_deck(c.cards, c.end_line);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(DBUG.NDBUG, c.dbug);  // every card was interpreted
        const auto l = listing();
        const long eof = find_line(l, "          END OF FILE ECOUNTERED");
        ASSERT_GT(eof, 0);
        EXPECT_EQ(l[static_cast<std::size_t>(eof - 1)], "");
        EXPECT_EQ(l.back(), FINISHED);
        EXPECT_EQ(CALLS.summ81, 0);
        TearDown();
    }
    // The last card without a line end is still a whole card.
    SetUp();
    EXPECT_EQ(read_deck({"TUVEL", "END"}, false).status, 0);
}

TEST_F(CardInputTest, CardImagesAreOneHundredColumns) {
    // Windows line ends, a card longer than 100 columns, a value in columns 91 to 100.
    std::string loas = "LOAS" + std::string(86, ' ') + "      12.5";
    {
        std::ofstream out("deck.inp", std::ios::binary);
        out << "TUVEL\r\nLOAD\r\n" << loas << "XYZ\r\nEND\r\n";
    }
    fio::OpenOptions o;
    o.file = "deck.inp";
    o.status = "OLD";
    ASSERT_EQ(fio::open_unit(5, o), 0);
    int data_check = 0, status = 0;
    READ_COMMAND_INPUT(data_check, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(9), 12.5f);
    const auto l = listing();
    EXPECT_GE(find_line(l, "               *** DATA SET TUVEL ***"), 0);
    EXPECT_GE(find_line(l, echo(3, "LOAS")), 0);  // columns 91 to 100 are not echoed
}

TEST_F(CardInputTest, AfterChckEveryDataSetStartsANewPage) {
    const Reading r = read_deck({"TUVEL", "CHCK", "GEOM", "NODE", "LOAD", "END"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.data_check, -1);
    const auto l = listing();
    for (const char* set : {"GEOM", "LOAD"}) {
        const long at = find_line(l, std::string("               *** DATA SET ") + set + " ***");
        ASSERT_GT(at, 2);
        EXPECT_EQ(l[static_cast<std::size_t>(at - 3)].rfind("1DATE:", 0), 0u) << set;
    }
    EXPECT_EQ(find_line(l, FINISHED), -1);
    EXPECT_EQ(CALLS.summ81, 1);
}

TEST_F(CardInputTest, StatusAndTheDataCheck) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int post_read_status, summ81_error;
        int status, summ81_calls, level_after;
    } const cases[] = {
        {"clean", {}, 0, 0, 0, 1, 0},
        {"card error", {"NONE"}, 0, 0, -1, 0, 0},
        {"processing after reading fails", {}, -1, 0, -1, 0, 0},
        {"the data check finds errors", {}, 0, -1, -1, 1, 0},
        {"DBUG key 10 negative still runs the check", {"DBUG            10.0      -1.0"}, 0, 0, 0, 1, 0},
        {"DBUG key 10 at level 0 runs it", {"DBUG            10.0       0.0"}, 0, 0, 0, 1, 0},
        {"level of key 1 afterwards", {"DBUG            10.0       5.0", "DBUG             1.0       3.0"}, 0, 0, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CALLS.post_read_status = c.post_read_status;
        CALLS.summ81_error = c.summ81_error;
        SEAIN_CARD.KINSCA = 7.0f;
        std::vector<std::string> deck = {"TUVEL"};
        deck.insert(deck.end(), c.extra.begin(), c.extra.end());
        deck.push_back("END");
        const Reading r = read_deck(deck);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(CALLS.post_read, 1);
        EXPECT_EQ(CALLS.summ81, c.summ81_calls);
        EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, c.level_after);
        EXPECT_EQ(SEAIN_CARD.KINSCA, 1.0f);  // its value without a KSCA card
        EXPECT_EQ(listing().back(), FINISHED);
        TearDown();
    }
}

TEST_F(CardInputTest, FileNamesTooLongForTheWorkingDirectoryEndTheRun) {
    FILE_SETTINGS.WORKDIR_LENGTH = 241;  // a working directory of 240 characters
    EXPECT_EXIT(read_deck({"TUVEL", "FMOD      a-model-name-of-twenty", "END"}),
                ::testing::ExitedWithCode(20), "Length of working directory path is too long");
    SetUp();
    FILE_SETTINGS.WORKDIR_LENGTH = 221;
    EXPECT_EQ(read_deck({"TUVEL", "FMOD      a-model-name-of-twenty", "END"}).status, 0);
}

// ---- Decks run by the built program --------------------------------------------------------

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::vector<std::string> listing;
};

// Runs the program in dir with the input; the listing is deck.lis. A run that does not end within
// a minute is stopped (exit code 124).
ProgramRun run_input(const std::string& dir, const std::string& input) {
    const std::string cmd = "cd '" + dir + "' && timeout 60 '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' /INPUT=" +
                            input + " /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    ProgramRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    for (auto& l : read_lines(dir + "/deck.lis")) r.listing.push_back(rtrim(l));
    return r;
}

ProgramRun run_deck(const std::string& dir, const std::vector<std::string>& deck) {
    {
        std::ofstream out(dir + "/deck.inp");
        for (const auto& c : deck) out << c << '\n';
    }
    return run_input(dir, "deck.inp");
}

bool has_error_line(const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        if (l.find("*** ERROR") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(CardInputTest, DecksRunByTheProgram) {
    const ProgramRun bad = run_deck(dir_, {"TUVEL", "GEOM", "CDRG", "END"});
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_GE(find_line(bad.listing, "      *** ERROR CARD NO    3: UNKNOWN KEYWORD * CDRG *"), 0);
    EXPECT_GE(find_line(bad.listing, " I N P U T   E R R O R S   D E T E C T E D"), 0);
    // The same error in a data check: the check failed, and its listing ends as the run's does,
    // without the end-of-check banner.
    const ProgramRun bad_check = run_deck(dir_, {"TUVEL", "CHCK", "GEOM", "CDRG", "END"});
    EXPECT_EQ(bad_check.exit_code, 2);
    EXPECT_GE(find_line(bad_check.listing, "      *** ERROR CARD NO    4: UNKNOWN KEYWORD * CDRG *"), 0);
    ASSERT_FALSE(bad_check.listing.empty());
    EXPECT_EQ(bad_check.listing.back(), " I N P U T   E R R O R S   D E T E C T E D");
    EXPECT_EQ(find_line(bad_check.listing, " E N D   O F   D A T A   C H E C K"), -1);

    // A data check of a complete batch deck: a structure on cards and a water depth.
    const ProgramRun check = run_deck(dir_, {"TUVEL", "CHCK", "GEOM", "NODE              1.       0.0       0.0       0.0",
                                             "NODE              2.       0.0       0.0     120.0",
                                             "MEMB              1.        1.        2.        1.",
                                             "DIAM              1.       2.0", "LOAD", "DPTH           100.0", "END"});
    EXPECT_EQ(check.exit_code, 0);
    EXPECT_FALSE(has_error_line(check.listing));
    EXPECT_EQ(check.listing.back(), " E N D   O F   D A T A   C H E C K");
}

// A card line far longer than what the reader keeps is read as its first columns; a line that
// has no end within the reader's limit (an endless device as input) stops the reading as an
// input error, in seconds, never by an abort or a hang.
TEST_F(CardInputTest, OverLongAndEndlessLines) {
    const std::vector<std::string> deck = {"TUVEL", "CHCK", "GEOM", "NODE              1.       0.0       0.0       0.0",
                                           "NODE              2.       0.0       0.0     120.0",
                                           "MEMB              1.        1.        2.        1.",
                                           "DIAM              1.       2.0", "LOAD", "DPTH           100.0", "END"};
    const auto without_times = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const auto& l : lines)
            if (l.find("TIME") == std::string::npos && l.find("time") == std::string::npos) kept.push_back(l);
        return kept;
    };
    const ProgramRun plain = run_deck(dir_, deck);
    ASSERT_EQ(plain.exit_code, 0);
    std::vector<std::string> long_deck = deck;
    long_deck[4] += std::string(std::size_t{4} << 20, ' ') + "999.";   // past column 100: not part of the card
    const ProgramRun long_line = run_deck(dir_, long_deck);
    EXPECT_EQ(long_line.exit_code, 0);
    EXPECT_EQ(without_times(long_line.listing), without_times(plain.listing));

    const auto t0 = std::chrono::steady_clock::now();
    const ProgramRun endless = run_input(dir_, "/dev/zero");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 50.0);
    EXPECT_EQ(endless.exit_code, 2);
    EXPECT_GE(find_line(endless.listing, "          CARD NO   1 ERROR: LINE LONGER THAN 268435456 CHARACTERS: "
                                         "READING OF THE INPUT FILE STOPPED"),
              0);
    EXPECT_LT(find_line(endless.listing, "          END OF FILE ECOUNTERED"), 0);
    EXPECT_GE(find_line(endless.listing, " I N P U T   E R R O R S   D E T E C T E D"), 0);
}

TEST_F(CardInputTest, SampleDeckOfControlCardsReadsWithoutError) {
    std::vector<std::string> deck;
    for (const auto& l : read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/control-cards.inp")) deck.push_back(l);
    ASSERT_GT(deck.size(), 20u);
    const ProgramRun run = run_deck(dir_, deck);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(has_error_line(run.listing));
    // A data-check run: the check's own end banner closes the listing.
    EXPECT_EQ(run.listing.back(), " E N D   O F   D A T A   C H E C K");

    // The same deck read here: what its control cards stored.
    SetUp();
    EXPECT_EQ(read_deck(deck).status, 0);
    EXPECT_EQ(RUN_TITLE.COUNT, 2);
    EXPECT_EQ(PHYSICAL_CONSTANTS.USER_DEFINED, -1);
    EXPECT_EQ(PHYSICAL_CONSTANTS.RHOW, 1025.0);
    EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, 0);
    EXPECT_EQ(DBUG.NDBUG, 1);
    EXPECT_EQ(RUN_CONTROL.LONO, 1);
    EXPECT_EQ(SEAIN_CARD.COMP_PREFIX.trimmed(), "sample");
    EXPECT_EQ(NEWWAVE_SETTINGS.ITERATION_LIMIT, 100);
    EXPECT_EQ(CARD_TABLE.row(LOAD_GROUP, ROW_DPTH).KEYWORD.str(), "WDEP");
}
