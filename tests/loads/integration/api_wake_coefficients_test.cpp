/*
 * Checks API_WAKE_COEFFICIENTS against a direct call of WAKE_MODEL with hand-derived inputs. The
 * fixture fills the global state blocks that the routine reads; each case then changes the crest
 * flag and current mode, calls the routine and compares the coefficients it left in those blocks.
 * A separate test covers a member index beyond the section table.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../../waves/point_query_fixture.hpp"
#include "loads/integration/maximum_velocities.hpp"
#include "loads/integration/wake_model.hpp"
#include "state/member/structure_member_arrays.hpp"

using namespace tuvel;

namespace {

class ApiWakeTest : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        set_airy(1, 5.0, 9.0, 40.0);
        set_heading(0.0);
        DETERMINISTIC_WAVE_TABLE.CREST_HALF_CYCLE(1) = 4.0f;
        DETERMINISTIC_WAVE_TABLE.TROUGH_HALF_CYCLE(1) = 5.0f;
        // Two entries make index 2 the last valid one, so the member index below is accepted and 3
        // is refused.
        STRUCTURE_MEMBER_ARRAYS.SECTION_TYPE.assign(2, FText<8>("GPIPE"));
        MEMBER_STATE.MEMBER_INDEX = 2;
        MEMBER_STATE.DIA = 1.0f;
        MEMBER_STATE.THMG = 0.05f;
        MEMBER_STATE.ROUGH = 0.0011f;
        RUN_CONTROL.API_VALUES(2) = 0;
        RUN_CONTROL.API_REAL = 15.0f;
        LCP_COEFFICIENT_STATE.VI = 0.4f;
        LCP_COEFFICIENT_STATE.VN = 0.3f;
        LCP_COEFFICIENT_STATE.WAKE_ANGLE = 5.0f;
    }
    // The block is global and outlives the test, so the two-entry table is cleared here.
    void TearDown() override { STRUCTURE_MEMBER_ARRAYS = StructureMemberArraysBlock{}; }
};

}  // namespace

TEST_F(ApiWakeTest, CrestAndTroughPointsAndCurrentMode) {
    const std::array<float, 3> xp = {0, 0, 30};
    float um0 = 0;
    int st = 0;
    // One reference value serves all four cases, since the expected UM0 depends on neither the
    // crest flag nor the current mode.
    WUM084(xp, um0, st);
    struct Case { int crest; int current_mode; double vis, vns, thalf; };
    // A trough reverses the sign of VI but not of VN and takes the trough half cycle, 5 instead of
    // 4; current mode -1 zeroes both velocities.
    const Case cases[] = {
        {1, 0, 0.4, 0.3, 4.0},
        {0, 0, -0.4, 0.3, 5.0},
        {1, -1, 0.0, 0.0, 4.0},
        {0, -1, 0.0, 0.0, 5.0},
    };
    for (const Case& c : cases) {
        MEMBER_STATE.ICREST = c.crest;
        RUN_CONTROL.API_VALUES(3) = c.current_mode;
        // Nonzero start values, so that the zeros expected below must come from the call.
        MEMBER_STATE.CD2 = MEMBER_STATE.CM2 = 9.0f;
        std::array<float, 2> di{}, dd{};
        int ierr = 0;
        API_WAKE_COEFFICIENTS(xp, di, dd, ierr);
        ASSERT_EQ(ierr, 0);
        WakeModelResult r;
        // Diameter with THMG on both sides: 1.0 + 2 * 0.05 = 1.1, giving a relative roughness of
        // 0.0011 / 1.1 = 0.001.
        WAKE_MODEL(0.0011f / 1.1f, "GPIPE", c.vis, static_cast<float>(c.vns), 5.0f, 15.0, um0, c.thalf, 1.1f, r);
        EXPECT_FLOAT_EQ(LCP_COEFFICIENT_STATE.UM0, um0);
        EXPECT_FLOAT_EQ(LCP_COEFFICIENT_STATE.KC, static_cast<float>(r.KC));
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD1, static_cast<float>(r.CD(1)));
        // The model's second drag coefficient goes to CD3, not CD2, which is zeroed.
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD3, static_cast<float>(r.CD(2)));
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM1, static_cast<float>(r.CM(1)));
        EXPECT_FLOAT_EQ(LCP_COEFFICIENT_STATE.RW(1), static_cast<float>(r.RW(1)));
        EXPECT_FLOAT_EQ(LCP_COEFFICIENT_STATE.CDS(2), static_cast<float>(r.CDS(2)));
        EXPECT_EQ(MEMBER_STATE.CD2, 0.0f);
        EXPECT_EQ(MEMBER_STATE.CM2, 0.0f);
        EXPECT_FLOAT_EQ(di[0], 1.1f);
        EXPECT_FLOAT_EQ(dd[1], 1.1f);
    }
    // Crest and trough points differ, and a negative angle mode switches the model off.
    RUN_CONTROL.API_VALUES(3) = 0;
    RUN_CONTROL.API_VALUES(2) = -1;
    std::array<float, 2> di{}, dd{};
    int ierr = 0;
    API_WAKE_COEFFICIENTS(xp, di, dd, ierr);
    EXPECT_EQ(LCP_COEFFICIENT_STATE.KC, 0.0f);
    EXPECT_FLOAT_EQ(MEMBER_STATE.CM1, 2.0f);
}

TEST_F(ApiWakeTest, MemberIndexOutsideTheArrays) {
    MEMBER_STATE.MEMBER_INDEX = 3;
    std::array<float, 2> di{}, dd{};
    int ierr = 0;
    API_WAKE_COEFFICIENTS(std::array<float, 3>{0, 0, 30}, di, dd, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " *** ERROR: STRUCTURE_MEMBER_ARRAYS exceeds its limit of 2, index 3");
}
