/*
 * Drives PREPARE3CDATA, which prepares a constrained wave for load calculation, with its callees
 * replaced by small functions that record their arguments in seen and return fixed results. The
 * fixture fills the wave settings, the FFT axis and the load axis in global blocks, and each test
 * changes one input. The stream-function result and the apparent period come first, then the load
 * time vector, then the NewWave evaluations. A failure in an earlier stage must keep the later
 * ones from running, which the tests read from the recorded calls.
 */
#include "impact/prepare3cdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../timesim/constrained_wave_fixture.hpp"
#include "frame/current_profile_table.hpp"
#include "waves/current_profiles.hpp"
#include "frame/impact_cards.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/load_time_vector.hpp"

namespace {

using namespace tuvel;

// What the injected callees saw.
struct Seen {
    int ssfn_status = 0;
    int ssfn_calls = 0;
    std::vector<float> newwave_x, newwave_x0, newwave_peak;
    int newwave_status = 0;
    int domain_case = 0;
    float doppler_period = 0.0f;
    int series_calls = 0;
};
// The replacements are free functions without access to the fixture, so their record lives at file
// level and SetUp clears it.
Seen seen;

void fake_ssfn(int& st) {
    ++seen.ssfn_calls;
    st = seen.ssfn_status;
}
void fake_current(const float& T_app, const int&, const float&, const float&, const float&, float& T, float& U,
                  int& st) {
    seen.doppler_period = T_app;
    // Differs from the period 10 passed in, so a test can tell whether the returned period was
    // taken over.
    T = 9.0f;
    U = 1.0f;
    st = 0;
}
void fake_extent(const Table1<float, 6>&, float, Table1<float, 2>& range, int& st) {
    // With celerity 10 and crest position 5 this range means 2.5 s before the peak to 1.5 s after
    // it.
    range(1) = -20.0f;
    range(2) = 20.0f;
    st = 0;
}
void fake_newwave(const int&, const int&, const float&, const float& t0, const int&, const float&, const float&,
                  const float&, const float& x, std::span<const float>, const int&, const float& x0, const float&,
                  float&, float&, std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                  std::span<float>, std::span<float>, int& st) {
    // One entry is added per call, so the vector lengths also count the calls. The output arrays
    // are left untouched.
    seen.newwave_x.push_back(x);
    seen.newwave_x0.push_back(x0);
    seen.newwave_peak.push_back(t0);
    st = seen.newwave_status;
}
// seen.domain_case starts at 0, so 0 after a run means that no domain problem was reported.
void fake_domain(const int&, const int& icase, const float&, const float&, const float&) { seen.domain_case = icase; }
void fake_series(float& C, float& T, int& st) {
    ++seen.series_calls;
    C = 1.0f;
    T = -0.5f;
    st = 0;
}

class Prepare3cdataTest : public timesim_test::ConstrainedWaveTest {
protected:
    void SetUp() override {
        // The base fixture runs first and the values below are laid over its state. TearDown goes
        // the other way round.
        ConstrainedWaveTest::SetUp();
        seen = Seen{};
        IMPACT_CARDS = ImpactCardsBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        TIMe_vec_load.clear();
        // The initialiser is positional, so the functions must stand in the order of the members
        // of Prepare3cdataCallees.
        PREPARE3CDATA_CALLEES = Prepare3cdataCallees{fake_ssfn,   fake_current, fake_extent,
                                                     fake_newwave, fake_domain, fake_series};
        // Stream-function wave of period 10 s and length 100 (celerity 10), peak at 50 s, crest
        // position 5 off the origin; FFT axis n 8, dt 0.5; load domain 0 .. 99.5 in steps of 0.5.
        auto& cw = CONSTRAINED_WAVE_SETTINGS;
        cw.OPT = 3;
        cw.PEAK_TIME = 50.0f;
        cw.PERiod_constrained = 10.0f;
        cw.PERiod_constrained_app_sf = 10.0f;
        cw.WAVelengthsf = 100.0f;
        cw.CREST_POSITION = 5.0f;
        auto& ax = CONSTRAINED_WAVE_FFT_AXIS;
        ax = ConstrainedWaveFftAxisBlock{};
        ax.n = 8;
        ax.N_F = 256;
        // One sample more than N_F, because both ends count: 256 steps of 0.5 run from 0 to T_F =
        // 128.
        ax.M = 257;
        ax.dt = 0.5f;
        ax.T_F = 128.0f;
        time_vector(ax.M, ax.dt);
        SEASTS(SEASTS_START) = 0.0f;
        SEASTS(SEASTS_LENGTH) = 100.0f;
        SEASTS(SEASTS_STEPS) = 200.0f;
        SEASTS(SEASTS_TIME_STEP) = 0.5f;
        // The end of the simulation, equal to T_F here. The domain test lowers it to force an
        // error.
        SEASIM_PARAMETERS(6) = 128.0f;
    }
    void TearDown() override {
        // The callee table is global, so without this a later test in the same program would call
        // the replacements.
        PREPARE3CDATA_CALLEES = prepare3cdata_default_callees();
        TIMe_vec_load.clear();
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        ConstrainedWaveTest::TearDown();
    }
    bool has(const std::string& text) {
        const std::vector<std::string> lines = listing();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(Prepare3cdataTest, StreamFunctionFailureReturnsItsStatus) {
    seen.ssfn_status = -2;
    int status = 0;
    PREPARE3CDATA(status);
    // The callee's own status is passed on unchanged, not turned into a general -1.
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(has(" *** ERROR RETURN FROM SSFN83_CONSTRAINED"));
    EXPECT_TRUE(TIMe_vec_load.empty());
    EXPECT_TRUE(seen.newwave_peak.empty());
}

TEST_F(Prepare3cdataTest, UniformPathEvaluatesTheNewWavesAtTheReferencePosition) {
    int status = 5;
    PREPARE3CDATA(status);
    ASSERT_EQ(status, 0);
    // IMPact_time_step is left at its block default in this test, which selects the uniform
    // vector.
    EXPECT_EQ(LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING, 0);
    ASSERT_EQ(TIMe_vec_load.size(), 200u);
    EXPECT_DOUBLE_EQ(TIMe_vec_load.back(), 99.5);
    EXPECT_EQ(seen.series_calls, 1);
    EXPECT_EQ(seen.domain_case, 0);
    ASSERT_EQ(seen.newwave_peak.size(), 3u);
    // The crest comes first, then the troughs half an apparent period either side of it: 50 - 10/2
    // = 45 and 50 + 10/2 = 55.
    EXPECT_EQ(seen.newwave_peak, (std::vector<float>{50.0f, 45.0f, 55.0f}));
    EXPECT_EQ(seen.newwave_x, (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(seen.newwave_x0, (std::vector<float>{5.0f, 5.0f, 5.0f}));
}

TEST_F(Prepare3cdataTest, DopplerGivesTheApparentPeriod) {
    IRREGULAR_SEA_ARRAYS.DOPPLER_IN_FORCE = 1;
    int status = 5;
    PREPARE3CDATA(status);
    ASSERT_EQ(status, 0);
    EXPECT_FLOAT_EQ(seen.doppler_period, 10.0f);
    // The period from the current routine overwrites the setting, while the unmodified 10 was what
    // went in.
    EXPECT_FLOAT_EQ(CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf, 9.0f);
}

TEST_F(Prepare3cdataTest, DopplerOnAUniformCurrentTable) {
    // The program's own mean current: 1.5 along the wave over the whole column (depth 50). The
    // period in time of the wave of period 10 and length 100 follows from
    // 2 pi / T = 2 pi / 10 + (2 pi / 100) 1.5.
    PREPARE3CDATA_CALLEES.MEAN_CURRENT_QP = tuvel::MEAN_CURRENT_QP;
    CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
    t = CurrentProfileTableBlock{};
    t.NTABLES = 1;
    t.NUMBER(1) = 1.0f;
    t.OPTION(1) = 1.0f;
    t.NLEVELS(1) = 2;
    // Indices are level first, then table. Equal speeds at 0 and 50 make the current uniform over
    // the depth.
    t.Z(1, 1) = 0.0f;
    t.Z(2, 1) = 50.0f;
    t.SPEED(1, 1) = 1.5f;
    t.SPEED(2, 1) = 1.5f;
    // Selects the table by its number, held as a float, so it must match NUMBER(1).
    SEASTS(SEASTS_CURRENT_TABLE) = 1.0f;
    IRREGULAR_SEA_ARRAYS.DOPPLER_IN_FORCE = 1;
    int status = 5;
    PREPARE3CDATA(status);
    // Cleared before the first ASSERT, since a failing one leaves the test at once and the table
    // would stay filled.
    CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf, 1.0 / (0.1 + 0.015), 2e-6 * 8.7);
    // The troughs of the three-constraint system lie half that period either side of the peak.
    ASSERT_EQ(seen.newwave_peak.size(), 3u);
    EXPECT_NEAR(seen.newwave_peak[1], 50.0 - 0.5 / 0.115, 1e-4);
    EXPECT_NEAR(seen.newwave_peak[2], 50.0 + 0.5 / 0.115, 1e-4);
}

TEST_F(Prepare3cdataTest, AdaptiveVectorAroundTheImpactZone) {
    // Zone 50 + (-20 - 5)/10 = 47.5 to 50 + 25/10 = 52.5 (D 0): window 43.5 .. 56.5.
    IMPACT_FORCE_DATA.IMPact_time_step = 0.2f;
    int status = 5;
    PREPARE3CDATA(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING, -1);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_zone_start_time, 43.5, 1e-9);
    // The 13 s window takes 65 steps of 0.2 where the coarse grid takes 26, so the vector must
    // outgrow the uniform 200.
    EXPECT_GT(static_cast<int>(TIMe_vec_load.size()), 200);
}

TEST_F(Prepare3cdataTest, ZoneBeforeTheLoadDomainStopsBeforeTheNewWaves) {
    IMPACT_FORCE_DATA.IMPact_time_step = 0.2f;
    // The zone now starts at 5 - 2.5 = 2.5 and the window at 2.5 - 4 = -1.5, before the load
    // domain starts at 0.
    CONSTRAINED_WAVE_SETTINGS.PEAK_TIME = 5.0f;
    int status = 5;
    PREPARE3CDATA(status);
    EXPECT_EQ(status, -20);
    EXPECT_TRUE(has("THE FIRST TIME INSTANT OF THE BREAKING WAVE IMPACT ZONE IS EQUAL TO"));
    EXPECT_TRUE(seen.newwave_peak.empty());
    EXPECT_EQ(seen.series_calls, 0);
}

TEST_F(Prepare3cdataTest, DomainOutsideTheSimulationIsReported) {
    // Domain 50 + (-20 - 5)/10 - 7.5 = 40 to 50 + (20 - 5)/10 + 7.5 = 59.
    SEASIM_PARAMETERS(6) = 58.9f;
    int status = 5;
    PREPARE3CDATA(status);
    EXPECT_EQ(seen.domain_case, 2);
    EXPECT_EQ(status, -1);
    // The domain becomes 9 - 2.5 - 7.5 = -1 to 9 + 1.5 + 7.5 = 18, which breaks both limits of 0
    // to 10 and gives case 3.
    CONSTRAINED_WAVE_SETTINGS.PEAK_TIME = 9.0f;
    SEASIM_PARAMETERS(6) = 10.0f;
    PREPARE3CDATA(status);
    EXPECT_EQ(seen.domain_case, 3);
}

TEST_F(Prepare3cdataTest, FailingNewWaveOrWorkAllocationFails) {
    seen.newwave_status = -1;
    int status = 5;
    PREPARE3CDATA(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN NEWWAVE_FROM_SPECTRUM"));
    // The first failing NewWave ends the run, so the two trough evaluations are not attempted.
    EXPECT_EQ(seen.newwave_peak.size(), 1u);

    seen.newwave_status = 0;
    PREPARE3CDATA_WORK_ALLOCATION_FAILS = true;
    PREPARE3CDATA(status);
    EXPECT_EQ(status, -1);
    // The hook clears itself when it fires, so a following call would allocate normally.
    EXPECT_FALSE(PREPARE3CDATA_WORK_ALLOCATION_FAILS);
    EXPECT_TRUE(has(" *** ERROR during allocation of array: "));
}

}  // namespace
