// Listing writers, fatal exits and debug printers: whole lines on unit 6 opened on a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "listing_file.hpp"
#include "runtime/listing_messages.hpp"

using tuvel::FText;
using Lines = std::vector<std::string>;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Needed for the decorations: a character there takes several bytes, so the std::string
// constructor with a count and one char cannot repeat it.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// Written as bytes so that the comparison does not depend on the encoding of this source. The
// sizes are checked at the end of DebugPrintersBytesExact.
const std::string DIAGONAL_PAIR = "\xE2\x95\xB1\xE2\x95\xB2";
const std::string BEETLE = "\xF0\x9F\x90\x9E ";
const std::string BRANCH = "   \xE2\x94\x9E\xE2\x94\x80\xE2\x94\x80 ";
const std::string SHADE = "\xE2\x96\x93";

class Listing : public ::testing::Test {
protected:
    // If the file could not be opened, the test body is skipped instead of comparing an empty
    // listing.
    void SetUp() override { ASSERT_EQ(listing.open_status(), 0); }
    // Connects unit 6 to a new file for each test. Its destructor closes all units and connects
    // the standard ones again, so nothing carries over to the next test.
    runtime_test::UnitOnFile listing{6};
};

}  // namespace

TEST_F(Listing, ErrorLinesWithAndWithoutRoutine) {
    const std::vector<FText<40>> lines = {FText<40>("first line"), FText<40>("second"), FText<40>("third  x")};
    // With a routine name the header stands alone and the lines are indented by 15, the length of
    // " *** ERROR in: ".
    WRITE_ERROR_LINES(3, lines, FText<20>("READ_COMP_FILE"));
    // A blank routine name moves the first line up behind the header. The others are indented by
    // 12, the length of " *** ERROR: ", so the texts still align.
    WRITE_ERROR_LINES(3, lines, FText<20>());
    // lines() closes unit 6 before it reads the file, so it is called once, after the last write.
    // Each block has one empty line before it and two after it.
    EXPECT_EQ(listing.lines(), (Lines{
                                   "",
                                   " *** ERROR in: READ_COMP_FILE",
                                   blanks(15) + "first line",
                                   blanks(15) + "second",
                                   blanks(15) + "third  x",
                                   "",
                                   "",
                                   "",
                                   " *** ERROR: first line",
                                   blanks(12) + "second",
                                   blanks(12) + "third  x",
                                   "",
                                   "",
                               }));
}

TEST_F(Listing, InfoWarningLinesAndArrayErrors) {
    // The blanks behind the text are not written: the listing line ends with note.
    WRITE_INFO(1, {"note  "});
    // The second line is indented to the text behind the header, 11 columns for INFO and 14 for
    // WARNING.
    WRITE_INFO(2, {"a", "b"});
    WRITE_WARNING(2, {"careful", "more"});
    WRITE_LINES(2, {"x", "y"});
    // This writer ends with one empty line, where WRITE_ERROR_LINES leaves two.
    WRITE_ERROR_IN(FText<120>("Card value out of range"), "CARD81");
    // The array comes first and the routine second. Both are text, so the compiler would not
    // notice a swap.
    ALLOC_ERROR("AMP_samp_input", "READ_COMP_FILE");
    DEALLOC_ERROR(FText<30>("WORK"), FText<10>("FREE"));
    WRITE_INFO(5, {"only one"});  // a count beyond the lines given stops at them
    EXPECT_EQ(listing.lines(), (Lines{
                                   "", " *** INFO: note", "", "",
                                   "", " *** INFO: a", blanks(11) + "b", "", "",
                                   "", " *** WARNING: careful", blanks(14) + "more", "", "",
                                   "", "    x", "    y",
                                   "", " *** ERROR in: CARD81", blanks(15) + "Card value out of range", "",
                                   "", " *** ERROR during allocation of array: AMP_samp_input",
                                   "     in subroutine: READ_COMP_FILE", "",
                                   "", " *** ERROR during deallocation of array: WORK", "     in subroutine: FREE", "",
                                   "", " *** INFO: only one", "", "",
                               }));
}

TEST_F(Listing, DebugPrintersBytesExact) {
    // Without arguments the rule is 70 shades long. The next call gives its own pattern and count:
    // "=-" three times makes =-=-=-.
    DEBUG_RULE();
    DEBUG_RULE("=-", 3);
    // The banner for a real has 25 pairs above it and the one for an integer 50, so the two
    // expected rules differ in length.
    DEBUG_BANNER_REAL("Hs", 1.5f);
    DEBUG_BANNER_INT(FText<10>("N"), -12);
    DEBUG_ITEM_TEXT("environment   ");
    DEBUG_ITEM_REAL("depth", -2.25f);
    DEBUG_ITEM_INT("count", 40);
    DEBUG_ITEM_FLAG("breaking", true);
    DEBUG_ITEM_FLAG("breaking", false);
    // Reals show seven significant digits, so 1.5 has six decimals and 0.5 has seven: the zero
    // before the point does not count.
    DEBUG_ITEM_REAL_VALUE(0.5f);
    DEBUG_HEADER(2, {"line 1", "line 2"}, "IMPACT");
    // Without a routine name the line "Debugging in:" is left out entirely, with no empty line in
    // its place.
    DEBUG_HEADER(1, {"alone"});
    const std::string head = "    " + BRANCH;
    EXPECT_EQ(listing.lines(), (Lines{
                                   "", "    " + repeat(SHADE, 70),
                                   "", "    =-=-=-",
                                   "", "    " + repeat(DIAGONAL_PAIR, 25), "    " + BEETLE + "Hs = 1.500000",
                                   "", "    " + repeat(DIAGONAL_PAIR, 50), "    " + BEETLE + "N = -12",
                                   head + "environment",
                                   head + "depth = -2.250000",
                                   head + "count = 40",
                                   head + "breaking = T",
                                   head + "breaking = F",
                                   head + "0.5000000",
                                   "", "    " + repeat(SHADE, 50), "    Debugging in: IMPACT", "    line 1", "    line 2",
                                   "", "",
                                   "", "    " + repeat(SHADE, 50), "    alone", "", "",
                               }));
    // The decoration's byte counts.
    EXPECT_EQ(DIAGONAL_PAIR.size(), 6u);
    // Four bytes and the blank behind them.
    EXPECT_EQ(BEETLE.size(), 5u);
    // Three blanks, three characters of three bytes each and one blank: 3 + 9 + 1 = 13.
    EXPECT_EQ(BRANCH.size(), 13u);
}

TEST(ListingNumbers, LeftAndZeroPadded) {
    struct Case {
        int value;
        int digits;  // -1: INT_TO_LEFT_TEXT
        std::size_t text_length;
        std::string text;
        int length;
    };
    // The digit count is a minimum and leaves out the sign: -7 with 3 digits becomes -007, length
    // 4, and 12345 stays whole. For the same reason -7 with 10 digits needs 11 places and fails in
    // a text of 10, where 7 just fits. A number that does not fit fills the whole text with
    // asterisks, and the length is then that of the text.
    const Case cases[] = {
        {-7, -1, 10, "-7", 2},
        {2147483647, -1, 10, "2147483647", 10},
        {123456, -1, 4, "****", 4},
        {7, 3, 10, "007", 3},
        {-7, 3, 10, "-007", 4},
        {12345, 3, 10, "12345", 5},
        {7, 0, 10, "7", 1},
        {7, 10, 10, "0000000007", 10},
        {7, 11, 10, "**********", 10},      // more digits than the text holds
        {7, 150, 20, std::string(20, '*'), 20},
        {-7, 10, 10, "**********", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.digits));
        // The filler shows whether the routine blanks the rest of the text behind the number.
        std::string text(c.text_length, '#');
        int length = -1;
        const int result = c.digits < 0 ? INT_TO_LEFT_TEXT(c.value, text, length)
                                        : INT_TO_ZERO_PADDED_TEXT(c.value, c.digits, text, length);
        std::string expected = c.text;
        expected.resize(c.text_length, ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(length, c.length);
        // The return value repeats the length argument, also when the number did not fit.
        EXPECT_EQ(result, c.length);
    }
}

TEST(FatalExits, ErrorExitCodesAndListing) {
    struct Case {
        const char* message;
        int code;
        int listing_switch;
    };
    const Case cases[] = {
        {"Tuvel command input file could not be found", 5, 0},
        {"Length of working directory path is too long", 20, 1},
        {"Error from PREPARE_SETS() > GREC73()", 30, 1},
        {"Cannot allocate array", 100, 1},
        {"Step failed", 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new file for each case, so the listing holds the lines of one exit at most.
        runtime_test::UnitOnFile listing(6);
        const std::string line = std::string(" *** Error(") + std::to_string(c.code) + ") : " + c.message;
        // The message holds asterisks, brackets and, in one case, a > between two calls. The
        // special characters are escaped so that the line is matched literally.
        std::string pattern;
        for (char ch : line) {
            if (std::string_view("*()[].\\^$+?{}|").find(ch) != std::string_view::npos) pattern += '\\';
            pattern += ch;
        }
        // The exit happens in a child process, and the line must be all of its error output. The
        // codes lie below 256, as a process passes on just the low eight bits of its exit code.
        EXPECT_EXIT(ERROR_EXIT(FText<80>(c.message), c.code, c.listing_switch), ::testing::ExitedWithCode(c.code),
                    "^" + pattern + "\n$");
        // The switch affects the listing alone. With 0 the listing stays empty, although the error
        // stream still gets the line.
        const Lines expected = c.listing_switch == 1 ? Lines{"", line, ""} : Lines{};
        EXPECT_EQ(listing.lines(), expected);
    }
}

TEST(FatalExits, SetNotFoundStopEndsWithCodeThree) {
    runtime_test::UnitOnFile listing(6);
    // The arguments are the set, the card and the routine, and the blanks around MEMB are dropped.
    // The empty pattern matches any error output, so the text is checked through the listing
    // alone.
    EXPECT_EXIT(SET_NOT_FOUND_STOP(FText<8>("LEGS"), "  MEMB ", "SETREF"), ::testing::ExitedWithCode(3), "");
    // The layout is that of WRITE_ERROR_IN. The long sentence stays on one line, as the two
    // literals here are joined into a single string.
    EXPECT_EQ(listing.lines(),
              (Lines{"", " *** ERROR in: SETREF",
                     blanks(15) + "Set referenced on card MEMB, name of which starts with : LEGS, cannot be found on "
                                  "Input Interface File.",
                     ""}));
}
