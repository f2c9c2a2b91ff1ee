// Results files: selection of the current files, the open of a direct-access results file and the
// close of all results files.
#include "database/results/result_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "platform/fortran_io.hpp"
#include "record_fixture.hpp"
#include "results_fixture.hpp"
#include "model/windup.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

namespace {

using results_test::ResultsLayer;
using results_test::StartedLayer;

int select(int in, const char* ckin, int out, const char* ckout, int iprint) {
    int ierr = -99;
    SELECT_RESULT_FILES(in, ckin, out, ckout, iprint, ierr);
    return ierr;
}

TEST_F(ResultsLayer, SequentialSelectionReleaseAndTheTenEntries) {
    RESULT_FILE_TABLE.entry(4).file = 77;   // left over from nowhere: the first call frees every entry
    EXPECT_EQ(select(12, "FORMATTED", 13, "UNFORMATTED", 1), 0);
    for (int i = 3; i <= MAX_RESULT_FILES; ++i) {
        EXPECT_TRUE(RESULT_FILE_TABLE.entry(i).is_free()) << i;
        EXPECT_EQ(RESULT_FILE_TABLE.entry(i).selected_ref, -1) << i;
    }
    const ResultFileEntry& in = *RESULT_FILE_TABLE.input_entry();
    const ResultFileEntry& out = *RESULT_FILE_TABLE.output_entry();
    EXPECT_EQ(in.file, 12);
    EXPECT_EQ(in.kind.trimmed(), "FORMATTED");
    EXPECT_EQ(in.record_name.trimmed(), "");
    EXPECT_EQ(out.file, 13);
    EXPECT_EQ(out.record_size, 1024);
    EXPECT_EQ(DATA_GROUP_TABLE.internal_slot, 0) << "set up only with a direct-access file";
    const std::vector<std::string> lines = {"     Input  result file is FORMATTED   Fortran unit  12",
                                            "     Output result file is UNFORMATTED Fortran unit  13"};
    EXPECT_EQ(iw_lines(), lines);

    // The same call again changes nothing and prints only the trace of print switch 3.
    RESULT_FILE_TABLE.entry(1).record_name = "GNODE";
    EXPECT_EQ(select(12, "FORMATTED", 13, "UNFORMATTED", 3), 0);
    EXPECT_EQ(RESULT_FILE_TABLE.entry(1).record_name.trimmed(), "GNODE");
    const std::vector<std::string> trace = {"     Maintenance file is fortran unit  77 Printswitch   3",
                                            "     Input  result file is FORMATTED   Fortran unit  12",
                                            "     Output result file is UNFORMATTED Fortran unit  13"};
    EXPECT_EQ(iw_lines(), trace);

    int in_no = 0, out_no = 0, ierr = 0;
    SELECT_RESULT_FILES(in_no, "CURRENT", out_no, "CURRENT", 0, ierr);
    EXPECT_EQ(in_no, 12);
    EXPECT_EQ(out_no, 13);

    // A negative number frees the entry; another text forgets the side's file but keeps the index.
    EXPECT_EQ(select(-12, "FORMATTED", 0, "NONE", 0), 0);
    EXPECT_EQ(RESULT_FILE_TABLE.input, 0);
    EXPECT_TRUE(RESULT_FILE_TABLE.entry(1).is_free());
    EXPECT_EQ(RESULT_FILE_TABLE.output, 2);
    EXPECT_TRUE(RESULT_FILE_TABLE.entry(2).is_free());
    EXPECT_EQ(CURRENT_OUTPUT_FILE_NUMBER(), 0);

    // Ten entries in use: an eleventh file is refused on the input side, the output side untouched.
    // The tenth file takes the last entry; the output side's search then finds none free.
    for (int u = 21; u <= 30; ++u) {
        EXPECT_EQ(select(u, "FORMATTED", 0, "DEFAULT", 0), u < 30 ? 0 : 7399) << u;
        EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), u);
    }
    const ResultFileTableBlock before = RESULT_FILE_TABLE;
    EXPECT_EQ(select(31, "FORMATTED", 40, "FORMATTED", 0), 7399);
    EXPECT_EQ(RESULT_FILE_TABLE.input, before.input);
    EXPECT_EQ(RESULT_FILE_TABLE.output, before.output);
    for (int i = 1; i <= MAX_RESULT_FILES; ++i) EXPECT_EQ(RESULT_FILE_TABLE.entry(i).file, before.entry(i).file);
    EXPECT_EQ(select(0, "DEFAULT", 40, "FORMATTED", 0), 7399) << "the search comes before the kind";
    EXPECT_TRUE(iw_lines().empty());
}

// An entry taken again for a new file keeps nothing of the file it held before: a width of 24
// left from a file with a "FORMAT24" record would write the next file in 24-character fields.
TEST_F(ResultsLayer, ANewFileStartsWithoutTheStateOfAnEarlierFile) {
    const std::string first = dir.file("first.qif"), second = dir.file("second.qif");
    ASSERT_EQ(results_test::open_sequential(43, first, true), 0);
    ASSERT_EQ(results_test::open_sequential(44, second, true), 0);
    ASSERT_EQ(select(0, "DEFAULT", 43, "FORMATTED", 0), 0);
    std::vector<float> format24{2.0f, 24.16f, 0.0f, 0.0f};
    int nwmax = 4, ierr = -99;
    PRES73("FORMAT24", 4, format24, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(RESULT_FILE_TABLE.output_entry()->width, 24);
    ASSERT_EQ(select(0, "DEFAULT", -43, "FORMATTED", 0), 0);

    ASSERT_EQ(select(0, "DEFAULT", 44, "FORMATTED", 0), 0);
    ASSERT_EQ(RESULT_FILE_TABLE.output, 1) << "the freed entry is taken again";
    std::vector<float> rec{5.0f, 0.1f, 1.0f, 2.0f, 3.0e10f};
    nwmax = 5;
    PRES73("GCOORD", 5, rec, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    fio::close_unit(44);
    fio::close_unit(43);
    EXPECT_EQ(fio_test::slurp(second),
              "GCOORD    1.00000001E-01  1.00000000E+00  2.00000000E+00  3.00000010E+10\n");

    // Every field of an earlier file, on an entry freed by a negative number or forgotten by
    // another kind, is gone when a new file takes the entry on either side.
    const struct {
        const char* what;
        int release_in, release_out;   // the call that gives the entry up
        const char* release_kind;
        bool input;                    // the new file's side
        const char* kind;
        int record_size;               // the new entry's record size
    } cases[] = {
        {"freed, new input", -12, 0, "UNFORMATTED", true, "UNFORMATTED", 0},
        {"forgotten, new input", 0, 0, "NONE", true, "FORMATTED", 0},
        {"freed, new output", -12, 0, "UNFORMATTED", false, "UNFORMATTED", 1024},
        {"forgotten, new output", 0, 0, "NONE", false, "FORMATTED", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RESULT_FILE_TABLE.reset();
        ASSERT_EQ(select(12, "UNFORMATTED", 0, "DEFAULT", 0), 0);
        ResultFileEntry& old = RESULT_FILE_TABLE.entry(1);
        old.record_name = "GNODE";
        old.record_size = 2048;
        old.width = 24;
        old.selected_ref = 3;
        old.ptab_pointer = 1025;
        for (int i = 1; i <= 4; ++i) old.held(i) = old.format24(i) = 7.0f;
        ASSERT_EQ(select(c.release_in, c.release_kind, 0, "DEFAULT", 0), 0);
        ASSERT_TRUE(old.is_free());
        ASSERT_EQ(c.input ? select(15, c.kind, 0, "DEFAULT", 0) : select(0, "DEFAULT", 15, c.kind, 0), 0);
        const ResultFileEntry& e = RESULT_FILE_TABLE.entry(1);
        EXPECT_EQ(c.input ? RESULT_FILE_TABLE.input : RESULT_FILE_TABLE.output, 1);
        EXPECT_EQ(e.file, 15);
        EXPECT_EQ(e.kind.trimmed(), c.kind);
        EXPECT_EQ(e.record_size, c.record_size);
        EXPECT_EQ(e.width, 0);
        EXPECT_EQ(e.selected_ref, -1);
        EXPECT_EQ(e.ptab_pointer, 0);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(e.held(i), 0.0f) << i;
            EXPECT_EQ(e.format24(i), 0.0f) << i;
        }
        if (c.input) {
            EXPECT_EQ(e.record_name.trimmed(), "");
        }
    }
}

TEST_F(StartedLayer, DirectAccessInputWithAndWithoutResultsRecord) {
    EXPECT_EQ(select_input(3, 1), 7341);
    EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), 3);
    EXPECT_EQ(DATA_GROUP_TABLE.internal_slot, 45);
    EXPECT_EQ(DATA_GROUP_TABLE.default_order, 1);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 0);
    const std::vector<std::string> empty = {"     MD-file:    3 is empty.",
                                            "     Input  result file is TEBRIX      MD-file   3"};
    EXPECT_EQ(iw_lines(), empty);

    // "RESULTS" written over the chain's "IEND".
    put_md_words(4, 21, record("RESULTS", {5, 1, 2000, 0, 0}));
    put_md_words(4, 29, record("IEND", {5, 0, 0, 0, 0}));
    EXPECT_EQ(select_input(4, 1), 0);
    const std::vector<std::string> results = {"     MD-file:    4 is direct access Results file.",
                                              "     Input  result file is TEBRIX      MD-file   4"};
    EXPECT_EQ(iw_lines(), results);
    // The output side walks without a status.
    EXPECT_EQ(select_output(3, 0), 0);
}

TEST_F(StartedLayer, ChainWalkGuards) {
    // An "IEXT" that points back, a record that does not move forward, a bad length word.
    const struct {
        const char* what;
        std::vector<int> words;   // written from word 21
        int input_status;
    } cases[] = {
        {"extension back", record("IEXT", {5, 0, 1, 512, 0}), 7341},
        {"no progress", record("JUNK", {-3}), 7341},
        {"length word 0", record("IEND", {0, 0, 0}), 7341},
        {"extension forward", record("IEXT", {5, 0, 2048, 512, 0}), 0},
    };
    for (const auto& c : cases) {
        put_md_words(5, 21, c.words);
        put_md_words(5, 2048, record("RESULTS", {5, 1, 3000, 0, 0}));
        RESULT_FILE_TABLE.reset();
        EXPECT_EQ(select_input(5, 0), c.input_status) << c.what;
        EXPECT_EQ(SAFE.IERR, 0) << c.what;
        EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), 5) << c.what;
        EXPECT_EQ(select_output(5, 0), 0) << c.what;
    }
    // A failed transfer: -7325, the flag reset, the selection made.
    RESULT_FILE_TABLE.reset();
    SAFE.IPSWMD = -1;
    MACL02(6);   // file 6 closed under the table's feet
    SAFE.IERR = 0;
    EXPECT_EQ(select_input(6, 0), -7325);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), 6);
}

TEST_F(StartedLayer, InputOfTheOutputFileCompletesItsTemporaryTables) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("GNODE", none, 31, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(group("GNODE").NWALL, -1);
    const int slot = group("GNODE").IATAB;
    EXPECT_EQ(ARRAY_SLOT_TABLE.owner(slot).trimmed(), "PTAB73");
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(slot).trimmed(), "POINTER TABLE GNODE");

    int in = 2, out = 2;
    SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
    EXPECT_EQ(ierr, 0) << "the entry exists: no chain walk";
    DataGroupEntry g = group("GNODE");
    EXPECT_GE(g.NWALL, 0);
    EXPECT_GT(g.IPHEAD, 0);
    EXPECT_EQ(g.IATAB, 0);
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(slot), 0);
    EXPECT_EQ(md_words(2, g.IPHEAD, 3), name_words("GNODE"));
}

TEST_F(StartedLayer, OpenOfResultsFiles) {
    // A file number beyond the toolkit's list fails before anything is closed.
    tuvel::FText<8> cstat("NEW");
    OPEN73(8, dir.file("").c_str(), "x", ".QIN", cstat);
    EXPECT_EQ(cstat.trimmed(), "ERROR");
    const std::vector<std::string> illegal = {" Error from OPEN73: Could not open file.",
                                              " File name: " + dir.file("") + "x.QIN",
                                              " Illegal MD-file number=    8"};
    EXPECT_EQ(iw_lines(), illegal);

    DATA_GROUP_TABLE.IPRINT = 3;
    SAFE.IPSWMD = 0;   // a file that is not open is not closed first: no line of the close
    MACL02(1);
    iw_lines();
    SAFE.IPSWMD = -1;
    const std::string d = dir.file("");   // ends with "/"
    cstat = "NEW";
    OPEN73(1, d, "t", ".QIN", cstat);
    EXPECT_EQ(cstat.trimmed(), "EMPTY");
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(CURRENT_OUTPUT_FILE_NUMBER(), 1);
    EXPECT_TRUE(CURRENT_OUTPUT_IS("TEBRIX"));
    EXPECT_EQ(DATA_GROUP_TABLE.IPRINT, 0);
    EXPECT_TRUE(std::filesystem::exists(d + "t.QIN"));
    EXPECT_EQ(md_words(1, 9, 3), name_words("FILENAME"));

    // "OLD" of that file: its chain shows no data; a warning, and the file is the current input.
    cstat = "OLD";
    OPEN73(1, d, "t", ".QIN", cstat);
    EXPECT_EQ(cstat.trimmed(), "RESULTS");
    EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), 1);
    const std::vector<std::string> warn = {" Warning from OPEN73: Old file is empty.", " File name: " + d + "t.QIN"};
    EXPECT_EQ(iw_lines(), warn);

    // "OLD" of a missing file.
    cstat = "OLD";
    OPEN73(1, d, "missing", ".QIN", cstat);
    EXPECT_EQ(cstat.trimmed(), "ERROR");
    EXPECT_EQ(SAFE.IERR, 0);
    const std::vector<std::string> missing = {" Error from OPEN73: Could not open file.",
                                              " File name: " + d + "missing.QIN"};
    const std::vector<std::string> got = iw_lines();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(got.end() - 2, got.end()), missing);
}

TEST_F(StartedLayer, OpenFailsWhenTheFileCannotBeSelected) {
    for (int u = 21; u <= 30; ++u) {
        int in = u, out = 0, ierr = 0;
        SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 0, ierr);
    }
    tuvel::FText<8> cstat("NEW");
    OPEN73(1, dir.file(""), "full", ".QIN", cstat);
    EXPECT_EQ(cstat.trimmed(), "ERROR");
    EXPECT_EQ(iw_lines().front(), " Error from OPEN73: Could not open file.");
}

TEST_F(StartedLayer, CloseReleasesGroupsAndClosesTheFiles) {
    // Output: a QIN file with two groups, one with a temporary table; input: a formatted file;
    // an unformatted file that stays open.
    tuvel::FText<8> cstat("NEW");
    OPEN73(1, dir.file(""), "c", ".QIN", cstat);
    ASSERT_EQ(cstat.trimmed(), "EMPTY");
    int ierr = 0;
    const int ten[1] = {10};
    const int none[1] = {0};
    PTAB73("GNODE", ten, 31, ierr);
    PTAB73("GCOORD", none, 21, ierr);
    const int slot = group("GCOORD").IATAB;
    ASSERT_GT(slot, 0);
    fio::OpenOptions o;
    o.file = dir.file("in.qif");
    o.status = "REPLACE";
    ASSERT_EQ(fio::open_unit(31, o), 0);
    o.file = dir.file("u.qiu");
    o.form = "UNFORMATTED";
    ASSERT_EQ(fio::open_unit(32, o), 0);
    int in = 31, out = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 3, ierr);
    in = 32;
    SELECT_RESULT_FILES(in, "UNFORMATTED", out, "DEFAULT", 3, ierr);
    in = 31;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 3, ierr);
    iw_lines();

    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> released = {
        "     CLOS73, Release of data group, IDGR: GCOORD         1      19      -1",
        "     CLOS73, Release of data group, IDGR: GNODE          1       1      10"};
    EXPECT_EQ(iw_lines(), released);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 0);
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(slot), 0);
    EXPECT_EQ(SAFE.BUFFER_AREA(15), 0) << "MD-file 1 closed";
    EXPECT_EQ(CURRENT_OUTPUT_FILE_NUMBER(), 0);
    EXPECT_EQ(CURRENT_INPUT_FILE_NUMBER(), 0);
    fio::InquireInfo info;
    fio::inquire_unit(31, info);
    EXPECT_FALSE(info.opened) << "formatted unit closed";
    fio::inquire_unit(32, info);
    EXPECT_TRUE(info.opened) << "unformatted unit left to its owner";
    fio::close_unit(32);
}

TEST_F(StartedLayer, CloseErrorsAndTheEndOfTheRun) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("GNODE", none, 31, ierr);
    PTAB73("GCOORD", none, 21, ierr);
    // The slot of GCOORD's table freed behind the layer's back: IERR 1.
    int st = 0;
    FREE_ARRAY_SLOT(group("GCOORD").IATAB, st);
    // GNODE's table in an internal slot: -7311, and the groups not yet released stay.
    group("GNODE").IATAB = 45;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, -7311);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 1);
    EXPECT_EQ(iw_lines().back(), " *** ERROR CLOS73, FLAG= -7311 Scratch array not located.");
    group("GNODE").IATAB = 0;
    group("GNODE").NWALL = 0;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);

    ASSERT_EQ(select_output(3), 0);
    PTAB73("GNODE", none, 31, ierr);
    FREE_ARRAY_SLOT(group("GNODE").IATAB, st);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 1) << "the slot was already free";

    // A negative option ends the run's file handling: the listing unit is closed.
    fio::OpenOptions o;
    o.file = dir.file("listing.lis");
    o.status = "REPLACE";
    ASSERT_EQ(fio::open_unit(33, o), 0);
    int input_unit = 5, print_unit = 33;
    PUTGET_UNITS(1, input_unit, print_unit);
    CLOS73(-1, ierr);
    EXPECT_EQ(ierr, 0);
    fio::InquireInfo info;
    fio::inquire_unit(33, info);
    EXPECT_FALSE(info.opened);
    print_unit = 6;
    PUTGET_UNITS(1, input_unit, print_unit);
}

// A formatted results file whose records did not reach it (a device that refuses every byte)
// fails the close: -7349 and its line; the entry is freed all the same.
TEST_F(ResultsLayer, FormattedFileThatCannotBeWrittenFailsTheClose) {
    struct stat st {};
    if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
    fio::OpenOptions o;
    o.file = "/dev/full";
    o.status = "OLD";
    o.action = "WRITE";
    ASSERT_EQ(fio::open_unit(42, o), 0);
    EXPECT_EQ(select(0, "DEFAULT", 42, "FORMATTED", 0), 0);
    EXPECT_EQ(fio::write(42, "(A8,4E16.8)", "GNODE", 1.0f, 2.0f, 3.0f, 4.0f), 0);
    iw_lines();
    int ierr = 0;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, -7349);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{" *** ERROR CLOS73, FLAG= -7349 Error closing result file."});
    fio::InquireInfo info;
    fio::inquire_unit(42, info);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(CURRENT_OUTPUT_FILE_NUMBER(), 0);
}

TEST_F(ResultsLayer, WindupClosesTheResultsFiles) {
    fio::OpenOptions o;
    o.file = dir.file("w.qif");
    o.status = "REPLACE";
    ASSERT_EQ(fio::open_unit(41, o), 0);
    EXPECT_EQ(select(0, "DEFAULT", 41, "FORMATTED", 0), 0);
    CLEAR_WINDUP_FLAG();
    int input_unit = 5, print_unit = vur_test::IW_UNIT;
    PUTGET_UNITS(1, input_unit, print_unit);
    WINDUP();
    CLEAR_WINDUP_FLAG();
    print_unit = 6;
    PUTGET_UNITS(1, input_unit, print_unit);
    fio::InquireInfo info;
    fio::inquire_unit(41, info);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(CURRENT_OUTPUT_FILE_NUMBER(), 0);
    const std::vector<std::string> lines = {" ***** WINDUP ROUTINE FOR QIFTOOL CALLED",
                                            " Qiftool files saved by \"Qiftool:WINDUP\""};
    EXPECT_EQ(iw_lines(), lines);
}

}  // namespace
