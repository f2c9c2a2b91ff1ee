// Card files of administrative data per water depth: the cards of each load type, file naming and
// opening, depth-index mode, and the name, open and write failures.
#include <string>
#include <vector>

#include "../platform/block_reset.hpp"
#include "output/admin_card_files.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "frame/geometry_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/load_time_vector.hpp"
#include "admin_cards_fixture.hpp"
#include "loads_fixture.hpp"
#include "output/admin_cards.hpp"
#include "output/load_writers.hpp"
#include "state/sea/sea_state_lists.hpp"

using namespace loads_test;
using fio_test::reset_block;

namespace {

using admin_cards_test::Card;

// Continuation lines are joined to their card here, so tests on values need not know where a card
// breaks.
std::vector<Card> read_cards(const std::string& path) { return admin_cards_test::read_back(read_lines(path)); }

std::vector<std::string> names(const std::vector<Card>& cards) {
    std::vector<std::string> n;
    for (const Card& c : cards) n.push_back(c.name);
    return n;
}

// Values are computed from k and not summed up, so no rounding error builds up along the list:
// range(0, 36, 0.5) ends at exactly 17.5.
std::vector<float> range(float first, int n, float step = 1.0f) {
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.push_back(first + static_cast<float>(k) * step);
    return v;
}
// The three leading values of a list card: its number, 0 and the form. Form 1 means that the
// values follow one by one; the time-simulation cards below use form 2, with first value, step and
// last value.
std::vector<float> head(float N, std::vector<float> rest, float form = 1.0f) {
    std::vector<float> v = {N, 0.0f, form};
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// Kept at namespace scope so that the capture-free lambda that stands in for the card writer can
// count its calls.
int WRITE_FAILURES = 0;

class AdminCardDepthTest : public LoadsFileTest {
protected:
    // The blocks are globals that outlive a test. They are reset first and given their common
    // settings afterwards; a reset placed after the settings could wipe them. The result is one
    // depth of 30 m, deterministic loads (LOADFS 1) and load-case numbers from 101.
    void SetUp() override {
        LoadsFileTest::SetUp();
        reset_block(ADMIN_CARD_CALLEES);
        reset_block(ADM_CARD_COUNTERS);
        reset_block(LOAD_CASE_LAYOUT);
        reset_block(SEA_STATE_LIST);
        reset_block(DETERMINISTIC_WAVE_TABLE);
        reset_block(GEOMETRY_CARDS);
        reset_block(IMPACT_SWITCHES);
        TIMe_vec_load.clear();
        WIND_IN_USE = 0;
        RUN_CONTROL.LOADFS = 1;
        RUN_CONTROL.LONO = 101;
        RUN_CONTROL.ISETOP = 1;
        CARD_COUNTS.DPTH = 1;
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        PHYSICAL_CONSTANTS.G4 = 9.81f;
        NUMBER_OF_SEA_STATES = 0;
        WRITE_FAILURES = 0;
    }
    // The callees have to be restored, since one test installs a lambda that writes through a
    // pointer to its own local vector, which is gone once that test ends.
    void TearDown() override {
        reset_block(ADMIN_CARD_CALLEES);
        TIMe_vec_load.clear();
        WIND_IN_USE = 0;
        LoadsFileTest::TearDown();
    }
    // Deterministic sea state i: H 2, T 8, times from 0 by 0.5 s, `steps` steps, running number at
    // depth d, the given pass-2 base.
    static void sea(int i, int d, int running, int steps, int base) {
        // Taking the maximum lets a test describe sea states in any order and again for a second
        // depth without lowering the count.
        NUMBER_OF_SEA_STATES = std::max(NUMBER_OF_SEA_STATES, i);
        auto& s = SEA_STATE_LIST.COL;
        s.I(i, 1) = i;
        s.I(i, 4) = 2;
        s.set_R4(i, 5, 0.0f);
        s.set_R4(i, 6, 0.5f);
        s.I(i, 7) = steps;
        s.set_R4(i, 8, 0.0f);
        DETERMINISTIC_WAVE_TABLE.WAVE(i, 4) = 2.0f;
        DETERMINISTIC_WAVE_TABLE.WAVE(i, 5) = 8.0f;
        DETERMINISTIC_WAVE_TABLE.WAVE(i, 8) = 8.0f;
        // The layout tables take the depth first and the sea state second, the reverse of the wave
        // table above. A running number of 0 marks a sea state not computed at this depth.
        LOAD_CASE_LAYOUT.RUNNING(d, i) = running;
        // Load-case numbers start at LONO plus this base: with LONO = 101 and base 36 the first
        // one is 137.
        LOAD_CASE_LAYOUT.OFFSET2(d, i) = base;
    }
    // Works on the depth currently in IDPTH, so a test with two depths moves IDPTH and DEPTH on
    // itself between calls.
    static int qorinp_depth() {
        int status = 0;
        QORINP_DEPTH(status);
        return status;
    }
};

TEST_F(AdminCardDepthTest, TwoDeterministicSeaStatesInOneFile) {
    sea(1, 1, 1, 36, 0);
    sea(2, 1, 2, 24, 36);
    sea(3, 1, 0, 12, 0);   // not computed at this depth: no card, no summary line
    ASSERT_EQ(qorinp_depth(), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"S1.FEM"}));
    const auto lines = read_lines("S1.FEM");
    // A first line holds 8 values and each continuation 7 more. 3 + 36 = 39 values need 1 + 5
    // lines and 3 + 24 = 27 need 1 + 3. With one LOHI and two SEAS lines that makes 1 + 2 + 6 + 6
    // = 15 and 1 + 2 + 4 + 4 = 11.
    ASSERT_EQ(lines.size(), 15u + 11u);   // 39-value lists on 6 lines, 27-value lists on 4
    EXPECT_EQ(lines[0], "LOHI    1.   0.  12.   1.   1.   0.   0.   0.   1. 0.000    ");
    EXPECT_EQ(lines[1], "SEAS    1.        0.        1.        7.        1.     0.000     2.000     8.000");
    EXPECT_EQ(lines[2], "        0.    30.000        1.      0.00");
    EXPECT_EQ(lines[9], "LCOM    1.        0.        1.      101.      102.      103.      104.      105.");
    const auto cards = read_cards("S1.FEM");
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "TILO", "LCOM", "LOHI", "SEAS", "TILO", "LCOM"}));
    EXPECT_EQ(cards[2].v, head(1, range(0.0f, 36, 0.5f)));
    EXPECT_EQ(cards[3].v, head(1, range(101, 36)));
    EXPECT_EQ(cards[4].v, (std::vector<float>{2, 0, 12, 2, 2, 0, 0, 0, 2, 0}));
    EXPECT_EQ(cards[7].v, head(2, range(137, 24)));
    const auto lis = listing();
    int seas_lines = 0;
    // The slash between blanks picks out the sea-state lines of the summary; two of them show that
    // the third sea state was left out there too.
    for (const auto& l : lis) seas_lines += l.find("  /    ") != std::string::npos;
    EXPECT_EQ(seas_lines, 2);
    // The heading must appear once for the whole call, not once per sea state.
    EXPECT_EQ(std::count(lis.begin(), lis.end(),
                         " SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO STRUCTURAL ANALYSIS PROGRAM :"), 1);
}

TEST_F(AdminCardDepthTest, SplitFilesAreIdenticalAndLaterDepthsAppend) {
    set_split(2);
    CARD_COUNTS.DPTH = 2;
    sea(1, 1, 1, 3, 0);
    sea(1, 2, 2, 3, 3);
    GEOMETRY_CARDS.MUDP = -30.0f;
    ASSERT_EQ(qorinp_depth(), 0);
    IDPTH = 2;
    WATER_DEPTH_STATE.DEPTH = 40.0f;
    ASSERT_EQ(qorinp_depth(), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"BS1.FEM", "GS1.FEM", "WS1.FEM"}));
    EXPECT_EQ(read_lines("WS1.FEM"), read_lines("BS1.FEM"));
    EXPECT_EQ(read_lines("WS1.FEM"), read_lines("GS1.FEM"));
    const auto cards = read_cards("WS1.FEM");
    // Four cards per depth: the second call has to add to the files of the first, since replacing
    // them would leave only four.
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[1].v, (std::vector<float>{1, 0, 1, 7, 1, 0, 2, 8, 30, 1, -30}));
    EXPECT_EQ(cards[5].v, (std::vector<float>{2, 0, 1, 7, 1, 0, 2, 8, 40, 1, -30}));
    // The second depth has base 3, so its numbers continue at 101 + 3 = 104.
    EXPECT_EQ(cards[7].v, head(2, range(104, 3)));
}

TEST_F(AdminCardDepthTest, DepthIndexModeAndNoLoadCasesWriteNoFile) {
    sea(1, 1, 1, 3, 0);
    DPTH.IDENTIFIER_FLAG = 1;
    std::vector<std::string> summarised;
    // The replacement captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<std::string>* seen = nullptr;
    seen = &summarised;
    ADMIN_CARD_CALLEES.PRINT_ADM_SUMMARY = [](TextIn name, std::span<const float>, const int&, const int&) {
        seen->emplace_back(name.view());
    };
    ASSERT_EQ(qorinp_depth(), 0);
    EXPECT_TRUE(files().empty());
    // The cards are still built and summarised in this mode; only the file is left out. With LONO
    // = 0, below, the summary is empty as well.
    EXPECT_EQ(summarised, (std::vector<std::string>{"LOHI", "SEAS", "TILO", "LCOM"}));
    DPTH.IDENTIFIER_FLAG = 0;
    RUN_CONTROL.LONO = 0;
    summarised.clear();
    ASSERT_EQ(qorinp_depth(), 0);
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(summarised.empty());
}

TEST_F(AdminCardDepthTest, GustWindFatigueAndWindCardsAtTheLastDepth) {
    CARD_COUNTS.DPTH = 2;
    WIND_IN_USE = 1;
    sea(1, 1, 1, 4, 0);
    sea(2, 1, 2, 4, 4);
    sea(1, 2, 3, 4, 8);
    sea(2, 2, 4, 4, 12);
    auto& s = SEA_STATE_LIST.COL;
    s.I(1, 18) = 2;   // profile 2, gust-wind fatigue
    s.I(1, 19) = 1;
    s.I(2, 18) = 2;   // profile 2 again, ordinary wind loads
    const std::vector<float> row = {0, 30, 45, 1.5f, 10, 0.125f, 0.9f, 1, 0};
    // The wind table counts its columns from 1 and the vector from 0.
    for (int k = 1; k <= 9; ++k) WIND_TABLE.WIND(2, k) = row[static_cast<std::size_t>(k) - 1];
    ASSERT_EQ(qorinp_depth(), 0);
    auto cards = read_cards("S1.FEM");
    // Sea state 1, with gust-wind fatigue, has load type 13, no TILO card and three load-case
    // numbers although it has four steps. Sea state 2 shares the profile but gets the ordinary
    // type 12 with its time list.
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "LCOM", "LOHI", "SEAS", "TILO", "LCOM"}));
    EXPECT_EQ(cards[0].v, (std::vector<float>{1, 0, 13, 1, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(cards[2].v, head(1, {101, 102, 103}));
    EXPECT_EQ(cards[3].v, (std::vector<float>{2, 0, 12, 2, 2, 0, 0, 0, 2, 2}));
    IDPTH = 2;
    ASSERT_EQ(qorinp_depth(), 0);
    cards = read_cards("S1.FEM");
    // Each depth gives 3 + 4 = 7 cards, so two depths fill indices 0 to 13 and the wind card is
    // the fifteenth. Both sea states use profile 2, yet it is written once.
    ASSERT_EQ(cards.size(), 15u);
    EXPECT_EQ(cards[14].name, "WIND");   // one card for the profile, after the last depth only
    ASSERT_EQ(cards[14].v.size(), 9u);
    EXPECT_EQ(cards[14].v[0], 2.0f);
    EXPECT_NEAR(cards[14].v[1], 30.0f, 1e-3);
    EXPECT_EQ(cards[14].v[8], 1.0f);   // the formula code on the continuation line
}

TEST_F(AdminCardDepthTest, TimeSimulationNumbersContinueOverDepths) {
    RUN_CONTROL.LOADFS = 3;
    NUMBER_OF_SEA_STATES = 1;
    STEPS_PER_SEA_STATE = 400;
    CARD_COUNTS.DPTH = 2;
    SEASTS(SEASTS_ROTATION) = 15.0f;
    SEASTS(SEASTS_START) = 100.0f;
    SEASTS(SEASTS_TIME_STEP) = 0.25f;
    SEASTS(SEASTS_STEPS) = 400.0f;
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 6.0f;
    IRREGULAR_SEA_DATA.SPECTRUM(1).TZ = 9.5f;
    ASSERT_EQ(qorinp_depth(), 0);
    IDPTH = 2;
    ASSERT_EQ(qorinp_depth(), 0);
    const auto lines = read_lines("S1.FEM");
    ASSERT_EQ(lines.size(), 10u);
    // Equal time steps are written as first, step and last: 100 + 399 * 0.25 = 199.75, because 400
    // instants span 399 steps.
    EXPECT_EQ(lines[3], "TILO    1.        0.        2.   100.000     0.250   199.750");
    EXPECT_EQ(lines[4], "LCOM    1.        0.        2.      101.        1.      500.");
    EXPECT_EQ(lines[5].substr(0, 10), "LOHI    2.");
    // 400 load cases per depth: the first depth takes 101 to 500, so the second begins at 501 and
    // ends at 900.
    EXPECT_EQ(lines[9], "LCOM    2.        0.        2.      501.        1.      900.");
    const auto cards = read_cards("S1.FEM");
    EXPECT_EQ(cards[1].v, (std::vector<float>{1, 0, 1, 7, 1, 15, 6, 9.5f, 30, 3, 0}));
}

TEST_F(AdminCardDepthTest, AdaptiveTimeListWithImpact) {
    RUN_CONTROL.LOADFS = 3;
    NUMBER_OF_SEA_STATES = 1;
    // With this flag the instants come from the load time vector. They are unevenly spaced, so
    // TILO lists them one by one, while the load-case numbers are still consecutive and stay in
    // the short form: 101 by 1 to 103.
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    TIMe_vec_load = {0.1f, 600.0f, 1200.0f};
    ASSERT_EQ(qorinp_depth(), 0);
    const auto lines = read_lines("S1.FEM");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "TILO    1.        0.        1.    0.1000  600.0000 1200.0000");
    EXPECT_EQ(lines[4], "LCOM    1.        0.        2.      101.        1.      103.");
}

TEST_F(AdminCardDepthTest, FrequencyDomainHeadingsFollowEachOther) {
    RUN_CONTROL.LOADFS = 2;
    NUMBER_OF_SEA_STATES = 2;
    STEPS_PER_SEA_STATE = 6;
    for (int i = 1; i <= 2; ++i) {
        SEASTF(i, 7) = 3.0f;
        SEASTF(i, 8) = 90.0f * static_cast<float>(i);
    }
    WAVFRQ(1) = 3.0f;
    // The table holds angular frequencies and the card ordinary ones: 2 pi * 0.05 * j is written
    // as 0.05, 0.10 and 0.15. The first entry of the table is the count, 3.
    for (int j = 1; j <= 3; ++j) WAVFRQ(3 + j) = 6.2831855f * 0.05f * static_cast<float>(j);
    ASSERT_EQ(qorinp_depth(), 0);
    const auto cards = read_cards("S1.FEM");
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "FRLO", "LCOM", "LOHI", "SEAS", "FRLO", "LCOM"}));
    EXPECT_EQ(cards[0].v, (std::vector<float>{1, 0, 7, 1, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(cards[5].v[5], 180.0f);
    ASSERT_EQ(cards[2].v.size(), 6u);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(cards[2].v[2 + j], 0.05f * j, 5e-5f);
    EXPECT_EQ(cards[3].v, head(1, {101, 102, 103}));
    // One load case per frequency, so the second sea state continues at 101 + 3 = 104.
    EXPECT_EQ(cards[7].v, head(2, {104, 105, 106}));
}

TEST_F(AdminCardDepthTest, FailuresEndWithTheErrorReturn) {
    struct Case {
        const char* what;
        int status;
        std::vector<std::string> lines;
    };
    sea(1, 1, 1, 3, 0);
    // The write case has to stay last: its replacement of the card writer remains in place until
    // TearDown and would make a later case fail in the writer as well.
    const Case cases[] = {
        {"name", -1, {" *** ERROR *** INTEGER PART OF FILENAME =   100000000", "", " *** ERROR RETURN FROM QORINP",
                      "     ERROR FLAG =    -1"}},
        {"open", -2, {"", " *** ERROR OPENING ADM.DATA FILE :", "", " *** ERROR RETURN FROM QORINP",
                      "     ERROR FLAG =    -2"}},
        {"write", -4, {"", " *** ERROR WRITING ADM.DATA FILE :", "     UNIT =    4   IOSTAT =         38", "",
                       " *** ERROR RETURN FROM QORINP", "     ERROR FLAG =    -4"}},
    };
    for (const Case& c : cases) {
        // A fresh listing for each case, so the tail compared below cannot contain lines of the
        // case before.
        open_listing();
        // Each failure is brought about by one setting: a set number too large for the file name,
        // a prefix naming a directory that does not exist, or a writer that reports -1.
        RUN_CONTROL.ISETOP = std::string(c.what) == "name" ? 100000000 : 1;
        FILE_PREFIXES.FWAV = std::string(c.what) == "open" ? "missing/dir/" : "";
        if (std::string(c.what) == "write") {
            ADMIN_CARD_CALLEES.WRITE_ADM_CARD = [](TextIn, std::span<const float>, const int&, const int&,
                                                   const int&, int& status) {
                ++WRITE_FAILURES;
                status = -1;
            };
        }
        EXPECT_EQ(qorinp_depth(), c.status) << c.what;
        auto lis = listing();
        std::vector<std::string> got;
        for (const auto& l : lis) {
            if (l.find("UNIT =") != std::string::npos && c.status == -2) continue;   // IOSTAT of the system
            if (l.find("MUST BE SMALLER") != std::string::npos) continue;
            got.push_back(l);
        }
        ASSERT_GE(got.size(), c.lines.size()) << c.what;
        // Only the tail is compared, as other lines may come before the error. The size check
        // above keeps this iterator from moving in front of the beginning.
        got.erase(got.begin(), got.end() - static_cast<long>(c.lines.size()));
        EXPECT_EQ(got, c.lines) << c.what;
        // Units are closed before the files are removed, so the next case finds neither an open
        // unit nor an old file.
        for (int u : {4, 1004, 2004}) fio::close_unit(u);
        for (const auto& f : files()) std::filesystem::remove_all(f);
    }
    // Shows that the replaced writer really ran and that the -4 did not come from some earlier
    // failure.
    EXPECT_GT(WRITE_FAILURES, 0);
}

}  // namespace
