/*
 * Checks how a stream-function wave is made ready for a constrained sea: peak period, impact time
 * shift, elevation series, and the six-coefficient correction that gives the sea a set crest and
 * troughs. Inputs and results pass through global blocks, which the fixture clears around its
 * tests. SSFN83_CONSTRAINED must solve the wave before a crest search or a series can succeed, and
 * two tests leave it out to pin the failure paths. The linear system is tested on synthetic
 * profiles by applying the correction and measuring the result.
 */
#include "impact/constrained_sf_preparation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../timesim/constrained_wave_fixture.hpp"
#include "frame/impact_cards.hpp"
#include "frame/run_options.hpp"
#include "impact/impact_force_data.hpp"
#include "state/run/impact_switches.hpp"
#include "timesim/constrained_stream_function.hpp"

namespace {

using namespace tuvel;

// Adds the impact blocks to the state of the base fixture, because IMPACT_TIME_SHIFT is given only
// a period and its card, switch and result all live in globals.
class SfPreparationTest : public timesim_test::ConstrainedWaveTest {
protected:
    void SetUp() override {
        ConstrainedWaveTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        ConstrainedWaveTest::TearDown();
    }
    static void Reset() {
        IMPACT_CARDS = ImpactCardsBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
    }
    // Impact on, one impact row and an IMPS card asking for the crest duration above 0.7 of the crest.
    static void CrestSearchCard() {
        IMPACT_FORCE_DATA.IMPact_seastates.assign(1, ImpactSeastate{});
        IMPACT_SWITCHES.IMPACT_FLAG = 1;
        IMPACT_CARDS.NIMPS = 1;
        // FLAG 1 with a non-zero SPAR selects the crest search; FLAG 0 would take SPAR as seconds,
        // and SPAR 0 would skip the search.
        IMPACT_CARDS.IMPS_FLAG = 1;
        IMPACT_CARDS.SPAR = 0.3f;
    }
    // Stream-function elevation at (x, y) and local time t, phase along the main wave direction.
    static float elevation(float t, float x = 0.0f, float y = 0.0f, int mode = 0) {
        const std::vector<float> tt{t};
        std::vector<float> e(1);
        // Starts non-zero, so the check on 0 proves that the routine wrote its status.
        int st = 5;
        CONSTRAINED_SF_ELEVATION(x, y, tt, 1, mode, e, st);
        EXPECT_EQ(st, 0);
        return e[0];
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(SfPreparationTest, PeakPeriodBySpectrumType) {
    struct Case { int type; float expected; };
    IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    sea.TZ = 8.0f;
    sea.GAMMA = 3.3f;
    sea.TP1 = 9.0f;
    sea.TP2 = 12.0f;
    // With TZ 8, type 1 gives 8 * sqrt(2) = 11.31 and type 2, at GAMMA 3.3, gives 8 * 1.3126 =
    // 10.50. For type 4 the two peaks combine to sqrt(9 * 9 + 12 * 12) = 15, while types 5 and 6
    // return TP1.
    const Case cases[] = {
        {1, 8.0f * 1.4142136f}, {2, 8.0f * 1.3125896f}, {4, 15.0f}, {5, 9.0f}, {6, 9.0f},
    };
    for (const Case& c : cases) {
        sea.TYPE = c.type;
        float T_p = 0.0f;
        int status = 99;
        CONSTRAINED_PEAK_PERIOD(T_p, status);
        EXPECT_EQ(status, 0) << c.type;
        EXPECT_NEAR(T_p, c.expected, 2e-6f * c.expected) << c.type;
    }
    sea.GAMMA = 1.0f;
    sea.TYPE = 2;
    float T_p = 0.0f;
    int status = 99;
    CONSTRAINED_PEAK_PERIOD(T_p, status);
    EXPECT_NEAR(T_p, 8.0f * std::sqrt(2.0f), 2e-5f);
    // A type without a peak period rule is refused, T_p untouched.
    for (const int type : {3, 11, 12}) {
        sea.TYPE = type;
        // 4.5 is none of the periods expected above, so finding it again shows the refusal wrote
        // nothing.
        T_p = 4.5f;
        CONSTRAINED_PEAK_PERIOD(T_p, status);
        EXPECT_EQ(status, -1) << type;
        EXPECT_EQ(T_p, 4.5f);
    }
    const auto lines = listing();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string(" *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN CONSTRAINED_WAVE_SETUP")),
              3);
}

TEST_F(SfPreparationTest, TimeShiftFromTheImpsCard) {
    struct Case { int impact; int nimps; int flag; float spar; float expected; };
    const Case cases[] = {
        {1, 0, 0, 0.4f, 0.0f},   // no IMPS card: the value of the impact set-up stays
        {1, 1, 0, 0.4f, 0.4f},   // FLAG 0: SPAR seconds
        {1, 1, 1, 0.0f, 0.0f},   // FLAG 1, SPAR 0: the explicit branch, no crest search
        {0, 1, 0, 0.4f, 0.0f},   // impact off: nothing
    };
    for (const Case& c : cases) {
        // A fresh row per case keeps the shift of one case from passing as the result of the next
        // when nothing is written.
        IMPACT_FORCE_DATA.IMPact_seastates.assign(1, ImpactSeastate{});
        IMPACT_SWITCHES.IMPACT_FLAG = c.impact;
        IMPACT_CARDS.NIMPS = c.nimps;
        IMPACT_CARDS.IMPS_FLAG = c.flag;
        IMPACT_CARDS.SPAR = c.spar;
        IMPACT_TIME_SHIFT(8.0f);
        EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift, c.expected)
            << c.impact << " " << c.nimps << " " << c.flag << " " << c.spar;
    }
    EXPECT_FALSE(has(listing(), "Error when trying"));
}

TEST_F(SfPreparationTest, TimeShiftIsHalfTheCrestDuration) {
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    s.HEIGHT = 4.0f;
    s.PERiod_constrained = 8.0f;
    s.PERiod_constrained_app_sf = 8.0f;
    WATER_DEPTH_STATE.DEPTH = 20.0f;
    int status = 5;
    // The direct search below and the one inside IMPACT_TIME_SHIFT both work on this solution, so
    // the expected shift needs no fixed number.
    SSFN83_CONSTRAINED(status);
    ASSERT_EQ(status, 0);
    float level = -0.3f, duration = 0.0f, rest = 0.0f, residual = 0.0f;
    CREST_DURATION_SF(8.0f, level, duration, rest, residual, status);
    ASSERT_EQ(status, 0);
    // With a zero duration the comparison below would also pass on a shift that was never set.
    ASSERT_GT(duration, 0.0f);

    CrestSearchCard();
    IMPACT_TIME_SHIFT(8.0f);
    EXPECT_FLOAT_EQ(IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift, 0.5f * duration);
    EXPECT_FALSE(has(listing(), "Error when trying"));
}

// The text lines of a file, removed afterwards; empty when it does not exist.
std::vector<std::string> take_file(const char* name) {
    std::vector<std::string> lines;
    std::ifstream in(name);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::remove(name);
    return lines;
}

TEST_F(SfPreparationTest, StreamFunctionSeriesCrestAndTrough) {
    // DEBUG 0 must leave no text files and -1 must write three; the numbers have to be right in
    // both passes.
    for (const int debug : {0, -1}) {
        ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
        s.HEIGHT = 3.0f;
        s.PERiod_constrained = 6.0f;
        s.PERiod_constrained_app_sf = 6.0f;
        WATER_DEPTH_STATE.DEPTH = 20.0f;
        int status = 5;
        SSFN83_CONSTRAINED(status);
        ASSERT_EQ(status, 0);
        time_vector(33, 0.5f);  // n 5, dt 0.5
        RUN_OPTION_STATE.DEBUG = debug;
        float C_sf = 0.0f, T_sf = 0.0f;
        status = 5;
        CONSTRAINED_SF_SERIES(C_sf, T_sf, status);
        // Reset before the assertion, which on failure leaves the test at once and would skip a
        // later reset.
        RUN_OPTION_STATE.DEBUG = 0;
        ASSERT_EQ(status, 0);
        const std::vector<float>& series = CONSTRAINED_WAVE_ARRAYS.SF_ELEVATION;
        // Three periods of 6 s in steps of 0.5 s make 36 steps and 37 samples. The time vector has
        // only 33 entries, so the last four samples stay zero.
        ASSERT_EQ(series.size(), 37u);  // 3 T_a/dt + 1
        for (std::size_t i = 33; i < 37; ++i) EXPECT_EQ(series[i], 0.0f) << i;
        EXPECT_FLOAT_EQ(C_sf, elevation(0.0f));
        // Half a period is 3 s or 6 steps, hence one-based index 7, and T_sf has to be that stored
        // sample.
        EXPECT_FLOAT_EQ(T_sf, series[6]);  // i_T 13, trough at index 7 (time 3 s)
        EXPECT_NEAR(T_sf, elevation(3.0f), 1e-5f);
        EXPECT_LT(T_sf, 0.0f);
        const auto sf1 = take_file("__ETA_SF1.TXT");
        const auto sf = take_file("__ETA_SF.TXT");
        const auto aux = take_file("__ETA_SF_AUX_DATA.TXT");
        if (debug == 0) {
            EXPECT_TRUE(sf1.empty() && sf.empty() && aux.empty());
            continue;
        }
        ASSERT_EQ(sf.size(), 33u);
        ASSERT_EQ(sf1.size(), 33u);
        char line[64];
        std::snprintf(line, sizeof line, "%14.7f%14.7f", 3.0, static_cast<double>(series[6]));
        EXPECT_EQ(sf[6], line);
        // This file holds the wave at x = 1 instead of the origin, so its values differ in phase
        // from the series.
        std::snprintf(line, sizeof line, "%14.7f%14.7f", 3.0, static_cast<double>(elevation(3.0f, 1.0f, 0.0f, 0)));
        EXPECT_EQ(sf1[6], line);
        ASSERT_EQ(aux.size(), 3u);
        std::snprintf(line, sizeof line, "%6d%14.7f", 7, static_cast<double>(series[6]));
        EXPECT_EQ(aux[1], line);
        // The last row carries index 20, which is 7 plus i_T 13, and the sample stored at
        // series[19].
        std::snprintf(line, sizeof line, "%6d%14.7f", 20, static_cast<double>(series[19]));
        EXPECT_EQ(aux[2], line);
    }
}

TEST_F(SfPreparationTest, StreamFunctionSeriesWithoutSolutionFails) {
    // The period is set but no wave is solved, so the elevation routine fails and the series
    // routine has to pass a negative status on.
    CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf = 6.0f;
    time_vector(33, 0.5f);
    float C_sf = 0.0f, T_sf = 0.0f;
    int status = 0;
    CONSTRAINED_SF_SERIES(C_sf, T_sf, status);
    EXPECT_LT(status, 0);
    EXPECT_TRUE(has(listing(), " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN CONSTRAINED_SF_ELEVATION"));
}

TEST_F(SfPreparationTest, FailedCrestSearchIsReportedAndGoesOn) {
    // No stream-function wave solved: the search fails.
    CrestSearchCard();
    IMPACT_TIME_SHIFT(8.0f);
    const auto lines = listing();
    EXPECT_TRUE(has(lines, " *** ERROR in: PREPARE3CDATA"));
    EXPECT_TRUE(has(lines, "Error when trying to find duration of crest."));
    // The call yields no status here: the listing carries the failure, and the shift left behind
    // must still be a usable number.
    EXPECT_TRUE(std::isfinite(IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift));
}

}  // namespace

namespace {

using namespace tuvel;

// Even profile r (1 at its centre) and odd profile s (central-difference slope 1 at its centre)
// centred at time tc, on t_i = (i - 1) dt.
struct SfProfiles {
    static constexpr int M = 401;
    static constexpr float dt = 0.5f;
    std::vector<float> r, s;
    explicit SfProfiles(float tc) : r(M), s(M) {
        const float w = 6.2831855f / 10.0f;
        const auto env = [](float tau) { return std::exp(-(tau / 15.0f) * (tau / 15.0f)); };
        // Central-difference slope of the unscaled sine at its centre; as the function is odd,
        // (f(dt) - f(-dt)) / (2 dt) reduces to f(dt) / dt. That is 0.309 * 0.9989 / 0.5 = 0.617,
        // while the exact derivative is w = 0.628, so dividing by w would miss a discrete slope of
        // 1.
        const float cd = std::sin(w * dt) * env(dt) / dt;
        for (int i = 0; i < M; ++i) {
            const float tau = static_cast<float>(i) * dt - tc;
            r[static_cast<std::size_t>(i)] = std::cos(w * tau) * env(tau);
            s[static_cast<std::size_t>(i)] = std::sin(w * tau) * env(tau) / cd;
        }
    }
};

TEST(ConstrainedSfSystem, CorrectionMeetsTheThreeConstraints) {
    const float dt = SfProfiles::dt;
    const int M = SfProfiles::M;
    std::vector<float> eta(M);
    for (int i = 0; i < M; ++i) {
        const float t = static_cast<float>(i) * dt;
        // Amplitudes 0.8 and 0.4 keep the sea within 1.2 of zero, so a crest of 6 and troughs of
        // -3 can come only from the correction.
        eta[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.5f * t) + 0.4f * std::cos(1.1f * t + 0.3f);
    }
    const float C_sf = 6.0f, T_sf = -3.0f, H = C_sf - T_sf;
    // t_0 100 and T_a/2 5 are multiples of dt: i_p 201, i_a 191, i_b 211.
    const int i_p = 201, i_a = 191, i_b = 211;
    // Each pair is centred on one constrained instant, with index t / dt + 1: 95 s is 191, 105 s
    // is 211 and 100 s is 201. Three values and three zero slopes give six equations for the six
    // coefficients.
    const SfProfiles minus(95.0f), plus(105.0f), centre(100.0f);
    int status = 99;
    CONSTRAINED_SF_COEFFICIENTS = {};
    CONSTRAINED_SF_SYSTEM({minus.r, minus.s, plus.r, plus.s, centre.r, centre.s}, eta, i_a, i_b, i_p, dt, C_sf,
                          T_sf, status);
    ASSERT_EQ(status, 0);
    std::vector<float> E = eta;
    const std::vector<float>* p[6] = {&minus.r, &minus.s, &plus.r, &plus.s, &centre.r, &centre.s};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < M; ++i)
            E[static_cast<std::size_t>(i)] += CONSTRAINED_SF_COEFFICIENTS(k + 1) * (*p[k])[static_cast<std::size_t>(i)];
    const auto at = [&](int i) { return E[static_cast<std::size_t>(i - 1)]; };
    // The same central difference that scales the odd profiles; a slope measured in another way
    // need not come out at zero.
    const auto slope = [&](int i) { return (at(i + 1) - at(i - 1)) / (2.0f * dt); };
    EXPECT_NEAR(at(i_p), C_sf, 1e-4f * H);
    EXPECT_NEAR(at(i_a), T_sf, 1e-4f * H);
    EXPECT_NEAR(at(i_b), T_sf, 1e-4f * H);
    for (const int i : {i_a, i_b, i_p}) EXPECT_NEAR(slope(i), 0.0f, 1e-4f * H) << i;
    CONSTRAINED_SF_COEFFICIENTS = {};
}

TEST(ConstrainedSfSystem, SingularOrOutsideSystemFails) {
    const SfProfiles one(100.0f);
    const std::vector<float> eta(SfProfiles::M, 0.0f);
    int status = 0;
    // All three instants at one time: the value rows coincide.
    CONSTRAINED_SF_SYSTEM({one.r, one.s, one.r, one.s, one.r, one.s}, eta, 201, 201, 201, 0.5f, 6.0f, -3.0f, status);
    EXPECT_EQ(status, -2);  // the zero pivot of MATRIX_INVERT
    // An instant without both neighbours in the series.
    status = 0;
    CONSTRAINED_SF_SYSTEM({one.r, one.s, one.r, one.s, one.r, one.s}, eta, 1, 211, 201, 0.5f, 6.0f, -3.0f, status);
    EXPECT_EQ(status, -1);
    status = 0;
    // The upper limit: index 401 is the last sample and has no right neighbour, just as index 1
    // has no left one.
    CONSTRAINED_SF_SYSTEM({one.r, one.s, one.r, one.s, one.r, one.s}, eta, 191, SfProfiles::M, 201, 0.5f, 6.0f,
                          -3.0f, status);
    EXPECT_EQ(status, -1);
}

}  // namespace
