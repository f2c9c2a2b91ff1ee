// Lengths, case, justification, keyword matching and field splitting of blank-padded texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text_utils.hpp"

using tuvel::FText;

namespace {

std::string text_of(const char* s, std::size_t len) {
    std::string t(s);
    t.resize(len, ' ');
    return t;
}

}  // namespace

TEST(TextLengths, BlankNullAndTrailingRules) {
    struct Case {
        std::string text;
        int last, first, first_or_none, trimmed, blank_trim;
    };
    const std::string nulls = std::string("AB") + '\0' + '\0';
    const std::string lead_null = std::string(1, '\0') + " X ";
    const Case cases[] = {
        {"     ", 0, 6, -1, 0, 0},
        {"", 0, 1, -1, 0, 0},
        {"  AB C  ", 6, 3, 3, 6, 6},
        {nulls, 2, 1, 1, 2, 4},               // trailing nulls: blank for one, characters for the other
        {lead_null, 3, 3, 3, 3, 3},           // a leading null counts as blank
        {std::string(3, '\0'), 0, 4, -1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(LAST_NONBLANK(c.text), c.last);
        EXPECT_EQ(FIRST_NONBLANK(c.text), c.first);
        EXPECT_EQ(FIRST_NONBLANK_OR_NONE(c.text), c.first_or_none);
        EXPECT_EQ(TRIMMED_LENGTH(c.text), c.trimmed);
        EXPECT_EQ(BLANK_TRIM_LENGTH(c.text), c.blank_trim);
    }
}

TEST(TextCase, OnlyAsciiLettersChange) {
    std::string t = "abz AZ 09 {}`@ \xe4\xc4";
    TO_UPPER(t);
    EXPECT_EQ(t, "ABZ AZ 09 {}`@ \xe4\xc4");
    std::string empty;
    TO_UPPER(empty);
    EXPECT_EQ(UPPER_CHAR('q'), 'Q');
    EXPECT_EQ(UPPER_CHAR('{'), '{');
    EXPECT_EQ(UPPER_CHAR('`'), '`');
}

TEST(JustifyText, EveryMode) {
    struct Case {
        const char* mode;
        std::string in, out;
    };
    const Case cases[] = {
        {"Left", "   ab c  ", "ab c     "},
        {"Upper", " aB1-z ", " AB1-Z "},
        {"le", "  x", "x  "},
        {"LOWER", "AbC DE", "abc de"},
        {"Right", "ab   ", "   ab"},
        {"Centre", "ab    ", "  ab  "},               // n - g = 4: starts at 3
        {"Centre", "ab     ", "  ab   "},             // n - g = 5 odd: starts at 3
        {"CentreL", "ab     ", "   ab  "},            // 7th character L: one further on
        {"centrel", "ab     ", "   ab  "},            // 7th character l works too
        {"CentreR", "ab     ", "  ab   "},
        {"CentreL", "ab    ", "  ab  "},              // n - g even: no shift
        {"Init", "HELLO BIG WORLD", "Hello Big World"},
        {"Init", "HELLO bIG", "HELLO bIG"},           // a lower-case letter: left alone
        {"Init", "A-B/C", "A-b/c"},                   // after any non-blank character
        {"+H", "  a b  c ", "  a-b--c "},
        {"-H", " -a-b- ", "  a b  "},
        {"-T", "\ta\tb ", " a b "},
        {"X:-/", "a-b/c-d  ", "abcd     "},
        {"Zed", "  keep ", "  keep "},
        {"", " keep", " keep"},
        {"C", "     ", "     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " [" + c.in + "]");
        std::string t = c.in;
        JUSTIFY_TEXT(t, c.mode);
        EXPECT_EQ(t, c.out);
    }
}

TEST(MatchKeyword, ExactAbbreviatedAmbiguousAndHyphenParts) {
    const std::vector<std::string> table = {"LINE", "LINEAR", "PLOT-FORMAT", "PLOT-PAGE-SIZE", "POINT"};
    struct Case {
        const char* word;
        int expected;
    };
    const Case cases[] = {
        {"line", 1},          // exact at once although it also abbreviates LINEAR
        {"LINEA", -2},        // agrees with LINE up to LINE's end and abbreviates LINEAR
        {"LINEARS", -2},      // agrees with both entries up to their ends
        {"POINTS", 5},        // a word that goes on past the only entry it agrees with
        {"PLOT-FORMATS", 3},
        {"LIN", -2},          // abbreviates two entries
        {"PL-F", 3},          // each hyphen part shortened
        {"P-P-S", 4},
        {"PLOT-P", 4},
        {"P-FORMAT", 3},
        {"P", -3},
        {"PO", 5},
        {"PL-X", 0},
        {"QUIT", 0},
        {"POINT  ", 5},       // trailing blanks do not count
        {"PO-", 0},           // POINT has no further part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(MATCH_KEYWORD(c.word, table, static_cast<int>(table.size())), c.expected);
    }
    EXPECT_EQ(MATCH_KEYWORD("LINE", table, 0), 0);
    EXPECT_EQ(MATCH_KEYWORD("LINEA", table, 1), 1);   // only the first n entries count
    EXPECT_EQ(MATCH_KEYWORD("LINE", table, 99), 1);   // n beyond the table is cut to it

    // A blank in the part being skipped stops the match.
    EXPECT_EQ(MATCH_KEYWORD("A-C", {"AB C-D"}, 1), 0);
    // A blank word matches only a blank entry, and a blank entry only a blank word.
    const std::vector<FText<8>> with_blank = {FText<8>("ALPHA"), FText<8>(), FText<8>("BETA")};
    EXPECT_EQ(MATCH_KEYWORD("   ", with_blank, 3), 2);
    EXPECT_EQ(MATCH_KEYWORD("B", with_blank, 3), 3);
    EXPECT_EQ(MATCH_KEYWORD(" ", {"ALPHA"}, 1), 0);
}

TEST(SplitFields, FieldsRunsAndMissing) {
    struct Case {
        std::string text;
        int n;
        const char* sep;
        std::string field;
        int status;
    };
    const Case cases[] = {
        {text_of("a,b", 10), 1, ",", "a", 0},
        {text_of("a,b", 10), 2, ",", "b", 0},
        {text_of("a,b", 10), 3, ",", "", -1},
        {",,a,,,b,", 2, ",", "b", 0},               // leading separators and runs are skipped
        {",,a,,,b,", 3, ",", "", -1},
        {text_of("a,b", 10), 0, ",", "", 0},        // n below 1: blank, status 0
        {text_of("a,b", 10), -4, ",", "", 0},
        {text_of("SETA  rest of card", 30), 1, " ", "SETA", 0},
        {text_of("SETA  rest of card", 30), 3, " ", "of", 0},
        {"x::y::zz", 3, "::", "zz", 0},
        {"x::y::zz", 4, "::", "", -1},
        {"x::y::z", 3, "::", "", -1},               // a last field shorter than the separator
        {"x::y::z", 2, "::", "y", 0},
        {"x::y:", 3, "::", "", -1},                 // ":" is shorter than the separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "] " + std::to_string(c.n));
        FText<6> field("junk");
        int status = 99;
        SPLIT_FIELDS(c.text, c.n, c.sep, field, status);
        EXPECT_EQ(field.trimmed(), c.field);
        EXPECT_EQ(status, c.status);
    }
    // A long field is cut to the caller's field.
    FText<4> f4;
    int status = 0;
    SPLIT_FIELDS("abcdefgh,x", 1, ",", f4, status);
    EXPECT_EQ(f4.str(), "abcd");
}

TEST(CommaField, GetAndPutWithinTheList) {
    struct Get {
        std::string list;
        int n;
        std::string value;
    };
    const Get gets[] = {
        {text_of("ABC , D", 12), 0, "ABC"},
        {text_of("  ABC , D", 12), 0, "ABC"},
        {text_of("ABC , D", 12), 1, ""},           // "," is an empty field
        {text_of("ABC , D", 12), 2, "D"},
        {text_of("ABC , D", 12), 3, ""},           // fewer fields: blank
    };
    for (const Get& g : gets) {
        SCOPED_TRACE(g.list + " " + std::to_string(g.n));
        std::string list = g.list;
        FText<8> value("old");
        COMMA_FIELD("GET", list, g.n, value);
        EXPECT_EQ(value.trimmed(), g.value);
        EXPECT_EQ(list, g.list);
    }
    // A field before field n running to the end of the list: nothing is touched.
    {
        std::string list = "AAA BBBBB";
        FText<8> value("old");
        COMMA_FIELD("GET", list, 2, value);
        EXPECT_EQ(value.trimmed(), "old");
        COMMA_FIELD("PUT", list, 3, value);
        EXPECT_EQ(list, "AAA BBBBB");
    }

    struct Put {
        std::string list;
        int n;
        const char* value;
        std::string result;
    };
    const Put puts[] = {
        {text_of("A B C", 12), 1, "X", text_of("A X", 12)},          // the rest is replaced
        {text_of("  A B", 12), 0, "Z", text_of("Z", 12)},            // field 0 from the start
        {text_of("A B", 14), 4, "X", text_of("A B , , X", 14)},      // missing fields added as ","
        {text_of("", 8), 2, "Q", text_of(", , Q", 8)},
        {text_of("A", 6), 3, "LONGVALUE", "A , , "},                 // never past the list
        {text_of("A B", 6), 2, "CD", "A B CD"},
    };
    for (const Put& p : puts) {
        SCOPED_TRACE(p.list + " " + std::to_string(p.n));
        std::string list = p.list;
        std::string value = p.value;
        COMMA_FIELD("PUT", list, p.n, value);
        EXPECT_EQ(list, p.result);
    }
}

TEST(SplitAtNewlines, LinesRestAndCapacity) {
    std::vector<NewlineLine> lines(3);
    int count = -1;
    EXPECT_EQ(SPLIT_AT_NEWLINES(std::string("one\n\nthree\nrest"), lines, count), 5);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lines[0].trimmed(), "one");
    EXPECT_EQ(lines[1].trimmed(), "");
    EXPECT_EQ(lines[2].trimmed(), "three");

    EXPECT_EQ(SPLIT_AT_NEWLINES("", lines, count), 1);
    EXPECT_EQ(count, 0);
    // The text ends at its null character.
    EXPECT_EQ(SPLIT_AT_NEWLINES(std::string("a\nbc\0d\n", 7), lines, count), 3);
    EXPECT_EQ(count, 1);

    // More lines than room: the lines past the array are not stored anywhere.
    std::vector<NewlineLine> two(3, NewlineLine("guard"));
    EXPECT_EQ(SPLIT_AT_NEWLINES("1\n2\n3\n4\n", std::span<NewlineLine>(two.data(), 2), count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two[1].trimmed(), "2");
    EXPECT_EQ(two[2].trimmed(), "guard");

    // A line longer than 125 characters is cut.
    const std::string longline(130, 'x');
    SPLIT_AT_NEWLINES(longline + "\n", lines, count);
    EXPECT_EQ(lines[0].str(), std::string(125, 'x'));
}

TEST(JoinTexts, TrimmedPartsCutToTheResult) {
    FText<20> result("old contents");
    JOIN_TEXTS(FText<10>("NAME"), "   ", ".FEM", result);
    EXPECT_EQ(result.trimmed(), "NAME.FEM");
    FText<6> small;
    JOIN_TEXTS("dir/ ", "name  ", ".ext", small);
    EXPECT_EQ(small.str(), "dir/na");
    JOIN_TEXTS(" a", " b", "", result);  // leading blanks stay
    EXPECT_EQ(result.trimmed(), " a b");
}
