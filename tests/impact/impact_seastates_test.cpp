// Impact sea states: the tables of the set-up, the breaking-wave formulas against the closed forms
// computed here in double precision, the unsupported methods and the failures.
#include "impact/impact_seastates.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "impact_fixture.hpp"

namespace {

using namespace tuvel;
using impact_test::ImpactTest;

class ImpactSeastatesTest : public ImpactTest {};

TEST_F(ImpactSeastatesTest, DefaultTablesWithoutCurlingCards) {
    int status = 5;
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.2f, status);
    ASSERT_EQ(status, 0);
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    EXPECT_EQ(f.NUM_of_impact_seastates, 1);
    ASSERT_EQ(f.IMPact_seastates.size(), 1u);
    EXPECT_EQ(f.IMPact_seastates[0].H_b_user, -1.0f);
    EXPECT_EQ(f.IMPact_seastates[0].surf_parameter, -1.0f);
    EXPECT_EQ(f.num_of_inclination_angles, 7);
    // Angle and value alternate, so the seven angles take 14 entries. The value is 0.5 from -45 to
    // 45 and falls to 0 at -50 and 50.
    const std::vector<float> table = {-50, 0, -45, 0.5f, -25, 0.5f, 0, 0.5f, 25, 0.5f, 45, 0.5f, 50, 0};
    EXPECT_EQ(f.variation_with_inclination, table);
    EXPECT_EQ(f.width_par, 0.0f);
    EXPECT_EQ(f.CRLs_xi_b_max, 0.0f);
    EXPECT_EQ(f.ANGular_tolerance, 10.0f);
    EXPECT_EQ(f.IMPact_time_step, 0.2f);
    EXPECT_EQ(f.GRAv_acc_impact, 9.81f);
    EXPECT_EQ(f.DENs_water_impact, 1025.0f);
}

TEST_F(ImpactSeastatesTest, CurlingCardsAndTheirTolerance) {
    const struct {
        // A tolerance of 0 counts as not given and yields the default 10, and so does one as tiny
        // as 1.0e-7, whereas 0.5 is kept. The test is thus against a small threshold and not
        // against exact zero.
        float angtol, expected;
    } cases[] = {{0.0f, 10.0f}, {0.5f, 0.5f}, {1.0e-7f, 10.0f}};
    for (const auto& c : cases) {
        flat_curling_table(0.46f);
        IMPACT_CARDS.ANGTOL = c.angtol;
        IMPACT_CARDS.CRLS_SWITCH = -1;
        IMPACT_CARDS.width_par = 1.0f;
        IMPACT_CARDS.CRLs_xi_b_max = 20.0f;
        int status = 5;
        IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(IMPACT_FORCE_DATA.ANGular_tolerance, c.expected) << c.angtol;
        EXPECT_EQ(IMPACT_FORCE_DATA.num_of_inclination_angles, 2);
        // Two angle and value pairs with the same value at both ends, so the card table has
        // replaced the seven default angles.
        EXPECT_EQ(IMPACT_FORCE_DATA.variation_with_inclination, (std::vector<float>{-90, 0.46f, 90, 0.46f}));
        EXPECT_EQ(IMPACT_FORCE_DATA.width_par, 1.0f);
        EXPECT_EQ(IMPACT_FORCE_DATA.CRLs_xi_b_max, 20.0f);
    }
}

TEST_F(ImpactSeastatesTest, BreakingWaveOfTheFormula) {
    int status = 0;
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
    // The height 15 is passed although method 0 uses the formula. It must not be stored: H_b_user
    // is expected to stay at -1 below.
    SET_IMPACT_SEASTATE(1, 1, 0, 0.0f, 10.0f, 15.0f, 30.0f, 1.0f, 20.0f, status);
    ASSERT_EQ(status, 0);
    // Closed forms in double precision.
    const double pi = std::acos(-1.0), g = 9.81, T = 10, d = 20, ta = std::tan(pi / 180.0);
    const double L0 = g * T * T / (2 * pi);
    // The depth limits the height: with d = 20 and L0 = 156.131 the exponent is about -0.634, so H
    // is 0.17 * 156.131 * 0.469 = 12.458.
    const double H = 0.17 * L0 * (1 - std::exp(-1.5 * pi * d / L0 * (1 + 11 * std::pow(ta, 4.0 / 3.0))));
    const double t = H / d;
    const double A = 0.01 * t * (3.18 - 9.24 * t + 2.44 * t * t);
    const double B = 0.1 * t * (5.58 + 1.05 * t - 1.93 * t * t);
    // A is negative here, so the small slope tangent 0.01746 raised to it is about 1.042 and lifts
    // the crest: 20 * (1.4073 * 1.0419 - 1) = 9.33.
    const double crest = d * (std::exp(B) * std::pow(ta, A) - 1);
    const double xi = ta / std::sqrt(H / L0);
    // These literals pin the closed forms themselves, so a slip in the reference formulas shows up
    // here and not as a fault of the program.
    EXPECT_NEAR(L0, 156.131, 1e-3);
    EXPECT_NEAR(H, 12.458, 1e-3);
    EXPECT_NEAR(A, -0.010147, 1e-6);
    EXPECT_NEAR(B, 0.34168, 1e-5);
    EXPECT_NEAR(crest, 9.3266, 1e-4);
    EXPECT_NEAR(xi, 0.061792, 1e-6);

    const ImpactSeastate& r = IMPACT_FORCE_DATA.IMPact_seastates.front();
    EXPECT_NEAR(DEEP_WATER_WAVE_LENGTH(10.0f), L0, 1e-4 * L0);
    // The tolerance is relative because the program's results are single precision while the
    // references are double.
    EXPECT_NEAR(r.H_b, H, 1e-4 * H);
    // Exact equality is intended: with method 0 the height in use is the formula height itself,
    // not a second evaluation that may round differently.
    EXPECT_EQ(r.H_b, r.H_b_formula);
    EXPECT_NEAR(r.Eta_max_b, crest, 1e-4 * crest);
    EXPECT_EQ(r.Eta_max_b, r.Eta_max_b_formula);
    EXPECT_NEAR(r.surf_parameter, xi, 1e-4 * xi);
    EXPECT_EQ(r.H_b_user, -1.0f);
    EXPECT_EQ(r.Eta_max_b_user, -1.0f);
    EXPECT_EQ(r.SEAstate_number, 1);
    EXPECT_EQ(r.wave_direction_deg, 30.0f);
    EXPECT_EQ(r.PERiod_impact, 10.0f);
    EXPECT_EQ(r.BOTtom_slope_angle, 1.0f);
    EXPECT_EQ(r.DEPth_impact, 20.0f);
    EXPECT_EQ(r.BREaking_wave_height_method, 0);
}

TEST_F(ImpactSeastatesTest, UserHeightAndUnsupportedMethod) {
    int status = 0;
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
    SET_IMPACT_SEASTATE(1, 1, 1, 0.0f, 10.0f, 15.0f, 0.0f, 1.0f, 20.0f, status);
    ASSERT_EQ(status, 0);
    // The reference stays valid through the second SET_IMPACT_SEASTATE because that call rewrites
    // the row in place. A new IMPACT_FORCE_SETUP would rebuild the table and could leave it
    // dangling.
    const ImpactSeastate& r = IMPACT_FORCE_DATA.IMPact_seastates.front();
    EXPECT_EQ(r.H_b, 15.0f);
    EXPECT_EQ(r.H_b_user, 15.0f);
    // The formula height is stored even when the user's height is the one in use.
    EXPECT_NEAR(r.H_b_formula, 12.458, 1e-3);
    EXPECT_EQ(count("Imethod"), 0);

    SET_IMPACT_SEASTATE(1, 1, 3, 0.0f, 10.0f, 15.0f, 0.0f, 1.0f, 20.0f, status);
    EXPECT_EQ(status, -1);
    // A refused method leaves -1 in place of the 15 stored before, so a stale height cannot be
    // taken for a result, while the formula height is still filled in.
    EXPECT_EQ(r.H_b, -1.0f);
    EXPECT_NEAR(r.H_b_formula, 12.458, 1e-3);
    const std::vector<std::string> lines = listing();
    const auto at = std::find(lines.begin(), lines.end(), " *** ERROR in: BREAKING_WAVE_HEIGHT");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "               Imethod for calculating breaking wave height not supported.");

    // The last argument is the method. Method 1 is not supported here, so the function itself
    // returns -1 and reports the error.
    EXPECT_EQ(BREAKING_WAVE_ETASWL_MAX(10.0f, 20.0f, 1.0f, 1), -1.0f);
    EXPECT_EQ(count(" *** ERROR in: BREAKING_WAVE_ETASWL_MAX"), 1);
    EXPECT_EQ(count("Imethod for calculating breaking wave surface elevation not supported."), 1);
}

TEST_F(ImpactSeastatesTest, SurfParameterReduction) {
    int status = 0;
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
    EXPECT_EQ(SURF_PARAMETER(0.0f, 12.0f, 10.0f), 0.0f);
    EXPECT_EQ(CURLING_FACTOR_SURF_REDUCTION(0.3f, 0.5f), 0.5f);   // no CRLS card
    // Set directly on the block after the set-up, which left both values at 0 and so switched the
    // reduction off.
    IMPACT_FORCE_DATA.width_par = 2.0f;
    IMPACT_FORCE_DATA.CRLs_xi_b_max = 0.3f;
    // At the limit itself the logarithm is ln(1) = 0 and the denominator is 1, so the factor comes
    // back unchanged.
    EXPECT_EQ(CURLING_FACTOR_SURF_REDUCTION(0.3f, 0.5f), 0.5f);
    // Zero has no logarithm, so this input needs its own branch, which gives 0.
    EXPECT_EQ(CURLING_FACTOR_SURF_REDUCTION(0.0f, 0.5f), 0.0f);
    // ln 2 = 0.6931, so the denominator is 2 * 0.4805 + 1 = 1.961 and the factor 0.5 drops to
    // about 0.255.
    const double l = std::log(0.6 / 0.3);
    EXPECT_NEAR(CURLING_FACTOR_SURF_REDUCTION(0.6f, 0.5f), 0.5 / (2 * l * l + 1), 1e-6);
}

TEST_F(ImpactSeastatesTest, FailedAllocationsAndRowsOutsideTheTable) {
    // The value picks which allocation fails: 1 the sea-state rows, 2 the inclination table, as
    // the two messages counted below show.
    for (int which : {1, 2}) {
        IMPACT_FORCE_SETUP_ALLOCATION_FAILS = which;
        int status = 0;
        IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
        EXPECT_EQ(status, -1);
        // The hook clears itself when it fires, so the next set-up allocates normally.
        EXPECT_EQ(IMPACT_FORCE_SETUP_ALLOCATION_FAILS, 0);
        // Holds for the second failure too: rows already allocated are given back, so a failed
        // set-up leaves no half-built table.
        EXPECT_TRUE(IMPACT_FORCE_DATA.IMPact_seastates.empty());
    }
    EXPECT_EQ(count(" *** ERROR during allocation of array: IMPact_seastates"), 1);
    EXPECT_EQ(count(" *** ERROR during allocation of array: variation_with_inclination"), 1);
    EXPECT_EQ(count("     in subroutine: IMPACT_FORCE_SETUP"), 2);

    int status = 0;
    IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
    ASSERT_EQ(status, 0);
    SET_IMPACT_SEASTATE(2, 1, 0, 0.0f, 10.0f, 15.0f, 0.0f, 1.0f, 20.0f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count(" *** ERROR: IMPact_seastates exceeds its limit of 1, index 2"), 1);
    // Zero rows is accepted in this test and drops the row left by the previous set-up.
    IMPACT_FORCE_SETUP(0, 9.81f, 1025.0f, 0.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IMPACT_FORCE_DATA.IMPact_seastates.empty());
}

}  // namespace
