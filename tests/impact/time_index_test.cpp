/*
 * Checks the helpers that relate a time to the simulation samples and to the constrained wave.
 * Sample indices count from 1, while the C++ vectors holding the samples count from 0.
 * LOCATE_LOAD_TIMES and INTERPOLATE_KINEMATICS_SERIES work as a pair: the first gives an interval
 * and a fraction for each load time, and the second applies them to all seven channels. The
 * simulation times and the wave settings are global, so the fixture fills the times before each
 * test and clears both blocks afterwards.
 */
#include "impact/time_index.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/sea/constrained_wave_arrays.hpp"
#include "timesim/constrained_wave_settings.hpp"

namespace {

using namespace tuvel;

class TimeIndexTest : public ::testing::Test {
protected:
    // Simulation time vector t_i = (i - 1) dt of M values.
    void SetTimes(int M, float dt) {
        auto& t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
        t.assign(static_cast<std::size_t>(M), 0.0f);
        // A product and not a running sum. With dt 0.5 the times are exact in float, so the
        // halfway case 6.25 really is a tie.
        for (int i = 0; i < M; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) * dt;
    }
    void SetUp() override { SetTimes(33, 0.5f); }
    void TearDown() override {
        CONSTRAINED_WAVE_ARRAYS = ConstrainedWaveArraysBlock{};
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
    }
};

TEST_F(TimeIndexTest, NearestSimulationTimeIndex) {
    struct Case { float t; int index; int status; };
    const Case cases[] = {
        {0.0f, 1, 0},     // t_1
        {16.0f, 33, 0},   // t_M
        {6.0f, 13, 0},    // on a sample
        {6.25f, 14, 0},   // halfway between t_13 and t_14: the later one
        {6.2f, 13, 0},
        {6.3f, 14, 0},
        {-0.01f, 0, -1},  // before t_1
        {16.01f, 0, -1},  // after t_M
    };
    for (const Case& c : cases) {
        // Both outputs are preset to 99, so the failing cases prove that the index is set to 0 and
        // not just left alone.
        int index = 99, status = 99;
        NEAREST_SIMULATION_TIME_INDEX(c.t, index, status);
        EXPECT_EQ(index, c.index) << c.t;
        EXPECT_EQ(status, c.status) << c.t;
    }
}

TEST_F(TimeIndexTest, NearestSampleIndexLeavesIndexOutside) {
    const std::vector<float> v{10.0f, 12.0f, 14.0f, 16.0f, 18.0f};
    int index = 7, status = 0;
    NEAREST_SAMPLE_INDEX(9.0f, 5, v, index, status);
    EXPECT_EQ(status, -1);
    // Unlike NEAREST_SIMULATION_TIME_INDEX, this routine keeps the caller's index on failure, so
    // status must be tested before index is used.
    EXPECT_EQ(index, 7);
    NEAREST_SAMPLE_INDEX(18.5f, 5, v, index, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(index, 7);
    NEAREST_SAMPLE_INDEX(13.0f, 5, v, index, status);  // halfway: the later sample
    EXPECT_EQ(status, 0);
    EXPECT_EQ(index, 3);
    NEAREST_SAMPLE_INDEX(18.0f, 5, v, index, status);
    EXPECT_EQ(index, 5);
    // A count beyond the vector is refused, not read past its end.
    index = 7;
    NEAREST_SAMPLE_INDEX(13.0f, 6, v, index, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(index, 7);
}

TEST_F(TimeIndexTest, LinearRampReproducedInAllSevenChannels) {
    const int M = 33;
    // The channels lie one after another in blocks of M values. The result has the same layout
    // with blocks of n.
    std::vector<float> series(7 * M);
    // Channel c holds the ramp (c + 1) * (2 t - 3): linear in time, so interpolation is exact.
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < M; ++i)
            series[static_cast<std::size_t>(c * M + i)] =
                static_cast<float>(c + 1) * (2.0f * CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME[i] - 3.0f);
    const std::vector<float> times{0.0f, 0.1f, 3.37f, 3.5f, 7.77f, 12.9f, 15.99f, 16.0f};
    const int n = static_cast<int>(times.size());
    std::vector<int> indices(times.size(), 0);
    std::vector<float> fractions(times.size(), 0.0f);
    int status = 99;
    LOCATE_LOAD_TIMES(times, n, indices, fractions, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(indices[0], 1);
    // The index names the left end of an interval, so with 33 samples it is at most 32 and t_M is
    // reached with fraction 1. In the same way 3.37 lies in interval 7, from 3.0 to 3.5, at
    // fraction 0.74.
    EXPECT_EQ(indices[7], 32);  // t_M lies in the last interval
    EXPECT_FLOAT_EQ(fractions[7], 1.0f);
    std::vector<float> values(static_cast<std::size_t>(7 * n), 0.0f);
    INTERPOLATE_KINEMATICS_SERIES(series, n, indices, fractions, values);
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < n; ++i) {
            const float expected = static_cast<float>(c + 1) * (2.0f * times[i] - 3.0f);
            // The fixed part of the tolerance covers rounding where the ramp is small. At 16 s
            // channel 7 is 7 * 29 = 203, which allows about 8.4e-4.
            EXPECT_NEAR(values[static_cast<std::size_t>(c * n + i)], expected, 4e-6f * (std::fabs(expected) + 7.0f))
                << "channel " << c + 1 << " time " << times[i];
        }
}

TEST_F(TimeIndexTest, LocateRefusesCountBeyondArrays) {
    const std::vector<float> times{1.0f, 2.0f};
    std::vector<int> indices(1, 0);
    std::vector<float> fractions(2, 0.0f);
    int status = 0;
    // There are two times but room for one index, so the call must refuse before it writes past
    // the end.
    LOCATE_LOAD_TIMES(times, 2, indices, fractions, status);
    EXPECT_EQ(status, -1);
}

TEST_F(TimeIndexTest, BlendWeightOfTheWorkedExample) {
    CONSTRAINED_WAVE_SETTINGS.PEAK_TIME = 100.0f;
    CONSTRAINED_WAVE_SETTINGS.NEWWAVE_PERIOD = 10.0f;
    struct Case { float t; float w; };
    // The arguments 4 and 1 count NewWave periods of 10 s: full weight up to 40 s from the peak,
    // then a cosine fall over 10 s. At 42.5 s a quarter of the fall is done, so the weight is
    // (cos(pi/4) + 1)/2 = 0.854.
    const Case cases[] = {
        {100.0f, 1.0f}, {139.9f, 1.0f}, {60.1f, 1.0f},   // within 40 s of the peak
        {145.0f, 0.5f}, {55.0f, 0.5f},                   // 45 s from it
        {150.0f, 0.0f}, {170.0f, 0.0f}, {30.0f, 0.0f},   // from 50 s on
        {142.5f, (std::cos(3.1415927f * 0.25f) + 1.0f) / 2.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(NEWWAVE_BLEND_WEIGHT(c.t, 4.0f, 1.0f), c.w, 1e-6f) << c.t;
}

TEST_F(TimeIndexTest, CrestRatioConvert) {
    struct Case { int type; float gamma; float ratio; };
    const Case cases[] = {
        {1, 3.3f, 1.4142136f},
        {2, 3.3f, std::sqrt(14.3f / 8.3f)},  // 1.3125896
        {2, 1.0f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        float T_p = -1.0f;
        CREST_RATIO_CONVERT(8.0f, c.gamma, c.type, T_p);
        EXPECT_NEAR(T_p, 8.0f * c.ratio, 2e-6f * 8.0f) << c.type << " " << c.gamma;
    }
    EXPECT_NEAR(std::sqrt(14.3f / 8.3f), 1.3125896f, 1e-6f);
    // For these types the output is left as it was, so the caller must have set T_p beforehand.
    for (const int type : {0, 3, 4, 5, 6}) {
        float T_p = 12.5f;
        CREST_RATIO_CONVERT(8.0f, 3.3f, type, T_p);
        EXPECT_EQ(T_p, 12.5f) << type;
    }
}

TEST_F(TimeIndexTest, CyclicTimeIndex) {
    // count 33, T_F 16.5, dt 0.5: (count - 2)/(T_F - dt) = 31/16 per second.
    struct Case { float t; int index; };
    const Case cases[] = {
        {0.0f, 1}, {16.0f, 32}, {16.5f, 33}, {17.0f, 34 % 33}, {-1.0f, 33 + (-2 + 1) % 33 - 1},
    };
    for (const Case& c : cases) {
        int index = 0;
        CYCLIC_TIME_INDEX(c.t, 0.0f, 16.5f, 0.5f, 33, index);
        EXPECT_EQ(index, c.index) << c.t;
    }
}

}  // namespace
