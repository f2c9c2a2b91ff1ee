// The wave number against the dispersion relation solved here by bisection.
#include <gtest/gtest.h>

#include "waves/wave_number.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using waves_test::dispersion_k;
using waves_test::TWO_PI;

// Checks WK906, which derives the wave number k from frequency, gravity, depth and tolerance and
// also returns its iteration count n. Ordinary depths are compared with dispersion_k and with
// fixed values, deep water and unusable input with the results the routine gives without solving.
// At 1000 m and T = 10 the product k0 d is about 40 and n must be 0; at 100 m it is about 4 and
// the routine must iterate.
TEST(WaveNumber, MatchesTheDispersionRelation) {
    struct Case {
        float T, d;
        int min_iter, max_iter;   // expected range of the iteration count
    };
    const Case cases[] = {
        {10.0f, 30.0f, 1, 49},  {10.0f, 100.0f, 1, 49}, {12.0f, 100.0f, 1, 49},
        {20.0f, 5.0f, 1, 49},   {10.0f, 1000.0f, 0, 0}, {1.0f, 1000.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const float omega = 6.2831855f / c.T;
        float k = 0.0f;
        int n = -1;
        WK906(omega, k, 9.81f, c.d, 1.0e-5f, n);
        const double truth = dispersion_k(omega, 9.81, c.d);
        EXPECT_NEAR(k, truth, 1e-5 * truth) << "T " << c.T << " d " << c.d;
        EXPECT_GE(n, c.min_iter) << "T " << c.T << " d " << c.d;
        EXPECT_LE(n, c.max_iter) << "T " << c.T << " d " << c.d;
    }
}

// The tolerance of 2e-6 is tight enough to reject the deep-water value: for T = 10 and d = 100
// that is 0.040243, against 0.040269 here.
TEST(WaveNumber, OrientationValuesOfTheShallowCases) {
    struct Case {
        float T, d;
        double k;
    };
    const Case cases[] = {{10.0f, 30.0f, 0.045764}, {10.0f, 100.0f, 0.040269}, {12.0f, 100.0f, 0.028148},
                          {20.0f, 5.0f, 0.045237}};
    for (const Case& c : cases) {
        float k = 0.0f;
        int n = 0;
        WK906(6.2831855f / c.T, k, 9.81f, c.d, 1.0e-5f, n);
        EXPECT_NEAR(k, c.k, 2e-6) << "T " << c.T << " d " << c.d;
    }
}

TEST(WaveNumber, DeepWaterAndDegenerateInputs) {
    struct Case {
        float omega, g, d;
        float k;
        int n;
    };
    const float w = 6.2831855f / 10.0f;
    // A depth of zero or less is treated as deep water. Without frequency or positive gravity k is
    // 1e-6 and n is 1000, a count outside the 1 to 49 of solved cases.
    const Case cases[] = {
        {w, 9.81f, 1000.0f, w * w / 9.81f, 0},   // k0 d = 40
        {w, 9.81f, 0.0f, w * w / 9.81f, 0},      // no depth
        {w, 9.81f, -5.0f, w * w / 9.81f, 0},     // negative depth
        {0.0f, 9.81f, 30.0f, 1.0e-6f, 1000},     // no frequency
        {w, 0.0f, 30.0f, 1.0e-6f, 1000},         // no gravity
        {w, -9.81f, 30.0f, 1.0e-6f, 1000},
    };
    for (const Case& c : cases) {
        float k = -1.0f;
        int n = -1;
        WK906(c.omega, k, c.g, c.d, 1.0e-5f, n);
        EXPECT_FLOAT_EQ(k, c.k) << c.omega << " " << c.g << " " << c.d;
        EXPECT_EQ(n, c.n) << c.omega << " " << c.g << " " << c.d;
    }
}

TEST(WaveNumber, ToleranceBelowTheFloorIsRaised) {
    const float omega = 6.2831855f / 10.0f;
    float k_floor = 0, k_fine = 0, k_coarse = 0;
    int n_floor = 0, n_fine = 0, n_coarse = 0;
    WK906(omega, k_floor, 9.81f, 30.0f, 1.0e-5f, n_floor);
    WK906(omega, k_fine, 9.81f, 30.0f, 0.0f, n_fine);
    WK906(omega, k_coarse, 9.81f, 30.0f, 0.1f, n_coarse);
    // Exact equality is meant: a tolerance of 0 must run the very same iteration as 1e-5, whereas
    // 0.1 stops earlier.
    EXPECT_EQ(k_fine, k_floor);
    EXPECT_EQ(n_fine, n_floor);
    EXPECT_LT(n_coarse, n_floor);
}
