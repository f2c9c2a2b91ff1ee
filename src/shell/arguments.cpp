// Command-line and argument-file parser and the argument store.
#include "shell/arguments.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Turns the command line, and then an optional argument file, into a store of typed named values.
// ParseCommandLine joins the words into one text, TokenizeArgs cuts it into arguments, SetKnownArg
// resolves each name against the table and converts its value, and StoreArg writes the entry. They
// share ArgStore: the entries, one pending message, the information level and the overwrite flag.
// The command line has to go first, because the file's path is itself an argument and the file may
// not replace entries already stored. The lookups at the end search the stored entries, not the
// table.
constexpr std::string_view HEADER_KEYS[] = {"NONE", "SHORT"};
// A keyword's position in its table is the integer that gets stored, so STATUS=NEW stores 1.
// Reordering a table changes what GetIntArg returns.
constexpr std::string_view STATUS_KEYS[] = {"OLD", "NEW", "UNKNOWN"};
constexpr std::string_view INTERFACE_KEYS[] = {"LINE", "WINDOWS", "PICK", "COMMAND"};
constexpr std::string_view DISPLAY_DEVICE_KEYS[] = {
    "3279",      "APOLLO",      "CDC-721",         "DUMMY",           "EGA",    "SVGA-600x800", "SVGA-1024x768",
    "TDV-2200",  "TPAZ-MONO",   "TPAZ-COLOUR",     "TX4014-15-16-54", "TX4105", "TX4107-09-13-15",
    "VT125",     "VT240",       "VT340",           "VGA",             "WESTWARD-3219", "WESTWARD-3220",
    "X-WINDOW"};
// As keywords, ON stores 0 and OFF stores 1. An ARG_SWITCH row is the other way round, with 1 for
// on.
constexpr std::string_view ON_OFF_KEYS[] = {"ON", "OFF"};
constexpr std::string_view PLOT_COLOUR_KEYS[] = {"ON", "OFF", "GREYSCALE"};
constexpr std::string_view PLOT_FORMAT_KEYS[] = {"CGM-BINARY", "HPGL-2",        "HPGL-7470",     "HPGL-7550",
                                                 "LN03-PLUS",  "POSTSCRIPT",    "QORVA-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::string_view PAGE_SIZE_KEYS[] = {"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::string_view ORIENTATION_KEYS[] = {"PORTRAIT", "LANDSCAPE"};
// These positions become the information level: 0 prints nothing, 1 prints messages, 2 also echoes
// each stored argument and reports on the argument file.
constexpr std::string_view ARGINFO_KEYS[] = {"NONE", "ERROR", "ALL"};
constexpr std::string_view FORMFEED_KEYS[] = {"ASCII", "FORTRAN"};

// The cast matters because the character functions are undefined for negative values, which a
// plain char can hold.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The names of the table, then "NO" + name for each negatable row: 49 entries, each tied to its
// row; the entries from KNOWN_ARG_COUNT on are the negated forms.
struct LookupList {
    std::vector<std::string> names;
    // Views into the strings of names, so names must not grow or be copied apart from them once
    // they are made.
    std::vector<std::string_view> views;
    std::vector<int> rows;  // row index (from 0) of each entry
    // Set only on a complete list, so a build that ran out of memory is tried again at the next
    // call.
    bool built = false;
};
LookupList& lookup_list() {
    static LookupList list;
    return list;
}

// Leaves a message pending, cut to the store's message length.
[[gnu::format(printf, 1, 2)]] void set_pending(const char* format, ...) {
    char buffer[ArgStoreBlock::MAX_MESSAGE + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // There is room for one message only; a later one replaces an earlier one that was not yet
    // printed.
    ArgStore.pending = buffer;
}

// Prints the pending message while the information level is above 0, and empties it. A message
// cut to the store's length still ends its line.
void print_pending() {
    if (ArgStore.pending.empty()) return;
    if (ArgStore.info_level > 0) {
        std::printf("Cmd.Line: %s", ArgStore.pending.c_str());
        if (ArgStore.pending.back() != '\n') std::putchar('\n');
        std::fflush(stdout);
    }
    // Emptied at level 0 too, since TokenizeArgs takes a message still pending as an error of the
    // current argument.
    ArgStore.pending.clear();
}

// Index of the stored argument the name finds (abbreviation rules), -1 ambiguous, -2 none.
int find_stored(const char* name) {
    std::vector<std::string_view> names;
    names.reserve(ArgStore.entries.size());
    for (const auto& e : ArgStore.entries) names.emplace_back(e.name);
    // The result depends on what is stored so far: PLOT finds PLOT-COLOUR while that is the only
    // such entry, and becomes ambiguous once PLOT-FORMAT is stored as well.
    return FindInList(names, static_cast<int>(names.size()), name);
}

// Converts the value of a numeric argument; leaves the complaint pending when there is no value or
// it does not convert.
template <class T>
bool convert_number(const std::string& row_name, const char* value, int (*convert)(const char*, T&), T& number,
                    const char* kind) {
    // On failure number keeps its old value, because both converters assign only when they
    // succeed.
    if (value != nullptr && convert(value, number) == 1) return true;
    if (value) set_pending("/%s(=%s) must have %s value.\n", row_name.c_str(), value, kind);
    else set_pending("/%s must have %s value.\n", row_name.c_str(), kind);
    return false;
}

}  // namespace

// A negatable keyword row needs a keyword table that is not empty, as its negated form stores the
// first keyword: /NOHEADER stores NONE. The name ARGINFO is also tested literally in SetKnownArg.
const std::array<KnownArgRow, KNOWN_ARG_COUNT> KnownArg = {{
    {"EXECUTABLE", false, ARG_TEXT, {}},
    {"HEADER", true, ARG_KEYWORD, HEADER_KEYS},
    {"PREFIX", false, ARG_TEXT, {}},
    {"NAME", false, ARG_TEXT, {}},
    {"STATUS", false, ARG_KEYWORD, STATUS_KEYS},
    {"ARGFILE", true, ARG_TEXT, {}},
    {"INTERFACE", false, ARG_KEYWORD, INTERFACE_KEYS},
    {"COMPANY-NAME", true, ARG_TEXT4, {}},
    {"DISPLAY-DEVICE", false, ARG_KEYWORD, DISPLAY_DEVICE_KEYS},
    {"DISPLAY-COLOUR", false, ARG_KEYWORD, ON_OFF_KEYS},
    {"PLOT-COLOUR", false, ARG_KEYWORD, PLOT_COLOUR_KEYS},
    {"PLOT-FORMAT", false, ARG_KEYWORD, PLOT_FORMAT_KEYS},
    {"PLOT-PAGE-SIZE", false, ARG_KEYWORD, PAGE_SIZE_KEYS},
    {"PLOT-ORIENTATION", false, ARG_KEYWORD, ORIENTATION_KEYS},
    {"READ-SUPERELEMENT", true, ARG_INTEGER, {}},
    {"WRITE-SUPERELEMENT", true, ARG_INTEGER, {}},
    {"COMMAND-FILE", true, ARG_TEXT, {}},
    {"FORCED-EXIT", true, ARG_SWITCH, {}},
    {"MENUFILE", true, ARG_TEXT, {}},
    {"HELPFILE", true, ARG_TEXT, {}},
    {"ARGINFO", true, ARG_KEYWORD, ARGINFO_KEYS},
    {"STRUCTURE-TYPE", false, ARG_TEXT4, {}},
    {"EYEDIR-X", false, ARG_REAL, {}},
    {"EYEDIR-Y", false, ARG_REAL, {}},
    {"EYEDIR-Z", false, ARG_REAL, {}},
    {"PROGRAM", true, ARG_TEXT4, {}},
    {"VERSION", true, ARG_TEXT4, {}},
    {"MODE", true, ARG_TEXT4, {}},
    {"PARENT-NETADDR", false, ARG_INTEGER, {}},
    {"PARENT-NODE", false, ARG_TEXT4, {}},
    {"NETDEBUG", true, ARG_SWITCH, {}},
    {"WINDOW-SIZE", false, ARG_INTEGER, {}},
    {"PRINT-FORMFEED", false, ARG_KEYWORD, FORMFEED_KEYS},
    {"INPUT-FILE", true, ARG_TEXT, {}},
}};

// The lookup list is left alone; it depends only on the constant table.
void ResetArgStore() { ArgStore = ArgStoreBlock{}; }

int InitKnownArgs() {
    LookupList& list = lookup_list();
    if (list.built) return 0;
    try {
        // Built aside and moved in at the end, so running out of memory halfway leaves the shared
        // list unbuilt rather than partial.
        LookupList fresh;
        for (int k = 0; k < KNOWN_ARG_COUNT; ++k) {
            fresh.names.emplace_back(KnownArg[k].name);
            fresh.rows.push_back(k);
        }
        // A second pass, because the negated forms must follow all the plain names: SetKnownArg
        // recognises a negation by its index alone.
        for (int k = 0; k < KNOWN_ARG_COUNT; ++k) {
            if (!KnownArg[k].negatable) continue;
            fresh.names.push_back("NO" + std::string(KnownArg[k].name));
            fresh.rows.push_back(k);
        }
        // Views are taken only after the last name is added; growing the vector would move the
        // strings and leave earlier views dangling.
        for (const auto& n : fresh.names) fresh.views.emplace_back(n);
        fresh.built = true;
        // Moving hands over the vector's storage, so the views still point at the same strings. A
        // copy would break them.
        list = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return -99;
    }
    return 0;
}

// ---- Matching ------------------------------------------------------------------------------

int MatchAbbrev(std::string_view cand, std::string_view abbr) {
    if (abbr.empty()) return 0;
    const bool cand_has_blank = cand.find(' ') != std::string_view::npos;
    // Walks both texts together. For PLOT-FORMAT and P-F: P matches, the hyphen meets L and jumps
    // the candidate to index 5, F matches, and the result is the candidate's length, 11. The
    // result is 0 for no match and -1 for a full one.
    std::size_t i = 0, j = 0;
    while (i < cand.size() && j < abbr.size()) {
        if (upper(cand[i]) == upper(abbr[j])) {
            ++i;
            ++j;
            continue;
        }
        if (abbr[j] == '-' && j > 0 && !cand_has_blank) {
            // The rest of the candidate's word is left out: go on after its next hyphen.
            const auto hyphen = cand.find('-', i);
            // Leaves the hyphen of the abbreviation unused, which the length test below turns into
            // no match.
            if (hyphen == std::string_view::npos) break;
            i = hyphen + 1;
            ++j;
            continue;
        }
        return 0;
    }
    if (j < abbr.size()) return 0;
    // A skip uses up at least two candidate characters for one hyphen, so equal lengths here mean
    // the same text apart from case.
    if (cand.size() == abbr.size()) return -1;
    // The inner call cannot recurse further: with two four-letter texts it returns at a mismatch
    // or at the equal-length test.
    if (cand.size() == 4 && MatchAbbrev(cand, "EXIT") == -1) return 0;  // EXIT only in full
    return static_cast<int>(cand.size());
}

int MatchAbbrev(const char* candidate, const char* abbreviation) {
    if (candidate == nullptr || abbreviation == nullptr) return 0;
    return MatchAbbrev(std::string_view(candidate), std::string_view(abbreviation));
}

// Returns the index of the match, -1 when ambiguous and -2 when nothing matches. /PLOT fits four
// rows of the table and gives -1, while /PLOT-F fits only PLOT-FORMAT.
int FindInList(std::span<const std::string_view> list, int count, const char* name) {
    if (name == nullptr) return -2;
    const int n = std::clamp(count, 0, static_cast<int>(list.size()));
    int full = -1, hit = -1, hits = 0;
    for (int k = 0; k < n; ++k) {
        const int m = MatchAbbrev(list[k], name);
        if (m == -1) {
            // The same full name twice is ambiguous, even though a full match otherwise wins.
            if (full >= 0) return -1;
            full = k;
        } else if (m > 0) {
            ++hits;
            hit = k;
        }
    }
    // A full match beats any number of abbreviations, so a name that is also the start of a longer
    // one can still be reached.
    if (full >= 0) return full;
    if (hits == 1) return hit;
    return hits > 1 ? -1 : -2;
}

bool EqualNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    // The loop stops when either text ends; they are equal only if both ended together.
    return *a == *b;
}

bool EqualNoCaseN(const char* a, const char* b, int n) {
    if (a == nullptr || b == nullptr) return false;
    for (int k = 0; k < n; ++k) {
        if (upper(a[k]) != upper(b[k])) return false;
        // Stops at a common terminator, so neither text is read past its end when n is larger than
        // its length.
        if (a[k] == '\0') return true;
    }
    return true;
}

// ---- Conversions ---------------------------------------------------------------------------

int TextToDouble(const char* text, double& value) {
    if (text == nullptr || IsBlankText(text)) return 0;
    // The first character must start a number, which refuses leading blanks and words such as inf
    // or nan that strtod would accept.
    if (std::strchr("0123456789.+-", text[0]) == nullptr) return 0;
    std::string s(text);
    // Accepts Fortran exponents: 1.5D3 becomes 1.5e3 and converts to 1500.
    std::replace_if(s.begin(), s.end(), [](char c) { return c == 'D' || c == 'd'; }, 'e');
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return 0;
    while (*end != '\0' && is_space(*end)) ++end;
    if (*end != '\0') return 0;
    // Written as a negated range so that NaN, which fails every comparison, is refused along with
    // overflow to infinity.
    if (!(v > -DBL_MAX && v < DBL_MAX)) return 0;
    value = v;
    return 1;
}

// Goes through the double conversion, so 1e3 gives 1000 and 2.5 is refused. Both bounds are
// exclusive, and value is unchanged on failure.
int TextToInt(const char* text, int& value) {
    double v = 0;
    if (TextToDouble(text, v) == 0) return 0;
    if (v != std::trunc(v) || !(v > -2147483647.0 && v < 2147483647.0)) return 0;
    value = static_cast<int>(v);
    return 1;
}

// Trailing blanks are dropped, but an all-blank text keeps one blank and so stays distinct from an
// empty one. An absent result means memory ran out.
NText PaddedToNullTerm(std::string_view text) {
    try {
        if (text.empty()) return std::string();
        const auto end = text.find_last_not_of(' ');
        if (end == std::string_view::npos) return std::string(" ");
        return std::string(text.substr(0, end + 1));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Fills the field without a terminator and returns 1 when the text was cut to fit. A null text
// leaves the field blank and returns 0.
int NullTermToPadded(const char* s, std::span<char> field) {
    std::fill(field.begin(), field.end(), ' ');
    if (s == nullptr) return 0;
    const std::string_view v(s);
    std::copy_n(v.begin(), std::min(v.size(), field.size()), field.begin());
    return v.size() > field.size() ? 1 : 0;
}

// The elements start out absent. A count below 1 gives the same absent result as running out of
// memory.
std::optional<std::vector<NText>> NewPointerArray(int n) {
    if (n < 1) return std::nullopt;
    try {
        return std::vector<NText>(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// ---- Storing -------------------------------------------------------------------------------

int StoreArg(const char* name, int type, int ivalue, double rvalue, const char* text) {
    if (name == nullptr) return -1;
    auto& store = ArgStore;
    int slot = -1;
    // Compares whole names, ignoring case; abbreviations are resolved before this point or by the
    // lookups.
    for (int k = 0; k < static_cast<int>(store.entries.size()); ++k)
        if (EqualNoCase(store.entries[k].name.c_str(), name)) slot = k;
    try {
        if (slot >= 0) {
            // The existing entry stays and the call still counts as a success. This is how
            // command-line values win over those of the argument file.
            if (store.overwrite != 1) return 0;
            StoredArg& e = store.entries[slot];
            e.type = type;
            e.ivalue = ivalue;
            e.rvalue = rvalue;
            e.text = DupString(text);
        } else {
            // Only new names meet this limit; an existing entry can still be replaced when the
            // store is full.
            if (static_cast<int>(store.entries.size()) >= ArgStoreBlock::MAX_ARGS) {
                set_pending("Too many command line arguments. Max %d allowed.\n", ArgStoreBlock::MAX_ARGS);
                return -2;
            }
            store.entries.push_back(StoredArg{name, type, ivalue, rvalue, DupString(text)});
            slot = static_cast<int>(store.entries.size()) - 1;
        }
    } catch (const std::bad_alloc&) {
        return -99;
    }
    if (store.info_level > 1) {
        std::printf("     /%s = %s\n", name, text ? text : "(Not specified)");
        std::fflush(stdout);
    }
    return slot;
}

// Stores one argument under its full table name. /PL-F=HPGL-2 becomes PLOT-FORMAT with integer 1
// and text HPGL-2. Negative results mean nothing was stored; a message is pending for some of them
// only.
int SetKnownArg(const char* name, const char* value) {
    if (name == nullptr) return -1;
    if (InitKnownArgs() != 0) return -99;
    const LookupList& list = lookup_list();
    const int found = FindInList(list.views, static_cast<int>(list.views.size()), name);
    if (found == -1) {
        set_pending("Ambiguous match: /%s has been ignored.\n", name);
        return -1;
    }
    // An unknown name is kept as text rather than refused, which is also how ARG1 to ARG3 enter
    // the store. The result is then StoreArg's slot, not 0.
    if (found == -2) return StoreArg(name, ARG_TEXT4, 0, 0.0, value);

    const KnownArgRow& row = KnownArg[list.rows[found]];
    const bool negated = found >= KNOWN_ARG_COUNT;
    const std::string row_name(row.name);
    int ivalue = 0;
    double rvalue = 0.0;
    NText text;
    switch (row.type) {
        case ARG_SWITCH:
            ivalue = negated ? 0 : 1;
            text = negated ? "OFF" : "ON";
            break;
        case ARG_KEYWORD:
            if (negated) {
                // The integer stays 0, matching the position of this first keyword. A value given
                // with a negated name is ignored.
                text = std::string(row.keywords.front());
            } else if (value == nullptr) {
                set_pending("/%s must have a value.\n", row_name.c_str());
                return -1;
            } else {
                const int k = FindInList(row.keywords, static_cast<int>(row.keywords.size()), value);
                if (k == -1) return -1;  // ambiguous value: nothing stored, no message
                // A value outside the table is still stored, with -1 as its integer and the user's
                // own text, so a caller can tell it from a listed keyword.
                ivalue = k >= 0 ? k : -1;
                text = k >= 0 ? std::string(row.keywords[k]) : std::string(value);
            }
            break;
        case ARG_TEXT:
        case ARG_TEXT4:
            // The negated form stores an entry without text: IsArgGiven then reports it as given,
            // while GetTextArg returns status 1.
            if (!negated) text = DupString(value);
            break;
        case ARG_INTEGER:
            // A negated number is stored as 0 without text, so GetIntArg returns 0 with status 0.
            if (negated) break;
            if (!convert_number(row_name, value, TextToInt, ivalue, "an integer")) return -1;
            text = value;
            break;
        case ARG_REAL:
            if (negated) break;
            if (!convert_number(row_name, value, TextToDouble, rvalue, "a numerical")) return -1;
            text = value;
            break;
        default: break;
    }
    const int stored = StoreArg(row_name.c_str(), row.type, ivalue, rvalue, text ? text->c_str() : nullptr);
    if (stored < 0) return stored;
    // Takes effect at once, so the level applies to the arguments that follow; the echo of this
    // one has already used the old level.
    if (row.name == "ARGINFO") ArgStore.info_level = ivalue;
    return 0;
}

// ---- Tokenizing ----------------------------------------------------------------------------

int TokenizeArgs(const char* text) {
    // Returns -1 for nothing to read, as distinct from 0 for no errors.
    if (text == nullptr || IsBlankText(text)) return -1;
    ArgStore.pending.clear();
    const std::string_view t(text);
    const std::size_t n = t.size();
    std::size_t pos = 0;
    int errors = 0;
    const auto skip_space = [&] {
        while (pos < n && is_space(t[pos])) ++pos;
    };
    // A pending message is what marks an argument as wrong. Each token adds at most one error, and
    // a failure that leaves no message is not counted.
    const auto finish_token = [&] {
        if (ArgStore.pending.empty()) return;
        print_pending();
        ++errors;
    };
    skip_space();
    while (pos < n) {
        if (t[pos] == '-' && pos + 1 < n && upper(t[pos + 1]) == 'L') {
            // -L or -LINE standing alone: the line interface.
            const std::size_t len = (n - pos >= 5 && EqualNoCaseN(t.substr(pos, 5).data(), "-LINE", 5)) ? 5 : 2;
            // For -LIST only -L is taken and more letters follow, so it is reported and the whole
            // word is skipped.
            const bool alone = pos + len == n || is_space(t[pos + len]);
            if (alone) SetKnownArg("INTERFACE", "LINE");
            else set_pending("%s must stand by itself.\n", std::string(t.substr(pos, len)).c_str());
            while (pos < n && !is_space(t[pos])) ++pos;
        } else if (t[pos] == '/') {
            ++pos;
            const std::size_t start = pos;
            while (pos < n && !is_space(t[pos]) && t[pos] != '=' && t[pos] != '/') ++pos;
            const std::string name(t.substr(start, pos - start));
            if (name.empty()) {
                set_pending("Missing command line argument after / \n");
            } else {
                // Blanks around the equals sign are allowed, as in /NAME = X. Without an equals
                // sign this simply moves on to the next token.
                skip_space();
                NText value;
                if (pos < n && t[pos] == '=') {
                    ++pos;
                    skip_space();
                    if (pos < n && (t[pos] == '\'' || t[pos] == '"')) {
                        // Quotes let a value hold blanks and slashes. An unclosed quote takes the
                        // rest of the text, and an empty pair gives an empty value rather than
                        // none.
                        const char quote = t[pos++];
                        const std::size_t from = pos;
                        while (pos < n && t[pos] != quote) ++pos;
                        value = std::string(t.substr(from, pos - from));
                        if (pos < n) ++pos;
                    } else {
                        const std::size_t from = pos;
                        while (pos < n && !is_space(t[pos]) && t[pos] != '/') ++pos;
                        // Reached when the text ends or a slash follows the equals sign. Parsing
                        // stops here, so later arguments are not read.
                        if (pos == from) {
                            set_pending("Missing value after /%s= \n", name.c_str());
                            finish_token();
                            return errors;
                        }
                        value = std::string(t.substr(from, pos - from));
                    }
                }
                SetKnownArg(name.c_str(), value ? value->c_str() : nullptr);
            }
        } else {
            const std::size_t start = pos;
            while (pos < n && !is_space(t[pos]) && t[pos] != '/') ++pos;
            // The count lives in the store, so numbering carries on across calls. From the fourth
            // bare word on they are dropped without a message.
            const int place = ++ArgStore.bare_words;
            if (place <= 3) {
                const std::string arg_name = "ARG" + std::to_string(place);
                SetKnownArg(arg_name.c_str(), std::string(t.substr(start, pos - start)).c_str());
            }
        }
        finish_token();
        skip_space();
    }
    return errors;
}

// ---- Whole command line and argument file --------------------------------------------------

int ParseCommandLine(const char* program_name, int count, std::span<const NText> entries) {
    if (count < 1 || count > static_cast<int>(entries.size())) return -1;
    // The first entry is the program itself and is stored directly, so slashes in its path are not
    // taken for arguments.
    if (SetKnownArg("EXECUTABLE", entries[0] ? entries[0]->c_str() : nullptr) == -99) return -99;
    std::string joined;
    try {
        joined = " ";
        for (int k = 1; k < count; ++k) {
            if (entries[k]) joined += *entries[k];
            // Joining lets /NAME, = and X given as three words be read as one argument. A blank
            // inside an entry separates too, unless quotes are part of the entry.
            joined += ' ';
        }
    } catch (const std::bad_alloc&) {
        std::printf("OUT OF MEMORY\n");
        std::fflush(stdout);
        return -99;
    }
    const int errors = TokenizeArgs(joined.c_str());
    if (errors == 1) set_pending("1 error in parsing of command line arguments.\n");
    else if (errors > 1) set_pending("%d errors in parsing of command line arguments.\n", errors);
    print_pending();
    // Runs after the command line is stored, since it needs ARGFILE from there. Its error count is
    // not added to the result; only running out of memory is passed on.
    const int file_result = ReadArgFile(program_name);
    if (file_result == -99) return -99;
    // TokenizeArgs gives -1 when there were no arguments, which counts as no errors here.
    return std::max(errors, 0);
}

int ReadArgFile(const char* program_name) {
    if (ArgStore.entries.empty()) return -1;
    int status = 0;
    const NText name = GetTextArg("ARGFILE", status);
    if (status == -99) return -99;
    // Covers both a missing ARGFILE and /NOARGFILE, which is stored without text.
    if (!name) return -1;
    // The pointer closes the file on every way out of the function.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name->c_str(), "r"), std::fclose);
    if (!file) {
        if (ArgStore.info_level > 1) {
            std::printf("%s %s", "Arg. file : ", name->c_str());
            std::printf(" not found\n");
            std::fflush(stdout);
        }
        return -1;
    }
    if (ArgStore.info_level > 1) {
        std::printf("%s %s %s", "Reading arg. file: ", name->c_str(), "\n");
        std::fflush(stdout);
    }
    // From here on stored entries are kept, so the command line wins and, within the file, the
    // first of two lines for the same new name wins.
    ArgStore.overwrite = 0;
    int errors = 0;
    bool in_section = false;
    char buffer[256];  // one read takes at most 255 characters
    while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const auto first = line.find_first_not_of(" \t\v\f\r\n");
        if (first == std::string::npos) continue;
        const std::string_view rest = std::string_view(line).substr(first);
        if (rest.front() == '[') {
            const auto close = rest.find(']');
            // For [QORVA] the bracket is at index 6 and five characters are taken. Without a
            // closing bracket the rest of the line is the section name.
            const std::string section(rest.substr(1, close == std::string_view::npos ? close : close - 1));
            // Each header decides anew, so several matching sections are all read, and lines
            // before the first header are skipped.
            in_section = EqualNoCase(section.c_str(), program_name) || EqualNoCase(section.c_str(), "QORVA");
            continue;
        }
        if (!in_section) continue;
        // The slash is optional in the file: STATUS=OLD is read as /STATUS=OLD, so the first word
        // of a line is a name and not a bare word.
        const std::string command = (rest.front() == '/' ? "" : "/") + std::string(rest);
        const int result = TokenizeArgs(command.c_str());
        if (result > 0) errors += result;
        if (result != 0) {
            set_pending("Cannot interpret: %s\n", line.c_str());
            print_pending();
        }
    }
    // Later calls such as SetIntArg can replace entries again.
    ArgStore.overwrite = 1;
    return errors;
}

// ---- Lookups -------------------------------------------------------------------------------

int IsArgGiven(const char* name) {
    try {
        // An ambiguous name counts as not given, just like an absent one.
        return find_stored(name) >= 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return -99;
    }
}

NText GetTextArg(const char* name, int& status) {
    try {
        const int k = find_stored(name);
        // Status is 2 for an ambiguous name and 1 for an absent one or an entry without text; it
        // becomes 0 only once a text is found.
        status = k == -1 ? 2 : 1;
        if (k < 0 || !ArgStore.entries[k].text) return std::nullopt;
        status = 0;
        return ArgStore.entries[k].text;
    } catch (const std::bad_alloc&) {
        status = -99;
        return std::nullopt;
    }
}

int GetIntArg(const char* name, int& status) {
    int k = 0;
    try {
        k = find_stored(name);
    } catch (const std::bad_alloc&) {
        status = -99;
        return 0;
    }
    status = k == -1 ? 2 : 1;
    if (k < 0) return 0;
    const StoredArg& e = ArgStore.entries[k];
    int value = 0;
    switch (e.type) {
        case ARG_SWITCH:
        case ARG_KEYWORD:
        case ARG_INTEGER:
            status = 0;
            // For a keyword this is the position in its table, or -1 for a value outside it; for a
            // switch it is 1 or 0.
            return e.ivalue;
        case ARG_REAL:
            // A whole real converts, so 2.0 gives 2, while 2.5 gives status -1.
            if (e.rvalue == std::trunc(e.rvalue) && e.rvalue > -2147483647.0 && e.rvalue < 2147483647.0) {
                status = 0;
                return static_cast<int>(e.rvalue);
            }
            status = -1;
            return 0;
        default:
            // Status is still 1 from above, the same as for an absent argument.
            if (!e.text) return 0;
            // Text is converted on demand, so a bare word 12 stored as ARG1 can be read as the
            // number 12.
            if (TextToInt(e.text->c_str(), value) == 0) {
                status = -1;
                return 0;
            }
            status = 0;
            return value;
    }
}

// Stores no text, so GetTextArg gives status 1 for an entry set this way.
int SetIntArg(const char* name, int value) { return StoreArg(name, ARG_INTEGER, value, 0.0, nullptr); }

void GetTextArgByRef(std::string_view name, std::span<char> field, int& status) {
    // Blanked before anything can fail, so the field never keeps old contents.
    std::fill(field.begin(), field.end(), ' ');
    const NText copy = PaddedToNullTerm(name);
    if (!copy) {
        status = -99;
        return;
    }
    const NText text = GetTextArg(copy->c_str(), status);
    // Status -4 means the field holds the start of a text too long for it.
    if (text && NullTermToPadded(text->c_str(), field) == 1) status = -4;
}

void GetIntArgByRef(std::string_view name, int& value, int& status) {
    const NText copy = PaddedToNullTerm(name);
    if (!copy) {
        value = 0;
        status = -99;
        return;
    }
    // GetIntArg returns 0 whenever its status is not 0, so value is set on every path.
    value = GetIntArg(copy->c_str(), status);
}
