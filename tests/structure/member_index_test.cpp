// Structure-wide member numbering, and the unsupported load option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"
#include "listing_fixture.hpp"
#include "structure/load_pass.hpp"
#include "structure/member_index.hpp"
#include "structure/structure_summary.hpp"

namespace {

using namespace tuvel;

// Type 1: 3 occurrences x 100 elements, beams at elements 1-40; type 2: 1 x 10 beams.
void two_type_structure() {
    // Clears the whole table first, so that counts an earlier test left for other types cannot
    // linger.
    STRUCTURE_TYPE_TABLE = StructureTypeTableBlock{};
    auto& t = STRUCTURE_TYPE_TABLE;
    // NBELM and NMEMB count per occurrence, so type 1 takes 3 x 100 = 300 positions and 3 x 40 =
    // 120 member numbers before type 2 begins.
    t.NSEL(1) = 3; t.NBELM(1) = 100; t.NMEMB(1) = 40;
    t.NSEL(2) = 1; t.NBELM(2) = 10; t.NMEMB(2) = 10;
    BEAM_ELEMENT_FLAGS.assign(310, 0);
    // All occurrences share one zero-based vector, with position p at index p - 1: element 1 of
    // the third occurrence is position 201, index 200. A beam is flagged -1, any other element 0.
    for (int occ = 0; occ < 3; ++occ)
        for (int e = 1; e <= 40; ++e) BEAM_ELEMENT_FLAGS[static_cast<std::size_t>(occ * 100 + e - 1)] = -1;
    for (int e = 1; e <= 10; ++e) BEAM_ELEMENT_FLAGS[static_cast<std::size_t>(300 + e - 1)] = -1;
    // The totals must agree with the table above: 3 x 40 + 10 = 130 members and 3 x 100 + 10 = 310
    // elements.
    STRUCTURE_TOTALS = StructureTotalsBlock{130, 310, 0};
}

class MemberIndexTest : public structure_test::ListingFixture {
protected:
    void SetUp() override {
        ListingFixture::SetUp();
        two_type_structure();
    }
    void TearDown() override {
        BEAM_ELEMENT_FLAGS.clear();
        ListingFixture::TearDown();
    }
};

// Element 40 in occurrence 2 of type 1 has position 100 + 40 and number 40 + 40. Element 41 is no
// beam, so its number stays at the 40 members of the occurrence before it. Type 0 gives 0 for
// both.
TEST_F(MemberIndexTest, PositionsAndNumbersOfTheTwoTypeStructure) {
    struct Case { int t, s, b, position, number; };
    for (const Case c : {Case{0, 1, 1, 0, 0}, Case{1, 2, 40, 140, 80}, Case{1, 2, 41, 141, 40},
                         Case{2, 1, 5, 305, 125}, Case{1, 1, 1, 1, 1}, Case{2, 1, 10, 310, 130}}) {
        // -7 is no expected result, so a call that leaves an output unwritten fails, even where 0
        // is expected.
        int position = -7, number = -7;
        STRUCTURE_MEMBER_INDEX(c.t, c.s, c.b, position, number);
        EXPECT_EQ(position, c.position) << c.t << " " << c.s << " " << c.b;
        EXPECT_EQ(number, c.number) << c.t << " " << c.s << " " << c.b;
    }
}

// Walking the structure type by type, occurrence by occurrence and element by element and counting
// the beams met numbers the members as the marine-growth tables do.
TEST_F(MemberIndexTest, NumbersFollowTheWalkOrderOfTheWholeStructure) {
    auto& t = STRUCTURE_TYPE_TABLE;
    t = StructureTypeTableBlock{};
    const int nsel[] = {2, 3, 1}, nbelm[] = {7, 5, 4};
    std::vector<int> flags;
    for (int u = 0; u < 3; ++u) {
        int beams = 0;
        // With u from 0, the pattern gives 5, 3 and 2 beams per occurrence, so the whole structure
        // has 2 x 5 + 3 x 3 + 2 = 21 members in 33 positions.
        for (int e = 1; e <= nbelm[u]; ++e) beams += ((e + u) % 3 != 0);
        t.NSEL(u + 1) = nsel[u];
        t.NBELM(u + 1) = nbelm[u];
        t.NMEMB(u + 1) = beams;
        for (int s = 1; s <= nsel[u]; ++s)
            for (int e = 1; e <= nbelm[u]; ++e) flags.push_back((e + u) % 3 != 0 ? -1 : 0);
    }
    BEAM_ELEMENT_FLAGS = flags;
    int walked = 0, k = 0;
    for (int u = 1; u <= 3; ++u)
        for (int s = 1; s <= nsel[u - 1]; ++s)
            for (int e = 1; e <= nbelm[u - 1]; ++e) {
                ++k;
                if ((e + u - 1) % 3 != 0) ++walked;
            }
    // The totals have to be in place before the first look-up, because a number above the member
    // total is refused; hence the separate counting walk.
    STRUCTURE_TOTALS = StructureTotalsBlock{walked, k, 0};
    walked = 0;
    k = 0;
    for (int u = 1; u <= 3; ++u)
        for (int s = 1; s <= nsel[u - 1]; ++s)
            for (int e = 1; e <= nbelm[u - 1]; ++e) {
                ++k;
                const bool beam = (e + u - 1) % 3 != 0;
                if (beam) ++walked;
                int position = 0, number = 0;
                STRUCTURE_MEMBER_INDEX(u, s, e, position, number);
                EXPECT_EQ(position, k);
                // For a non-beam the number is not the running count, so only its position is
                // compared.
                if (beam) {
                    EXPECT_EQ(number, walked) << u << " " << s << " " << e;
                }
            }
}

// The first case asks for position 300 + 10 + 1 = 311, the second for a type beyond the table, and
// the third for number 120 + 5 = 125 with the total lowered to 124.
TEST_F(MemberIndexTest, IndicesOutsideTheTablesGiveTheBoundsLine) {
    struct Case { int t, s, b; int totals_members; std::string line; };
    const std::vector<Case> cases{
        {2, 2, 1, 130, " *** ERROR: BEAM_ELEMENT_FLAGS exceeds its limit of 310, index 311"},
        {1001, 1, 1, 130, " *** ERROR: STRUCTURE_TYPE_TABLE exceeds its limit of 1000, index 1001"},
        {2, 1, 5, 124, " *** ERROR: NUM_MEMBERS_TOTAL exceeds its limit of 124, index 125"},
    };
    for (const Case& c : cases) {
        STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL = c.totals_members;
        int position = 0, number = 0;
        STRUCTURE_MEMBER_INDEX(c.t, c.s, c.b, position, number);
        EXPECT_EQ(position, -1);
        EXPECT_EQ(number, -1);
    }
    // Each refused call writes exactly one line, in call order, so the listing pairs with the
    // cases by index.
    const auto lines = listing();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].line);
}

// The incoming status has no influence: zero, positive and negative values are all overwritten
// with -1.
TEST(UnsupportedLoadOption, AlwaysFails) {
    for (int in : {0, 3, -2}) {
        int status = in;
        UNSUPPORTED_LOAD_OPTION(status);
        EXPECT_EQ(status, -1);
    }
}

}  // namespace
