/*
 * Checks how marine growth and the diffraction factors are worked out for a member, level by
 * level. The fixture fills the shared card, member and sea arrays that the routines read, and
 * marks the factor array with -1 so that untouched entries can be recognised. Expected factors
 * come from single calls of MACCAMY_FUCHS_CM with the diameter worked out by hand, so these tests
 * cover the choice of diameter, the array layout and the squaring, not the formula itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/maccamy_fuchs.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;

namespace {

// Zone 0 bands: growth 0.1 thick below level 10 counting for inertia, 0.05 above it not counting.
void growth_rows() {
    auto& t = HYDRODYNAMIC_CARDS.XMGRW;
    t = {};
    // Columns 1 to 3 are the lower level, upper level and thickness of a band; column 5 says
    // whether it counts for inertia.
    const float rows[2][7] = {{0.0f, 10.0f, 0.1f, 0.01f, 1.0f, 0.0f, 1.0f},
                              {10.0f, 1000.0f, 0.05f, 0.01f, 0.0f, 0.0f, 1.0f}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 7; ++j) t(i, j) = rows[i - 1][j - 1];
}

class MacCamyFuchsFactorsTest : public waves_test::ListingTest {
protected:
    // Twelve factors give room for four components at three levels. The member number passed below
    // counts from 1, so member 2 has the diameter 6.0.
    void SetUp() override {
        ListingTest::SetUp();
        growth_rows();
        CARD_COUNTS.MGRW = 0;
        MEMBER_STATE = MemberStateBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        IRREGULAR_SEA_ARRAYS.NF = 4;
        IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS = {0.05f, 0.1f, 0.2f, 0.4f};
        IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS.assign(12, -1.0f);
        STRUCTURE_MEMBER_ARRAYS.DIAMETER = {1.0f, 6.0f};
        SEAIN_FFT_STATE.MEASURED_SEA = 0;
    }
    void TearDown() override {
        HYDRODYNAMIC_CARDS.XMGRW = {};
        CARD_COUNTS.MGRW = 0;
        STRUCTURE_MEMBER_ARRAYS = StructureMemberArraysBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
    }
    // Unsquared factor for one wave number and one diameter, used as the reference value.
    static float c(float k, float d) {
        const std::array<float, 1> kk = {k}, dd = {d};
        std::array<float, 1> out{};
        int st = 0;
        MACCAMY_FUCHS_CM(1, kk, 1, dd, out, 0, st);
        return out[0];
    }
};

}  // namespace

TEST_F(MacCamyFuchsFactorsTest, GrowthThicknessAtPoints) {
    const std::vector<float> z = {5.0f, 15.0f};
    std::vector<float> t(4, 9.0f);
    int ierr = 0;
    MGRW_THICKNESS_AT_POINTS(2, z, t, ierr);
    EXPECT_EQ(t, std::vector<float>(4, 0.0f));   // no MGRW rows
    CARD_COUNTS.MGRW = 2;
    MGRW_THICKNESS_AT_POINTS(2, z, t, ierr);
    EXPECT_EQ(ierr, 0);
    // The result holds the full thickness at all points first, then the part that counts for
    // inertia. At level 15 these are 0.05 and 0, and two points therefore need four entries; three
    // give -1.
    EXPECT_EQ(t, (std::vector<float>{0.1f, 0.05f, 0.1f, 0.0f}));
    std::vector<float> short_t(3);
    MGRW_THICKNESS_AT_POINTS(2, z, short_t, ierr);
    EXPECT_EQ(ierr, -1);
}

TEST_F(MacCamyFuchsFactorsTest, FactorsPerComponentAndLevel) {
    const std::array<float, 3> z = {5.0f, 15.0f, 25.0f};
    int ierr = 0;
    MACCAMY_FUCHS_CM_FACTORS(2, z, 3, ierr);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS, std::vector<float>(12, -1.0f));   // flag false

    MEMBER_STATE.MACCAMY_FUCHS_FLAG = -1;
    CARD_COUNTS.MGRW = 1;
    MACCAMY_FUCHS_CM_FACTORS(2, z, 3, ierr);
    EXPECT_EQ(ierr, 0);
    const auto& f = IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS;
    // Growth is added on both sides: 6.0 + 2 x 0.1 = 6.2.
    const float dk[3] = {6.2f, 6.0f, 6.0f};   // growth counts for inertia only at level 5
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            const float cc = c(IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS[j], dk[k]);
            // Levels are NF = 4 entries apart even though only three components are computed. The
            // stored factor is squared here.
            EXPECT_FLOAT_EQ(f[k * 4 + j], cc * cc) << k << " " << j;
        }
        EXPECT_EQ(f[k * 4 + 3], -1.0f);   // beyond NCOMP
    }
    // With a measured sea the factor is stored unsquared. Entry 4 is the first component at the
    // second level.
    SEAIN_FFT_STATE.MEASURED_SEA = -1;
    MACCAMY_FUCHS_CM_FACTORS(2, z, 3, ierr);
    EXPECT_FLOAT_EQ(f[4], c(0.05f, 6.0f));
    SEAIN_FFT_STATE.MEASURED_SEA = 0;

    // More components than the factor matrix holds.
    MACCAMY_FUCHS_CM_FACTORS(2, z, 5, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    // The reported index is 5 components times 3 levels, against the 12 entries available.
    EXPECT_EQ(lines.back(), " *** ERROR: MACCAMY_FUCHS_FACTORS exceeds its limit of 12, index 15");
}
