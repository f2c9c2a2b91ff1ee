/*
 * Drives the message module through its global calls and checks both the buffer it keeps and what
 * it writes. MESSAG starts the module, MSGPUT and the MSG_ADD and MSG_FIELD calls build up lines
 * in the buffer, and MSGUSE issues them to the listing unit and empties the buffer. Complaints
 * about misuse go to unit 6 instead, so tests capture the two units separately. The module's state
 * is global, which is why the fixture resets it before and after every test. Fatal ends run in a
 * child process through EXPECT_EXIT, and their output is read back from the captured unit
 * afterwards.
 */
#include "runtime/message_module.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/windup.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_field.hpp"
#include "unit_capture.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

// Differs from unit 6, so issued messages and misuse reports never mix in one capture.
constexpr int LISTING = 77;

// Tail of a fatal end, expected directly after the two windup lines.
const Lines WALK_LINES = {"        ", "        ", " %PROGRAM WALKBACK BY AUXLIB:WALK:",
                          " _________________________________", "        ", " %NOT IMPLEMENTED"};

// Digits that count columns from 1, so numbered(12) is "123456789012". A split at the wrong column
// then shows up as a shifted digit.
std::string numbered(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('0' + (i + 1) % 10);
    return s;
}

// Takes a 1-based buffer line number. Trailing blanks are removed, so a comparison through this
// helper cannot detect a wrong number of them.
std::string line(int i) { return std::string(tuvel::trim_right(MESSAGE_BUFFER_LINE(i))); }

// The report MSG_ILLEGAL_USE writes for routine, text and value with the buffer lines given.
Lines report(const std::string& routine, const std::string& text, const std::string& value8,
             const Lines& buffer) {
    // The value has to arrive already right-justified in eight characters, as in "      24",
    // because it is joined on unchanged.
    Lines r = {"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: " + routine,
               "      " + text + " " + value8};
    if (buffer.empty()) {
        r.push_back("      MESSAGE BUFFER IS EMPTY.");
    } else {
        r.push_back("      CONTENTS OF MESSAGE BUFFER:");
        for (const auto& l : buffer) r.push_back("      " + l);
    }
    // A report ends with a line of one blank, which keeps consecutive reports apart when several
    // are expected in a row.
    r.push_back(" ");
    return r;
}

class MessageModule : public ::testing::Test {
protected:
    void SetUp() override {
        RESET_MESSAGE_MODULE();
        // Default unit numbers make 6 the print unit, the one the tests capture for reports.
        UNIT_NUMBERS = UnitNumbersBlock{};
        // The program's start-up enters the toolkit's windup for the fatal ends.
        MESSAGE_MODULE_CALLEES.WINDUP = WINDUP;
    }
    void TearDown() override { RESET_MESSAGE_MODULE(); }
    // MESSAG takes both star counts by reference and may correct them, so copies are passed. The
    // corrected values are lost here; a test that needs them calls MESSAG itself.
    void start(int nstars, int mstaru, int unit = LISTING) {
        int ns = nstars, mu = mstaru;
        MESSAG(unit, ns, mu);
    }
};

TEST_F(MessageModule, LongTextsAreContinuedOverLines) {
    start(5, 3);
    const std::string t = numbered(200);
    MSGPUT(t);
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 3);
    EXPECT_EQ(line(1), t.substr(0, 78) + " &");
    EXPECT_EQ(line(2), "& " + t.substr(78, 76) + " &");
    EXPECT_EQ(line(3), "& " + t.substr(154));
    // A buffer that fills during a long text drops the rest silently.
    MSG_CLEAR();
    // Leaves one free line. The long text takes it with its first piece, still marked " &", and
    // unlike a put into a full buffer this does not clear what is there.
    for (int i = 0; i < 23; ++i) MSGPUT("L");
    MSGPUT(t);
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 24);
    EXPECT_EQ(line(24), t.substr(0, 78) + " &");
}

TEST_F(MessageModule, FullBufferIsReportedAndEmptied) {
    UnitCapture print(6);
    start(5, 3);
    Lines buffer;
    for (int i = 1; i <= 24; ++i) {
        MSGPUT("LINE " + std::to_string(i));
        buffer.push_back("LINE " + std::to_string(i));
    }
    MSGPUT("NEXT");
    EXPECT_EQ(print.lines(), report("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", "      24", buffer));
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 1);
    EXPECT_EQ(line(1), "NEXT");
}

TEST_F(MessageModule, AppendedWordsAndNumbers) {
    start(5, 3);
    MSG_ADD_TEXT(3, "FIRST");  // an empty buffer starts line 1
    EXPECT_EQ(line(1), "   FIRST");
    MSG_ADD_INT(1, -42);
    EXPECT_EQ(line(1), "   FIRST -42");
    MSG_ADD_TEXT(-4, "X");     // fewer than 0 blanks count as 0
    EXPECT_EQ(line(1), "   FIRST -42X");
    // With NSTARS 5 text may reach column 73.
    MSG_CLEAR();
    MSGPUT(std::string(60, 'A'));
    // 60 characters, one blank and 16 more make 77, past the limit of 73. Breaking after "ALPHA
    // BETA" ends in column 71, so just "GAMMA" moves down, without the blank before it.
    MSG_ADD_TEXT(1, "ALPHA BETA GAMMA");  // would end in column 77
    EXPECT_EQ(line(1), std::string(60, 'A') + " ALPHA BETA");
    EXPECT_EQ(line(2), "GAMMA");
    MSG_CLEAR();
    MSGPUT(std::string(60, 'A'));
    MSG_ADD_TEXT(1, "ABCDEFGHIJKLMNOP");  // no blank that fits: a new line
    EXPECT_EQ(line(1), std::string(60, 'A'));
    EXPECT_EQ(line(2), "ABCDEFGHIJKLMNOP");
    MSG_CLEAR();
    MSGPUT(std::string(73, 'A'));
    MSG_ADD_TEXT(0, "B C");  // starts beyond the limit
    EXPECT_EQ(line(2), "B C");
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 2);
}

TEST_F(MessageModule, IssuedLinesCarryTheStarMargin) {
    // The expected margin is a blank, NSTARS columns with the stars right-justified, and another
    // blank. With 5 columns and level 2 that gives four blanks, "**" and a blank. Stars appear on
    // the first line of a message; later lines get blanks of the same width.
    struct Case {
        int nstars, mstaru, isev;
        Lines expected;
    } cases[] = {
        {5, 3, 2, {"    ** FIRST", "       SECOND"}},
        {5, 3, 0, {"       FIRST", "       SECOND"}},
        {5, 3, 103, {"   *** FIRST", "       SECOND"}},   // level 3, end code 101
        {5, 2, 5, {"    ** FIRST", "       SECOND"}},    // level cut to MSTARU
        {5, 3, 99, {"       FIRST", "       SECOND"}},   // default level
        {5, 3, -100, {"       FIRST", "       SECOND"}},
        {0, 0, 5, {"  FIRST", "  SECOND"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isev);
        // The unit must be open before the module first writes to it, since the module remembers a
        // unit it once found closed.
        UnitCapture listing(LISTING);
        RESET_MESSAGE_MODULE();
        start(c.nstars, c.mstaru);
        MSGPUT("FIRST");
        MSGPUT("SECOND");
        ::testing::internal::CaptureStderr();
        MSGUSE(c.isev);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // no message box below end code 102
        EXPECT_EQ(listing.lines(), c.expected);
        EXPECT_EQ(MESSAG_STATE.lines_in_use, 0);
    }
}

TEST_F(MessageModule, IllegalSeverityIsReportedAndIssuedAtTheDefaultLevel) {
    UnitCapture print(6);
    UnitCapture listing(LISTING);
    start(5, 3);
    MSGPUT("TEXT");
    MSGUSE(-5);
    // The report still shows "TEXT", so it is written before the buffer is issued and emptied.
    EXPECT_EQ(print.lines(), report("MSGUSE", "ILLEGAL VALUE OF ISEV=", "      -5", {"TEXT"}));
    EXPECT_EQ(listing.lines(), Lines{"       TEXT"});
}

TEST_F(MessageModule, SuppressedLevelsAndClosedUnitsWriteNothing) {
    UnitCapture print(6);
    UnitCapture listing(LISTING);
    start(5, 3);
    MSGLVL("OFF", 1);
    MSGPUT("QUIET");
    MSGUSE(1);
    // A suppressed message is dropped, not kept for later: the buffer is empty although nothing
    // was listed.
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 0);
    MSGPUT("LOUD");
    MSGUSE(2);
    MSGLVL("ON", 1);
    MSGPUT("BACK");
    MSGUSE(1);
    EXPECT_EQ(listing.lines(), (Lines{"    ** LOUD", "     * BACK"}));
    // Suppression is counted per level. The earlier "ON" already undid the single "OFF", and one
    // more is reported rather than taking the counter below 0.
    MSGLVL("ON", 0);  // the counter is already 0
    EXPECT_EQ(print.lines(), report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", "       0", {}));
    // Levels above 10 act on the eleven counters only.
    MSGLVL("OFF", 15);
    // Levels start at 0 and the counters at 1, hence the offset. Level 15 has no counter of its
    // own and raises all eleven.
    for (int l = 0; l <= 10; ++l) EXPECT_EQ(MESSAG_STATE.suppress(l + 1), 1);
    // No output unit: nothing written, the buffer still emptied.
    RESET_MESSAGE_MODULE();
    start(5, 3, 0);
    MSGPUT("NOWHERE");
    MSGUSE(2);
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 0);
    // Still the two lines from before the reset, "LOUD" and "BACK".
    EXPECT_EQ(listing.lines().size(), 2u);
}

TEST_F(MessageModule, FieldsAreFilledInOrder) {
    // The width of a field is its full run of characters, letter or point included: "$$$$$$E$$$"
    // is 10 wide with 3 digits after the point. A value that does not fit fills the field with
    // asterisks, so the text around it never shifts.
    struct Case {
        std::string field;
        std::function<void()> put;
        std::string filled;
    } cases[] = {
        {"$$$$.$$", [] { MSG_FIELD_REAL(12.5f); }, "  12.50"},
        {"$$$$$$E$$$", [] { MSG_FIELD_REAL(12.5f); }, " 1.250E+01"},
        {"$$$$$$G$$$$", [] { MSG_FIELD_REAL(12.5f); }, "  12.50    "},
        {"F$$$$", [] { MSG_FIELD_REAL(0.5f); }, ".5000"},
        {"$$$$$$", [] { MSG_FIELD_REAL(12.5f); }, "******"},  // an integer edit cannot write a real
        {"$$$$$$", [] { MSG_FIELD_INT(1234567); }, "******"},
        {"$$$$$$", [] { MSG_FIELD_INT(-42); }, "   -42"},
        {"$$$$$", [] { MSG_FIELD_TEXT("SEVENCH"); }, "*****"},
        {"$$$$$", [] { MSG_FIELD_TEXT("ABC   "); }, "ABC  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RESET_MESSAGE_MODULE();
        start(5, 3);
        MSGPUT("VALUE " + c.field + " END");
        c.put();
        EXPECT_EQ(line(1), "VALUE " + c.filled + " END");
    }
    RESET_MESSAGE_MODULE();
    start(5, 3);
    // The first field covers columns 3 and 4. The second starts in column 8 with six "$", the "G"
    // and four "$", which gives width 11 and 4 digits.
    MSGPUT("A $$ B $$$$$$G$$$$ C");
    int l, col, width, digits;
    char letter;
    FINDLC(l, col, width, digits, letter);
    EXPECT_EQ((std::array<int, 4>{l, col, width, digits}), (std::array<int, 4>{1, 3, 2, 0}));
    EXPECT_EQ(letter, 'I');
    // Moves on to the next field although nothing was written into the first one.
    FINDLC(l, col, width, digits, letter);
    EXPECT_EQ((std::array<int, 4>{l, col, width, digits}), (std::array<int, 4>{1, 8, 11, 4}));
    EXPECT_EQ(letter, 'G');
}

TEST_F(MessageModule, FieldsPastTheLinesInUseAndNoFieldLeft) {
    UnitCapture print(6);
    start(5, 3);
    MSGPUT("ONE");
    MSGPUT("TWO $$$");
    MSG_CLEAR();        // the characters stay
    MSGPUT("NO FIELD");
    MSG_FIELD_INT(5);   // found in line 2, past the lines in use
    EXPECT_EQ(line(2), "TWO   5");
    MSG_FIELD_INT(7);   // none left: reported and appended
    EXPECT_EQ(line(1), "NO FIELD 7");
    EXPECT_EQ(print.lines(), report("FINDLC", "$$ FIELD NOT FOUND, J=", "      88", {"NO FIELD"}));
}

TEST_F(MessageModule, TakeLineOperatorTextAndLimits) {
    UnitCapture print(6);
    start(5, 3);
    std::array<char, 80> text;
    int length = 0;
    // Taking from an empty buffer returns length -1 and blanks the caller's text.
    MSG_TAKE_LINE(text, length);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(std::string(text.data(), 80), std::string(80, ' '));
    MSGOPR(29);
    MSGPUT("AFTER");
    MSG_TAKE_LINE(text, length);
    EXPECT_EQ(tuvel::trim_right(std::string_view(text.data(), 80)), "    29:FILE NOT FOUND");
    EXPECT_EQ(length, 21);
    EXPECT_EQ(line(1), "AFTER");
    EXPECT_EQ(MESSAG_STATE.lines_in_use, 1);
    MSG_CLEAR();
    // The first argument is IERR, as the reported value 2 shows. IWAR 4 is not below it, so the
    // call changes nothing and 4 and 2 stay in force.
    MSGSEV(2, 4);
    EXPECT_EQ(MESSAG_STATE.IERR, 4);
    EXPECT_EQ(MESSAG_STATE.IWAR, 2);
    // MSTARU 12 is first cut to 10. NSTARS 3 cannot hold ten stars and is then raised to 10, which
    // is why two reports follow in this order.
    int ns = 3, mu = 12;
    MESSAG(LISTING, ns, mu);
    EXPECT_EQ(mu, 10);
    EXPECT_EQ(ns, 10);
    Lines expected = report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", "       2", {});
    for (const auto& l : report("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", "      10", {})) expected.push_back(l);
    for (const auto& l : report("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", "      10", {}))
        expected.push_back(l);
    EXPECT_EQ(print.lines(), expected);
}

TEST_F(MessageModule, WriteLinesSplitsAtNewlinesAndAsksOnce) {
    UnitCapture listing(LISTING);
    start(5, 3);
    // The explicit length 10 keeps the null character in the string. The blanks and null after the
    // last newline produce no line.
    WRITE_LINES_IF_OPEN(std::string("A\nB\n\nC\n  \0", 10));
    EXPECT_EQ(listing.lines(), (Lines{" A", " B", " ", " C"}));
    // A unit found closed on first use stays closed for the module.
    RESET_MESSAGE_MODULE();
    start(5, 3, 79);
    WRITE_LINES_IF_OPEN("LOST");
    // Opened after the first write on purpose: the module has already found unit 79 closed and
    // does not ask again.
    UnitCapture later(79);
    WRITE_LINES_IF_OPEN("STILL LOST");
    EXPECT_TRUE(later.lines().empty());
}

TEST_F(MessageModule, SystemErrorEndsTheRunAfterWindupAndWalkBack) {
    UnitCapture print(6);
    // Messages and windup output share unit 6 here, so the capture also proves their order.
    start(5, 3, 6);
    MSGPUT("LINE ONE");
    MSGPUT("LINE TWO");
    EXPECT_EXIT(MSG_SYSTEM_ERROR("X"), ::testing::ExitedWithCode(1), "Error: ");
    Lines expected = {" ***** SYSTEM ERROR IN ROUTINE: X *****",
                      "       LINE ONE",
                      "       LINE TWO",
                      " ",
                      " ***** WINDUP ROUTINE FOR QIFTOOL CALLED",
                      " Qiftool files saved by \"Qiftool:WINDUP\""};
    expected.insert(expected.end(), WALK_LINES.begin(), WALK_LINES.end());
    EXPECT_EQ(print.lines(), expected);
}

TEST_F(MessageModule, MisuseEndsTheRun) {
    // The lambdas capture nothing, so they start the module through MESSAG rather than the
    // fixture's start.
    struct Case {
        const char* name;
        std::function<void()> misuse;
        Lines report;
    } cases[] = {
        {"put before start", [] { MSGPUT("TOO EARLY"); },
         report("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", "       0", {})},
        {"field ending in a layout letter",
         [] {
             int ns = 5, mu = 3;
             MESSAG(LISTING, ns, mu);
             MSGPUT("BAD $$$.E FIELD");
             MSG_FIELD_REAL(1.0f);
         },
         report("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", "       0", {"BAD $$$.E FIELD"})},
        {"unknown level option",
         [] {
             int ns = 5, mu = 3;
             MESSAG(LISTING, ns, mu);
             MSGLVL("BAD", 0);
         },
         report("MSGLVL", "ILLEGAL VALUE OF OPTION = BAD" + std::string(50, ' '), "       0", {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case needs a module that has not been started. What a misuse changes in the
        // child process does not come back to this one.
        RESET_MESSAGE_MODULE();
        UnitCapture print(6);
        SET_WINDUP_FLAG();  // cleared before the windup, which then runs its normal path
        EXPECT_EXIT(c.misuse(), ::testing::ExitedWithCode(1), "");
        Lines expected = c.report;
        expected.push_back(" ***** WINDUP ROUTINE FOR QIFTOOL CALLED");
        expected.push_back(" Qiftool files saved by \"Qiftool:WINDUP\"");
        expected.insert(expected.end(), WALK_LINES.begin(), WALK_LINES.end());
        EXPECT_EQ(print.lines(), expected);
    }
}

}  // namespace
