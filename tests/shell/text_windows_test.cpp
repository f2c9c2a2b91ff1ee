/*
 * Checks the message and print windows through the records in TextWindowTable, without a display.
 * The table is global: creating a window fills a record, and writing, button callbacks and the
 * stop flag then act on it, so the fixture resets it around each test. Windows and buttons are
 * numbered from 1, and message_window and print_window hold the numbers of the two standard
 * windows. Text written to the message window goes through AppendWindowText, which the limit test
 * also calls directly on loose records.
 */
#include "shell/text_windows.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frame/app_main.hpp"
#include "shell/registry.hpp"

namespace {

class TextWindows : public ::testing::Test {
protected:
    void SetUp() override { ResetTextWindows(); }
    void TearDown() override { ResetTextWindows(); }
};

TEST_F(TextWindows, NoMessageWindowInABatchRun) {
    // Starts at -1 so that the 0 below must have been written by the call. With no window created,
    // writes return 0 and do not create one.
    int flag = -1;
    EXPECT_EQ(MessageWindowOpenByRef(flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(MessageWindowWrite("LINE"), 0);
    EXPECT_EQ(MessageWindowLinePadded("LINE   "), 0);
    EXPECT_EQ(TextWindowTable.count, 0);
}

TEST_F(TextWindows, RecordsOfTheMessageAndPrintWindows) {
    CreateMessageWindow("TUVEL  7.11-01    Message", 0);
    CreateMessageWindow("NEW TITLE", 0);  // the record exists: only the title changes
    CreatePrintWindow("TUVEL  7.11-01    Print", 0);
    ASSERT_EQ(TextWindowTable.count, 2);
    const TextWindow& m = TextWindowTable.windows(TextWindowTable.message_window);
    EXPECT_EQ(m.name, "Message");
    EXPECT_EQ(m.title, "NEW TITLE");
    EXPECT_EQ(m.icon_name, "MSGWIN");
    // Columns and rows are checked as one number: 80 * 100 + 8 = 8008, and 8024 for the print
    // window with its 24 rows.
    EXPECT_EQ(m.columns * 100 + m.rows, 8008);
    EXPECT_EQ(m.limit, 30000);
    EXPECT_EQ(m.trimming, 1);
    EXPECT_EQ(m.nbuttons, 0);
    const TextWindow& p = TextWindowTable.windows(TextWindowTable.print_window);
    EXPECT_EQ(p.title, "TUVEL  7.11-01    Print");
    EXPECT_EQ(p.columns * 100 + p.rows, 8024);
    EXPECT_EQ(p.trimming, 0);
    ASSERT_EQ(p.nbuttons, 4);
    const char* labels[] = {" Clear ", " Stop ", " Print All ", " Print Selected "};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(p.buttons(i).label, labels[i - 1]);
        // Control numbers follow the button's position: 1000 for Clear up to 1003 for Print
        // Selected.
        EXPECT_EQ(p.buttons(i).control_id, 999 + i);
    }
    EXPECT_EQ(p.buttons(4).tooltip, "Hardcopy of selected text");
    // Buttons are queued first and taken over by the window created next; a queue left filled
    // would hand them to a later window.
    EXPECT_EQ(TextWindowTable.nqueued, 0);
}

TEST_F(TextWindows, MessageWindowText) {
    CreateMessageWindow("M", 0);
    int flag = 0;
    EXPECT_EQ(MessageWindowOpenByRef(flag), 1);
    // The explicit length 9 keeps the two zero bytes in the string. Blank, tab and zero bytes at
    // the end are all dropped before the line end is added.
    EXPECT_EQ(MessageWindowLinePadded(std::string("FIRST \t\0\0", 9)), 1);
    EXPECT_EQ(MessageWindowWrite("A\nB"), 1);
    const TextWindow& m = TextWindowTable.windows(TextWindowTable.message_window);
    EXPECT_EQ(m.text, "FIRST\r\nA\r\nB\r\n");
    EXPECT_EQ(m.shown, 1);
}

TEST_F(TextWindows, TrimmingAndLimits) {
    TextWindow w;
    w.trimming = 1;
    const std::string line = "123456789\r\n";  // 11 characters
    AppendWindowText(w, line + line + line, 40);
    // The single line feed is stored as carriage return and line feed, so this line also counts 11
    // characters.
    AppendWindowText(w, "abcdefghi\n", 40);   // 33 + 11 > 40: the first half goes
    // The middle (16) lies in the second line, which is removed with the first.
    EXPECT_EQ(w.text, line + "abcdefghi\r\n");
    AppendWindowText(w, std::string(40, 'x'), 40);  // alone at the limit: replaces everything
    EXPECT_EQ(w.text, std::string(40, 'x'));
    TextWindow print;  // without trimming the control takes no more than its limit
    AppendWindowText(print, std::string(30, 'a'), 40);
    // Only 10 of the 40 characters are still free, so 10 of the 30 new ones are taken and the old
    // text stays whole.
    AppendWindowText(print, std::string(30, 'b'), 40);
    EXPECT_EQ(print.text, std::string(30, 'a') + std::string(10, 'b'));
    ClearButtonCallback(print);
    EXPECT_EQ(print.text, "");
}

TEST_F(TextWindows, ButtonsStopAndHardcopy) {
    CreateMessageWindow("M", 0);
    CreatePrintWindow("P", 0);
    TextWindow& m = TextWindowTable.windows(TextWindowTable.message_window);
    TextWindow& p = TextWindowTable.windows(TextWindowTable.print_window);
    // Stop has an effect only from the print window: the same callback on the message window
    // leaves the flag at 0.
    StopButtonCallback(m);
    EXPECT_EQ(TextWindowTable.stop, 0);
    p.buttons(2).callback(p);
    EXPECT_EQ(TextWindowTable.stop, 1);
    EXPECT_EQ(Hardcopy(p, "TEXT"), 0);  // no default printer
}

TEST_F(TextWindows, TableLimits) {
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(NewTextWindow(0, "W", "T", "", 10, 10, 0, 0), i);
    ::testing::internal::CaptureStderr();
    // A full table yields window number 0, which no valid window has. The button queue has its own
    // limit of 10 and reports a refusal with -1, since 0 means success there.
    EXPECT_EQ(NewTextWindow(0, "W", "T", "", 10, 10, 0, 0), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(QueueButton("B", "T", nullptr), 0);
    EXPECT_EQ(QueueButton("B", "T", nullptr), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              " *** ERROR: TextWindowTable exceeds its limit of 10\n"
              " *** ERROR: TextWindowTable buttons exceeds its limit of 10\n");
}

TEST_F(TextWindows, TitleFromTheVersionEntry) {
    // The fixture resets only the window table, so the registry is cleared here, to make the
    // program's entry VERSION_0, and again at the end.
    ResetRoutineRegistry();
    REGISTER_APP_CALLBACKS();
    EXPECT_EQ(TextWindowTitle("Message"), "TUVEL  7.11-01    Message");
    ResetRoutineRegistry();
}

}  // namespace
