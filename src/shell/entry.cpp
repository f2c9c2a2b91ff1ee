// Process entry, the shell's start-up, the common exit, message boxes and nullable texts.
#include "shell/entry.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/fortran_io.hpp"
#include "platform/iostat_text.hpp"
#include "shell/arguments.hpp"

namespace {

// End code of a run that would have ended cleanly but lost written records.
constexpr int OUTPUT_LOST_EXIT_CODE = 3;

// The cast is needed because std::isspace is undefined for negative values, which a plain char
// above 127 can have.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether the text's abbreviation rules make it name the keyword ("LINE" for "L", "LI", ...).
bool arg_text_matches(const char* name, const char* keyword) {
    // The status of GetTextArg is not examined below: a text that cannot be fetched comes back
    // absent and counts as no match.
    if (IsArgGiven(name) != 1) return false;
    int status = 0;
    const NText text = GetTextArg(name, status);
    // Tested against 0 and not for a positive value, because a full match gives -1.
    return text && MatchAbbrev(text->c_str(), keyword) != 0;
}

// An unlisted kind gives an empty string and not null, so ShowMessageBox may look at the first
// character without a check.
const char* message_caption(int kind) {
    switch (kind) {
        case 100: return "Information";
        case 101: return "Warning";
        case 102: return "Error";
        case 110: return "Help";
        default: return "";
    }
}

}  // namespace

int RunWinMain(void (*app_main)(), void (*register_callbacks)(), const void* instance,
               const void* previous_instance, const char* command_line, int /*show_state*/) {
    // Leaves before the shell state, the registry or the argument store is touched.
    if (previous_instance != nullptr) return 1;
    WINDOW_SHELL.program_name = PROGRAM_NAME;
    if (register_callbacks != nullptr) register_callbacks();
    // A null command line adds nothing; appending the null pointer itself would be undefined.
    WINDOW_SHELL.command_text =
        "/NOHEADER /NAME=" + WINDOW_SHELL.program_name + (command_line ? command_line : "");
    Qafmain(instance, WINDOW_SHELL.program_name.c_str(), WINDOW_SHELL.command_text.c_str(), 1);
    app_main();
    WINDOW_SHELL.command_text.clear();
    // The end code is read only after app_main returns, so the last SET_RUN_END_CODE of the run
    // decides it.
    EXIT_RUN(WINDOW_SHELL.run_end_code);
}

// The texts go to the parser like a small argv, program name first. The arguments can only raise
// batch to 1, never lower it, so the 1 that RunWinMain passes stays whatever the user gives.
int Qafmain(const void* /*instance*/, const char* program_name, const char* command_text, int batch) {
    const NText entries[2] = {DupString(program_name), DupString(command_text)};
    ParseCommandLine(program_name, 2, entries);
    if (arg_text_matches("INTERFACE", "LINE") && IsArgGiven("FORCED-EXIT") == 1) batch = 1;
    if (arg_text_matches("INTERFACE", "COMMAND")) batch = 1;
    if (arg_text_matches("RUN-MODE", "BATCH")) batch = 1;
    WINDOW_SHELL.batch = batch;
    return 0;
}

void EXIT_RUN(const int& code) {
    // The units are closed before the code is chosen, because a lost record may show only at the
    // close and must still turn a 0 into a failure.
    for (const fio::CloseFailure& f : fio::close_all_units()) {
        runtime::report_unwritten_file("file", f.name, f.status);
        WINDOW_SHELL.output_lost = true;
    }
    // Only a clean 0 is replaced: with lost output, 0 ends as 3, while 2 stays 2.
    ExitProcessCode(code == 0 && WINDOW_SHELL.output_lost ? OUTPUT_LOST_EXIT_CODE : code);
}

void EXIT_ON_EXCEPTION(int code, std::string_view text) {
    const std::string line = " *** Error(" + std::to_string(code) + ") : " + std::string(text);
    // Standard error gets the message and a flush first, so it is already out before the record
    // units are used.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    fio::InquireInfo listing;
    fio::inquire_unit(6, listing);
    // The line is repeated on unit 6 only when that unit is open under a name.
    if (listing.opened && !listing.name.empty()) fio::write(6, "(/A/)", line);
    EXIT_RUN(code);
}

void SET_OUTPUT_LOST() { WINDOW_SHELL.output_lost = true; }

void ExitProcessCode(int code) {
    // Flushes all open C output streams. std::exit then runs the destructors of static objects but
    // not those of locals still on the call stack.
    std::fflush(nullptr);
    std::exit(code);
}

void SET_RUN_END_CODE(const int& code) { WINDOW_SHELL.run_end_code = code; }

// Trimming shortens only the local view, not the caller's text. Zero bytes are tested apart
// because isspace does not count them, so a zero-filled fixed buffer can be passed whole.
void ShowMessageBox(const int& kind, std::string_view text) {
    while (!text.empty() && (text.back() == '\0' || is_space(text.back()))) text.remove_suffix(1);
    const char* caption = message_caption(kind);
    if (*caption != '\0') std::fprintf(stderr, "%s: ", caption);
    // The view need not end in a zero byte, so its length is given as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

std::string JoinCommandLine(std::span<const char* const> args) {
    std::string line;
    for (const char* arg : args) {
        if (arg == nullptr) continue;
        // The blank depends on the text built so far, not on the argument's position, so leading
        // empty arguments leave no blank.
        if (!line.empty()) line += ' ';
        const std::string_view a(arg);
        // The split is at the first equals sign: /A=b=c has the value b=c.
        const auto eq = a.find('=');
        if (a.starts_with('/') && eq != std::string_view::npos) {
            const std::string_view value = a.substr(eq + 1);
            // Example: /TITLE=two words becomes /TITLE="two words" and /F=a/b becomes /F="a/b",
            // while /N=5 is passed on unchanged, as are bare words.
            const bool needs_quotes =
                value.find('/') != std::string_view::npos ||
                std::any_of(value.begin(), value.end(), [](char c) { return is_space(c); });
            if (needs_quotes) {
                const char quote = value.find('"') != std::string_view::npos ? '\'' : '"';
                line.append(a.substr(0, eq + 1));
                line += quote;
                line.append(value);
                line += quote;
                continue;
            }
        }
        line.append(a);
    }
    return line;
}

// ---- Nullable texts ------------------------------------------------------------------------

NText DupString(const char* s) {
    // Null stays absent, whereas an empty string becomes a present, empty text.
    if (s == nullptr) return std::nullopt;
    return std::string(s);
}

NText ConcatStrings(const char* a, const char* b) {
    // One null operand counts as empty, so the result is absent only when both are null.
    if (a == nullptr) return DupString(b);
    if (b == nullptr) return DupString(a);
    return std::string(a) + b;
}

void AppendString(NText* holder, const char* s) {
    if (holder == nullptr || s == nullptr) return;
    // This asks whether a text is present, not whether it has characters; a present empty text is
    // extended in place.
    if (*holder) **holder += s;
    else *holder = std::string(s);
}

void FreeString(NText* holder) {
    if (holder != nullptr) holder->reset();
}

NText CopyCounted(const char* s, int n) {
    // A negative n has to be refused here, since the cast to size_t would make it huge and copy
    // the whole text. With n = 0 the result is present but empty.
    if (s == nullptr || n < 0) return std::nullopt;
    // The view is measured up to the zero byte, so s must be terminated even when n is smaller
    // than its length.
    const std::string_view v(s);
    return std::string(v.substr(0, static_cast<std::size_t>(n)));
}

NText UpperCopy(const char* s) {
    NText copy = DupString(s);
    if (copy)
        for (char& c : *copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return copy;
}

bool IsEmptyText(const char* s) { return s == nullptr || *s == '\0'; }

// Null is empty to IsEmptyText but not blank here, so the two tests are not interchangeable.
bool IsBlankText(const char* s) {
    if (s == nullptr) return false;
    for (; *s != '\0'; ++s)
        if (!is_space(*s)) return false;
    return true;
}

int TextLength(const char* s) { return s == nullptr ? 0 : static_cast<int>(std::string_view(s).size()); }
