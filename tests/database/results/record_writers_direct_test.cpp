// The record writers on a direct-access results file: every record read back through the
// MD-file and the pointer tables, word for word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "database/vur/cd_arrays.hpp"
#include "record_fixture.hpp"

using namespace results_test;

namespace {

using Writer = void (*)(std::string_view, int, std::span<float>, int&, int&);
struct WriterCase {
    const char* label;
    Writer write;
};
const WriterCase kWriters[] = {{"PRES73", PRES73}, {"PRES73_R", PRES73_R}};

int bits(float x) {
    int w;
    std::memcpy(&w, &x, 4);
    return w;
}
std::vector<int> bits(const std::vector<float>& v) {
    std::vector<int> w(v.size());
    std::memcpy(w.data(), v.data(), v.size() * 4);
    return w;
}

class DirectWriters : public StartedLayer {
protected:
    static constexpr int F = 2;   // the scratch MD-file written

    void SetUp() override {
        StartedLayer::SetUp();
        ASSERT_EQ(select_output(F), 0);
    }

    static int put(Writer w, const char* name, std::vector<float> rec, int NW = -1, int NWMAX = -1) {
        if (NW < 0) NW = static_cast<int>(rec.size());
        if (NWMAX < 0) NWMAX = static_cast<int>(rec.size());
        int ierr = -99;
        w(name, NW, rec, NWMAX, ierr);
        return ierr;
    }
    // Words from..from+n-1 of the in-core table of a temporary group.
    static std::vector<int> core_words(const DataGroupEntry& g, int from, int n) {
        std::vector<int> w(static_cast<std::size_t>(n), 0);
        int ip = from;
        NCDR01(g.IATAB, ip, n, w);
        return w;
    }
    static int core_word(const DataGroupEntry& g, int at) { return core_words(g, at, 1)[0]; }
    static int md_word(int at) { return md_words(F, at, 1)[0]; }
};

// An undeclared one-reference group gets a temporary table indexed by its reference; a second
// record with that reference is refused with 7307 and its two lines.
TEST_F(DirectWriters, UndeclaredGroupGetsATemporaryTableByReference) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.label);
        DATA_GROUP_TABLE.reset();
        ARRAY_SLOT_TABLE = ArraySlotTableBlock{};
        SET_UP_ARRAY_SLOTS(99);
        const std::vector<float> rec{6.0f, 101.0f, 17.0f, 1.5f, -2.5f, 3.0e10f};
        ASSERT_EQ(put(w.write, "GNODE", rec), 0);
        const DataGroupEntry g = group("GNODE");
        EXPECT_EQ(g.NWALL, -1);
        EXPECT_EQ(g.NWTAB, 17);
        EXPECT_EQ(g.NRTAB % 100, 31);
        EXPECT_EQ(core_words(g, g.IPTAB + 1, 16), std::vector<int>(16, 0));
        const int p = core_word(g, g.IPTAB + 17);
        ASSERT_GT(p, 0);
        EXPECT_EQ(md_words(F, p, 6), bits(rec));

        iw_lines();
        std::vector<float> again = rec;
        again[3] = 99.0f;
        EXPECT_EQ(put(w.write, "GNODE", again), 7307);
        const auto lines = iw_lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "     Record is already established. IDGR:GNODE          1      17       0       0");
        char second[128];
        std::snprintf(second, sizeof second, "%20s%16d%16d%16d%16d%16d", "", 1, g.IATAB, F, g.IPTAB + 17, p);
        EXPECT_EQ(lines[1], second);
        EXPECT_EQ(md_words(F, p, 6), bits(rec)) << "the first record stays";
    }
}

// The first load record written without declaration makes a temporary list of two references
// (the predefined group keeps its type); after completion the records are chained from the slot.
TEST_F(DirectWriters, UndeclaredLoadRecordsAreListedThenChained) {
    std::vector<std::vector<float>> recs;
    for (int k = 1; k <= 3; ++k) recs.push_back({8.0f, 4.0f, 1.0f, 0.0f, 0.0f, 12.0f, static_cast<float>(k), -0.5f});
    for (const auto& r : recs) ASSERT_EQ(put(PRES73, "BELOAD1", r), 0);
    const DataGroupEntry g = group("BELOAD1");
    EXPECT_EQ(g.NRTAB, 152);
    EXPECT_EQ(g.NWALL, -1);
    EXPECT_EQ(g.IDSEQ, 3);
    const std::vector<int> list = core_words(g, g.IPTAB + 1, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(md_word(list[k] - 1), 0) << "link of record " << k + 1;
        EXPECT_EQ(md_words(F, list[k], 8), bits(recs[static_cast<std::size_t>(k)]));
    }
    ASSERT_EQ(select_input(F), 0);   // completes the table
    const DataGroupEntry h = group("BELOAD1");
    ASSERT_GT(h.NWALL, 0);
    const int first = md_word(h.IPTAB + (4 - 1) * h.NWALL2 + 12);
    EXPECT_EQ(first, list[0]);
    EXPECT_EQ(md_word(list[0] - 1), list[1]);
    EXPECT_EQ(md_word(list[1] - 1), list[2]);
    EXPECT_EQ(md_word(list[2] - 1), 0);
}

// In a table sized beforehand, load records of equal references are chained as they are written.
TEST_F(DirectWriters, LoadRecordsChainAtWriteTime) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.label);
        DATA_GROUP_TABLE.reset();
        int ierr = 0;
        const int sizes[3] = {3, 20, 0};
        PTAB73("BNLOAD", sizes, 52, ierr);
        ASSERT_EQ(ierr, 0);
        std::vector<int> pointers;
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(put(w.write, "BNLOAD", {7.0f, 2.0f, 1.0f, 0.0f, 0.0f, 15.0f, static_cast<float>(k)}), 0);
            const DataGroupEntry g = group("BNLOAD");
            const int slot = md_word(g.IPTAB + (2 - 1) * g.NWALL2 + 15);
            if (k == 1) pointers.push_back(slot);
            else pointers.push_back(md_word(g.IPSEQ));
            if (k > 1) {
                EXPECT_EQ(g.IPSEQ, pointers[static_cast<std::size_t>(k - 2)] - 1) << "the link written";
            }
        }
        EXPECT_EQ(md_word(pointers[0] - 1), pointers[1]);
        EXPECT_EQ(md_word(pointers[1] - 1), pointers[2]);
        EXPECT_EQ(md_word(pointers[2] - 1), 0);
        EXPECT_EQ(md_word(pointers[2] + 6), bits(3.0f));
    }
}

// A reference beyond a sized table extends it (7305); the records written before stay in their
// slots and the header holds the new highest reference.
TEST_F(DirectWriters, ReferenceBeyondTheTableExtendsIt) {
    int ierr = 0;
    const int sizes[3] = {10, 0, 0};
    PTAB73("GNODE", sizes, 31, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(put(PRES73, "GNODE", {4.0f, 5.0f, 3.0f, 1.0f}), 0);
    ASSERT_EQ(put(PRES73, "GNODE", {4.0f, 6.0f, 10.0f, 2.0f}), 0);
    const int p3 = md_word(group("GNODE").IPTAB + 3), p10 = md_word(group("GNODE").IPTAB + 10);
    DATA_GROUP_TABLE.IPRINT = 1;
    iw_lines();
    ASSERT_EQ(put(PRES73, "GNODE", {4.0f, 7.0f, 25.0f, 3.0f}), 7305);
    const auto lines = iw_lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("     Pointer table extended.", 0) == 0; }),
              lines.end());
    const DataGroupEntry g = group("GNODE");
    EXPECT_GE(g.NWALL, 25);
    EXPECT_EQ(g.NWTAB, 25);
    EXPECT_EQ(md_word(g.IPTAB + 3), p3);
    EXPECT_EQ(md_word(g.IPTAB + 10), p10);
    EXPECT_EQ(md_words(F, md_word(g.IPTAB + 25), 4), bits(std::vector<float>{4.0f, 7.0f, 25.0f, 3.0f}));
    EXPECT_EQ(md_word(g.IPHEAD + 3 + 3), 25) << "NWTAB word of the header";
}

// Records of a two-reference group of single precision take their space from the chunks: the
// records of one first reference lie side by side.
TEST_F(DirectWriters, TwoReferenceRecordsShareAChunkPerFirstReference) {
    ASSERT_EQ(put(PRES73, "BSELL", {5.0f, 1.0f, 1.0f, 0.5f, 0.25f}), 0);
    ASSERT_EQ(put(PRES73, "BSELL", {5.0f, 1.0f, 2.0f, 0.5f, 0.25f}), 0);
    ASSERT_EQ(put(PRES73, "BSELL", {5.0f, 2.0f, 1.0f, 0.5f, 0.25f}), 0);
    const DataGroupEntry g = group("BSELL");
    const std::vector<int> p = core_words(g, g.IPTAB + 1, 3);
    EXPECT_EQ(p[1], p[0] + 5);
    EXPECT_EQ(p[0] / 1024, p[1] / 1024) << "one chunk";
    EXPECT_NE(p[2] / 1024, p[0] / 1024);
}

// Groups of precision class 2 store plain words; a load group's link is one word.
TEST_F(DirectWriters, DoublePrecisionGroups) {
    int ierr = 0;
    const int s1[3] = {5, 0, 0}, s2[3] = {2, 9, 0};
    PTAB73("DPGROUP", s1, 221, ierr);
    ASSERT_EQ(ierr, 0);
    PTAB73("DPLOAD", s2, 252, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<float> rec{5.0f, 2.0f, 0.1f, 1.0e-40f, -0.0f};
    ASSERT_EQ(put(PRES73, "DPGROUP", rec), 0);
    EXPECT_EQ(md_words(F, md_word(group("DPGROUP").IPTAB + 2), 5), bits(rec));
    const std::vector<float> load{6.0f, 1.0f, 0.0f, 0.0f, 0.0f, 9.0f};
    ASSERT_EQ(put(PRES73, "DPLOAD", load), 0);
    ASSERT_EQ(put(PRES73, "DPLOAD", load), 0);
    const DataGroupEntry g = group("DPLOAD");
    const int first = md_word(g.IPTAB + 9);
    const int second = md_word(first - 1);
    EXPECT_EQ(g.IPSEQ, first - 1);
    EXPECT_EQ(md_word(second - 1), 0);
    EXPECT_EQ(md_words(F, second, 6), bits(load));
}

// The record's space is the larger of NW and word 1; a buffer shorter than NW cuts it (7304).
TEST_F(DirectWriters, SpaceAndCut) {
    std::vector<float> rec(12);
    for (int i = 0; i < 12; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) * 1.5f;
    rec[0] = 10.0f;
    rec[2] = 1.0f;   // reference
    ASSERT_EQ(put(PRES73, "GNODE", rec, 12, 12), 0);
    rec[2] = 2.0f;
    ASSERT_EQ(put(PRES73, "GNODE", rec, 12, 12), 0);
    const DataGroupEntry g = group("GNODE");
    const int p1 = core_word(g, g.IPTAB + 1), p2 = core_word(g, g.IPTAB + 2);
    EXPECT_GE(std::abs(p2 - p1), 12) << "12 words booked";
    EXPECT_EQ(md_words(F, p2, 12), bits(rec));

    // Loads book the same: max(word 1, NW) and the link.
    std::vector<float> load{4.0f, 3.0f, 0.0f, 0.0f, 0.0f, 5.0f, 7.0f, 8.0f};
    ASSERT_EQ(put(PRES73, "BNLOAD", load, 8, 8), 0);
    load[1] = 4.0f;
    ASSERT_EQ(put(PRES73, "BNLOAD", load, 8, 8), 0);
    const DataGroupEntry l = group("BNLOAD");
    const std::vector<int> lp = core_words(l, l.IPTAB + 1, 2);
    EXPECT_GE(std::abs(lp[1] - lp[0]), 9);
    EXPECT_EQ(md_words(F, lp[0], 8), bits(std::vector<float>{4.0f, 3.0f, 0.0f, 0.0f, 0.0f, 5.0f, 7.0f, 8.0f}));

    int nwmax = 7, ierr = 0;
    rec[2] = 3.0f;
    PRES73("GNODE", 10, rec, nwmax, ierr);
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nwmax, 7);
    EXPECT_EQ(md_words(F, core_word(group("GNODE"), group("GNODE").IPTAB + 3), 7),
              bits(std::vector<float>(rec.begin(), rec.begin() + 7)));
}

// Records of a group without references are numbered in the order written.
TEST_F(DirectWriters, RecordsWithoutReferencesAreNumbered) {
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(put(PRES73, "CPDATA", {3.0f, static_cast<float>(k), 0.5f}), 0);
    const DataGroupEntry g = group("CPDATA");
    EXPECT_EQ(g.IDSEQ, 3);
    EXPECT_EQ(g.NWTAB, 3);
    const std::vector<int> p = core_words(g, g.IPTAB + 1, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(md_words(F, p[static_cast<std::size_t>(k - 1)], 3)[1], bits(static_cast<float>(k)));
}

// The copy writer skips a referenced record whose word 1 is negative; the model writer writes it.
TEST_F(DirectWriters, NegativeLengthWord) {
    const std::vector<float> rec{-3.0f, 1.0f, 4.0f};
    EXPECT_EQ(put(PRES73_R, "GNODE", rec, 3, 3), 0);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 1) << "the group is made";
    EXPECT_EQ(group("GNODE").NWTAB, 0) << "nothing written";
    EXPECT_EQ(put(PRES73, "GNODE", rec, 3, 3), 0);
    const DataGroupEntry g = group("GNODE");
    EXPECT_EQ(g.NWTAB, 4);
    EXPECT_EQ(md_words(F, core_word(g, g.IPTAB + 4), 3), bits(rec));
}

// Failures: each ends with the error-return line and the pointer-table line.
TEST_F(DirectWriters, Failures) {
    // A reference below 1.
    EXPECT_EQ(put(PRES73, "GNODE", {4.0f, 0.0f, 0.0f, 1.0f}), -7336);
    auto lines = iw_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     Reference is zero or negative. IDGR:GNODE     NREF:       1  IREF:       0       0       0");
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM PRES73, ERROR FLAG = -7336     0");
    EXPECT_EQ(lines[2], "     Pointer table error. IDGR:GNODE          1       0       0       0");

    // A group without references whose table is empty or corrupt.
    const int ind = hand_entry("CPDATA", F, 100, 0, 0, 0, 0, 0, 0);
    DATA_GROUP_TABLE.word(ind, W_NWALL) = 0;
    EXPECT_EQ(put(PRES73, "CPDATA", {2.0f, 1.0f}), -7337);
    lines = iw_lines();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "     Pointer table is empty or corrupted, IDGR:CPDATA");
    EXPECT_EQ(lines[4], "         NWALL         0");
    DATA_GROUP_TABLE.word(ind, W_NWALL) = -2;
    EXPECT_EQ(put(PRES73_R, "CPDATA", {2.0f, 1.0f}), -7337);

    // The file's allocation limit lowered under the next record.
    iw_lines();
    int ip = 10 * F + 6;
    SCDW00(10, ip, 1100);   // a limit below the words in use
    EXPECT_EQ(put(PRES73, "GCOORD", {100000.0f, 1.0f, 2.0f, 3.0f, 4.0f}), -7318);
    lines = iw_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     Error in allocation of result file record."), lines.end());
    SAFE.IERR = 0;
}

TEST_F(StartedLayer, WritingOnAReadOnlyResultsFileIsRefused) {
    const std::string path = dir.file("r.QIN");
    MACL02(1);
    ASSERT_EQ(open_md_file(1, 10, path, "NEW"), "EMPTY");
    MACL02(1);
    open_md_file(1, 10, path, "READ");
    ASSERT_EQ(SAFE.IERR, 0);
    ASSERT_EQ(select_output(1), 0);
    iw_lines();
    std::vector<float> rec{4.0f, 2.0f, 1.0f, 0.0f};
    int nwmax = 4, ierr = 0;
    PRES73("CPDATA", 4, rec, nwmax, ierr);
    EXPECT_EQ(ierr, -7319);
    EXPECT_EQ(SAFE.IERR, 0) << "flag reset";
    const auto lines = iw_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     Writing is not allowed on this file."), lines.end());
}

}  // namespace
