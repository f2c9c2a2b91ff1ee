// Administrative-data card files written after the depth loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frame/phase_driver.hpp"
#include "frame/sea_input.hpp"
#include "state/run/load_pass_state.hpp"
#include "postread_fixture.hpp"

namespace {

using namespace tuvel;
using namespace frame_test;

struct Card {
    std::string name;
    std::vector<float> v;
};

// The cards of a card file: a name and its numbers, continuation lines (four blanks and a first
// value of 0; a WIND card continues without the 0) joined to their card.
std::vector<Card> read_cards(const std::string& path) {
    std::vector<Card> cards;
    for (const std::string& line : read_lines(path)) {
        const std::string name = line.substr(0, 4);
        std::istringstream in(line.size() > 4 ? line.substr(4) : "");
        std::vector<float> v;
        // Reading stops at the first text that is not a number. A line of four characters or fewer
        // gives a card with no values.
        for (float x; in >> x;) v.push_back(x);
        if (name == "    " && !cards.empty()) {
            // A continuation holding 0, 101, 102 adds just 101 and 102. Left in, the 0 would shift
            // the later values and spoil the size checks of the tests.
            if (cards.back().name != "WIND" && !v.empty()) v.erase(v.begin());
            cards.back().v.insert(cards.back().v.end(), v.begin(), v.end());
        } else {
            cards.push_back({name, v});
        }
    }
    return cards;
}

std::vector<std::string> names(const std::vector<Card>& cards) {
    std::vector<std::string> n;
    for (const Card& c : cards) n.push_back(c.name);
    return n;
}

struct SummaryCall {
    std::string name;
    int count;
    int first;
};
// Kept at namespace scope because the recording lambda captures nothing. SetUp empties it, so one
// test does not see the calls of another.
std::vector<SummaryCall> SUMMARY_CALLS;

// Fixture for QORINP, which writes the card files. A test first sets depths and sea states, then
// calls run_input to build the lists from them, and then qorinp; settings changed between the two
// calls reach QORINP alone.
class CardFilesTest : public PostReadTest {
protected:
    void SetUp() override {
        PostReadTest::SetUp();
        // With these settings the load cases are numbered from 101 and the file is runS12.FEM: the
        // prefix, an S, the integer and the extension.
        RUN_CONTROL.LONO = 101;
        RUN_CONTROL.ISETOP = 12;
        RUN_CONTROL.LOAD_FILE = 1;
        FILE_PREFIXES.FWAV = "run";
        SUMMARY_CALLS.clear();
        // Takes the place of the listing summary and records the name, count and heading flag of
        // each call; the card's numbers are dropped.
        ADMIN_CARD_CALLEES.PRINT_ADM_SUMMARY = [](TextIn name, std::span<const float>, const int& n, const int& first) {
            SUMMARY_CALLS.push_back({std::string(name.view()), n, first});
        };
    }
    // SEA card n: phase stepping from `phase` by `incr`, `steps` steps, H 3, T 10, heading 45.
    static void sea(int n, int depth_id, int steps = 12, float phase = 90.0f, float incr = 30.0f) {
        // The step count goes into the card negated, so the default 12 is stored as -12.
        SEA_CARD_STORE(n, card({1.0f, 0.0f, 3.0f, 10.0f, phase, 0.0f, incr, -static_cast<float>(steps), 45.0f}));
        // The sea state refers to its depth by identifier, not by position in the depth list.
        WAVE_INPUT_LIST.COL.I(n, 2) = depth_id;
    }
    static int run_input() {
        int status = 0;
        DEPTH_MEMBERSHIP_SETUP(status);
        SPRD81(status);
        return status;
    }
    static int qorinp() {
        int status = 0;
        QORINP(status);
        return status;
    }
};

TEST_F(CardFilesTest, CardsOfOneSeaState) {
    depths({1});
    sea(1, 1);
    GEOMETRY_CARDS.MUDP = -30.5f;   // value 11 of SEAS is the mudplane elevation
    ASSERT_EQ(run_input(), 0);
    // Cleared after the input phase, so the values checked below must come from QORINP itself.
    SEA_STEP_STATE = SeaStepStateBlock{};
    ASSERT_EQ(qorinp(), 0);
    EXPECT_EQ(SEA_STEP_STATE.IW, 1);      // the sea state's wave and its theory code (Airy)
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 1);
    ASSERT_TRUE(exists("runS12.FEM"));
    const auto cards = read_cards("runS12.FEM");
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "TILO", "LCOM"}));
    EXPECT_EQ(cards[0].v, (std::vector<float>{1, 0, 12, 1, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(cards[1].v, (std::vector<float>{1, 0, 1, 7, 1, 45, 3, 10, 10, 1, -30.5f}));
    ASSERT_EQ(cards[2].v.size(), 15u);
    // Phases become times: with T = 10 s one degree is 10 / 360 = 1/36 s. The start at 90 degrees
    // gives 2.5 s, and each 30 degree step adds 0.8333 s, up to 11.667 s.
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(cards[2].v[3 + k], 2.5 + k * 30.0 / 36.0, 5e-4) << k;
    ASSERT_EQ(cards[3].v.size(), 15u);
    // One load case per step, counted up from LONO: 101 to 112.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(cards[3].v[3 + k], 101.0f + k);
    EXPECT_TRUE(SUMMARY_CALLS.empty());   // one depth: no listing summary
}

TEST_F(CardFilesTest, SplitLoadsFilesNameTheirLetter) {
    depths({1});
    sea(1, 1);
    LOADS_FILE_TABLE.SPLIT = 1;
    LOADS_FILE_TABLE.NFILES = 2;
    LOADS_FILE_TABLE.LETTER(1) = "W";
    LOADS_FILE_TABLE.LETTER(2) = "B";
    ASSERT_EQ(run_input(), 0);
    ASSERT_EQ(qorinp(), 0);
    ASSERT_TRUE(exists("runWS12.FEM"));
    ASSERT_TRUE(exists("runBS12.FEM"));
    // The letter changes the file name and nothing in the cards.
    EXPECT_EQ(read_lines("runWS12.FEM"), read_lines("runBS12.FEM"));
}

TEST_F(CardFilesTest, SeventyTwoStepsFillLongCards) {
    depths({1});
    sea(1, 1, 72, 0.0f, 5.0f);
    ASSERT_EQ(run_input(), 0);
    ASSERT_EQ(qorinp(), 0);
    const auto cards = read_cards("runS12.FEM");
    ASSERT_EQ(cards.size(), 4u);
    // Three leading values and 72 steps make 75, so this also checks that no value is lost or
    // doubled where a card runs over several lines.
    ASSERT_EQ(cards[2].v.size(), 75u);
    ASSERT_EQ(cards[3].v.size(), 75u);
    for (int k = 0; k < 72; ++k) {
        EXPECT_NEAR(cards[2].v[3 + k], k * 5.0 / 36.0, 5e-4) << k;
        EXPECT_EQ(cards[3].v[3 + k], 101.0f + k) << k;
    }
}

TEST_F(CardFilesTest, SeaStatesOverTheirDepthsWithLoadCaseOffsets) {
    // Identifiers are given out of order on purpose: 3 is the second depth and 7 the first, so the
    // depths expected on the cards are 20 and 10.
    depths({7, 3, 5});
    sea(1, 3, 4);
    sea(2, 9, 4);    // no depth carries identifier 9: no card
    sea(3, 7, 6);
    ASSERT_EQ(run_input(), 0);
    ASSERT_EQ(qorinp(), 0);
    const auto cards = read_cards("runS12.FEM");
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "TILO", "LCOM", "LOHI", "SEAS", "TILO", "LCOM"}));
    EXPECT_EQ(cards[1].v[8], 20.0f);   // depth of identifier 3
    EXPECT_EQ(cards[4].v[0], 2.0f);    // Q runs over the written cards
    EXPECT_EQ(cards[5].v[8], 10.0f);
    EXPECT_EQ(cards[3].v, (std::vector<float>{1, 0, 1, 101, 102, 103, 104}));
    // Sea state 3 follows the 4 load cases of sea state 1 in the loads file.
    EXPECT_EQ(cards[7].v, (std::vector<float>{2, 0, 1, 105, 106, 107, 108, 109, 110}));
    // More than one depth: every card also goes to the listing summary, the first LOHI heading it.
    ASSERT_EQ(SUMMARY_CALLS.size(), 8u);
    for (std::size_t k = 0; k < SUMMARY_CALLS.size(); ++k) EXPECT_EQ(SUMMARY_CALLS[k].first, k == 0 ? 1 : 0) << k;
    EXPECT_EQ(IDPTH, 1);
    EXPECT_EQ(WATER_DEPTH_STATE.DEPTH, 30.0f);
}

TEST_F(CardFilesTest, DesignLoadsOptionWritesTheCharacteristicSteps) {
    depths({1, 2});
    sea(1, 2, 36);
    WAVE_INPUT_LIST.COL.I(1, 5) = 1;
    ASSERT_EQ(run_input(), 0);
    // Start 30 and increment 180 degrees give the two phases 30 and 210. They replace the 36 steps
    // of the SEA card, so the times are 0.8333 and 5.8333 s and the load cases 101 and 102.
    CHARACTERISTIC_PHASES.PHASE(2, 1) = 30.0f;
    CHARACTERISTIC_PHASES.INCREMENT(2, 1) = 180.0f;
    ASSERT_EQ(qorinp(), 0);
    const auto cards = read_cards("runS12.FEM");
    ASSERT_EQ(cards.size(), 4u);
    ASSERT_EQ(cards[2].v.size(), 5u);
    EXPECT_NEAR(cards[2].v[3], 30.0 / 36.0, 5e-4);
    EXPECT_NEAR(cards[2].v[4], 210.0 / 36.0, 5e-4);
    EXPECT_EQ(cards[3].v, (std::vector<float>{1, 0, 1, 101, 102}));
    EXPECT_EQ(SEA_STATE_LIST.COL.I(1, 4), 1);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(1, 7), 2);
}

TEST_F(CardFilesTest, WindOnlySeaStatesAndTheirWindCard) {
    depths({1, 2});
    CARD_COUNTS.WIND = 2;
    // The first value is the index that a sea state refers to; the row number is separate from it.
    // Index 4 sits in row 2, and the written card carries the 2.
    const float row2[9] = {4, 30, 15, 1.2f, 10, 0.11f, 0.5f, 1, 0};
    for (int v = 1; v <= 9; ++v) WIND_TABLE.WIND(2, v) = row2[v - 1];
    WIND_TABLE.WIND(1, 1) = 3;
    WIND_IN_USE = 1;
    // Sets the ratio expected as value 8 of the WIND card: 9.81 / 32.2 = 0.3047, where the input
    // row holds 1.
    PHYSICAL_CONSTANTS.G4 = 32.2f;
    for (int i = 1; i <= 2; ++i) {
        sea(i, i, 1);
        WAVE_INPUT_LIST.COL.I(i, 4) = 4;   // WIND card of index 4: the second
        WAVE_INPUT_LIST.COL.I(i, 3) = 1;
    }
    ASSERT_EQ(run_input(), 0);
    ASSERT_EQ(qorinp(), 0);
    const auto cards = read_cards("runS12.FEM");
    // Sea states without waves have no TILO card, and the wind card that both share is written
    // once, after them.
    ASSERT_EQ(names(cards), (std::vector<std::string>{"LOHI", "SEAS", "LCOM", "LOHI", "SEAS", "LCOM", "WIND"}));
    EXPECT_EQ(cards[0].v, (std::vector<float>{1, 0, 13, 1, 0, 0, 0, 0, 1, 2}));
    // Each sea state takes three load cases although it has one step, so the second starts at 104.
    EXPECT_EQ(cards[2].v, (std::vector<float>{1, 0, 1, 101, 102, 103}));
    EXPECT_EQ(cards[5].v, (std::vector<float>{2, 0, 1, 104, 105, 106}));
    ASSERT_EQ(cards[6].v.size(), 9u);
    const std::vector<float> wind = {2, 30, 15, 1.2f, 10, 0.11f, 0.5f, 9.81f / 32.2f, 1};
    // The tolerance is relative, which works because none of the expected values is zero.
    for (std::size_t k = 0; k < wind.size(); ++k) EXPECT_NEAR(cards[6].v[k], wind[k], std::abs(wind[k]) * 5e-4) << k;  // G10.4
    ASSERT_EQ(SUMMARY_CALLS.size(), 7u);
    EXPECT_EQ(SUMMARY_CALLS[6].name, "WIND");
    EXPECT_EQ(SUMMARY_CALLS[6].count, 10);
    // The WIND card heads its own part of the summary, while the second LOHI, call 3, does not
    // start a new one.
    EXPECT_EQ(SUMMARY_CALLS[6].first, 1);
    EXPECT_EQ(SUMMARY_CALLS[3].first, 0);
}

TEST_F(CardFilesTest, NothingWrittenWithoutLoadTypeOrFirstLoadCase) {
    depths({1});
    sea(1, 1);
    ASSERT_EQ(run_input(), 0);
    // Each pair switches off one condition and leaves the other valid. Having nothing to write is
    // not an error, so the status stays 0.
    for (auto [loadfs, lono] : {std::pair{0, 101}, std::pair{1, 0}}) {
        RUN_CONTROL.LOADFS = loadfs;
        RUN_CONTROL.LONO = lono;
        EXPECT_EQ(qorinp(), 0);
        EXPECT_FALSE(exists("runS12.FEM"));
    }
}

TEST_F(CardFilesTest, NameAndOpenFailures) {
    depths({1});
    sea(1, 1);
    ASSERT_EQ(run_input(), 0);
    // Equal to the limit, and so the smallest integer that is refused.
    RUN_CONTROL.ISETOP = 100000000;
    EXPECT_EQ(qorinp(), -1);
    auto lines = listing();
    long at = find_line(lines, " *** ERROR RETURN FROM QORINP");
    // The lines up to three before the match are read below, so a match nearer the top would index
    // before the start.
    ASSERT_GE(at, 3);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at - 3], " *** ERROR *** INTEGER PART OF FILENAME =   100000000");
    EXPECT_EQ(lines[at - 2], "               MUST BE SMALLER THAN         100000000");
    EXPECT_EQ(lines[at + 1], "     ERROR FLAG =    -1");

    // A fresh listing is needed because the last check expects no QORINP error block, and the
    // first half has just written one.
    open_listing();
    RUN_CONTROL.ISETOP = 12;
    FILE_PREFIXES.FWAV = "no_such_dir/run";
    EXPECT_EQ(qorinp(), -2);
    lines = listing();
    at = find_line(lines, " *** ERROR OPENING ADM.DATA FILE :");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1].rfind("     UNIT =    4   IOSTAT = ", 0), 0u);
    // The system's error number is not compared. The text before it has 28 characters, so a length
    // of 38 confirms a field of ten.
    EXPECT_EQ(lines[at + 1].size(), 38u);
    EXPECT_EQ(find_line(lines, " *** ERROR RETURN FROM QORINP"), -1);
}

TEST_F(CardFilesTest, AFailedCardWriteIsAnErrorReturn) {
    depths({1});
    sea(1, 1);
    ASSERT_EQ(run_input(), 0);
    // Makes the card write fail without a real disk error. QORINP turns the writer's -1 into its
    // own status -4.
    ADMIN_CARD_CALLEES.WRITE_ADM_CARD = [](TextIn, std::span<const float>, const int&, const int&, const int&,
                                           int& status) { status = -1; };
    EXPECT_EQ(qorinp(), -4);
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR WRITING ADM.DATA FILE :");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "     UNIT =    4   IOSTAT =         38");
    EXPECT_EQ(lines[at + 3], " *** ERROR RETURN FROM QORINP");
    EXPECT_EQ(lines[at + 4], "     ERROR FLAG =    -4");
}

TEST_F(CardFilesTest, ARerunKeepsTheEarlierFileAsBackup) {
    depths({1});
    sea(1, 1);
    ASSERT_EQ(run_input(), 0);
    ASSERT_EQ(qorinp(), 0);
    const auto first = read_lines("runS12.FEM");
    // The second call runs on the same lists without a new run_input. Equal contents show that the
    // load case numbers start from 101 again instead of running on.
    ASSERT_EQ(qorinp(), 0);
    EXPECT_EQ(read_lines("runS12.FEM"), first);
    EXPECT_EQ(read_lines("runS12.FEM.bak"), first);
}

TEST_F(CardFilesTest, FailureEndsTheRunWithTheAbortBanners) {
    depths({1});
    DPTH.SKIP(1) = 1;
    DPTH.IDENTIFIER_FLAG = 1;
    // Puts the real routine into the driver's call table, so that its failure passes through
    // RUN_PHASES and ends the run with code 3.
    PHASE_CALLEES.QORINP = tuvel::QORINP;
    RUN_CONTROL.ISETOP = 100000000;
    RUN_PHASES();
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM QORINP"), 0);
    EXPECT_GE(find_line(lines, " P R O G R A M   A B O R T "), 0);
    EXPECT_EQ(WINDOW_SHELL.run_end_code, 3);
}

}  // namespace
