// Random-sea components: the FFT grid, the generator in 4-byte arithmetic and the seed rule, the
// random phases per spectrum and direction with their listing, the test switch, the TSKI period,
// the measured sea, the component listing "COMP.lis", the failures, and Parseval's relation through
// the radix-2 synthesis.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "spectra_fixture.hpp"
#include "state/sea/grid_fft_arrays.hpp"
#include "waves/random_sea.hpp"
#include "waves/real_fft.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Holds what ORDPHA_NEW returns through its arguments. The spectra, phases and wave numbers do not
// pass through here; the tests read them from IRREGULAR_SEA_ARRAYS after the run.
struct Grid {
    int nf = 0, npoint = 0, ierr = 0;
    float delom = 0, fhigh = 0, omcut = 0, dt = 0.5f;
};

// Starts each test with one spectrum of height 4, period 8 and seed 12345. A test changes the
// shared blocks first and then calls run(), which reads them and refills the component arrays.
class RandomSeaTest : public SpectraTest {
protected:
    // "COMP.lis" has a fixed name: each test writes it in a directory of its own.
    tuvel_test::InTempDir work_dir_;
    void SetUp() override {
        SpectraTest::SetUp();
        jonswap(1, 4.0f, 8.0f, 12345);
    }
    // Puts the whole energy in direction one. NELDIR is not set here, so a test that wants several
    // directions sets it together with the EPART values, which should then sum to 1.
    static void jonswap(int i, float hs, float tz, int seed) {
        IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(i);
        r.NUMBER = i;
        r.TYPE = 2;
        r.HS = hs;
        r.TZ = tz;
        r.SEED = seed;
        r.EPART(1) = 1.0f;
    }
    // An exponent n gives 2^n time points and 2^(n-1) + 1 frequencies: 10 gives 1024 and 513, 6
    // gives 64 and 33. The time step is half of two_dt.
    static Grid run(int n = 10, float two_dt = 1.0f, float depth = 100.0f) {
        Grid g;
        g.dt = two_dt / 2;
        ORDPHA_NEW(n, 9.81f, depth, two_dt, g.dt, g.nf, g.npoint, g.delom, g.fhigh, g.omcut, g.ierr);
        return g;
    }
    // A file that cannot be opened gives an empty list, so a size check after this call also
    // proves that the file exists.
    static std::vector<std::string> read_file(const std::string& name) {
        std::vector<std::string> lines;
        std::ifstream in(name);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(RandomSeaTest, GridOfTheInverseFft) {
    const Grid g = run(10, 1.0f);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(g.npoint, 1024);
    // With dt 0.5 the record lasts 512 s, so the spacing is 2 pi / 512 = 0.01227 and the 513th
    // frequency is 512 spacings up, at pi / dt = 6.283, or 1 Hz.
    EXPECT_EQ(g.nf, 513);
    EXPECT_EQ(g.omcut, 6.2831855f);
    EXPECT_FLOAT_EQ(g.fhigh, 1.0f);
    EXPECT_FLOAT_EQ(g.delom, 0.012271847f);
    // Adding the spacing 512 times in single precision lets the rounding errors pile up, while a
    // product would land within about 5e-7 of the cut-off. The lower bound therefore fails if the
    // grid is ever built by multiplication.
    const float last = IRREGULAR_SEA_ARRAYS.OMEGA_GRID.back();
    EXPECT_GT(last - 6.2831855f, 5e-6f);   // accumulated sums, not products
    EXPECT_LT(last - 6.2831855f, 1e-3f);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.FFT_FREQUENCIES, IRREGULAR_SEA_ARRAYS.OMEGA_GRID);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES, IRREGULAR_SEA_ARRAYS.OMEGA_GRID);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.SHIFTED_FREQUENCIES, IRREGULAR_SEA_ARRAYS.OMEGA_GRID);
    // The wave number at zero frequency is a small positive floor, not 0.
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS[0], 1e-6f);
    const float k100 = IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS[100], w100 = IRREGULAR_SEA_ARRAYS.OMEGA_GRID[100];
    EXPECT_NEAR(k100, dispersion_k(w100, 9.81, 100.0), 2e-5 * k100);
    EXPECT_FLOAT_EQ(IRREGULAR_SEA_ARRAYS.WAVE_NUMBER_DEPTHS[100], k100 * 100.0f);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.TSKI_INDEX, 513);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.COMPONENTS_IN_USE, 513);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_FACTORS.size(), 3u * 513u);
}

TEST(RandomUniform, GeneratorIn4ByteArithmetic) {
    struct Case {
        int state, next;
        double result;
    };
    // States of 0 and below restart as 1. For 2^26, a first factor of 32 gives 2^31, which wraps
    // to -2^31 and leaves -298144 modulo 67099547; the remaining factor 256 makes -76324864, which
    // leaves -9225317. The result can thus be negative.
    for (const Case c : {Case{1, 8192, 8192.0 / 67099547}, Case{0, 8192, 8192.0 / 67099547},
                         Case{-5, 8192, 8192.0 / 67099547},
                         Case{1 << 26, -9225317, -9225317.0 / 67099547},
                         Case{INT32_MIN, 8192, 8192.0 / 67099547}}) {
        int s = c.state;
        const float u = RANDOM_UNIFORM(s);
        EXPECT_EQ(s, c.next) << c.state;
        EXPECT_EQ(u, static_cast<float>(c.result)) << c.state;
    }
    EXPECT_NEAR(static_cast<float>(-9225317.0 / 67099547), -0.137487f, 1e-6f);
    // s -> 8192 s mod M as long as the products stay in range.
    int s = 12345;
    RANDOM_UNIFORM(s);
    // The 64-bit product is 101130240, and one modulus less is 34030693.
    EXPECT_EQ(s, static_cast<int>(12345LL * 8192 % 67099547));
}

TEST_F(RandomSeaTest, SeedRule) {
    struct Case {
        int opti16, seed, after;
    };
    std::vector<float> none;
    // With OPTI(16) at 1 an even 200 becomes 201, an odd 201 stays, and the small seeds 5 and 0
    // are moved up. With 0 the sign is dropped and 0 becomes 1; INT32_MIN stays, since its
    // negation does not fit in 32 bits.
    for (const Case c : {Case{1, 5, 643}, Case{1, 200, 201}, Case{1, 201, 201}, Case{1, 0, 131},
                         Case{0, -7, 7}, Case{0, 0, 1}, Case{0, INT32_MIN, INT32_MIN}}) {
        RUN_CONTROL.OPTI(16) = c.opti16;
        int first = 1, seed = c.seed;
        // Nothing is drawn in this call, so the seed that comes back is the adjusted one itself; a
        // single draw would have turned 1 into 8192.
        RANDOM_PHASES(first, seed, 0, 1, none);
        EXPECT_EQ(seed, c.after) << c.seed;
        // The flag is cleared by the call, which marks the seed as already adjusted for the calls
        // that follow.
        EXPECT_EQ(first, 0);
    }
}

TEST_F(RandomSeaTest, PhasesPerSpectrumAndDirection) {
    IRREGULAR_SEA_DATA.NSPEC = 2;
    // Both spectra get the same seed, so each must restart the sequence and produce the same
    // phases.
    jonswap(2, 3.0f, 6.0f, 12345);
    for (int i = 1; i <= 2; ++i) {
        IRREGULAR_SEA_DATA.SPECTRUM(i).NELDIR = 2;
        IRREGULAR_SEA_DATA.SPECTRUM(i).EPART(1) = 0.75f;
        IRREGULAR_SEA_DATA.SPECTRUM(i).EPART(2) = 0.25f;
    }
    const Grid g = run(6, 1.0f);
    ASSERT_EQ(g.ierr, 0);
    const int nf = g.nf;
    // The directions continue one sequence from the seed; first and last phases are 0.
    int state = 12345;
    std::vector<float> expected(static_cast<std::size_t>(2 * nf));
    for (float& p : expected) p = RANDOM_UNIFORM(state) * 6.2831855f;
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    for (int spec = 1; spec <= 2; ++spec)
        for (int dir = 1; dir <= 2; ++dir)
            for (int k = 1; k <= nf; ++k) {
                // Draws are used up for the end frequencies too, although their phases are set to
                // 0. With 33 frequencies, direction 2 at k 5 takes draw 33 + 4 = 37, counted from
                // 0; skipping the ends would shift the later phases.
                const float want = (k == 1 || k == nf) ? 0.0f : expected[static_cast<std::size_t>((dir - 1) * nf + k - 1)];
                EXPECT_EQ(a.phase(k, dir, spec), want) << spec << " " << dir << " " << k;
            }
    // The end state of the generator is not written back to the spectrum, so another run with the
    // same input repeats the sea.
    EXPECT_EQ(IRREGULAR_SEA_DATA.SPECTRUM(1).SEED, 12345);
    // Densities per direction: spectrum value times EPART.
    EXPECT_FLOAT_EQ(a.spectrum(10, 2, 1) * 3.0f, a.spectrum(10, 1, 1));
    EXPECT_EQ(a.first_density(10, 2), a.spectrum(10, 2, 1));
    const auto lines = listing();
    const long at = find_line(lines, "    SPECTRUM NO  1");
    // The expected block begins with the blank line before the heading, so the heading may not be
    // the first line.
    ASSERT_GE(at, 1);
    char seed_in[80], seed_out[80];
    std::snprintf(seed_in, sizeof seed_in, "    INPUT SEED GIVEN BY THE USER :%16d", 12345);
    std::snprintf(seed_out, sizeof seed_out, "    OUTPUT SEED AFTER SIMULATION :%16d", state);
    const std::vector<std::string> block{"", "    SPECTRUM NO  1", "", seed_in, seed_out, ""};
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(lines[static_cast<std::size_t>(at - 1) + i], block[i]);
    EXPECT_GE(find_line(lines, "    SPECTRUM NO  2"), 0);
}

TEST_F(RandomSeaTest, SpectrumWithoutHeightInATwoSpectrumSea) {
    IRREGULAR_SEA_DATA.NSPEC = 2;
    jonswap(2, 0.0f, 6.0f, 99);
    run(6, 1.0f);
    const auto lines = listing();
    const long at = find_line(lines, "    SPECTRUM NO  2");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 2)],
              "    Significant wave height = 0. Random phases not calculated for this spectrum.");
    for (int k = 1; k <= 33; ++k) EXPECT_EQ(IRREGULAR_SEA_ARRAYS.spectrum(k, 1, 2), 0.0f);
}

TEST_F(RandomSeaTest, SingleComponentTestSea) {
    LOAD_SWITCHES.SLOT(SLOT_SWITCH) = 5;
    // At this step the spacing is about 0.149 rad/s, so component 5 lies four spacings up at 0.595
    // rad/s. With the usual step of 1.0 it would sit at 0.196, where the spectrum has almost no
    // energy.
    Grid g = run(8, 0.33f);   // component 5 near the peak
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    for (int k = 1; k <= g.nf; ++k) {
        if (k == 5) EXPECT_GT(a.spectrum(k, 1, 1), 0.0f);
        else EXPECT_EQ(a.spectrum(k, 1, 1), 0.0f) << k;
    }
    EXPECT_EQ(a.phase(5, 1, 1), 0.0f);
    // Only the chosen component loses its phase; the others keep their random phases although
    // their densities are 0.
    EXPECT_NE(a.phase(6, 1, 1), 0.0f);
    // A component number beyond the 129 frequencies selects nothing: the sea is flat, and this is
    // not an error.
    LOAD_SWITCHES.SLOT(SLOT_SWITCH) = 100000;
    g = run(8, 1.0f);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_TRUE(std::all_of(a.COMPONENT_SPECTRA.begin(), a.COMPONENT_SPECTRA.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(RandomSeaTest, TskiPeriodIndex) {
    const float delom = 0.012271847f;
    struct Case {
        float period;
        int option, index, in_use;
    };
    const float exact = 6.2831855f / (40 * delom);
    // The period 12.8 s is 40 spacings. This one corresponds to 39.9995 spacings and must still
    // give 40, so rounding in the input period does not drop a component.
    const float slightly_longer = 6.2831855f / (40 * delom - 0.0005f * delom);
    // Option 0 records the index but keeps the 513 components in use, while option 1 cuts them at
    // the index. A period of 0 means no cut.
    for (const Case c : {Case{exact, 1, 40, 40}, Case{slightly_longer, 1, 40, 40}, Case{exact, 0, 40, 513},
                         Case{0.0f, 1, 513, 513}}) {
        SEAIN_FFT_STATE.TSKI_PERIOD = c.period;
        SEAIN_FFT_STATE.TSKI_OPTION = c.option;
        const Grid g = run(10, 1.0f);
        EXPECT_EQ(g.ierr, 0);
        EXPECT_EQ(IRREGULAR_SEA_ARRAYS.TSKI_INDEX, c.index) << c.period;
        EXPECT_EQ(IRREGULAR_SEA_ARRAYS.COMPONENTS_IN_USE, c.in_use) << c.period;
    }
}

TEST_F(RandomSeaTest, TskiPeriodTooShort) {
    SEAIN_FFT_STATE.TSKI_PERIOD = 0.9f;
    const Grid g = run(10, 1.0f);
    EXPECT_EQ(g.ierr, -1);
    EXPECT_GT(IRREGULAR_SEA_ARRAYS.spectrum(50, 1, 1), 0.0f);   // the components are still generated
    const auto lines = listing();
    const long at = find_line(lines, "   *** ERROR RETURN FROM ORDPHA_NEW");
    ASSERT_GE(at, 0);
    char expected[120];
    // The printed limit comes from the last accumulated grid frequency, not from the nominal
    // cut-off, so the expected text uses the same value; it is close to 1 s.
    std::snprintf(expected, sizeof expected,
                  "       PERIOD SPECIFIED ON TSKI CARD IS LOWER THAN MINIMUM ALLOWABLE PERIOD OF %8.4f s",
                  6.2831855f / IRREGULAR_SEA_ARRAYS.OMEGA_GRID.back());
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], expected);
}

TEST_F(RandomSeaTest, MeasuredSeaGoesToDirectionOneOfSpectrumOne) {
    SEAIN_FFT_STATE.MEASURED_SEA = -1;
    SEAIN_CARD.FCOM_COUNT = 1;
    // The fitted arrays must cover the grid: 33 values are just enough for exponent 6.
    for (int k = 0; k < 33; ++k) {
        SEAIN_FFT_STATE.SEAIN_GRID_PHASES.push_back(0.1f * static_cast<float>(k));
        SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES.push_back(0.01f * static_cast<float>(k));
    }
    IRREGULAR_SEA_DATA.SPECTRUM(1).SEED = 0;   // no random numbers: nothing is listed
    const Grid g = run(6, 1.0f);
    EXPECT_EQ(g.ierr, 0);
    for (int k = 1; k <= 33; ++k) {
        EXPECT_EQ(IRREGULAR_SEA_ARRAYS.phase(k, 1, 1), 0.1f * static_cast<float>(k - 1));
        EXPECT_EQ(IRREGULAR_SEA_ARRAYS.spectrum(k, 1, 1), 0.01f * static_cast<float>(k - 1));
    }
    EXPECT_TRUE(listing().empty());
    const auto comp = read_file("COMP.lis");
    // A measured sea is listed without a heading, hence 33 lines against the 34 of a generated
    // sea.
    ASSERT_EQ(comp.size(), 33u);
    std::vector<std::string> rec;
    // The listed amplitude is twice the stored value, 0.04 for the third component.
    fio::format_records("(I10,4(1X,1PE20.8))",
                        {3, 2.0f * 0.02f, IRREGULAR_SEA_ARRAYS.OMEGA_GRID[2], 0.2f, IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS[2]}, rec);
    EXPECT_EQ(comp[2], rec[0]);
    std::remove("COMP.lis");
    // Too few fitted values for the grid: the bounds error, nothing generated.
    ASSERT_EQ(reopen_listing(), 0);
    const Grid big = run(7, 1.0f);
    EXPECT_EQ(big.ierr, -1);
    // The reported index is the highest one needed, 65 for exponent 7, not the first one missing.
    EXPECT_EQ(listing().back(), " *** ERROR: SEAIN_GRID_AMPLITUDES exceeds its limit of 33, index 65");
}

TEST_F(RandomSeaTest, ComponentListing) {
    SEAIN_CARD.FCOM_COUNT = 1;
    const Grid g = run(6, 1.0f);
    auto comp = read_file("COMP.lis");
    ASSERT_EQ(comp.size(), 34u);
    EXPECT_EQ(comp[0], "        ID            AMPLITUDE                OMEGA                PHASE"
                       "             WAVE_NUM            SPEC_DENS");
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    std::vector<std::string> rec;
    const float s10 = a.spectrum(10, 1, 1);
    // A density S over one spacing has the amplitude sqrt(2 delom S). The accessors count from 1
    // and the vectors from 0, so component 10 pairs with element 9.
    fio::format_records("(I10,5(1X,1PE20.8))",
                        {10, std::sqrt(2.0f * g.delom * s10), a.FFT_FREQUENCIES[9], a.phase(10, 1, 1), a.WAVE_NUMBERS[9], s10},
                        rec);
    EXPECT_EQ(comp[10], rec[0]);
    // With the Doppler request (no current table: no shift) the apparent frequency follows.
    DOPPLER_REQUEST = 1;
    SEAIN_CARD.COMP_PREFIX = "sea1";
    run(6, 1.0f);
    comp = read_file("sea1COMP.lis");
    ASSERT_EQ(comp.size(), 34u);
    EXPECT_EQ(comp[0].substr(comp[0].size() - 21), "            OMEGA-APP");
    // The number column is 10 wide and each of the six values takes a blank plus 20 characters,
    // 136 in all.
    EXPECT_EQ(comp[10].size(), 10u + 6u * 21u);
    // A short-crested sea writes no file.
    std::remove("COMP.lis");
    SEAIN_CARD.COMP_PREFIX = "";
    IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR = 5;
    for (int d = 1; d <= 5; ++d) IRREGULAR_SEA_DATA.SPECTRUM(1).EPART(d) = 0.2f;
    run(6, 1.0f);
    EXPECT_FALSE(std::ifstream("COMP.lis").good());
    std::remove("sea1COMP.lis");
}

TEST_F(RandomSeaTest, FailuresStopTheGeneration) {
    // Allocation failure: its line, the error return, nothing generated.
    ORDPHA_ALLOCATION_FAILS = true;
    Grid g = run(6, 1.0f);
    EXPECT_EQ(g.ierr, -2);
    EXPECT_EQ(listing(), (std::vector<std::string>{"      Array allocation error, stat=    5014",
                                                   "   *** ERROR RETURN FROM ORDPHA_NEW", "     ERROR FLAG =    -2"}));
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.NF, 0);
    // FFT exponents outside 1..30.
    for (int n : {31, 40}) {
        // A fresh listing for each exponent makes the last line belong to this run alone.
        ASSERT_EQ(reopen_listing(), 0);
        g = run(n, 1.0f);
        EXPECT_EQ(g.ierr, -1);
        EXPECT_EQ(g.npoint, 0);
        EXPECT_EQ(listing().back(), " *** ERROR: FFT exponent exceeds its limit of 30, index " + std::to_string(n));
    }
    ASSERT_EQ(reopen_listing(), 0);
    g = run(0, 1.0f);
    EXPECT_EQ(g.ierr, -1);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.NF, 0);
    // A positive height without period.
    ASSERT_EQ(reopen_listing(), 0);
    IRREGULAR_SEA_DATA.SPECTRUM(1).TZ = 0.0f;
    g = run(6, 1.0f);
    EXPECT_EQ(g.ierr, -4);
    const auto lines = listing();
    EXPECT_EQ(lines[lines.size() - 2], "   *** ERROR RETURN FROM ORDPHA_NEW");
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -4");
}

TEST_F(RandomSeaTest, SecondCallReusesTheKeptArrays) {
    run(8, 1.0f);
    // The address is only compared, never read through. It stays the same as long as a run of
    // equal size refills the vector without reallocating it.
    const float* kept = IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.data();
    const std::vector<float> first = IRREGULAR_SEA_ARRAYS.COMPONENT_PHASES;
    run(8, 1.0f);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.data(), kept);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.COMPONENT_PHASES, first);
}

TEST_F(RandomSeaTest, ParsevalThroughTheRadix2Synthesis) {
    jonswap(1, 6.0f, 9.0f, 777);
    const int m = 12;
    const Grid g = run(m, 1.0f);
    ASSERT_EQ(g.ierr, 0);
    GridFftArraysBlock& fft = GRID_FFT_ARRAYS;
    double trapezoid = 0;
    for (int k = 1; k <= g.nf; ++k) {
        const float s = IRREGULAR_SEA_ARRAYS.spectrum(k, 1, 1);
        fft.S(k) = s;
        fft.PHASES(k) = IRREGULAR_SEA_ARRAYS.phase(k, 1, 1);
        // The end frequencies carry half a band each, as in the trapezoidal rule, which is what
        // the synthesis must reproduce in the mean square of its series.
        trapezoid += (k == 1 || k == g.nf ? 0.5 : 1.0) * s * g.delom;
    }
    // The preset value makes sure that the 0 checked below was written by the call.
    int status = -7;
    FFT_TIME_STEP(m, g.npoint, g.delom, g.nf, status);
    ASSERT_EQ(status, 0);
    double mean_square = 0;
    // The squares are summed in double precision, because 4096 single-precision additions could
    // use up much of the 1e-5 tolerance.
    for (int j = 1; j <= g.npoint; ++j) mean_square += static_cast<double>(fft.Y(j)) * fft.Y(j);
    mean_square /= g.npoint;
    EXPECT_NEAR(mean_square, trapezoid, 1e-5 * trapezoid);
    // Four times the root of the spectrum's area gives back the input height of 6, within 1
    // percent for the finite frequency range and spacing.
    EXPECT_NEAR(4 * std::sqrt(trapezoid), 6.0, 0.06);
}

}  // namespace
