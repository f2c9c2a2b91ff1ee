// Current profiles clipped to the water column, the mean current of linear theory and the Doppler
// solution, against closed forms and independent integrals.
#include <gtest/gtest.h>

#include <cmath>

#include "waves/current_profiles.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

class CurrentTest : public WavesTest {};

// Mean current of a piecewise-linear profile (levels z, speeds u over [0, d]) weighted by
// 2k cosh(2kz) / sinh(2kd), by composite Simpson's rule with n panels.
double simpson_mean_current(const std::vector<double>& z, const std::vector<double>& u, double k, double d,
                            int n) {
    auto profile = [&](double x) {
        for (std::size_t j = 1; j < z.size(); ++j)
            if (x <= z[j]) return u[j - 1] + (u[j] - u[j - 1]) * (x - z[j - 1]) / (z[j] - z[j - 1]);
        return u.back();
    };
    auto f = [&](double x) { return profile(x) * 2.0 * k * std::cosh(2.0 * k * x) / std::sinh(2.0 * k * d); };
    const double h = d / n;
    double s = f(0.0) + f(d);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(i * h);
    return s * h / 3.0;
}

}  // namespace

TEST_F(CurrentTest, ProfileIsClippedToTheWaterColumn) {
    struct Case {
        std::vector<float> z, u;
        int N;
        std::vector<double> expected_z, expected_u;
    };
    const Case cases[] = {
        // levels below the bed and above the surface: end values interpolated
        {{-5, 10, 40}, {2, 1, 0}, 3, {0, 10, 30}, {5.0 / 3.0, 1, 1.0 / 3.0}},
        // levels at the bed and at the surface used as they are; inside levels kept in order
        {{0, 5, 12, 30}, {1, 2, 3, 4}, 4, {0, 5, 12, 30}, {1, 2, 3, 4}},
        // a level within 1e-6 d of the bed and of the surface counts as at them
        {{-2.0e-5f, 15, 30.00002f}, {1, 2, 3}, 3, {0, 15, 30}, {1, 2, 3}},
        // two levels spanning the column, nothing inside
        {{-10, 50}, {0, 6}, 2, {0, 30}, {1, 4}},
        // several levels below the bed and above the surface: the nearest ones count
        {{-20, -10, 10, 40, 60}, {9, 3, 1, 4, 9}, 3, {0, 10, 30}, {3 - 2.0 * 10 / 20, 1, 1 + 3.0 * 20 / 30}},
    };
    for (const Case& c : cases) {
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        add_current_table(c.z, c.u);
        ClippedCurrentProfile p{};
        int N = 0, status = -9;
        INLCUR(1, 0.0f, 30.0f, N, p, status);
        SCOPED_TRACE(c.z.front());
        ASSERT_EQ(status, 0);
        ASSERT_EQ(N, c.N);
        for (int j = 1; j <= N; ++j) {
            EXPECT_NEAR(p(j, 1), c.expected_z[static_cast<std::size_t>(j) - 1], 1e-4) << j;
            EXPECT_NEAR(p(j, 2), c.expected_u[static_cast<std::size_t>(j) - 1], 1e-5) << j;
        }
    }
}

TEST_F(CurrentTest, ComponentsAreProjectedOnTheHeading) {
    const int n = add_current_table({0, 30}, {1, 1}, 0.0f, {1, 1});
    struct Case {
        float heading;
        double u;
    };
    for (const Case& c : {Case{45.0f, std::sqrt(2.0)}, Case{135.0f, 0.0}, Case{0.0f, 1.0}, Case{90.0f, 1.0}}) {
        ClippedCurrentProfile p{};
        int N = 0, status = -9;
        INLCUR(n, c.heading, 30.0f, N, p, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(p(1, 2), c.u, 1e-6) << c.heading;
        EXPECT_NEAR(p(2, 2), c.u, 1e-6) << c.heading;
    }
}

TEST_F(CurrentTest, SpeedsAreReadWheneverTheOptionIsPositive) {
    // The CRNT cards store speeds for any positive option; components are then never stored.
    for (float option : {1.0f, 2.0f, 0.4f}) {
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        const int n = add_current_table({0, 30}, {1, 1}, option);
        float T = 0.0f, U = -1.0f;
        int status = -9;
        MEAN_CURRENT_QP(10.0f, n, 0.0f, 150.0f, 30.0f, T, U, status);
        EXPECT_EQ(status, 0);
        EXPECT_FLOAT_EQ(U, 1.0f) << option;
    }
}

TEST_F(CurrentTest, ProfilesThatDoNotSpanTheColumnAreRefused) {
    struct Case {
        std::vector<float> z;
        int status, N;
    };
    const Case cases[] = {
        {{0}, -1, 1},           // one level
        {{}, -1, 0},            // none
        {{5, 30}, -2, 2},       // starts above the bed
        {{-5}, -1, 1},
        {{-10, -5}, -2, 2},     // all below the bed: nothing above it
        {{0, 10, 20}, -3, 3},   // ends below the still-water level
    };
    for (const Case& c : cases) {
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        add_current_table(c.z, std::vector<float>(c.z.size(), 1.0f));
        ClippedCurrentProfile p{};
        p(1, 1) = -99.0;
        int N = -9, status = 0;
        INLCUR(1, 0.0f, 30.0f, N, p, status);
        EXPECT_EQ(status, c.status) << c.z.size();
        EXPECT_EQ(N, c.N) << c.z.size();
        EXPECT_EQ(p(1, 1), -99.0) << "profile written";
    }
}

TEST_F(CurrentTest, TableIndexAndLevelCountAreChecked) {
    add_current_table({0, 30}, {1, 1});
    ClippedCurrentProfile p{};
    int N = 0, status = 0;
    INLCUR(2, 0.0f, 30.0f, N, p, status);
    EXPECT_EQ(status, -1);
    INLCUR(0, 0.0f, 30.0f, N, p, status);
    EXPECT_EQ(status, -1);
    CURRENT_PROFILE_TABLE.NLEVELS(1) = 31;
    INLCUR(1, 0.0f, 30.0f, N, p, status);
    EXPECT_EQ(status, -1);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR: CURRENT_PROFILE_TABLE exceeds its limit of 1, index 2"), 0);
    EXPECT_GE(find_prefix(lines, " *** ERROR: CURRENT_PROFILE_TABLE levels exceeds its limit of 30"), 0);
}

TEST_F(CurrentTest, MeanCurrentOfUniformAndLinearProfiles) {
    const double d = 30.0;
    const int uniform = add_current_table({0, 30}, {1.5f, 1.5f});
    const int shear = add_current_table({0, 30}, {0, 1});
    for (float L : {20.0f, 137.29f, 400.0f}) {
        float T = 0, U = 0;
        int status = -9;
        MEAN_CURRENT_QP(10.0f, uniform, 0.0f, L, 30.0f, T, U, status);
        EXPECT_EQ(status, 0);
        EXPECT_FLOAT_EQ(U, 1.5f) << L;
        EXPECT_NEAR(TWO_PI / T, TWO_PI / 10.0 + TWO_PI / L * 1.5, 1e-6) << L;

        MEAN_CURRENT_QP(10.0f, shear, 0.0f, L, 30.0f, T, U, status);
        const double k = TWO_PI / L, s = 1.0 / d;
        EXPECT_NEAR(U, 1.0 - s * std::tanh(k * d) / (2.0 * k), 1e-6) << L;
    }
    float T = 0, U = 0;
    int status = 0;
    MEAN_CURRENT_QP(10.0f, shear, 0.0f, 137.29f, 30.0f, T, U, status);
    EXPECT_NEAR(U, 0.67975, 1e-5);
}

TEST_F(CurrentTest, MeanCurrentOfAPowerLawTableMatchesSimpson) {
    const double d = 30.0;
    std::vector<double> z, u;
    std::vector<float> zf, uf;
    for (int j = 0; j <= 10; ++j) {
        zf.push_back(static_cast<float>(j * d / 10.0));
        uf.push_back(static_cast<float>(1.5 * std::pow(zf.back() / d, 1.0 / 7.0)));
        z.push_back(zf.back());
        u.push_back(uf.back());
    }
    add_current_table(zf, uf);
    const double L = TWO_PI / dispersion_k(TWO_PI / 10.0, 9.81, d);
    float T = 0, U = 0;
    int status = -9;
    MEAN_CURRENT_QP(10.0f, 1, 0.0f, static_cast<float>(L), 30.0f, T, U, status);
    const double truth = simpson_mean_current(z, u, TWO_PI / static_cast<float>(L), d, 10000);
    EXPECT_NEAR(U, truth, 1e-5 * truth);
    EXPECT_NEAR(U, 1.3803, 1e-4);
}

TEST_F(CurrentTest, DeepWaterTakesTheSurfaceValue) {
    add_current_table({0, 15, 30}, {0, 0.2f, 0.9f});
    float T = 0, U = 0;
    int status = -9;
    MEAN_CURRENT_QP(3.0f, 1, 0.0f, 4.0f, 30.0f, T, U, status);   // 2 pi d / L = 47
    EXPECT_FLOAT_EQ(U, 0.9f);
}

TEST_F(CurrentTest, MeanCurrentWithoutAProfileIsNoCurrent) {
    add_current_table({5, 30}, {1, 1});   // starts above the bed
    float T = -1, U = -1;
    int status = 0;
    MEAN_CURRENT_QP(10.0f, 1, 0.0f, 150.0f, 30.0f, T, U, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(U, 0.0f);
    EXPECT_EQ(T, 10.0f);
}

TEST_F(CurrentTest, ApparentPeriodSatisfiesBothRelations) {
    const double d = 30.0, g = 9.81, T = 10.0;
    for (double Uc : {1.0, -1.0, 0.0}) {
        ClippedCurrentProfile p{};
        p(1, 1) = 0.0, p(2, 1) = d;
        p(1, 2) = p(2, 2) = Uc;
        double L = 0, T_app = 0, U = 0;
        int status = -9;
        SOLVE_APPARENT_PERIOD(g * T * T / TWO_PI, d, g, T, 2, p, L, T_app, U, status);
        ASSERT_EQ(status, 0) << Uc;
        const Doppler truth = doppler(T, Uc, d, g);
        EXPECT_NEAR(L, truth.L, 1e-5 * truth.L) << Uc;
        EXPECT_NEAR(T_app, truth.T_app, 1e-5 * truth.T_app) << Uc;
        EXPECT_NEAR(U, Uc, 1e-5) << Uc;
        const double k = TWO_PI / L;
        EXPECT_NEAR(TWO_PI / T, TWO_PI / T_app + k * Uc, 1e-5 * TWO_PI / T) << Uc;
        EXPECT_NEAR(std::pow(TWO_PI / T_app, 2), g * k * std::tanh(k * d), 1e-5 * g * k) << Uc;
    }
}

TEST_F(CurrentTest, ApparentPeriodOfTheOrientationCase) {
    ClippedCurrentProfile p{};
    p(1, 1) = 0.0, p(2, 1) = 30.0;
    p(1, 2) = p(2, 2) = 1.0;
    double L = 0, T_app = 0, U = 0;
    int status = -9;
    SOLVE_APPARENT_PERIOD(9.81 * 100.0 / TWO_PI, 30.0, 9.81, 10.0, 2, p, L, T_app, U, status);
    EXPECT_NEAR(T_app, 10.707, 1e-3);
    EXPECT_NEAR(L, 151.52, 1e-2);
}

TEST_F(CurrentTest, BlockedWaveFindsNoBracket) {
    ClippedCurrentProfile p{};
    p(1, 1) = 0.0, p(2, 1) = 30.0;
    p(1, 2) = p(2, 2) = -10.0;
    double L = -1, T_app = -1, U = -1;
    int status = 0;
    SOLVE_APPARENT_PERIOD(9.81 * 100.0 / TWO_PI, 30.0, 9.81, 10.0, 2, p, L, T_app, U, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(L, -1.0);
    EXPECT_EQ(T_app, -1.0);
    EXPECT_EQ(U, -1.0);
}

TEST_F(CurrentTest, BracketWidensTowardsTheRoot) {
    // Without current the root is the linear wave length. From a deep-water length four times too
    // long the search widens downwards, from one four times too short upwards.
    const double d = 30.0, g = 9.81, T = 10.0;
    const double truth = TWO_PI / dispersion_k(TWO_PI / T, g, d);
    const ClippedCurrentProfile p{};
    for (double L0 : {4.0 * truth, truth / 4.0, 40.0 * truth}) {
        double L = 0, T_app = 0, U = 1;
        int status = -9;
        SOLVE_APPARENT_PERIOD(L0, d, g, T, 0, p, L, T_app, U, status);
        ASSERT_EQ(status, 0) << L0;
        EXPECT_NEAR(L, truth, 1e-5 * truth) << L0;
        EXPECT_NEAR(T_app, T, 1e-5 * T) << L0;
        EXPECT_NEAR(U, 0.0, 1e-5) << L0;
    }
}

TEST_F(CurrentTest, ResidualExactlyZeroAtAnEndIsTheRoot) {
    // With g = 2 pi, T = 2 and tanh(K d) = 1 the residual of L = 4 is exactly 0:
    // 4 (1/2 - sqrt(2 pi / (2 pi 4))) = 0. The root finder would stop near 4, not on it.
    const double two_pi = 2.0 * std::numbers::pi;
    const ClippedCurrentProfile p{};
    for (double L0 : {8.0, 2.0}) {   // 4 is the lower end a = L0/2, then the upper end b = 2 L0
        double L = 0, T_app = 0, U = 1;
        int status = -9;
        SOLVE_APPARENT_PERIOD(L0, 100.0, two_pi, 2.0, 0, p, L, T_app, U, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(L, 4.0) << L0;
        EXPECT_DOUBLE_EQ(T_app, 2.0);
    }
}
