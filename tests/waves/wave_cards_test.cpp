// SEA and SEAO cards and the table of distinct deterministic waves.
#include <gtest/gtest.h>

#include <vector>

#include "frame/current_profile_table.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/wave_cards.hpp"

namespace {

using namespace tuvel;

// Passes SEA and SEAO cards of both layouts to the store routines, checks the columns they leave
// in WAVE_INPUT_LIST, and then checks the table of distinct waves that BUILD_WAVE_TABLE makes from
// them. A card is a row of 20 fields filled from field 1 upwards, the rest staying 0; sea1 puts
// the combined code in field 1, while sea2 leaves 0 there. The build writes each sea state's wave
// row into column 1 of SEA_STATE_LIST. The lists, counters and table are globals that outlive a
// build, so tests that build again call RESET_WAVE_TABLE first.
Table1<float, 20> card(std::initializer_list<float> values) {
    Table1<float, 20> v{};
    long j = 0;
    for (float x : values) v(++j) = x;
    return v;
}

class WaveCards : public ::testing::Test {
protected:
    void SetUp() override {
        WAVE_INPUT_LIST.COL.w.fill(0);
        SEA_STATE_LIST.COL.w.fill(0);
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        // The value -1 holds while the wave numbers on the cards are distinct; a repeated number
        // turns it to 0.
        WAVE_NUMBERS_GIVEN = -1;
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        // Cleared separately because RESET_WAVE_TABLE leaves the carried marker and flag alone, as
        // the carry-over test shows.
        WAVE_TABLE_CARRY = WaveTableCarryBlock{};
        RESET_WAVE_TABLE();
    }
    // Second layout: wave number, theory, H, T, phase, time, increment, signed steps.
    static void sea2(int n, float w, float code, float H, float T, float phase = 0, float time = 0, float incr = 0,
                     float steps = -1) {
        SEA_CARD_STORE(n, card({0.0f, w, code, H, T, phase, time, incr, steps}));
    }
    // First layout: combined code, current table, H, T, phase, time, increment, signed steps, heading.
    static void sea1(int n, float combined, float H, float T, float heading = 0, float steps = -1) {
        SEA_CARD_STORE(n, card({combined, 0.0f, H, T, 0.0f, 0.0f, 10.0f, steps, heading}));
    }
    // Returns the position of the sea card the SEAO card was applied to, or 0 if it matched none.
    // The start value -1 would reveal a call that never set it.
    static int seao(int m, float key, float heading, float kin = 1.0f) {
        int position = -1;
        SEAO_CARD_STORE(m, card({key, heading, kin}), position);
        return position;
    }
    static const auto& in() { return WAVE_INPUT_LIST.COL; }
};

// The tens of the combined code give the buoyancy setting and the remainder the theory, fraction
// included: 16.05 splits into 1 and 6.05, 29 into 2 and 9.
TEST_F(WaveCards, FirstLayoutSplitsTheCombinedCode) {
    struct Case { float field1; float theory; int buoyancy; };
    const Case cases[] = {{11.0f, 1.0f, 1}, {16.05f, 6.05f, 1}, {5.0f, 5.0f, 0}, {29.0f, 9.0f, 2}};
    int n = 0;
    for (const Case& c : cases) {
        sea1(++n, c.field1, 3.0f, 10.0f, 45.0f);
        SCOPED_TRACE(c.field1);
        EXPECT_NEAR(in().R4(n, 19), c.theory, 1e-5);
        EXPECT_EQ(in().I(n, 6), c.buoyancy);
        EXPECT_EQ(in().R4(n, 9), 1.0f);
        EXPECT_EQ(in().R4(n, 8), 1.0f);
        EXPECT_EQ(in().I(n, 7), -1);
        // First-layout cards carry no wave number, so the card's position is stored with a minus
        // sign. This keeps it apart from the positive numbers of second-layout cards.
        EXPECT_EQ(in().I(n, 10), -n);
        EXPECT_EQ(in().R4(n, 11), 45.0f);
        EXPECT_EQ(in().R4(n, 17), 3.0f);
    }
    EXPECT_EQ(WAVE_LIST_COUNTERS.NSEA, 4);
}

// The sign of the step count selects the stepping and column 12 keeps its size. Negative steps the
// phase from phase + 360 time/T: 0 + 360*3/12 = 90 degrees. Positive steps the time from time + T
// phase/360: 1 + 12*90/360 = 4 s.
TEST_F(WaveCards, SignedStepCountChoosesPhaseOrTimeStepping) {
    struct Case { float steps, phase, T, time; int kind; float initial; int n; };
    const Case cases[] = {
        {-36, 0, 10, 0, 1, 0.0f, 36},
        {+20, 90, 12, 1, 2, 4.0f, 20},
        {-12, 0, 12, 3, 1, 90.0f, 12},
        {0.4f, 30, 12, 2, 0, 0.0f, 0},   // rounds to 0: no stepping, not the previous card's
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        sea2(n, static_cast<float>(n), 1.0f, 2.0f, c.T, c.phase, c.time, 10.0f, c.steps);
        SCOPED_TRACE(n);
        EXPECT_EQ(in().I(n, 15), c.kind);
        EXPECT_FLOAT_EQ(in().R4(n, 14), c.initial);
        EXPECT_EQ(in().I(n, 12), c.n);
        EXPECT_EQ(in().R4(n, 13), 10.0f);
    }
}

TEST_F(WaveCards, RepeatedWaveNumberRenumbersAllCardsAndSeaoFollowsCardOrder) {
    sea1(1, 1.0f, 1, 5);
    sea2(2, 5, 1, 1, 5);
    EXPECT_EQ(in().I(2, 10), 5);
    // The second 5 makes the numbers ambiguous, so every card stored so far, the first-layout one
    // included, is renumbered by its position.
    sea2(3, 5, 1, 1, 5);
    EXPECT_EQ(WAVE_NUMBERS_GIVEN, 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(in().I(k, 10), k);
    // Once numbering has fallen back to card order, a fresh number such as 77 is ignored too and
    // the card gets 4.
    sea2(4, 77, 1, 1, 5);
    EXPECT_EQ(in().I(4, 10), 4);
    // From now on the m-th SEAO card applies to the m-th wave, whatever its field 1 says.
    EXPECT_EQ(seao(1, 3.0f, 11.0f), 1);
    EXPECT_EQ(seao(2, 1.0f, 22.0f), 2);
    EXPECT_EQ(in().R4(1, 11), 11.0f);
    EXPECT_EQ(in().R4(2, 11), 22.0f);
}

// A single 0 is kept as an ordinary wave number. Only a second 0 counts as a repeat and switches
// all cards to their positions.
TEST_F(WaveCards, WaveNumberZero) {
    sea2(1, 0, 1, 1, 5);
    EXPECT_EQ(in().I(1, 10), 0);
    EXPECT_EQ(WAVE_NUMBERS_GIVEN, -1);
    sea2(2, 0, 1, 1, 5);
    EXPECT_EQ(WAVE_NUMBERS_GIVEN, 0);
    EXPECT_EQ(in().I(1, 10), 1);
    EXPECT_EQ(in().I(2, 10), 2);
}

TEST_F(WaveCards, SeaoKeysAgainstFirstLayoutWaveNumbers) {
    sea1(1, 1.0f, 1, 5);
    sea1(2, 1.0f, 1, 5);
    // Key 2 finds nothing, because the second first-layout card is stored as -2. The heading stays
    // untouched until a card with key -2 arrives.
    EXPECT_EQ(seao(1, 2.0f, 30.0f), 0);
    EXPECT_EQ(in().R4(2, 11), 0.0f);
    EXPECT_EQ(seao(2, -2.0f, 30.0f), 2);
    EXPECT_EQ(in().R4(2, 11), 30.0f);
    EXPECT_EQ(seao(3, -2.0f, 60.0f), 2);   // a later card overwrites
    EXPECT_EQ(in().R4(2, 11), 60.0f);
}

TEST_F(WaveCards, SeaoStoresItsFieldsAndDefaultsTheFactors) {
    sea2(1, 7, 1, 1, 5);
    int position = 0;
    // Fields 7 to 12 land in reverse order in columns 6 down to 1. The two factors, fields 3 and
    // 5, fall back to 1.0 when they are zero or negative.
    SEAO_CARD_STORE(1, card({7, 15, 0, 2.6f, -2, 1.4f, 1, 6, 3, 1, 4.5f, 12.5f}), position);
    ASSERT_EQ(position, 1);
    EXPECT_EQ(in().R4(1, 11), 15.0f);
    EXPECT_EQ(in().R4(1, 9), 1.0f);    // 0 -> 1.0
    EXPECT_EQ(in().I(1, 18), 3);       // 2.6 rounded
    EXPECT_EQ(in().R4(1, 8), 1.0f);    // -2 -> 1.0
    EXPECT_EQ(in().I(1, 7), 1);
    EXPECT_EQ(in().I(1, 6), 1);
    EXPECT_EQ(in().I(1, 5), 6);
    EXPECT_EQ(in().I(1, 4), 3);
    EXPECT_EQ(in().I(1, 3), 1);
    EXPECT_EQ(in().I(1, 2), 5);        // 4.5 rounded half away from zero
    EXPECT_EQ(in().R4(1, 1), 12.5f);
}

TEST_F(WaveCards, StreamFunctionOrderAndSharedRows) {
    sea2(1, 1, 6.0f, 3, 9);
    sea2(2, 2, 6.08f, 3, 9);
    sea2(3, 3, 6.12f, 3, 9);
    sea2(4, 4, 1.1f, 3, 9);
    int status = 0;
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(status, 0);
    const auto& t = DETERMINISTIC_WAVE_TABLE;
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 3);
    EXPECT_FLOAT_EQ(t.WAVE(1, 1), 6.08f);
    EXPECT_FLOAT_EQ(t.WAVE(2, 1), 6.12f);
    EXPECT_EQ(t.WAVE(3, 1), 1.0f);
    const int rows[] = {1, 1, 2, 3};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(SEA_STATE_LIST.COL.I(i, 1), rows[i - 1]);
    for (int c = 5; c <= 8; ++c) EXPECT_EQ(t.WAVE(1, c), 9.0f);
    EXPECT_EQ(t.WAVE(1, 4), 3.0f);
}

// Two waves that differ only in heading share a row while there is no current table. With one
// table the heading matters to the wave, and the same cards give two rows.
TEST_F(WaveCards, HeadingsSplitRowsOnlyWithCurrentTables) {
    sea1(1, 1.0f, 3, 9, 0.0f);
    sea1(2, 1.0f, 3, 9, 90.0f);
    int status = 0;
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 1);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 10), 0.0f);

    CURRENT_PROFILE_TABLE.NTABLES = 1;
    RESET_WAVE_TABLE();
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 2);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(2, 1), 2);

    // No current interaction (-1): heading and current do not enter the comparison.
    SEA_STATE_LIST.COL.I(1, 21) = -1;
    SEA_STATE_LIST.COL.I(2, 21) = -1;
    RESET_WAVE_TABLE();
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 1);
    EXPECT_EQ(status, 0);
}

TEST_F(WaveCards, MarkerAndFlagCarryOverFromTheLastSeaStateWithInteraction) {
    sea2(1, 1, 1, 3, 9);
    WAVE_INPUT_LIST.COL.set_R4(1, 1, 12.0f);   // code 2 after the tens: apparent period given
    SEA_STATE_LIST.COL.I(1, 22) = 1;
    // The height of 4 against 3 forces a second row; without it both sea states would share row 1
    // and the carried values could not be seen.
    sea2(2, 2, 1, 4, 9);
    SEA_STATE_LIST.COL.I(2, 21) = -1;
    int status = 0;
    BUILD_WAVE_TABLE(status);
    const auto& t = DETERMINISTIC_WAVE_TABLE;
    EXPECT_EQ(t.PERIOD_FLAG(2), 1);
    EXPECT_EQ(t.ACTUAL_PERIOD_MARKER(2), 1.0f);

    // A later call starting with a sea state without interaction keeps them too.
    WAVE_INPUT_LIST.COL.w.fill(0);
    SEA_STATE_LIST.COL.w.fill(0);
    // The lists and the count are cleared by hand, but WAVE_TABLE_CARRY is not: it is the source
    // of the values expected below.
    WAVE_LIST_COUNTERS.NSEA = 0;
    sea2(1, 1, 1, 5, 9);
    SEA_STATE_LIST.COL.I(1, 21) = -1;
    RESET_WAVE_TABLE();
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(t.PERIOD_FLAG(1), 1);
    EXPECT_EQ(t.ACTUAL_PERIOD_MARKER(1), 1.0f);
}

TEST_F(WaveCards, FullWaveTableFails) {
    // Number and height both change with n, so no two cards can share a row and the last one finds
    // the table full. Its row number stays 0.
    for (int n = 1; n <= MAX_DISTINCT_WAVES + 1; ++n) sea2(n, static_cast<float>(n), 1, static_cast<float>(n), 9);
    int status = 0;
    BUILD_WAVE_TABLE(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, MAX_DISTINCT_WAVES);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(MAX_DISTINCT_WAVES + 1, 1), 0);
}

TEST_F(WaveCards, ResetAndClear) {
    sea2(1, 1, 1, 3, 9);
    int status = 0;
    BUILD_WAVE_TABLE(status);
    RESET_WAVE_TABLE();
    const auto& t = DETERMINISTIC_WAVE_TABLE;
    EXPECT_EQ(WAVE_LIST_COUNTERS.NWAVES, 0);
    EXPECT_EQ(t.WAVE(1, 4), 0.0f);
    // Reset marks unused rows with -1 in flag and marker but with 0 in the wave columns; the last
    // row is read to show that the whole table is covered.
    EXPECT_EQ(t.PERIOD_FLAG(MAX_DISTINCT_WAVES), -1);
    EXPECT_EQ(t.ACTUAL_PERIOD_MARKER(1), -1.0f);
    SEA_STATE_LIST.COL.I(MAX_SEA_STATES, 26) = 5;
    CLEAR_SEA_STATE_LIST();
    EXPECT_EQ(SEA_STATE_LIST.COL.I(MAX_SEA_STATES, 26), 0);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(1, 1), 0);
}

// A card number beyond the list must change nothing: the sea state count stays 0 and the SEAO card
// reports position 0.
TEST_F(WaveCards, CardNumbersOutsideTheListAreNotStored) {
    sea2(MAX_SEA_CARDS + 1, 1, 1, 3, 9);
    EXPECT_EQ(WAVE_LIST_COUNTERS.NSEA, 0);
    EXPECT_EQ(seao(MAX_SEA_CARDS + 1, 1, 3), 0);
}

}  // namespace
