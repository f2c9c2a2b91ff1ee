/*
 * Checks the axes, geometry and NewWave height iteration of the constrained wave set-up against
 * numbers worked by hand. The axis set-up turns global sea inputs into time and frequency steps
 * and direction angles; the geometry set-up then places the crest along the wave direction, and
 * two rotations carry points to wave axes and back. The iteration runs on synthetic profiles, and
 * the height of its corrected sea is measured again here. The fixture clears the global blocks
 * before and after each test.
 */
#include "impact/constrained_wave_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "impact/impact_services.hpp"
#include "impact/load_time_vector.hpp"
#include "timesim/constrained_wave_settings.hpp"

namespace {

using namespace tuvel;

class ConstrainedGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        SEASTS = {};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        CONSTRAINED_WAVE_FFT_AXIS = ConstrainedWaveFftAxisBlock{};
        CONSTRAINED_WAVE_GEOMETRY = ConstrainedWaveGeometryBlock{};
        CONSTRAINED_WAVE_DIRECTION = ConstrainedWaveDirectionBlock{};
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        CONSTRAINED_WAVE_ARRAYS = ConstrainedWaveArraysBlock{};
        TIMe_vec_load.clear();
    }
};

TEST_F(ConstrainedGeometryTest, FftAxisOfTheWorkedExample) {
    SEASTS(SEASTS_START) = 5.0f;
    SEASTS(SEASTS_LENGTH) = 100.0f;
    SEASTS(SEASTS_TIME_STEP) = 0.25f;
    // The fraction shows that the step count is cut to 400 and not rounded to 401.
    SEASTS(SEASTS_STEPS) = 400.9f;
    CONSTRAINED_WAVE_SETTINGS.ACTIVE = -1;
    CONSTRAINED_WAVE_FFT_AXIS_SETUP(10, 0.5f);
    const ConstrainedWaveFftAxisBlock& ax = CONSTRAINED_WAVE_FFT_AXIS;
    // From n 10 and dt 0.5 follow 2^10 = 1024 steps, 1025 times, a length of 1024 * 0.5 = 512 s
    // and 1024 / 2 + 1 = 513 frequencies. The highest frequency is pi / dt = 2 pi, and the spacing
    // is 2 pi / 512.
    EXPECT_EQ(ax.N_F, 1024);
    EXPECT_EQ(ax.M, 1025);
    EXPECT_FLOAT_EQ(ax.T_F, 512.0f);
    EXPECT_EQ(ax.K, 513);
    EXPECT_NEAR(ax.w_N, 2.0 * M_PI, 1e-6);
    EXPECT_NEAR(ax.dw, 2.0 * M_PI / 512.0, 1e-8);
    EXPECT_EQ(ax.t_L, 5.0f);
    EXPECT_EQ(ax.L_L, 100.0f);
    EXPECT_EQ(ax.dt_L, 0.25f);
    EXPECT_EQ(ax.NSTEP_L, 400);
    EXPECT_EQ(CONSTRAINED_WAVE_SETTINGS.ACTIVE, 0);
    // A peak time of 100 s is simulation time 201: nearest of (M - 2) t_0/(T_F - dt) + 1.
    EXPECT_EQ(std::lround(static_cast<float>(ax.M - 2) * 100.0f / (ax.T_F - ax.dt)) + 1, 201);
}

TEST_F(ConstrainedGeometryTest, DirectionAngles) {
    // A count of 1 gives the single angle 0, while 3 and 5 both give five angles from -90 to 90
    // degrees in steps of 45. Nothing is cleared between counts, so the set-up must overwrite
    // earlier angles.
    for (const int count : {1, 3, 5}) {
        IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR = count;
        CONSTRAINED_WAVE_FFT_AXIS_SETUP(5, 0.5f);
        const ConstrainedWaveGeometryBlock& g = CONSTRAINED_WAVE_GEOMETRY;
        if (count == 1) {
            EXPECT_EQ(g.NUMBER_OF_ANGLES, 1);
            EXPECT_EQ(g.DIRECTION_ANGLES(1), 0.0f);
        } else {
            EXPECT_EQ(g.NUMBER_OF_ANGLES, 5);
            for (int k = 0; k <= 4; ++k)
                EXPECT_NEAR(g.DIRECTION_ANGLES(k + 1), (k - 2) * M_PI / 4.0, 1e-6) << count << " " << k;
        }
    }
}

TEST_F(ConstrainedGeometryTest, RotationAndCrestPosition) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION = 30.0f;
    CONSTRAINED_WAVE_FFT_AXIS_SETUP(5, 0.5f);
    CONSTRAINED_WAVE_GEOMETRY_SETUP(12.0f, -7.0f);
    // Projection of (12, -7) on a direction of 30 degrees: 10.392 - 3.5 = 6.892.
    EXPECT_NEAR(CONSTRAINED_WAVE_SETTINGS.CREST_POSITION, 12.0 * std::cos(M_PI / 6) - 7.0 * std::sin(M_PI / 6), 1e-5);
    const std::array<float, 3> p{10.0f, 0.0f, -5.0f};
    std::array<float, 3> w{}, back{};
    int status = 99;
    ROTATE_TO_WAVE_AXES(p, w, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(w[0], 8.660254f, 1e-5f);
    EXPECT_NEAR(w[1], -5.0f, 1e-5f);
    EXPECT_NEAR(w[2], -5.0f, 1e-5f);
    // The first rotation left 0 here, which would hide a second one that never sets its status.
    status = 99;
    ROTATE_FROM_WAVE_AXES(w, back, status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i)], 1e-5f);
}

// Synthetic NewWave profiles on dt 0.5, peak index 101: a(i_p) = 1, b(i_p) = 0.
struct Profiles {
    static constexpr int M = 201;
    static constexpr float dt = 0.5f;
    static constexpr int i_p = 101;
    std::vector<float> u, a, b, eta;
    explicit Profiles(float lift = 0.0f) : u(M), a(M), b(M), eta(M) {
        const float w = 0.7f;
        for (int i = 0; i < M; ++i) {
            const float tau = (static_cast<float>(i + 1 - i_p)) * dt;
            const float env = std::exp(-(tau / 12.0f) * (tau / 12.0f));
            a[static_cast<std::size_t>(i)] = std::cos(w * tau) * env;
            // Dividing by w gives b a slope of 1 at the peak, where its value is 0, so adding b
            // changes the slope there without moving the crest.
            b[static_cast<std::size_t>(i)] = std::sin(w * tau) / w * env;
            u[static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(i)];
            const float t = static_cast<float>(i) * dt;
            eta[static_cast<std::size_t>(i)] = lift + 0.3f * std::sin(0.9f * t) + 0.2f * std::cos(1.3f * t + 0.5f);
        }
    }
};

TEST_F(ConstrainedGeometryTest, NewWaveIterationReachesTheHeight) {
    for (const float H : {3.0f, 12.0f}) {
        Profiles p;
        std::vector<float> E = p.eta;
        float c_A = 0.0f, c_S = 0.0f;
        int status = 99;
        NEWWAVE_HEIGHT_ITERATION(p.u, p.a, p.b, p.eta, E, Profiles::i_p, 8.0f, Profiles::dt, H, c_A, c_S, status);
        ASSERT_EQ(status, 0);
        // Half-width of the trough window in steps, T_s / dt = 8 / 0.5 = 16. The window covers
        // one-based indices 85 to 117, which is the zero-based half-open range from 84 to 117 used
        // below.
        const int m = 16;
        const float crest = E[Profiles::i_p - 1];
        const float trough =
            std::min(1.0f, *std::min_element(E.begin() + (Profiles::i_p - m - 1), E.begin() + (Profiles::i_p + m)));
        EXPECT_NEAR(crest - trough, H, 1e-5f * H);
        // c_A is what the crest gained over the original sea, and c_S is the central-difference
        // slope of that sea at the peak, not of the corrected one.
        EXPECT_NEAR(c_A, crest - p.eta[Profiles::i_p - 1], 1e-6f);
        EXPECT_NEAR(c_S, (p.eta[Profiles::i_p] - p.eta[Profiles::i_p - 2]) / (2.0f * Profiles::dt), 1e-6f);
    }
}

TEST_F(ConstrainedGeometryTest, WindowAboveOneCountsTroughOne) {
    // The sea is lifted so far that E stays above 1 everywhere in the window: the trough is 1.0.
    // The unit NewWave has its trough at 0, so H_1 = 1 and the crest settles at 1 + H.
    Profiles p(40.0f);
    for (float& v : p.u) v = std::max(v, 0.0f);
    std::vector<float> E = p.eta;
    float c_A = 0.0f, c_S = 0.0f;
    int status = 99;
    NEWWAVE_HEIGHT_ITERATION(p.u, p.a, p.b, p.eta, E, Profiles::i_p, 8.0f, Profiles::dt, 2.0f, c_A, c_S, status);
    ASSERT_EQ(status, 0);
    // The crest ends at 3, about 37 below the lifted sea, and is itself the lowest point of the
    // window. Without the fixed trough of 1.0 the measured height would be 0.
    EXPECT_NEAR(E[Profiles::i_p - 1] - 1.0f, 2.0f, 1e-5f);
}

TEST_F(ConstrainedGeometryTest, NewWaveIterationFailures) {
    runtime_test::UnitOnFile out{6};
    struct Case { const char* what; bool zero_unit; float T_s; int i_p; };
    // A zero unit wave has no height to scale, and a T_s of 0.4 is shorter than one step of 0.5.
    // With i_p 10, a window of 16 steps to each side would begin at index -6.
    const Case cases[] = {
        {"zero unit NewWave", true, 8.0f, 101},
        {"window shorter than a step", false, 0.4f, 101},
        {"window past the series", false, 8.0f, 10},
    };
    for (const Case& c : cases) {
        Profiles p;
        if (c.zero_unit) std::fill(p.u.begin(), p.u.end(), 0.0f);
        std::vector<float> E = p.eta;
        float c_A = 7.0f, c_S = 7.0f;
        int status = 0;
        NEWWAVE_HEIGHT_ITERATION(p.u, p.a, p.b, p.eta, E, c.i_p, c.T_s, Profiles::dt, 5.0f, c_A, c_S, status);
        EXPECT_EQ(status, -1) << c.what;
        // A division by the zero unit height would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(c_A)) << c.what;
        EXPECT_EQ(E, p.eta) << c.what;  // nothing corrected
    }
    const std::vector<std::string> lines = out.lines();
    const long failures = std::count(lines.begin(), lines.end(),
                                     " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN NEWWAVE_FROM_SPECTRUM");
    EXPECT_EQ(failures, 3);
}

TEST_F(ConstrainedGeometryTest, ReleaseFreesAllocatedArraysAndSkipsTheOthers) {
    IMPACT_ARRAYS_RELEASE();  // nothing allocated: nothing to do, no failure
    EXPECT_TRUE(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.empty());
    CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.assign(33, 1.0f);
    CONSTRAINED_WAVE_ARRAYS.REFERENCE_KINEMATICS.assign(7 * 33, 1.0f);
    CONSTRAINED_WAVE_ARRAYS.SF_ELEVATION.assign(37, 1.0f);
    TIMe_vec_load.assign(10, 1.0);
    IMPACT_ARRAYS_RELEASE();
    // Capacity is tested instead of size, because clear() would empty a vector and still keep its
    // memory.
    EXPECT_EQ(CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.capacity(), 0u);
    EXPECT_EQ(CONSTRAINED_WAVE_ARRAYS.REFERENCE_KINEMATICS.capacity(), 0u);
    EXPECT_EQ(CONSTRAINED_WAVE_ARRAYS.SF_ELEVATION.capacity(), 0u);
    EXPECT_EQ(TIMe_vec_load.capacity(), 0u);
}

}  // namespace
