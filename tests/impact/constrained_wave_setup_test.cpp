/*
 * Exercises CONSTRAINED_WAVE_SETUP with six entries of its callee table replaced by small
 * functions, so that its own ordering, error reporting and derived values can be checked in
 * isolation. The replacements read the statuses to return from the global script and record in it
 * what they saw; the tests compare that record with the global settings, arrays and listing. The
 * state is global, so the fixture rebuilds it before each test and puts the default callees back
 * afterwards. Script values must be set before the set-up call, and a test that calls the set-up
 * several times carries settings over from one call to the next.
 */
#include "impact/constrained_wave_setup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../timesim/constrained_wave_fixture.hpp"
#include "frame/impact_cards.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_services.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/load_time_vector.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace tuvel;

// What the injected callees saw and what they return.
struct Script {
    // The fail_ fields and prepare_status are passed back unchanged as callee statuses; 0 means
    // success.
    int fail_kinematics = 0;
    int fail_newwave = 0;
    int prepare_status = 0;
    // Negative until prepare runs, so it cannot be mistaken for a real wave height.
    float height_at_prepare = -1.0f;
    int prepare_calls = 0;
    int reference_call_seen = 0;
};
Script script;

void k_fft(const float&, const float&, const float&, const int&, std::span<const float>, const int&, const int&,
           const int&, const float&, std::span<float> series, int& st) {
    // The switch has to be sampled during the call, because the set-up has cleared it again by the
    // time the test can look.
    script.reference_call_seen = FFT_KINEMATICS_SWITCHES.REFERENCE_CALL;
    std::fill(series.begin(), series.end(), 0.0f);
    st = script.fail_kinematics;
}
void evakin(const int&, const int&, const float&, const float&, const float&, const float&, const float&,
            const float&, const float&, const int&, const float&, const float&, float& Ts, float& Lp, float& cp,
            int& st) {
    // A consistent wave: 150 / 10 gives the celerity of 15.
    Ts = 10.0f;
    Lp = 150.0f;
    cp = 15.0f;
    st = 0;
}
// Writes only Ts and the status. The output spans keep what the caller put in them, which is how a
// unit NewWave that stays zero can be produced.
void newwave(const int&, const int&, const float&, const float&, const int&, const float&, const float&,
             const float&, const float&, std::span<const float>, const int&, const float&, const float&, float& Ts,
             float&, std::span<float>, std::span<float>, std::span<float>, std::span<float>, std::span<float>,
             std::span<float>, int& st) {
    Ts = 10.0f;
    st = script.fail_newwave;
}
// The program's own row, with a formula breaking height of 11 that differs from the card's 15.
void seastate(const int& row, const int& n, const int& method, const float& c, const float& T, const float& H,
              const float& beta, const float& slope, const float& d, int& st) {
    // The real routine runs first because it fills the row that the next line changes, and its
    // status is what the caller gets.
    SET_IMPACT_SEASTATE(row, n, method, c, T, H, beta, slope, d, st);
    if (method == 0) IMPACT_FORCE_DATA.IMPact_seastates.front().H_b = 11.0f;
}
void prepare(int& st) {
    ++script.prepare_calls;
    // Copying the height here shows whether it was replaced before or only after the preparation.
    script.height_at_prepare = CONSTRAINED_WAVE_SETTINGS.HEIGHT;
    st = script.prepare_status;
}
void sf_elevation(const float&, const float&, std::span<const float>, const int&, const int&, std::span<float> e,
                  int& st) {
    e[0] = 9.5f;
    st = 0;
}

class ConstrainedWaveSetupTest : public timesim_test::ConstrainedWaveTest {
protected:
    void SetUp() override {
        ConstrainedWaveTest::SetUp();
        script = Script{};
        IMPACT_CARDS = ImpactCardsBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        // Starting from the defaults keeps the real routine for callees not overridden below,
        // IMPACT_FORCE_SETUP among them.
        ConstrainedWaveSetupCallees c = constrained_wave_setup_default_callees();
        c.IRREGULAR_KINEMATICS_FFT = k_fft;
        c.EVAKIN_CONSTRAINED_SPECTRUM = evakin;
        c.NEWWAVE_FROM_SPECTRUM = newwave;
        c.PREPARE3CDATA = prepare;
        c.SET_IMPACT_SEASTATE = seastate;
        c.CONSTRAINED_SF_ELEVATION = sf_elevation;
        CONSTRAINED_WAVE_SETUP_CALLEES = c;
        // With DT 0.5 this gives 2^10 + 1 = 1025 instants, the last at 1024 * 0.5 = 512 s.
        SEAIN_FFT_STATE.NEXP = 10;
        SEAIN_FFT_STATE.DT = 0.5f;
        IRREGULAR_SEA_DATA.SPECTRUM(1).TYPE = 1;
        IRREGULAR_SEA_DATA.SPECTRUM(1).TZ = 8.0f;
        auto& cw = CONSTRAINED_WAVE_SETTINGS;
        // Option 3 is the stream-function wave; the NewWave test switches to option 1 with two
        // constraints.
        cw.OPT = 3;
        cw.NUMBER_OF_CONSTRAINTS = 3;
        cw.PEAK_TIME = 100.0f;
        cw.HEIGHT = 15.0f;
        cw.PERiod_constrained = 12.0f;
        cw.PERiod_constrained_app_sf = 12.0f;
        cw.WAVelengthsf = 180.0f;
    }
    void TearDown() override {
        // The callee table and the impact data are global, so anything left here would leak into
        // tests of other fixtures.
        CONSTRAINED_WAVE_SETUP_CALLEES = constrained_wave_setup_default_callees();
        IMPACT_ARRAYS_RELEASE();
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        SEAIN_FFT_STATE.NEXP = 0;
        SEAIN_FFT_STATE.DT = 0.0f;
        ConstrainedWaveTest::TearDown();
    }
    // bwhp selects the breaking height method: 0 is the formula, 1 the user's height, and 3 is not
    // supported.
    static void ImpactOn(int bwhp) {
        IMPACT_SWITCHES.IMPACT_FLAG = 1;
        IMPACT_CARDS.BWHP = bwhp;
        IMPACT_CARDS.TSTEP = 0.2f;
    }
    bool has(const std::string& text) {
        const std::vector<std::string> lines = listing();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(ConstrainedWaveSetupTest, StreamFunctionWaveIsSetUpAndActive) {
    // A non-zero start value proves that the set-up itself writes 0 on success.
    int status = 5;
    CONSTRAINED_WAVE_SETUP(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, -1);
    EXPECT_EQ(CONSTRAINED_WAVE_FFT_AXIS.M, 1025);
    // The crest at 100 s is step 100 / 0.5 = 200, which is index 201 counted from 1.
    EXPECT_EQ(CONSTRAINED_WAVE_FFT_AXIS.i_p, 201);
    // The peak period follows from TZ = 8 for spectrum type 1: 8 / 0.70710677 is about 11.31.
    EXPECT_FLOAT_EQ(CONSTRAINED_WAVE_SETTINGS.NEWWAVE_PERIOD, 8.0f / 0.70710677f);
    EXPECT_EQ(script.reference_call_seen, -1);
    EXPECT_EQ(FFT_KINEMATICS_SWITCHES.REFERENCE_CALL, 0);
    EXPECT_EQ(script.prepare_calls, 1);
    EXPECT_FLOAT_EQ(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.back(), 512.0f);
}

TEST_F(ConstrainedWaveSetupTest, FormulaBreakingHeightReplacesTheHeightBeforeThePreparation) {
    ImpactOn(0);
    int status = 5;
    CONSTRAINED_WAVE_SETUP(status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(IMPACT_FORCE_DATA.IMPact_seastates.empty());
    const ImpactSeastate& row = IMPACT_FORCE_DATA.IMPact_seastates.front();
    EXPECT_FLOAT_EQ(script.height_at_prepare, 11.0f);
    EXPECT_FLOAT_EQ(CONSTRAINED_WAVE_SETTINGS.HEIGHT, 11.0f);
    // 15 is both the celerity from evakin and 180 / 12, the stream-function wavelength over its
    // period.
    EXPECT_FLOAT_EQ(row.CELerity_impact, 15.0f);
    EXPECT_FLOAT_EQ(row.Eta_max_b, 9.5f);
}

TEST_F(ConstrainedWaveSetupTest, UserBreakingHeightKeepsTheCardHeight) {
    ImpactOn(1);
    int status = 5;
    CONSTRAINED_WAVE_SETUP(status);
    ASSERT_EQ(status, 0);
    // For method 1 the replacement leaves H_b alone, so 11 must not appear.
    EXPECT_FLOAT_EQ(script.height_at_prepare, 15.0f);
}

TEST_F(ConstrainedWaveSetupTest, FailingCalleesEndTheSetUp) {
    int status = 0;
    script.fail_kinematics = -4;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -4);
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN IRREGULAR_KINEMATICS_FFT"));
    EXPECT_EQ(script.prepare_calls, 0);

    // Clearing the script removes the kinematics failure, so the next call gets as far as the
    // NewWave step.
    script = Script{};
    script.fail_newwave = -1;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN NEWWAVE_FROM_SPECTRUM"));
    EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, 0);

    script = Script{};
    script.prepare_status = -20;
    CONSTRAINED_WAVE_SETUP(status);
    // The preparation's own code comes through unchanged, and the wave stays inactive although the
    // earlier steps succeeded.
    EXPECT_EQ(status, -20);
    EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, 0);
}

void failing_force_setup(const int&, const float&, const float&, const float&, int& st) { st = -1; }
void failing_seastate(const int& row, const int& n, const int& method, const float& c, const float& T,
                      const float& H, const float& beta, const float& slope, const float& d, int& st) {
    // Fills the row before reporting failure, so the set-up has to stop on the status even though
    // usable data exists.
    SET_IMPACT_SEASTATE(row, n, method, c, T, H, beta, slope, d, st);
    st = -1;
}

TEST_F(ConstrainedWaveSetupTest, FailingImpactSeaStateEndsTheSetUp) {
    const struct Case {
        bool fail_setup;
        const char* routine;
    } cases[] = {{true, "IMPACT_FORCE_SETUP"}, {false, "SET_IMPACT_SEASTATE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        script = Script{};
        if (c.fail_setup) CONSTRAINED_WAVE_SETUP_CALLEES.IMPACT_FORCE_SETUP = failing_force_setup;
        else CONSTRAINED_WAVE_SETUP_CALLEES.SET_IMPACT_SEASTATE = failing_seastate;
        ImpactOn(0);
        int status = 0;
        CONSTRAINED_WAVE_SETUP(status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(has(std::string(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN ") + c.routine));
        EXPECT_EQ(script.prepare_calls, 0);
        EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, 0);
        // The card height must survive a failed impact set-up.
        EXPECT_FLOAT_EQ(CONSTRAINED_WAVE_SETTINGS.HEIGHT, 15.0f);
        // Rebuilds the table as SetUp does; otherwise the second case would still run with the
        // failing force set-up of the first.
        CONSTRAINED_WAVE_SETUP_CALLEES = constrained_wave_setup_default_callees();
        CONSTRAINED_WAVE_SETUP_CALLEES.IRREGULAR_KINEMATICS_FFT = k_fft;
        CONSTRAINED_WAVE_SETUP_CALLEES.EVAKIN_CONSTRAINED_SPECTRUM = evakin;
        CONSTRAINED_WAVE_SETUP_CALLEES.NEWWAVE_FROM_SPECTRUM = newwave;
        CONSTRAINED_WAVE_SETUP_CALLEES.PREPARE3CDATA = prepare;
        CONSTRAINED_WAVE_SETUP_CALLEES.SET_IMPACT_SEASTATE = seastate;
        CONSTRAINED_WAVE_SETUP_CALLEES.CONSTRAINED_SF_ELEVATION = sf_elevation;
    }
}

TEST_F(ConstrainedWaveSetupTest, UnsupportedBreakingHeightMethodFailsTheSetUp) {
    ImpactOn(3);
    int status = 0;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has("Imethod for calculating breaking wave height not supported."));
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN SET_IMPACT_SEASTATE"));
    EXPECT_EQ(script.prepare_calls, 0);
    // The rejected method leaves -1 as the breaking height, and the formula's 11 is not applied
    // because the method is not 0.
    EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_seastates.front().H_b, -1.0f);
}

TEST_F(ConstrainedWaveSetupTest, NewWaveWithoutHeightFailsTheIteration) {
    // A NewWave constrained wave whose unit NewWave stays zero has no height to scale.
    CONSTRAINED_WAVE_SETTINGS.OPT = 1;
    CONSTRAINED_WAVE_SETTINGS.NUMBER_OF_CONSTRAINTS = 2;
    int status = 0;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(script.prepare_calls, 0);
    EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, 0);
    // The replacement newwave returned 0 here, so the failure comes from the missing height, yet
    // it is listed under the NewWave step.
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN NEWWAVE_FROM_SPECTRUM"));
}

TEST_F(ConstrainedWaveSetupTest, SpectrumWithoutPeakPeriodIsRefused) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).TYPE = 3;
    int status = 0;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -1);
    // No callee failed, so the set-up names itself in the message.
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN CONSTRAINED_WAVE_SETUP"));
}

TEST_F(ConstrainedWaveSetupTest, AllocationFailureAndASecondSetUp) {
    // Affects one set-up only: the next call below succeeds without the test clearing the flag.
    CONSTRAINED_WAVE_SETUP_ALLOCATION_FAILS = true;
    int status = 0;
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(" *** ERROR during allocation of array: "));
    EXPECT_TRUE(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.empty());

    CONSTRAINED_WAVE_SETUP(status);
    ASSERT_EQ(status, 0);
    IMPACT_ARRAYS_RELEASE();
    EXPECT_TRUE(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.empty());
    CONSTRAINED_WAVE_SETUP(status);
    EXPECT_EQ(status, 0);
    // Allocated afresh after the release, with the same 2^10 + 1 instants.
    EXPECT_EQ(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.size(), 1025u);
}

}  // namespace
