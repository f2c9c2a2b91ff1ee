// The loads interface file of a superelement type: names, open modes, header and end records, node
// loads, their failure paths, and the records read back through the results layer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "database/results/packed_text.hpp"
#include "frame/run_options.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads_fixture.hpp"

using namespace loads_test;
using results_test::bits_of;
using results_test::Got;

namespace {

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/output/data/";

// A writer that fails at its n-th call (counting both record writers) with the given status.
struct InjectedFailure {
    // Numbered from 1, so the default 0 matches no call and every write goes through to the real
    // writer.
    int at = 0;
    int status = 0;
    int calls = 0;
    // Counts the call before comparing it, so the call numbered at fails and later ones succeed
    // again. With at = 3, calls 1 and 2 pass, 3 fails and 4 passes. Each call advances the count,
    // so a writer may ask only once per record.
    bool fails() { return ++calls == at; }
};
InjectedFailure INJECT;

// On the chosen call nothing reaches the file, but the line count still advances and the status
// comes back in ios. Every other call is passed on unchanged.
void failing_record(int u, int f, TextIn name, std::span<const float> v, int n, const TextList& t, int& lines,
                    int& ios) {
    if (INJECT.fails()) {
        ++lines;
        ios = INJECT.status;
        return;
    }
    WRITE_INTERFACE_RECORD(u, f, name, v, n, t, lines, ios);
}
// Same scheme for the date record, except that the line count is left alone on a failure.
void failing_date(int u, int f, TextIn p, TextIn v, TextIn d, int& lines, int& ios) {
    if (INJECT.fails()) {
        ios = INJECT.status;
        return;
    }
    WRITE_DATE_RECORD(u, f, p, v, d, lines, ios);
}

// Sets the count back to 0, so it has to be called before newtyp if the header records are to be
// calls 1 and 2.
void inject(int at, int status) {
    INJECT = InjectedFailure{at, status, 0};
    LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = failing_record;
    LOADS_FILE_CALLEES.WRITE_DATE_RECORD = failing_date;
}

// Asks by unit number, so a test can tell whether newtyp or endtyp left a file open on its way
// out.
bool unit_open(int unit) {
    fio::InquireInfo info;
    fio::inquire_unit(unit, info);
    return info.opened;
}

// Line k (from 0) after the first line equal to text, or "<none>".
std::string after(const std::vector<std::string>& lines, const std::string& text, std::size_t k) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return i + k < lines.size() ? lines[i + k] : "<none>";
    return "<none>";
}

std::vector<float> node_load(std::initializer_list<float> v) { return std::vector<float>(v); }

// The expected names are in alphabetical order, and the comparison is with the whole directory
// list, so a surplus file fails the case as well as a missing one.
TEST_F(LoadsFileTest, FileNamesFollowTheSplitModeAndTheType) {
    const struct {
        int split;
        int type;
        std::vector<std::string> names;
    } cases[] = {
        {0, 12, {"L12.FEM"}},
        {1, 12, {"BL12.FEM", "WL12.FEM"}},
        {2, 12, {"BL12.FEM", "GL12.FEM", "WL12.FEM"}},
        {0, 1, {"L1.FEM"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front());
        // L12.FEM and its split variants come up in more than one case. A file left from the case
        // before would be moved to a .bak name and appear in the list.
        for (const auto& f : files()) std::filesystem::remove(f);
        set_split(c.split);
        ASSERT_EQ(newtyp(c.type), 0);
        ASSERT_EQ(endtyp(c.type), 0);
        EXPECT_EQ(files(), c.names);
    }
}

TEST_F(LoadsFileTest, AnExistingFileIsMovedToBak) {
    { std::ofstream("L12.FEM") << "old\n"; }
    // The stream above is closed at the end of its block, so "old" is on disk before newtyp moves
    // the file.
    ASSERT_EQ(newtyp(12), 0);
    ASSERT_EQ(endtyp(12), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"L12.FEM", "L12.FEM.bak"}));
    EXPECT_EQ(read_lines("L12.FEM.bak"), std::vector<std::string>{"old"});
}

// Depth 1 of two writes the header, a member record and a node load; depth 2 appends a member record,
// a node load and the end record.
void two_depths() {
    // The end record is written when IDPTH equals the last computed depth. Starting at 1 of 2
    // keeps endtyp from closing the set after the first depth.
    DPTH.LAST_COMPUTED_DEPTH = 2;
    IDPTH = 1;
}

// The records a reader should get back, built by hand from the inputs and not taken from the file.
struct Written {
    std::vector<float> beload_a, beload_b, node_a, node_b;
};

// The vector of one chained segment from 0.25 to D - 1e-3 with values of every magnitude.
std::vector<float> member_vector(float lc, float d, std::vector<float> comps) {
    // Element 7, length d at index 4, loaded from index 5 to index 6. The end lies just short of
    // d, so the distance from the far end is small but not zero. The six components follow from
    // index 7.
    std::vector<float> v = {lc, 7.0f, 0.0f, 2.0f, d, 0.25f, d - 1.0e-3f};
    v.insert(v.end(), comps.begin(), comps.end());
    return v;
}

// Writes one file in two passes of newtyp, member record, node load and endtyp, and returns the
// four load records expected in it. The caller must have cleared LOADS_FILE_STARTED, or the first
// pass would not begin a new file.
Written write_type_set(int form) {
    FILE_SETTINGS.FORMATTED_LOADS = form;
    two_depths();
    Written w;
    int status = 0;
    // The components run from about 1e21 down to the smallest normal float. Since the reader's
    // values are compared bit for bit, the formatted file must carry enough digits to restore each
    // of them exactly.
    const std::vector<float> a = member_vector(101, 12.345678f, {1234.5678f, -1.23456789e-4f, 9.87654321e20f, -3.3333333f,
                                                                 1.17549435e-38f, 0.1f});
    const std::vector<float> na = {1.5f, -2.7182817f, 31415.926f, 1.0e-7f, -6.0f, 0.3333333f};
    EXPECT_EQ(newtyp(12, 2, 3, 6), 0);
    WRITE_BELOAD1(0, 4, form, a, status, 0, 1);
    NODELO(1, 2, 2, 3, 0, 6, na, 4, status);
    EXPECT_EQ(endtyp(12, 101, 2, 3, 6), 0);
    EXPECT_EQ(status, 0);

    // The flag and the new depth make the next newtyp append to the file without a second header.
    LOAD_LOGICALS.LOADS_FILE_STARTED = -1;
    IDPTH = 2;
    const std::vector<float> b = member_vector(103, 4.0f, {-1.0f, 2.0f, -3.0f, 4.5e-9f, -5.5e9f, 6.0f});
    const std::vector<float> nb = {7.0f, 0.0f, -8.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(newtyp(12, 2, 3, 6), 0);
    WRITE_BELOAD1(0, 4, form, b, status, 0, 1);
    NODELO(2, 3, 2, 3, 0, 6, nb, 4, status);
    EXPECT_EQ(endtyp(12, 103, 2, 3, 6), 0);
    EXPECT_EQ(status, 0);

    // The leading 17 is the record's own word count: itself, nine fixed or derived values, six
    // components and the closing zero. The end of the loaded length is stored as a distance from
    // the far end, v[4] - v[6]. It is computed here in float, because a literal 0.001 would differ
    // in its last bits from the rounded difference.
    const auto beload = [](const std::vector<float>& v) {
        std::vector<float> r = {17.0f, v[0], 1.0f, 0.0f, 0.0f, 7.0f, v[5], v[4] - v[6], 6.0f, 0.0f};
        r.insert(r.end(), v.begin() + 7, v.end());
        r.push_back(0.0f);
        return r;
    };
    // Again led by its own word count, 13: seven leading words and six components.
    const auto bnload = [](float lc, float node, const std::vector<float>& c) {
        std::vector<float> r = {13.0f, lc, 1.0f, 0.0f, 0.0f, node, 6.0f};
        r.insert(r.end(), c.begin(), c.end());
        return r;
    };
    w.beload_a = beload(a);
    w.beload_b = beload(b);
    // NODELO takes a load case index and endtyp the number of the first case. Index 1 with first
    // case 101 gives 101; below, index 2 with first case 103 gives 104.
    w.node_a = bnload(101, 2, na);
    w.node_b = bnload(104, 3, nb);
    return w;
}

TEST_F(LoadsFileTest, RecordsComeBackThroughTheResultsLayer) {
    // Moves up by one per form, so the second file is opened on a unit the first one has not used.
    int unit = 61;
    for (int form : {-1, 0}) {
        SCOPED_TRACE(form ? "formatted" : "unformatted");
        for (const auto& f : files()) std::filesystem::remove(f);
        // write_type_set leaves the flag at -1. Without the reset the second form would try to
        // append to a file that has just been removed.
        LOAD_LOGICALS.LOADS_FILE_STARTED = 0;
        const Written w = write_type_set(form);
        results_test::reset_results_tables();
        open_input(unit++, "L12.FEM", form != 0);

        const Got ident = next(GREC73);
        EXPECT_EQ(ident.name, "IDENT");
        EXPECT_EQ(bits_of(ident.w), bits_of(std::vector<float>{5, 1, 12, 0, 0}));
        const Got date = next(GREC73);
        EXPECT_EQ(date.name, "DATE");
        // Five leading words and four text lines of 19 words make 81.
        ASSERT_EQ(date.nw, 5 + 4 * 19);   // four packed lines of a header word and 18 words
        EXPECT_EQ(bits_of(std::vector<float>(date.w.begin() + 1, date.w.begin() + 5)),
                  bits_of(std::vector<float>{1, 0, 4, 72}));
        std::string line2(72, ' ');
        int nchar = 0, nword = 0;
        std::vector<int> words(19);
        // The packed text sits in a float vector as raw bits, so it is copied bytewise; converting
        // the values to int would destroy the characters. The offset skips the five leading words
        // and the first text line.
        std::memcpy(words.data(), date.w.data() + 5 + 19, 19 * 4);
        PACK_TEXT_WORDS(line2, nchar, words, nword, 2);
        EXPECT_NE(line2.find("QORVA TUVEL"), std::string::npos) << line2;

        // The order shows the append: the second depth's records follow the first's directly, with
        // no IDENT or DATE between them and no IEND before the last.
        const std::pair<const char*, const std::vector<float>*> expected[] = {
            {"BELOAD1", &w.beload_a}, {"BNLOAD", &w.node_a}, {"BELOAD1", &w.beload_b}, {"BNLOAD", &w.node_b}};
        for (const auto& [name, words] : expected) {
            const Got g = next(GREC73);
            EXPECT_EQ(g.name, name);
            EXPECT_EQ(bits_of(g.w), bits_of(*words)) << name;
        }
        const Got end = next(GREC73);
        EXPECT_EQ(end.name, "IEND");
        EXPECT_EQ(end.ierr, 7301);
    }
}

TEST_F(LoadsFileTest, FormattedFileMatchesTheHandTypedLayout) {
    FILE_SETTINGS.FORMATTED_LOADS = -1;
    // This test and NodeLoadsPerNodeWithLoadCasesAscending set the same option before a
    // three-component run; the six-component tests leave it alone.
    RUN_CONTROL.OPTI(8) = 1;
    int status = 0;
    ASSERT_EQ(newtyp(12, 2, 3, 3), 0);
    // Loaded from 0 to the full length of 10, so both end distances are zero.
    const std::vector<float> v = {101, 7, 0, 2, 10, 0, 10, 1.5f, -2.25f, 0, 3, 0.125f, -1000};
    WRITE_BELOAD1(RUN_CONTROL.OPTI(8), 4, -1, v, status, 0, 1);
    NODELO(2, 3, 2, 3, 0, 3, node_load({2.5f, -4.0f, 0.5f}), 4, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(endtyp(12, 101, 2, 3, 3), 0);
    std::vector<std::string> ours = read_lines("L12.FEM");
    ASSERT_GE(ours.size(), 6u);
    // The four text lines of the DATE record change from run to run. Only their width of 72 is
    // checked, then each is replaced by the marker that stands in the golden file at the same four
    // places. The size check above keeps the indexing in range.
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(ours[i].size(), 72u);
        ours[i] = "<DATE LINE>";
    }
    EXPECT_EQ(ours, read_lines(DATA + "L12_formatted.golden"));
}

TEST_F(LoadsFileTest, LaterDepthsAppendWithoutHeadersAndTheLastComputedDepthEnds) {
    // Three depths, the third skipped: the end record follows depth 2 and only it.
    FILE_SETTINGS.FORMATTED_LOADS = -1;
    set_split(2);
    DPTH.LAST_COMPUTED_DEPTH = 2;
    for (int depth : {1, 2}) {
        IDPTH = depth;
        ASSERT_EQ(newtyp(12), 0);
        ASSERT_EQ(endtyp(12), 0);
        // Set once a depth is done, so that the next newtyp appends. Depth 1 runs with the value
        // the fixture starts with and writes the header.
        LOAD_LOGICALS.LOADS_FILE_STARTED = -1;
        for (const char* f : {"WL12.FEM", "BL12.FEM", "GL12.FEM"}) {
            SCOPED_TRACE(std::string(f) + " depth " + std::to_string(depth));
            std::vector<std::string> names;
            for (const auto& r : text_records(f)) names.push_back(r.name);
            if (depth == 1) EXPECT_EQ(names, (std::vector<std::string>{"IDENT", "DATE"}));
            else EXPECT_EQ(names, (std::vector<std::string>{"IDENT", "DATE", "IEND"}));
        }
    }
}

TEST_F(LoadsFileTest, NodeLoadsAboveTheThresholdAreWrittenWhole) {
    FILE_SETTINGS.FORMATTED_LOADS = -1;
    // The limit is one newton in model units, applied to each component's magnitude and strictly.
    // In the first case the largest component is exactly 1, so nothing is written although the
    // resultant is about 1.12. In the second, 1.5 passes and brings the small 0.2 along. The third
    // passes on a negative last component. The last two repeat the first pair with a limit of
    // 0.001.
    const struct {
        float units_per_newton;
        std::vector<float> load;
        bool written;
    } cases[] = {
        {1.0f, {1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, false},
        {1.0f, {1.5f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f}, true},
        {1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.25f}, true},
        {0.001f, {0.001f, 0.0005f, 0.0f, 0.0f, 0.0f, 0.0f}, false},
        {0.001f, {0.0015f, 0.0002f, 0.0f, 0.0f, 0.0f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load[0]);
        UNIT_FACTORS.UNITS_PER_NEWTON = c.units_per_newton;
        ASSERT_EQ(newtyp(12, 1, 2, 6), 0);
        int status = 0;
        NODELO(1, 2, 1, 2, 0, 6, c.load, 4, status);
        ASSERT_EQ(endtyp(12, 5, 1, 2, 6), 0);
        const auto recs = text_records("L12.FEM");
        // IDENT, DATE and IEND are there in either case; the node load is the fourth record.
        ASSERT_EQ(recs.size(), c.written ? 4u : 3u);
        if (!c.written) continue;
        EXPECT_EQ(recs[2].name, "BNLOAD");
        std::vector<float> want = {5, 1, 0, 0, 2, 6};
        want.insert(want.end(), c.load.begin(), c.load.end());
        ASSERT_EQ(recs[2].v.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(recs[2].v[i], want[i]) << i;
    }
}

// The loads are stored out of order and come back sorted by node, then by load case. Of the six
// slots for three cases and two nodes only the three filled ones give records, so case 42 does not
// appear. Index 3 with first case 41 becomes 43.
TEST_F(LoadsFileTest, NodeLoadsPerNodeWithLoadCasesAscending) {
    FILE_SETTINGS.FORMATTED_LOADS = -1;
    RUN_CONTROL.OPTI(8) = 1;
    ASSERT_EQ(newtyp(12, 3, 2, 3), 0);
    int status = 0;
    NODELO(3, 1, 3, 2, 0, 3, node_load({0, 0, 30}), 4, status);
    NODELO(1, 2, 3, 2, 0, 3, node_load({12, 0, 0}), 4, status);
    NODELO(1, 1, 3, 2, 0, 3, node_load({0, 11, 0}), 4, status);
    ASSERT_EQ(endtyp(12, 41, 3, 2, 3), 0);
    std::vector<std::vector<float>> got;
    for (const auto& r : text_records("L12.FEM"))
        if (r.name == "BNLOAD") got.push_back(r.v);
    // With three components per node the record states 3 but still has twelve values, the last
    // three being zero.
    const std::vector<std::vector<float>> want = {
        {41, 1, 0, 0, 1, 3, 0, 11, 0, 0, 0, 0},
        {43, 1, 0, 0, 1, 3, 0, 0, 30, 0, 0, 0},
        {41, 1, 0, 0, 2, 3, 12, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(got, want);
}

TEST_F(LoadsFileTest, NodeLoadsGoToTheBFileAndOnlyWhenAsked) {
    FILE_SETTINGS.FORMATTED_LOADS = -1;
    const std::vector<float> load = {5, 0, 0, 0, 0, 0};
    const auto count = [](const char* f, const char* name) {
        int n = 0;
        for (const auto& r : text_records(f)) n += r.name == name;
        return n;
    };
    // Each round starts new files, so the expected count stays 1 in the second round instead of
    // growing to 2.
    for (int split : {1, 2}) {
        set_split(split);
        ASSERT_EQ(newtyp(12, 1, 1, 6), 0);
        int status = 0;
        NODELO(1, 1, 1, 1, 0, 6, load, 4, status);
        ASSERT_EQ(endtyp(12, 1, 1, 1, 6), 0);
        EXPECT_EQ(count("BL12.FEM", "BNLOAD"), 1) << split;
        EXPECT_EQ(count("WL12.FEM", "BNLOAD"), 0) << split;
        EXPECT_EQ(count("WL12.FEM", "IEND"), 1) << split;
        EXPECT_EQ(count("BL12.FEM", "IEND"), 1) << split;
    }
    set_split(0);
    // This option switches the node loads off. The NODELO call is still allowed and the file still
    // gets its end record.
    RUN_CONTROL.OPTI(5) = 1;
    ASSERT_EQ(newtyp(12, 1, 1, 6), 0);
    int status = 0;
    NODELO(1, 1, 1, 1, 0, 6, load, 4, status);
    ASSERT_EQ(endtyp(12, 1, 1, 1, 6), 0);
    EXPECT_EQ(count("L12.FEM", "BNLOAD"), 0);
    EXPECT_EQ(count("L12.FEM", "IEND"), 1);
    EXPECT_FALSE(unit_open(4));

    RUN_CONTROL.OPTI(5) = 0;
    // A last argument of 1 has the same effect on the file, and here newtyp does not even allocate
    // the array. endtyp must be given the same value.
    ASSERT_EQ(newtyp(12, 1, 1, 6, 1), 0);
    EXPECT_FALSE(NODe_loads_data.ALLOCATED);
    ASSERT_EQ(endtyp(12, 1, 1, 1, 6, 1), 0);
    EXPECT_EQ(count("L12.FEM", "BNLOAD"), 0);
}

TEST_F(LoadsFileTest, ANonFiniteNodeLoadFailsTheType) {
    ASSERT_EQ(newtyp(12, 2, 4, 6), 0);
    // Components run fastest, then load cases, then nodes: node 4, case 2, third component is ((3
    // * 2) + 1) * 6 + 2 = 44 of 48. The message names the case by its number in the file, 70 + 2 -
    // 1 = 71.
    NODe_loads_data.DATA[((4 - 1) * 2 + (2 - 1)) * 6 + 2] = std::nanf("");
    EXPECT_EQ(endtyp(12, 70, 2, 4, 6), -2);
    EXPECT_TRUE(unit_open(4));
    const auto lines = listing();
    const std::string msg = " *** ERROR: NON-FINITE VALUE IN NODe_loads_data, NODE        4 LOAD CASE       71";
    EXPECT_EQ(after(lines, msg, 2), " *** ERROR RETURN FROM ENDTYP");
    EXPECT_EQ(after(lines, msg, 3), "     ERROR FLAG =    -2");
}

TEST_F(LoadsFileTest, CountsBeyondTheNodeLoadArrayAreRefused) {
    ASSERT_EQ(newtyp(12, 2, 3, 6), 0);
    // newtyp allocated 2 * 3 * 6 = 36 values; four nodes would need 48. The counts given to endtyp
    // must fit those given to newtyp.
    EXPECT_EQ(endtyp(12, 1, 2, 4, 6), -1);
    const auto lines = listing();
    EXPECT_EQ(after(lines, " *** ERROR: NODe_loads_data exceeds its limit of 36, index 48", 2),
              " *** ERROR RETURN FROM ENDTYP");
}

TEST_F(LoadsFileTest, AFailedAllocationStopsTheType) {
    // The allocation goes through a replaceable callee, so running out of memory can be imitated.
    // The empty file list below shows that newtyp allocates before it opens anything.
    LOADS_FILE_CALLEES.ALLOCATE_NODE_LOADS = [](std::vector<float>&, std::int64_t) { return false; };
    EXPECT_EQ(newtyp(12, 2, 3, 6), -1);
    EXPECT_FALSE(NODe_loads_data.ALLOCATED);
    EXPECT_TRUE(files().empty());
    const auto lines = listing();
    long at = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("NODe_loads_data") != std::string::npos && lines[i].find("allocation") != std::string::npos)
            at = static_cast<long>(i);
    ASSERT_GE(at, 0);
    EXPECT_EQ(after(lines, " *** ERROR RETURN FROM NEWTYP", 1), "     ERROR FLAG =    -1");
    bool routine_named = false;
    for (const auto& l : lines) routine_named = routine_named || l.find("NEWTYP") != std::string::npos;
    EXPECT_TRUE(routine_named);
    // 64-bit count: 50000 x 50000 x 6 reals is refused without wrapping round to a small array.
    LOADS_FILE_CALLEES.ALLOCATE_NODE_LOADS = [](std::vector<float>&, std::int64_t n) {
        // In 32 bits the product would wrap to 2115098112, a positive and plausible count, so a
        // test on the sign would not notice it. The callee refuses, so the memory is never
        // requested.
        EXPECT_EQ(n, 15000000000LL);
        return false;
    };
    open_listing();
    EXPECT_EQ(newtyp(12, 50000, 50000, 6), -1);
}

TEST_F(LoadsFileTest, HeaderWriteFailures) {
    // Call 1 is the IDENT record and call 2 the DATE record. A negative status must count as a
    // failure just as a positive one does.
    for (int at : {1, 2}) {
        for (int st : {28, -5}) {
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(st));
            inject(at, st);
            open_listing();
            EXPECT_EQ(newtyp(12), -3);
            const auto lines = listing();
            char expect[64];
            // This message has a blank after the equals sign; the one endtyp prints has none. The
            // lines are compared in full, so the two formats cannot be shared.
            std::snprintf(expect, sizeof expect, "     FORTRAN STATUS : IOSTAT = %10d", st);
            EXPECT_EQ(after(lines, " *** ERROR WRITING TO LOADS INTERFACE FILE :", 1), expect);
            EXPECT_EQ(after(lines, " *** ERROR WRITING TO LOADS INTERFACE FILE :", 2), "");
            EXPECT_EQ(after(lines, " *** ERROR RETURN FROM NEWTYP", 1), "     ERROR FLAG =    -3");
            // The failed newtyp leaves unit 4 open, and the next round opens the same unit.
            fio::close_unit(4);
        }
    }
}

TEST_F(LoadsFileTest, EndWriteFailuresLeaveTheFilesOpen) {
    // Call 3 is the node load, call 4 the end record (calls 1 and 2 the header).
    for (int at : {3, 4}) {
        for (int st : {28, -5}) {
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(st));
            inject(at, st);
            open_listing();
            ASSERT_EQ(newtyp(12, 1, 1, 6), 0);
            int status = 0;
            // NODELO only stores the load; the record is written in endtyp, which is why call 3
            // fails there. The value 9 has to be above the writing limit, otherwise call 3 would
            // be the end record and call 4 would never come.
            NODELO(1, 1, 1, 1, 0, 6, std::vector<float>{9, 0, 0, 0, 0, 0}, 4, status);
            EXPECT_EQ(endtyp(12, 1, 1, 1, 6), -2);
            EXPECT_TRUE(unit_open(4));
            const auto lines = listing();
            char expect[64];
            std::snprintf(expect, sizeof expect, "     FORTRAN STATUS : IOSTAT =%10d", st);
            EXPECT_EQ(after(lines, " *** ERROR WRITING TO LOADS INTERFACE FILE : ", 1), expect);
            EXPECT_EQ(after(lines, " *** ERROR RETURN FROM ENDTYP", 1), "     ERROR FLAG =    -2");
            fio::close_unit(4);
        }
    }
}

TEST_F(LoadsFileTest, AFullDeviceFailsAtTheCloseAndLeavesTheOtherFilesOpen) {
    set_split(1);
    // On Linux this device accepts an open but refuses data with "no space left", so buffered
    // output fails when it is flushed.
    std::filesystem::create_symlink("/dev/full", "WL12.FEM");
    ASSERT_EQ(newtyp(12), 0);
    int status = 0;
    std::vector<float> v = {1, 1, 0, 2, 10, 0, 10, 1, 2, 3, 4, 5, 6};
    WRITE_BELOAD1(0, 4, 0, v, status, 0, 1);
    EXPECT_GE(status, -1);   // buffered: the failure may come only at the close
    const int end = endtyp(12);
    EXPECT_EQ(end, -3);
    // endtyp gives up at the first failed close, so the other file of the split pair is still open
    // on its unit.
    EXPECT_TRUE(unit_open(1004));
    const auto lines = listing();
    const std::string status_line = after(lines, " *** ERROR CLOSING LOADS INTERFACE FILE : ", 1);
    ASSERT_EQ(status_line.rfind("     FORTRAN STATUS : IOSTAT =", 0), 0u);
    // The prefix checked above is 30 characters long, so the number begins at index 30; stoi skips
    // the padding blanks. Only the sign is checked, not the particular error number.
    EXPECT_GT(std::stoi(status_line.substr(30)), 0);
    EXPECT_EQ(after(lines, " *** ERROR RETURN FROM ENDTYP", 1), "     ERROR FLAG =    -3");
}

TEST_F(LoadsFileTest, OpenFailuresEndTheRun) {
    FILE_PREFIXES.FWAV = "nodir/";
    // EXPECT_EXIT runs the call in a child process, so the test goes on after the exit. The
    // listing is a file, which lets the parent read what the child wrote there.
    EXPECT_EXIT(newtyp(12), ::testing::ExitedWithCode(21), "Problem during write to nodir/L12.FEM file");
    const auto lines = listing();
    EXPECT_EQ(after(lines, " *** Error(21) : Problem during write to nodir/L12.FEM file", 0),
              " *** Error(21) : Problem during write to nodir/L12.FEM file");

    open_listing();
    FILE_PREFIXES.FWAV = "";
    // A directory now holds the file's name. The expected message names L12.FEM.bak, so the run
    // ends at the move and not at the open of the new file.
    std::filesystem::create_directory("L12.FEM");
    EXPECT_EXIT(newtyp(12), ::testing::ExitedWithCode(21), "Problem during write to L12.FEM.bak file");
}

TEST_F(LoadsFileTest, OpenFailureUnderADeepWorkingDirectory) {
    // Each pass adds a slash and up to 40 letters, the last one just enough to end at 250
    // characters: 200 becomes 241, then 250. The short pieces keep every directory name within the
    // file system's limit.
    std::string deep = std::filesystem::current_path().string();
    while (deep.size() < 250) deep += "/" + std::string(std::min<std::size_t>(40, 249 - deep.size()), 'd');
    std::filesystem::create_directories(deep);
    FILE_PREFIXES.FWAV = "nodir/";
    // The directory change happens in the child, so the test process stays where it was. The
    // stored path is read again after the change, and its length turns the exit code from 21 into
    // 20.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(deep);
            READ_WORKING_DIRECTORY();
            newtyp(12);
        },
        ::testing::ExitedWithCode(20),
        "Problem during write to nodir/L12.FEM file. Length of working directory path is too long.");
}

TEST_F(LoadsFileTest, FileNamesFromIntegers) {
    // Names are always eight characters: a blank in the prefix is dropped, short names are padded
    // and long ones cut. WL with 99999999 would be ten characters and keeps only six of the
    // digits, with status 0.
    const struct {
        const char* prefix;
        int n;
        const char* name;
    } cases[] = {{"S ", 12, "S12     "}, {"WL", 99999999, "WL999999"}, {"L", 1, "L1      "}, {"GL", 0, "GL0     "}};
    for (const auto& c : cases) {
        std::string name = "x";
        int status = 0;
        FILE_NAME_FROM_INTEGER(c.prefix, c.n, name, status);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(status, 0);
    }
    std::string name = "x";
    int status = 0;
    // The smallest number that is refused. The name comes back blank, not as the "x" it held
    // before.
    FILE_NAME_FROM_INTEGER("L", 100000000, name, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(name, "        ");
    const auto lines = listing();
    EXPECT_EQ(after(lines, " *** ERROR *** INTEGER PART OF FILENAME =   100000000", 1),
              "               MUST BE SMALLER THAN         100000000");
    open_listing();
    EXPECT_EQ(newtyp(100000000), -1);
    EXPECT_EQ(after(listing(), " *** ERROR RETURN FROM NEWTYP", 1), "     ERROR FLAG =    -1");
}

TEST_F(LoadsFileTest, TracesByPrintLevel) {
    for (int level = 4; level <= 8; ++level) {
        SCOPED_TRACE(level);
        LISTING_CONTROL.PRINT_LEVEL = level;
        open_listing();
        // Each level starts a new file, so newtyp takes the same path and the traces differ only
        // by print level.
        LOAD_LOGICALS.LOADS_FILE_STARTED = 0;
        ASSERT_EQ(newtyp(12), 0);
        ASSERT_EQ(endtyp(12), 0);
        std::vector<std::string> want;
        if (level >= 5) want.push_back(" ENTERING SUBROUTINE NEWTYP");
        if (level >= 6) want.push_back("    WITH INPUT PARAMETERS:");
        if (level >= 5) want.push_back(" LEAVING SUBROUTINE NEWTYP");
        if (level >= 7) want.push_back("    WITH OUTPUT PARAMETERS:");
        if (level >= 8) want.push_back("    INTERNAL PARAMETERS NEWTYP:");
        if (level >= 5) want.push_back(" ENTERING SUBROUTINE ENDTYP");
        if (level >= 6) {
            want.push_back("    WITH INPUT PARAMETERS:");
            want.push_back("    ISETYP NLC    NNOD   NDOF   ICMPLX IFLOAD ");
            want.push_back("          12      0      0      6      0      4");
            // The leaving line of ENDTYP needs level 6, while that of NEWTYP already appears at 5.
            // Level 5 therefore gives three lines: entering and leaving NEWTYP, and entering
            // ENDTYP.
            want.push_back(" LEAVING SUBROUTINE ENDTYP");
        }
        if (level >= 7) want.push_back("    WITH OUTPUT PARAMETERS:");
        // Keeps the lines that name a subroutine or begin with four blanks. An unexpected trace
        // line of either kind therefore fails the comparison, and level 4 must give none at all.
        std::vector<std::string> got;
        for (const auto& l : listing())
            if (l.find("SUBROUTINE") != std::string::npos || l.rfind("    ", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, want);
    }
}

}  // namespace
