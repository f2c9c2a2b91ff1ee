/*
 * Checks which text reaches the print unit, the unit SAFE.IW and the log file TEBRIX.MLG.
 * MESSAGE_LOG_UNIT selects the path: at zero a message is echoed on IW with a caption, otherwise
 * it is appended to the log and shown on IW without one. The fixture resets this shared state
 * around a test and fixes the clock, so that dated lines can be compared whole. A UnitCapture has
 * to exist before the call whose output it collects.
 */
#include "database/vur/message_log.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "database/vur/control_block.hpp"
#include "runtime/dates.hpp"
#include "runtime/settings.hpp"

using tuvel_test::InTempDir;
using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

// What VUR_WALKBACK prints. The test of the log that cannot be opened expects the same lines after
// its warning.
const Lines WALK_LINES = {"        ", "        ", " %PROGRAM WALKBACK BY AUXLIB:WALK:",
                          " _________________________________", "        ", " %NOT IMPLEMENTED"};

// Fixed clock for dated lines. It prints as " 5/03-2024": day before month, the day padded with a
// blank and the month with a zero.
LocalDateTime march_fifth() { return LocalDateTime{2024, 3, 5, 14, 7, 9}; }

class LibraryMessages : public ::testing::Test {
protected:
    void SetUp() override {
        RESET_DATA_HANDLING_BLOCKS();
        MESSAGE_LOG_UNIT = 0;
        SET_LOCAL_TIME_SOURCE(march_fifth);
    }
    void TearDown() override {
        RESET_DATA_HANDLING_BLOCKS();
        MESSAGE_LOG_UNIT = 0;
        // The time source is global, so the fixed clock must not outlive the test.
        SET_LOCAL_TIME_SOURCE(nullptr);
    }
};

// A text of n characters that shows where it was cut: "1234567890123...".
std::string numbered(std::size_t n) {
    std::string s(n, ' ');
    // Index 0 gives '1' and index 9 gives '0'. Character 131 is therefore '1' and character 132 is
    // '2', which tells a cut at 131 from one at 132.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('0' + (i + 1) % 10);
    return s;
}

TEST_F(LibraryMessages, PrintLineCutsWarnsAndBlanks) {
    // A printed line is one leading blank and at most 131 characters, 132 columns in all. At
    // length 132 one character is dropped silently; at 200 three empty lines and a two-line
    // warning come first.
    struct Case {
        std::size_t length;
        Lines expected;
    } cases[] = {
        {5, {" 12345"}},
        {131, {" " + numbered(131)}},
        {132, {" " + numbered(131)}},  // cut to 131 without a warning
        {200,
         {"", "", "", "  ***WARNING*** FROM PRINT MODULE. ", " NEXT LINE HAS  200 CHARACTERS - TRUNCATED TO 132",
          " " + numbered(131)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        UnitCapture out(6);
        std::string text = numbered(c.length);
        PRINT_LINE(text);
        EXPECT_EQ(out.lines(), c.expected);
        // PRINT_LINE blanks its argument but keeps the length, so a caller cannot use the text
        // again afterwards.
        EXPECT_EQ(text, std::string(c.length, ' '));
    }
    // Written untrimmed.
    UnitCapture out(6);
    std::string text = "AB   ";
    PRINT_LINE(text);
    EXPECT_EQ(out.lines(), Lines{" AB   "});
}

TEST_F(LibraryMessages, Cmsg00WithoutLogUnitEchoesUnderACaption) {
    SAFE.IW = 73;
    UnitCapture iw(73);
    CMSG00("MD-FILE 3 NOT OPEN");
    EXPECT_EQ(MSGA00("SECOND TEXT"), 0);
    EXPECT_EQ(MSGW00(), 0);
    // The order differs by routine: CMSG00 prints its caption before the text, MSGA00 after it.
    EXPECT_EQ(iw.lines(), (Lines{" ROUTINE CMSG00 CALLED:", " MD-FILE 3 NOT OPEN", " SECOND TEXT",
                                 " ROUTINE MSGA00 CALLED:", " DUMMY ROUTINE MSGW00 CALLED:"}));
}

TEST_F(LibraryMessages, Cmsg00AppendsDatedLinesToTheLog) {
    InTempDir here;
    SAFE.IW = 73;
    UnitCapture iw(73);
    {
        // Lines already in the log must survive, which shows that the file is extended and not
        // rewritten.
        std::ofstream log("TEBRIX.MLG");
        log << "one\ntwo\nthree\n";
    }
    MESSAGE_LOG_UNIT = 44;
    CMSG00("DISK FULL");
    const std::string dated = " DISK FULL DATE  5/03-2024 TIME 14:07:09";
    EXPECT_EQ(tuvel_test::read_lines("TEBRIX.MLG"), (Lines{"one", "two", "three", dated}));
    EXPECT_EQ(iw.lines(), Lines{dated});
    // MSGA00 puts its text first on IW, then undated in the log.
    MSGA00("NOTE");
    EXPECT_EQ(tuvel_test::read_lines("TEBRIX.MLG"), (Lines{"one", "two", "three", dated, " NOTE"}));
    EXPECT_EQ(iw.lines(), (Lines{dated, " NOTE"}));
    // A missing log file is created.
    std::filesystem::remove("TEBRIX.MLG");
    CMSG00("AGAIN");
    EXPECT_EQ(tuvel_test::read_lines("TEBRIX.MLG"), Lines{" AGAIN DATE  5/03-2024 TIME 14:07:09"});
}

TEST_F(LibraryMessages, Cmsg00WarnsWhenTheLogCannotBeOpened) {
    InTempDir here;
    // A directory under the log's name makes opening it for writing fail, whatever rights the user
    // has.
    std::filesystem::create_directory("TEBRIX.MLG");
    MESSAGE_LOG_UNIT = 44;
    UnitCapture out(6);  // IW and the print unit of the walk-back
    CMSG00("LOST");
    Lines expected = {"", "", " *** WARNING ***  \"CMSG00\" WAS NOT ABLE TO OPEN THE MESSAGE FILE \"TEBRIX.MLG\"."};
    expected.insert(expected.end(), WALK_LINES.begin(), WALK_LINES.end());
    // The text "LOST" appears in none of these lines: on this path the warning and the walk-back
    // replace the message.
    EXPECT_EQ(out.lines(), expected);
}

TEST_F(LibraryMessages, PackedTextTakesWholeWordsBeforeTheLast) {
    SAFE.IW = 73;
    int32_t words[20];
    const std::string letters = numbered(80);
    std::memcpy(words, letters.data(), 80);
    // For a positive ntext within the limit, (ntext - 1) / 4 whole words are taken: 9 gives 2
    // words or 8 characters, 8 gives 1 word or 4. Zero and negative counts give none, and 200 is
    // held to 15 words, inside the 80 characters supplied.
    struct Case {
        int ntext;
        std::size_t characters;
    } cases[] = {{9, 8}, {8, 4}, {1, 0}, {0, 0}, {-3, 0}, {200, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ntext);
        UnitCapture iw(73);
        CMSG00_PACKED(c.ntext, words);
        std::string text = letters.substr(0, c.characters);
        // The line keeps a fixed width of 120 characters, blank-filled, even when no text was
        // taken.
        text.resize(120, ' ');
        EXPECT_EQ(iw.lines(), (Lines{" ROUTINE CMSG00 CALLED:", " " + text}));
    }
}

TEST_F(LibraryMessages, WalkbackOnThePrintUnit) {
    UnitCapture out(6);
    VUR_WALKBACK();
    EXPECT_EQ(out.lines(), WALK_LINES);
}

}  // namespace
