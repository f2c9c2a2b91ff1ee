#pragma once
// Text windows of the window shell: the Message window, to which the message module copies the
// lines it issues, and the Print window with its buttons.
//
// The program always runs in batch mode and there is no window system: the windows are never
// created on screen. What remains is the records in memory and the text they would show, so that
// the message module's query MessageWindowOpenByRef answers "not open" in every run.
#include <string>
#include <string_view>

#include "platform/table.hpp"

struct TextWindow;
using ButtonCallback = void (*)(TextWindow& window);

struct TextButton {
    std::string label;
    std::string tooltip;
    int control_id = 0;             // 1000 plus its place, from 0
    ButtonCallback callback = nullptr;
};

struct TextWindow {
    static constexpr int MAX_BUTTONS = 10;
    std::string name;               // "Message" or "Print"
    std::string title;
    std::string icon_name;          // "MSGWIN" or "PRINTWIN"
    int parent = 0;                 // parent window (none here)
    int frame = 0;                  // frame window: 0, never created without a window system
    int edit_control_id = 900;
    int nbuttons = 0;
    tuvel::Table1<TextButton, MAX_BUTTONS> buttons{};
    int limit = 0;                  // text limit of the edit control; 0: none
    int rows = 0;
    int columns = 0;
    int trimming = 0;               // 1: drop the older half when the limit is passed
    int shown = 0;
    int left = 10, top = 10, right = 10, bottom = 10;  // frame rectangle
    std::string text;               // content of the edit control
};

struct TextWindowTableBlock {
    static constexpr int MAX_WINDOWS = 10;
    static constexpr int MAX_QUEUED = 10;
    int message_window = 0;         // index of the Message window's record, 0 none
    int stop = 0;                   // set by the Print window's Stop button; nobody reads it
    int print_window = 0;           // index of the Print window's record, 0 none
    const void* instance = nullptr; // the program's instance handle
    int count = 0;                  // records in use
    tuvel::Table1<TextWindow, MAX_WINDOWS> windows{};
    int nqueued = 0;                // buttons waiting for the next window
    tuvel::Table1<TextButton, MAX_QUEUED> queued{};
};
inline TextWindowTableBlock TextWindowTable;

void SetTextWindowInstance(const void* instance);
// 1 when the Message window exists, else 0; flag receives the same.
int MessageWindowOpenByRef(int& flag);
// The text without trailing blanks, white space and zero bytes, ended by CR LF, to MessageWindowWrite.
int MessageWindowLinePadded(std::string_view text);
// 0 without a Message window; else the text (ended by a line feed) goes to it and the result is 1.
int MessageWindowWrite(std::string_view text);
// Create the record on first use; afterwards only the title changes.
void CreateMessageWindow(std::string_view title, int parent);
void CreatePrintWindow(std::string_view title, int parent);
// Queues a button for the next window; 0, or -1 when the queue is full.
int QueueButton(std::string_view label, std::string_view tooltip, ButtonCallback callback);
// A new record with the queued buttons; its index, or 0 when the table is full.
int NewTextWindow(int parent, std::string_view name, std::string_view title, std::string_view icon_name,
                  int columns, int rows, int trimming, int limit);
// Creates the window of a record on screen: nothing to do without a window system.
void witextw(TextWindow& window);
void ShowTextWindow(TextWindow& window, std::string_view text);
void AppendWindowText(TextWindow& window, std::string_view text, int limit);
std::string GetAllText(const TextWindow& window);
std::string GetSelectedText(const TextWindow& window);
void ClearButtonCallback(TextWindow& window);
void StopButtonCallback(TextWindow& window);
void PrintAllCallback(TextWindow& window);
void PrintSelectedCallback(TextWindow& window);
// Prints the text on the default printer; 0 when no printer could be used (always here).
int Hardcopy(TextWindow& window, std::string_view text);
// "<program>  <version>    Message" / "    Print": the titles the system-window start gives.
std::string TextWindowTitle(std::string_view kind);

// Program-start state of the table (for tests).
void ResetTextWindows();
