// Random sea of the grid path: spectrum values against closed forms and their integrals, the seed
// rule of the random phases, and the vertical levels of the grid.
#include "listing_file_fixture.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "started_system_fixture.hpp"
#include "timesim/grid_sea_components.hpp"

using namespace tuvel;

namespace {

constexpr double PI = 3.14159265358979;

class GridSpectrumTest : public timesim_test::ListingFileTest {
protected:
    struct Values {
        std::vector<float> omega, pm, jw;
    };
    // Values on a fine grid 0, dw, ..., up to 40 rad/s.
    static Values spectrum(int type, float HS, float TZ, float gamma = 0.0f, float sa = 0.0f, float sb = 0.0f,
                           float alpha = 0.0f, float dw = 0.005f) {
        Values v;
        for (float w = 0.0f; w <= 40.0f; w += dw) v.omega.push_back(w);
        v.pm.assign(v.omega.size(), -1.0f);
        v.jw.assign(v.omega.size(), -1.0f);
        SPECTR_GRID(static_cast<int>(v.omega.size()), 0, HS, TZ, sa, sb, gamma, alpha, type, 9.81f, v.omega, v.pm, v.jw);
        return v;
    }
    // Spectral moment of order r by the trapezoidal rule, in double.
    static double moment(const Values& v, const std::vector<float>& s, int r) {
        double m = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double a = s[i - 1] * std::pow(v.omega[i - 1], r), b = s[i] * std::pow(v.omega[i], r);
            m += 0.5 * (a + b) * (v.omega[i] - v.omega[i - 1]);
        }
        return m;
    }
};

TEST_F(GridSpectrumTest, PiersonMoskowitzValuesAndMoments) {
    const float TZ = 11.0f / 1.4077158f;
    float sa = 0, sb = 0, gamma = 0, alpha = 0;
    const std::vector<float> omega{0.0f, 1.0f, 2.0f, 3.0f};
    std::vector<float> pm(4), jw(4);
    SPECTR_GRID(4, 0, 7.0f, TZ, sa, sb, gamma, alpha, 1, 9.81f, omega, pm, jw);
    EXPECT_EQ(pm[0], 0.0f);
    EXPECT_EQ(jw[0], 0.0f);
    EXPECT_NEAR(pm[1], 1.42694133, 1e-4 * 1.42694133);
    EXPECT_NEAR(pm[2], 0.05051648, 1e-4 * 0.05051648);
    EXPECT_NEAR(pm[3], 0.00669692, 1e-4 * 0.00669692);
    // The form in HS and TZ has m0 = HS^2 / 16 and Tz = TZ.
    const Values v = spectrum(1, 4.0f, 6.0f);
    const double m0 = moment(v, v.pm, 0), m2 = moment(v, v.pm, 2);
    EXPECT_NEAR(m0, 1.0, 2e-3);
    EXPECT_NEAR(2 * PI * std::sqrt(m0 / m2), 6.0, 1e-2);
    const std::string text = listing();
    EXPECT_NE(text.find("PIERSON-MOSKOWITZ (PM) SPECTRUM (COMPUTED) :\nHS    ="), std::string::npos) << text;
    EXPECT_NE(text.find("  ALFA  ="), std::string::npos);
}

TEST_F(GridSpectrumTest, JonswapOfGammaOneIsPiersonMoskowitz) {
    // Equal up to the period fit, which stops within 0.01 s of TZ (the steep low-frequency flank
    // feels that most).
    const Values v = spectrum(2, 7.0f, 11.0f / 1.4077158f, 1.0f);
    for (std::size_t i = 100; i < v.omega.size(); i += 97) EXPECT_NEAR(v.jw[i], v.pm[i], 0.02 * v.pm[i] + 1e-7) << v.omega[i];
}

TEST_F(GridSpectrumTest, JonswapFitsThePeriodAndTheHeight) {
    const float HS = 5.0f, TZ = 7.0f;
    const Values v = spectrum(2, HS, TZ, 2.0f, 0.08f, 0.1f);
    const double m0 = moment(v, v.jw, 0), m2 = moment(v, v.jw, 2);
    EXPECT_NEAR(4 * std::sqrt(m0), HS, 0.01 * HS);
    EXPECT_NEAR(2 * PI * std::sqrt(m0 / m2), TZ, 0.05);
    const std::string text = listing();
    EXPECT_NE(text.find("JONSWAP (JW) SPECTRUM (COMPUTED) :\nHS    =    5.0000"), std::string::npos) << text;
    EXPECT_NE(text.find("GAMMA =    2.0000  SIGMAA=    0.0800  SIGMAB=    0.1000"), std::string::npos) << text;
    // A narrow, low peak needs a longer peak period: the fit moves up and says so.
    spectrum(2, HS, TZ, 0.3f);
    EXPECT_NE(listing().find(" SPECTR TSTRJW="), std::string::npos);
}

TEST_F(GridSpectrumTest, TypeThreeIsTheDefaultJonswapInOnePass) {
    const float HS = 6.0f, TZ = 8.0f;
    float sa = 0, sb = 0, gamma = 0, alpha = 0;
    const std::vector<float> omega{0.5f, 0.75f, 1.0f};
    std::vector<float> pm(3), jw(3);
    SPECTR_GRID(3, 0, HS, TZ, sa, sb, gamma, alpha, 3, 9.81f, omega, pm, jw);
    EXPECT_EQ(gamma, 3.3f);
    EXPECT_EQ(sa, 0.07f);
    EXPECT_EQ(sb, 0.09f);
    EXPECT_EQ(alpha, 0.0081f);
    // Shape of the JONSWAP closed form with Tp = 1.4077158 TZ: the ratios of the values.
    const double wp = 2 * PI / (1.4077158 * TZ);
    const auto shape = [&](double w) {
        const double sigma = w <= wp ? 0.07 : 0.09;
        const double r = std::exp(-(w - wp) * (w - wp) / (2 * sigma * sigma * wp * wp));
        return std::pow(w, -5) * std::exp(-1.25 * std::pow(wp / w, 4)) * std::pow(3.3, r);
    };
    EXPECT_NEAR(jw[0] / jw[2], shape(0.5) / shape(1.0), 1e-4 * shape(0.5) / shape(1.0));
    EXPECT_NEAR(jw[1] / jw[2], shape(0.75) / shape(1.0), 1e-4 * shape(0.75) / shape(1.0));
    const Values v = spectrum(3, HS, TZ);
    EXPECT_NEAR(4 * std::sqrt(moment(v, v.jw, 0)), HS, 0.01 * HS);
    EXPECT_EQ(listing().find("SPECTRUM"), std::string::npos);   // no summary
}

TEST(GridRandomPhasesTest, SeedRule) {
    const auto draw = [](int seed) {
        int first = 1;
        std::vector<float> ph(20);
        GRID_RANDOM_PHASES(first, seed, 20, ph);
        EXPECT_EQ(first, 0);
        return ph;
    };
    EXPECT_EQ(draw(0), draw(131));
    EXPECT_EQ(draw(-5), draw(5));
    EXPECT_EQ(draw(128), draw(129));
    EXPECT_NE(draw(5), draw(7));
    const auto seed_after_rule = [](int seed) {
        int first = 1;
        std::vector<float> none;
        GRID_RANDOM_PHASES(first, seed, 0, none);
        return seed;
    };
    EXPECT_EQ(seed_after_rule(5), 643);
    EXPECT_EQ(seed_after_rule(0), 131);
    EXPECT_EQ(seed_after_rule(128), 129);
    EXPECT_EQ(seed_after_rule(-2147483647 - 1), 2147483647);
    for (const float p : draw(77)) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 6.2831853f);
    }
    // Later calls run the state on: the directions differ.
    int first = 1, seed = 9;
    std::vector<float> a(10), b(10);
    GRID_RANDOM_PHASES(first, seed, 10, a);
    GRID_RANDOM_PHASES(first, seed, 10, b);
    EXPECT_NE(a, b);
}

TEST(GridLevelsTest, GridValueZeroTakesTheCutOffWaveAndDeepLevelsSpreadOut) {
    Table1<float, 10> z{}, dlex{};
    Table1<int, 10> lrem{};
    lrem(4) = 9;
    int lev = 0;
    float rlamin = 0.0f;
    GRID_COMPONENT_DEPTH_FACTORS(9.81f, 100.0f, 8.0f, 0.5f, rlamin, z, dlex, lev, lrem);
    EXPECT_NEAR(rlamin, 0.3903, 1e-4);
    EXPECT_NEAR(dlex(1), 0.1952, 1e-4);
    EXPECT_EQ(dlex(10), dlex(1));
    EXPECT_EQ(lrem(4), 0);
    EXPECT_EQ(z(1), 0.0f);
    EXPECT_EQ(z(2), -dlex(1));
    EXPECT_EQ(z(3), -2 * dlex(1));
    EXPECT_GT(lev, 10);   // too many levels: the simulation needs a longer cut-off period
    for (int j = 4; j <= 10; ++j) EXPECT_LT(z(j), z(j - 1));
}

TEST(GridLevelsTest, LevelsEndWhereTheLongWavesHaveDecayed) {
    Table1<float, 10> z{}, dlex{};
    Table1<int, 10> lrem{};
    int lev = 0;
    float rlamin = 2.0f;   // grid value 1
    GRID_COMPONENT_DEPTH_FACTORS(9.81f, 1000.0f, 2.0f, 0.5f, rlamin, z, dlex, lev, lrem);
    ASSERT_GE(lev, 4);
    ASSERT_LE(lev, 10);
    EXPECT_EQ(rlamin, 2.0f);
    // Deep water: the factor of the 3 s wave is exp(k z).
    const double k = std::pow(2 * PI / 3.0, 2) / 9.81;
    EXPECT_LE(std::exp(k * z(lev)), 0.0101);
    EXPECT_GT(std::exp(k * z(lev - 1)), 0.01);
    // Below the first levels the spacing grows with depth.
    for (int j = 5; j <= lev - 1; ++j) EXPECT_GT(z(j - 1) - z(j), z(j - 2) - z(j - 1) - 1e-4f);
}

TEST(GridLevelsTest, ShallowWaterStopsAtTheSeaBedOrTheCountLimit) {
    Table1<float, 10> z{}, dlex{};
    Table1<int, 10> lrem{};
    int lev = 0;
    float rlamin = 0.0f;
    GRID_COMPONENT_DEPTH_FACTORS(9.81f, 0.3f, 8.0f, 0.5f, rlamin, z, dlex, lev, lrem);
    EXPECT_EQ(lev, 3);
    EXPECT_EQ(z(3), -0.3f);   // clamped to the sea bed
    // Deeper but still shallow: the levels c apart reach int(d / c) + 2 = 4 and stop there.
    rlamin = 0.0f;
    GRID_COMPONENT_DEPTH_FACTORS(9.81f, 0.45f, 8.0f, 0.5f, rlamin, z, dlex, lev, lrem);
    EXPECT_EQ(lev, 4);
    EXPECT_NEAR(z(4), -3 * dlex(1), 1e-6);
}

TEST(GridLevelsTest, DecayLengthAndLevelFactor) {
    float L = 0.0f;
    int steps = 0;
    GRID_DECAY_LENGTH(1000.0f, -2.0f, L, steps);
    // Deep water: exp(2 pi z / L) = exp(-pi) is already below 0.05 at L = -2 z.
    EXPECT_EQ(L, 4.0f);
    EXPECT_EQ(steps, 0);
    // Shallow water: shortened by 1% steps until cosh(k (d + z)) / sinh(k d) is 0.05 or less.
    GRID_DECAY_LENGTH(2.5f, -2.0f, L, steps);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(L, 4.0 * std::pow(0.99, steps), 1e-3);
    const auto shallow = [](double l) { const double k = 2 * PI / l; return std::cosh(k * 0.5) / std::sinh(k * 2.5); };
    EXPECT_LE(shallow(L), 0.05);
    EXPECT_GT(shallow(L / 0.99), 0.05);
    float f = 0.0f;
    GRID_LEVEL_FACTOR(10.0f, 9.81f, 8.0f, -4.0f, f);
    float k = 0.0f;
    // Shallow: cosh(k (d + z)) / sinh(k d) with k of the dispersion relation.
    for (int i = 0; i < 50; ++i) k = static_cast<float>(std::pow(2 * PI / 8.0, 2) / 9.81 / std::tanh(k > 0 ? k * 10.0 : 1.0));
    EXPECT_NEAR(f, std::cosh(k * 6.0) / std::sinh(k * 10.0), 1e-4);
}

}  // namespace

namespace {

class GridComponentsTest : public timesim_test::StartedSystemTest {
protected:
    struct Written {
        int K = 0, MPOINT = 0, ipsta1 = 0, ipsta2 = 0, status = 0;
        float DELOM = 0, FHIGH = 0, DELTAT = 0, OMCUT = 0;
        std::vector<float> words;
    };
    static Written generate(int D, int seed, int n = 4, int type = 1) {
        Table1<float, 5> epart{{0.1f, 0.2f, 0.4f, 0.2f, 0.1f}};
        Table1<float, 10> zpoint{};
        zpoint(2) = -5.0f;
        int file = 5;
        Written w;
        int pointer = IAMD03(file, 2000);
        EXPECT_EQ(SAFE.IERR, 0);
        float sa = 0, sb = 0, gamma = 0, alpha = 0;
        GRID_SEA_COMPONENTS(n, 4.0f, 7.0f, sa, sb, gamma, alpha, type, 9.81f, seed, epart, D, 5, pointer, 30.0f, zpoint, 2,
                            1.0f, w.K, w.MPOINT, w.DELOM, w.FHIGH, w.DELTAT, w.OMCUT, w.ipsta1, w.ipsta2, w.status);
        if (w.status == 0) {
            w.words.resize(static_cast<std::size_t>(w.ipsta2 - w.ipsta1));
            int p = w.ipsta1;
            MARD02(5, p, static_cast<int>(w.words.size()), w.words);
        }
        return w;
    }
};

TEST_F(GridComponentsTest, LayoutOfTheComponentData) {
    const Written w = generate(5, 17);
    ASSERT_EQ(w.status, 0);
    const int K = 9, D = 5;
    EXPECT_EQ(w.K, K);
    EXPECT_EQ(w.MPOINT, 16);
    EXPECT_FLOAT_EQ(w.FHIGH, 1.0f);
    EXPECT_FLOAT_EQ(w.DELTAT, 0.5f);
    EXPECT_FLOAT_EQ(w.OMCUT, 6.2831853f);
    EXPECT_FLOAT_EQ(w.DELOM, 6.2831853f / 8);
    ASSERT_EQ(w.ipsta2 - w.ipsta1, 2 * D * K + 2 * K + 2 * K * 2);
    const auto at = [&](int offset, int i) { return w.words[static_cast<std::size_t>(offset + i)]; };
    // Phases: the directions one after another from one generator run.
    int first = 1, seed = 17;
    std::vector<float> ph(static_cast<std::size_t>(K));
    for (int dir = 1; dir <= D; ++dir) {
        GRID_RANDOM_PHASES(first, seed, K, ph);
        for (int i = 0; i < K; ++i) EXPECT_EQ(at(K * (dir - 1), i), ph[static_cast<std::size_t>(i)]);
    }
    std::vector<float> omega(static_cast<std::size_t>(K)), pm(omega.size()), jw(omega.size());
    for (int i = 0; i < K; ++i) {
        omega[static_cast<std::size_t>(i)] = i * w.DELOM;
        EXPECT_EQ(at(D * K, i), omega[static_cast<std::size_t>(i)]);
    }
    float sa = 0, sb = 0, gamma = 0, alpha = 0;
    SPECTR_GRID(K, 0, 4.0f, 7.0f, sa, sb, gamma, alpha, 1, 9.81f, omega, pm, jw);
    const float epart[5] = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
    for (int dir = 1; dir <= D; ++dir) {
        EXPECT_EQ(at(D * K + K * dir, 0), 0.0f);   // no energy at the zero frequency
        for (int i = 1; i < K; ++i) EXPECT_FLOAT_EQ(at(D * K + K * dir, i), pm[static_cast<std::size_t>(i)] * epart[dir - 1]);
    }
    for (int i = 1; i < K; ++i) {
        const double k = at(2 * D * K + K, i), om = omega[static_cast<std::size_t>(i)];
        EXPECT_NEAR(9.81 * k * std::tanh(k * 30.0), om * om, 1e-4 * om * om);   // dispersion relation
        const double fh2 = at(2 * D * K + 2 * K * 2, i), fv2 = at(2 * D * K + 2 * K * 2 + K, i);
        if (k * 30.0 > 6.28) {
            EXPECT_NEAR(fh2, std::exp(-5.0 * k), 1e-5);
            EXPECT_EQ(fh2, fv2);
        } else {
            EXPECT_NEAR(fh2, std::cosh(k * 25.0) / std::sinh(k * 30.0), 1e-5);
            EXPECT_NEAR(fv2, std::sinh(k * 25.0) / std::sinh(k * 30.0), 1e-5);
        }
        // Level 1, at the still-water level: coth(k d), or 1 in deep water.
        EXPECT_NEAR(at(2 * D * K + 2 * K, i), k * 30.0 > 6.28 ? 1.0 : 1.0 / std::tanh(k * 30.0), 1e-5);
    }
    const std::string text = take_iw();
    char line[80];
    std::snprintf(line, sizeof line, "    OUTPUT SEED AFTER SIMULATION :%12d", seed);
    EXPECT_NE(text.find("    INPUT SEED GIVEN BY THE USER :          17\n"), std::string::npos) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

TEST_F(GridComponentsTest, LongCrestedSeaWritesOneDirectionAndSizesAreBounded) {
    const Written w = generate(1, 0);
    ASSERT_EQ(w.status, 0);
    EXPECT_EQ(w.ipsta2 - w.ipsta1, 2 * 9 + 2 * 9 + 2 * 9 * 2);
    EXPECT_EQ(generate(1, 0, 14).status, -1);
    EXPECT_EQ(generate(3, 0).status, -1);
}

}  // namespace
