/*
 * Measures, rewrites, matches and splits blank-padded texts inside the storage the caller hands
 * over. The position routines share one test for blanks, which also takes the null character, and
 * the justification modes build on them to find the part of a text that has to move. Keyword
 * matching compares a word with each entry in turn and settles ambiguity only after the whole
 * table has been seen. The field and line routines walk a text from the left and report shortage
 * through a status, a blank value or a count. Nothing is kept between calls.
 */
#include "runtime/text_utils.hpp"

#include <algorithm>
#include <string>
#include <string_view>

using tuvel::TextField;
using tuvel::TextIn;
using tuvel::TextList;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\0'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char lower_char(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// 0-based range [first, last] of the non-blank part; false when there is none.
bool nonblank_range(std::string_view t, std::size_t& first, std::size_t& last) {
    // The last position is looked up first because 0 settles the all-blank case. FIRST_NONBLANK
    // would then give length + 1, which is no valid index.
    const int l = LAST_NONBLANK(t);
    if (l == 0) return false;
    first = static_cast<std::size_t>(FIRST_NONBLANK(t) - 1);
    last = static_cast<std::size_t>(l - 1);
    return true;
}

// Moves the non-blank part t[first..last] to start at `start` (0-based), blanks elsewhere.
void place_part(TextField text, std::size_t first, std::size_t last, std::size_t start) {
    // The part is copied out first because its old and new places lie in the same text and may
    // overlap, and the fill with blanks would wipe it.
    const std::string part(text.data() + first, last - first + 1);
    text.fill(' ');
    for (std::size_t i = 0; i < part.size() && start + i < text.size(); ++i) text[start + i] = part[i];
}

}  // namespace

int LAST_NONBLANK(TextIn text) {
    for (std::size_t i = text.size(); i > 0; --i)
        if (!is_blank(text[i - 1])) return static_cast<int>(i);
    return 0;
}

int FIRST_NONBLANK(TextIn text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!is_blank(text[i])) return static_cast<int>(i + 1);
    return static_cast<int>(text.size() + 1);
}

int FIRST_NONBLANK_OR_NONE(TextIn text) {
    // An empty text gives position 1 against size 0, so it also returns -1.
    const int p = FIRST_NONBLANK(text);
    return p > static_cast<int>(text.size()) ? -1 : p;
}

int TRIMMED_LENGTH(TextIn text) { return LAST_NONBLANK(text); }

int BLANK_TRIM_LENGTH(TextIn text) { return static_cast<int>(text.trimmed().size()); }

void TO_UPPER(TextField text) {
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = UPPER_CHAR(text[i]);
}

char UPPER_CHAR(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

int JUSTIFY_TEXT(TextField text, TextIn mode) {
    const char m1 = mode.size() > 0 ? UPPER_CHAR(mode[0]) : ' ';
    const char m2 = mode.size() > 1 ? UPPER_CHAR(mode[1]) : ' ';
    const std::size_t n = text.size();
    std::size_t first = 0, last = 0;
    const bool any = nonblank_range(text.view(), first, last);

    if (m1 == 'C') {
        if (!any) return 0;
        const std::size_t g = last - first + 1;
        std::size_t start = (n - g) / 2;
        // An odd number of spare blanks leaves the extra one on the right unless the mode's
        // seventh letter is L. Three characters in a text of 10 start at 7 / 2 = 3, and with the L
        // at 4.
        if ((n - g) % 2 == 1 && mode.size() >= 7 && (mode[6] == 'L' || mode[6] == 'l')) ++start;
        place_part(text, first, last, start);
    } else if (m1 == 'I') {
        // One lower-case letter anywhere means the text already has mixed case, and it is left as
        // it is. Otherwise a capital is lowered when the character before it is not blank, so
        // "JOHN SMITH" becomes "John Smith" and "O'NEIL" becomes "O'neil".
        if (std::any_of(text.data(), text.data() + n, is_lower)) return 0;
        for (std::size_t i = 1; i < n; ++i)
            if (is_upper(text[i]) && !is_blank(text[i - 1])) text[i] = lower_char(text[i]);
    } else if (m1 == 'L' && m2 == 'O') {
        for (std::size_t i = 0; i < n; ++i) text[i] = lower_char(text[i]);
    } else if (m1 == 'L' && m2 == 'E') {
        if (any) place_part(text, first, last, 0);
    } else if (m1 == 'R') {
        if (any) place_part(text, first, last, n - (last - first + 1));
    } else if (m1 == 'U') {
        TO_UPPER(text);
    } else if ((m1 == '+' && m2 == 'H') || (m1 == '-' && (m2 == 'H' || m2 == 'T'))) {
        // The exchange stays between the first and last non-blank characters, so with +H the
        // padding does not turn into hyphens: "  A B  " becomes "  A-B  ".
        if (!any) return 0;
        const char from = m1 == '+' ? ' ' : (m2 == 'H' ? '-' : '\t');
        const char to = m1 == '+' ? '-' : ' ';
        for (std::size_t i = first; i <= last; ++i)
            if (text[i] == from) text[i] = to;
    } else if (m1 == 'X' && m2 == ':') {
        // The ':' found as second character proves that the mode has at least two, so substr(2) is
        // in range. Blanks after it count as characters to remove.
        const std::string_view drop = mode.view().substr(2);
        // The write index k never passes the read index i, so the text can be closed up in place.
        // With "X:-/" the text "12-34/5" becomes "12345" and two blanks.
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (drop.find(text[i]) == std::string_view::npos) text[k++] = text[i];
        for (; k < n; ++k) text[k] = ' ';
    }
    return 0;
}

namespace {

// Outcome of comparing a word with one keyword.
enum class KeywordMatch { None, Abbreviated, Exact };

KeywordMatch compare_keyword(std::string_view w, std::string_view e) {
    // An empty word selects only an empty entry. Without this test it would agree with every entry
    // as an abbreviation, since the loop below would not run.
    if (w.empty() || e.empty()) return w.empty() && e.empty() ? KeywordMatch::Exact : KeywordMatch::None;
    std::size_t i = 0, j = 0;
    bool skipped = false;
    while (i < w.size() && j < e.size()) {
        const char a = UPPER_CHAR(w[i]);
        const char b = UPPER_CHAR(e[j]);
        if (a == b) {
            ++i;
            ++j;
        } else if (a == '-') {
            // The word shortens the entry's current part: go on after the entry's next '-'.
            while (j < e.size() && e[j] != '-') {
                // A blank ends the search for the next hyphen, so a shortened part cannot reach
                // across words of the entry.
                if (e[j] == ' ') return KeywordMatch::None;
                ++j;
            }
            if (j == e.size()) return KeywordMatch::None;
            ++i;
            ++j;
            // A shortened part rules out an exact match even when both texts end together.
            // "P-LIST" against "PRINT-LIST" jumps from 'R' to the entry's hyphen, agrees to the
            // end and counts as an abbreviation.
            skipped = true;
        } else {
            return KeywordMatch::None;
        }
    }
    // The word and the entry agree up to the end of one of them: the entry matches, exactly
    // when both are the same text. A word that goes on after the entry's end still selects it.
    return (!skipped && i == w.size() && j == e.size()) ? KeywordMatch::Exact : KeywordMatch::Abbreviated;
}

}  // namespace

int MATCH_KEYWORD(TextIn word, const TextList& table, int n) {
    const std::string_view w = word.trimmed();
    const int entries = std::min(n, static_cast<int>(table.size()));
    int found = 0, index = 0;
    for (int k = 1; k <= entries; ++k) {
        const KeywordMatch m = compare_keyword(w, TextIn(table(static_cast<std::size_t>(k))).trimmed());
        // An exact entry wins even after abbreviations have been counted, so a keyword that begins
        // another one can still be chosen.
        if (m == KeywordMatch::Exact) return k;
        if (m == KeywordMatch::Abbreviated) {
            ++found;
            index = k;
        }
    }
    if (found == 0) return 0;
    // The word "LI" with the entries "LINE" and "LIST" gives -2. The sign keeps an ambiguous word
    // apart from an index.
    return found == 1 ? index : -found;
}

void SPLIT_FIELDS(TextIn text, int n, TextIn separator, TextField field, int& status) {
    field.fill(' ');
    status = 0;
    if (n < 1) return;
    const std::string_view t = text.view();
    const std::string_view sep = separator.view();
    // The whole text counts as the only field. The skipping loop below would never end with an
    // empty separator, because it matches everywhere and moves on by nothing.
    if (sep.empty()) {
        if (n == 1) field.assign(t);
        else status = -1;
        return;
    }
    std::size_t pos = 0;
    for (int k = 1;; ++k) {
        while (pos + sep.size() <= t.size() && t.compare(pos, sep.size(), sep) == 0) pos += sep.size();
        // A rest shorter than the separator does not make a field.
        if (pos + sep.size() > t.size()) {
            status = -1;
            return;
        }
        // The search begins on a character that does not start a separator, so the field has at
        // least one character. In "A,,B" with "," the second field is "B".
        std::size_t end = t.find(sep, pos);
        if (end == std::string_view::npos) end = t.size();
        if (k == n) {
            field.assign(t.substr(pos, end - pos));
            return;
        }
        pos = end;
    }
}

void COMMA_FIELD(TextIn operation, TextField list, int n, TextField value) {
    const std::size_t len = list.size();
    const bool put = operation.trimmed() == "PUT";
    // Walk past fields 0 .. n-1. `after` is the position just after the last field passed.
    std::size_t pos = 0, after = 0;
    int passed = 0;
    for (; passed < n; ++passed) {
        while (pos < len && list[pos] == ' ') ++pos;
        if (pos == len) break;
        while (pos < len && list[pos] != ' ') ++pos;
        // This return comes before either operation has written anything, so both the list and the
        // value keep their contents.
        if (pos == len) return;  // the field runs to the end of the list: nothing can follow it
        after = pos;
    }
    if (!put) {
        if (passed < n) {
            value.fill(' ');
            return;
        }
        while (pos < len && list[pos] == ' ') ++pos;
        std::size_t end = pos;
        while (end < len && list[end] != ' ') ++end;
        const std::string_view f = list.view().substr(pos, end - pos);
        // The lone "," is turned back into blanks here. In "A , C" field 1 reads as blank and
        // field 2 as "C".
        value.assign(f == "," ? std::string_view() : f);
        return;
    }
    std::string tail;
    std::size_t start;
    if (n <= 0) {
        start = 0;
    } else if (passed < n) {
        // Missing fields before n are filled with "," marks. Putting "X" as field 2 of "A" passes
        // one field, starts one blank after it and adds one mark, which gives "A , X".
        start = passed == 0 ? 0 : after + 1;
        for (int k = passed; k < n; ++k) tail += ", ";
    } else {
        start = pos;
        while (start < len && list[start] == ' ') ++start;
        if (start == len) start = after + 1;
    }
    tail += std::string(value.view());
    // Everything from the start position on is rewritten, so fields after n are lost: putting "X"
    // as field 1 of "A B C" leaves "A X". Text that reaches past the list's end is cut.
    for (std::size_t i = start; i < len; ++i) list[i] = i - start < tail.size() ? tail[i - start] : ' ';
}

int SPLIT_AT_NEWLINES(TextIn text, std::span<NewlineLine> lines, int& count) {
    count = 0;
    std::string_view t = text.view();
    if (const std::size_t z = t.find('\0'); z != std::string_view::npos) t = t.substr(0, z);
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\n') continue;
        if (static_cast<std::size_t>(count) < lines.size()) {
            lines[static_cast<std::size_t>(count)].assign(t.substr(start, i - start));
            ++count;
        }
        // The start moves on even when the line found no room, so the returned position counts
        // from the last newline. "AB" newline "CD" stores "AB" and returns 3.
        start = i + 1;
    }
    return static_cast<int>(t.size() - start) + 1;
}

void JOIN_TEXTS(TextIn first, TextIn second, TextIn third, TextField result) {
    // The parts are gathered in a string of their own before the result is written, so the result
    // may share storage with one of the inputs.
    std::string joined(first.trimmed());
    joined += second.trimmed();
    joined += third.trimmed();
    result.assign(joined);
}
