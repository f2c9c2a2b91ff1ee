// Frequency-domain sea input: the sea states, the frequency and amplitude tables, the spectrum of
// the spectral method and the member-print selection codes from the SEAF, FRQ, AMP, SPECTR and
// MPRT cards, with its traces and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "state/sea/frequency_sea_data.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/sea_input.hpp"
#include "state/run/simulation_control.hpp"
#include "postread_fixture.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

// Divided by a period it gives the angular frequency: period 20 gives about 0.314.
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Starts each test from one valid set of cards, which the test then changes before it runs SPRF81
// through sprf81(). The helpers write straight into the card tables, with indices from 1, so no
// card text is read.
class FrequencySeaInputTest : public PostReadTest {
protected:
    void SetUp() override {
        PostReadTest::SetUp();
        RUN_CONTROL.LOADFS = 2;
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        SEA_CARD_MODULES = SeaCardModulesBlock{};
        // These tables are globals of their own and not members of the blocks reset above, so each
        // is cleared by itself.
        SEASTF.fill(0.0f);
        WAVGEN_freq.fill(0.0f);
        WAVFRQ.fill(0.0f);
        WAVAMP.fill(0.0f);
        STEPS_PER_SEA_STATE = 0;
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        LISTING_CONTROL.LINES_PER_PAGE = 1000000;   // no page header inside a trace
        // One heading of 30 degrees, spectral method, Pierson-Moskowitz HS 4 TZ 8, periods 20 to 5.
        seaf({1.0f, 0.0f, 30.0f});
        spectr({0.0f, 4.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
        frq({3.0f, 20.0f, 5.0f});
    }
    // Each call adds a row. The values are the method, the current table number and the heading.
    // After CARD_COUNTS.SEAF is set to 0 the next call writes row 1 again.
    static void seaf(std::initializer_list<float> v) {
        const long i = ++CARD_COUNTS.SEAF;
        long j = 0;
        for (float x : v) FREQUENCY_SEA_PARAMETERS.SEAFRQ(i, ++j) = x;
    }
    // Row 1 is written each time and the count set to 1, so a second call replaces the card
    // instead of adding one. Value 8 is the spectrum type.
    static void spectr(std::initializer_list<float> v) {
        long j = 0;
        for (float x : v) SEA_CARD_MODULES.SPECTR(1, ++j) = x;
        SEA_CARD_MODULES.NSPECTR = 1;
    }
    // The table is cleared first, so a shorter list leaves no periods of an earlier one behind.
    // Value 1 is the number of frequencies, values 2 and 3 the first and last period, and the
    // listed periods follow from value 4.
    static void frq(std::initializer_list<float> v) {
        FREQUENCY_SEA_PARAMETERS.FRQ.fill(0.0f);
        long j = 0;
        for (float x : v) FREQUENCY_SEA_PARAMETERS.FRQ(++j) = x;
    }
    // Unlike frq this does not clear the table, so values beyond the given ones stay as they were.
    static void amp(std::initializer_list<float> v) {
        long j = 0;
        for (float x : v) FREQUENCY_SEA_PARAMETERS.AMP(++j) = x;
    }
    // The order counts, because a sea state stores the position of its table and not the number:
    // after crnt({3, 7}) table 7 is position 2.
    static void crnt(std::initializer_list<float> numbers) {
        for (float n : numbers) CURRENT_PROFILE_TABLE.NUMBER(++CURRENT_PROFILE_TABLE.NTABLES) = n;
    }
    // Word 1 gets 100 + k, which tells the rows apart in a trace: the first row prints as
    // 101.0000. Words 6 and 7 are the selection that the routine turns into a code.
    static int mprt(float sea_state, float frequency) {
        const long k = ++MEMBER_CARD_COUNTS.MPRT;
        MEMBER_PRINT_TABLE.XMPRT(k, 1) = 100.0f + static_cast<float>(k);
        MEMBER_PRINT_TABLE.XMPRT(k, 6) = sea_state;
        MEMBER_PRINT_TABLE.XMPRT(k, 7) = frequency;
        return static_cast<int>(k);
    }
    static int sprf81() {
        int status = 0;
        SPRF81(status);
        return status;
    }
    // The listing from the first line of the routine's own output (the line before text).
    std::vector<std::string> listing_from(const std::string& text) {
        std::vector<std::string> lines = listing();
        const long at = find_line(lines, text);
        // Without this check a missing text, with its negative index, would return the whole
        // listing instead of an empty one.
        if (at < 0) return {};
        // One step back keeps the blank line written before the text; max holds the start at 0 if
        // the text is the very first line.
        lines.erase(lines.begin(), lines.begin() + std::max(at - 1, 0L));
        return lines;
    }
};

// WAVFRQ words 1 to 3 take the count and the two range limits as frequencies, and the frequencies
// themselves start at word 4.
TEST_F(FrequencySeaInputTest, FrequenciesFromPeriodRangesAndListedPeriods) {
    struct Case {
        const char* what;
        std::vector<float> frq;           // FRQ values 1, 2, 3, listed periods
        std::vector<double> periods;      // expected: one period per frequency (0: frequency 0)
        double word2, word3;              // expected 2 pi / first and last period (0 when not given)
    };
    // Frequencies are spaced evenly only if the first period is longer than the last. For 20 to 5
    // with three values, 1/T runs 0.05, 0.125, 0.2, so the middle period is 8 and not 12.5. In the
    // other rows the listed periods are taken in their given order.
    const Case cases[] = {
        {"range, longest first: even in frequency", {3, 20, 5}, {20, 8, 5}, TWO_PI / 20, TWO_PI / 5},
        {"range, shortest first: the listed periods", {3, 5, 20, 5, 12.5, 20}, {5, 12.5, 20}, TWO_PI / 5, TWO_PI / 20},
        {"equal first and last: the listed periods", {2, 10, 10, 10, 5}, {10, 5}, TWO_PI / 10, TWO_PI / 10},
        {"no range: the listed periods", {2, 0, 0, 10, 5}, {10, 5}, 0, 0},
        {"NOMG 2.95 counts as 3", {2.95f, 0, 0, 4, 8, 12}, {4, 8, 12}, 0, 0},
        {"a listed period not given gives 0", {3, 0, 0, 10, 0.5e-6f, 5}, {10, 0, 5}, 0, 0},
        {"a single frequency of a range is the first", {1, 20, 5}, {20}, TWO_PI / 20, TWO_PI / 5},
        {"a negative count is none", {-2, 0, 0, 10, 5}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FREQUENCY_SEA_PARAMETERS.FRQ.fill(0.0f);
        for (std::size_t j = 0; j < c.frq.size(); ++j) FREQUENCY_SEA_PARAMETERS.FRQ(static_cast<long>(j + 1)) = c.frq[j];
        // The value -9 in each word lets the zero check below prove that the routine clears the
        // unused part of the table itself.
        WAVFRQ.fill(-9.0f);
        ASSERT_EQ(sprf81(), 0);
        // Word 1 keeps the count as written on the card, such as 2.95 or -2, not the whole number
        // used for the loop.
        EXPECT_EQ(WAVFRQ(1), c.frq[0]);
        EXPECT_NEAR(WAVFRQ(2), c.word2, 1e-6);
        EXPECT_NEAR(WAVFRQ(3), c.word3, 1e-6);
        const long n = static_cast<long>(c.periods.size());
        for (long k = 1; k <= n; ++k) {
            const double T = c.periods[static_cast<std::size_t>(k - 1)];
            EXPECT_NEAR(WAVFRQ(3 + k), T > 0 ? TWO_PI / T : 0.0, 2e-6) << k;
            // Method 1 on the SEAF card gives amplitude 1, even where the frequency is 0 because
            // its period was not given.
            EXPECT_EQ(WAVAMP(k), 1.0f);
        }
        // Three leading words and n frequencies make n + 4 the first unused word.
        for (long w = n + 4; w <= WAVFRQ.size(); ++w) ASSERT_EQ(WAVFRQ(w), 0.0f) << w;
        EXPECT_EQ(WAVAMP(n + 1), 0.0f);
        // With a single sea state the number of steps equals the number of frequencies.
        EXPECT_EQ(STEPS_PER_SEA_STATE, n);
    }
}

// Checks both sides of the limit: 197 frequencies are refused, 196 are accepted.
TEST_F(FrequencySeaInputTest, TooManyFrequenciesAreRefusedWithoutWritingPastTheTable) {
    frq({197.0f, 0.0f, 0.0f});
    for (long j = 4; j <= FRQ_ROOM; ++j) FREQUENCY_SEA_PARAMETERS.FRQ(j) = 10.0f;
    EXPECT_EQ(sprf81(), -1);
    // The refusal is complete. Not even the first 196 frequencies are stored, and the amplitudes
    // and the step count stay 0.
    for (long w = 4; w <= WAVFRQ.size(); ++w) ASSERT_EQ(WAVFRQ(w), 0.0f) << w;
    EXPECT_EQ(WAVAMP(1), 0.0f);
    EXPECT_EQ(STEPS_PER_SEA_STATE, 0);
    EXPECT_EQ(count_lines(listing(), " *** ERROR: WAVFRQ exceeds its limit of 196, index 197"), 1);
    // listing() has closed unit 6, so it must be open again before the second run writes to it.
    open_listing();

    // 196 frequencies fill both tables to their last word.
    frq({196.0f, 0.0f, 0.0f});
    for (long j = 4; j <= FRQ_ROOM; ++j) FREQUENCY_SEA_PARAMETERS.FRQ(j) = 10.0f;
    EXPECT_EQ(sprf81(), 0);
    // The last frequency goes to word 3 + 196 = 199, while its amplitude goes to word 196, as
    // WAVAMP has no leading words.
    EXPECT_NEAR(WAVFRQ(FRQ_ROOM), TWO_PI / 10, 1e-6);
    EXPECT_EQ(WAVAMP(AMP_ROOM), 1.0f);
}

TEST_F(FrequencySeaInputTest, SeaStatesWithCurrentTables) {
    // Drops the card that SetUp added, so the four cards below become rows 1 to 4.
    CARD_COUNTS.SEAF = 0;
    seaf({1.0f, 0.0f, 0.0f});
    seaf({1.0f, 7.0f, 45.0f});
    seaf({1.0f, 9.0f, 90.0f});
    seaf({1.0f, 3.0f, -30.0f});
    crnt({3.0f, 7.0f});
    frq({2.95f, 20.0f, 5.0f});
    SEASTF(100, 5) = 1.0f;
    SEASTF(101, 5) = 1.0f;
    EXPECT_EQ(sprf81(), -1);
    EXPECT_EQ(NUMBER_OF_SEA_STATES, 4);
    // Positions in the CRNT list {3, 7}: table 7 gives 2 and table 3 gives 1. Number 0 stays 0
    // without an error, and 9, which has no CRNT card, is stored unchanged.
    const float col3[] = {0.0f, 2.0f, 9.0f, 1.0f};
    const float col8[] = {0.0f, 45.0f, 90.0f, -30.0f};
    for (long i = 1; i <= 4; ++i) {
        EXPECT_EQ(SEASTF(i, 3), col3[i - 1]) << i;
        // Word 7 holds the count as written, so a reader of SEASTF has to round it: the step count
        // uses 3 for 2.95.
        EXPECT_EQ(SEASTF(i, 7), 2.95f) << i;
        EXPECT_EQ(SEASTF(i, 8), col8[i - 1]) << i;
        for (long j : {1L, 2L, 4L, 5L, 6L}) EXPECT_EQ(SEASTF(i, j), 0.0f);
    }
    EXPECT_EQ(SEASTF(100, 5), 0.0f);
    EXPECT_EQ(SEASTF(101, 5), 1.0f);   // only the first 100 rows are cleared
    // 4 sea states times 3 frequencies. The sea state with the undefined table is counted too.
    EXPECT_EQ(STEPS_PER_SEA_STATE, 12);
    // The error does not stop the rest: frequencies and amplitudes are made.
    EXPECT_NEAR(WAVFRQ(6), TWO_PI / 5, 1e-6);
    EXPECT_EQ(WAVAMP(3), 1.0f);
    const auto lines = listing();
    // The number in the message is the row of the SEAF card, 3, and not the missing table number,
    // 9.
    const long at = find_line(lines, "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER    3TH CARD *SEAFRQ *");
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
    EXPECT_EQ(count_lines(lines, "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER    3TH CARD *SEAFRQ *"), 1);
}

// An empty CRNT list must not match by accident: table number 1 is an error here although position
// 1 would look valid.
TEST_F(FrequencySeaInputTest, CurrentTableWithoutAnyCrntCardIsUndefined) {
    FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 2) = 1.0f;
    EXPECT_EQ(sprf81(), -1);
    // The number stays in the table after the failed lookup, so only the status tells it from a
    // valid position 1.
    EXPECT_EQ(SEASTF(1, 3), 1.0f);
    EXPECT_EQ(count_lines(listing(), "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER    1TH CARD *SEAFRQ *"), 1);
}

TEST_F(FrequencySeaInputTest, SpectrumOfTheSpectralMethod) {
    struct Case {
        std::vector<float> spectr;   // SPECTR values 1 to 8
        float words[6];              // expected WAVGEN_freq words 3, 8, 9, 10, 11, 12, 13 without 3
        float ispect;
    };
    // The defaults replace shape values of 0 for type 2 only. Type 1 leaves such zeros in place,
    // so a zero in words 10 to 13 is normal there.
    const Case cases[] = {
        // JONSWAP with blank shape values: the defaults.
        {{0, 6, 10, 0, 0, 0, 0, 2}, {6, 10, 0.07f, 0.09f, 0.0081f, 3.3f}, 2},
        // JONSWAP as given; 2.3 is read as 2.
        {{0, 6, 10, 0.05f, 0.1f, 0.01f, 2.0f, 2.3f}, {6, 10, 0.05f, 0.1f, 0.01f, 2.0f}, 2.3f},
        // Pierson-Moskowitz: the shape values stay as given.
        {{0, 4, 8, 0, 0, 0, 0, 0.95f}, {4, 8, 0, 0, 0, 0}, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ispect);
        SEA_CARD_MODULES.SPECTR.fill(0.0f);
        for (std::size_t j = 0; j < c.spectr.size(); ++j) SEA_CARD_MODULES.SPECTR(1, static_cast<long>(j + 1)) = c.spectr[j];
        // Preset to 7 so that the 0 expected below shows a reset by the routine and not a value
        // left from SetUp.
        WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 7.0f;
        WAVGEN_freq.fill(0.0f);
        ASSERT_EQ(sprf81(), 0);
        EXPECT_EQ(RUN_CONTROL.LINMET, 1);
        // The type is stored as given, 2.3 in the second case, though it selects spectrum 2.
        EXPECT_EQ(WAVGEN_freq(3), c.ispect);
        // SPECTR value j goes to word j + 6: the wave height, value 2, to word 8, and the last
        // shape value, 7, to word 13.
        const long words[6] = {8, 9, 10, 11, 12, 13};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(WAVGEN_freq(words[k]), c.words[k]) << words[k];
        EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 0.0f);
        for (long k = 1; k <= 3; ++k) EXPECT_EQ(WAVAMP(k), 1.0f);
    }
}

TEST_F(FrequencySeaInputTest, LinearisationMethodAndAmplitudes) {
    struct Case {
        float method;
        int linmet;
        float amp1, amp2, amp3, allowance;
    };
    // Method 2 halves the AMP heights 4, 8 and 6 to 2, 4 and 3 and takes the largest, 4, as the
    // allowance. Method 1 ignores them and uses 1, and method 3 leaves 0. The method is cut after
    // adding 0.1, so 0.95 counts as 1, and 1.85 gives 1.95 and so 1 as well.
    const Case cases[] = {
        {0.95f, 1, 1.0f, 1.0f, 1.0f, 0.0f},
        {2.0f, 2, 2.0f, 4.0f, 3.0f, 4.0f},
        {1.85f, 1, 1.0f, 1.0f, 1.0f, 0.0f},
        {3.0f, 3, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    amp({4.0f, 8.0f, 6.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 1) = c.method;
        WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 7.0f;
        ASSERT_EQ(sprf81(), 0);
        EXPECT_EQ(RUN_CONTROL.LINMET, c.linmet);
        EXPECT_EQ(WAVAMP(1), c.amp1);
        EXPECT_EQ(WAVAMP(2), c.amp2);
        EXPECT_EQ(WAVAMP(3), c.amp3);
        // SetUp asks for three frequencies, so the fourth amplitude stays 0 for each method.
        EXPECT_EQ(WAVAMP(4), 0.0f);
        EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, c.allowance);
    }
    // Wave heights below 0 leave the allowance at 0.
    FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 1) = 2.0f;
    amp({-4.0f, -2.0f, -6.0f});
    ASSERT_EQ(sprf81(), 0);
    // The negative amplitude itself is stored, -2 / 2 = -1; only the allowance stops at 0.
    EXPECT_EQ(WAVAMP(2), -1.0f);
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 0.0f);
}

TEST_F(FrequencySeaInputTest, MemberPrintSelectionCodes) {
    // NOMG 5 and three sea states: R = 15 regular cases, S = 3.
    seaf({1.0f, 0.0f, 45.0f});
    seaf({1.0f, 0.0f, 90.0f});
    frq({5.0f, 20.0f, 4.0f});
    struct Case {
        float K, L, expected;
    };
    // Regular cases are numbered sea state by sea state, so K = 2, L = 3 gives (2 - 1) * 5 + 3 =
    // 8. The codes after 15 stand for wider selections: 15 + 2 = 17 for sea state 2 alone, 15 + 3
    // + 1 = 19 for neither given, and 15 + 3 + 4 + 1 = 23 for frequency 4 alone. Values of 0 or
    // below count as not given.
    const Case cases[] = {
        {2, 3, 8},         // (K - 1) n + L
        {3, 5, 15},
        {1, 1, 1},
        {2, 0, 17},        // R + K
        {0, 0, 19},        // R + S + 1
        {-1, -2, 19},
        {0, 4, 23},        // R + S + L + 1
        {0.95f, 2.9f, 3},  // values + 0.1 truncated
        {4, 1, 4},         // sea state 4 does not exist: unchanged
        {1, 6, 1},         // frequency 6 does not exist: unchanged
        {4, 0, 4},
        {0, 6, 0},
    };
    // Rows are added in the order of the cases, so case k, counted from 0, is checked in row k +
    // 1.
    for (const Case& c : cases) mprt(c.K, c.L);
    ASSERT_EQ(sprf81(), 0);
    ASSERT_EQ(STEPS_PER_SEA_STATE, 15);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(static_cast<long>(k + 1), 6), cases[k].expected) << k + 1;
        // Word 7 is left alone, while word 6 is both input and result. A second run on the same
        // table would read the code as a sea state number.
        EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(static_cast<long>(k + 1), 7), cases[k].L) << k + 1;
    }
    // No sea state: nothing changes.
    CARD_COUNTS.SEAF = 0;
    // Puts a sea state number back in place of the code 8 from the first run.
    MEMBER_PRINT_TABLE.XMPRT(1, 6) = 2.0f;
    ASSERT_EQ(sprf81(), 0);
    EXPECT_EQ(NUMBER_OF_SEA_STATES, 0);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(1, 6), 2.0f);
}

TEST_F(FrequencySeaInputTest, WrongSpectrumTypeSetsNothingElse) {
    for (const float type : {3.0f, 0.0f}) {
        SCOPED_TRACE(type);
        SEA_CARD_MODULES.SPECTR(1, 8) = type;
        // Both counts are reset in each pass, so the zeros checked below show that the refused run
        // did not set them.
        NUMBER_OF_SEA_STATES = 0;
        STEPS_PER_SEA_STATE = 0;
        // The table is filled with 5 because it must come back cleared even though the type is
        // refused.
        WAVFRQ.fill(5.0f);
        // Level 3 prints the ENTERING and LEAVING lines without the parameter values, which keeps
        // the exact comparison below short.
        LISTING_CONTROL.PRINT_LEVEL = 3;
        // A new file for each type, as listing_from compares everything from the first match to
        // the end.
        fio::close_unit(6);
        open_listing();
        EXPECT_EQ(sprf81(), -1);
        EXPECT_EQ(NUMBER_OF_SEA_STATES, 0);
        EXPECT_EQ(STEPS_PER_SEA_STATE, 0);
        for (long w = 1; w <= WAVFRQ.size(); ++w) ASSERT_EQ(WAVFRQ(w), 0.0f);
        EXPECT_EQ(WAVAMP(1), 0.0f);
        char last[32];
        std::snprintf(last, sizeof last, "     BUT ARE NOW %3d", static_cast<int>(type));
        EXPECT_EQ(listing_from(" ENTERING SUBROUTINE SPRF81"),
                  (std::vector<std::string>{"", " ENTERING SUBROUTINE SPRF81", "  ***ERROR IN SUBROUTINE SPRF81:",
                                            "     ISPECT SHOULD BE EQUAL TO 1 OR 2, ", last,
                                            " LEAVING SUBROUTINE SPRF81"}));
    }
}

// 30 sea states times 33 frequencies make 990 cases, which is too many; with 32 frequencies the
// 960 cases pass.
TEST_F(FrequencySeaInputTest, TooManyRegularLoadCases) {
    CARD_COUNTS.SEAF = 0;
    for (int i = 0; i < 30; ++i) seaf({1.0f, 0.0f, 12.0f * static_cast<float>(i)});
    frq({33.0f, 20.0f, 4.0f});
    LISTING_CONTROL.PRINT_LEVEL = -1;   // error lines are never muted
    EXPECT_EQ(sprf81(), -1);
    // The product is stored even when it is refused, so a caller must go by the status and not by
    // this count.
    EXPECT_EQ(STEPS_PER_SEA_STATE, 990);
    // Word 36 is 3 + 33, the last frequency, at period 4. The tables are filled in spite of the
    // error.
    EXPECT_NEAR(WAVFRQ(36), TWO_PI / 4, 1e-6);
    const auto lines = listing();
    const long at = find_line(lines, "    *** ERROR *** NUMBER OF SEASTATES TIMES FREQUENCIES IS TOO LARGE");
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "      NSTAT= 990   NSEAST=  30   NOMG=  33");
    open_listing();

    // 960 regular cases are allowed.
    frq({32.0f, 20.0f, 4.0f});
    EXPECT_EQ(sprf81(), 0);
    EXPECT_EQ(STEPS_PER_SEA_STATE, 960);
}

TEST_F(FrequencySeaInputTest, TracesAtPrintLevelsThreeToFive) {
    crnt({5.0f});
    FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 2) = 5.0f;
    // The periods are 2 pi and pi in single precision, so the frequencies print as exactly 1.0000
    // and 2.0000.
    frq({2.0f, 0.0f, 0.0f, 6.2831855f, 3.14159274f});
    // The 1.5 shows up among the input values only; method 1 makes both amplitudes 1.
    amp({1.5f});
    mprt(1.0f, 2.0f);
    // Three runs write to one listing. Level 5 prints all values, level 3 just the two routine
    // lines, and level 2 nothing, so the expected text ends with the second run.
    LISTING_CONTROL.PRINT_LEVEL = 5;
    ASSERT_EQ(sprf81(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 3;
    ASSERT_EQ(sprf81(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 2;
    ASSERT_EQ(sprf81(), 0);
    const std::string zeros10 =
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000";
    // SEASTF word 3 is 1, the position of table 5 in the CRNT list. XMPRT word 6 is the code (1 -
    // 1) * 2 + 2 = 2. The second and third runs start from that code, which is no valid sea state
    // here and stays as it is.
    const std::vector<std::string> expected = {
        "",
        " ENTERING SUBROUTINE SPRF81",
        "    WITH COMMON INPUT PARAMETERS:",
        "    SEAFRQ:     1.0000     5.0000    30.0000",
        "    FRQ   :     2.0000     0.0000     0.0000     6.2832     3.1416     0.0000     0.0000     0.0000     0.0000     0.0000",
        zeros10,
        zeros10,
        "                0.0000     0.0000     0.0000",
        "    AMP   :     1.5000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        zeros10,
        zeros10,
        "    SPECTR:     0.0000     4.0000     8.0000     0.0000     0.0000     0.0000     0.0000",
        " LEAVING SUBROUTINE SPRF81",
        "    WITH COMMON OUTPUT PARAMETERS:",
        "    LINMET=1",
        "    SEASTF:     0.0000     0.0000     1.0000     0.0000     0.0000     0.0000     2.0000    30.0000",
        "    WAVFRQ:     2.0000     0.0000     0.0000     1.0000     2.0000",
        "    WAVAMP:     1.0000     1.0000",
        "    WAVGEN_freq:     0.0000     0.0000     1.0000     0.0000     0.0000     0.0000     0.0000     4.0000     8.0000     0.0000",
        "                0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        "    XMPRT :   101.0000     0.0000     0.0000     0.0000     0.0000     2.0000",
        "",
        " ENTERING SUBROUTINE SPRF81",
        " LEAVING SUBROUTINE SPRF81",
    };
    EXPECT_EQ(listing_from(" ENTERING SUBROUTINE SPRF81"), expected);
}

}  // namespace
