// The global response interface file of frequency-domain loading, read back record by record.
#include "output/global_response.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/sea/frequency_sea_data.hpp"
#include "frame/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "loads_fixture.hpp"
#include "output/load_writers.hpp"
#include "runtime/files.hpp"
#include "../database/results/results_fixture.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "database/vur/system_start.hpp"
#include "database/results/toolkit_files.hpp"
#include "state/run/load_totals.hpp"

using namespace tuvel;
using loads_test::read_lines;
using loads_test::text_records;

namespace {

// Runs GF1436 and WRITE_GLOBAL_QIF_RESPONSE on a small grid of headings and frequencies held in
// global state, then checks the files they leave, the listing and the status. set_sea fills that
// state before a call, and both fixtures use it through inheritance. The G1.FEM records are read
// as text, the formatted and unformatted QIF forms through the results layer. Failures come from
// replaced callees or from a directory in the file's place; these two counters steer the write
// failure and have to be set before the run.
int failing_write_calls = 0;
int writes_before_failure = 0;

// Passes the first writes_before_failure calls on to the real writer and fails the later ones,
// leaving nlines as it was. With a value of 1 the first call writes and the second returns 28.
void failing_write(int unit, int form, TextIn name, std::span<const float> values, int n, const TextList& text,
                   int& nlines, int& iostat) {
    if (++failing_write_calls > writes_before_failure) {
        iostat = 28;   // no space left on the device
        return;
    }
    WRITE_INTERFACE_RECORD(unit, form, name, values, n, text, nlines, iostat);
}

// Closes the unit for real before it reports 5, so the failure under test does not leave the file
// open for the next case.
void failing_close(int unit, int& iostat) {
    CLOSE_UNIT(unit, iostat);
    iostat = 5;
}

// The writers take their input from global blocks, so these are set before a test and cleared
// after it. The callees matter most: a failing one left in place would break the next test.
class GlobalResponse : public loads_test::LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        HARMONIC_LOAD_TOTALS = HarmonicLoadTotalsBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        // Large enough to keep a page break out of the listing lines that are compared as one
        // block.
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        RUN_CONTROL.LOADFS = 2;
        WATER_DEPTH_STATE.DEPTH = 70.0f;
        set_sea(2, 3);
    }
    void TearDown() override {
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        HARMONIC_LOAD_TOTALS = HarmonicLoadTotalsBlock{};
        NUMBER_OF_SEA_STATES = 0;
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        LoadsFileTest::TearDown();
    }
    // nseast headings of 30 j degrees, nomg frequencies 0.4 k rad/s with amplitude 0.5 k; the
    // totals of entry e are (e + i c, -2 e) in component c (force z of entry 2 is a negative zero).
    static void set_sea(int nseast, int nomg) {
        NUMBER_OF_SEA_STATES = nseast;
        // The count of frequencies travels as a float in FRQ(1); the frequencies themselves start
        // at WAVFRQ(4).
        FREQUENCY_SEA_PARAMETERS.FRQ(1) = static_cast<float>(nomg);
        for (int j = 1; j <= nseast; ++j) SEASTF(j, 8) = 30.0f * static_cast<float>(j);
        for (int k = 1; k <= nomg; ++k) {
            WAVFRQ(3 + k) = 0.4f * static_cast<float>(k);
            WAVAMP(k) = 0.5f * static_cast<float>(k);
        }
        // Entries run through the frequencies of one heading before the next: e = (j - 1) * nomg +
        // k, so heading 2, frequency 1 of three is entry 4. Different values per entry and
        // component reveal a swapped index.
        for (int e = 1; e <= nseast * nomg; ++e)
            for (int c = 1; c <= 6; ++c)
                HARMONIC_LOAD_TOTALS.F(e, c) = {static_cast<float>(e * 1000 * c), -2.0f * static_cast<float>(e)};
        // Set only if entry 2 is part of the grid, which it is not for one heading and one
        // frequency.
        if (nseast * nomg >= 2) HARMONIC_LOAD_TOTALS.F(2, 3) = {-0.0f, -0.0f};
    }
    static std::vector<std::string> names(const std::string& file) {
        std::vector<std::string> n;
        for (const auto& r : text_records(file)) n.push_back(r.name);
        return n;
    }
};

}  // namespace

TEST_F(GlobalResponse, TwoHeadingsThreeFrequencies) {
    int status = 0;
    GF1436(status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> order = {"DATE",  "PBODCAR", "RWAEX", "RWAEX", "RWAEX",
                                            "RWAEX", "RWAEX",   "RWAEX", "IEND"};
    EXPECT_EQ(names("G1.FEM"), order);
    const auto recs = text_records("G1.FEM");
    const std::vector<float> body = {9.81f, 1025, 0, 0, 1, 1, 1436, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                     0,     0,    0, 0, 0, 0, 0,    0, 0, 0, 0, 0};
    EXPECT_EQ(recs[1].v, body);   // 30 values and two zeros filling the last line
    // The totals are divided by density times gravity in this file, about 10055.25. The factors
    // are single precision, as the constants in the body record are.
    const double rg = 1025.0f * 9.81f;
    for (int j = 1; j <= 2; ++j) {
        for (int k = 1; k <= 3; ++k) {
            const int e = (j - 1) * 3 + k;
            // DATE and PBODCAR are records 0 and 1, so entry e, counted from 1, is record 1 + e.
            const auto& v = recs[static_cast<std::size_t>(1 + e)].v;
            ASSERT_EQ(v.size(), 24u);
            EXPECT_EQ(v[0], e);
            EXPECT_EQ(v[1], 0.0f);
            EXPECT_EQ(v[2], 1.0f);
            EXPECT_EQ(v[5], 1.0f);
            EXPECT_EQ(v[6], 1436.0f);
            EXPECT_FLOAT_EQ(v[7], 0.5f * k);
            EXPECT_FLOAT_EQ(v[8], 30.0f * j * 0.017453292f);
            // A period, 2 pi over the frequency: 0.4 rad/s gives about 15.708 s.
            EXPECT_FLOAT_EQ(v[10], 2 * M_PI / (0.4 * k));
            EXPECT_EQ(v[11], 70.0f);
            for (int c = 1; c <= 6; ++c) {
                const std::complex<float> f = HARMONIC_LOAD_TOTALS.F(e, c);
                // Real parts are in v[12] to v[17], imaginary parts in v[18] to v[23]. The
                // tolerance is relative, with a small absolute term for the component that is
                // zero.
                EXPECT_NEAR(v[11 + c], f.real() / rg, 1e-7 * std::abs(f.real() / rg) + 1e-12) << e << " " << c;
                EXPECT_NEAR(v[17 + c], f.imag() / rg, 1e-7 * std::abs(f.imag() / rg) + 1e-12) << e << " " << c;
            }
        }
    }
    // A zero (here a negative zero of the totals) is written without a sign.
    for (const auto& line : read_lines("G1.FEM")) EXPECT_EQ(line.find("-0.00000000E+00"), std::string::npos) << line;
    const auto l = listing();
    const std::vector<std::string> expected = {"",
                                               " WRITING GLOBAL RESPONSE INTERFACE FILE",
                                               " ======================================",
                                               "    FILE NAME               : G1.FEM" + std::string(44, ' '),
                                               "    BODY IDENTIFICATION     :    1",
                                               "    DATA SET IDENTIFICATION :    1",
                                               "    PROGRAM IDENTIFICATION  : 1436"};
    ASSERT_GE(l.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<long>(expected.size()), l.end()), expected);
}

// Without headings or without frequencies the file still gets its frame of DATE, PBODCAR and IEND;
// one of each adds a single RWAEX, hence the four names further down.
TEST_F(GlobalResponse, NoStepsPrefixBackupAndOtherLoadTypes) {
    set_sea(0, 3);
    int status = 0;
    GF1436(status);
    EXPECT_EQ(names("G1.FEM"), (std::vector<std::string>{"DATE", "PBODCAR", "IEND"}));

    // A second call moves the file aside; a prefix goes before "G1".
    set_sea(2, 0);
    GF1436(status);
    EXPECT_TRUE(std::filesystem::exists("G1.FEM.bak"));
    EXPECT_EQ(names("G1.FEM"), (std::vector<std::string>{"DATE", "PBODCAR", "IEND"}));
    FILE_PREFIXES.FWAV = "RUN7";
    set_sea(1, 1);
    GF1436(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(names("RUN7G1.FEM").size(), 4u);

    // Not the frequency domain: no file and nothing on the listing below print level 3.
    std::filesystem::remove("RUN7G1.FEM");
    RUN_CONTROL.LOADFS = 1;
    listing();
    open_listing();
    GF1436(status);
    EXPECT_FALSE(std::filesystem::exists("RUN7G1.FEM"));
    const auto l = listing();
    EXPECT_TRUE(l.empty());
}

TEST_F(GlobalResponse, OpenWriteAndCloseFailures) {
    struct Case {
        int writes_ok;   // writes before the failing one; -1 none fails
        bool close_fails, open_fails;
        int status;
        std::string message, status_text;
    };
    // The status tells which step failed: -2 for opening, -3 for writing, -4 for closing.
    const std::vector<Case> cases = {
        {1, false, false, -3, " *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE", "28"},
        {4, false, false, -3, " *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE", "28"},
        {-1, true, false, -4, " *** ERROR CLOSING GLOBAL RESPONSE INTERFACE FILE", ""},
        {-1, false, true, -2, " *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE", ""},
    };
    for (const Case& c : cases) {
        // An earlier case leaves its file under this name, and create_directory would not make a
        // directory over it.
        std::filesystem::remove_all("G1.FEM");
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        failing_write_calls = 0;
        writes_before_failure = c.writes_ok;
        if (c.writes_ok >= 0) GLOBAL_RESPONSE_CALLEES.WRITE_INTERFACE_RECORD = failing_write;
        if (c.close_fails) GLOBAL_RESPONSE_CALLEES.CLOSE_UNIT = failing_close;
        if (c.open_fails) std::filesystem::create_directory("G1.FEM");   // a directory is not opened
        listing();
        open_listing();
        int status = 0;
        GF1436(status);
        // Frees unit 4 at whatever point the run stopped, before the file is read back or
        // replaced.
        fio::close_unit(4);
        EXPECT_EQ(status, c.status) << c.message;
        const auto l = listing();
        ASSERT_GE(l.size(), 5u);
        // The error block is the last five lines: message, file name, the line with the I/O
        // status, return notice and IERR. The size check above keeps n - 5 from wrapping round.
        const std::size_t n = l.size();
        EXPECT_EQ(l[n - 5], c.message);
        EXPECT_EQ(l[n - 4], "     G1.FEM" + std::string(44, ' '));
        EXPECT_EQ(l[n - 3].size(), 77u);
        if (!c.status_text.empty()) {
            EXPECT_NE(l[n - 3].find(c.status_text), std::string::npos) << l[n - 3];
        }
        EXPECT_EQ(l[n - 2], " *** ERROR RETURN FROM SUBROUTINE GF1436");
        EXPECT_EQ(l[n - 1], "     IERR=" + std::string(c.status == -2 ? "   -2" : c.status == -3 ? "   -3" : "   -4"));
        if (c.status == -3) {   // the records written before the failure stay
            // One record more than the writes let through, since one reaches the file without the
            // replaced callee: 4 passed writes leave 5 records.
            EXPECT_EQ(names("G1.FEM").size(), static_cast<std::size_t>(c.writes_ok + 1));
        }
    }
}

namespace {

class GlobalQifResponse : public GlobalResponse {
protected:
    struct Record {
        std::string name;
        std::vector<float> w;
    };
    // The records of a results file, read back through the results layer.
    std::vector<Record> read_back(const std::string& file, bool formatted) {
        // The results layer as the program starts it, a model database as the output file.
        results_test::reset_results_tables();
        start();
        SET_UP_ARRAY_SLOTS(99);
        const int md_units[7] = {10, -11, -12, -13, -14, -15, -16};
        SET_TOOLKIT_MD_FILE_LIST(7, md_units);
        open_qin();
        open_input(77, file, formatted);
        // The unformatted form carries no "IRECSIZE" record: its reader knows the writer's 1024.
        if (!formatted) input().record_size = 1024;
        std::vector<Record> out;
        // The bound ends the loop if no IEND turns up; 40 leaves room for the 18 records expected
        // and for group headers among them.
        for (int n = 0; n < 40; ++n) {
            const results_test::Got g = next(GREC73, 200);
            if (g.ierr == 7354) continue;   // a group header
            // 7309 and 7331: a predefined or an unknown group name, the record read; 7301 "IEND".
            if (g.ierr != 0 && g.ierr != 7309 && g.ierr != 7331 && g.ierr != 7301) break;
            // Stored before the IEND test, so the closing record is part of the result and its
            // presence can be checked.
            out.push_back({g.name, g.w});
            if (g.ierr == 7301) break;
        }
        return out;
    }
};

}  // namespace

TEST_F(GlobalQifResponse, FormattedAndUnformattedFormsReadBack) {
    struct Case {
        int option;
        const char* file;
        bool formatted;
    };
    // Option 2 gives the formatted file and 3 the unformatted one; the content has to be the same,
    // so one set of expectations serves both.
    for (const Case c : {Case{2, "G1.QIF", true}, Case{3, "G1.QIU", false}}) {
        SCOPED_TRACE(c.file);
        RUN_CONTROL.OPTI(3) = c.option;
        LISTING_CONTROL.PRINT_LEVEL = 4;
        int status = 7;
        WRITE_GLOBAL_QIF_RESPONSE(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 4);   // the later depths keep their print level
        LISTING_CONTROL.PRINT_LEVEL = 0;
        const auto recs = read_back(c.file, c.formatted);
        std::vector<std::string> names;
        for (const auto& r : recs) names.push_back(r.name);
        std::vector<std::string> want = {"IDENT", "DATE", "WGLOBDEF", "WBODCON"};
        for (int i = 0; i < 6; ++i) want.push_back("WDRESREF");
        want.push_back("WBODY");
        for (int i = 0; i < 6; ++i) want.push_back("W1EXFORC");
        want.push_back("IEND");
        ASSERT_EQ(names, want);
        // The first value of these records is their own length: 5 here, 7 for WBODCON, 10 for
        // WDRESREF, 16 for W1EXFORC and 32 for WBODY.
        EXPECT_EQ(recs[0].w, (std::vector<float>{5, 1, 1, 0, 0}));
        EXPECT_EQ(recs[2].w, (std::vector<float>{5, 9.81f, 1025, 1, 70}));
        EXPECT_EQ(recs[3].w, (std::vector<float>{7, 1, 1, 1, 1, 1, 0}));
        for (int j = 1; j <= 2; ++j) {
            for (int k = 1; k <= 3; ++k) {
                const int r = (j - 1) * 3 + k;
                // Four records come before the WDRESREF block, so r = 1 is at index 4. The forces
                // follow WBODY, which is at index 10, so their r = 1 is at index 11.
                const auto& w = recs[static_cast<std::size_t>(3 + r)].w;
                const std::vector<float> ref = {10, static_cast<float>(r), 1, 2, 1, static_cast<float>(j),
                                                30.0f * j * 0.017453292f, 2, static_cast<float>(k), 0.4f * k};
                EXPECT_EQ(w, ref) << r;
                const auto& f = recs[static_cast<std::size_t>(10 + r)].w;
                ASSERT_EQ(f.size(), 16u);
                EXPECT_EQ(f[0], 16);
                EXPECT_EQ(f[2], r);
                for (int comp = 1; comp <= 6; ++comp) {   // unscaled totals
                    // Real and imaginary parts alternate here, unlike in G1.FEM: component 1 is
                    // f[4] and f[5], component 6 is f[14] and f[15]. Without a division there is
                    // no rounding, so exact equality can be asked for.
                    EXPECT_EQ(f[static_cast<std::size_t>(2 + 2 * comp)], HARMONIC_LOAD_TOTALS.F(r, comp).real());
                    EXPECT_EQ(f[static_cast<std::size_t>(3 + 2 * comp)], HARMONIC_LOAD_TOTALS.F(r, comp).imag());
                }
            }
        }
        std::vector<float> body(32, 0.0f);
        body[0] = 32;
        body[1] = body[2] = body[6] = 1;
        EXPECT_EQ(recs[10].w, body);
        const auto l = listing();
        EXPECT_NE(std::find(l.begin(), l.end(), "    WRITING GLOBAL QIF TYPE RESPONSE FILE "), l.end());
        EXPECT_NE(std::find(l.begin(), l.end(), std::string("    FILE NAME                   :") + c.file +
                                                   std::string(44, ' ')),
                  l.end());
        open_listing();
    }
}

// Neither refusal leaves a file behind: load type 3 gives -5, and form 5 with the frequency-domain
// type gives -2.
TEST_F(GlobalQifResponse, WrongLoadTypeAndUnknownForm) {
    RUN_CONTROL.LOADFS = 3;
    RUN_CONTROL.OPTI(3) = 2;
    int status = 0;
    WRITE_GLOBAL_QIF_RESPONSE(status);
    EXPECT_EQ(status, -5);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** Time domain loading to be written to QIF",
                                                   " *** Error return from subroutine GF1436", "     IERR=   -5"}));
    open_listing();
    RUN_CONTROL.LOADFS = 2;
    RUN_CONTROL.OPTI(3) = 5;
    WRITE_GLOBAL_QIF_RESPONSE(status);
    EXPECT_EQ(status, -2);
    const auto l = listing();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], " *** Error opening results interface file");
    EXPECT_EQ(l[4], " *** Error return from subroutine GF1436");
    EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(GlobalQifResponse, DatabaseFormOnMdFileEight) {
    // The toolkit start as the program makes it: MD-file 8 on unit 17, reserved.
    results_test::reset_results_tables();
    frame_words();
    SAFE.NMDF = 8;
    {
        int ncda = 99, nmdf = 8, nsf = 0, nwr = 0;
        std::vector<int> save_sizes;
        const std::vector<int> flags(8, 1), units = {10, 0, 0, 0, 0, 0, 0, 0};
        const int cd[2] = {8, 9};
        OPEN00(ncda, nmdf, nsf, nwr, save_sizes, flags, cd, units, std::span<const int>());
        ASSERT_EQ(SAFE.IERR, 0);
    }
    SET_UP_ARRAY_SLOTS(99);
    // MD-file 8 enters the list as -17 and has to be 17 after the write, which the last check of
    // the loop looks at.
    const int md_units[8] = {10, -11, -12, -13, -14, -15, -16, -17};
    SET_TOOLKIT_MD_FILE_LIST(8, md_units);
    RUN_CONTROL.OPTI(3) = 4;
    FILE_PREFIXES.FWAV = "RUN7";
    LISTING_CONTROL.PRINT_LEVEL = 3;
    for (int depth = 1; depth <= 2; ++depth) {   // a second depth makes the file anew
        // Changes one total per depth, so the second run has other data to write than the first.
        HARMONIC_LOAD_TOTALS.F(4, 5) = {static_cast<float>(depth), 0.5f};
        int status = 0;
        WRITE_GLOBAL_QIF_RESPONSE(status);
        ASSERT_EQ(status, 0) << depth;
        EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 3);
        const auto l = listing();
        // The listing shows the name with its prefix, padded to 50 characters: 10 for RUN7G1.QIN
        // and 40 blanks.
        EXPECT_NE(std::find(l.begin(), l.end(), "    FILE NAME                   :RUN7G1.QIN" + std::string(40, ' ')),
                  l.end());
        open_listing();
        ASSERT_TRUE(std::filesystem::exists("G1.QIN"));   // the database itself goes without the prefix

        EXPECT_GT(std::filesystem::file_size("G1.QIN"), 0u);
        EXPECT_EQ(TOOLKIT_MD_FILE_LIST.unit(8), 17);
    }
}
