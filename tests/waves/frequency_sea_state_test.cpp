// Sea state of a frequency-domain run per water depth: the wave numbers against the exact
// dispersion relation, the linear-wave columns, the call of the spectrum discretisation, the traces
// and the error return.
#include "state/sea/frequency_wave_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "state/sea/frequency_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "waves/drag_linearisation_spectrum.hpp"
#include "waves/sea_states.hpp"
#include "waves_fixture.hpp"

namespace {

using namespace tuvel;
using namespace waves_test;

// What the spectrum discretisation was given.
struct Seen {
    // TZ is the period handed to GAUS and wtz the one handed to WAVESP, kept apart so that both
    // can be compared with the input. Apart from the call counter, the fields hold the values of
    // the latest call.
    int gaus_calls = 0, type = 0;
    float TZ = 0, HS = 0, wtz = 0, gamma = 0, sigmaa = 0, sigmab = 0, grav = 0, depth = 0;
};
// Kept at namespace scope because the recording lambdas of watch_eqinit capture nothing.
Seen seen;

// The routine under test takes its input from global tables and leaves its results there, so the
// tests fill WAVFRQ, WAVAMP and WAVGEN_freq, call seaf83 and read WAVNUM and the coefficient
// columns.
class FrequencySeaStateTest : public WavesTest {
protected:
    void SetUp() override {
        WavesTest::SetUp();
        WAVFRQ.fill(0.0f);
        WAVAMP.fill(0.0f);
        // A computed wave number is positive, so -1 marks an element that was not written. Several
        // tests use this to show where the routine stopped.
        WAVNUM.fill(-1.0f);
        WAVGEN_freq.fill(0.0f);
        EQINIT_CALLEES = EqinitCallees{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        // The wave-height method is the default here; tests of the spectral method set LINMET to 1
        // and must then supply a spectrum.
        RUN_CONTROL.LINMET = 2;
        seen = Seen{};
    }
    void TearDown() override {
        // The callees are global, so the recording ones are taken out again before another test
        // can run with them.
        EQINIT_CALLEES = EqinitCallees{};
        WavesTest::TearDown();
    }
    // The frequencies 2 pi / T in WAVFRQ, n given as count.
    static void periods(float count, std::initializer_list<float> T) {
        // Word 1 holds the count as a real number and the frequencies begin at word 4, which is
        // why j starts at 3 and is raised before use. The count is passed separately from the list
        // so that a test can give a fractional one.
        WAVFRQ(1) = count;
        long j = 3;
        for (float t : T) WAVFRQ(++j) = static_cast<float>(TWO_PI / t);
    }
    static int seaf83(int status = 0) {
        SEAF83(status);
        return status;
    }
    // Replaces three callees of the discretisation by wrappers that note their arguments and then
    // call the real routine, so the results stay those of an ordinary run.
    static void watch_eqinit() {
        EQINIT_CALLEES.GAUS = [](const int& n, const float& tz, std::span<float> o, std::span<float> w, int& st) {
            ++seen.gaus_calls;
            seen.TZ = tz;
            GAUS(n, tz, o, w, st);
        };
        EQINIT_CALLEES.WAVESP = [](const int& type, const int& n, std::span<const float> o, std::span<float> s,
                                   float& hs, float& tz, float& a, float& wp, const float& u, const float& gamma,
                                   const float& sa, const float& sb, const float& g, int& st) {
            seen.type = type;
            // Hs and Tz are non-const references, so they are noted before WAVESP gets the chance
            // to change them.
            seen.HS = hs;
            seen.wtz = tz;
            seen.gamma = gamma;
            seen.sigmaa = sa;
            seen.sigmab = sb;
            seen.grav = g;
            WAVESP(type, n, o, s, hs, tz, a, wp, u, gamma, sa, sb, g, st);
        };
        EQINIT_CALLEES.PRTVSP = [](const int& n, std::span<const float> o, std::span<const float> k, const float& d,
                                   const float& z, const float& g, std::span<const float> s, std::span<float> h,
                                   std::span<float> v, std::span<float> ht, std::span<float> vt, int& st) {
            seen.depth = d;
            PRTVSP(n, o, k, d, z, g, s, h, v, ht, vt, st);
        };
    }
};

TEST_F(FrequencySeaStateTest, WaveNumbersOfTheDispersionRelation) {
    periods(5.0f, {4, 8, 12, 16, 20});
    ASSERT_EQ(seaf83(), 0);
    const double expected[] = {0.2515191, 0.0654131, 0.0354898, 0.0248531, 0.0192866};
    for (long j = 1; j <= 5; ++j) {
        // The independent solution is first compared with the tabulated numbers and then serves as
        // the reference for the routine, so an error in the helper itself would show too.
        const double k = dispersion_k(WAVFRQ(j + 3), 9.81, 30.0);
        EXPECT_NEAR(k, expected[j - 1], 1e-7 + 1e-6 * k);
        EXPECT_NEAR(WAVNUM(j), k, 1e-5 * k) << j;
    }
    // The element after the last frequency keeps its marker, so the loop ends at the count.
    EXPECT_EQ(WAVNUM(6), -1.0f);

    // 2.95 counts as 3 frequencies.
    WAVNUM.fill(-1.0f);
    // The five frequencies are still in the table, so the count alone decides how many are used.
    WAVFRQ(1) = 2.95f;
    ASSERT_EQ(seaf83(), 0);
    EXPECT_GT(WAVNUM(3), 0.0f);
    EXPECT_EQ(WAVNUM(4), -1.0f);

    // No frequencies: nothing is computed.
    WAVNUM.fill(-1.0f);
    WAVFRQ(1) = 0.0f;
    ASSERT_EQ(seaf83(), 0);
    EXPECT_EQ(WAVNUM(1), -1.0f);
}

TEST_F(FrequencySeaStateTest, DeepWaterGivesTheDeepWaterWaveNumberExactly) {
    WATER_DEPTH_STATE.DEPTH = 400.0f;
    periods(3.0f, {4, 6, 7});   // w^2 d / g = 100, 44.7, 32.9
    ASSERT_EQ(seaf83(), 0);
    for (long j = 1; j <= 3; ++j) {
        const float w = WAVFRQ(j + 3);
        // From w^2 d / g = 20 upwards tanh(k d) rounds to 1, so the relation reduces to k = w^2 /
        // g and equality can be demanded without a tolerance. The check guards that precondition:
        // a period of 7 at this depth gives 32.9.
        ASSERT_GE(w * w * 400.0f / 9.81f, 20.0f);
        EXPECT_EQ(WAVNUM(j), w * w / 9.81f) << j;
    }
}

TEST_F(FrequencySeaStateTest, LinearWaveColumnsOfTheWaveHeightMethod) {
    periods(3.0f, {8, 12, 3});   // the last is in deep water: k d above 10
    WAVAMP(1) = 2.0f;
    WAVAMP(2) = 4.0f;
    WAVAMP(3) = 3.0f;
    struct Case {
        int linmet, cdrg, cmas;
        bool filled;
    };
    // The columns are filled only when LINMET is 2 and both the drag and the mass coefficient
    // tables have entries; each of the first three cases breaks one of these conditions.
    for (const Case c : {Case{2, 0, 1, false}, Case{2, 1, 0, false}, Case{1, 1, 1, false}, Case{2, 1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.linmet << c.cdrg << c.cmas);
        // OMEGA and SINHKD are refilled with a marker for each case, since the tables are global
        // and would otherwise show values of a previous case.
        WAVE_THEORY_COEFFICIENTS.OMEGA.fill(-2.0f);
        WAVE_THEORY_COEFFICIENTS.SINHKD.fill(-2.0f);
        COEFFICIENT_TABLES.CDRG.NNTAB = c.cdrg;
        COEFFICIENT_TABLES.CMAS.NNTAB = c.cmas;
        RUN_CONTROL.LINMET = c.linmet;
        // The case with LINMET 1 discretises a spectrum, so a type, an Hs and a Tz are needed for
        // the call to succeed.
        WAVGEN_freq(3) = 1.0f;
        WAVGEN_freq(8) = 4.0f;
        WAVGEN_freq(9) = 8.0f;
        ASSERT_EQ(seaf83(), 0);
        // The wave numbers are computed in all four cases, whether or not the columns are filled.
        for (long j = 1; j <= 3; ++j) EXPECT_GT(WAVNUM(j), 0.0f);
        const auto& t = WAVE_THEORY_COEFFICIENTS;
        if (!c.filled) {
            EXPECT_EQ(t.OMEGA(1), -2.0f);
            EXPECT_EQ(t.SINHKD(1), -2.0f);
            continue;
        }
        for (long j = 1; j <= 3; ++j) {
            EXPECT_EQ(t.OMEGA(j), WAVFRQ(j + 3));
            EXPECT_EQ(t.WAVENUMBER(j), WAVNUM(j));
            EXPECT_EQ(t.AMPLITUDE(j), WAVAMP(j));
        }
        // For the period 8 the product k d is 0.0654131 * 30 = 1.962, whose hyperbolic sine is
        // about 3.49.
        EXPECT_NEAR(t.SINHKD(1), std::sinh(dispersion_k(TWO_PI / 8, 9.81, 30.0) * 30.0), 1e-4);
        EXPECT_NEAR(t.SINHKD(2), std::sinh(dispersion_k(TWO_PI / 12, 9.81, 30.0) * 30.0), 1e-4);
        ASSERT_GT(WAVNUM(3) * 30.0f, 10.0f);
        // Above k d = 10 the column holds 0 in place of the very large sine. For a period of 3 the
        // product is about 13.4.
        EXPECT_EQ(t.SINHKD(3), 0.0f);
        EXPECT_EQ(t.OMEGA(4), -2.0f);
    }
}

TEST_F(FrequencySeaStateTest, SpectralMethodDiscretisesTheSpectrumOfTheInput) {
    RUN_CONTROL.LINMET = 1;
    WATER_DEPTH_STATE.DEPTH = 55.0f;
    PHYSICAL_CONSTANTS.G4 = 9.80665f;
    // A real 1.95 is taken as type 2, as the recorded type shows further down.
    WAVGEN_freq(3) = 1.95f;   // JONSWAP
    WAVGEN_freq(8) = 6.0f;
    WAVGEN_freq(9) = 10.0f;
    WAVGEN_freq(10) = 0.06f;
    WAVGEN_freq(11) = 0.1f;
    WAVGEN_freq(12) = 0.0081f;
    WAVGEN_freq(13) = 2.5f;
    periods(2.0f, {8, 12});
    // The wrappers must be in place before the call, as they see only what passes through them.
    watch_eqinit();
    ASSERT_EQ(seaf83(), 0);
    EXPECT_EQ(seen.gaus_calls, 1);
    EXPECT_EQ(seen.TZ, 10.0f);
    EXPECT_EQ(seen.type, 2);
    EXPECT_EQ(seen.HS, 6.0f);
    EXPECT_EQ(seen.wtz, 10.0f);
    EXPECT_EQ(seen.gamma, 2.5f);
    EXPECT_EQ(seen.sigmaa, 0.06f);
    EXPECT_EQ(seen.sigmab, 0.1f);
    EXPECT_EQ(seen.grav, 9.80665f);
    EXPECT_EQ(seen.depth, 55.0f);
    // The top level is written in the same order of operations as a level index times a spacing of
    // depth / 100, so that rounding cannot break the exact comparison.
    EXPECT_EQ(VELOCITY_MOMENT_TABLE.Z(101), 100.0f * (55.0f / 100.0f));
    EXPECT_GT(VELOCITY_MOMENT_TABLE.HPVMO(101), 0.0f);
    // The gravity set above must reach the dispersion relation too: with 9.81 the wave number
    // would be about 8e-6 off and miss this tolerance.
    EXPECT_NEAR(WAVNUM(2), dispersion_k(TWO_PI / 12, 9.80665, 55.0), 1e-6);
}

TEST_F(FrequencySeaStateTest, FailedDiscretisationEndsTheDepthWithoutWaveNumbers) {
    RUN_CONTROL.LINMET = 1;
    WAVGEN_freq(3) = 1.0f;
    WAVGEN_freq(8) = 4.0f;   // TZ not given
    periods(2.0f, {8, 12});
    LISTING_CONTROL.PRINT_LEVEL = 5;
    EXPECT_EQ(seaf83(), -1);
    EXPECT_EQ(WAVNUM(1), -1.0f);
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR RETURN FROM SEAF83");
    // The slice below starts one line earlier, at the blank line, so index 0 would not do either.
    ASSERT_GT(at, 0);
    EXPECT_LT(find_line(lines, " *** ERROR RETURN FROM EQINIT"), at);
    const std::vector<std::string> tail(lines.begin() + at - 1, lines.end());
    // The leaving trace is still printed after the error, but with no WAVNUM row under its
    // heading.
    EXPECT_EQ(tail, (std::vector<std::string>{"", " *** ERROR RETURN FROM SEAF83", "     ERROR FLAG =    -1", "",
                                              " LEAVING SUBROUTINE SEAF83", "    WITH COMMON OUTPUT PARAMETERS:"}));
}

TEST_F(FrequencySeaStateTest, FrequencyCountBeyondTheTableIsRefused) {
    // The table has 200 words with the frequencies from word 4 on, which fits the limit of 196.
    // One more is refused before the first wave number is written.
    WAVFRQ(1) = 197.0f;
    EXPECT_EQ(seaf83(), -1);
    EXPECT_EQ(WAVNUM(1), -1.0f);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR: WAVNUM exceeds its limit of 196, index 197"), 0);
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM SEAF83"), 0);
}

TEST_F(FrequencySeaStateTest, TracesAtPrintLevelsThreeToFive) {
    WATER_DEPTH_STATE.DEPTH = 400.0f;
    WAVFRQ(1) = 11.0f;
    // In 400 m of water these waves follow k = w^2 / g to the four decimals printed: 0.25 / 9.81 =
    // 0.0255 for the first and 30.25 / 9.81 = 3.0836 for the last.
    for (long j = 1; j <= 11; ++j) WAVFRQ(j + 3) = 0.5f * static_cast<float>(j);   // k = w^2 / 9.81
    LISTING_CONTROL.PRINT_LEVEL = 5;
    ASSERT_EQ(seaf83(), 0);
    // The three runs share one listing. Level 5 prints the tables, level 3 just the entering and
    // leaving lines, and level 2 adds nothing, so the expected text ends with the second run.
    LISTING_CONTROL.PRINT_LEVEL = 3;
    ASSERT_EQ(seaf83(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 2;
    ASSERT_EQ(seaf83(), 0);
    const std::vector<std::string> expected = {
        "",
        " ENTERING SUBROUTINE SEAF83",
        "    WITH COMMON INPUT PARAMETERS:",
        "    WAVFRQ:    11.0000     0.0000     0.0000     0.5000     1.0000     1.5000     2.0000     2.5000     3.0000     3.5000",
        "    WAVFRQ:     4.0000     4.5000     5.0000     5.5000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "    WAVFRQ:     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "    WAVFRQ:     0.0000     0.0000     0.0000",
        "",
        " LEAVING SUBROUTINE SEAF83",
        "    WITH COMMON OUTPUT PARAMETERS:",
        "    WAVNUM:     0.0255     0.1019     0.2294     0.4077     0.6371     0.9174     1.2487     1.6310     2.0642     2.5484",
        "    WAVNUM:     3.0836",
        "",
        " ENTERING SUBROUTINE SEAF83",
        "",
        " LEAVING SUBROUTINE SEAF83",
    };
    EXPECT_EQ(listing(), expected);
}

}  // namespace
