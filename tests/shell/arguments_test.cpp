// Parser and argument store: command texts, argument file, lookups, matching and conversions.
#include <cfloat>
#include <fstream>
#include <optional>

#include "shell_fixture.hpp"

using namespace shell_test;

namespace {

// One entry as the store must hold it. An absent text means the option has no value, which differs
// from an empty text: /NONAME gives the first, /NAME='' the second.
struct Expect {
    std::string name;
    int type;
    int ivalue;
    std::optional<std::string> text;
};

// The output is compared as a whole, so an empty string demands that the parser stays silent.
struct ParseCase {
    std::string text;                 // command text after the program name
    std::vector<Expect> expected;     // entries that must be stored, as given
    std::vector<std::string> absent;  // names that must not be stored
    std::string output;               // everything the parser prints
};

// Closes the output when exactly one error was counted. With more errors the wording turns plural,
// so the case with four errors spells its summary out.
const std::string SUMMARY1 = "Cmd.Line: 1 error in parsing of command line arguments.\n";

class ParserTest : public ShellTest {};

TEST_F(ParserTest, CommandTextsStoreAndComplainAsSpecified) {
    // Abbreviations are stored under the full option name, so /INP becomes INPUT-FILE. /P-F fits
    // both PLOT-FORMAT and PRINT-FORMFEED and is refused, while /PL-F fits only the first, since
    // PRINT does not begin with PL. An unknown option such as /OUT is kept under its own spelling
    // as ARG_TEXT4. An unknown keyword value is not treated alike everywhere: HEADER=LONG is
    // stored with number -1, but PLOT-FORMAT=HPGL is dropped without a message.
    const std::vector<ParseCase> cases = {
        {"/NOHEADER /NAME=TUVEL", {{"HEADER", ARG_KEYWORD, 0, "NONE"}, {"NAME", ARG_TEXT, 0, "TUVEL"}}, {}, ""},
        {"/NOHEADER /HEADER=SHORT", {{"HEADER", ARG_KEYWORD, 1, "SHORT"}}, {}, ""},
        {"/HEADER=s", {{"HEADER", ARG_KEYWORD, 1, "SHORT"}}, {}, ""},
        {"/HEADER=LONG", {{"HEADER", ARG_KEYWORD, -1, "LONG"}}, {}, ""},
        {"/INP=a.inp", {{"INPUT-FILE", ARG_TEXT, 0, "a.inp"}}, {"INP"}, ""},
        {"/input=a.inp", {{"INPUT-FILE", ARG_TEXT, 0, "a.inp"}}, {"input"}, ""},
        {"/OUTPUT=a.lis", {{"OUTPUT", ARG_TEXT4, 0, "a.lis"}}, {}, ""},
        {"/OUT=x", {{"OUT", ARG_TEXT4, 0, "x"}}, {"OUTPUT"}, ""},
        {"/N", {}, {"N", "NAME", "NETDEBUG"},
         "Cmd.Line: Ambiguous match: /N has been ignored.\n" + SUMMARY1},
        {"/NONAME", {{"NONAME", ARG_TEXT4, 0, std::nullopt}}, {"NAME"}, ""},
        {"/PLOT-FORMAT=HPGL", {}, {"PLOT-FORMAT"}, ""},
        {"/P-F=x", {}, {"PLOT-FORMAT", "PRINT-FORMFEED", "P-F"},
         "Cmd.Line: Ambiguous match: /P-F has been ignored.\n" + SUMMARY1},
        {"/PL-F=POSTSCRIPT", {{"PLOT-FORMAT", ARG_KEYWORD, 5, "POSTSCRIPT"}}, {}, ""},
        {"/STATUS", {}, {"STATUS"}, "Cmd.Line: /STATUS must have a value.\n" + SUMMARY1},
        // Quoted values keep blanks and "/"; an empty pair is an empty text.
        {"/NAME='a b/c'", {{"NAME", ARG_TEXT, 0, "a b/c"}}, {}, ""},
        {"/NAME=\"a b\" /PREFIX='x\"y'", {{"NAME", ARG_TEXT, 0, "a b"}, {"PREFIX", ARG_TEXT, 0, "x\"y"}}, {}, ""},
        {"/NAME=''", {{"NAME", ARG_TEXT, 0, ""}}, {}, ""},
        {"/NAME= value", {{"NAME", ARG_TEXT, 0, "value"}}, {}, ""},
        // An unclosed quote runs to the end of the joined text, which ends with a blank.
        {"/NAME='open to the end", {{"NAME", ARG_TEXT, 0, "open to the end "}}, {}, ""},
        {"/NAME=a/PREFIX=b", {{"NAME", ARG_TEXT, 0, "a"}, {"PREFIX", ARG_TEXT, 0, "b"}}, {}, ""},
        // A missing value ends the text: what follows is not stored.
        {"/NAME=   ", {}, {"NAME"}, "Cmd.Line: Missing value after /NAME= \n" + SUMMARY1},
        {"/NAME=  /PREFIX=x", {}, {"NAME", "PREFIX"}, "Cmd.Line: Missing value after /NAME= \n" + SUMMARY1},
        {"/ /PREFIX=x", {{"PREFIX", ARG_TEXT, 0, "x"}}, {},
         "Cmd.Line: Missing command line argument after / \n" + SUMMARY1},
        // Bare words: three kept, the fourth dropped; a word glued to the program name joins NAME.
        {"one two three four", {{"ARG1", ARG_TEXT4, 0, "one"}, {"ARG2", ARG_TEXT4, 0, "two"},
                                {"ARG3", ARG_TEXT4, 0, "three"}}, {"ARG4"}, ""},
        {"/NAME=TUVELword next", {{"NAME", ARG_TEXT, 0, "TUVELword"}, {"ARG1", ARG_TEXT4, 0, "next"}}, {"ARG2"}, ""},
        // -L and -LINE alone name the line interface; glued to more they are refused.
        {"-L", {{"INTERFACE", ARG_KEYWORD, 0, "LINE"}}, {}, ""},
        {"-line", {{"INTERFACE", ARG_KEYWORD, 0, "LINE"}}, {}, ""},
        {"-LX /NAME=a", {{"NAME", ARG_TEXT, 0, "a"}}, {"INTERFACE"},
         "Cmd.Line: -L must stand by itself.\n" + SUMMARY1},
        {"-lines", {}, {"INTERFACE"}, "Cmd.Line: -line must stand by itself.\n" + SUMMARY1},
        // Switches, negations and numbers.
        {"/FORCED-EXIT=7 /NONETDEBUG", {{"FORCED-EXIT", ARG_SWITCH, 1, "ON"}, {"NETDEBUG", ARG_SWITCH, 0, "OFF"}}, {}, ""},
        {"/NOREAD-SUPERELEMENT /NOARGFILE /NOARGINFO",
         {{"READ-SUPERELEMENT", ARG_INTEGER, 0, std::nullopt}, {"ARGFILE", ARG_TEXT, 0, std::nullopt},
          {"ARGINFO", ARG_KEYWORD, 0, "NONE"}}, {}, ""},
        {"/WI-S=12 /EYEDIR-X=1D2", {{"WINDOW-SIZE", ARG_INTEGER, 12, "12"}, {"EYEDIR-X", ARG_REAL, 0, "1D2"}}, {}, ""},
        {"/READ-SUPERELEMENT=2.5 /WINDOW-SIZE /EYEDIR-Y=abc /EYEDIR-Z", {},
         {"READ-SUPERELEMENT", "WINDOW-SIZE", "EYEDIR-Y", "EYEDIR-Z"},
         "Cmd.Line: /READ-SUPERELEMENT(=2.5) must have an integer value.\n"
         "Cmd.Line: /WINDOW-SIZE must have an integer value.\n"
         "Cmd.Line: /EYEDIR-Y(=abc) must have a numerical value.\n"
         "Cmd.Line: /EYEDIR-Z must have a numerical value.\n"
         "Cmd.Line: 4 errors in parsing of command line arguments.\n"},
        // A name given again replaces the entry found without regard to case.
        {"/Foo=a /FOO=b", {{"Foo", ARG_TEXT4, 0, "b"}}, {"FOO"}, ""},
        // Information level: ALL echoes what is stored after it, NONE silences even the summary.
        {"/ARGINFO=ALL /OUTPUT=a.lis /NAME", {{"ARGINFO", ARG_KEYWORD, 2, "ALL"}}, {},
         "     /OUTPUT = a.lis\n     /NAME = (Not specified)\n"},
        {"/ARGINFO=NONE /N /STATUS /NAME=", {{"ARGINFO", ARG_KEYWORD, 0, "NONE"}}, {"NAME", "STATUS"}, ""},
        {"/ARGINFO=VERBOSE /N", {{"ARGINFO", ARG_KEYWORD, -1, "VERBOSE"}}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Entries outlive a parse, so without this reset one case would find the names left by the
        // case before it.
        ResetArgStore();
        EXPECT_EQ(parse_command_text(c.text), c.output);
        // Stops the test before front() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(ArgStore.entries.empty());
        // The program name is stored ahead of all options, under EXECUTABLE.
        EXPECT_EQ(ArgStore.entries.front().name, "EXECUTABLE");
        EXPECT_EQ(ArgStore.entries.front().text, "TUVEL");
        for (const auto& e : c.expected) {
            const StoredArg* s = stored(e.name);
            // The pointer is used right below, so a missing entry must end the test. This also
            // skips the cases that follow in the table.
            ASSERT_NE(s, nullptr) << e.name << " not stored; store: " << stored_names();
            EXPECT_EQ(s->type, e.type) << e.name;
            EXPECT_EQ(s->ivalue, e.ivalue) << e.name;
            EXPECT_EQ(s->text, e.text) << e.name;
        }
        // The lookup goes by exact spelling: after /Foo=a /FOO=b the entry Foo exists and FOO does
        // not.
        for (const auto& name : c.absent) EXPECT_EQ(stored(name), nullptr) << name << " stored";
    }
}

// The table above compares only the text and the integer, so the parsed real is checked here. D
// works as an exponent letter: 1D2 is 100, and -.25e1 is -2.5.
TEST_F(ParserTest, RealValuesAreStoredAsNumbers) {
    parse_command_text("/EYEDIR-X=1D2 /EYEDIR-Y=-.25e1");
    EXPECT_DOUBLE_EQ(stored("EYEDIR-X")->rvalue, 100.0);
    EXPECT_DOUBLE_EQ(stored("EYEDIR-Y")->rvalue, -2.5);
}

TEST_F(ParserTest, LookupsFindStoredNamesByAbbreviation) {
    parse_command_text("/INP=a.inp /OUT=x /PLOT-FORMAT=POSTSCRIPT /PLOT-COLOUR=ON /SWITCH=3 /NUM_SEG=x /DEBUG "
                       "/WI-S=9 /EYEDIR-X=4 /EYEDIR-Y=0.5 /NAME=abcdefgh");
    struct Case {
        const char* name;
        int status;
        std::optional<std::string> text;
    };
    // Status 0 means a text was found, 1 that there is none and 2 that the name is ambiguous. PLOT
    // fits both PLOT-FORMAT and PLOT-COLOUR. OUTPUT fails because the entry was stored as OUT: the
    // name asked for may be shorter than the stored one, not longer. DEBUG is stored, but without
    // a value.
    const Case text_cases[] = {
        {"INPUT", 0, "a.inp"}, {"INP", 0, "a.inp"}, {"input-file", 0, "a.inp"}, {"OUT", 0, "x"},
        {"OUTPUT", 1, std::nullopt}, {"PLOT", 2, std::nullopt}, {"DEBUG", 1, std::nullopt},
        {"MISSING", 1, std::nullopt}, {nullptr, 1, std::nullopt},
    };
    for (const auto& c : text_cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // Starts at a number no case expects, so a lookup that forgets to set the status fails.
        int status = 99;
        EXPECT_EQ(GetTextArg(c.name, status), c.text);
        EXPECT_EQ(status, c.status);
        // The conditional operator binds more loosely than ||, so the whole condition picks 1 or
        // 0. DEBUG counts as given although it has no text, while the ambiguous PLOT does not.
        EXPECT_EQ(IsArgGiven(c.name), c.status == 0 || (c.name && std::string(c.name) == "DEBUG") ? 1 : 0);
    }
    struct IntCase {
        const char* name;
        int status;
        int value;
    };
    // Status -1 marks an entry that is there but is no whole number, such as x or 0.5. A keyword
    // answers with its number, so POSTSCRIPT gives 5, and the real value 4 is accepted because it
    // is whole. On failure the value must become 0, replacing the 77 set below.
    const IntCase int_cases[] = {
        {"SWITCH", 0, 3}, {"NUM_SEG", -1, 0}, {"DEBUG", 1, 0}, {"WINDOW-SIZE", 0, 9},
        {"PLOT-FORMAT", 0, 5}, {"EYEDIR-X", 0, 4}, {"EYEDIR-Y", -1, 0}, {"NOTHING", 1, 0},
    };
    for (const auto& c : int_cases) {
        SCOPED_TRACE(c.name);
        int value = 77, status = 99;
        // The added blanks imitate a fixed-length name; they must not take part in the match.
        GetIntArgByRef(std::string(c.name) + "    ", value, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(value, c.value);
    }

    // Blank-padded field: a text that does not fit leaves its first characters and -4.
    tuvel::FText<5> small;
    tuvel::FText<10> wide;
    int status = 0;
    GetTextArgByRef("NAME  ", small, status);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(small.str(), "abcde");
    GetTextArgByRef("NAME", wide, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wide.str(), "abcdefgh  ");
    // Old contents make sure that a failed lookup blanks the field instead of leaving it as it
    // was.
    wide.assign("leftover");
    GetTextArgByRef("NOTGIVEN", wide, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(wide.str(), std::string(10, ' '));

    EXPECT_GE(SetIntArg("HWND", 4711), 0);
    EXPECT_EQ(GetIntArg("HWND", status), 4711);
    EXPECT_EQ(status, 0);
}

// No command text is parsed first, so not even the program name is stored. The text lookup reports
// status 1, while reading the argument file and splitting a null or blank-only text both return
// -1.
TEST_F(ParserTest, EmptyStoreAnswersNotGiven) {
    int status = 0;
    EXPECT_EQ(GetTextArg("NAME", status), std::nullopt);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(IsArgGiven("NAME"), 0);
    EXPECT_EQ(ReadArgFile("TUVEL"), -1);
    EXPECT_EQ(TokenizeArgs(nullptr), -1);
    EXPECT_EQ(TokenizeArgs(" \t "), -1);
}

TEST_F(ParserTest, StoreRefusesTheHundredAndFirstName) {
    std::string text = "/NOHEADER /NAME=TUVEL";
    // EXECUTABLE, HEADER and NAME take three places, so A4 to A100 add 97 and fill the store to
    // exactly 100. Starting at 4 makes each number equal to the count of entries after it is
    // stored.
    for (int k = 4; k <= 100; ++k) text += " /A" + std::to_string(k) + "=x";
    EXPECT_EQ(parse_command_text(text), "");
    ASSERT_EQ(ArgStore.entries.size(), 100u);

    // There is no reset in between, so this text meets the full store. The refused A101 counts as
    // one error and does not stop the parser from reaching A4.
    const std::string out = parse_command_text("/A101=x /A4=y");
    EXPECT_EQ(out, "Cmd.Line: Too many command line arguments. Max 100 allowed.\n" + SUMMARY1);
    EXPECT_EQ(ArgStore.entries.size(), 100u);
    EXPECT_EQ(stored("A101"), nullptr);
    EXPECT_EQ(stored("A4")->text, "y");  // existing names can still be replaced
}

TEST_F(ParserTest, LongMessageIsCutButEndsItsLine) {
    const std::string name(150, 'Z');
    const std::string out = parse_command_text("/READ-SUPERELEMENT=" + name);
    const auto first_line = out.substr(0, out.find('\n'));
    // The text after the prefix is cut at 111 characters. The opening "/READ-SUPERELEMENT(=" takes
    // 20 of them, so 91 of the 150 letters remain and the reason for the complaint is lost. The
    // line end must survive, or the summary would run on in the same line.
    EXPECT_EQ(first_line, "Cmd.Line: " + ("/READ-SUPERELEMENT(=" + name).substr(0, 111));
    EXPECT_EQ(out.substr(out.find('\n') + 1), SUMMARY1);
}

class ArgFileTest : public ShellTest {
protected:
    std::string write_file(const std::string& body) {
        const std::string path = make_temp_dir() + "/tuvel.arg";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(path) << body;
        return path;
    }
};

TEST_F(ArgFileTest, SectionsOfTheProgramAndQorvaAddNewNamesOnly) {
    // Lines before the first section and those under [OTHER] are skipped. [tuvel] fits the program
    // name regardless of case, and a section still opens without its closing bracket. [QORVA-X] is
    // a different name, so MODE stays out. Within a section the leading blanks, the slash and a
    // carriage return at the line end make no difference.
    const std::string path = write_file(
        "/PREFIX=before-any-section\n"
        "[OTHER]\n"
        "/PREFIX=other\n"
        "[tuvel]\n"
        "   PREFIX=p1\n"
        "ARGINFO=ALL\n"
        "\n"
        "/OUTPUT=from-file\r\n"
        "[Qorva\n"
        "/NAME=file-name\n"
        "/STATUS\n"
        "COMPANY-NAME=acme\n"
        "[QORVA-X]\n"
        "/MODE=skipped\n");
    const std::string out = parse_command_text("/NOHEADER /NAME=TUVEL /ARGINFO=ERROR /ARGFILE='" + path + "' /OUTPUT=cmd");
    // The level starts at ERROR, so PREFIX is stored without an echo. The ARGINFO=ALL line then
    // raises it, and COMPANY-NAME is echoed. OUTPUT and NAME were given on the command line, so
    // the later lines neither replace nor echo them.
    EXPECT_EQ(out,
              "Cmd.Line: /STATUS must have a value.\n"
              "Cmd.Line: Cannot interpret: /STATUS\n"
              "     /COMPANY-NAME = acme\n");
    EXPECT_EQ(stored("PREFIX")->text, "p1");
    EXPECT_EQ(stored("OUTPUT")->text, "cmd");
    EXPECT_EQ(stored("NAME")->text, "TUVEL");
    EXPECT_EQ(stored("COMPANY-NAME")->text, "acme");
    EXPECT_EQ(stored("MODE"), nullptr);
    // The command line's ARGINFO stays in the store; the file's sets the level.
    EXPECT_EQ(stored("ARGINFO")->text, "ERROR");
    EXPECT_EQ(ArgStore.info_level, 2);
    // Names from the argument file only fill gaps, but the flag must stand at 1 once reading is
    // over.
    EXPECT_EQ(ArgStore.overwrite, 1);
}

TEST_F(ArgFileTest, MissingFileIsReportedOnlyWhenAllIsAsked) {
    const std::string path = make_temp_dir() + "/none.arg";
    // The path needs its quotes, because a bare slash inside a value starts the next option, as in
    // /NAME=a/PREFIX=b.
    EXPECT_EQ(parse_command_text("/ARGFILE='" + path + "'"), "");
    ResetArgStore();
    EXPECT_EQ(parse_command_text("/ARGINFO=ALL /ARGFILE='" + path + "'"),
              "     /ARGFILE = " + path + "\nArg. file :  " + path + " not found\n");
}

TEST_F(ArgFileTest, ReadingIsAnnouncedAtLevelTwoAndErrorsAreCounted) {
    const std::string path = write_file("[TUVEL]\n/N\n/STATUS /HEADER\n");
    parse_command_text("/ARGINFO=ALL /ARGFILE='" + path + "'");
    ResetArgStore();
    // Puts ARGFILE into the store, where the direct ReadArgFile call below finds the path. What
    // this parse prints is not checked.
    parse_command_text("/ARGFILE='" + path + "'");
    ::testing::internal::CaptureStdout();
    // Raised by hand after the parse, so the announcement comes from the direct call.
    ArgStore.info_level = 2;
    const int errors = ReadArgFile("TUVEL");
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Reading arg. file:  " + path + " \n"
              "Cmd.Line: Ambiguous match: /N has been ignored.\n"
              "Cmd.Line: Cannot interpret: /N\n"
              "Cmd.Line: /STATUS must have a value.\n"
              "Cmd.Line: /HEADER must have a value.\n"
              "Cmd.Line: Cannot interpret: /STATUS /HEADER\n");
    // Counts the faulty options, not the printed lines: /N, /STATUS and /HEADER make 3. The two
    // "Cannot interpret" lines, one for each line of text that failed, add nothing.
    EXPECT_EQ(errors, 3);
}

TEST(Matching, AbbreviationsWordByWord) {
    struct Case {
        const char* candidate;
        const char* abbreviation;
        int result;
    };
    // The result is -1 for a full match without regard to case, 0 for no match, and otherwise the
    // length of the candidate: PLOT-FORMAT gives 11. Words are split at hyphens only, and each
    // must begin its counterpart, so P-F fails on PREFIX and an empty first word in -F fails too.
    // EXIT must be spelled out: EX gives 0 there, but 5 for EXITS.
    const Case cases[] = {
        {"PLOT-FORMAT", "PLOT-FORMAT", -1}, {"PLOT-FORMAT", "plot-format", -1}, {"PLOT-FORMAT", "P-F", 11},
        {"PRINT-FORMFEED", "P-F", 14},      {"PLOT-FORMAT", "PL-F", 11},        {"PRINT-FORMFEED", "PL-F", 0},
        {"PLOT-PAGE-SIZE", "P-P-S", 14},    {"PLOT-FORMAT", "-F", 0},           {"PREFIX", "P-F", 0},
        {"READ-SUPERELEMENT", "R-S", 17},   {"A B-C", "A-C", 0},                {"NAME", "NAMES", 0},
        {"NAME", "", 0},                    {nullptr, "A", 0},                  {"A", nullptr, 0},
        {"EXIT", "EX", 0},                  {"EXIT", "exit", -1},               {"EXITS", "EX", 5},
        {"SVGA-1024x768", "svga-1024X768", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchAbbrev(c.candidate, c.abbreviation), c.result)
            << (c.candidate ? c.candidate : "(null)") << " / " << (c.abbreviation ? c.abbreviation : "(null)");

    // The result is a zero-based position, -1 when several names fit and -2 when none does.
    const std::string_view list[] = {"ALPHA", "ALPHABET", "BETA"};
    EXPECT_EQ(FindInList(list, 3, "ALPHA"), 0);   // a full match wins over an abbreviation
    EXPECT_EQ(FindInList(list, 3, "alph"), -1);   // two abbreviations: ambiguous
    EXPECT_EQ(FindInList(list, 3, "B"), 2);
    EXPECT_EQ(FindInList(list, 3, "C"), -2);
    EXPECT_EQ(FindInList(list, 2, "BETA"), -2);   // only the first count entries
    EXPECT_EQ(FindInList(list, 9, "BETA"), 2);    // a count past the list is held to it

    EXPECT_TRUE(EqualNoCase("Abc", "aBC"));
    EXPECT_FALSE(EqualNoCase("Abc", "aBCd"));
    // A null text equals nothing, not even another null.
    EXPECT_FALSE(EqualNoCase(nullptr, nullptr));
    EXPECT_TRUE(EqualNoCaseN("abc", "ABD", 2));
    // The shorter text ends within the three characters compared, so they differ. In the next
    // check both end together before the limit of 5 and are equal.
    EXPECT_FALSE(EqualNoCaseN("ab", "ABC", 3));
    EXPECT_TRUE(EqualNoCaseN("ab", "AB", 5));
}

TEST(Conversions, NumbersInsideTheLimits) {
    struct IntCase {
        const char* text;
        int taken;
        int value;
    };
    // The limits are exclusive: 2147483647 and -2147483647 are refused, while the numbers one step
    // nearer zero are taken. Blanks may follow a number but not precede it. 1D3 is taken because
    // its value, 1000, is whole; 2.5 is not.
    const IntCase ints[] = {
        {"2147483647", 0, 0},     {"2147483646", 1, 2147483646}, {"-2147483647", 0, 0},
        {"-2147483646", 1, -2147483646}, {"1D3", 1, 1000},      {"1d3", 1, 1000},
        {"+5", 1, 5},             {"5  ", 1, 5},                 {" 5", 0, 0},
        {"2.5", 0, 0},            {"S", 0, 0},                   {"5x", 0, 0},
        {"", 0, 0},               {"   ", 0, 0},                 {nullptr, 0, 0},
        {"-0", 1, 0},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        int value = -42;
        EXPECT_EQ(TextToInt(c.text, value), c.taken);
        EXPECT_EQ(value, c.taken ? c.value : -42);  // untouched when refused
    }
    struct RealCase {
        const char* text;
        int taken;
        double value;
    };
    // Overflowing numbers, infinities and not-a-number are refused, and so is the largest double
    // itself; the value just below it passes. An exponent needs digits before it, so e5 fails
    // while .5E+1 gives 5.
    const RealCase reals[] = {
        {"1e999", 0, 0},       {"-1e999", 0, 0},        {"12abc", 0, 0},
        {"1.5d-3", 1, 1.5e-3}, {"-.5", 1, -0.5},        {".5E+1", 1, 5.0},
        {"+inf", 0, 0},        {"-nan", 0, 0},          {"1.7976931348623157e308", 0, 0},  // the largest itself
        {"1.7976931348623155e308", 1, 1.7976931348623155e308},
        {"+", 0, 0},           {"e5", 0, 0},            {"3\t", 1, 3.0},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(c.text);
        double value = -42;
        EXPECT_EQ(TextToDouble(c.text, value), c.taken);
        // Compares exactly, so the conversion must give the very double the compiler makes of the
        // literal.
        EXPECT_EQ(value, c.taken ? c.value : -42.0);
    }
}

TEST(Conversions, PaddedAndNullTerminatedTexts) {
    EXPECT_EQ(PaddedToNullTerm("ab  "), "ab");
    // A text of blanks keeps one blank, which sets it apart from an empty text. Leading blanks are
    // kept.
    EXPECT_EQ(PaddedToNullTerm("    "), " ");
    EXPECT_EQ(PaddedToNullTerm(""), "");
    EXPECT_EQ(PaddedToNullTerm(" a b "), " a b");

    // The field has no room for a terminator, so the checks build their strings with an explicit
    // length of 4. The result is 1 when characters were cut off, else 0.
    char field[4];
    EXPECT_EQ(NullTermToPadded("ab", field), 0);
    EXPECT_EQ(std::string(field, 4), "ab  ");
    EXPECT_EQ(NullTermToPadded("abcdef", field), 1);
    EXPECT_EQ(std::string(field, 4), "abcd");
    // A null source counts as an empty text: it overwrites the abcd left above with blanks.
    EXPECT_EQ(NullTermToPadded(nullptr, field), 0);
    EXPECT_EQ(std::string(field, 4), "    ");

    // A length of zero yields no array at all, while a length of 3 yields three entries without a
    // value.
    EXPECT_EQ(NewPointerArray(0), std::nullopt);
    const auto array = NewPointerArray(3);
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(array->size(), 3u);
    for (const auto& p : *array) EXPECT_FALSE(p.has_value());
}

}  // namespace
