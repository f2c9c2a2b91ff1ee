// Time-simulation sea input: the sea definition, the simulation control block, the user spectrum,
// the FFT time axis and the switches from the SEASIM, SPECTR, BISEA, ERG, GRID, FRQ, AMP, LOASIM
// and MPRT cards, with its traces and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "state/sea/irregular_sea_data.hpp"
#include "state/run/load_switches.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/sea_input.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "postread_fixture.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

// Runs SPRS81 on hand-filled card tables and checks the spectrum rows in IRREGULAR_SEA_DATA, the
// control words in SEASTS, the user spectrum arrays, the FFT time axis and the load switches.
// SetUp stores one valid baseline of SEASIM, SPECTR and LOASIM values, and the tests overwrite the
// words they study before calling sprs81, which returns 0 on success and -1 for refused input.
// Cards and results are globals that outlive a call, so a second call in the same test starts from
// what the first one left unless the test resets it.
class TimeSeaInputTest : public PostReadTest {
protected:
    void SetUp() override {
        PostReadTest::SetUp();
        RUN_CONTROL.LOADFS = 3;
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        SEA_CARD_MODULES = SeaCardModulesBlock{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        SEASTS.fill(0.0f);
        SEASIM_PARAMETERS.fill(0.0f);
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        STEPS_PER_SEA_STATE = 0;
        // SEASIM: save 0, LISGEN 1, JONSWAP, one direction, 30 degrees, 600 s, seed, TCUT 2, dt 0.25.
        seasim({0.0f, 1.0f, 2.0f, 1.0f, 30.0f, 600.0f, 12345.7f, 2.0f, 0.25f});
        spectr(1, {1.0f, 12.0f, 11.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f});
        // Length 200 in value 2 and step 0.25 in value 3 give the 800 load steps seen again in the
        // trace test.
        loasim({100.0f, 200.0f, 0.25f, 0.0f, 15.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {-1.0f, 0.8f, -1.0f, 0.0f});
    }
    // Values go to words 1, 2 and so on; a shorter list leaves the remaining words as they were.
    static void seasim(std::initializer_list<float> v) {
        long j = 0;
        for (float x : v) FREQUENCY_SEA_PARAMETERS.SEASIM(++j) = x;
    }
    // NSPECTR can grow but not shrink here, so rewriting row 1 keeps a second spectrum counted. A
    // list of seven values also keeps the eighth word of the baseline.
    static void spectr(long row, std::initializer_list<float> v) {
        long j = 0;
        for (float x : v) SEA_CARD_MODULES.SPECTR(row, ++j) = x;
        SEA_CARD_MODULES.NSPECTR = std::max<int>(SEA_CARD_MODULES.NSPECTR, static_cast<int>(row));
    }
    // The card is split over two arrays, each filled from its own word 1: LOASIM2(1) follows
    // LOASIM1(9) on the card.
    static void loasim(std::initializer_list<float> v1, std::initializer_list<float> v2) {
        long j = 0;
        for (float x : v1) SEA_CARD_MODULES.LOASIM1(++j) = x;
        j = 0;
        for (float x : v2) SEA_CARD_MODULES.LOASIM2(++j) = x;
        SEA_CARD_MODULES.NLOASIM = 1;
    }
    static int sprs81() {
        int status = 0;
        SPRS81(status);
        return status;
    }
    static const IrregularSeaDataBlock& row() { return IRREGULAR_SEA_DATA; }
};

TEST_F(TimeSeaInputTest, SpectrumTypesSeedsAndDirections) {
    struct Case {
        float type;
        int expected;
    };
    // The type is rounded up from a point between 2.3 and 2.4, not from one half. Adding 0.6 and
    // truncating, for example, fits the four cases: 2.4 gives 3.0 and so 3, 2.3 gives 2.9 and so
    // 2.
    for (const Case c : {Case{2.4f, 3}, Case{2.3f, 2}, Case{1.0f, 1}, Case{11.6f, 12}}) {
        FREQUENCY_SEA_PARAMETERS.SEASIM(3) = c.type;
        ASSERT_EQ(sprs81(), 0);
        EXPECT_EQ(row().I(1, 2), c.expected) << c.type;
    }
    EXPECT_EQ(NUMBER_OF_SEA_STATES, 1);
    EXPECT_EQ(IRREGULAR_SEA_DATA.NSPEC, 1);
    EXPECT_EQ(row().I(1, 1), 1);
    EXPECT_EQ(row().I(1, 18), 12345);      // first seed truncated
    EXPECT_EQ(row().R4(1, 3), 15.0f);      // direction from LOASIM value 5
    // Second spectrum: BISEA type and seed rounded to nearest.
    SEA_CARD_MODULES.NBISEA = 1;
    // The second spectrum takes its direction, type and seed from BISEA: 45 goes to word 3, 1.5
    // becomes type 2 and 77.5 becomes seed 78. The first seed is treated differently, as 12345.7
    // loses its fraction.
    SEA_CARD_MODULES.BISEA(1) = 45.0f;
    SEA_CARD_MODULES.BISEA(2) = 1.5f;
    SEA_CARD_MODULES.BISEA(3) = 77.5f;
    spectr(2, {2.0f, 4.0f, 8.0f});
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(IRREGULAR_SEA_DATA.NSPEC, 2);
    EXPECT_EQ(row().I(2, 1), 2);
    EXPECT_EQ(row().I(2, 2), 2);
    EXPECT_EQ(row().I(2, 18), 78);
    EXPECT_EQ(row().R4(2, 3), 45.0f);
    EXPECT_EQ(row().R4(2, 19), 4.0f);
    EXPECT_EQ(row().R4(2, 20), 8.0f);
    // Adding a second spectrum must leave the HS and TZ words of the first row as they were.
    EXPECT_EQ(row().R4(1, 19), 12.0f);
    EXPECT_EQ(row().R4(1, 20), 11.0f);
}

TEST_F(TimeSeaInputTest, DirectionsEnergyPartsAndJonswapShape) {
    SEA_CARD_MODULES.ERG(1, 1) = 0.1f;
    // Together with the 0.1 above, the parts are 0.22, 0.23, 0.24 and 0.25, a total of 1.04. They
    // are expected unchanged further down, so they are not scaled to a sum of 1.
    for (long j = 2; j <= 5; ++j) SEA_CARD_MODULES.ERG(1, j) = 0.2f + 0.01f * j;
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(row().I(1, 12), 1);
    // A single direction carries the whole energy, whatever the ERG row holds.
    EXPECT_EQ(row().R4(1, 13), 1.0f);
    EXPECT_EQ(row().R4(1, 14), 0.0f);  // the ERG card is not read
    // Blank shape values keep the defaults; given ones replace them in the order 21, 22, 24, 23.
    EXPECT_EQ(row().R4(1, 21), 0.07f);
    EXPECT_EQ(row().R4(1, 22), 0.09f);
    EXPECT_EQ(row().R4(1, 24), 0.0081f);
    EXPECT_EQ(row().R4(1, 23), 3.3f);
    EXPECT_EQ(row().R4(1, 27), 3.0f);
    EXPECT_EQ(row().R4(1, 30), 3.0f);

    // With five directions the ERG row is used, and its values 1 to 5 go to words 13 to 17.
    FREQUENCY_SEA_PARAMETERS.SEASIM(4) = 5.0f;
    // The last two shape values cross over on the way: the sixth, 0.005, goes to word 24 and the
    // seventh, 2.5, to word 23.
    spectr(1, {1.0f, 12.0f, 11.0f, 0.06f, 0.5e-6f, 0.005f, 2.5f});
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(row().I(1, 12), 5);
    EXPECT_EQ(row().R4(1, 13), 0.1f);
    for (long j = 2; j <= 5; ++j) EXPECT_EQ(row().R4(1, 12 + j), 0.2f + 0.01f * j);
    EXPECT_EQ(row().R4(1, 21), 0.06f);
    EXPECT_EQ(row().R4(1, 22), 0.09f);     // below 1e-6: default kept
    EXPECT_EQ(row().R4(1, 24), 0.005f);
    EXPECT_EQ(row().R4(1, 23), 2.5f);

    // Two-peak type 4: words 25-30 from P2..P7, no HS or TZ.
    IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
    FREQUENCY_SEA_PARAMETERS.SEASIM(3) = 4.0f;
    spectr(1, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f});
    ASSERT_EQ(sprs81(), 0);
    for (long j = 0; j < 6; ++j) EXPECT_EQ(row().R4(1, 25 + j), 2.0f + j);
    // The block was reset before this call because word 19 could otherwise still hold the 12 of
    // the earlier spectrum, and a zero would prove nothing.
    EXPECT_EQ(row().R4(1, 19), 0.0f);
}

TEST_F(TimeSeaInputTest, UserSpectrumFrequencies) {
    FREQUENCY_SEA_PARAMETERS.SEASIM(3) = 3.0f;
    auto& f = FREQUENCY_SEA_PARAMETERS;
    // These values are unevenly spaced, so the result shows whether the list or the computed
    // spacing was used.
    const float listed[5] = {0.25f, 0.3f, 0.45f, 0.7f, 0.9f};
    // FRQ starts with three header words: the count, the lowest and the highest frequency. The
    // list begins at word 4, while AMP begins at word 1.
    f.FRQ(1) = 5.0f;
    f.FRQ(2) = 0.2f;
    f.FRQ(3) = 1.0f;
    for (int k = 0; k < 5; ++k) {
        f.FRQ(4 + k) = listed[k];
        f.AMP(1 + k) = 10.0f * (k + 1);
    }
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(WAVFRQ(1), 5.0f);
    // A highest frequency above the lowest replaces the list by even spacing: (1.0 - 0.2) / (5 -
    // 1) = 0.2 per step, starting from 0.2.
    const float even[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(WAVFRQ(4 + k), even[k], 1e-6f) << k;
        EXPECT_EQ(WAVAMP(1 + k), 10.0f * (k + 1));
    }
    // Five frequencies end at word 8, so word 9 must stay zero.
    EXPECT_EQ(WAVFRQ(9), 0.0f);
    f.FRQ(3) = 0.2f;  // lowest = highest: the listed values stay
    ASSERT_EQ(sprs81(), 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(WAVFRQ(4 + k), listed[k]);
    // 196 frequencies fill the tables; one more is refused with the bounds line.
    f.FRQ(1) = 196.0f;
    ASSERT_EQ(sprs81(), 0);
    // The three header words count against the limit: 196 frequencies end at index 199, while 197
    // would need index 200.
    f.FRQ(1) = 197.0f;
    EXPECT_EQ(sprs81(), -1);
    // The refused count must not remain in the table, where it would describe frequencies that
    // were not stored.
    EXPECT_EQ(WAVFRQ(1), 0.0f);
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, " *** ERROR: WAVFRQ exceeds its limit of 199, index 200"), 1);
}

TEST_F(TimeSeaInputTest, LoadStepsAndFftAxis) {
    struct Case {
        float length, delt, dt;
        int steps, fft_steps, exponent;
    };
    // Load steps are cut to whole steps, while FFT steps are rounded up: 100 / 0.3 = 333.3 gives
    // 333 and 334. The exponent covers the 600 s of SEASIM: 600 / 0.3 = 2000 needs 2^11 = 2048,
    // and 600 / 0.25 = 2400 needs 2^12 = 4096. A zero load length gives no steps but leaves the
    // FFT axis intact.
    const Case cases[] = {
        {100.0f, 0.3f, 0.3f, 333, 334, 11},
        {200.0f, 0.25f, 0.25f, 800, 800, 12},
        {0.0f, 0.25f, 0.25f, 0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Cleared so that the count checked below comes from this case and not from the one
        // before.
        STEPS_PER_SEA_STATE = 0;
        FREQUENCY_SEA_PARAMETERS.SEASIM(9) = c.dt;
        SEA_CARD_MODULES.LOASIM1(2) = c.length;
        SEA_CARD_MODULES.LOASIM1(3) = c.delt;
        ASSERT_EQ(sprs81(), 0);
        EXPECT_EQ(SEASTS(6), static_cast<float>(c.steps));
        EXPECT_EQ(STEPS_PER_SEA_STATE, c.steps);
        EXPECT_EQ(SEASTS(5), c.length);
        EXPECT_EQ(SEASTS(7), c.delt);
        EXPECT_EQ(SEAIN_FFT_STATE.LOAD_FFT_STEPS, c.fft_steps);
        EXPECT_EQ(SEAIN_FFT_STATE.DT, c.dt);
        EXPECT_EQ(SEAIN_FFT_STATE.NEXP, c.exponent);  // ceiling(log2(600 / dt))
    }
    // SEASTS does not follow the card order: LOASIM value 5 goes to word 1 and value 1 to word 2.
    // The first three LOASIM2 values go to words 11 to 13.
    EXPECT_EQ(SEASTS(1), 15.0f);
    EXPECT_EQ(SEASTS(2), 100.0f);
    EXPECT_EQ(SEASTS(11), -1.0f);
    EXPECT_EQ(SEASTS(12), 0.8f);
    EXPECT_EQ(SEASTS(13), -1.0f);
    // Grid path: dt = TCUT / 2.
    LOAD_LOGICALS.GRID_SEA_PATH = -1;
    ASSERT_EQ(sprs81(), 0);
    // TCUT is 2, so dt becomes 1 and the card value of 0.25 is not used. The 600 steps then need
    // 2^10 = 1024.
    EXPECT_EQ(SEAIN_FFT_STATE.DT, 1.0f);
    EXPECT_EQ(SEAIN_FFT_STATE.NEXP, 10);
    // The parameter copy has to match the card table in all nine words on this path too, although
    // dt is not taken from word 9.
    for (long j = 1; j <= 9; ++j) EXPECT_EQ(SEASIM_PARAMETERS(j), FREQUENCY_SEA_PARAMETERS.SEASIM(j));
}

TEST_F(TimeSeaInputTest, LoadAndMemberSwitchesNeedTheLoadFile) {
    struct Case {
        float loacon, memcon;
        int load_file;
        int loacon_out, memcon_out, ilfsav_out, flag_out;
    };
    // Without a load file, a switch of 1 falls back to 0, but MEMCON 3 is kept. With a file the
    // switches stand, and 0.95 counts as 1. If both are 0, the file itself is given up and both
    // ILFSAV and LOAD_FILE return to 0.
    const Case cases[] = {
        {1.0f, 1.0f, 0, 0, 0, 0, 0},
        {1.0f, 3.0f, 0, 0, 3, 0, 0},
        {2.0f, 1.0f, -1, 2, 1, 1, -1},
        {0.0f, 0.0f, -1, 0, 0, 0, 0},
        {0.95f, 0.0f, -1, 1, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loacon);
        // Both file indicators are set again for each case, since the call may clear them.
        RUN_CONTROL.ILFSAV = c.load_file != 0 ? 1 : 0;
        RUN_CONTROL.LOAD_FILE = c.load_file;
        SEA_CARD_MODULES.LOASIM1(6) = c.loacon;
        // The first case also ends with both switches 0 but had no file to give up, so the message
        // is expected once for the whole loop.
        SEA_CARD_MODULES.LOASIM1(7) = c.memcon;
        ASSERT_EQ(sprs81(), 0);
        EXPECT_EQ(SEA_STEP_STATE.LOACON, c.loacon_out);
        EXPECT_EQ(SEA_STEP_STATE.MEMCON, c.memcon_out);
        EXPECT_EQ(SEASTS(9), static_cast<float>(c.loacon_out));
        EXPECT_EQ(SEASTS(10), static_cast<float>(c.memcon_out));
        EXPECT_EQ(RUN_CONTROL.ILFSAV, c.ilfsav_out);
        EXPECT_EQ(RUN_CONTROL.LOAD_FILE, c.flag_out);
    }
    // Only the load file given up by both switches 0 says so, as the summary said it would be saved.
    EXPECT_EQ(count_lines(listing(), "    LOACON=0 AND MEMCON=0 ON THE LOASIM CARD: THE LOADS WILL NOT BE SAVED."), 1);
}

TEST_F(TimeSeaInputTest, SimulationAreaCornersAndStretching) {
    // GRID value 1 is the radius of the corner circle; value 2 is passed on to SEASTS(24).
    FREQUENCY_SEA_PARAMETERS.GRID(1) = 100.0f;
    FREQUENCY_SEA_PARAMETERS.GRID(2) = 7.5f;
    // The stretching value is reduced to a whole number, so -1.4 gives the flag -1.
    SEA_CARD_MODULES.LOASIM1(9) = -1.4f;
    ASSERT_EQ(sprs81(), 0);
    for (int k = 0; k < 5; ++k) {
        // The five corners start at 200 degrees and step back by 72: 200, 128, 56, -16 and -88.
        // Each takes an x, y pair in words 14 to 23, so the first is 100 cos 200 = -93.97 and 100
        // sin 200 = -34.20.
        const double a = (200.0 - 72.0 * k) * std::acos(-1.0) / 180.0;
        EXPECT_NEAR(SEASTS(14 + 2 * k), 100.0 * std::cos(a), 1e-4) << k;
        EXPECT_NEAR(SEASTS(15 + 2 * k), 100.0 * std::sin(a), 1e-4) << k;
    }
    EXPECT_NEAR(SEASTS(14), -93.97f, 0.005f);
    EXPECT_NEAR(SEASTS(15), -34.20f, 0.005f);
    EXPECT_EQ(SEASTS(24), 7.5f);
    EXPECT_EQ(MEMBER_STATE.NOSTRETCH, -1);
}

TEST_F(TimeSeaInputTest, CurrentTablePositionAndUndefinedTable) {
    CURRENT_PROFILE_TABLE.NTABLES = 2;
    CURRENT_PROFILE_TABLE.NUMBER(1) = 3.0f;
    CURRENT_PROFILE_TABLE.NUMBER(2) = 7.0f;
    SEA_CARD_MODULES.LOASIM1(4) = 7.0f;
    ASSERT_EQ(sprs81(), 0);
    // SEASTS(8) and ICUR hold the position of the table, not its number: table 7 is the second one
    // defined.
    EXPECT_EQ(SEASTS(8), 2.0f);
    EXPECT_EQ(SEA_STEP_STATE.ICUR, 2);
    SEA_CARD_MODULES.LOASIM1(4) = 9.0f;
    EXPECT_EQ(sprs81(), -1);
    // When no table matches, the word keeps the number from the card instead of a position.
    EXPECT_EQ(SEASTS(8), 9.0f);
    CURRENT_PROFILE_TABLE.NTABLES = 0;
    SEA_CARD_MODULES.LOASIM1(4) = 3.0f;
    EXPECT_EQ(sprs81(), -1);  // no CRNT card at all
    const auto lines = listing();
    const long at = find_line(lines, "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER ON LOASIM CARD");
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at - 1], "");
    // Both refused calls write the message, the one with an unknown number and the one with no
    // tables.
    EXPECT_EQ(count_lines(lines, "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER ON LOASIM CARD"), 2);
}

TEST_F(TimeSeaInputTest, MemberHistoriesSelectedForMemcon3) {
    MEMBER_CARD_COUNTS.MPRT = 3;
    // With MEMCON 3, column 6 is turned into a plain 0 or 1 selection: 2.0 and 0.95 both become 1,
    // and 0 stays 0.
    MEMBER_PRINT_TABLE.XMPRT(1, 6) = 2.0f;
    MEMBER_PRINT_TABLE.XMPRT(2, 6) = 0.0f;
    MEMBER_PRINT_TABLE.XMPRT(3, 6) = 0.95f;
    SEA_CARD_MODULES.LOASIM1(7) = 3.0f;
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(1, 6), 1.0f);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(2, 6), 0.0f);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(3, 6), 1.0f);
}

TEST_F(TimeSeaInputTest, MeasuredSeaFillsTheFirstRow) {
    seasim({});
    // Clears the SEASIM baseline from SetUp, so the sea values checked below have to come from
    // SEAIN_FFT_STATE.
    FREQUENCY_SEA_PARAMETERS.SEASIM.fill(0.0f);
    SEAIN_FFT_STATE.MEASURED_SEA = -1;
    SEAIN_FFT_STATE.HS = 3.5f;
    SEAIN_FFT_STATE.TZ = 7.25f;
    SEAIN_FFT_STATE.DT = 0.5f;
    SEAIN_FFT_STATE.NEXP = 9;
    ASSERT_EQ(sprs81(), 0);
    EXPECT_EQ(row().R4(1, 19), 3.5f);
    EXPECT_EQ(row().R4(1, 20), 7.25f);
    EXPECT_EQ(row().I(1, 12), 1);
    // The direction still comes from LOASIM value 5, although the sea itself is measured.
    EXPECT_EQ(row().R4(1, 3), 15.0f);
    // Word 8 is TCUT, and 1.0 is twice the dt of 0.5, the grid path's rule dt = TCUT / 2 turned
    // round.
    EXPECT_EQ(SEASIM_PARAMETERS(8), 1.0f);
    EXPECT_EQ(SEAIN_FFT_STATE.DT, 0.5f);
    EXPECT_EQ(SEAIN_FFT_STATE.NEXP, 9);
    // The LOASIM length still applies, divided by the measured dt: 200 / 0.5 = 400. DT and NEXP
    // themselves are kept as supplied.
    EXPECT_EQ(SEAIN_FFT_STATE.LOAD_FFT_STEPS, 400);
    EXPECT_EQ(SEASTS(14), 0.0f);  // the grid and spectrum steps are skipped
}

TEST_F(TimeSeaInputTest, TracesAtPrintLevelsThreeToFive) {
    FREQUENCY_SEA_PARAMETERS.GRID(1) = 100.0f;
    FREQUENCY_SEA_PARAMETERS.FRQ(1) = 2.0f;
    FREQUENCY_SEA_PARAMETERS.AMP(1) = 1.5f;
    // Level 5 prints the input and output tables; level 3 prints just the entering and leaving
    // lines. Both calls write to the same listing, so their order here is the order of the
    // expected text.
    LISTING_CONTROL.PRINT_LEVEL = 5;
    ASSERT_EQ(sprs81(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 3;
    ASSERT_EQ(sprs81(), 0);
    // FRQ and AMP hold values on input, yet WAVFRQ and WAVAMP stay zero on output because the
    // baseline type 2 is not the user spectrum, type 3. The XYCORN line shows words 14 to 23 of
    // SEASTS, the five corner pairs.
    const std::vector<std::string> expected = {
        "",
        " ENTERING SUBROUTINE SPRS81",
        "    WITH COMMON INPUT PARAMETERS:",
        "    SEASIM:     0.0000     1.0000     2.0000     1.0000    30.0000   600.0000 12345.7002     2.0000",
        "    SPECTR:     1.0000    12.0000    11.0000     0.0000     0.0000     0.0000     0.0000",
        "    ERG:        0.0000     0.0000     0.0000     0.0000     0.0000",
        "    GRID:     100.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "    FRQ:        2.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000",
        "    AMP:        1.5000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "    LOAsim:   100.0000   200.0000     0.2500     0.0000    15.0000     0.0000     0.0000",
        " LEAVING SUBROUTINE SPRS81",
        "    WITH COMMON OUTPUT PARAMETERS:",
        "    SEASTS:    15.0000   100.0000     0.0000     0.0000   200.0000   800.0000     0.2500     0.0000     0.0000     0.0000",
        "    XYCORN:   -93.9693   -34.2020   -61.5662    78.8011    55.9193    82.9038    96.1262   -27.5637     3.4899   -99.9391",
        "    WAVFRQ:     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000",
        "    WAVAMP:     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "",
        " ENTERING SUBROUTINE SPRS81",
        " LEAVING SUBROUTINE SPRS81",
    };
    std::vector<std::string> lines = listing();
    // The listing starts with the fixture's own records; compare from the first trace.
    const long at = find_line(lines, " ENTERING SUBROUTINE SPRS81");
    // The heading must not be the first line, because the erase below steps back one line to keep
    // the blank line before it.
    ASSERT_GT(at, 0);
    lines.erase(lines.begin(), lines.begin() + at - 1);
    EXPECT_EQ(lines, expected);
}

}  // namespace
