// The interface-record writer: files compared byte for byte with the records gfortran writes of
// the same items (data/interface_records.f90), the layout of each record kind, the DATE lines,
// and the failures: a unit that cannot be written, a full disc, counts beyond the caller's arrays.
#include "model/interface_records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "../database/results/record_fixture.hpp"
#include "../platform/temp_dir.hpp"
#include "../runtime/unit_capture.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/settings.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/model/data/";

// Three caller lines of 80 characters, as in the reference program.
const std::vector<tuvel::FText<80>> LINES80 = {
    "Line one of the caller, eighty characters long: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123|",
    "line two, lower case, to see that only a-z change in DATE lines; 1234567890abcd|",
    "LINE THREE: 70 characters of a TD text line stop at column 64 here>>|<<<<<<<<<<|"};
const std::vector<tuvel::FText<1>> NO_TEXT = {" "};

// The texts of the DATE example and its four lines.
DateRecordTexts example_texts() {
    DateRecordTexts t;
    t.date = "16-DEC-2024";
    t.time = "10:11:12";
    t.processor = "x86_64";
    t.system = "Linux 6.1.0";
    t.installation = "site, host1";
    t.user = "jdoe";
    t.account = "acct";
    return t;
}
const Lines EXAMPLE_DATE_LINES = {
    "        DATE:     16-DEC-2024         TIME:         10:11:12            ",
    "        PROGRAM:  QORVA TUVEL         VERSION:      7.11-01 22-MAR-2024 ",
    "        COMPUTER: X86_64 LINUX 6.1.0  INSTALLATION: SITE, HOST1         ",
    "        USER:     JDOE                ACCOUNT:      ACCT                "};

Lines date_lines(const DateRecordTexts& t, const char* program = "Tuvel     ", const char* version = "7.11-01   ") {
    std::array<tuvel::FText<72>, 4> lines;
    // The default program and version texts are blank-filled to ten characters. DATE_RECORD_LINES
    // drops the blanks after the version before it adds the date, leaving one blank between them.
    DATE_RECORD_LINES(program, version, "22-MAR-2024", t, lines);
    Lines out;
    for (const auto& l : lines) out.push_back(l.str());
    return out;
}

struct Written {
    int lines = 0;
    // The start value of -99 shows whether the writer has set the status. The line counter starts
    // at 0 because the writer adds to it.
    int ios = -99;
};

Written put(int unit, bool formatted, const char* name, std::vector<float> values, int n,
            const tuvel::TextList& text = tuvel::TextList(NO_TEXT)) {
    Written w;
    WRITE_INTERFACE_RECORD(unit, formatted ? 1 : 0, name, values, n, text, w.lines, w.ios);
    return w;
}

std::vector<float> v15() {
    std::vector<float> v;
    // Gives -1.5 to 2.0 in steps of 0.25, all exact in binary. At four values a line, the 15 fill
    // three lines and three places of a fourth.
    for (int k = 1; k <= 15; ++k) v.push_back(static_cast<float>(k - 7) * 0.25f);
    return v;
}
const std::vector<float> BNWALO7 = {1, 0, 2, 1, 0.5f, 1.5f, 2.5f};

struct Call {
    const char* name;
    std::vector<float> values;
    int n;
    int lines;   // expected counter
    bool text;
};

// The records of the reference program, in its order.
const std::vector<Call> FORMATTED_CALLS = {
    {"IEND    ", {0}, 1, 1, false},
    {"BELOAD1 ", {-1.5f, 1436.0f, 0.1f, 2.1e11f}, 4, 1, false},
    {"GNODE   ", {-0.0f}, 1, 1, false},
    {"GCOORD  ", {1, 2}, 2, 1, false},
    {"GCOORD  ", {1, 2, 3}, 3, 1, false},
    {"BELOAD1 ", v15(), 15, 4, false},
    {"BNWALO  ", BNWALO7, 7, 2, false},
    {"TEXT    ", {1, 0, 1, 72, 5, 6}, 6, 3, true},
    {"TEXT    ", {1, 0, 2, 10}, 4, 3, true},
    {"TEXT    ", {1, 0, 0, 0}, 4, 1, true},
    {"TEXT    ", {1, 0, 1, 0}, 4, 2, true},
    {"TEXT    ", {1, 0, 1, 100}, 4, 2, true},
    {"TDSETNAM", {4, 3, 132, 270}, 4, 4, true},
};
// The expected counts follow from the layout. TEXT with six values takes two value lines and one
// text line, 3 in all. In TDSETNAM the last two values each hold 100 x lines + characters: 132 is
// one name line of 32 and 270 is two text lines of 70, so 1 + 1 + 2 = 4.
const std::vector<Call> UNFORMATTED_CALLS = {
    {"IEND    ", {0}, 1, 1, false},
    {"BELOAD1 ", {-1.5f, 1436.0f, 0.1f, 2.1e11f}, 4, 1, false},
    {"GNODE   ", {-0.0f}, 1, 1, false},
    {"BELOAD1 ", v15(), 15, 4, false},
    {"BNWALO  ", BNWALO7, 7, 2, false},
    {"BEWALO1 ", BNWALO7, 7, 2, false},
    {"BNLOAD  ", BNWALO7, 7, 2, false},
    {"BNWALO  ", {1, 0, 2, 1}, 4, 1, false},
    {"TEXT    ", {1, 0, 1, 72, 5, 6}, 6, 3, true},
    {"TDSETNAM", {4, 3, 132, 270}, 4, 4, true},
    {"TDSETNAM", {4, 3, 100, 0}, 4, 2, true},
};

// Writes the calls and the example DATE record to path with the writer.
void write_calls(const std::string& path, bool formatted, const std::vector<Call>& calls) {
    const int unit = 41;
    // A failed ASSERT leaves only this helper, so the calling test still goes on to compare the
    // files.
    ASSERT_EQ(results_test::open_sequential(unit, path, formatted), 0);
    for (const auto& c : calls) {
        SCOPED_TRACE(std::string(c.name) + " n " + std::to_string(c.n));
        const Written w = c.text ? put(unit, formatted, c.name, c.values, c.n, tuvel::TextList(LINES80))
                                 : put(unit, formatted, c.name, c.values, c.n);
        EXPECT_EQ(w.ios, 0);
        EXPECT_EQ(w.lines, c.lines);
    }
    const Lines date = date_lines(example_texts());
    // One value line and the four text lines of 72 characters given by the third and fourth value
    // make the 5 counted below.
    const Written w = put(unit, formatted, "DATE    ", {1, 0, 4, 72}, 4, tuvel::TextList(date));
    EXPECT_EQ(w.ios, 0);
    EXPECT_EQ(w.lines, 5);
    ASSERT_EQ(fio::close_unit(unit), 0);
}

TEST(InterfaceRecords, FormattedRecordsAreGfortransLines) {
    fio_test::TempDir dir;
    write_calls(dir.file("w.fem"), true, FORMATTED_CALLS);
    // The comparison by lines shows a readable difference, and the one by bytes also covers line
    // ends and the end of the file.
    EXPECT_EQ(tuvel_test::read_lines(dir.file("w.fem")), tuvel_test::read_lines(DATA + "records.fem"));
    EXPECT_EQ(fio_test::slurp(dir.file("w.fem")), fio_test::slurp(DATA + "records.fem"));
}

TEST(InterfaceRecords, UnformattedRecordsAreGfortransRecords) {
    fio_test::TempDir dir;
    write_calls(dir.file("w.qiu"), false, UNFORMATTED_CALLS);
    const std::string got = fio_test::slurp(dir.file("w.qiu")), want = fio_test::slurp(DATA + "records.qiu");
    // An empty reference would make the comparison worthless. Equality is tested as a bool below,
    // so a mismatch does not print binary data.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
}

// The committed references are what gfortran writes (run where it exists).
TEST(InterfaceRecords, CommittedReferencesAreGfortrans) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    fio_test::TempDir dir;
    const std::string exe = dir.file("interface_records");
    ASSERT_EQ(std::system((gfortran + " -o " + exe + " " + DATA + "interface_records.f90 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((exe + " " + dir.file("")).c_str()), 0);
    EXPECT_EQ(fio_test::slurp(dir.file("records.fem")), fio_test::slurp(DATA + "records.fem"));
    EXPECT_TRUE(fio_test::slurp(dir.file("records.qiu")) == fio_test::slurp(DATA + "records.qiu"));
}

// Records written formatted to a file of their own, read back as lines.
Lines formatted_lines(const char* name, std::vector<float> values, int n, const tuvel::TextList& text, Written& w) {
    fio_test::TempDir dir;
    const int unit = 42;
    EXPECT_EQ(results_test::open_sequential(unit, dir.file("r.fem"), true), 0);
    w = put(unit, true, name, std::move(values), n, text);
    // Closing first makes sure that buffered lines are in the file, and the lines are read before
    // dir goes out of scope.
    fio::close_unit(unit);
    return tuvel_test::read_lines(dir.file("r.fem"));
}

const std::string ZERO4 = "  0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00";

TEST(InterfaceRecords, TextLinesOnlyUpToTheCallersLineLength) {
    const std::vector<tuvel::FText<10>> short_lines = {"abcdefghij", "0123456789"};
    Written w;
    // L 2, C 72: both lines are the caller's 10 characters and blanks.
    Lines got = formatted_lines("TEXT    ", {1, 0, 2, 72}, 4, tuvel::TextList(short_lines), w);
    ASSERT_EQ(got.size(), 3u);
    // The 72 characters asked for are made up with blanks, 10 + 62, instead of reading past the
    // end of the caller's line.
    EXPECT_EQ(got[1], "abcdefghij" + std::string(62, ' '));
    EXPECT_EQ(got[2], "0123456789" + std::string(62, ' '));
    EXPECT_EQ(w.lines, 3);
    // A TD record of 64-character lines from 10-character ones.
    got = formatted_lines("TDSETNAM", {4, 3, 164, 164}, 4, tuvel::TextList(short_lines), w);
    ASSERT_EQ(got.size(), 3u);
    // Code 164 stands for one line of 64 characters. TDSETNAM indents its text by eight blanks, so
    // 8 + 10 + 54 again gives 72.
    EXPECT_EQ(got[1], std::string(8, ' ') + "abcdefghij" + std::string(54, ' '));
    EXPECT_EQ(got[2], std::string(8, ' ') + "0123456789" + std::string(54, ' '));
    // Two name lines: one is written, and the text lines start after both.
    got = formatted_lines("TDSETNAM", {4, 3, 264, 164}, 4, tuvel::TextList(LINES80), w);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], std::string(8, ' ') + LINES80[0].str().substr(0, 64));
    // Code 264 counts two name lines, so the text starts at the caller's third line and LINES80[1]
    // is not written.
    EXPECT_EQ(got[2], std::string(8, ' ') + LINES80[2].str().substr(0, 64));
    EXPECT_EQ(w.lines, 3);
}

TEST(InterfaceRecords, BadCountsAreReadAsZeroOrNearestIntegers) {
    struct Case {
        const char* label;
        std::vector<float> values;
        int n;
        std::size_t lines;
    } cases[] = {
        {"negative L", {1, 0, -3, 72}, 4, 1},
        {"NaN L", {1, 0, std::numeric_limits<float>::quiet_NaN(), 72}, 4, 1},
        {"L 1.5 rounds to 2", {1, 0, 1.5f, 72}, 4, 3},
        {"L 0.49 rounds to 0", {1, 0, 0.49f, 72}, 4, 1},
        {"negative TD codes", {4, 3, -164, -270}, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Written w;
        // The record name hangs on the label: a case with TD in its label is written as TDSETNAM,
        // any other as TEXT. A new case has to be labelled accordingly.
        const char* name = std::string(c.label).find("TD") != std::string::npos ? "TDSETNAM" : "TEXT    ";
        const Lines got = formatted_lines(name, c.values, c.n, tuvel::TextList(LINES80), w);
        EXPECT_EQ(w.ios, 0);
        // One value line plus the rounded count: 1.5 gives 2 text lines and 3 in all, while 0.49,
        // NaN and negative counts give 1.
        EXPECT_EQ(got.size(), c.lines);
        EXPECT_EQ(w.lines, static_cast<int>(c.lines));
    }
}

TEST(InterfaceRecords, NoValuesWritesTheNameWithFourZeros) {
    // Without values the record still takes a full line, filled up with four zeros, and a negative
    // count is treated like 0.
    for (int n : {0, -3}) {
        Written w;
        const Lines got = formatted_lines("IEND    ", {}, n, tuvel::TextList(NO_TEXT), w);
        EXPECT_EQ(got, Lines{"IEND    " + ZERO4});
        EXPECT_EQ(w.lines, 1);
        EXPECT_EQ(w.ios, 0);
    }
}

// Counts that reach past the caller's arrays: the bounds line, iostat -1, nothing written.
TEST(InterfaceRecords, CountsBeyondTheCallersArraysWriteNothing) {
    // Default unit numbers keep settings of an earlier test from sending the messages away from
    // unit 6, which is captured below.
    UNIT_NUMBERS = UnitNumbersBlock{};
    // The index reported is the last line needed: 164 and 364 ask for one name line and three text
    // lines, so index 4. The count 3e9 does not fit an int and is held at 2147483647.
    struct Case {
        const char* name;
        std::vector<float> values;
        int n;
        std::string line;
    } cases[] = {
        {"TEXT    ", {1, 0, 5, 72}, 4, " *** ERROR: TEXT_LINES exceeds its limit of 3, index 5"},
        {"DATE    ", {1, 0, 3e9f, 72}, 4, " *** ERROR: TEXT_LINES exceeds its limit of 3, index 2147483647"},
        {"TDSETNAM", {4, 3, 164, 364}, 4, " *** ERROR: TEXT_LINES exceeds its limit of 3, index 4"},
        {"TDSETNAM", {4, 3, 264, 0}, 4, ""},   // one name line only: within the array
        {"TDSETNAM", {4, 3, 464, 0}, 4, ""},
        {"BELOAD1 ", {1, 2, 3}, 4, " *** ERROR: VALUES exceeds its limit of 3, index 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        UnitCapture listing(6);
        Written w;
        const Lines got = formatted_lines(c.name, c.values, c.n, tuvel::TextList(LINES80), w);
        // An empty line marks a case that must succeed. Code 464 counts four name lines against
        // the caller's three, but only the first is written and no text follows, so no index
        // leaves the array.
        if (c.line.empty()) {
            EXPECT_EQ(w.ios, 0);
            EXPECT_EQ(got.size(), 2u);
            EXPECT_EQ(listing.lines(), Lines{});
            continue;
        }
        EXPECT_EQ(listing.lines(), Lines{c.line});
        EXPECT_EQ(w.ios, -1);
        EXPECT_EQ(w.lines, 0);
        // The limits are checked before the first line goes out, so the file holds no partial
        // record and the counter stays at 0.
        EXPECT_EQ(got, Lines{});
    }
}

// A unit opened for reading: the first write fails with 47, counted, and nothing is printed.
TEST(InterfaceRecords, AUnitOpenedForReadingFailsAtTheFirstLine) {
    UNIT_NUMBERS = UnitNumbersBlock{};
    fio_test::TempDir dir;
    fio_test::spit(dir.file("ro.fem"), "");
    for (bool formatted : {true, false}) {
        fio::OpenOptions o;
        o.file = dir.file("ro.fem");
        o.status = "OLD";
        o.action = "READ";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        ASSERT_EQ(fio::open_unit(43, o), 0);
        UnitCapture listing(6);
        const Written w = put(43, formatted, "BELOAD1 ", v15(), 15);
        EXPECT_EQ(w.ios, fio::IOS_WRITE_READONLY);
        // The failed line is counted as well. Fifteen values would make four lines, so 1 also
        // shows that the writer stops at the first error.
        EXPECT_EQ(w.lines, 1);
        EXPECT_EQ(listing.lines(), Lines{});
        fio::close_unit(43);
    }
}

// A full disc shows at a write or at the close; never do all report success.
TEST(InterfaceRecords, AFullDiscIsReported) {
    for (bool formatted : {true, false}) {
        fio::OpenOptions o;
        // Writes to this Linux device fail for lack of space. Where it cannot be opened the test
        // is skipped.
        o.file = "/dev/full";
        o.status = "OLD";
        o.action = "WRITE";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        if (fio::open_unit(44, o) != 0) GTEST_SKIP() << "/dev/full cannot be opened";
        int failed = 0, lines = 0;
        // Buffering can let early writes succeed, so records are repeated until one fails. An
        // error that has not appeared by then must come from the close.
        for (int k = 0; k < 2000 && failed == 0; ++k) {
            int ios = 0;
            WRITE_INTERFACE_RECORD(44, formatted ? 1 : 0, "BELOAD1 ", v15(), 15, tuvel::TextList(NO_TEXT), lines, ios);
            failed = ios;
        }
        int close_status = 0;
        CLOSE_UNIT(44, close_status);
        EXPECT_TRUE(failed > 0 || close_status != 0) << formatted;
    }
}

TEST(DateRecord, LinesOfTheExample) { EXPECT_EQ(date_lines(example_texts()), EXAMPLE_DATE_LINES); }

TEST(DateRecord, FieldLimitsAndCase) {
    DateRecordTexts t = example_texts();
    // Processor, blank and system share 20 places: 6 for X86_64, 1 for the blank and 13 for the
    // system, so the cut text runs right up to the next label. The installation is cut at 16
    // characters.
    t.system = "Linux 6.1.0-18-amd64";
    t.installation = "a long installation name, host";
    // The byte \xe9 lies outside a to z and must pass unchanged. The letter t after it is no hex
    // digit and so ends the escape.
    t.user = "j.doe-\xe9tude";
    const Lines got = date_lines(t, "tuvel", "v1");
    EXPECT_EQ(got[1], "        PROGRAM:  QORVA TUVEL         VERSION:      V1 22-MAR-2024      ");
    EXPECT_EQ(got[2], "        COMPUTER: X86_64 LINUX 6.1.0-1INSTALLATION: A LONG INSTALLAT    ");
    EXPECT_EQ(got[3], "        USER:     J.DOE-\xe9TUDE         ACCOUNT:      ACCT                ");
}

TEST(DateRecord, TextFromTheRunTimeServices) {
    // Each line starts as x, and there is one more than the count passed, so written and untouched
    // lines can be told apart.
    std::vector<tuvel::FText<80>> lines(5, tuvel::FText<80>("x"));
    DATE_RECORD_TEXT("Tuvel", "7.11-01", "22-MAR-2024", 4, tuvel::TextFields(lines));
    EXPECT_EQ(lines[4].trimmed(), "x");   // past N: untouched
    // Clock, machine and user differ between runs, so date and time are matched by pattern and the
    // other run-time fields only by their labels.
    const std::regex date(R"((0[1-9]|[12][0-9]|3[01])-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-[0-9]{4})");
    const std::regex time(R"(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])");
    const std::string l1 = lines[0].str();
    // The columns are fixed: the first value starts at 18, the second label at 38 and the second
    // value at 52, and the text ends at 72.
    EXPECT_EQ(l1.substr(0, 18), "        DATE:     ");
    EXPECT_TRUE(std::regex_match(l1.substr(18, 11), date)) << l1;
    EXPECT_EQ(l1.substr(38, 14), "TIME:         ");
    EXPECT_TRUE(std::regex_match(l1.substr(52, 8), time)) << l1;
    EXPECT_EQ(lines[1].str().substr(8, 30), "PROGRAM:  QORVA TUVEL         ");
    EXPECT_EQ(lines[1].str().substr(38, 34), "VERSION:      7.11-01 22-MAR-2024 ");
    EXPECT_EQ(lines[2].str().substr(8, 10), "COMPUTER: ");
    EXPECT_EQ(lines[2].str().substr(38, 14), "INSTALLATION: ");
    EXPECT_EQ(lines[3].str().substr(8, 10), "USER:     ");
    EXPECT_EQ(lines[3].str().substr(38, 14), "ACCOUNT:      ");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].str().find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
        // The caller's lines are 80 wide and the record text 72, so the last eight places must be
        // blank.
        EXPECT_EQ(lines[i].str().substr(72), std::string(8, ' '));
    }
}

TEST(DateRecord, TooFewOrTooShortLinesStayBlank) {
    std::vector<tuvel::FText<72>> three(3, tuvel::FText<72>("x"));
    DATE_RECORD_TEXT("Tuvel", "7.11-01", "22-MAR-2024", 3, tuvel::TextFields(three));
    // The x is gone, so the lines are blanked and not just left alone. With fewer than four lines,
    // or lines under 72 characters as below, no part of the text is delivered.
    for (const auto& l : three) EXPECT_EQ(l.trimmed(), "");
    std::vector<tuvel::FText<71>> short_lines(4, tuvel::FText<71>("x"));
    DATE_RECORD_TEXT("Tuvel", "7.11-01", "22-MAR-2024", 4, tuvel::TextFields(short_lines));
    for (const auto& l : short_lines) EXPECT_EQ(l.trimmed(), "");
}

TEST(DateRecord, WrittenAsARecordOfFiveLines) {
    fio_test::TempDir dir;
    ASSERT_EQ(results_test::open_sequential(45, dir.file("d.fem"), true), 0);
    // The counter goes from 7 to 12, since the writer adds its five lines to what the caller has
    // already counted.
    int lines = 7, ios = -99;
    WRITE_DATE_RECORD(45, 1, "Tuvel     ", "7.11-01   ", "22-MAR-2024", lines, ios);
    fio::close_unit(45);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(lines, 12);
    const Lines got = tuvel_test::read_lines(dir.file("d.fem"));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01");
    EXPECT_EQ(got[2].substr(0, 34), "        PROGRAM:  QORVA TUVEL     ");
}

}  // namespace
