/*
 * Checks date conversion and arithmetic, the gathered host data, the block letters and the front
 * page against fixed expectations. The fixture replaces the clock and fills the global service
 * records before a test, so that the texts do not depend on the day or the machine, and clears
 * them afterwards. Small helpers turn the calls into values that can be compared: the converted
 * text, the drawn rows with their width, or the lines a page writes to a captured unit. Whole
 * pages are then compared with stored files.
 */
#include "runtime/dates.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/settings.hpp"
#include "shell/system_services.hpp"
#include "runtime/text_field.hpp"
#include "unit_capture.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

LocalDateTime march_fifth() { return LocalDateTime{2024, 3, 5, 14, 7, 9}; }

// A fixed clock and a fixed machine, so that whole pages can be compared.
class Dates : public ::testing::Test {
protected:
    void SetUp() override {
        SET_LOCAL_TIME_SOURCE(march_fifth);
        RESET_HOST_DATA();
        SYSTEM_SERVICES = SystemServicesBlock{};
        SYSTEM_SERVICES.user_known = true;
        SYSTEM_SERVICES.user.assign("abc");
        SYSTEM_SERVICES.computer_known = true;
        SYSTEM_SERVICES.computer.assign("BOX1");
        SYSTEM_SERVICES.processor_known = true;
        SYSTEM_SERVICES.processor.assign("x86_64");
        SYSTEM_SERVICES.os_known = true;
        SYSTEM_SERVICES.os_version.assign("Linux 6.1.0");
        // Marked as known but given no text, which is why the long page has a blank left half
        // where an account line could stand.
        SYSTEM_SERVICES.account_known = true;
        SYSTEM_SERVICES.host_known = true;
        SYSTEM_SERVICES.host_identifier = 1234567;
        UNIT_NUMBERS = UnitNumbersBlock{};
        // 0 stands for a run that is not batch and 1 for a batch run; the answer decides which
        // page an unknown format gets.
        BATCH_QUERY.cache = 0;
    }
    // The clock source and these blocks are globals, so what SetUp fixed must be undone or it
    // would leak into tests that run later in the same process.
    void TearDown() override {
        SET_LOCAL_TIME_SOURCE(nullptr);
        RESET_HOST_DATA();
        SYSTEM_SERVICES = SystemServicesBlock{};
        BATCH_QUERY.cache = -1;
    }
};

std::string convert(const std::string& date, std::size_t result_length) {
    // The length of the result picks the form wanted, and the x filling tells an untouched result
    // from a blanked one.
    std::string result(result_length, 'x');
    DATE_CONVERT(date, result);
    return result;
}

TEST_F(Dates, ConvertBetweenShortAndLongForms) {
    struct Case {
        std::string date;
        // Text behind the date is ignored on input, and a result longer than the date is padded
        // with blanks: 12 places take 31-JAN-2024 and one blank.
        std::size_t length;
        std::string result;
    } cases[] = {
        {"20240131", 11, "31-JAN-2024"},
        {"20240131", 10, "xxxxxxxxxx"},    // too short: unchanged
        {"20240131 rest", 12, "31-JAN-2024 "},
        {"240131", 9, "31-JAN-24"},
        {"31-JAN-24", 6, "240131"},
        {"31-JAN-2024", 8, "20240131"},
        {" 5-FEB-2024", 8, "20240205"},    // a blank first day digit becomes 0
        {"31-XYZ-24", 6, "240031"},        // an unknown month name gives 00
        {"31-JAN-24", 5, "xxxxx"},
        {"2024013", 11, "xxxxxxxxxxx"},    // no form of that length
        {"7", 11, "xxxxxxxxxxx"},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.date, c.length), c.result) << c.date;
}

TEST_F(Dates, DayNumbersAndRequests) {
    struct Case {
        std::string request, date;
        std::string second;   // second date, or the result text's initial content
        // For DIF, the first date minus the second in days. For JULIAN, the day number: 2000 to
        // 2023 hold 8766 days, so 31 January 2024 is 2451545 + 8766 + 30 = 2460341. FORMAT answers
        // 1 for the digits form and 2 for the form with the month name. LONG and SHORT give 0 when
        // the text fits, and -1 marks a refused request.
        int number;
        std::string text;     // result text afterwards
    } cases[] = {
        {"DIF", "01-MAR-2024", "28-FEB-2024", 2, "28-FEB-2024"},  // 2024 is a leap year
        {"dif", "01-mar-2024", "20240228", 2, "20240228"},
        {"DIF", "20230301", "20230228", 1, "20230228"},
        {"JULIAN", "20240131", "", 2460341, ""},
        {"JULIAN", "31-JAN-2024", "", 2460341, ""},
        {"JULIAN", "20000101", "", 2451545, ""},  // the published day number of 1 January 2000
        {"FORMAT", "20240131", "", 1, ""},
        {"FORMAT", "31-JAN-2024", "", 2, ""},
        {"DIF", "32-JAN-2024", "20240101", -1, "20240101"},
        {"JULIAN", "20241301", "", -1, ""},
        {"JULIAN", "2024-1-31", "", -1, ""},
        {"LONG", "20240131", std::string(11, ' '), 0, "31-JAN-2024"},
        {"LONG", "20240131", std::string(10, ' '), -1, std::string(10, ' ')},
        {"SHORT", "31-JAN-2024", std::string(8, ' '), 0, "20240131"},
        {"SHORT", "31-JAN-2024", std::string(7, ' '), -1, "2024013"},
        {"WEEKDAY", "20240131", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request + " " + c.date);
        // DATE_CALC reads the second date and returns result text through the same argument, so it
        // gets a copy and the table row stays as it is.
        std::string second = c.second;
        int number = 99;
        DATE_CALC(c.request, c.date, second, number);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(second, c.text);
    }
}

TEST_F(Dates, TextsOfTheCurrentDateAndTime) {
    std::string d11(11, 'x'), d10(10, 'x'), t8(8, 'x'), n8(8, 'x');
    DATE_TEXT(d11);
    DATE_TEXT(d10);
    TIME_TEXT(t8);
    DATE_AND_TIME_NOW(n8);
    EXPECT_EQ(d11, "05-MAR-2024");
    // Ten places are too few for the eleven of the date, and the field is blanked, unlike
    // DATE_CONVERT, which leaves such a field alone.
    EXPECT_EQ(d10, std::string(10, ' '));
    EXPECT_EQ(t8, "14:07:09");
    EXPECT_EQ(n8, "20240305");
}

TEST_F(Dates, HostDataGatheredOnce) {
    std::string installation(60, 'x'), computer(25, 'x'), system(25, 'x');
    int id = 0, letter_case = -1;
    HOST_DATA(installation, computer, system, id, letter_case);
    EXPECT_EQ(tuvel::trim_right(installation), ", BOX1");
    EXPECT_EQ(installation.size(), 60u);
    EXPECT_EQ(tuvel::trim_right(computer), "x86_64");
    EXPECT_EQ(tuvel::trim_right(system), "Linux 6.1.0");
    EXPECT_EQ(id, 1234567);
    EXPECT_EQ(letter_case, 0);
    // A change after the first call must stay unseen: the values were kept, and RESET_HOST_DATA
    // below is what makes the next call gather them anew.
    SYSTEM_SERVICES.computer.assign("OTHER");
    HOST_DATA(installation, computer, system, id, letter_case);
    EXPECT_EQ(tuvel::trim_right(installation), ", BOX1");
    // The installation text is cut at 50 characters.
    RESET_HOST_DATA();
    SYSTEM_SERVICES.computer.assign(std::string(70, 'C'));
    HOST_DATA(installation, computer, system, id, letter_case);
    // The comma and the blank take 2 of the 50 places, which leaves 48 for the name.
    EXPECT_EQ(tuvel::trim_right(installation), ", " + std::string(48, 'C'));
}

// The seven rows drawn into lines of the given length, and the width.
std::pair<std::array<std::string, 7>, int> draw(const std::string& text, std::size_t length) {
    std::array<std::string, 7> rows;
    std::array<std::span<char>, 7> spans;
    for (int i = 0; i < 7; ++i) {
        rows[i].assign(length, 'x');
        // The span is taken after assign, which may move the characters; a row must not change
        // size again until the drawing is done.
        spans[i] = std::span<char>(rows[i]);
    }
    int width = -7;
    BLOCK_LETTERS(text, '*', spans, width);
    return {rows, width};
}

TEST_F(Dates, BlockLetters) {
    const auto [a, wa] = draw("A", 10);
    const std::array<std::string, 7> glyph_a = {" *****    ", "*     *   ", "*     *   ", "*******   ",
                                                "*     *   ", "*     *   ", "*     *   "};
    EXPECT_EQ(a, glyph_a);
    EXPECT_EQ(wa, 7);
    EXPECT_EQ(draw("a", 10).first, glyph_a);          // lower case drawn as the capital
    EXPECT_EQ(draw("A-A", 30), draw("AA", 30));      // '-' skipped without a gap
    // The width is the last column used, not the line length. A takes 7 columns, so a line of 6
    // gets nothing and width 0, while AB fits exactly into 16. With 20 columns ABC still gives 16,
    // because a letter is drawn whole or left out.
    struct Case {
        std::string text;
        std::size_t length;
        int width;
    } cases[] = {
        {"K", 131, 6}, {".", 131, 5}, {"1", 131, 5}, {"TUVEL", 131, 43}, {"A A", 131, 25},
        {"AB", 16, 16}, {"ABC", 20, 16},  // C would pass the end of the lines
        {"", 131, 0},  {"---", 131, 0},   {"A", 6, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(draw(c.text, c.length).second, c.width) << c.text;
    const auto [ab, w] = draw("ABC", 20);
    for (const auto& row : ab) EXPECT_EQ(row.substr(16), "    ") << "nothing drawn after B";
}

// The capture must be in place before FRONT_PAGE writes to the unit. Everything but title, notes
// and format is the same from call to call, so two pages differ through these three alone.
Lines front_page(const std::string& format, const std::string& title = "", const std::string& notes = "") {
    UnitCapture out(78);
    FRONT_PAGE(78, "TUVEL", title, "7.11-01   ", " ", notes, "22-MAR-2024", format);
    return out.lines();
}

Lines golden(const std::string& name) { return tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/runtime/data/" + name); }

TEST_F(Dates, WideFrontPageLayout) {
    const Lines page = front_page("LONG");
    ASSERT_EQ(page.size(), 53u);
    EXPECT_EQ(page[0], "1");
    for (const auto& l : page) {
        EXPECT_LE(l.size(), 131u);
        // A blank line is written as a single blank, not as an empty line, and longer lines carry
        // no blanks at their end.
        EXPECT_FALSE(l.empty());
        if (l.size() > 1) {
            EXPECT_NE(l.back(), ' ');
        }
    }
    // Takes line and column counted from 1, as on paper, and gives a blank past the end of a line
    // because trailing blanks are cut off.
    auto at = [&](int line, int col) { return page[line - 1].size() >= static_cast<std::size_t>(col) ? page[line - 1][col - 1] : ' '; };
    // The frame of '*' from column 37 to 94 and the block letters from column 45.
    for (int line : {20, 21, 36, 37}) EXPECT_EQ(page[line - 1], std::string(36, ' ') + std::string(58, '*'));
    for (int line = 22; line <= 35; ++line)
        for (int col : {37, 38, 93, 94}) EXPECT_EQ(at(line, col), '*') << line << " " << col;
    const auto [letters, w] = draw("TUVEL", 43);
    for (int r = 0; r < 7; ++r) {
        // 36 blanks, 2 stars and 6 blanks put the letters at column 45; they are 43 wide, and 5
        // blanks and 2 stars end the row at column 94, the frame's right edge.
        std::string expected = std::string(36, ' ') + "**      " + letters[r] + "     **";
        EXPECT_EQ(page[23 + r], expected) << "line " << 24 + r;
    }
    EXPECT_EQ(page[39].find_first_not_of(' '), 46u);  // credit line from column 47
    // From column 47, 48 characters end at column 94 as well, level with the frame.
    EXPECT_EQ(page[39].size() - 46, 48u);
    EXPECT_EQ(page[43].substr(15, 22), "Program id   : 7.11-01");
    EXPECT_EQ(page[43].substr(79), "Computer         : x86_64");
    EXPECT_EQ(page[44].substr(15), std::string("Release date : 22-MAR-2024") + std::string(38, ' ') + "Impl. update     :");
    EXPECT_EQ(page[45].substr(15, 35), "Access time  : 05-MAR-2024 14:07:09");
    EXPECT_EQ(page[46].substr(15, 18), "User id      : abc");
    // The host number 1234567 is filled with zeros to ten digits.
    EXPECT_EQ(page[46].substr(79), "CPU id           : 0001234567");
    EXPECT_EQ(page[47].substr(0, 79), std::string(79, ' '));  // no account line
    EXPECT_EQ(page[47].substr(79), "Installation     : , BOX1");
    EXPECT_EQ(page[50].find_first_not_of(' '), 15u);  // notice line
    EXPECT_EQ(page[51], " ");
    EXPECT_EQ(page[52], " ");
    EXPECT_EQ(page, golden("front_page_long.txt"));
}

TEST_F(Dates, NarrowFrontPages) {
    EXPECT_EQ(front_page("SHORT"), golden("front_page_short.txt"));
    EXPECT_EQ(front_page("NARROW/SMALL"), golden("front_page_narrow_small.txt"));
    for (const auto& l : front_page("SHORT")) EXPECT_LE(l.size(), 79u);
}

TEST_F(Dates, FormatsWithoutAPageAndUnknownFormats) {
    EXPECT_TRUE(front_page("NONE").empty());
    EXPECT_EQ(front_page("ODD"), front_page("SHORT"));  // not a batch run
    BATCH_QUERY.cache = 1;
    EXPECT_EQ(front_page("ODD"), front_page("LONG"));
}

// Blanks must count as no title whatever the length of the field, so the stored pages to match are
// those of the empty title.
TEST_F(Dates, BlankTitleFieldsOfAnyLengthGiveTheSamePage) {
    // The start-up passes the title as a blank 100-character field.
    EXPECT_EQ(front_page("LONG", std::string(100, ' ')), golden("front_page_long.txt"));
    EXPECT_EQ(front_page("SHORT", std::string(200, ' ')), golden("front_page_short.txt"));
    EXPECT_EQ(front_page("NARROW/SMALL", std::string(100, ' ')), golden("front_page_narrow_small.txt"));
}

TEST_F(Dates, LongTitlesAndNotesStayOnThePage) {
    const std::string title = std::string(80, 'T') + std::string(80, 'U') + std::string(95, 'V');
    const Lines page = front_page("LONG", title, std::string(3000, 'N'));
    EXPECT_EQ(page.size(), 70u);
    for (const auto& l : page) EXPECT_LE(l.size(), 131u);
    EXPECT_NE(page[32].find(std::string(80, 'T')), std::string::npos);  // line 33
    EXPECT_NE(page[39].find(std::string(80, 'U')), std::string::npos);  // line 40, the credit line moves down
    EXPECT_EQ(page[52].substr(15), "Special notes for this program version :");
    EXPECT_EQ(page[53].substr(18), std::string(50, 'N'));
}

TEST_F(Dates, FrontPageOnThePrintUnitGoesThroughThePrintLineWriter) {
    // Capturing unit 6 and finding the same stored page as through unit 78 shows that the way the
    // lines are written does not change them.
    UnitCapture print(6);
    FRONT_PAGE(6, "TUVEL", " ", "7.11-01", " ", " ", "22-MAR-2024", "SHORT");
    EXPECT_EQ(print.lines(), golden("front_page_short.txt"));
}

}  // namespace
