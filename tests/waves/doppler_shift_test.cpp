// Doppler shift of the random sea: the uniform-current wave number against the dispersion
// relation, the Doppler step of the component generation on a uniform current (shifted grid,
// frequencies relative to the current, Jacobian factors against the group velocity, energy,
// time step), the opposing-current cut-off, and the failures of the current profile and solver.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "spectra_fixture.hpp"
#include "waves/doppler_shift.hpp"
#include "waves/random_sea.hpp"
#include "waves/wave_number.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

TEST(DopplerWaveNumber, SolvesTheShiftedDispersionRelation) {
    const float g = 9.81f;
    struct Case {
        float omega, d, u;
    };
    for (const Case c : {Case{0.5f, 30, 1.0f}, Case{0.5f, 30, -0.8f}, Case{1.2f, 200, 2.0f}, Case{1.2f, 200, -1.0f},
                         Case{0.3f, 15, 1.5f}, Case{0.8f, 60, -0.5f}}) {
        float wi = 0, k = 0;
        DOPPLER_WAVE_NUMBER(c.omega, g, c.d, c.u, wi, k);
        const double intrinsic = std::sqrt(g * k * std::tanh(k * c.d));
        EXPECT_LE(std::abs(intrinsic + k * c.u - c.omega), 1e-5 * c.omega) << c.omega << " " << c.u;
        EXPECT_NEAR(wi, intrinsic, 1e-6 * c.omega);
        EXPECT_NEAR(k, doppler(2 * 3.14159265358979 / c.omega, c.u, c.d, g).k, 1e-4 * k);
    }
    // Without a current: the still-water wave number and the frequency itself.
    float wi = 0, k = 0, k906 = 0;
    int it = 0;
    const float w = 6.2831855f / 8.0f;
    DOPPLER_WAVE_NUMBER(w, g, 30.0f, 0.0f, wi, k);
    WK906(w, k906, g, 30.0f, 1e-6f, it);
    EXPECT_EQ(k, k906);
    EXPECT_EQ(wi, w);
    EXPECT_NEAR(k, 0.0654131f, 2e-7f);
}

class DopplerStepTest : public SpectraTest {
protected:
    void SetUp() override {
        SpectraTest::SetUp();
        IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
        r.NUMBER = 1;
        r.TYPE = 11;
        r.HS = 4.0f;
        r.TZ = 8.0f;
        r.SEED = 5;
        r.EPART(1) = 1.0f;
        DOPPLER_REQUEST = 1;
    }
    // A uniform current u along the heading on current table 1.
    void uniform_current(float u, float depth) {
        add_current_table({0.0f, depth}, {u, u});
        SEASTS(SEASTS_CURRENT_TABLE) = 1.0f;
    }
    int run(float depth, float& dt, int n = 10) {
        int nf = 0, np = 0, ierr = 0;
        float delom = 0, fhigh = 0, omcut = 0;
        dt = 0.5f;
        ORDPHA_NEW(n, 9.81f, depth, 1.0f, dt, nf, np, delom, fhigh, omcut, ierr);
        return ierr;
    }
};

TEST_F(DopplerStepTest, FollowingUniformCurrent) {
    const float d = 40.0f, u = 1.0f, g = 9.81f;
    uniform_current(u, d);
    float dt = 0;
    ASSERT_EQ(run(d, dt), 0);
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const int nf = a.NF;
    EXPECT_NE(a.DOPPLER_IN_FORCE, 0);
    EXPECT_NEAR(a.CUTOFF_MEAN_CURRENT, u, 1e-5);
    for (int k = 2; k <= nf; k += 37) {
        const double w = a.OMEGA_GRID[static_cast<std::size_t>(k - 1)];
        const double shifted = w + dispersion_k(w, g, d) * u;
        EXPECT_NEAR(a.SHIFTED_FREQUENCIES[static_cast<std::size_t>(k - 1)], shifted, 1e-4 * shifted) << k;
    }
    // The fixed-frame grid: products from 0 to the shifted cut-off.
    EXPECT_EQ(a.FFT_FREQUENCIES[0], 0.0f);
    EXPECT_FLOAT_EQ(a.FFT_FREQUENCIES.back(), a.SHIFTED_FREQUENCIES.back());
    const float step = a.FFT_FREQUENCIES.back() / static_cast<float>(nf - 1);
    EXPECT_EQ(a.FFT_FREQUENCIES[100], 100.0f * step);
    // Each entry is omega_I + K U with omega_I^2 = g K tanh(K d), and F = 1/(1 + U/c_g(omega_I)).
    const double wp = 4.4610615 / 8.0;
    double m0_fixed = 0;
    for (int k = 2; k <= nf; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const double wi = a.SPECTRUM_FREQUENCIES[i], K = dispersion_k(wi, g, d), grid = a.FFT_FREQUENCIES[i];
        ASSERT_NEAR(wi + K * u, grid, 1e-4 * grid) << k;
        EXPECT_NEAR(a.WAVE_NUMBERS[i], K, 1e-4 * K);
        const double cg = 0.5 * wi / K * (1 + 2 * K * d / std::sinh(2 * K * d));
        const double F = 1 / (1 + u / cg);
        const double S = wi / wp < 0.1 ? 0.0
                                        : 0.3125 * 16 / wp * std::pow(wi / wp, -5) * std::exp(-1.25 * std::pow(wi / wp, -4));
        if (S > 1e-6) {
            EXPECT_NEAR(a.spectrum(k, 1, 1), S * F, 1e-3 * S * F + 1e-7) << k;
        }
        m0_fixed += 0.5 * (a.spectrum(k - 1, 1, 1) + a.spectrum(k, 1, 1)) * (grid - a.FFT_FREQUENCIES[i - 1]);
    }
    // Energy: the m0 on the fixed-frame grid is the spectrum's m0 up to omega_I(NF).
    const double m0 = 16.0 / 16 * std::exp(-1.25 * std::pow(wp / a.SPECTRUM_FREQUENCIES.back(), 4));
    EXPECT_NEAR(m0_fixed, m0, 2e-3 * m0);
    EXPECT_FLOAT_EQ(dt, 3.1415927f / a.FFT_FREQUENCIES.back());
    EXPECT_LT(dt, 0.5f);
    EXPECT_EQ(count_prefix(listing(), " *** WARNING"), 0);
}

TEST_F(DopplerStepTest, OpposingCurrentLimitsTheCutOff) {
    const float d = 1000.0f, u = -1.0f, g = 9.81f;
    uniform_current(u, d);
    float dt = 0;
    ASSERT_EQ(run(d, dt), 0);
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const float crit = g / 2.0f;   // g/(2|U|) below OMCUT = 2 pi
    const float cut = 0.995f * crit;
    const double kc = cut * cut / g;   // deep water
    EXPECT_NEAR(a.FFT_FREQUENCIES.back(), kc * u + cut, 1e-4 * (kc * u + cut));
    const auto lines = listing();
    char first[100];
    std::snprintf(first, sizeof first, " *** WARNING: VALUE OF CUT-OFF ANGULAR FREQUENCY IS EQUAL TO:%12.6f",
                  a.OMEGA_GRID.back());
    const long at = find_line(lines, first);
    ASSERT_GE(at, 1);
    char second[100];
    std::snprintf(second, sizeof second, "     AND IS HIGHER THAN CRITICAL ANGULAR FREQUENCY: %12.6f", crit);
    const std::vector<std::string> block{second,
                                         "     NOTE THAT BOTH VALUES ARE THE APPARENT FREQUENCIES.",
                                         "     CRITICAL FREQUENCY IS SET TO BE THE NEW CUT-OFF FREQUENCY.",
                                         "",
                                         "     AS CUT-OFF FREQUENCY GETS DECREASED, THUS ALSO TIME STEP RELEVANT TO FFT "
                                         "ANALYSIS IS DECREASED.",
                                         "     SEE DETAILS BELOW UNDER 'PROPERTIES OF THE GENERATED SEASTATE' SECTION.",
                                         "",
                                         "     CRITICAL CURRENT FREQUENCY - HIGHEST FREQUENCY UP TO WHICH",
                                         "     SINGLE APPARENT FREQUENCY EXISTS WITH ACTUAL FREQUENCY BEING AN INPUT."};
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(lines[static_cast<std::size_t>(at + 1) + i], block[i]);
    EXPECT_LE(count_prefix(lines, " *** WARNING: CRITICAL CURRENT DETECTED"), 1);
    EXPECT_GT(dt, 0.5f);
}

TEST_F(DopplerStepTest, NoCurrentTableMeansNoShift) {
    float dt = 0;
    ASSERT_EQ(run(40.0f, dt), 0);
    const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    EXPECT_EQ(a.DOPPLER_IN_FORCE, 0);
    EXPECT_EQ(a.FFT_FREQUENCIES, a.OMEGA_GRID);
    EXPECT_EQ(a.SPECTRUM_FREQUENCIES, a.OMEGA_GRID);
    EXPECT_EQ(a.SHIFTED_FREQUENCIES, a.OMEGA_GRID);
    EXPECT_EQ(dt, 0.5f);
    const std::vector<float> with_request = a.COMPONENT_SPECTRA;
    DOPPLER_REQUEST = 0;
    run(40.0f, dt);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA, with_request);
}

TEST_F(DopplerStepTest, AFailingCurrentProfileStopsTheGeneration) {
    // Table 3 does not exist: the profile cannot be built.
    SEASTS(SEASTS_CURRENT_TABLE) = 3.0f;
    add_current_table({0.0f, 40.0f}, {1.0f, 1.0f});
    float dt = 0;
    EXPECT_EQ(run(40.0f, dt), -3);
    EXPECT_EQ(dt, 0.5f);
    auto lines = listing();
    EXPECT_EQ(lines[lines.size() - 2], "   *** ERROR RETURN FROM ORDPHA_NEW");
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -3");
    // An opposing current in shallow water: no wave length brackets the Doppler relation at the
    // top of the grid, so the solver's values would be stale.
    ASSERT_EQ(reopen_listing(), 0);
    CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
    uniform_current(-1.5f, 8.0f);
    EXPECT_EQ(run(8.0f, dt), -3);
    EXPECT_EQ(listing().back(), "     ERROR FLAG =    -3");
    // A profile that stops short of the still-water level.
    ASSERT_EQ(reopen_listing(), 0);
    CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
    add_current_table({0.0f, 20.0f}, {1.0f, 1.0f});
    SEASTS(SEASTS_CURRENT_TABLE) = 1.0f;
    EXPECT_EQ(run(40.0f, dt), -3);
}

}  // namespace
