// The constrained stream-function wave: its solution against published and second-order
// solutions and against the deterministic set-up, breaking, its evaluation in time, the crest
// duration and the time-domain check.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "constrained_wave_fixture.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "waves/stream_function.hpp"

using namespace tuvel;

namespace {

// Every helper works on the shared settings and coefficient blocks, which the base fixture resets
// before each test. A test must therefore call solve before elevation, and may change settings
// between the two to see what the evaluation takes from them.
class ConstrainedSf : public timesim_test::ConstrainedWaveTest {
protected:
    // Solves the wave of height H, period T in depth d of the order; its status.
    int solve(float H, float T, float d, int order = 8) {
        ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
        s.HEIGHT = H;
        s.PERiod_constrained = T;
        // The solution uses the first period and the placing in time uses this one. They start
        // equal, so crests repeat every T; a test that wants another spacing changes this one
        // after the solve.
        s.PERiod_constrained_app_sf = T;
        s.SF_ORDER = order;
        WATER_DEPTH_STATE.DEPTH = d;
        // 5 is no status these tests expect, so a call that leaves the argument unset fails the
        // checks for 0, -1 or -2.
        int status = 5;
        SSFN83_CONSTRAINED(status);
        return status;
    }
    // One evaluation at a single time from the coefficients of the last solve. In mode 1 the
    // distance is x itself; in mode 0 it is the point projected on the wave direction. The status
    // check does not stop the test, so after a failure the returned value has no meaning.
    float elevation(float t, float x = 0.0f, float y = 0.0f, int mode = 1) {
        const std::vector<float> tt{t};
        std::vector<float> e(1);
        int st = 5;
        CONSTRAINED_SF_ELEVATION(x, y, tt, 1, mode, e, st);
        EXPECT_EQ(st, 0);
        return e[0];
    }
    std::string text() {
        std::string all;
        for (const auto& l : listing()) all += l + "\n";
        return all;
    }
};

TEST_F(ConstrainedSf, PublishedFourierSolutionAndSecondOrderStokes) {
    struct Case { float d, H, T, L, crest, u; };
    // The Fourier solution of a wave of d 20 m, H 4 m, T 8 s; and a wave of low steepness where
    // second-order Stokes theory is exact far within the tolerance.
    const double k = 2 * std::numbers::pi / 182.894, kd = k * 60.0, a = 0.5;
    // Second-order crest height with a = H/2 = 0.5 and kd = 2 pi 60 / 182.894 = 2.061. The
    // correction k a^2 / 4 times 2.273 is 0.00488, which gives the 0.50488 checked below.
    const double stokes_crest = a + k * a * a / 4 * std::cosh(kd) * (2 + std::cosh(2 * kd)) / std::pow(std::sinh(kd), 3);
    const Case cases[] = {{20.0f, 4.0f, 8.0f, 90.566f, 2.2291f, 2.1148f},
                          {60.0f, 1.0f, 11.0f, 182.894f, static_cast<float>(stokes_crest), 0.0f}};
    EXPECT_NEAR(stokes_crest, 0.50488, 1e-5);
    for (const Case& c : cases) {
        // Fatal on failure, because the checks that follow read coefficients that only a finished
        // solve leaves behind.
        ASSERT_EQ(solve(c.H, c.T, c.d), 0);
        EXPECT_NEAR(CONSTRAINED_WAVE_SETTINGS.WAVelengthsf, c.L, 1e-3 * c.L);
        // Order 8 stores nine values: the count is the order plus one. The first stored value is
        // the wave length, as the next check shows.
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(1), 9.0f);
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, 1), CONSTRAINED_WAVE_SETTINGS.WAVelengthsf);
        const float crest = elevation(0.0f);
        EXPECT_NEAR(crest, c.crest, 1e-3 * c.crest);
        // A velocity of 0 in the table marks a case without a reference velocity, so its
        // kinematics are left out.
        if (c.u > 0.0f) {
            const std::vector<float> t{0.0f};
            std::vector<float> ux(1), uy(1), w(1), ax(1), ay(1), az(1);
            int st = 5;
            // Taken at the crest itself at t = 0, where the symmetry of the wave makes the
            // vertical velocity zero while the horizontal one has its reference value.
            CONSTRAINED_SF_KINEMATICS(0.0f, 0.0f, crest, t, 1, 1, ux, uy, w, ax, ay, az, st);
            EXPECT_EQ(st, 0);
            EXPECT_NEAR(ux[0], c.u, 1e-3 * c.u);
            EXPECT_NEAR(w[0], 0.0f, 1e-4f);
        }
    }
}

// The deterministic set-up's solver state for the same wave holds the same coefficients.
TEST_F(ConstrainedSf, SameCoefficientsAsTheSharedSolution) {
    ASSERT_EQ(solve(4.0f, 8.0f, 20.0f, 10), 0);
    std::vector<float> mine(25);
    for (int j = 1; j <= 25; ++j) mine[static_cast<std::size_t>(j - 1)] = WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, j);
    // The first solution is already copied to mine. Clearing the solver state here ensures that
    // the values compared below come from the second solve and are not left over from the first.
    STREAM_FUNCTION_STATE = StreamFunctionStateBlock{};
    // The breaking result of the start call is an input of the solve, so the two calls must come
    // in this order with the same wave and order.
    const StreamFunctionBreaking b = STREAM_FUNCTION_START(4.0f, 8.0f, 20.0f, 10);
    ASSERT_EQ(STREAM_FUNCTION_SOLVE(4.0f, 8.0f, 20.0f, b), 0);
    // XCOEF counts from 0 and holds wider values, while the copied table counted from 1 in single
    // precision. After the cast the test asks for equality to the last bit, not for closeness.
    for (int j = 0; j <= 24; ++j)
        EXPECT_EQ(mine[static_cast<std::size_t>(j)], static_cast<float>(STREAM_FUNCTION_STATE.XCOEF[static_cast<std::size_t>(j)])) << j;
}

// An order of 0 selects the default 8, seen in the count of 9. Order 24 would need index 24 of
// XCOEF, one past its limit of 23, and returns -1 with two error messages.
TEST_F(ConstrainedSf, OrderZeroIsEightAndOrderTwentyFourIsRefused) {
    ASSERT_EQ(solve(4.0f, 8.0f, 20.0f, 0), 0);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(1), 9.0f);
    EXPECT_EQ(solve(4.0f, 8.0f, 20.0f, 24), -1);
    const std::string all = text();
    EXPECT_NE(all.find(" *** ERROR: XCOEF exceeds its limit of 23, index 24"), std::string::npos) << all;
    EXPECT_NE(all.find(" *** ERROR RETURN FROM SSFN83_CONSTRAINED"), std::string::npos);
}

TEST_F(ConstrainedSf, BreakingLimit) {
    // Height at the breaking limit in H / (g T^2), plus a margin.
    const double g = 9.81, T = 8.0, d = 20.0, gt2 = g * T * T;
    // With d / (g T^2) = 20 / 627.84 the limit is 0.01964, a height of 12.33 m. The margins
    // 0.00030 and 0.00033 give about 12.52 m and 12.54 m, so the two heights enclose the point of
    // refusal within 2 cm.
    const double hb = 0.873 / 32.185 * std::tanh(28.7572975 * d / gt2);
    const float accepted = static_cast<float>((hb + 0.00030) * gt2);
    const float refused = static_cast<float>((hb + 0.00033) * gt2);
    // Only the breaking status is excluded here; so close to the limit the test does not demand
    // that the solution itself succeeds.
    EXPECT_NE(solve(accepted, 8.0f, 20.0f), -2);
    EXPECT_EQ(solve(refused, 8.0f, 20.0f), -2);
    std::string all = text();
    EXPECT_NE(all.find(" *** ERROR RETURN FROM SSFN83_CONSTRAINED\n     ERROR FLAG =    -2\n     WAVE HT OF "),
              std::string::npos) << all;
    EXPECT_NE(all.find("     CHECK YOUR INPUT PARAMETERS"), std::string::npos);
    // With OPTI(10) the wave is solved with the smaller damping and a warning.
    RUN_CONTROL.OPTI(10) = 1;
    const int st = solve(refused, 8.0f, 20.0f);
    EXPECT_NE(st, -2);
    all = text();
    EXPECT_NE(all.find("*** WARNING ***: WAVE HEIGHT"), std::string::npos);
    EXPECT_NE(all.find("(IWAVE=     1)"), std::string::npos) << all;
}

TEST_F(ConstrainedSf, CrestPassesAtMultiplesOfThePeriodInTime) {
    ASSERT_EQ(solve(4.0f, 8.0f, 20.0f), 0);
    const float crest = elevation(0.0f);
    // The coefficients stay those of the 8 s wave. Only the phase in time changes, so crests pass
    // at 0, 9 and 18 s and the trough falls at 4.5 s.
    CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf = 9.0f;   // placed in time with another period
    for (const float t : {0.0f, 9.0f, 18.0f}) EXPECT_NEAR(elevation(t), crest, 1e-4f);
    EXPECT_LT(elevation(4.5f), 0.0f);
    // A point one wave length along x in mode 1, and along the direction in mode 0.
    const float L = CONSTRAINED_WAVE_SETTINGS.WAVelengthsf;
    // A quarter wave length along x is reached a quarter period later, 9 / 4 = 2.25 s, so the
    // crest stands there at that time. This also fixes the sense of travel as towards positive x.
    EXPECT_NEAR(elevation(2.25f, L / 4.0f, 0.0f, 1), elevation(0.0f), 1e-3f);
    // The direction now points along y. In mode 0 an offset in y counts in full, and an offset in
    // x does not alter the phase, so it gives the elevation of the origin.
    CONSTRAINED_WAVE_DIRECTION.COS_BETA = 0.0f;
    CONSTRAINED_WAVE_DIRECTION.SIN_BETA = 1.0f;
    EXPECT_NEAR(elevation(2.25f, 0.0f, L / 4.0f, 0), crest, 1e-3f);
    EXPECT_NEAR(elevation(2.25f, L / 4.0f, 0.0f, 0), elevation(2.25f), 1e-4f);
}

TEST_F(ConstrainedSf, KinematicsAboveTheSurfaceAndResolution) {
    ASSERT_EQ(solve(4.0f, 8.0f, 20.0f), 0);
    const float crest = elevation(0.0f);
    const std::vector<float> t{0.0f, 1.0f};
    std::vector<float> a(12), b(12);
    int st = 5;
    // One vector holds the six results for two times in the order ux, uy, w, ax, ay, az. Entry 2k
    // is result k at t = 0 and entry 2k + 1 the same result at t = 1 s.
    auto run = [&](float z, int mode, std::vector<float>& v) {
        std::span<float> s(v);
        CONSTRAINED_SF_KINEMATICS(0.0f, 0.0f, z, t, 2, mode, s.subspan(0, 2), s.subspan(2, 2), s.subspan(4, 2),
                                  s.subspan(6, 2), s.subspan(8, 2), s.subspan(10, 2), st);
        EXPECT_EQ(st, 0);
    };
    // A point 5 m above the crest must give the same kinematics as one at the crest level, at both
    // times, so height above the water does not extrapolate the solution.
    run(crest + 5.0f, 1, a);
    run(crest, 1, b);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(a[2], 0.0f);   // mode 1: along x
    // The components form a unit vector (0.36 + 0.64 = 1). At the origin the phase is the same in
    // both modes, so mode 0 differs only by splitting the horizontal values 0.6 to x and 0.8 to y;
    // the vertical ones stay.
    CONSTRAINED_WAVE_DIRECTION.COS_BETA = 0.6f;
    CONSTRAINED_WAVE_DIRECTION.SIN_BETA = 0.8f;
    run(-3.0f, 0, a);
    run(-3.0f, 1, b);
    EXPECT_FLOAT_EQ(a[0], 0.6f * b[0]);
    EXPECT_FLOAT_EQ(a[2], 0.8f * b[0]);
    EXPECT_FLOAT_EQ(a[4], b[4]);
    EXPECT_FLOAT_EQ(a[8], 0.8f * b[6]);
    EXPECT_FLOAT_EQ(a[10], b[10]);
}

TEST_F(ConstrainedSf, EvaluationWithoutASolutionFails) {
    CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf = 8.0f;
    const std::vector<float> t{0.0f};
    std::vector<float> e(1);
    int st = 0;
    CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t, 1, 1, e, st);
    EXPECT_EQ(st, -1);
    CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t, 2, 1, e, st);   // more times than the arrays hold
    EXPECT_EQ(st, -1);
}

TEST_F(ConstrainedSf, CrestDuration) {
    ASSERT_EQ(solve(4.0f, 8.0f, 20.0f), 0);
    const float crest = elevation(0.0f);
    // The level goes in and comes out. A value of -0.5 asks for half the crest height and is
    // replaced by that elevation, which the check below reads back.
    float level = -0.5f, duration = 0, rest = 0, residual = 0;
    int st = 5;
    CREST_DURATION_SF(8.0f, level, duration, rest, residual, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(level, 0.5f * crest);
    EXPECT_NEAR(rest, 8.0f - duration, 1e-6f);
    // The elevation at half the duration is the level.
    EXPECT_NEAR(elevation(duration / 2.0f), level, 2e-3f * crest);
    EXPECT_LE(residual, crest * 1e-3f);
    // A level below the trough ends with -2; one above the crest never crosses before T/2 either.
    level = -10.0f;
    CREST_DURATION_SF(8.0f, level, duration, rest, residual, st);
    EXPECT_EQ(st, -2);
    // Without a solution the evaluation fails.
    WAVE_THEORY_COEFFICIENTS.SF_COUNT(1) = 0.0f;
    level = 1.0f;
    CREST_DURATION_SF(8.0f, level, duration, rest, residual, st);
    EXPECT_EQ(st, -1);
}

TEST_F(ConstrainedSf, TimeDomainCheckEndsTheRun) {
    // The same times are passed in each case; icase alone selects the message and its advice.
    struct Case { int icase; const char* line; const char* advice; };
    const Case cases[] = {
        {1, "    *** ERROR: CONSTRAINED WAVE : START OF STREAM FUNCTION TIME DOMAIN =    -5.5000 IS LOWER THAN START TIME OF TIME SIMULATION    0.0000   ***",
         "               INCREASE VALUE OF CONSTRAINED PEAK TIME."},
        {2, "    *** ERROR: CONSTRAINED WAVE : END OF STREAM FUNCTION TIME DOMAIN =   700.2500 IS HIGHER THAN END TIME OF TIME SIMULATION  600.0000   ***",
         "               INCREASE VALUE OF SIMULATION LENGTH OR DECREASE VALUE OF CONSTRAINED PEAK TIME."},
        {3, "    *** ERROR: CONSTRAINED WAVE : BOTH START AND END OF STREAM FUNCTION TIME DOMAIN = (   -5.5000,  700.2500) EXCEED RANGE OF SIMULATION TIME (    0.0000,  600.0000)   ***",
         "               INCREASE VALUE OF SIMULATION LENGTH AND INCREASE VALUE OF CONSTRAINED PEAK TIME."},
    };
    for (const Case& c : cases) {
        // The call runs in a child process, so its exit with code 3 does not end the test and the
        // loop can go on.
        EXPECT_EXIT(CHECK_CONSTRAINED_SF_TIME_DOMAIN(6, c.icase, -5.5f, 700.25f, 600.0f), testing::ExitedWithCode(3), "");
        const auto lines = listing();
        ASSERT_GE(lines.size(), 3u);
        // Counting from the end finds the lines of this case even when earlier cases have left
        // theirs in the listing.
        EXPECT_EQ(lines[lines.size() - 3], "");
        EXPECT_EQ(lines[lines.size() - 2], c.line);
        EXPECT_EQ(lines[lines.size() - 1], c.advice);
    }
}

}  // namespace
