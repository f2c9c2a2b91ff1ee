// Text windows of the window shell, without a window system: records and their text in memory.
#include "shell/text_windows.hpp"

#include <cstdio>
#include <string>

#include "shell/entry.hpp"
#include "shell/registry.hpp"

namespace {

TextWindow* window_at(int index) {
    return index >= 1 && index <= TextWindowTable.count ? &TextWindowTable.windows(index) : nullptr;
}

void table_full(const char* table, int limit) {
    std::fprintf(stderr, " *** ERROR: %s exceeds its limit of %d\n", table, limit);
}

// Every line feed not preceded by a carriage return gets one.
std::string with_carriage_returns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed at the very start has no character before it and counts as bare; a CR LF
        // pair passes through unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The printer named by the "device" entry of the "windows" profile section; there is no profile
// here, so the entry reads as its default.
std::string default_printer_entry() { return ",,,"; }

// `index` refers to the table's own field, so the new record's number is stored there and the next
// call only retitles. When the table is full the field stays 0 and a later call tries again. The
// buttons must be queued before NewTextWindow runs, because it moves the waiting queue into the
// record it makes.
void create_window(int& index, std::string_view title, int parent, bool print) {
    if (TextWindow* w = window_at(index)) {
        w->title = std::string(title);
        return;
    }
    if (print) {
        QueueButton(" Clear ", "Remove all text from window", ClearButtonCallback);
        QueueButton(" Stop ", "Stop adding text to window", StopButtonCallback);
        QueueButton(" Print All ", "Hardcopy of all text", PrintAllCallback);
        QueueButton(" Print Selected ", "Hardcopy of selected text", PrintSelectedCallback);
        index = NewTextWindow(parent, "Print", title, "PRINTWIN", 80, 24, 0, 30000);
    } else {
        index = NewTextWindow(parent, "Message", title, "MSGWIN", 80, 8, 1, 30000);
    }
}

}  // namespace

void SetTextWindowInstance(const void* instance) { TextWindowTable.instance = instance; }

int MessageWindowOpenByRef(int& flag) {
    flag = window_at(TextWindowTable.message_window) != nullptr ? 1 : 0;
    return flag;
}

// Trimming before CR LF is added leaves one line end whatever the text came with; an all-blank
// text becomes an empty line.
int MessageWindowLinePadded(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n' ||
                     text[n - 1] == '\0' || text[n - 1] == '\f' || text[n - 1] == '\v'))
        --n;
    return MessageWindowWrite(std::string(text.substr(0, n)) + "\r\n");
}

int MessageWindowWrite(std::string_view text) {
    TextWindow* w = window_at(TextWindowTable.message_window);
    if (w == nullptr) return 0;
    std::string t(text);
    // A bare line feed is enough here, because AppendWindowText puts the carriage return before
    // it.
    if (t.empty() || t.back() != '\n') t += '\n';
    ShowTextWindow(*w, t);
    return 1;
}

void CreateMessageWindow(std::string_view title, int parent) {
    create_window(TextWindowTable.message_window, title, parent, false);
}

void CreatePrintWindow(std::string_view title, int parent) {
    create_window(TextWindowTable.print_window, title, parent, true);
}

int QueueButton(std::string_view label, std::string_view tooltip, ButtonCallback callback) {
    TextWindowTableBlock& t = TextWindowTable;
    if (t.nqueued >= TextWindowTableBlock::MAX_QUEUED) {
        table_full("TextWindowTable buttons", TextWindowTableBlock::MAX_QUEUED);
        return -1;
    }
    ++t.nqueued;
    t.queued(t.nqueued) = TextButton{std::string(label), std::string(tooltip), 0, callback};
    return 0;
}

int NewTextWindow(int parent, std::string_view name, std::string_view title, std::string_view icon_name,
                  int columns, int rows, int trimming, int limit) {
    TextWindowTableBlock& t = TextWindowTable;
    if (t.count >= TextWindowTableBlock::MAX_WINDOWS) {
        table_full("TextWindowTable", TextWindowTableBlock::MAX_WINDOWS);
        // The queue is emptied on failure too, or these buttons would end up on a window made
        // later.
        t.nqueued = 0;
        return 0;
    }
    ++t.count;
    TextWindow& w = t.windows(t.count);
    w = TextWindow{};
    w.parent = parent;
    w.name = std::string(name);
    w.title = std::string(title);
    w.icon_name = std::string(icon_name);
    w.columns = columns;
    w.rows = rows;
    w.trimming = trimming;
    w.limit = limit;
    // Ids follow the queue order: starting from an empty queue, the Print window's four buttons
    // get 1000 to 1003.
    for (int i = 1; i <= t.nqueued && i <= TextWindow::MAX_BUTTONS; ++i) {
        w.buttons(i) = t.queued(i);
        w.buttons(i).control_id = 1000 + i - 1;
        w.nbuttons = i;
    }
    t.nqueued = 0;
    witextw(w);
    return t.count;
}

void witextw(TextWindow& /*window*/) {}

void ShowTextWindow(TextWindow& window, std::string_view text) {
    if (window.frame == 0) witextw(window);
    window.shown = 1;
    AppendWindowText(window, text, window.limit);
}

// The text is replaced, not extended, when the window is empty, when the addition alone reaches
// the limit, or, with no limit, when the addition is empty, which clears the window. A replacing
// text is stored whole, even above the limit.
void AppendWindowText(TextWindow& window, std::string_view text, int limit) {
    const std::string add = with_carriage_returns(text);
    std::string& content = window.text;
    const bool replace = content.empty() || (limit > 0 ? add.size() >= static_cast<std::size_t>(limit) : add.empty());
    if (replace) {
        content = add;
        return;
    }
    if (limit > 0 && content.size() + add.size() > static_cast<std::size_t>(limit)) {
        // With 29990 characters held, 20 to add and a limit of 30000, trimming searches for a line
        // feed from position 14995 and drops everything through it, so the kept text starts on a
        // whole line; if none follows, all of it goes. Without trimming, only the first 10 new
        // characters are taken.
        if (window.trimming != 0) {
            // Drop the first half, up to and including the end of the line that crosses the middle.
            const std::size_t eol = content.find('\n', content.size() / 2);
            content.erase(0, eol == std::string::npos ? content.size() : eol + 1);
        } else {
            // The edit control takes no more than its limit.
            const std::size_t room = static_cast<std::size_t>(limit) > content.size() ? limit - content.size() : 0;
            content += add.substr(0, room);
            return;
        }
    }
    content += add;
}

std::string GetAllText(const TextWindow& window) { return window.text; }

std::string GetSelectedText(const TextWindow& /*window*/) { return std::string(); }  // nothing can be selected

void ClearButtonCallback(TextWindow& window) { window.text.clear(); }

void StopButtonCallback(TextWindow& window) {
    const TextWindow* print = window_at(TextWindowTable.print_window);
    if (print == &window) TextWindowTable.stop = 1;
}

void PrintAllCallback(TextWindow& window) { Hardcopy(window, GetAllText(window)); }

void PrintSelectedCallback(TextWindow& window) { Hardcopy(window, GetSelectedText(window)); }

int Hardcopy(TextWindow& /*window*/, std::string_view /*text*/) {
    // Device, driver and port, separated by commas; any part missing: no printer.
    const std::string entry = default_printer_entry();
    const std::size_t c1 = entry.find(',');
    const std::size_t c2 = c1 == std::string::npos ? c1 : entry.find(',', c1 + 1);
    // For the default entry the first comma is at position 0, so the device part is empty and the
    // first test already holds.
    if (c1 == 0 || c2 == std::string::npos || c2 == c1 + 1 || c2 + 1 >= entry.size()) return 0;
    return 0;  // no printer device context can be made without a window system
}

std::string TextWindowTitle(std::string_view kind) {
    // Without a version the middle part is empty, which leaves six spaces between the program name
    // and the kind.
    std::string version = CallVersionRoutine("Version_0", "Version").value_or("");
    return std::string(PROGRAM_NAME) + "  " + version + "    " + std::string(kind);
}

// Both window indexes return to 0 along with the records, so the next create call makes a new
// record rather than changing a title.
void ResetTextWindows() { TextWindowTable = TextWindowTableBlock{}; }
