#pragma once
// Command-line and argument-file parser and the process-wide argument store.
//
// The shell's command text is split into named arguments (/NAME=value), bare words and the -L
// switch. Names are matched against the table of known arguments, each hyphen-separated word of a
// name may be abbreviated, and any other name is kept as a text argument. An optional argument
// file (ARGFILE) adds arguments from its [TUVEL] and [QORVA] sections. Complaints are one-line
// messages on standard output; the parse never stops the run.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"
#include "shell/entry.hpp"

// Argument types.
enum : int {
    ARG_SWITCH = 1,
    ARG_KEYWORD = 2,
    ARG_TEXT = 3,
    ARG_TEXT4 = 4,   // handled as ARG_TEXT; the type of a name not in the table
    ARG_INTEGER = 5,
    ARG_REAL = 6,
};

// One row of the known-argument table.
struct KnownArgRow {
    std::string_view name;                       // upper case
    bool negatable;                              // "NO" + name accepted
    int type;                                    // ARG_SWITCH .. ARG_REAL
    std::span<const std::string_view> keywords;  // keyword list (ARG_KEYWORD only)
};
inline constexpr int KNOWN_ARG_COUNT = 34;
extern const std::array<KnownArgRow, KNOWN_ARG_COUNT> KnownArg;

// One stored argument.
struct StoredArg {
    std::string name;   // table name of a known argument, else the name as typed
    int type = ARG_TEXT4;
    int ivalue = 0;     // integer value
    double rvalue = 0;  // real value
    NText text;         // text value, absent when none
};

// The argument store of the process.
struct ArgStoreBlock {
    static constexpr int MAX_ARGS = 100;
    static constexpr int MAX_MESSAGE = 111;  // characters of the pending message
    std::vector<StoredArg> entries;          // in the order first stored; at most MAX_ARGS
    int overwrite = 1;                       // 1: a name given again replaces; 0 while the argument file is read
    int info_level = 1;                      // ARGINFO: 0 NONE, 1 ERROR, 2 ALL, -1 unknown value
    int bare_words = 0;                      // bare words seen so far (command line and file)
    std::string pending;                     // pending message, empty when none
};
inline ArgStoreBlock ArgStore;

// Restores the program-start state of the store (for tests).
void ResetArgStore();

// Builds the lookup list of the known-argument table (once); 0, or -99 out of memory.
int InitKnownArgs();

// ---- Parsing -------------------------------------------------------------------------------
int ParseCommandLine(const char* program_name, int count, std::span<const NText> entries);
int TokenizeArgs(const char* text);
int SetKnownArg(const char* name, const char* value);
int StoreArg(const char* name, int type, int ivalue, double rvalue, const char* text);
int ReadArgFile(const char* program_name);

// ---- Lookups -------------------------------------------------------------------------------
// Status of the getters: 0 found; 1 not given, given without a value, or store empty; 2 ambiguous
// among the stored names; -1 not a whole number (integer getter); -4 text longer than the field;
// -99 out of memory.
int IsArgGiven(const char* name);
NText GetTextArg(const char* name, int& status);
int GetIntArg(const char* name, int& status);
int SetIntArg(const char* name, int value);
// For callers with blank-padded texts: the name's trailing blanks are removed; the field is
// blank-padded (left blank when nothing is found).
void GetTextArgByRef(std::string_view name, std::span<char> field, int& status);
template <std::size_t N>
void GetTextArgByRef(std::string_view name, tuvel::FText<N>& field, int& status) {
    GetTextArgByRef(name, std::span<char>(field.data(), N), status);
}
void GetIntArgByRef(std::string_view name, int& value, int& status);

// ---- Matching ------------------------------------------------------------------------------
// -1 full match, the candidate's length for an abbreviation, 0 no match.
int MatchAbbrev(const char* candidate, const char* abbreviation);
int MatchAbbrev(std::string_view candidate, std::string_view abbreviation);
// Index (from 0) of the entry the name finds among the first count entries; -1 ambiguous, -2 none.
int FindInList(std::span<const std::string_view> list, int count, const char* name);
bool EqualNoCase(const char* a, const char* b);
bool EqualNoCaseN(const char* a, const char* b, int n);

// ---- Conversions ---------------------------------------------------------------------------
// 1 when the text was taken, else 0 (value untouched).
int TextToDouble(const char* text, double& value);
int TextToInt(const char* text, int& value);
// Copy without trailing blanks; an all-blank text gives one blank, an empty text an empty string.
NText PaddedToNullTerm(std::string_view text);
// Blank-fills the field and copies s in; 1 when s was longer than the field.
int NullTermToPadded(const char* s, std::span<char> field);
// n absent texts, or nothing when n is below 1.
std::optional<std::vector<NText>> NewPointerArray(int n);
