#pragma once
// Process entry, the shell's start-up, the common exit and message boxes, and the small
// routines on nullable texts that the shell and the argument parser share.
//
// The program runs headless: there is no window, no message loop and no operator. A message box
// is one line on standard error, and the run goes on. The handles of the instance are opaque
// and are never stored as arguments.
#include <optional>
#include <span>
#include <string>
#include <string_view>

// State of the shell, set up once by WinMain and Qafmain before AppMain runs.
struct WindowShellBlock {
    std::string program_name;   // copy of the program name, "TUVEL"
    std::string command_text;   // "/NOHEADER /NAME=" + program name + process command line
    int exit_code = 0;          // exit code of WinMain
    int batch = 0;              // 1 batch mode, 0 system-window mode
    int run_end_code = 0;       // exit code handed to EXIT_RUN when AppMain returns
    bool output_lost = false;   // a written file did not all arrive: the run cannot end with 0
};
inline WindowShellBlock WINDOW_SHELL;

// The program's name, as the shell gives it to the parser and the argument-file sections.
inline constexpr const char* PROGRAM_NAME = "TUVEL";

// Starts the process: registers the application's routines, builds the command text, parses it,
// runs AppMain and ends the process through EXIT_RUN with the run end code. Returns 1 at once
// when a previous instance is given; otherwise it does not return. The application defines it
// (frame/app_main.cpp) as RunWinMain with its own main and registration routines.
int WinMain(const void* instance, const void* previous_instance, const char* command_line, int show_state);

// Reads the command text into the argument store and decides the batch flag. Creates no window
// and stores no window or instance handle. Always returns 0.
int Qafmain(const void* instance, const char* program_name, const char* command_text, int batch);

// Ends the process with the code after flushing and closing every record unit. A unit whose
// records did not all arrive is named on standard error (" *** ERROR: file <name> could not be
// written: <status text>"), and then, as after SET_OUTPUT_LOST, a code 0 becomes 3. Does not
// return.
[[noreturn]] void EXIT_RUN(const int& code);

// Exit code of a run that ended because memory could not be allocated.
inline constexpr int OUT_OF_MEMORY_EXIT_CODE = 100;

// Ends the run on an exception that no routine caught: " *** Error(<code>) : <text>" on standard
// error and on unit 6 (the listing when it is open), then EXIT_RUN with the code.
[[noreturn]] void EXIT_ON_EXCEPTION(int code, std::string_view text);

// Marks that a written file was lost (already reported): the run's end code is then never 0.
void SET_OUTPUT_LOST();

// The plain process exit with the code.
[[noreturn]] void ExitProcessCode(int code);

// Sets the code the process ends with when AppMain returns: 0 for a clean run, 2 after input
// errors, 3 for any other error end.
void SET_RUN_END_CODE(const int& code);

// Writes one line to standard error: the kind's caption ("Information" 100, "Warning" 101,
// "Error" 102, "Help" 110, none otherwise), ": " and the text without trailing blanks, white space
// and zero bytes (the text alone when the caption is empty). Never waits.
void ShowMessageBox(const int& kind, std::string_view text);

// The process command line from the program's arguments (without the program's own name):
// joined by one blank; an argument "/name=value" whose value holds white space or "/" gets its
// value quoted (single quotes when it holds a double quote), since the invoking shell has removed
// the user's quotes.
std::string JoinCommandLine(std::span<const char* const> args);

// WinMain with the application's main routine and the routine that enters the application's
// routines in the registry (none when null) given.
int RunWinMain(void (*app_main)(), void (*register_callbacks)(), const void* instance,
               const void* previous_instance, const char* command_line, int show_state);

// ---- Nullable texts ------------------------------------------------------------------------
// A null pointer or an empty optional is an absent text.
using NText = std::optional<std::string>;

NText DupString(const char* s);
NText ConcatStrings(const char* a, const char* b);

// holder := holder + s (a copy of s when holder holds nothing); nothing when holder or s is null.
void AppendString(NText* holder, const char* s);
void FreeString(NText* holder);

// The first n characters of s (fewer when s is shorter); absent for a null s or negative n.
NText CopyCounted(const char* s, int n);
NText UpperCopy(const char* s);
bool IsEmptyText(const char* s);   // null or empty
bool IsBlankText(const char* s);   // empty or all white space; false for null
int TextLength(const char* s);     // 0 for null
