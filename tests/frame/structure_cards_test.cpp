// Structure of a run without an interface model, from the MEMB, NODE and DIAM cards.
#include <gtest/gtest.h>

#include "frame/structure_cards.hpp"
#include "postread_fixture.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

// Runs GPRP81 on member, node and diameter cards and checks BATCH_STRUCTURE, the first row of
// BATCH_SUPERELEMENT_TYPES and the listing. The memb, node and diam helpers append cards to the
// global GEOMETRY_CARDS, and the tests then call GPRP81 and read the results from globals. Since
// that state is shared, SetUp has to run before the first card of a case.
class StructureCardsTest : public PostReadTest {
protected:
    void SetUp() override {
        PostReadTest::SetUp();
        BATCH_SUPERELEMENT_TYPES = BatchSuperelementTypesBlock{};
        BATCH_STRUCTURE = BatchStructureBlock{};
    }
    // The count is raised before the write because rows are 1-based. The last argument is the
    // number of a diameter card, not a diameter; n1 and n2 are node numbers.
    static void memb(int m, int n1, int n2, int d) {
        GeometryCardsBlock& c = GEOMETRY_CARDS;
        const int k = ++c.NMEMB;
        c.MEMB(k, 1) = m, c.MEMB(k, 2) = n1, c.MEMB(k, 3) = n2, c.MEMB(k, 4) = d;
    }
    static void node(float n, float x, float y, float z) {
        GeometryCardsBlock& c = GEOMETRY_CARDS;
        const int k = ++c.NNODE;
        c.NODE(k, 1) = n, c.NODE(k, 2) = x, c.NODE(k, 3) = y, c.NODE(k, 4) = z;
    }
    static void diam(float d, float value) {
        GeometryCardsBlock& c = GEOMETRY_CARDS;
        const int k = ++c.NDIAM;
        c.DIAM(k, 1) = d, c.DIAM(k, 2) = value;
    }
};

TEST_F(StructureCardsTest, MembersReferToNodePositionsAndDiameters) {
    memb(1, 1, 2, 1);
    node(1, 0, 0, 0);
    node(2, 0, 0, 120);
    diam(1, 2.0f);
    int check = 0, status = 0;
    GPRP81(check, status);
    EXPECT_EQ(status, 0);
    const BatchStructureBlock& b = BATCH_STRUCTURE;
    EXPECT_EQ(b.MEMBEX(1), 1);
    // INOD1 and INOD2 hold the row of the node card, not the node number. The two coincide here
    // because nodes 1 and 2 fill rows 1 and 2.
    EXPECT_EQ(b.INOD1(1), 1);
    EXPECT_EQ(b.INOD2(1), 2);
    EXPECT_EQ(b.DIAM(1), 2.0f);
    EXPECT_EQ(b.XYZNOD(2, 3), 120.0f);
    EXPECT_EQ(BATCH_SUPERELEMENT_TYPES.NTYPES, 1);
    // Words 3 and 5 follow the member and node counts: 1 and 2 here, 2 and 3 in the next test.
    const float words[7] = {0, 1, 1, 1, 2, 1, 0};
    for (int w = 1; w <= 7; ++w) EXPECT_EQ(BATCH_SUPERELEMENT_TYPES.WORDS(1, w), words[w - 1]) << w;
    EXPECT_EQ(find_line(listing(), " BATCH MODE GEOMETRIC STRUCTURE AS SET UP:"), -1);
}

TEST_F(StructureCardsTest, DuplicatesUndefinedReferencesAndRounding) {
    memb(7, 5, 9, 3);    // node 9 and diameter 3 are given by no card
    memb(8, 13, 5, 4);
    node(5, 1, 1, 1);
    node(12.95f, 2, 2, 2);
    node(5, 3, 3, 3);    // the later card of node 5 wins
    diam(4, 0.5f);
    diam(4, 0.7f);
    int check = 0, status = 0;
    GPRP81(check, status);
    EXPECT_EQ(status, 0);
    const BatchStructureBlock& b = BATCH_STRUCTURE;
    EXPECT_EQ(b.INOD1(1), 3);
    // A node or diameter without a card becomes 0, and the run still ends with status 0.
    EXPECT_EQ(b.INOD2(1), 0);
    EXPECT_EQ(b.DIAM(1), 0.0f);
    // Card value 12.95 is stored as node 13, so member 8 finds it in row 2. Truncation to 12 would
    // leave the reference undefined.
    EXPECT_EQ(b.INOD1(2), 2);
    EXPECT_EQ(b.DIAM(2), 0.7f);
    EXPECT_EQ(b.NODEX(2), 13);
    EXPECT_EQ(BATCH_SUPERELEMENT_TYPES.WORDS(1, 3), 2.0f);
    EXPECT_EQ(BATCH_SUPERELEMENT_TYPES.WORDS(1, 5), 3.0f);
}

TEST_F(StructureCardsTest, StructureListedInADataCheckRunOnly) {
    for (int level : {0, 5}) {
        // Each pass needs empty card tables: the helpers append, so leftover nodes would shift the
        // listed lines checked below.
        SetUp();
        memb(1, 1, 2, 1);
        node(1, 0, 0, 0);
        node(2, 0, 0, 120);
        diam(1, 2.0f);
        LISTING_CONTROL.PRINT_LEVEL = level;
        // With check at -1 the structure is listed at both print levels; with 0, as in the first
        // test, the heading is absent.
        int check = -1, status = 0;
        GPRP81(check, status);
        const auto lines = listing();
        const long at = find_line(lines, " BATCH MODE GEOMETRIC STRUCTURE AS SET UP:");
        ASSERT_GE(at, 2) << level;
        EXPECT_EQ(lines[at - 1], "");
        EXPECT_EQ(lines[at - 2], "");
        EXPECT_EQ(lines[at + 1], " " + std::string(41, '-'));
        EXPECT_EQ(lines[at + 2], "");
        EXPECT_EQ(lines[at + 3], "    NODES INPUT");
        EXPECT_EQ(lines[at + 5], "      2        2        0.0000     0.0000   120.0000");
        EXPECT_EQ(lines[at + 6], "");
        EXPECT_EQ(lines[at + 7], "    MEMBERS RE-INDEXED AND DIAMETER");
        EXPECT_EQ(lines[at + 8], "      1      1      1      2        2.0000");
        EXPECT_EQ(find_line(lines, " ENTERING SUBROUTINE GPRP81") >= 0, level >= 3);
        TearDown();
    }
    // The loop ends with TearDown, so the fixture is set up once more for the TearDown that the
    // framework runs itself.
    SetUp();
}

TEST_F(StructureCardsTest, CardCountsBeyondTheTablesFail) {
    // Just the count is set and no row is written, so the count alone has to trigger the error.
    GEOMETRY_CARDS.NMEMB = 401;
    int check = 0, status = 0;
    GPRP81(check, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(BATCH_SUPERELEMENT_TYPES.NTYPES, 0);
    EXPECT_GE(find_line(listing(), " *** ERROR: MEMB exceeds its limit of 400, index 401"), 0);
}

}  // namespace
