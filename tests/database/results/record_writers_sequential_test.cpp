// The record writers on sequential interface files, byte for byte against the files that
// data/golden_records.f90 writes with gfortran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "record_fixture.hpp"

using namespace results_test;

namespace {

using Writer = std::function<void(std::string_view, int, std::span<float>, int&, int&)>;

// One writer call and its expected outcome. NW is the length announced and NWMAX the words on
// offer, so the two may differ from each other and from the size of record.
struct Step {
    const char* name;
    std::vector<float> record;
    int NW;
    int NWMAX;
    int status;        // expected IERR
    int nwmax_out;     // expected NWMAX afterwards
};

// The records of the golden files, in their order.
std::vector<Step> formatted_steps() {
    // The buffer has twenty words while the step announces NW = 1; NWMAX must still come back as
    // 20.
    std::vector<float> format16(20, 0.0f);
    format16[0] = 16.8f;
    return {
        {"GCOORD", r10(), 10, 10, 0, 10},
        {"GCOORD", r10(), 10, 7, 7304, 5},
        {"GCOORD", r5(), 5, 5, 0, 5},
        {"HIERARCH", h11(), 11, 11, 0, 11},
        {"IEND", {1, 0, 0, 0}, 4, 4, 0, 4},
        {"FORMAT16", format16, 1, 20, 0, 20},
        {"DATE", date_record(), 81, 81, 0, 81},
        {"TDNODE", td_record(), 20, 20, 0, 20},
        {"TEXT", text_record(), 100, 30, 7304, 24},
    };
}

// IRECSIZE leads because it sets the record size that the later records are split by; CPDATA, with
// 3000 words, is longer than the 1024 set. A GCOORD offered with 7 words is cut to 5, the largest
// 4k + 1 that fits. FORMAT24 carries 24.16, which gives 24 whether rounded or truncated, so both
// writers end at the same width.
std::vector<Step> unformatted_steps() {
    std::vector<float> format16(20, 0.0f);
    format16[0] = 16.8f;
    return {
        {"IRECSIZE", {2, 1024, 0, 0}, 4, 4, 0, 4},
        {"GCOORD", r10(), 10, 10, 0, 10},
        {"GCOORD", r10(), 10, 7, 7304, 5},
        {"GCOORD", r5(), 5, 5, 0, 5},
        {"HIERARCH", h11(), 11, 11, 0, 11},
        {"CPDATA", c3000(), 3000, 3000, 0, 3000},
        {"IEND", {1, 0, 0, 0}, 4, 4, 0, 4},
        {"FORMAT16", format16, 1, 20, 0, 20},
        {"DATE", date_record(), 81, 81, 0, 81},
        {"TDNODE", td_record(), 20, 20, 0, 20},
        {"FORMAT24", {2, 24.16f, 0, 0}, 4, 4, 0, 4},
        {"TEXT", text_record(), 100, 30, 7304, 24},
    };
}

// The label also goes into the output file's name, which keeps the writers' files apart.
struct WriterCase {
    const char* label;
    Writer write;
};
const WriterCase kWriters[] = {{"PRES73", PRES73}, {"PRES73_R", PRES73_R}};

class SequentialWriters : public ResultsLayer {
protected:
    // Selects the output once and then writes the steps in order, since widths, record size and
    // held text carry over from one record to the next. Each record is copied because the writers
    // take a mutable span. The checks are EXPECTs, so one wrong status does not hide the results
    // of the steps after it.
    void run(const Writer& write, const char* kind, int unit, const std::vector<Step>& steps) {
        select_sequential_output(kind, unit);
        for (const Step& s : steps) {
            std::vector<float> rec = s.record;
            int nwmax = s.NWMAX, ierr = -99;
            write(s.name, s.NW, rec, nwmax, ierr);
            EXPECT_EQ(ierr, s.status) << s.name;
            EXPECT_EQ(nwmax, s.nwmax_out) << s.name;
        }
    }
};

TEST_F(SequentialWriters, FormattedRecordsAreGfortransLines) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.label);
        const std::string path = dir.file(std::string(w.label) + ".qif");
        ASSERT_EQ(open_sequential(41, path, true), 0);
        run(w.write, "FORMATTED", 41, formatted_steps());
        // The cut text record keeps its next line and its number of lines for the extender.
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(3), 2.0f);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(4), 5.0f);
        // Closing first brings buffered output to the disk, so that the comparison sees the whole
        // file.
        fio::close_unit(41);
        EXPECT_EQ(fio_test::slurp(path), fio_test::slurp(GOLDEN + "records.qif"));
    }
}

TEST_F(SequentialWriters, UnformattedRecordsAreGfortransRecords) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.label);
        const std::string path = dir.file(std::string(w.label) + ".qiu");
        ASSERT_EQ(open_sequential(42, path, false), 0);
        run(w.write, "UNFORMATTED", 42, unformatted_steps());
        const ResultFileEntry& out = RESULT_FILE_TABLE.entry(1);
        // The size comes from word 2 of the IRECSIZE record.
        EXPECT_EQ(out.record_size, 1024);
        // Of the two FORMAT records written, the later one, FORMAT24, decides the width.
        EXPECT_EQ(out.width, 24);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(3), 2.0f);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(4), 5.0f);
        fio::close_unit(42);
        EXPECT_EQ(fio_test::slurp(path), fio_test::slurp(GOLDEN + "records.qiu"));
    }
}

// A double-precision group declared on a formatted file switches it to width 24; the records
// that follow are written with E24.16, whatever their group's precision.
TEST_F(SequentialWriters, RecordsAfterDoublePrecisionDeclarationUseWidth24) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.label);
        const std::string path = dir.file(std::string(w.label) + "24.qif");
        ASSERT_EQ(open_sequential(43, path, true), 0);
        select_sequential_output("FORMATTED", 43);
        int ierr = 0;
        const int sizes[3] = {3, 4, 0};
        PTAB73("TABLE222", sizes, 222, ierr);
        ASSERT_EQ(ierr, 0);
        // The declaration alone must have switched the width, before any record is written.
        ASSERT_EQ(RESULT_FILE_TABLE.entry(1).width, 24);
        // The unit stays open for the record below, so a flush is needed for the file size to
        // count the whole header.
        fio::flush_unit(43);
        const std::size_t header_bytes = fio_test::slurp(path).size();
        std::vector<float> rec{6.0f, 0.1f, 1.0f, 2.0f, 3.0e10f, r10()[9]};
        int nwmax = 6;
        w.write("GCOORD", 6, rec, nwmax, ierr);
        EXPECT_EQ(ierr, 0);
        fio::close_unit(43);
        // Skips the declaration's bytes, because the golden file holds the record alone.
        EXPECT_EQ(fio_test::slurp(path).substr(header_bytes), fio_test::slurp(GOLDEN + "width24.qif"));
    }
}

// The writers part where the Parts say: the name slot after "IEND", and the width taken from a
// "FORMAT..." record (rounded on both kinds, or truncated on unformatted files only).
TEST_F(SequentialWriters, WhereTheTwoWritersDiffer) {
    // Each case starts from a reset table, so a width of 0 afterwards means that the writer did
    // not touch it, and an empty slot that the name was not kept.
    struct Case {
        const char* writer;
        const char* kind;
        const char* name;
        float word2;
        int width;          // width afterwards (starting from 0)
        const char* slot;   // name slot afterwards
    } cases[] = {
        {"PRES73", "FORMATTED", "FORMAT24", 24.16f, 24, "FORMAT24"},
        {"PRES73_R", "FORMATTED", "FORMAT24", 24.16f, 0, "FORMAT24"},
        {"PRES73", "UNFORMATTED", "FORMAT16", 16.8f, 17, "FORMAT16"},
        {"PRES73_R", "UNFORMATTED", "FORMAT16", 16.8f, 16, "FORMAT16"},
        {"PRES73", "FORMATTED", "IEND", 0.0f, 0, "IEND"},
        {"PRES73_R", "FORMATTED", "IEND", 0.0f, 0, ""},
        {"PRES73", "UNFORMATTED", "IEND", 0.0f, 0, "IEND"},
        {"PRES73_R", "UNFORMATTED", "IEND", 0.0f, 0, ""},
    };
    // Raised before use, so the cases run on units 51 onwards, each with a file of its own.
    int unit = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.writer) + " " + c.kind + " " + c.name);
        const bool formatted = std::string_view(c.kind) == "FORMATTED";
        ++unit;
        ASSERT_EQ(open_sequential(unit, dir.file("w" + std::to_string(unit)), formatted), 0);
        // Has to come before the selection, which fills the output entry again; the other way
        // round the writer would find no output.
        RESULT_FILE_TABLE.reset();
        select_sequential_output(c.kind, unit);
        // Word 2 carries the width under test. NW is 2, so the two zeros only fill up the four
        // words on offer.
        std::vector<float> rec{2.0f, c.word2, 0.0f, 0.0f};
        int nwmax = 4, ierr = -1;
        (std::string_view(c.writer) == "PRES73" ? PRES73 : PRES73_R)(c.name, 2, rec, nwmax, ierr);
        EXPECT_EQ(ierr, 0);
        // 16.8 separates the two rules: rounding gives 17, truncation 16.
        EXPECT_EQ(RESULT_FILE_TABLE.entry(1).width, c.width);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(1).record_name.trimmed(), c.slot);
        fio::close_unit(unit);
    }
}

// The data files hold what gfortran writes with the program beside them.
TEST(GoldenRecords, AreWhatGfortranWrites) {
    // Without a compiler the test is skipped, not failed; the golden files are then used as they
    // stand.
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    fio_test::TempDir tmp;
    ASSERT_TRUE(tmp.ok());
    const std::string exe = tmp.file("golden_records");
    const std::string src = std::string(TUVEL_TEST_DATA_DIR) + "/database/results/data/golden_records.f90";
    // The compiler's messages are discarded, so a failure here shows just the exit status.
    ASSERT_EQ(std::system((gfortran + " -o " + exe + " " + src + " 2>/dev/null").c_str()), 0);
    // The program gets the temporary directory as its argument, so the stored golden files are not
    // overwritten.
    ASSERT_EQ(std::system((exe + " " + tmp.file("")).c_str()), 0);
    // The extend files are regenerated and compared as well, though the tests above read only the
    // other three. A change to the Fortran program needs all five renewed.
    for (const char* f : {"records.qif", "records.qiu", "width24.qif", "extend.qif", "extend.qiu"})
        EXPECT_EQ(fio_test::slurp(tmp.file(f)), fio_test::slurp(GOLDEN + f)) << f;
}

}  // namespace

namespace {

// Records that the writers refuse or cut, each on a fresh file: the status, NWMAX afterwards, the
// bytes on the file and the first message line.
TEST_F(SequentialWriters, RefusedAndCutRecords) {
    std::vector<float> td_wide = td_record();
    td_wide[3] = 165.0f;   // text lines of 65 characters
    // An ordinary TDNODE record; its case fails because NWMAX is 6, not because of its contents.
    std::vector<float> td_short = td_record();
    // A width or record size given here is put straight into the output entry. An action other
    // than "" reopens the unit with that access. In the refused cases NWMAX comes back unchanged
    // and the file stays at 0 bytes.
    struct Case {
        const char* label;
        bool formatted;
        const char* name;
        std::vector<float> record;
        int NW, NWMAX;
        int width, record_size;
        const char* action;
        int status, nwmax_out;
        std::size_t bytes;        // file size afterwards
        const char* message;      // first line on the print unit ("" none)
    } cases[] = {
        // A cut at a multiple of four takes the largest 4k + 1 words, not a word past the array.
        {"cut 4k+1 formatted", true, "GCOORD", r10(), 10, 8, 0, 0, "", 7304, 5, 73, ""},
        {"cut 4k+1 unformatted", false, "GCOORD", r10(), 10, 8, 0, 1024, "", 7304, 5, 32, ""},
        {"width 17", true, "GCOORD", r10(), 10, 10, 17, 0, "", -7316, 10, 0, "     Error writing to formatted results file."},
        {"no record size", false, "HIERARCH", h11(), 11, 11, 0, 0, "", -7317, 11, 0,
         "     Error writing to unformatted results file."},
        {"TD lines over 64", true, "TDNODE", td_wide, 20, 20, 0, 0, "", -1, 20, 0,
         " *** ERROR: TD line buffer exceeds its limit of 64 characters"},
        {"TD names past NWMAX", false, "TDNODE", td_short, 20, 6, 0, 1024, "", -1, 6, 0,
         " *** ERROR: RECORD exceeds its limit of 6 words"},
        {"formatted on READ unit", true, "GCOORD", r10(), 10, 10, 0, 0, "READ", -7316, 10, 0,
         "     Error writing to formatted results file."},
        {"unformatted on READ unit", false, "GCOORD", r10(), 10, 10, 0, 1024, "READ", -7317, 10, 0,
         "     Error writing to unformatted results file."},
    };
    int unit = 60;
    // Not const, because PRES73 takes the case's record as a mutable span.
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++unit;
        const std::string path = dir.file("r" + std::to_string(unit));
        ASSERT_EQ(open_sequential(unit, path, c.formatted), 0);
        // The file has to exist before it can be opened as OLD for reading, so it is created by
        // open_sequential, closed and opened again.
        if (*c.action) {
            fio::close_unit(unit);
            fio::OpenOptions o;
            o.file = path;
            o.status = "OLD";
            o.form = c.formatted ? "FORMATTED" : "UNFORMATTED";
            o.action = c.action;
            ASSERT_EQ(fio::open_unit(unit, o), 0);
        }
        RESULT_FILE_TABLE.reset();
        select_sequential_output(c.formatted ? "FORMATTED" : "UNFORMATTED", unit);
        // Set after the reset and the selection, so that neither can replace the values of the
        // case.
        RESULT_FILE_TABLE.entry(1).width = c.width;
        RESULT_FILE_TABLE.entry(1).record_size = c.record_size;
        // Empties the print unit, so that the lines read later belong to this case alone.
        iw_lines();
        int nwmax = c.NWMAX, ierr = 0;
        PRES73(c.name, c.NW, c.record, nwmax, ierr);
        EXPECT_EQ(ierr, c.status);
        EXPECT_EQ(nwmax, c.nwmax_out);
        fio::close_unit(unit);
        EXPECT_EQ(fio_test::slurp(path).size(), c.bytes);
        const auto lines = iw_lines();
        // An empty message means that nothing at all may be printed: a cut record is reported by
        // its status 7304 only.
        if (*c.message) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], c.message);
            // On a read-only unit the Fortran status follows as the second line.
            if (*c.action) {
                EXPECT_EQ(lines[1], "     Fortran I/O Status value:    47");
            }
            // Pads the status to six columns: -7316 gets one blank, -1 gets four. The error-return
            // line is next to last, after whatever lines the failure itself printed.
            EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM PRES73, ERROR FLAG =" +
                                                   std::to_string(c.status).insert(0, 6 - std::to_string(c.status).size(), ' ') +
                                                   "     0");
            // Compares the fixed 31 characters only, since the group name and references after
            // them vary by case.
            EXPECT_EQ(lines.back().substr(0, 31), "     Pointer table error. IDGR:");
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// A text record of two or more references has no formatted form; a type code the layer does not
// know is refused rather than written as nothing.
TEST_F(SequentialWriters, TypesWithoutALayoutAreRefused) {
    ASSERT_EQ(open_sequential(70, dir.file("t.qif"), true), 0);
    select_sequential_output("FORMATTED", 70);
    for (int type : {42, 61, 14}) {
        SCOPED_TRACE(type);
        // Removes the ODDGROUP of the previous round, so that the group is made anew with the type
        // under test.
        DATA_GROUP_TABLE.reset();
        add_group("ODDGROUP", 70, type);
        std::vector<float> rec{5, 1, 2, 3, 4};
        int nwmax = 5, ierr = 0;
        PRES73("ODDGROUP", 5, rec, nwmax, ierr);
        EXPECT_EQ(ierr, -7339);
        // Reading the lines also clears them, so the next type finds its own message at index 0.
        EXPECT_EQ(iw_lines()[0], "     Impossible data group type. IDGR: ODDGROUP");
    }
    fio::close_unit(70);
    // After three refusals the file must still be empty: a type is rejected before anything is
    // written.
    EXPECT_EQ(fio_test::slurp(dir.file("t.qif")), "");
}

// Nothing has been selected for output, so the writer has no file type to go by and must return
// -7308.
TEST_F(SequentialWriters, NoOutputFileIsAnImpossibleFileType) {
    std::vector<float> rec{5, 1, 2, 3, 4};
    int nwmax = 5, ierr = 0;
    PRES73_R("GCOORD", 5, rec, nwmax, ierr);
    EXPECT_EQ(ierr, -7308);
    const auto lines = iw_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     Impossible file type.");
    // The line names PRES73 although PRES73_R was called; both writers report under that name.
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM PRES73, ERROR FLAG = -7308     0");
}

}  // namespace
