// Selection of a superelement on a direct-access input file, from a directory built by hand as the
// superelement save lays it out.
#include "database/results/pointer_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "results_fixture.hpp"

namespace {

using results_test::StartedLayer;

// Reference number the saved superelement carries. Any other number, such as the 8 asked for
// further down, has no record on the file.
constexpr int IREF = 7;

// One group as it is booked before the save. n1 and n2 come back after a selection as NWALL and
// NWALL2, for instance 2148 for G3E and 50 for G2C. The last digit of type equals the number of
// nonzero n values, and SetUp passes that digit to PHED73.
struct Saved {
    const char* name;
    int type, n1, n2, n3, u1, u2, u3;
    int form;
};

// Groups of every header form, the tables only booked. The largest comes last, so that nothing is
// written behind its area.
constexpr Saved kSaved[] = {
    {"GNODE", 131, 10, 0, 0, 7, 0, 0, 5},
    {"G2C", 102, 100, 50, 0, 9, 8, 0, 5},
    {"G2E", 102, 21474, 2, 0, 21474, 1, 0, 7},
    {"G3E", 103, 2148, 1, 1, 5, 1, 1, 9},
    {"G3C", 103, 2147, 483, 647, 2147, 483, 647, 5},
};
constexpr int N = 5;

// Builds the saved file in SetUp and leaves it selected as direct-access input, so that a test
// only has to damage single words and call select(). The order in SetUp matters: the headers must
// be written before the table of groups is reset, since written is copied from that table and is
// what the restored entries are compared with.
class Selection : public StartedLayer {
protected:
    std::array<std::array<int, 18>, N> written{};   // the entries as they were saved
    int ptab_head = 0;
    int ptab_table = 0;

    void SetUp() override {
        StartedLayer::SetUp();
        ASSERT_EQ(select_output(2), 0);
        int ierr = 0;
        const int n[1] = {N};
        PTAB73("PTAB", n, 1, ierr);
        ASSERT_EQ(ierr, 0);
        ptab_head = group("PTAB").IPHEAD;
        ptab_table = group("PTAB").IPTAB;
        for (int j = 0; j < N; ++j) {
            const Saved& s = kSaved[j];
            const int ind = hand_entry(s.name, 2, s.type, s.n1, s.n2, s.n3, s.u1, s.u2, s.u3);
            // The header form follows the number of dimensions, so 131 gives 1, 102 gives 2 and
            // 103 gives 3.
            PHED73(s.name, ind, s.type % 10, ierr);
            ASSERT_EQ(ierr, 0) << s.name;
            for (int w = 0; w < 18; ++w) written[j][w] = DATA_GROUP_TABLE.word(ind, static_cast<DataGroupWord>(w));
        }
        // The directory starts with the reference number, and the header pointers follow it in the
        // order of kSaved. The pointer of group j therefore stands at ptab_table + j + 1, the
        // position that IPREG must return.
        std::vector<int> table = {IREF};
        for (int j = 0; j < N; ++j) table.push_back(written[j][W_IPHEAD]);
        put_md_words(2, ptab_table, table);
        // The number of groups stands two words in front of the table. The selection compares it
        // with the size of the table of groups, which the count of 201 in a later test exceeds.
        put_md_words(2, ptab_table - 2, {N});
        // The first value of a record counts the values given, itself included: 5 here, 1 for the
        // JUNK records of a later test. This record takes words 21 to 28, so the closing one must
        // start at 29.
        put_md_words(2, 21, record("RESULTS", {5, IREF, ptab_head, 0, 0}));
        put_md_words(2, 29, record("IEND", {5, 0, 0, 0, 0}));

        // A fresh table of groups, as the next run finds it, with groups that must stay.
        const int slot = DATA_GROUP_TABLE.internal_slot;
        DATA_GROUP_TABLE.reset();
        // The slot number is carried over the reset by hand, so that the fresh table still works
        // on the same internal slot.
        DATA_GROUP_TABLE.internal_slot = slot;
        // The restored groups must take this order as their IORSEQ.
        DATA_GROUP_TABLE.default_order = 1;
        hand_entry("OTHER", 5, 131, 3, 0, 0, 0, 0, 0);
        hand_entry("HIERARCH", 2, 1, 3, 0, 0, 3, 0, 0);
        // Stands on the input file but is not part of the saved superelement, so a successful
        // selection must drop it.
        hand_entry("LEFTOVER", 2, 131, 3, 0, 0, 0, 0, 0);
        RESULT_FILE_TABLE.reset();
        ASSERT_EQ(select_input(2), 0);
        // Discards the messages of the set-up, so that each test sees only the lines of its own
        // selection.
        iw_lines();
    }

    // Runs one selection and returns its flag. The start value -99 is none of the expected codes,
    // so a flag that was never set shows up. CSEL73 can change the reference it is given, and
    // last_iref keeps what came back.
    int select(int iref, int iprint = 0) {
        DATA_GROUP_TABLE.IPRINT = iprint;
        int ierr = -99;
        CSEL73(iref, ierr);
        last_iref = iref;
        return ierr;
    }
    int last_iref = 0;
};

TEST_F(Selection, FirstSuperelementRestoresEveryHeaderForm) {
    // Reference 0 asks for the first superelement on the file, and the call puts the number found,
    // 7, in place of the 0.
    EXPECT_EQ(select(0, 1), 0);
    EXPECT_EQ(last_iref, IREF);
    const std::vector<std::string> lines = {"     Pointer table header G2C      expanded in memory.",
                                            "     Pointer table header G3C      expanded in memory."};
    EXPECT_EQ(iw_lines(), lines);
    for (int j = 0; j < N; ++j) {
        DataGroupEntry g = group(kSaved[j].name);
        const auto& w = written[j];
        EXPECT_EQ(g.IPHEAD, w[W_IPHEAD]) << kSaved[j].name;
        EXPECT_EQ(g.IFTAB, 2);
        EXPECT_EQ(g.NRTAB, w[W_NRTAB] - 100) << "stored less 100";
        EXPECT_EQ(g.IPTAB, w[W_IPTAB]);
        EXPECT_EQ(g.NWTAB, w[W_NWTAB]) << kSaved[j].name;
        EXPECT_EQ(g.NWALL, w[W_NWALL]) << kSaved[j].name;
        EXPECT_EQ(g.NWTAB2, w[W_NWTAB2]) << kSaved[j].name;
        EXPECT_EQ(g.NWALL2, w[W_NWALL2]) << kSaved[j].name;
        EXPECT_EQ(g.NWTAB3, w[W_NWTAB3]) << kSaved[j].name;
        EXPECT_EQ(g.NWALL3, w[W_NWALL3]) << kSaved[j].name;
        EXPECT_EQ(g.IATAB, 0);
        EXPECT_EQ(g.IDSEQ, 0);
        EXPECT_EQ(g.IORSEQ, 1);
        // IPREG is the place of the header's pointer in the directory, not of the header itself.
        EXPECT_EQ(g.IPREG, ptab_table + j + 1);
        EXPECT_EQ(g.IDSEL, IREF);
    }
    EXPECT_EQ(RESULT_FILE_TABLE.input_entry()->selected_ref, IREF);
    EXPECT_EQ(RESULT_FILE_TABLE.input_entry()->ptab_pointer, ptab_head);
    // Groups of other files and the hierarchy in use stay; the input file's other groups go.
    EXPECT_EQ(group("OTHER").IFTAB, 5);
    EXPECT_EQ(group("HIERARCH").NWTAB, 3);
    for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k) EXPECT_NE(DATA_GROUP_TABLE.name(k).trimmed(), "LEFTOVER");
}

TEST_F(Selection, UnknownReferenceAndSkippedHeaders) {
    // A reference that is not on the file is answered with a positive code and leaves SAFE.IERR at
    // 0, unlike the negative codes of the error test.
    EXPECT_EQ(select(8, 1), 7345);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{"     Specified Reference not found. IREF:       8"});
    EXPECT_EQ(SAFE.IERR, 0);

    // An empty header, a header of impossible length, a packed header that overflowed.
    put_md_words(2, written[0][W_IPHEAD], {0});
    put_md_words(2, written[2][W_IPHEAD] + 3, {12});
    put_md_words(2, written[4][W_IPHEAD] + 6, {-5});
    EXPECT_EQ(select(IREF), 7337);
    const std::vector<std::string> lines = iw_lines();
    // Three lines for each of the three damaged headers. The damage costs only those groups: the
    // call returns a positive code, and G2C and G3E are still restored with their sizes.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], " *** Pointer table header is empty or destroyed.");
    char second[80];
    std::snprintf(second, sizeof second, "     File:   2 Pointer:%12d Text:", written[0][W_IPHEAD]);
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(lines[2].substr(0, 12), "     Header:");
    EXPECT_EQ(group("G2C").NWALL2, 50);
    EXPECT_EQ(group("G3E").NWALL, 2148);
    for (const char* gone : {"GNODE", "G2E", "G3C"})
        for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k) EXPECT_NE(DATA_GROUP_TABLE.name(k).trimmed(), gone);
}

// Each case damages one place and expects its own negative code, with the error line last. The
// cases share one file, so a place must be put right before a later case that would otherwise stop
// at it.
TEST_F(Selection, Errors) {
    const auto error_line = [](int code) {
        char l[80];
        std::snprintf(l, sizeof l, " *** ERROR RETURN FROM CSEL73, ERROR FLAG =%6d", code);
        return std::string(l);
    };
    // The "PTAB" pointer at another name.
    put_md_words(2, 21, record("RESULTS", {5, IREF, written[0][W_IPHEAD], 0, 0}));
    EXPECT_EQ(select(IREF), -7337);
    std::vector<std::string> lines = iw_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " *** Pointer table header is empty or destroyed.");
    EXPECT_EQ(lines[3], error_line(-7337));

    // A blank header name in the list.
    put_md_words(2, 21, record("RESULTS", {5, IREF, ptab_head, 0, 0}));
    // This name stays blank for the rest of the test. The later cases still return their own codes
    // because they fail before the headers are looked at.
    put_md_words(2, written[1][W_IPHEAD], name_words(""));
    EXPECT_EQ(select(IREF), -7337);
    EXPECT_EQ(iw_lines().back(), error_line(-7337));

    // A directory count above the table of groups, before anything is read.
    put_md_words(2, ptab_table - 2, {201});
    EXPECT_EQ(select(IREF), -7334);
    lines = iw_lines();
    EXPECT_EQ(lines.front(), "     Maximum number of Pointer tables exceeded.");
    EXPECT_EQ(lines.back(), error_line(-7334));

    // A "PTAB" pointer beyond the file's room: the read of the directory fails.
    put_md_words(2, ptab_table - 2, {N});
    put_md_words(2, 21, record("RESULTS", {5, IREF, 2147483645, 0, 0}));
    EXPECT_EQ(select(IREF), -7324);
    lines = iw_lines();
    // The failing read may write lines of its own first, so the expected ones are counted from the
    // end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "     Error reading pointer table.");
    EXPECT_EQ(lines[lines.size() - 2], "     File:   2 Pointer:  2147483645");
    EXPECT_EQ(lines.back(), error_line(-7324));
    SAFE.IERR = 0;
    put_md_words(2, 21, record("RESULTS", {5, IREF, ptab_head, 0, 0}));

    // A failed transfer in the chain walk.
    SAFE.IERR = -1;
    EXPECT_EQ(select(IREF), -7325);
    const std::vector<std::string> walk = {"     Error reading addressable result file.",
                                           "     File:   2 Pointer:           1", error_line(-7325)};
    EXPECT_EQ(iw_lines(), walk);
    SAFE.IERR = 0;

    // 1000 records of other names.
    std::vector<int> junk;
    for (int i = 0; i < 1000; ++i) {
        const std::vector<int> r = record("JUNK", {1});
        junk.insert(junk.end(), r.begin(), r.end());
    }
    // The wanted record does exist, behind the 1000 others. The error can therefore only come from
    // a limit on the number of records walked, which also ends the search on a chain that never
    // closes.
    const std::vector<int> end = record("RESULTS", {5, IREF, ptab_head, 0, 0});
    junk.insert(junk.end(), end.begin(), end.end());
    put_md_words(2, 21, junk);
    EXPECT_EQ(select(IREF, 1), -7346);
    lines = iw_lines();
    EXPECT_EQ(lines.front(), "     Superelement result data not found. IREF:       7");
    EXPECT_EQ(lines.back(), error_line(-7346));
}

TEST_F(Selection, NothingOnASequentialInput) {
    int in = 31, out = 0, ierr = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 0, ierr);
    int iref = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 0);
    // The three groups entered by hand are all still there, LEFTOVER included, so nothing was
    // dropped either.
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 3);
    // An error already pending is reported even when there is nothing to select.
    SAFE.IERR = -4;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, -7325);
    SAFE.IERR = 0;
}

}  // namespace
