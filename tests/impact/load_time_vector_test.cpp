/*
 * Checks how the instants of a load calculation are laid out, either evenly or with finer steps
 * around a wave impact. The load axis is written to SEASTS, IMPACT_ZONE_IN_TIME turns crest travel
 * into a time zone, and ADAPTIVE_LOAD_TIME_VECTOR widens that zone by 20 fine steps on both sides
 * and fills TIMe_vec_load. Coarse instants run up to the window, fine ones cross it, and the
 * vector then rejoins the coarse grid. The routines communicate through global blocks, so the axis
 * must be set before a vector is built and the blocks are reset around each test.
 */
#include "impact/load_time_vector.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "state/run/simulation_control.hpp"
#include "impact/impact_force_data.hpp"
#include "state/run/load_pass_state.hpp"

namespace {

using namespace tuvel;

class LoadTimeVectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its listing captured.
        ASSERT_EQ(out.open_status(), 0);
        Reset();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so the global blocks do not leak into the next
        // test.
        Reset();
    }
    // The listing (unit 6) as one text; closes the unit.
    std::string listing() {
        // Since reading closes the unit, a test calls this once, after the last routine whose
        // messages it wants.
        std::string text;
        for (const std::string& line : out.lines()) text += line + "\n";
        return text;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // whole test.
    runtime_test::UnitOnFile out{6};
    static void Reset() {
        SEASTS = {};
        TIMe_vec_load.clear();
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        TIME_VEC_LOAD_ALLOCATION_FAILS = false;
    }
    // The last instant is t_L + (steps - 1) * dt_L. A start of 0 with 200 steps of 0.5 therefore
    // ends at 99.5, one step short of the length 100.
    static void LoadAxis(float t_L, float L_L, float dt_L, float steps) {
        SEASTS(SEASTS_START) = t_L;
        SEASTS(SEASTS_LENGTH) = L_L;
        SEASTS(SEASTS_TIME_STEP) = dt_L;
        SEASTS(SEASTS_STEPS) = steps;
    }
    // Zone inputs giving the window [w_1, w_2] with dt_I: C = 1, x_0 = 0, no duration or shift.
    static void Adaptive(float w_1, float w_2, float dt_I, int& status) {
        float t_z1 = 0.0f, t_z2 = 0.0f;
        // ADAPTIVE_LOAD_TIME_VECTOR adds 20 * dt_I on both sides, so the pad is taken off
        // beforehand. For 30.02 to 40.25 with dt_I 0.2 the pad is 4 and the zone passed on is
        // 34.02 to 36.25.
        const float pad = 20.0f * dt_I;
        // With celerity 1 and the origin at 0, a position in the third and fourth arguments comes
        // out as the same number in time.
        IMPACT_ZONE_IN_TIME(0.0f, 0.0f, w_1 + pad, w_2 - pad, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, t_z1, t_z2);
        ADAPTIVE_LOAD_TIME_VECTOR(t_z1, t_z2, dt_I, status);
    }
};

TEST_F(LoadTimeVectorTest, UniformVectorInSinglePrecision) {
    struct Case { float t_L; float dt_L; float steps; int n; };
    // The step count is stored as a float and cut down, not rounded: 50.9 gives 50 instants.
    const Case cases[] = {{3.0f, 0.1f, 50.9f, 50}, {2.5f, 0.3f, 1.0f, 1}, {0.0f, 0.5f, 200.0f, 200}};
    for (const Case& c : cases) {
        LoadAxis(c.t_L, 100.0f, c.dt_L, c.steps);
        int status = 99;
        UNIFORM_LOAD_TIME_VECTOR(status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(LOAD_TIME_VECTOR_STATE.NSTEP, c.n);
        ASSERT_EQ(TIMe_vec_load.size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(TIMe_vec_load[0], static_cast<double>(c.t_L));
        for (int k = 1; k <= c.n; ++k) {
            // Each instant comes from its own product in single precision and is widened
            // afterwards. The comparison is exact, so adding dt_L up step by step or computing in
            // double would fail it.
            const float t = c.t_L + static_cast<float>(k - 1) * c.dt_L;
            EXPECT_EQ(TIMe_vec_load[static_cast<std::size_t>(k - 1)], static_cast<double>(t)) << k;
        }
        // -1 in both zone times marks a vector without an impact zone.
        EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_zone_start_time, -1.0);
        EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_zone_end_time, -1.0);
    }
}

TEST_F(LoadTimeVectorTest, AdaptiveVectorOfTheWorkedExample) {
    LoadAxis(0.0f, 100.0f, 0.5f, 200.0f);
    int status = 99;
    Adaptive(30.02f, 40.25f, 0.2f, status);
    ASSERT_EQ(status, 0);
    // 61 coarse instants, 51 fine ones, one extra and 118 coarse ones make 231.
    ASSERT_EQ(LOAD_TIME_VECTOR_STATE.NSTEP, 231);
    EXPECT_EQ(SEA_STEP_STATE.NSTEP, 231);
    ASSERT_EQ(TIMe_vec_load.size(), 231u);
    std::vector<double> expected;
    // The fine part starts from the last coarse instant not after the window start: 30.0 for
    // 30.02.
    for (int k = 0; k <= 60; ++k) expected.push_back(0.5 * k);          // 0 .. 30
    for (int j = 1; j <= 51; ++j) expected.push_back(30.0 + 0.2 * j);   // 30.2 .. 40.2
    // The step from 40.2 to 40.5 is 0.3, longer than dt_I. It brings the vector back onto the 0.5
    // grid, so the later instants are again multiples of dt_L.
    expected.push_back(40.5);                                          // the extra instant
    for (int j = 1; j <= 118; ++j) expected.push_back(40.5 + 0.5 * j);  // 41 .. 99.5
    ASSERT_EQ(expected.size(), 231u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(TIMe_vec_load[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_start_time, 30.0, 1e-9);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_end_time, 40.5, 1e-9);
}

TEST_F(LoadTimeVectorTest, FineEndOnTheCoarseGridAddsNoInstant) {
    // Window 30.02 .. 40.0: F = 50 fine steps end at 40.0, a multiple of dt_L.
    LoadAxis(0.0f, 100.0f, 0.5f, 200.0f);
    int status = 99;
    Adaptive(30.02f, 40.0f, 0.2f, status);
    ASSERT_EQ(status, 0);
    // 61 coarse, 50 fine (30.2 .. 40.0), then 40.5 .. 99.5 (119).
    ASSERT_EQ(LOAD_TIME_VECTOR_STATE.NSTEP, 61 + 50 + 119);
    // Index 60 holds 30.0, so index 110 is the 50th fine step.
    EXPECT_NEAR(TIMe_vec_load[110], 40.0, 1e-9);
    EXPECT_NEAR(TIMe_vec_load[111], 40.5, 1e-9);
    EXPECT_NEAR(TIMe_vec_load.back(), 99.5, 1e-9);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_end_time, 40.0, 1e-9);
}

TEST_F(LoadTimeVectorTest, FineStepsThatReachTheNextCoarseInstant) {
    // dt_I 0.25, window 30.0 .. 40.1: fine end 40.25, gap 0.25 is one whole fine step, so the
    // fine steps themselves reach 40.5 and no extra instant is added. The coarse steps after the
    // zone count from 40.5, so the vector ends at t_end = 99.5 and not a step beyond it.
    LoadAxis(0.0f, 100.0f, 0.5f, 200.0f);
    int status = 99;
    Adaptive(30.0f, 40.1f, 0.25f, status);
    ASSERT_EQ(status, 0);
    // 61 coarse instants up to 30.0, 42 fine ones up to 40.5, then 118 coarse ones from 41.0 to
    // 99.5.
    ASSERT_EQ(LOAD_TIME_VECTOR_STATE.NSTEP, 61 + 42 + 118);
    EXPECT_NEAR(TIMe_vec_load[60], 30.0, 1e-9);
    EXPECT_NEAR(TIMe_vec_load[102], 40.5, 1e-9);
    EXPECT_NEAR(TIMe_vec_load[103], 41.0, 1e-9);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_end_time, 40.5, 1e-9);
    EXPECT_NEAR(TIMe_vec_load.back(), 99.5, 1e-9);
}

TEST_F(LoadTimeVectorTest, WindowOnTheDomainEdgesIsAccepted) {
    LoadAxis(10.0f, 50.0f, 0.5f, 100.0f);  // t_end = 59.5
    int status = 99;
    // Both limits are inclusive: 10 is the start and 59.5 is the last instant, 10 + 99 * 0.5. The
    // pad 20 * 0.25 = 5 is exact in float, so rounding cannot push the window over an edge.
    Adaptive(10.0f, 59.5f, 0.25f, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(TIMe_vec_load.front(), 10.0, 1e-9);
    EXPECT_NEAR(TIMe_vec_load.back(), 59.5, 1e-9);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_start_time, 10.0, 1e-9);
}

TEST_F(LoadTimeVectorTest, ZoneOutsideTheLoadDomain) {
    LoadAxis(10.0f, 50.0f, 0.5f, 100.0f);
    int status = 0;
    // The window starts 0.5 before the domain, which has its own status, -20. A window that ends
    // too late gives -30. In both cases no vector is left behind.
    Adaptive(9.5f, 40.0f, 0.2f, status);
    EXPECT_EQ(status, -20);
    EXPECT_TRUE(TIMe_vec_load.empty());
    Adaptive(20.0f, 60.0f, 0.2f, status);
    EXPECT_EQ(status, -30);
    EXPECT_TRUE(TIMe_vec_load.empty());
    const std::string text = listing();
    EXPECT_NE(text.find(" *** ERROR in: PREPARE3CDATA"), std::string::npos) << text;
    // Numbers are printed right-aligned with six decimals, so the blanks belong to the check:
    // 9.500000 has one more in front than 10.000000.
    EXPECT_NE(text.find("THE FIRST TIME INSTANT OF THE BREAKING WAVE IMPACT ZONE IS EQUAL TO     9.500000"),
              std::string::npos) << text;
    EXPECT_NE(text.find("IS LOWER THAN THE START TIME OF LOAD CALCULATION TIME DOMAIN EQUAL TO    10.000000"),
              std::string::npos) << text;
    EXPECT_NE(text.find("THIS IS NOT ALLOWED FOR IMPACT LOAD CALCULATION"), std::string::npos);
    EXPECT_NE(text.find("THE LAST TIME INSTANT OF THE BREAKING WAVE IMPACT ZONE IS EQUAL TO    60.000000"),
              std::string::npos) << text;
    EXPECT_NE(text.find("AND EXCEEDS LOAD CALCULATION TIME DOMAIN RANGE EQUAL TO    59.500000"), std::string::npos)
        << text;
}

TEST_F(LoadTimeVectorTest, ImpactZoneFromCrestTravel) {
    // t_0 50, x_0 0, L 100, T_a 10 (C 10), x from -20 to 20, D 2.
    const float cos45 = std::cos(0.7853982f);
    struct Case { float ramp; float shift; float D_I; float t_z1; float t_z2; };
    // The crest passes x = -20 at 50 - 20/10 = 48 and x = 20 at 52. The duration D_I is added to
    // the end alone, and the shift is taken from both ends: 48 - 0.4 = 47.6 and 52 - 0.4 + 0.08618
    // = 51.68618.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0574524f, 48.0f, 52.0574524f},
        {0.5f, 0.4f, 0.0861786f, 47.6f, 51.6861763f},
    };
    for (const Case& c : cases) {
        // Checks the D_I column against its formula first: 0.203125 * 2 / (10 * 0.70711) = 0.05745
        // without a ramp, and 1.5 times that with ramp 0.5.
        EXPECT_NEAR(0.203125f * 2.0f * (1.0f + c.ramp) / (10.0f * cos45), c.D_I, 1e-6f);
        float t_z1 = 0.0f, t_z2 = 0.0f;
        IMPACT_ZONE_IN_TIME(50.0f, 0.0f, -20.0f, 20.0f, 100.0f, 10.0f, 2.0f, c.ramp, c.shift, t_z1, t_z2);
        EXPECT_NEAR(t_z1, c.t_z1, 1e-5f);
        EXPECT_NEAR(t_z2, c.t_z2, 1e-5f);
    }
    // With dt_I 0.2 the window of the first case is 44 .. 56.0574524 and fits a 0 .. 100 domain.
    LoadAxis(0.0f, 100.0f, 0.5f, 200.0f);
    int status = 99;
    ADAPTIVE_LOAD_TIME_VECTOR(48.0f, 52.0574524f, 0.2f, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_start_time, 44.0, 1e-9);
    // Fine steps: ceil(12.0574524/0.2) = 61 up to 56.2, then the extra instant 56.5.
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_end_time, 56.5, 1e-9);
    EXPECT_NEAR(TIMe_vec_load[88 + 60], 56.0, 1e-9);  // 89 coarse instants 0 .. 44, fine from 44.2
}

TEST_F(LoadTimeVectorTest, AllocationFailureIsReported) {
    LoadAxis(0.0f, 100.0f, 0.5f, 200.0f);
    int status = 0;
    TIME_VEC_LOAD_ALLOCATION_FAILS = true;
    UNIFORM_LOAD_TIME_VECTOR(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(TIMe_vec_load.empty());
    // Raised again before the second call, so this check does not depend on whether the first call
    // cleared the flag.
    TIME_VEC_LOAD_ALLOCATION_FAILS = true;
    Adaptive(30.02f, 40.25f, 0.2f, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(TIMe_vec_load.empty());
    const std::string text = listing();
    EXPECT_NE(text.find(" *** ERROR during allocation of array: TIMe_vec_load"), std::string::npos) << text;
    EXPECT_NE(text.find("     in subroutine: PREPARE3CDATA"), std::string::npos) << text;
}

}  // namespace
