// Member impact evaluation: a table of members against the worked pile's sea state (depth 30,
// crest 10, celerity 10, wave along +x, crest at x = 0 at 50 s, default curling table), the
// curling factor of one or two CRLI cards, the CIMP look-up and the angle rules.
#include "impact/impact_member_evaluation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "impact_fixture.hpp"

namespace {

using namespace tuvel;
using impact_test::ImpactTest;
using P = std::array<float, 3>;

// Each test starts from the worked sea, and evaluate always uses sea-state row 1. The results land
// in the global IMPACT_FORCE_DATA, so a test reads there what the latest evaluation left.
class ImpactMemberTest : public ImpactTest {
protected:
    void SetUp() override {
        ImpactTest::SetUp();
        worked_sea();
    }
    // Status starts at 5, a value the routine is not expected to return, so a call that never sets
    // it fails too. The ASSERT leaves this helper only; the calling test carries on with its own
    // checks.
    static void evaluate(const P& a, const P& b) {
        int status = 5;
        IMPACT_MEMBER_EVALUATE(a, b, 1, status);
        ASSERT_EQ(status, 0);
    }
};

TEST_F(ImpactMemberTest, TableOfMembers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float c30 = std::sqrt(3.0f) / 2.0f;
    // Fraction of the leaning member, counted from p1, at which it enters the zone. It rises from
    // 20 by 20 cos 30 = 17.3205 and the zone starts at 40 - 4.3301 = 35.6699, so the fraction is
    // 15.6699 / 17.3205 = 0.9047.
    const float s_lean = (40.0f - 5.0f * c30 - 20.0f) / (20.0f * c30);   // lower 40 - 0.5 x 10 sin 60
    // q1 and q2 are the ends of the loaded segment in the order p1 to p2, so the downward pile has
    // q1 at the upper level 40. A member outside the zone expects both points at the origin and a
    // start time of -1.
    const struct Case {
        const char* label;
        P p1, p2;
        float inclination, gamma;
        bool in_plane;
        float curling, lower, upper;
        bool in_zone;
        P q1, q2;
        float start;
    } cases[] = {
        {"vertical pile through still water", {0, 0, 0}, {0, 0, 50}, 0, 0, true, 0.5f, 35, 40, true,
         {0, 0, 35}, {0, 0, 40}, 50},
        {"top below still water", {5, 0, 0}, {5, 0, 25}, 0, 0, true, 0.5f, -1, -1, false, {}, {}, -1},
        {"lower end above upper", {0, 0, 41}, {0, 0, 50}, 0, 0, true, 0.5f, 35, 40, false, {}, {}, -1},
        {"lower end inside the zone", {0, 0, 37}, {0, 0, 45}, 0, 0, true, 0.5f, 35, 40, true,
         {0, 0, 37}, {0, 0, 40}, 50},
        {"downward pile", {0, 0, 50}, {0, 0, 0}, 0, 0, true, 0.5f, 35, 40, true, {0, 0, 40}, {0, 0, 35}, 50},
        {"horizontal along the wave", {0, 0, 37}, {10, 0, 37}, 90, 90, true, 0, -1, -1, false, {}, {}, -1},
        {"horizontal against the wave", {10, 0, 37}, {0, 0, 37}, -90, -90, true, 0, -1, -1, false, {}, {}, -1},
        {"horizontal across the wave", {0, -5, 37}, {0, 5, 37}, nan, 0, false, 0.5f, 35, 40, true,
         {0, -5, 37}, {0, 5, 37}, 50},
        {"30 degrees off the wave plane", {0, 0, 30}, {8.660254f, 5, 40}, 40.893394f, 37.761243f, false, 0.5f, 35,
         40, true, {4.330127f, 2.5f, 35}, {8.660254f, 5, 40}, 50.4330127f},
        {"in the plane, 30 degrees from the vertical", {0, 0, 20}, {10, 0, 20 + 20 * c30}, 30, 30, true, 0.5f,
         40 - 5 * c30, 40, true, {10 * s_lean, 0, 20 + 20 * c30 * s_lean}, {10, 0, 20 + 20 * c30},
         50 + s_lean},
    };
    // Start times follow the x of the segment's lower end: the crest is at x = 0 at 50 s and moves
    // at 10 per second. The member 30 degrees off the plane enters at x = 4.3301, hence 50.4330 s;
    // the leaning one enters at x = 9.047, hence 50.9047 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        evaluate(c.p1, c.p2);
        const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
        // NaN is near nothing, not even itself, so the member across the wave needs its own test:
        // it has neither a run along the wave nor a rise, which leaves its inclination in the wave
        // plane undefined.
        if (std::isnan(c.inclination)) EXPECT_TRUE(std::isnan(f.MEMber_wave_plane_inclination));
        else EXPECT_NEAR(f.MEMber_wave_plane_inclination, c.inclination, 1e-4);
        // Gamma is measured against the whole length, the inclination only within the wave plane.
        // For the member off the plane the run along the wave is 8.6603, the rise 10 and the
        // length 14.1421: asin(8.6603 / 14.1421) = 37.761 against atan(8.6603 / 10) = 40.893. In
        // the plane the two agree.
        EXPECT_NEAR(f.GAMma_mem_cel_angle_deg, c.gamma, 1e-4);
        EXPECT_EQ(f.MEMber_in_wave_plane != 0, c.in_plane);
        EXPECT_NEAR(f.CURling_factor, c.curling, 1e-6);
        // Levels of -1 mean that no zone was worked out, as for a member along the wave or one
        // whose top stays below still water. The member that lies wholly above the zone still gets
        // 35 and 40. In the plane the height shrinks with the cosine of the angle; off the plane
        // the full 0.5 x 10 = 5 is expected.
        EXPECT_NEAR(f.IMPact_z_levels(1), c.lower, 1e-4);
        EXPECT_NEAR(f.IMPact_z_levels(2), c.upper, 1e-4);
        EXPECT_EQ(f.MEMber_is_in_impact_zone != 0, c.in_zone);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(f.MEMber_impact_coordinates(1 + i), c.q1[static_cast<std::size_t>(i)], 1e-4) << i;
            EXPECT_NEAR(f.MEMber_impact_coordinates(4 + i), c.q2[static_cast<std::size_t>(i)], 1e-4) << i;
        }
        EXPECT_NEAR(f.IMPact_start_time, c.start, 1e-4);
        if (c.in_zone) {
            const auto dist = [](const P& a, const P& b) {
                return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            };
            // Distances 1 and 2 run from p1 to the segment's two ends, 3 and 4 from p2 to the same
            // ends. For the vertical pile of length 50 they are 35, 40, 15 and 10.
            EXPECT_NEAR(f.MEMber_impact_distances(1), dist(c.q1, c.p1), 1e-4);
            EXPECT_NEAR(f.MEMber_impact_distances(2), dist(c.q2, c.p1), 1e-4);
            EXPECT_NEAR(f.MEMber_impact_distances(3), dist(c.q1, c.p2), 1e-4);
            EXPECT_NEAR(f.MEMber_impact_distances(4), dist(c.q2, c.p2), 1e-4);
        }
        // The durations are -1 exactly when the member lies along the wave, whatever the sign of
        // gamma. Merely missing the zone does not do it: the pile with its top below still water
        // must keep real durations.
        const bool along = std::fabs(std::fabs(c.gamma) - 90.0f) < 1e-3f;
        EXPECT_EQ(f.IMPact_duration == -1.0f, along);
        EXPECT_EQ(f.IMPact_duration_1stpart == -1.0f, along);
        EXPECT_EQ(f.IMPact_rampup_duration == -1.0f, along);
    }
}

TEST_F(ImpactMemberTest, WorkedPileCoefficientsAndDurations) {
    evaluate({0, 0, 0}, {0, 0, 50});
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    // f0 = rho C^2 R, k = C / R; the first stage 1/(8k), the whole impact 13/(32k); no ramp-up.
    EXPECT_NEAR(f.IMPact_coef0, 1025.0 * 100.0 * 3.0, 2e-6 * 307500.0);
    // With k = 10/3 the first stage is 3/80 = 0.0375 s and the whole impact 39/320 = 0.121875 s.
    // The tolerances are relative, about 2e-6, to leave room for single-precision rounding.
    EXPECT_NEAR(f.IMPact_coef1, 10.0 / 3.0, 2e-6 * 3.4);
    EXPECT_NEAR(f.IMPact_duration_1stpart, 0.0375, 2e-6 * 0.0375);
    EXPECT_NEAR(f.IMPact_duration, 0.121875, 2e-6 * 0.121875);
    EXPECT_EQ(f.IMPact_rampup_duration, 0.0f);

    // A ramp-up ratio and a time shift.
    IMPACT_CARDS.NIMPR = 1;
    IMPACT_CARDS.RAMPDUR = 0.5f;
    IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift = 0.4f;
    // The cards and the shift take effect at the next evaluation, and f refers to the global
    // block, so it shows the new results. The ramp-up is 0.5 x 0.121875 = 0.0609375 s, and the
    // shift is subtracted: 50 - 0.4 = 49.6 s.
    evaluate({0, 0, 0}, {0, 0, 50});
    EXPECT_NEAR(f.IMPact_rampup_duration, 0.0609375, 2e-6 * 0.061);
    EXPECT_NEAR(f.IMPact_start_time, 49.6, 1e-5);

    // The crest reference 20 along the wave: the crest reaches the pile 20 / 10 s earlier.
    CONSTRAINED_WAVE_SETTINGS.CREST_POSITION = 20.0f;
    evaluate({0, 0, 0}, {0, 0, 50});
    // The shift of 0.4 is still in force, so both corrections add up: 50 - 0.4 - 2 = 47.6 s.
    EXPECT_NEAR(f.IMPact_start_time, 47.6, 1e-5);
}

// The lower level checks that the factor is really used: 40 - 0.46 x 10 = 35.4 and 40 - 0.3 x 10 =
// 37 for the piles. At gamma 30, halfway between the cards at 0 and 60, the factor is 0.2 + 0.6 /
// 2 = 0.5 and the height also takes the cosine.
TEST_F(ImpactMemberTest, CurlingFactorOfTheCards) {
    const struct Case {
        const char* label;
        std::vector<std::pair<float, float>> cards;
        P p1, p2;
        float lambda, lower;
    } cases[] = {
        {"two cards of 0.46", {{-90, 0.46f}, {90, 0.46f}}, {0, 0, 0}, {0, 0, 50}, 0.46f, 35.4f},
        {"one card gives its factor at every angle", {{20, 0.3f}}, {0, 0, 0}, {0, 0, 50}, 0.3f, 37},
        {"one card, member along the wave: zone height 0", {{20, 0.3f}}, {0, 0, 37}, {10, 0, 37}, 0.3f, 40},
        {"interpolated at gamma 30", {{0, 0.2f}, {60, 0.8f}}, {0, 0, 20}, {10, 0, 37.320508f}, 0.5f,
         40 - 5 * std::sqrt(3.0f) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The reset drops the sea made in SetUp together with the previous case's cards, so
        // worked_sea has to run again before the member is evaluated.
        ImpactTest::reset();
        IMPACT_CARDS.CRLI_SWITCH = -1;
        IMPACT_CARDS.NCRLI = static_cast<int>(c.cards.size());
        for (std::size_t k = 0; k < c.cards.size(); ++k) {
            IMPACT_CARDS.GAMMA(static_cast<long>(k) + 1) = c.cards[k].first;
            IMPACT_CARDS.CURLTH(static_cast<long>(k) + 1) = c.cards[k].second;
        }
        worked_sea();
        evaluate(c.p1, c.p2);
        EXPECT_NEAR(IMPACT_FORCE_DATA.CURling_factor_incl, c.lambda, 1e-6);
        EXPECT_NEAR(IMPACT_FORCE_DATA.CURling_factor, c.lambda, 1e-6);
        EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_z_levels(1), c.lower, 1e-4);
        EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_z_levels(2), 40.0f, 1e-5);
    }
}

TEST_F(ImpactMemberTest, CimpCoefficientAndPrintFlag) {
    IMPACT_CARDS.NCIMP = 2;
    IMPACT_CARDS.cimp(1).COEFFICIENT = 0.0f;
    IMPACT_CARDS.cimp(2).COEFFICIENT = 2.0f;
    IMPACT_CARDS.cimp(2).PRINT_FLAG = 1;
    const struct Case {
        int row;
        float coef;
        int flag, status;
        bool in_zone;
    } cases[] = {{0, 1.0f, 0, 0, true}, {-3, 1.0f, 0, 0, true}, {1, 0.0f, 0, 0, false}, {2, 2.0f, 1, 0, true},
                 {3, 1.0f, 0, -1, true}};
    // A row of zero or less means no card: coefficient 1, no printout, no error. Row 3 lies beyond
    // the two cards and gives status -1, yet the same defaults are set. A coefficient of 0 takes
    // the pile out of the zone although its geometry crosses it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        IMPACT_FORCE_DATA.MEMber_cimp_row = c.row;
        int status = 5;
        // The diameter 6 is halved to the radius 3. This call also looks up the coefficient and
        // print flag from the row set above, so it has to come before the evaluation that uses
        // them.
        EXPECT_EQ(IMPACT_MEMBER_RADIUS(6.0f, status), 3.0f);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(IMPACT_FORCE_DATA.MEMber_radius, 3.0f);
        EXPECT_EQ(IMPACT_FORCE_DATA.MEMber_impact_coef, c.coef);
        EXPECT_EQ(IMPACT_FORCE_DATA.MEMber_print_flag, c.flag);
        evaluate({0, 0, 0}, {0, 0, 50});
        EXPECT_EQ(IMPACT_FORCE_DATA.MEMber_is_in_impact_zone != 0, c.in_zone);
    }
    EXPECT_EQ(count(" *** ERROR: CIMP exceeds its limit of 2, index 3"), 1);
}

TEST_F(ImpactMemberTest, AnglesAndWavePlaneCoordinates) {
    // Parallel vectors are compared exactly: rounding can push their cosine slightly past 1 or -1,
    // where the arc cosine is NaN, so the ends of the range must come out as 0 and 180.
    EXPECT_EQ(ANGLE_BETWEEN_VECTORS(P{1, 2, 3}, P{2, 4, 6}), 0.0f);
    EXPECT_EQ(ANGLE_BETWEEN_VECTORS(P{1, 2, 3}, P{-2, -4, -6}), 180.0f);
    EXPECT_NEAR(ANGLE_BETWEEN_VECTORS(P{1, 0, 0}, P{1, 1, 0}), 45.0f, 1e-5);
    EXPECT_NEAR(ANGLE_BETWEEN_VECTORS(P{1, 0, 0}, P{0, 0, 3}), 90.0f, 1e-5);
    float h1 = 0, v1 = 0, h2 = 0, v2 = 0;
    int status = 5;
    COORDINATES_IN_VERTICAL_WAVE_PLANE(P{1, 2, 3}, P{4, 5, 6}, 30.0f, h1, v1, h2, v2, status);
    EXPECT_EQ(status, 0);
    // The horizontal coordinate is x cos 30 + y sin 30, giving 0.866 + 1 = 1.866 for the first
    // point and 3.464 + 2.5 = 5.964 for the second. The height z passes through unchanged, hence
    // the exact comparisons below.
    EXPECT_NEAR(h1, std::cos(M_PI / 6) + 2 * std::sin(M_PI / 6), 1e-5);
    EXPECT_NEAR(h2, 4 * std::cos(M_PI / 6) + 5 * std::sin(M_PI / 6), 1e-5);
    EXPECT_EQ(v1, 3.0f);
    EXPECT_EQ(v2, 6.0f);
    EXPECT_NEAR(ANGLE_FROM_WAVE_AND_VERTICAL_COORDINATES(0, 0, 1, 1), 45.0f, 1e-5);
}

TEST_F(ImpactMemberTest, RowOutsideTheTable) {
    int status = 0;
    // The sea has one row, so index 2 must be refused with status -1 and one listing line, not
    // read past the table.
    IMPACT_MEMBER_EVALUATE(P{0, 0, 0}, P{0, 0, 50}, 2, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count(" *** ERROR: IMPact_seastates exceeds its limit of 1, index 2"), 1);
}

}  // namespace
