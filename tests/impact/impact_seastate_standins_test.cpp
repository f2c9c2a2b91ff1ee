/*
 * Checks the impact sea-state table with a single row: set-up sizes it, a store to row 2 is
 * refused, and a store to row 1 can be read back member by member.
 */
#include <gtest/gtest.h>

#include "impact/impact_force_data.hpp"

namespace {

using namespace tuvel;

TEST(ImpactSeastateStandIns, OneRowAsTheSetUpReadsIt) {
    IMPACT_FORCE_DATA = ImpactForceDataBlock{};
    // Starts at a value no check here expects, so a call that left status unwritten would fail.
    int status = 5;
    IMPACT_FORCE_SETUP(0, 9.81f, 1025.0f, 0.2f, status);
    EXPECT_EQ(status, -1);
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.2f, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_time_step, 0.2f);
    SET_IMPACT_SEASTATE(2, 1, 0, 0.0f, 12.0f, 15.0f, 30.0f, 2.0f, 40.0f, status);
    EXPECT_EQ(status, -1);  // no second row
    SET_IMPACT_SEASTATE(1, 1, 0, 0.0f, 12.0f, 15.0f, 30.0f, 2.0f, 40.0f, status);
    ASSERT_EQ(status, 0);
    const ImpactSeastate& r = IMPACT_FORCE_DATA.IMPact_seastates.front();
    EXPECT_EQ(r.SEAstate_number, 1);
    EXPECT_EQ(r.PERiod_impact, 12.0f);
    EXPECT_EQ(r.wave_direction_deg, 30.0f);
    EXPECT_EQ(r.BOTtom_slope_angle, 2.0f);
    EXPECT_EQ(r.DEPth_impact, 40.0f);
    EXPECT_EQ(r.H_b, 15.0f);
    EXPECT_EQ(r.Eta_max_b_user, -1.0f);
    EXPECT_EQ(r.IMPact_time_shift, 0.0f);
    // Destroys the row that r refers to, so no check on r may come after this reset.
    IMPACT_FORCE_DATA = ImpactForceDataBlock{};
}

}  // namespace
