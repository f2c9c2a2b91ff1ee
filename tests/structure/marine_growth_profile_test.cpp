// Merged marine-growth profiles against tables worked by hand from the cards.
#include <gtest/gtest.h>

#include <vector>

#include "frame/hydrodynamic_cards.hpp"
#include "structure/marine_growth_profile.hpp"

namespace {

using namespace tuvel;

// Card: Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC.
struct Card { float z1, z2, h, r, inflg, imem, f; };
// Expected point: Z, HMGRW, HROUGH, GRWFAC, INFLG.
struct Pt { float z, h, r, f, inflg; };

// Puts card i into row i, with the struct fields in order as columns 1 to 7. The merge is given
// row numbers into this global table, so the run and def ranges of a case count its cards from 1.
void load_cards(const std::vector<Card>& cards) {
    auto& x = HYDRODYNAMIC_CARDS.XMGRW;
    // Rows left from a longer table loaded earlier would otherwise stay behind the new ones.
    x.fill(0.0f);
    int row = 0;
    for (const auto& c : cards) {
        ++row;
        const float v[7] = {c.z1, c.z2, c.h, c.r, c.inflg, c.imem, c.f};
        for (int j = 1; j <= 7; ++j) x(row, j) = v[j - 1];
    }
}

// run and def hold the first and last card row of the definition and of the default; -1, -1 stands
// for no default.
struct Case {
    const char* name;
    std::vector<Card> cards;
    std::array<int, 2> run;
    std::array<int, 2> def;
    std::vector<Pt> expected;
};

TEST(MergeMgrwProfile, TablesWorkedByHand) {
    // An interval gives two points, so a shared bound appears twice and a gap becomes a pair of
    // zeros. In the point-mode default, 0.1 at 0 and 0.3 at 20 give 0.1 + 0.2 * 5 / 20 = 0.15 at 5
    // and 0.25 at 15, while INFLG is not interpolated and stays 1 at both cuts.
    const std::vector<Case> cases = {
        {"definition inside the default",
         {{0, 30, 0.1f, 0.01f, 1, 0, 1.2f}, {10, 20, 0.05f, 0.02f, 0, 1, 1.5f}}, {2, 2}, {1, 1},
         {{0, 0.1f, 0.01f, 1.2f, 1}, {10, 0.1f, 0.01f, 1.2f, 1},
          {10, 0.05f, 0.02f, 1.5f, 0}, {20, 0.05f, 0.02f, 1.5f, 0},
          {20, 0.1f, 0.01f, 1.2f, 1}, {30, 0.1f, 0.01f, 1.2f, 1}}},
        {"definition above the default with a gap",
         {{0, 10, 0.1f, 0.01f, 1, 0, 1}, {15, 20, 0.2f, 0.02f, 1, 1, 2}}, {2, 2}, {1, 1},
         {{0, 0.1f, 0.01f, 1, 1}, {10, 0.1f, 0.01f, 1, 1}, {10, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
          {15, 0.2f, 0.02f, 2, 1}, {20, 0.2f, 0.02f, 2, 1}}},
        {"definition below the default with a gap",
         {{10, 30, 0.1f, 0.01f, 1, 0, 1}, {0, 5, 0.2f, 0.02f, 1, 1, 2}}, {2, 2}, {1, 1},
         {{0, 0.2f, 0.02f, 2, 1}, {5, 0.2f, 0.02f, 2, 1}, {5, 0, 0, 0, 0}, {10, 0, 0, 0, 0},
          {10, 0.1f, 0.01f, 1, 1}, {30, 0.1f, 0.01f, 1, 1}}},
        {"default fills the gap between two intervals",
         {{0, 100, 0.1f, 0.01f, 1, 0, 1}, {10, 20, 0.2f, 0.02f, 0, 1, 2}, {30, 40, 0.3f, 0.03f, 0, 1, 3}},
         {2, 3}, {1, 1},
         {{0, 0.1f, 0.01f, 1, 1}, {10, 0.1f, 0.01f, 1, 1}, {10, 0.2f, 0.02f, 2, 0}, {20, 0.2f, 0.02f, 2, 0},
          {20, 0.1f, 0.01f, 1, 1}, {30, 0.1f, 0.01f, 1, 1}, {30, 0.3f, 0.03f, 3, 0}, {40, 0.3f, 0.03f, 3, 0},
          {40, 0.1f, 0.01f, 1, 1}, {100, 0.1f, 0.01f, 1, 1}}},
        {"point-mode default cut at the definition's ends",
         {{-1, 0, 0.1f, 0.01f, 1, 0, 1}, {0, 20, 0.3f, 0.03f, 0, 0, 3}, {5, 15, 0.5f, 0.05f, 0, 1, 5}},
         {3, 3}, {1, 2},
         {{0, 0.1f, 0.01f, 1, 1}, {5, 0.15f, 0.015f, 1.5f, 1}, {5, 0.5f, 0.05f, 5, 0}, {15, 0.5f, 0.05f, 5, 0},
          {15, 0.25f, 0.025f, 2.5f, 1}, {20, 0.3f, 0.03f, 3, 0}}},
        {"point mode without default",
         {{-1, 0, 0.1f, 0, 0, 2, 1}, {0, 10, 0.2f, 0, 0, 2, 1}, {0, 20, 0.1f, 0, 0, 2, 1}}, {1, 3}, {-1, -1},
         {{0, 0.1f, 0, 1, 0}, {10, 0.2f, 0, 1, 0}, {10, 0.2f, 0, 1, 0}, {20, 0.1f, 0, 1, 0}}},
        {"a single point-mode card gives no interval",
         {{-1, 5, 0.1f, 0, 0, 3, 1}}, {1, 1}, {-1, -1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_cards(c.cards);
        std::vector<MgrwProfilePoint> out;
        // A negative start value makes a count that the merge leaves unwritten fail, also in the
        // case that expects no points.
        int count = -7;
        MERGE_MGRW_PROFILE(c.run, c.def, out, count);
        ASSERT_EQ(count, static_cast<int>(c.expected.size()));
        // The loop below indexes out by the expected size, so a mismatch has to end the test here.
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t p = 0; p < c.expected.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const auto& e = c.expected[p];
            EXPECT_NEAR(out[p](1), e.z, 1e-5f);
            EXPECT_NEAR(out[p](2), e.h, 1e-6f);
            EXPECT_NEAR(out[p](3), e.r, 1e-6f);
            // GRWFAC is column 4 of a point but column 7 of a card.
            EXPECT_NEAR(out[p](4), e.f, 1e-5f);
            EXPECT_EQ(out[p](5), e.inflg);
        }
    }
    HYDRODYNAMIC_CARDS.XMGRW.fill(0.0f);
}

// A run and a default of 100 cards in all that lie apart need 202 points: none is lost.
TEST(MergeMgrwProfile, FullCardTableApartKeepsEveryPoint) {
    std::vector<Card> cards;
    // Rows 1 to 50 touch end to end from 0 to 50, and rows 51 to 100 do so from 60 to 110. That
    // makes 100 card intervals and one gap, 101 pairs.
    for (int i = 0; i < 50; ++i) cards.push_back({float(i), float(i) + 1, 0.1f, 0, 0, 0, 1});
    for (int i = 0; i < 50; ++i) cards.push_back({float(60 + i), float(61 + i), 0.2f, 0, 0, 1, 1});
    load_cards(cards);
    std::vector<MgrwProfilePoint> out;
    int count = 0;
    MERGE_MGRW_PROFILE({51, 100}, {1, 50}, out, count);
    ASSERT_EQ(count, 202);
    // Fifty default intervals fill out[0] to out[99], the gap pair is out[100] and out[101], and
    // the definition ends at out[201].
    EXPECT_FLOAT_EQ(out[99](1), 50.0f);
    EXPECT_FLOAT_EQ(out[100](1), 50.0f);   // the zero gap 50-60
    EXPECT_FLOAT_EQ(out[101](1), 60.0f);
    EXPECT_FLOAT_EQ(out[100](2), 0.0f);
    EXPECT_FLOAT_EQ(out[201](1), 110.0f);
    EXPECT_FLOAT_EQ(out[201](2), 0.2f);
    HYDRODYNAMIC_CARDS.XMGRW.fill(0.0f);
}

}  // namespace
