/*
 * Checks how GETSEG picks the number of segments for a member from a table of elevation bands, a
 * global coefficient and the wave length. Tests fill the table with add_row and call through
 * segments, which also demands a zero error flag; the error returns are tested by direct calls.
 * The results shown for valid input lie between 2 and 20.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "loads/integration/segment_lookup.hpp"

using namespace tuvel;

namespace {

constexpr int LD = SEGM_LEADING_DIMENSION;

class GetsegTest : public waves_test::ListingTest {
protected:
    std::array<float, LD * 6> table{};
    int nrow = 0;
    // Row: Z1, Z2, SEG, SLMIN, SLMAX, zone.
    void add_row(float z1, float z2, float seg, float slmin, float slmax, float zone) {
        const float v[6] = {z1, z2, seg, slmin, slmax, zone};
        ++nrow;
        // Columns are stored one after another with stride LD, so the zone of row 1 sits at index
        // 5 * LD. GETSEG has to be given the same LD.
        for (int k = 0; k < 6; ++k) table[(nrow - 1) + k * LD] = v[k];
    }
    int segments(float z, float length, float wlen, int zone = 0, float segg = 1.0f) {
        const std::array<float, 3> xp{0.0f, 0.0f, z};
        // Starting both outputs at -9 exposes a call that leaves them unset.
        int nseg = -9, ierr = -9;
        GETSEG(nrow, LD, zone, 6, xp, length, segg, table, wlen, nseg, ierr);
        EXPECT_EQ(ierr, 0);
        return nseg;
    }
};

TEST_F(GetsegTest, WithoutBandUsesTheGlobalCoefficient) {
    // The count is coefficient * length / wave length: 30 / 100 is raised to 2, and 3000 / 100 =
    // 30 is cut to 20.
    EXPECT_EQ(segments(0.0f, 30.0f, 100.0f), 2);
    EXPECT_EQ(segments(0.0f, 3000.0f, 100.0f), 20);
    EXPECT_EQ(segments(0.0f, 500.0f, 100.0f, 0, 1.5f), 7);   // 7.5 truncated
    EXPECT_EQ(segments(0.0f, 40.0f, -1.0f), 2);
    EXPECT_EQ(segments(0.0f, 1.0e6f, 2.0e-6f), 20);          // huge ratio held at 20
}

TEST_F(GetsegTest, BandValuesAndLengthLimits) {
    add_row(-100.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f);    // SEG 0: the global value
    EXPECT_EQ(segments(0.0f, 500.0f, 100.0f, 0, 1.5f), 7);
    // Only the row count is reset; the next add_row overwrites the old first row.
    nrow = 0;
    add_row(-100.0f, 100.0f, 1.0f, 5.0f, 0.0f, 0.0f);    // h 20, then SLMIN 5 over 40: 8
    EXPECT_EQ(segments(0.0f, 40.0f, 2.0f), 8);
    nrow = 0;
    add_row(-100.0f, 100.0f, 1.0f, 5.0f, 2.0f, 0.0f);    // SLMAX 2 below 40 / 8: 20
    EXPECT_EQ(segments(0.0f, 40.0f, 2.0f), 20);
    EXPECT_EQ(segments(0.0f, 40.0f, -1.0f), 20);          // provisional 2, 40 / 2 above SLMAX
    nrow = 0;
    add_row(-100.0f, 100.0f, 1.0f, 5.0f, 0.0f, 0.0f);
    // An SLMAX of 0 sets no upper limit, so segments of 40 / 2 = 20 stand.
    EXPECT_EQ(segments(0.0f, 40.0f, -1.0f), 2);           // provisional 2 kept
    EXPECT_EQ(segments(0.0f, 400.0f, 2.0f), 20);          // SLMIN 5 over 400 gives 80, lowered to 20
}

TEST_F(GetsegTest, BandChoiceAndZoneFallBack) {
    add_row(-50.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f);   // zone 0 lower band: 0.5 * 100 / 10 = 5
    add_row(0.0f, 50.0f, 1.2f, 0.0f, 0.0f, 0.0f);    // zone 0 upper band: 12
    add_row(-50.0f, -10.0f, 1.8f, 0.0f, 0.0f, 3.0f); // zone 3: 18
    EXPECT_EQ(segments(0.0f, 100.0f, 10.0f), 12);     // Z2 of one band and Z1 of the next: upper
    EXPECT_EQ(segments(-1.0f, 100.0f, 10.0f), 5);
    // Zone 0 also has a band at -20, which would give 5, so 18 shows that the member's own zone is
    // searched first.
    EXPECT_EQ(segments(-20.0f, 100.0f, 10.0f, 3), 18);
    EXPECT_EQ(segments(20.0f, 100.0f, 10.0f, 3), 12);  // zone 3 has no band here: zone 0
    EXPECT_EQ(segments(80.0f, 100.0f, 10.0f, 3), 10);  // no band anywhere: global SEG 1
    // Truncating 2.6 to 2 would miss zone 3 and fall back to 5.
    table[2 + 5 * LD] = 2.6f;                          // zone number rounded: 3
    EXPECT_EQ(segments(-20.0f, 100.0f, 10.0f, 3), 18);
}

TEST_F(GetsegTest, BadWaveLengthAndRowCountAreErrorReturns) {
    const std::array<float, 3> xp{0.0f, 0.0f, 0.0f};
    // A wave length of -1 is accepted in the tests above, but other negative values are not.
    for (float wlen : {0.0f, -5.0f, 1e-7f}) {
        int nseg = -9, ierr = 0;
        GETSEG(0, LD, 0, 6, xp, 30.0f, 1.0f, table, wlen, nseg, ierr);
        EXPECT_EQ(nseg, 0);
        EXPECT_EQ(ierr, -1);
    }
    int nseg = -9, ierr = 0;
    GETSEG(LD + 1, LD, 0, 6, xp, 30.0f, 1.0f, table, 100.0f, nseg, ierr);
    EXPECT_EQ(nseg, 0);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> block = {"", " *** ERROR RETURN FROM GETSEG", "     ERROR FLAG =    -1"};
    std::vector<std::string> want;
    // One block for each bad wave length; the row count error then puts its limit line ahead of a
    // fourth block.
    for (int i = 0; i < 3; ++i) want.insert(want.end(), block.begin(), block.end());
    want.push_back(" *** ERROR: SEGM exceeds its limit of 10, index 11");
    want.insert(want.end(), block.begin(), block.end());
    EXPECT_EQ(listing(), want);
}

}  // namespace
