// The readers on sequential interface files: the fixtures record by record, long records cut and
// continued, width changes, headers that set groups up on the model database, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "reader_fixture.hpp"
#include "runtime/files.hpp"

using namespace results_test;

namespace {

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/database/results/data/";

// What one call of a reader must give: the name, the number of words, the status and the words
// themselves. With nw at 0 the words are not compared, so w may stay empty.
struct Expect {
    const char* name;
    int nw, ierr;
    std::vector<float> w;
};

// The first vector is taken by value, so a caller's own vector stays as it was and calls can be
// nested.
std::vector<float> cat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The records of T1.FEM, typed from the file.
std::vector<Expect> t1_records() {
    const std::vector<std::string> date = {"TUVEL TEST MODEL T1, TYPED IN BY HAND FOR THE READERS OF RESULTS FILES..",
                                           "SECOND LINE OF THE DATE RECORD", "   THIRD LINE, INDENTED",
                                           "FOURTH LINE: 1234567890 ABCDEFGHIJKLMNOPQRSTUVWXYZ (END)"};
    // The first word counts the whole record, itself included. Each packed text line takes 19
    // words, so four lines after the five leading words give 5 + 4 * 19 = 81.
    std::vector<float> d{81, 1, 0, 4, 72};
    for (const auto& l : date) d = cat(d, packed(pad72(l)));
    return {
        {"IDENT", 5, 7309, {5, 1, 1, 1, 0}},
        {"DATE", 81, 0, d},
        {"TDNODE", 8, 7309, cat({8, 1, 110, 0}, packed("TOP NODE 1"))},
        {"GNODE", 5, 7309, {5, 1, 1, 6, 123456}},
        {"GNODE", 5, 7309, {5, 2, 2, 6, 123456}},
        {"GNODE", 5, 7309, {5, 3, 3, 6, 123456}},
        {"GCOORD", 5, 7309, {5, 1, 0, 0, -10}},
        {"GCOORD", 5, 7309, {5, 2, 12.5f, 0, -10}},
        {"GCOORD", 5, 7309, {5, 3, 12.5f, 0, 0}},
        {"GELMNT1", 9, 7309, {9, 1, 1, 15, 0, 1, 2, 0, 0}},
        {"GELMNT1", 9, 7309, {9, 2, 2, 15, 0, 2, 3, 0, 0}},
        {"BNWALO", 14, 0, {14, 1, 0, 2, 3, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f}},
        {"BELOAD1", 9, 7309, {9, 1, 0, 0, 0, 1, 1, 2.5f, -3.75f}},
        {"BELOAD1", 9, 7309, {9, 1, 1, 0, 0, 1, 2, -2.5e-3f, 750}},
        {"BELOAD1", 9, 7309, {9, 1, 2, 0, 0, 1, 3, 1.0e10f, -1.0e-10f}},
        {"IEND", 0, 7301, {}},
    };
}

// Runs a list of expected records against either reader. Opening the input and resetting the
// tables is left to the test, since some tests read a few records themselves before handing over
// the rest.
class SequentialReaders : public Readers {
protected:
    // Every record of the current input as expected, then the end of the file.
    void expect_records(Reader r, const std::vector<Expect>& records) {
        for (const auto& e : records) {
            const Got g = next(r);
            SCOPED_TRACE(e.name);
            EXPECT_EQ(g.name, e.name);
            EXPECT_EQ(g.nw, e.nw);
            EXPECT_EQ(g.ierr, e.ierr);
            if (e.nw > 0) {
                // The words are compared as bit patterns: text packed into floats can form NaNs,
                // which are unequal even to themselves, and a plain comparison would also take -0
                // for 0.
                EXPECT_EQ(bits_of(g.w), bits_of(e.w));
            }
        }
        // Lines printed while the records were read are dropped here, so the check below sees only
        // what the call at the end of the file prints.
        iw_lines();
        // One call beyond the last record must give the negative -7301. An "IEND" record with
        // value 0 gives the positive 7301, so the two kinds of end stay apart.
        const Got end = next(r);
        EXPECT_EQ(end.ierr, -7301);
        EXPECT_EQ(iw_lines(), std::vector<std::string>{"     End of result file data."});
    }
};

// T1.FEM as typed, and again with CR LF line ends and no line end after the last line.
TEST_F(SequentialReaders, HandTypedFileRecordByRecord) {
    const std::string lf = fio_test::slurp(DATA + "T1.FEM");
    ASSERT_FALSE(lf.empty());
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Cuts the final CR LF, two characters, so the last line of this variant ends with the file
    // itself.
    crlf.resize(crlf.size() - 2);
    int unit = 31;
    for (const auto& reader : kReaders) {
        // The cast gives both pointers the type const std::string*; without it the list would mix
        // two pointer types and the loop would not compile.
        for (const std::string* text : {&lf, static_cast<const std::string*>(&crlf)}) {
            SCOPED_TRACE(std::string(reader.label) + (text == &lf ? " LF" : " CR LF"));
            reset_results_tables();
            open_text_input(unit, "t1_" + std::to_string(unit) + ".fem", *text);
            expect_records(reader.next, t1_records());
            // Each pass takes a new unit, and with it a new file name, so no pass meets a unit or
            // file of an earlier one.
            ++unit;
        }
    }
}

// A scanned record ends on the next record's first line, which the next call delivers without
// reading it again; a file may end inside a scanned record.
TEST_F(SequentialReaders, ScannedRecordsAndTheirLookAhead) {
    const std::string text =
        "GNODE     1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
        "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
        "          9.00000000E+00  1.00000000E+01  1.10000000E+01  1.20000000E+01\n"
        "GCOORD    7.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
        "          4.00000000E+00\n";
    int unit = 31;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.label);
        reset_results_tables();
        open_text_input(unit, "scan" + std::to_string(unit), text);
        ++unit;
        // These records carry no length of their own, so the reader puts the count in front: three
        // lines of four values make 12 words, plus the count 13. The short second line of GCOORD
        // is filled up with zeros, giving 1 + 8 = 9.
        expect_records(reader.next, {{"GNODE", 13, 7309, {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                     {"GCOORD", 9, 7309, {9, 7, 1, 2, 3, 4, 0, 0, 0}}});
    }
}

// "IEND" by its first value; any other value makes an ordinary record of that name.
TEST_F(SequentialReaders, EndRecords) {
    const struct {
        const char* value;
        int ierr;
        const char* line;   // at print switch 1
    } cases[] = {{"1.00000000E+00", 7302, "     End of superelement results."},
                 {"0.00000000E+00", 7301, "     End of result file data."},
                 {"2.00000000E+00", 7301, "     End of result file data."},
                 {"3.00000000E+00", 0, nullptr}};
    int unit = 31;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        open_text_input(unit, "iend" + std::to_string(unit), std::string("IEND    ") + "  " + c.value + "\n");
        ++unit;
        DATA_GROUP_TABLE.IPRINT = 1;
        const Got g = next(GREC73);
        EXPECT_EQ(g.ierr, c.ierr);
        EXPECT_EQ(g.name, "IEND");
        const auto lines = iw_lines();
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
        } else {
            // The 3 is now taken as the length of the record, so three words are delivered
            // although the line holds just one number.
            EXPECT_EQ(g.nw, 3);
        }
    }
}

// A text record cut at the caller's buffer: the first line always fits or the record is cut
// before it; GREM73 reads the rest from the kept line numbers.
TEST_F(SequentialReaders, TextRecordCutAndContinued) {
    const std::string text = "TEXT      1.00000000E+00  0.00000000E+00  3.00000000E+00  7.20000000E+01\n" +
                             text_line(1) + "\n" + text_line(2) + "\n" + text_line(3) + "\n" +
                             "IEND      1.00000000E+00\n";
    const struct {
        int nwmax;       // of GREC73
        int nw, next;    // words delivered, next line kept
        int rest_words;  // words GREM73 delivers
    } cases[] = {{30, 24, 2, 38}, {23, 5, 1, 57}, {100, 62, 0, 0}};
    int unit = 31;
    for (const auto& reader : kReaders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(reader.label) + " NWMAX " + std::to_string(c.nwmax));
            open_text_input(unit, "text" + std::to_string(unit), text);
            ++unit;
            const Got g = next(reader.next, c.nwmax);
            // The first word of a cut record is the number of words delivered, such as 24, and not
            // the 62 of the whole record.
            const std::vector<float> head{static_cast<float>(c.nw), 1, 0, 3, 72};
            EXPECT_EQ(g.nw, c.nw);
            EXPECT_EQ(bits_of(g.w), bits_of(cat(head, text_lines(1, c.next == 0 ? 3 : c.next - 1))));
            if (c.next != 0) {
                EXPECT_EQ(g.ierr, 7304);
                // The limit the caller passed in comes back lowered to the words actually
                // delivered.
                EXPECT_EQ(g.nwmax, c.nw);
                // Slots 3 and 4 hold the next line to read and the last one. The continuation
                // works from these alone, since the leading words are not delivered a second time.
                EXPECT_EQ(input().held(3), static_cast<float>(c.next));
                EXPECT_EQ(input().held(4), 3.0f);
                const Got r = rest(reader.rest, "TEXT", 200);
                EXPECT_EQ(r.nw, c.rest_words);
                EXPECT_EQ(bits_of(r.w), bits_of(text_lines(c.next, 3)));
                // Nothing is left of the record: a further call reads nothing.
                EXPECT_EQ(rest(reader.rest, "TEXT", 200).nw, 0);
            } else {
                EXPECT_EQ(g.ierr, 0);
            }
            // The following record must be found whether the text came in one call or two, which
            // shows that the continuation stopped exactly at the end of the text.
            EXPECT_EQ(next(reader.next).ierr, 7302);
        }
    }
    // A continuation that would not hold one line is refused.
    open_text_input(unit, "text_short", text);
    ASSERT_EQ(next(GREC73, 30).ierr, 7304);
    iw_lines();
    // A text line takes 19 words, so a buffer of 18 is one short of holding any.
    EXPECT_EQ(rest(GREM73, "TEXT", 18).ierr, -7304);
    const auto lines = iw_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "     Record is too long to fit in record array.");
    EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM GREM73, ERROR FLAG = -7304");
}

// A length-prefixed record of 3000 words written with C's own number printing, read at 1028
// words and continued at 1024.
TEST_F(SequentialReaders, LongFormattedRecordInParts) {
    // Word i of the record sits at index i - 1. The first two words are set by hand, the first
    // being the record's length, and the formula fills words 3 to 3000.
    std::vector<float> v(3000);
    v[0] = 3000.0f;
    v[1] = 1.0f;
    for (int i = 3; i <= 3000; ++i) v[static_cast<std::size_t>(i - 1)] = std::sin(static_cast<float>(i)) * 1.0e3f / i;
    std::string text;
    char buf[64];
    for (int i = 0; i < 3000; i += 4) {
        text += i == 0 ? "AMATRIX " : "        ";
        for (int k = i; k < std::min(i + 4, 3000); ++k) {
            // Nine significant digits are enough to bring a single-precision number back exactly,
            // which is why the parts can later be compared with v bit for bit.
            std::snprintf(buf, sizeof buf, "%16.8E", static_cast<double>(v[static_cast<std::size_t>(k)]));
            text += buf;
        }
        text += "\n";
    }
    text += "IEND      1.00000000E+00\n";
    int unit = 31;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.label);
        open_text_input(unit, "LONG" + std::to_string(unit) + ".FEM", text);
        ++unit;
        // 1028 and 1024 are multiples of the four values on a line, so both cuts fall between
        // lines. The parts are 1028, 1024 and 948 words, 3000 together.
        const Got a = next(reader.next, 1028);
        EXPECT_EQ(a.ierr, 7304);
        EXPECT_EQ(a.nw, 1028);
        // Slot 1 holds the words still to come: 1972 after this call, 948 after the next and 0
        // after the last.
        EXPECT_EQ(input().held(1), 3000.0f - 1028.0f);
        const Got b = rest(reader.rest, "AMATRIX", 1024);
        EXPECT_EQ(b.ierr, 7304);
        EXPECT_EQ(b.nw, 1024);
        const Got c = rest(reader.rest, "AMATRIX", 1024);
        // A part that leaves words behind has status 7304; the part that completes the record goes
        // back to the status a whole AMATRIX record would have.
        EXPECT_EQ(c.ierr, 7309) << "the lookup's status";
        EXPECT_EQ(c.nw, 948);
        EXPECT_EQ(input().held(1), 0.0f);
        std::vector<float> all = cat(cat(a.w, b.w), c.w);
        EXPECT_EQ(bits_of(all), bits_of(v));
        EXPECT_EQ(next(reader.next).ierr, 7302);
    }
}

// R1.QIF: a header sets the group up on the model database; "FORMAT24" switches the numbers to
// 24 characters, "FORMAT16" back.
TEST_F(SequentialReaders, WideNumbersAndHeadersOnTheModelDatabase) {
    // Converts the text straight to single precision, so each expected value is rounded once, from
    // all the digits written in the file.
    const auto wide = [](const char* t) { return std::strtof(t, nullptr); };
    const std::vector<float> rec1{6, 1, 1, wide("1.2345678901234567E+00"), wide("-9.8765432109876543E-06"),
                                  wide("3.3333333333333331E-01")};
    const std::vector<float> rec2{6, 2, 3, wide("3.1415926535897931E+00"), wide("2.7182818284590451E+00"),
                                  wide("-1.0000000000000001E+20")};
    int unit = 31;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.label);
        reset_results_tables();
        SET_UP_ARRAY_SLOTS(99);
        // The model database has to be open before the first read, because the header met there
        // creates its group in it.
        open_qin();
        open_copy(unit++, DATA + "R1.QIF", true);
        // The "FORMAT24" line is delivered as a record of its own without words, under status
        // 7354, so the caller sees the change of width.
        const Got f = next(reader.next);
        EXPECT_EQ(f.name, "FORMAT24");
        EXPECT_EQ(f.nw, 0);
        EXPECT_EQ(f.ierr, 7354);
        // The group exists although no call has delivered its header: headers are acted on inside
        // the read and the reader goes on to the next record.
        const DataGroupEntry g = group("WIDEGRP");
        EXPECT_EQ(g.NRTAB, 202);
        EXPECT_EQ(g.NWALL, 2);
        EXPECT_EQ(g.NWALL2, 3);
        EXPECT_EQ(g.IFTAB, 1);
        // Both widths are covered in one run: the 17-digit values of WIDEGRP are read at 24
        // characters, and GCOORD and "IEND" follow in the same file. The word count of "IEND" is
        // its value, 1 here and 0 in T1.FEM.
        expect_records(reader.next, {{"WIDEGRP", 6, 0, rec1},
                                     {"WIDEGRP", 6, 0, rec2},
                                     {"GCOORD", 5, 7309, {5, 4, 1, 2, 3}},
                                     {"IEND", 1, 7302, {1}}});
        EXPECT_EQ(input().width, 16);
    }
}

// R1.QIU, written by gfortran: the record size is taken from "IRECSIZE"; the long record comes in
// its records; the load record's last continuation record is padded with zeros.
TEST_F(SequentialReaders, UnformattedFileOfGfortran) {
    std::vector<float> a(3000);
    a[0] = 3000.0f;
    a[1] = 1.0f;
    // Every value is a multiple of 1/8 and small enough for a float to hold exactly, so the
    // Fortran program and this loop must arrive at the same bits.
    for (int i = 3; i <= 3000; ++i) a[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) * 0.125f - 37.5f;
    const std::vector<std::string> date = {"FIRST DATE LINE OF THE UNFORMATTED FILE",
                                           "SECOND DATE LINE, SEVENTY-TWO CHARACTERS WIDE ......................END"};
    // Two text lines of 19 words after five leading words give 5 + 2 * 19 = 43.
    std::vector<float> d{43, 1, 0, 2, 72};
    for (const auto& l : date) d = cat(d, packed(pad72(l)));
    // The count 13 stands for itself and three physical records of four words. The last two zeros
    // are the padding of the third, which the reader cannot tell from data and therefore delivers.
    const std::vector<float> b{13, 1, 0, 0, 0, 7, 2.5f, -3.25f, 1.0e-3f, 4.0e5f, -0.0625f, 0, 0};
    int unit = 31;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.label);
        reset_results_tables();
        open_copy(unit++, DATA + "R1.QIU", false);
        const Got n = next(reader.next);
        EXPECT_EQ(n.name, "GNODE");
        // The size is known once the first ordinary record has been delivered: "IRECSIZE" is taken
        // in during that call and not handed to the caller.
        EXPECT_EQ(input().record_size, 1024);
        EXPECT_EQ(bits_of(n.w), bits_of({5, 17, 3, 6, 123456}));
        const Got dt = next(reader.next);
        EXPECT_EQ(dt.nw, 43);
        EXPECT_EQ(bits_of(dt.w), bits_of(d));
        const Got m = next(reader.next, 1028);
        EXPECT_EQ(m.name, "AMATRIX");
        EXPECT_EQ(m.ierr, 7304);
        EXPECT_EQ(m.nw, 1028);
        // The buffer is large enough for all that is left, so one call collects 3000 - 1028 = 1972
        // words across several physical records.
        const Got r = rest(reader.rest, "AMATRIX", 3000);
        EXPECT_EQ(r.nw, 1972);
        EXPECT_EQ(bits_of(cat(m.w, r.w)), bits_of(a));
        expect_records(reader.next, {{"BELOAD1", 13, 7309, b}, {"IEND", 0, 7301, {}}});
    }
}

TEST(SequentialFixtures, UnformattedFileIsWhatGfortranWrites) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    fio_test::TempDir tmp;
    ASSERT_TRUE(tmp.ok());
    const std::string exe = tmp.file("r1_qiu");
    ASSERT_EQ(std::system((gfortran + " -o " + exe + " " + DATA + "r1_qiu.f90 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((exe + " " + tmp.file("")).c_str()), 0);
    EXPECT_EQ(fio_test::slurp(tmp.file("R1.QIU")), fio_test::slurp(DATA + "R1.QIU"));
}

}  // namespace

namespace {

// Lays out one line of the 16-column format: the name filled with blanks to 8 columns, each value
// set to the right of its 16. A name over 8 or a value over 16 characters must not be passed, as
// the unsigned subtraction would wrap to a huge count.
std::string line16(const char* name, std::vector<const char*> values) {
    std::string s = std::string(name) + std::string(8 - std::string(name).size(), ' ');
    for (const char* v : values) s += std::string(16 - std::string(v).size(), ' ') + v;
    return s + "\n";
}
// A blank name marks the line as a continuation of the record above it.
std::string more16(std::vector<const char*> values) { return line16("", values); }

// Builds the expected line from IOSTAT_TEXT itself, so the tests do not depend on the wording of
// the message.
std::string iostat_line(int ios) {
    tuvel::FText<72> text;
    IOSTAT_TEXT(ios, text);
    return ("     " + text.trimmed());
}

// Damaged files give a status and their lines, never a crash or a hang.
TEST_F(SequentialReaders, DamagedFiles) {
    // Promises 50 words but holds five lines of four, 20 in all, so the file ends in the middle of
    // the record.
    std::string amatrix50 = line16("AMATRIX", {"5.00000000E+01", "1.00000000E+00", "3.0", "4.0"});
    for (int k = 0; k < 4; ++k) amatrix50 += more16({"1.0", "2.0", "3.0", "4.0"});
    // Announces five text lines and supplies two.
    const std::string text5 = line16("TEXT", {"1.0", "0.0", "5.0", "72.0"}) + text_line(1) + "\n" + text_line(2) + "\n";
    const std::string t1 = fio_test::slurp(DATA + "T1.FEM");
    const std::string qiu = fio_test::slurp(DATA + "R1.QIU");
    // Several cases turn on how a number is read. The third value of TDNODE is 100 times the lines
    // plus the characters per line: 180 is one line of 80, beyond the 64 allowed, while 99964 is
    // 999 lines of 64, where the width passes and the total size does not. 3.0E+38 fits a float
    // but no integer, and 1.0E+39 does not even fit a float.
    const struct Case {
        const char* label;
        std::string bytes;
        bool formatted;
        int ierr;
        std::vector<std::string> lines;   // the first lines on the print unit
    } cases[] = {
        {"letters in a number field", "GNODE     1.00000000E+00ABC\n", true, -7326,
         {"     Error reading formatted results file.", "     Fortran I/O Status value:    64 Unit  31", iostat_line(64),
          " *** ERROR RETURN FROM GREC73, ERROR FLAG = -7326"}},
        {"unformatted read as formatted", qiu, true, -7326, {"     Error reading formatted results file."}},
        {"formatted read as unformatted", t1, false, -7327, {"     Error reading unformatted results file."}},
        {"header beyond the buffer", line16("XGROUP", {"-1.00000000E+09", "1.0", "1.0", "1.0"}), true, -7326,
         {"     Error reading formatted results file.", " *** ERROR: RBUF exceeds its limit of 1100 words"}},
        {"TD line of 80 characters", line16("TDNODE", {"4.0", "1.0", "1.80000000E+02", "0.0"}), true, -7326,
         {"     Error reading formatted results file.", " *** ERROR: TD line buffer exceeds its limit of 64 characters"}},
        {"TD of 999 name lines", line16("TDNODE", {"4.0", "1.0", "9.99640000E+04", "0.0"}), true, -7326,
         {"     Error reading formatted results file.", " *** ERROR: RBUF exceeds its limit of 1100 words"}},
        {"length-prefixed record ends early", amatrix50, true, -7326,
         {"     Error reading formatted results file.", "     Fortran I/O Status value:    -1 Unit  31", iostat_line(-1)}},
        {"text record ends early", text5, true, -7326, {"     Error reading formatted results file."}},
        {"counted record of negative size", line16("BNWALO", {"1.0", "0.0", "2.0", "-3.0"}), true, -7326,
         {"     Error reading formatted results file.", " *** ERROR: count out of range in record BNWALO"}},
        {"length beyond the integers", line16("AMATRIX", {"3.00000000E+38", "1.0", "0.0", "0.0"}), true, -7326,
         {"     Error reading formatted results file.", " *** ERROR: count out of range in record AMATRIX"}},
        {"header count beyond the integers", line16("MYGRP", {"-3.00000000E+20", "1.00000000E+00", "1.0", "1.0"}), true,
         -7326, {"     Error reading formatted results file.", " *** ERROR: count out of range in record MYGRP"}},
        {"overflow in a continuation", line16("AMATRIX", {"8.0", "1.0", "1.0", "1.0"}) + more16({"1.0E+39", "1.0"}), true,
         -7326,
         {"     Overflow or Underflow occurred when reading formatted results file.", "     Fortran I/O Status value:",
          "     Error reading formatted results file."}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A reader that hangs would be ended by the alarm signal after 20 seconds. Each case sets
        // the alarm anew, so the time is counted per case.
        alarm(20);
        reset_results_tables();
        const std::string file = path("damaged" + std::to_string(++k));
        fio_test::spit(file, c.bytes);
        open_input(31, file, c.formatted);
        // Drops what opening the file printed; the expected lines begin with those of the read.
        iw_lines();
        const Got g = next(GREC73);
        EXPECT_EQ(g.ierr, c.ierr);
        const auto lines = iw_lines();
        // Stops the test before the loop below could index past the lines that were printed.
        ASSERT_GE(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]) << i;
        // The expected messages name unit 31, so every case must use it, and it has to be closed
        // before the next case opens it. Clearing the list keeps later code from closing it again.
        for (int u : units) fio::close_unit(u);
        units.clear();
    }
}

// An underflow in a continuation is read as zero: the lines, the status unchanged. The copy
// routine's reader reports a read error without the unit and without the error-return line.
TEST_F(SequentialReaders, UnderflowAndTheCopyReadersErrorLines) {
    // 1.0E-50 is below the smallest single-precision number. It becomes the 0 in the fifth word,
    // and the values after it on the line are still read.
    open_text_input(31, "under", line16("AMATRIX", {"8.0", "1.0", "1.0", "1.0"}) + more16({"1.0E-50", "2.0", "3.0", "4.0"}));
    const Got g = next(GREC73_R);
    EXPECT_EQ(g.ierr, 7309);
    EXPECT_EQ(bits_of(g.w), bits_of({8, 1, 1, 1, 0, 2, 3, 4}));
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Overflow or Underflow occurred when reading formatted results file.",
                                                    "     Fortran I/O Status value:"}));
    open_text_input(32, "letters", "GNODE     1.00000000E+00ABC\n");
    EXPECT_EQ(next(GREC73_R).ierr, -7326);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Error reading formatted results file.",
                                                    "     Fortran I/O Status value:    64", iostat_line(64)}));
    // A header count beyond the integers, in the copy routine's reader too.
    open_text_input(33, "header", line16("MYGRP", {"-3.00000000E+20", "1.00000000E+00", "1.0", "1.0"}));
    EXPECT_EQ(next(GREC73_R).ierr, -7326);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Error reading formatted results file.",
                                                    " *** ERROR: count out of range in record MYGRP"}));
}

// An unformatted length-prefixed record without a record size: cut at the buffer, then its rest
// cannot be told from the next record and is refused.
TEST_F(SequentialReaders, UnformattedRecordWithoutRecordSize) {
    ASSERT_EQ(open_sequential(31, path("nosize.qiu"), false), 0);
    const tuvel::FText<8> blank("");
    // The first word promises 20: this record carries four and the loop adds four more of four
    // each. No "IRECSIZE" record is written, which leaves the reader without a record size.
    ASSERT_EQ(fio::write_unf(31, {fio::Item(tuvel::FText<8>("AMATRIX")), fio::Item(std::vector<float>{20, 1, 2, 3})}), 0);
    for (int k = 0; k < 4; ++k)
        ASSERT_EQ(fio::write_unf(31, {fio::Item(blank), fio::Item(std::vector<float>{4.0f + k, 5, 6, 7})}), 0);
    fio::close_unit(31);
    open_input(31, path("nosize.qiu"), false);
    const Got g = next(GREC73, 12);
    EXPECT_EQ(g.ierr, 7304);
    EXPECT_EQ(g.nw, 12);
    // The buffer of 12 words takes exactly three physical records. The loop varies their first
    // word, so the 4 and the second 5 show that two different continuation records were read in
    // order.
    EXPECT_EQ(bits_of(g.w), bits_of({20, 1, 2, 3, 4, 5, 6, 7, 5, 5, 6, 7}));
    iw_lines();
    EXPECT_EQ(rest(GREM73, "AMATRIX", 100).ierr, -7327);
    EXPECT_EQ(iw_lines()[0], "     Error reading unformatted results file.");
}

// The routines of direct-access files refuse a sequential input; the rewind does nothing there.
TEST_F(SequentialReaders, DirectAccessRoutinesOnASequentialInput) {
    open_text_input(31, "seq", fio_test::slurp(DATA + "T1.FEM"));
    std::vector<float> buf(10);
    int nwg = 0, ierr = 0;
    const std::vector<int> ref{1};
    // The message ends with the kind of the file, here FORMATTED, directly after the full stop;
    // the freed entry at the end of this test has none, and its message stops there.
    GRES73("GNODE", nwg, ref, 1, buf, 10, ierr);
    EXPECT_EQ(ierr, -7308);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Impossible file type for operation.FORMATTED",
                                                    " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7308"}));
    tuvel::FText<8> tname;
    std::vector<tuvel::FText<72>> text(2);
    int nname = 0, nlin = 0;
    GTXT73("DATE", ref, 0, tname, nname, 2, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, -7308);
    EXPECT_EQ(iw_lines().back(), " *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7308");
    // Filled with values other than zero beforehand, so the 0 expected in nrec below proves that
    // the refused call cleared it.
    int nrec = 5, nref = 0;
    std::vector<int> maxref(3, 9);
    GNRC73("GNODE", nrec, maxref, nref, ierr);
    EXPECT_EQ(ierr, -7308);
    EXPECT_EQ(nrec, 0);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{" *** ERROR GNRC73, FLAG= -7308 Impossible file type for operation."});
    REWIND_DATA_GROUP("GNODE", 1, ierr);
    EXPECT_EQ(ierr, 0);
    // Getting the first record of the file also shows that none of the refused calls before it
    // consumed anything.
    EXPECT_EQ(next(GREC73).name, "IDENT") << "the file's position stays";

    // A freed entry has no kind.
    RESULT_FILE_TABLE.input_entry()->release();
    EXPECT_EQ(next(GREC73_R).ierr, -7308);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Impossible file type for operation.",
                                                    " *** ERROR RETURN FROM GREC73_R, ERROR FLAG = -7308"}));
}

// A negative first value: a header for GREC73 always; for the copy routine's reader on a
// formatted file only when the group is not open or not of an ordinary class.
TEST_F(SequentialReaders, NegativeFirstValues) {
    open_qin();
    const std::vector<int> sizes{5, 0, 0};
    int ierr = 0;
    // Opens GCOORD as an ordinary group with a first size of 5. That is the condition under which
    // GREC73_R takes a negative first value as data, and the 5 is what the header later enlarges.
    PTAB73("GCOORD", sizes, 21, ierr);
    ASSERT_EQ(ierr, 0);
    const std::string text = line16("GCOORD", {"-2.0", "7.0", "0.0", "0.0"}) + line16("IEND", {"1.0"});
    open_text_input(31, "neg1", text);
    const Got r = next(GREC73_R);
    EXPECT_EQ(r.name, "GCOORD");
    // The -2 is delivered as an ordinary value, with the count 5 put in front of the four numbers
    // of the line.
    EXPECT_EQ(bits_of(r.w), bits_of({5, -2, 7, 0, 0}));
    open_text_input(32, "neg2", text);
    const Got h = next(GREC73);
    // GREC73 takes the same line as a header and reads on within the call, so the caller receives
    // the "IEND" that follows.
    EXPECT_EQ(h.ierr, 7302) << "the header was passed over";
    EXPECT_EQ(group("GCOORD").NWALL, 7) << "and enlarged the table";
}

// A trace line of each reader.
TEST_F(SequentialReaders, TraceLines) {
    open_text_input(31, "trace", line16("GCOORD", {"1.0", "2.0", "3.0", "4.0"}) + line16("IEND", {"1.0"}));
    DATA_GROUP_TABLE.IPRINT = 2;
    // GREC73 finds the end of GCOORD by reading the "IEND" line, and GREC73_R then delivers that
    // line: the two readers share what is held of the input. The trace line comes before the line
    // about the end.
    next(GREC73);
    next(GREC73_R);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     GREC73, IDGR: GCOORD", "     GREC73_R, IDGR: IEND",
                                                    "     End of superelement results."}));
}

}  // namespace
