// The linear set-up against closed forms, its refusals, and the dispatch of the theory set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "waves/wave_theory_setup.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Tests the linear wave set-up AIRY83 and the dispatcher WAVE_THEORY_SETUP, which runs a WMAX83
// pre-step for some theory codes. Each test enters waves with add_wave, runs a set-up, then checks
// the stored coefficients against independently computed values, or the status and the listing.
// Everything goes through global blocks that the fixture resets before each test, so depth,
// gravity or print level must be set inside the test and before the call. Reading the listing
// closes unit 6, so it comes after the calls whose output is wanted.
class AiryTest : public WavesTest {};

// Both coefficient tables present, as the CDRG and CMAS cards leave them.
void give_coefficient_tables() {
    COEFFICIENT_TABLES.CDRG.NNTAB = 1;
    COEFFICIENT_TABLES.CMAS.NNTAB = 1;
}

// Columns that the set-up writes, marked so that an unwritten one is seen.
void mark_columns(int i) {
    // The marker is negative, unlike the results of a successful set-up for a positive wave, and
    // exact in float, so equality shows that a value was left alone.
    for (int c : {9, 11, 12, 13}) DETERMINISTIC_WAVE_TABLE.WAVE(i, c) = -7.0f;
    WAVE_THEORY_COEFFICIENTS.OMEGA(i) = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(i) = -7.0f;
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(i) = WAVE_THEORY_COEFFICIENTS.SINHKD(i) = -7.0f;
}

// Must cover the same columns and coefficients as mark_columns; a field added to one has to be
// added to the other.
void expect_unwritten(int i) {
    for (int c : {9, 11, 12, 13}) EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(i, c), -7.0f) << "column " << c;
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.OMEGA(i), -7.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.WAVENUMBER(i), -7.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.AMPLITUDE(i), -7.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SINHKD(i), -7.0f);
}

}  // namespace

TEST_F(AiryTest, TableValuesAndKinematicsMatchClosedForms) {
    const double g = 9.81, H = 10.0, T = 10.0;
    // With T = 10 the product k d is about 1.37, 4.03 and 40, so the depths cover both the
    // finite-depth and the deep-water form.
    for (double d : {30.0, 100.0, 1000.0}) {
        SCOPED_TRACE(d);
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(d);
        const int i = add_wave(1.0f, static_cast<float>(H), static_cast<float>(T));
        // Starts at a non-zero value so that a status of 0 proves the call set it.
        int status = -9;
        AIRY83(i, status);
        ASSERT_EQ(status, 0);

        const double omega = TWO_PI / T;
        const double k = dispersion_k(omega, g, d);
        const WaveTheoryCoefficientsBlock& c = WAVE_THEORY_COEFFICIENTS;
        EXPECT_NEAR(c.OMEGA(i), omega, 1e-6);
        EXPECT_NEAR(c.WAVENUMBER(i), k, 1e-5 * k);
        EXPECT_EQ(c.AMPLITUDE(i), 5.0f);
        // Above k d = 10 a stored SINHKD of zero marks deep water, and the kinematics below switch
        // to exponentials instead of dividing by it.
        if (k * d > 10.0) {
            EXPECT_EQ(c.SINHKD(i), 0.0f);
        } else {
            EXPECT_NEAR(c.SINHKD(i), std::sinh(k * d), 1e-5 * std::sinh(k * d));
        }

        const auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        const double celerity = std::sqrt(g / k * std::tanh(k * d));
        EXPECT_NEAR(w(i, 9), celerity, 1e-5 * celerity);
        EXPECT_EQ(w(i, 11), 5.0f);
        EXPECT_EQ(w(i, 12), 5.0f);
        EXPECT_NEAR(w(i, 13), TWO_PI / k, 1e-5 * TWO_PI / k);

        // The linear kinematics a point query builds from the four stored values.
        for (double z : {d, d / 2.0, 0.1 * d}) {
            SCOPED_TRACE(z);
            const double A = c.AMPLITUDE(i), om = c.OMEGA(i), kk = c.WAVENUMBER(i), s = c.SINHKD(i);
            // z is measured up from the sea bed, so z = d is the still water level, where the
            // deep-water factor is exactly A.
            const double fc = s == 0.0 ? A * std::exp(kk * (z - d)) : A * std::cosh(kk * z) / s;
            const double fs = s == 0.0 ? A * std::exp(kk * (z - d)) : A * std::sinh(kk * z) / s;
            // Exact closed forms with the test's own k (cosh/sinh ratios in exponential form).
            const double e = std::exp(-2.0 * k * d);
            // cosh(kz)/sinh(kd) with numerator and denominator multiplied by exp(-kd), which keeps
            // every exponent at or below zero for z up to d.
            const double cosh_ratio = (std::exp(k * (z - d)) + std::exp(-k * (z + d))) / (1.0 - e);
            const double sinh_ratio = (std::exp(k * (z - d)) - std::exp(-k * (z + d))) / (1.0 - e);
            const double u = omega * H / 2.0 * cosh_ratio, wv = omega * H / 2.0 * sinh_ratio;
            // Near the bed in deep water the velocities almost vanish: at d = 1000, z = 100 the
            // decay is about exp(-36), so the relative tolerance alone would be tighter than is
            // meaningful.
            const double floor = 1e-12;
            EXPECT_NEAR(om * fc, u, 2e-5 * u + floor);
            EXPECT_NEAR(om * fs, wv, 2e-5 * wv + floor);
            EXPECT_NEAR(om * om * fc, omega * u, 2e-5 * omega * u + floor);
            EXPECT_NEAR(om * om * fs, omega * wv, 2e-5 * omega * wv + floor);
        }
    }
}

TEST_F(AiryTest, RefusesAPeriodOfZeroOrLessWithoutWriting) {
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    for (float T : {0.0f, -3.0f}) {
        const int i = add_wave(1.0f, 0.0f, T);
        mark_columns(i);
        int status = 0;
        AIRY83(i, status);
        EXPECT_EQ(status, -1);
        expect_unwritten(i);
    }
    const auto lines = listing();
    EXPECT_EQ(count_prefix(lines, " *** ERROR RETURN FROM AIRY83"), 2);
    EXPECT_EQ(count_prefix(lines, "     ERROR FLAG =    -1"), 2);
}

TEST_F(AiryTest, NoConvergenceReportsAndWritesNothing) {
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    PHYSICAL_CONSTANTS.G4 = 0.0f;   // the solver gives up at once with 1000 iterations
    const int i = add_wave(1.0f, 10.0f, 10.0f);
    mark_columns(i);
    int status = 0;
    AIRY83(i, status);
    EXPECT_EQ(status, -1);
    expect_unwritten(i);
    const auto lines = listing();
    const long r = find_line(lines, "    ITERATION REPORT: ");
    ASSERT_GE(r, 0);
    EXPECT_EQ(lines[r + 1], "       NUMBER OF ITERATIONS   =  1000");
    // Searching from r onwards also requires the error return to follow the iteration report.
    const long e = find_line(lines, " *** ERROR RETURN FROM AIRY83", r);
    ASSERT_GT(e, r);
    EXPECT_EQ(lines[e + 1], "     ERROR FLAG =    -1");
    EXPECT_EQ(lines[e + 2], "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING THE WAVE NUMBER");
}

TEST_F(AiryTest, FailureUnderThePreStepIsReportedByIt) {
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    PHYSICAL_CONSTANTS.G4 = 0.0f;
    give_coefficient_tables();
    const int i = add_wave(5.0f, 10.0f, 10.0f);
    int status = 0;
    WAVE_THEORY_SETUP(i, status);
    EXPECT_EQ(status, -1);
    const auto lines = listing();
    const long a = find_line(lines, " *** ERROR RETURN FROM AIRY83");
    const long w = find_line(lines, " *** ERROR RETURN FROM WMAX83");
    ASSERT_GE(a, 0);
    // The inner AIRY83 report must come first, then the one from WMAX83 that passes the failure
    // on.
    EXPECT_GT(w, a);
    EXPECT_EQ(lines[w + 1], "     ERROR FLAG =    -1");
}

TEST_F(AiryTest, WaveIndexOutsideTheTablesIsRefused) {
    for (int i : {0, MAX_DISTINCT_WAVES + 1}) {
        int s1 = 0, s2 = 0;
        AIRY83(i, s1);
        WAVE_THEORY_SETUP(i, s2);
        EXPECT_EQ(s1, -1);
        EXPECT_EQ(s2, -1);
    }
    const auto lines = listing();
    // The message is checked for the upper index; for index 0 the test checks just the statuses.
    EXPECT_GE(find_line(lines, " *** ERROR: WAVE_THEORY_COEFFICIENTS exceeds its limit of 3000, index 3001"), 0);
}

TEST_F(AiryTest, SetupRunsThePreStepAndTheTheoryByCode) {
    struct Case {
        float code;
        bool tables;
        int wmax, airy;   // how often each runs
    };
    const Case cases[] = {
        {9.0f, true, 0, 0},  {2.0f, false, 1, 0}, {3.0f, false, 1, 0}, {4.0f, false, 1, 0},
        {2.0f, true, 1, 1},  {1.0f, true, 1, 1},  {1.0f, false, 1, 1}, {5.0f, true, 1, 1},
        {6.05f, false, 1, 0},
    };
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    // Print level 4 makes the routines list their entry lines, which are counted below to see what
    // ran.
    LISTING_CONTROL.PRINT_LEVEL = 4;
    for (const Case& c : cases) {
        // Clears tables given to an earlier case, so that tables = false really means none.
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        if (c.tables) give_coefficient_tables();
        const int i = add_wave(c.code, 10.0f, 10.0f);
        // The previous pass closed unit 6 when it read the listing; reopening with REPLACE also
        // empties it, so the counts belong to one case.
        ASSERT_EQ(reopen_listing(), 0);
        int status = -9;
        WAVE_THEORY_SETUP(i, status);
        const auto lines = listing();
        SCOPED_TRACE(c.code);
        EXPECT_EQ(count_prefix(lines, " ENTERING SUBROUTINE WMAX83"), c.wmax);
        EXPECT_EQ(count_prefix(lines, " ENTERING SUBROUTINE AIRY83"), c.airy);
        // Codes 5 and 6.05 are checked for their dispatch, with no claim about the status.
        if (c.code != 5.0f && c.code != 6.05f) {
            EXPECT_EQ(status, 0);
        }
        if (c.airy == 1) {
            // Half the height of 10. Each case has its own row, so an earlier case cannot have
            // left this value.
            EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.AMPLITUDE(i), 5.0f);
        }
    }
}
