// Beam-element load records of member load vectors, the load-case numbering and the zero test of
// load vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "state/sea/sea_state_layout.hpp"
#include "loads_fixture.hpp"

using namespace loads_test;

namespace {

// The records handed to the writer: name, NDATA and the values.
struct Call {
    std::string name;
    int n;
    // Holds exactly n values, cut from the front of the span the writer was given.
    std::vector<float> v;
};
std::vector<Call> CALLS;
int FAIL_AT = 0;   // the call that fails with status 28 (0: none)

// Takes the place of the record writer and stores the record before it decides on failure, so a
// failing call is in CALLS too. With FAIL_AT = 2 the second call makes the size 2 and returns 28.
// FAIL_AT = 0 cannot match, because the size is at least 1 by then.
void recording_writer(int, int, TextIn name, std::span<const float> v, int n, const TextList&, int& lines, int& ios) {
    ++lines;
    CALLS.push_back({std::string(name.view()), n, std::vector<float>(v.begin(), v.begin() + n)});
    ios = static_cast<int>(CALLS.size()) == FAIL_AT ? 28 : 0;
}

class BeamLoadRecords : public LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        CALLS.clear();
        FAIL_AT = 0;
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = recording_writer;
    }
    static int write(const std::vector<float>& v, int pairing, int kind, int opt8 = 0) {
        int status = 0;
        WRITE_BELOAD1(opt8, 4, 0, v, status, pairing, kind);
        return status;
    }
};

// A load vector: header, positions, real components (and imaginary ones when given).
std::vector<float> vec(float lc, float elem, int c, float d, std::vector<float> x, std::vector<float> re,
                       std::vector<float> im = {}) {
    // The point count comes from x alone, not from the number of components. A test can therefore
    // pass too few components and get a header that promises more values than the vector holds.
    std::vector<float> v = {lc, elem, static_cast<float>(c), static_cast<float>(x.size()), d};
    v.insert(v.end(), x.begin(), x.end());
    v.insert(v.end(), re.begin(), re.end());
    v.insert(v.end(), im.begin(), im.end());
    return v;
}

// The record values of a segment: fixed head, distances, components.
std::vector<float> rec(float lc, float kind, float c, float opt8, float elem, float s, float e, std::vector<float> comps) {
    std::vector<float> r = {lc, kind, c, opt8, elem, s, e, 6.0f, 0.0f};
    r.insert(r.end(), comps.begin(), comps.end());
    return r;
}

void expect_records(const std::vector<std::vector<float>>& want) {
    // The count has to be fatal: with fewer calls than expected the loop would index past the end
    // of CALLS. The size check inside the loop protects the comparison of values in the same way.
    ASSERT_EQ(CALLS.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CALLS[i].name, "BELOAD1 ");
        ASSERT_EQ(CALLS[i].n, static_cast<int>(want[i].size()));
        for (std::size_t k = 0; k < want[i].size(); ++k) EXPECT_NEAR(CALLS[i].v[k], want[i][k], 1e-5f) << k + 1;
    }
}

// A segment record gives the distance from the element start to its first point and from its
// second point to the element end, D minus the position. Positions 0 and 2 on a length of 10 give
// 0 and 8. Positions outside the element are pulled back to its ends: -1 becomes 0, and 11 leaves
// an end distance of 0.
TEST_F(BeamLoadRecords, SegmentsAndPointLoads) {
    const float D = 10.0f;
    // A point load becomes a short segment, 0.1 long here, with the same components at both ends.
    // Position 5 covers 4.95 to 5.05, so both distances are 4.95. At 0.02 the segment would start
    // at -0.03 and is moved to 0, giving 0 and 9.9; the one at 9.99 is moved inwards likewise. The
    // zero load at 6 gives no record.
    const struct {
        const char* label;
        std::vector<float> v;
        int pairing, kind;
        std::vector<std::vector<float>> want;
    } cases[] = {
        {"chained I=4, the zero segment too",
         vec(101.4f, 6.6f, 0, D, {0, 2, 5, 10}, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}), 0, 1,
         {rec(101, 1, 0, 1, 7, 0, 8, {1, 2, 3, 4, 5, 6}), rec(101, 1, 0, 1, 7, 2, 5, {4, 5, 6, 0, 0, 0}),
          rec(101, 1, 0, 1, 7, 5, 0, {0, 0, 0, 0, 0, 0})}},
        {"chained, coincident points stop the vector",
         vec(5, 2, 0, D, {0, 3, 3, 10}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}), -1, 1,
         {rec(5, 1, 0, 1, 2, 0, 7, {1, 1, 1, 2, 2, 2})}},
        {"chained I=1", vec(5, 2, 0, D, {4}, {1, 1, 1}), 0, 1, {}},
        {"chained complex",
         vec(9, 3, 1, D, {1, 9}, {1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}), 0, 1,
         {rec(9, 1, 1, 1, 3, 1, 1, {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6})}},
        {"paired, odd I ignores the last point, no load anywhere",
         vec(1, 1, 0, D, {-1, 4, 6, 11, 8}, std::vector<float>(15, 0.0f)), 1, 1,
         {rec(1, 1, 0, 1, 1, 0, 6, std::vector<float>(6, 0.0f)), rec(1, 1, 0, 1, 1, 6, 0, std::vector<float>(6, 0.0f))}},
        {"paired, the unloaded segment is left out",
         vec(1, 1, 0, D, {0, 4, 6, 10}, {0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 8}), 1, 1,
         {rec(1, 1, 0, 1, 1, 6, 0, {7, 0, 0, 0, 0, 8})}},
        {"pairing 2", vec(1, 1, 0, D, {0, 10}, {1, 1, 1, 1, 1, 1}), 2, 1, {}},
        {"kind 3", vec(1, 1, 0, D, {0, 10}, {1, 1, 1, 1, 1, 1}), 0, 3, {}},
        {"point loads near the ends, in the middle, and a zero one",
         vec(4, 8, 0, D, {0.02f, 9.99f, 5, 6}, {1, 0, 0, 0, -2, 0, 1, 2, 3, 0, 0, 0}), 0, 2,
         {rec(4, 2, 0, 1, 8, 0, 9.9f, {1, 0, 0, 1, 0, 0}), rec(4, 2, 0, 1, 8, 9.9f, 0, {0, -2, 0, 0, -2, 0}),
          rec(4, 2, 0, 1, 8, 4.95f, 4.95f, {1, 2, 3, 1, 2, 3})}},
        {"positions 1 to 4 as nearest integers", vec(-2.5f, 3.49f, 0, D, {0, 10}, {1, 0, 0, 1, 0, 0}), 0, 1,
         {rec(-3, 1, 0, 1, 3, 0, 0, {1, 0, 0, 1, 0, 0})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CALLS.clear();
        EXPECT_EQ(write(c.v, c.pairing, c.kind, 1), 0);
        expect_records(c.want);
    }
}

TEST_F(BeamLoadRecords, FailuresAndRefusedVectors) {
    const std::vector<float> v = vec(1, 2, 0, 10, {0, 2, 5, 10}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    FAIL_AT = 2;
    EXPECT_EQ(write(v, 0, 1), -1);
    EXPECT_EQ(CALLS.size(), 2u) << "the record before the failure stays, none after";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* label;
        std::vector<float> v;
        int kind;
        std::size_t written;
        // The length rule with I = 2: a real vector needs 5 + 2 + 6 = 13 values and its row has
        // 12; a complex one needs 5 + 2 + 12 = 19 and its row has 13. The limit in the text is the
        // size present, the index the size needed.
        std::string message;
    } cases[] = {
        {"NaN component", vec(12, 34, 0, 10, {0, 5, 10}, {1, 1, 1, nan, 0, 0, 0, 0, 0}), 1, 0,
         " *** ERROR: NON-FINITE VALUE IN BELOAD1, LOAD CASE       12 ELEMENT       34"},
        {"infinite point load", vec(12, 34, 0, 10, {5}, {0, inf, 0}), 2, 0,
         " *** ERROR: NON-FINITE VALUE IN BELOAD1, LOAD CASE       12 ELEMENT       34"},
        {"NaN length", vec(12, 34, 0, nan, {0, 10}, {1, 1, 1, 1, 1, 1}), 1, 0,
         " *** ERROR: NON-FINITE VALUE IN BELOAD1, LOAD CASE       12 ELEMENT       34"},
        {"complex flag 2", vec(12, 34, 2, 10, {0, 10}, {1, 1, 1, 1, 1, 1}), 1, 0,
         " *** ERROR: BELOAD1 complex flag exceeds its limit of 1, index 2"},
        {"vector shorter than 5 + 4I", vec(12, 34, 0, 10, {0, 10}, {1, 1, 1, 1, 1}), 1, 0,
         " *** ERROR: BELOAD1 load vector exceeds its limit of 12, index 13"},
        {"complex vector shorter than 5 + 7I", vec(12, 34, 1, 10, {0, 10}, {1, 1, 1, 1, 1, 1}), 1, 0,
         " *** ERROR: BELOAD1 load vector exceeds its limit of 13, index 19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CALLS.clear();
        // Still 2 from the first part of the test; left so, an accepted vector could return -1
        // from the writer and look refused by its status.
        FAIL_AT = 0;
        open_listing();
        EXPECT_EQ(write(c.v, 0, c.kind), -1);
        EXPECT_EQ(CALLS.size(), c.written);
        const auto lines = listing();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end());
    }
    CALLS.clear();
    EXPECT_EQ(write(vec(1, 1, 0, 10, {}, {}), 0, 1), 0) << "no points: nothing to write";
    EXPECT_TRUE(CALLS.empty());
}

// Pass, depth and sea-state setting of the numbering tests.
void at(int pass, int depth, int sea, int occurrence, int step) {
    RUN_CONTROL.PASS_COUNTER = pass;
    IDPTH = depth;
    SEA_STEP_STATE.ISEA = sea;
    SEA_STEP_STATE.ISEL = occurrence;
    SEA_STEP_STATE.ISTAT = step;
}
int number() {
    int n = -99, status = -99;
    LOAD_CASE_NUMBER(n, status);
    EXPECT_EQ(status, 0);
    return n;
}

// The layout is global and outlives a test. TearDown clears just the entries used here, depths 1
// and 2 with sea states 1 to 3, so a test that fills others has to widen these loops.
class LoadCaseNumbering : public LoadsFileTest {
protected:
    void TearDown() override {
        LoadCaseLayoutBlock& l = LOAD_CASE_LAYOUT;
        for (int s = 1; s <= 3; ++s)
            for (int d = 1; d <= 2; ++d) l.OFFSET1(d, s) = l.OFFSET2(d, s) = 0;
        l.TOTAL1 = l.TOTAL2 = 0;
        STEPS_PER_SEA_STATE = 0;
        LoadsFileTest::TearDown();
    }
};

TEST_F(LoadCaseNumbering, DeterministicSeaStatesShareOneNumbering) {
    // Two sea states of 36 and 24 steps at depth 1, first load case 101; sea state 3 a design-loads
    // state of 36 first-pass and 2 second-pass steps.
    RUN_CONTROL.LOADFS = 1;
    // The number is LONO + offset of the depth and sea state + (occurrence - 1) * total + step -
    // 1. Sea state 2, step 24 gives 101 + 36 + 0 + 23 = 160.
    RUN_CONTROL.LONO = 101;
    LoadCaseLayoutBlock& l = LOAD_CASE_LAYOUT;
    l.OFFSET1(1, 2) = 36;
    l.OFFSET1(1, 3) = 60;
    l.TOTAL1 = 96;
    l.OFFSET2(1, 3) = 0;
    l.TOTAL2 = 2;
    at(1, 1, 1, 1, 1);
    EXPECT_EQ(number(), 101);
    at(1, 1, 1, 1, 36);
    EXPECT_EQ(number(), 136);
    at(1, 1, 2, 1, 1);
    EXPECT_EQ(number(), 137);
    at(1, 1, 2, 1, 24);
    EXPECT_EQ(number(), 160);
    at(1, 1, 1, 2, 1);
    EXPECT_EQ(number(), 101 + 96);
    int nlc = 0, status = 0;
    SEA_STEP_STATE.NSEL = 2;
    NUMBER_OF_LOAD_CASES(nlc, status);
    EXPECT_EQ(nlc, 192);

    // Pass 2 switches to OFFSET2 and TOTAL2, and the numbers start from LONO again: step 2 is 101
    // + 0 + 1 = 102, and the second occurrence starts at 101 + 2 = 103.
    at(2, 1, 3, 1, 2);
    EXPECT_EQ(number(), 102);
    at(2, 1, 3, 2, 1);
    EXPECT_EQ(number(), 103);
    NUMBER_OF_LOAD_CASES(nlc, status);
    EXPECT_EQ(nlc, 4);
    // Another pass value keeps the last pair and leaves NLC alone.
    at(3, 1, 1, 2, 1);
    EXPECT_EQ(number(), 103);
    nlc = -7;
    NUMBER_OF_LOAD_CASES(nlc, status);
    EXPECT_EQ(nlc, -7);
    EXPECT_EQ(status, 0);
}

TEST_F(LoadCaseNumbering, TheExampleOfTwoSeaStatesAndTwoOccurrences) {
    RUN_CONTROL.LOADFS = 1;
    RUN_CONTROL.LONO = 101;
    LOAD_CASE_LAYOUT.OFFSET1(1, 2) = 36;
    LOAD_CASE_LAYOUT.TOTAL1 = 60;
    at(1, 1, 1, 2, 1);
    EXPECT_EQ(number(), 161);
    at(1, 1, 2, 2, 24);
    EXPECT_EQ(number(), 220);
    int nlc = 0, status = -5;
    SEA_STEP_STATE.NSEL = 2;
    NUMBER_OF_LOAD_CASES(nlc, status);
    EXPECT_EQ(nlc, 120);
    EXPECT_EQ(status, 0);
}

TEST_F(LoadCaseNumbering, FrequencyDomainCountsPerDepth) {
    RUN_CONTROL.LOADFS = 2;
    RUN_CONTROL.LONO = 1;
    // Here the number is built from counts and not from the layout: LONO + ((occurrence - 1) *
    // depths + depth - 1) * steps + step - 1. Occurrence 2, depth 2, step 6 gives 1 + 3 * 6 + 5 =
    // 24.
    STEPS_PER_SEA_STATE = 6;
    CARD_COUNTS.DPTH = 2;
    const struct {
        int occurrence, depth, step, number;
    } cases[] = {{1, 1, 1, 1}, {1, 1, 6, 6}, {1, 2, 1, 7}, {1, 2, 6, 12}, {2, 1, 1, 13}, {2, 2, 6, 24}};
    for (const auto& c : cases) {
        at(1, c.depth, 0, c.occurrence, c.step);
        EXPECT_EQ(number(), c.number) << c.occurrence << " " << c.depth << " " << c.step;
    }
    int nlc = 0, status = 0;
    SEA_STEP_STATE.NSEL = 2;
    NUMBER_OF_LOAD_CASES(nlc, status);
    EXPECT_EQ(nlc, 24);
}

TEST_F(LoadCaseNumbering, DepthAndSeaStateOutsideTheLayoutAreRefused) {
    RUN_CONTROL.LOADFS = 1;
    const struct {
        int depth, sea;
        const char* message;
    } cases[] = {{21, 1, " *** ERROR: LOAD_CASE_LAYOUT depths exceeds its limit of 20, index 21"},
                 {0, 1, " *** ERROR: LOAD_CASE_LAYOUT depths exceeds its limit of 20"},
                 {1, 60001, " *** ERROR: LOAD_CASE_LAYOUT sea states exceeds its limit of 60000, index 60001"}};
    for (const auto& c : cases) {
        open_listing();
        at(1, c.depth, c.sea, 1, 1);
        int index = -99, status = 0;
        // Called directly, because number() expects status 0. The index has to keep its -99 when
        // the position is refused.
        LOAD_RECORD_INDEX(index, status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(index, -99);
        const auto lines = listing();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << c.message;
    }
}

// The flags are -1 for true and 0 for false. write turns 0 only if skipping is asked for and the
// range is all zero; all_zero does not depend on skip. NaN counts as non-zero, and an empty range,
// last below first, as all zero.
TEST(FirstNonzero, FlagsOfAllZeroAndNonZeroViews) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> zeros(6, 0.0f);
    const std::vector<float> mid = {0, 0, 3, 0};
    const std::vector<float> with_nan = {0, nan, 0};
    const std::vector<float> strided = {0, 5, 5, 0, 5, 5, 0};   // every third element is 0
    const struct {
        const char* label;
        // With a stride of 3 the elements 1 to 3 are the vector's 1, 4 and 7, which are zero;
        // without it they are 0, 5 and 5.
        RealView v;
        int first, last, skip;
        int write, all_zero;
    } cases[] = {
        {"zeros, skip", {zeros}, 1, 6, -1, 0, -1},
        {"zeros, no skip", {zeros}, 1, 6, 0, -1, -1},
        {"a non-zero", {mid}, 1, 4, -1, -1, 0},
        {"before the non-zero", {mid}, 1, 2, -1, 0, -1},
        {"NaN", {with_nan}, 1, 3, -1, -1, 0},
        {"last below first", {mid}, 3, 2, -1, 0, -1},
        {"strided view", {strided, 3}, 1, 3, -1, 0, -1},
        {"unstrided", {strided}, 1, 3, -1, -1, 0},
    };
    for (const auto& c : cases) {
        int write = 99, all_zero = 99;
        FIRST_NONZERO(c.v, c.first, c.last, c.skip, write, all_zero);
        EXPECT_EQ(write, c.write) << c.label;
        EXPECT_EQ(all_zero, c.all_zero) << c.label;
    }
}

}  // namespace
