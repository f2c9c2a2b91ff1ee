// Set-up of the grid path of a time simulation on a started data handling system: the grid model
// restored from a small grid file written by the test, and the cleared load-history area.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../database/vur/system_fixture.hpp"
#include "state/run/load_switches.hpp"
#include "frame/listing_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/grid_lookup.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/step_series_arrays.hpp"

using namespace tuvel;

namespace {

// The tests build a tiny grid file on MD-file 5 with write_grid, let SETSIM restore it, and
// compare the global grid blocks with what was written. SetUp clears those blocks first, so a
// value found afterwards has come from the file and not from an earlier test.
class GridSetupTest : public vur_test::DataHandling {
protected:
    int p = 0;   // first word of the grid file's data area

    void SetUp() override {
        DataHandling::SetUp();
        start();
        LISTING_CONTROL.LU = vur_test::IW_UNIT;
        LOAD_LOGICALS = LoadLogicalsBlock{};
        // Any nonzero value will do as the switch here; the step count below is held as a float in
        // SEASTS.
        LOAD_LOGICALS.GRID_SEA_PATH = -1;
        SEASTS = {};
        SEASTS(SEASTS_STEPS) = 1000.0f;
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.LOAD_HISTORY_MDF = 7;
        MEMBER_STATE = MemberStateBlock{};
        GRID_SIMULATION_HEADER = GridSimulationHeaderBlock{};
        GRID_TRANSFORM = GridTransformBlock{};
    }
    void TearDown() override {
        LISTING_CONTROL.LU = 6;
        DataHandling::TearDown();
    }
    // Integers share float buffers with real values, so their bits are kept as they are; a numeric
    // conversion would store another pattern and the pointers and counts would be read back wrong.
    static float word(int i) { return std::bit_cast<float>(i); }
    static void put(int pointer, const std::vector<float>& words) {
        int ipt = pointer;
        MAWT02(5, ipt, static_cast<int>(words.size()), words);
        ASSERT_EQ(SAFE.IERR, 0);
    }
    // Two levels: 2 lines x 3 columns and 3 lines x 2 columns, 12 points, 2 cells.
    void write_grid(int lev = 2, int ncoul2 = 2, int cell_pointer_shift = 0) {
        // The tables take 82 of the 100 words: 6 time words, six two-word level tables to p + 17,
        // coordinates to p + 53, references to p + 65 and cells to p + 81.
        int file = 5;
        p = IAMD03(file, 100);
        ASSERT_EQ(SAFE.IERR, 0);
        std::vector<float> npor(10, 0.0f);
        // One pointer per level to its reference table; level 1 has 2 x 3 = 6 points, so level 2
        // starts six words later.
        npor[0] = word(p + 54);
        npor[1] = word(p + 60);
        put(100, npor);
        std::vector<float> h(26, 0.0f);
        // The position of each entry fixes its meaning: entry 2 (from 0) returns as MPOINT, entry
        // 23 as the point count 12, entry 24 points to the cell table and entry 25 is the number
        // of cells.
        const int hw[26] = {lev, 9, 16, p, p, 0, 0, 0, 0, p + 6, p + 8, p + 10, 0, 0, 0, p + 12, p + 14, p + 16,
                            p + 18, p + 30, p + 42, p + 54, 0, 12, p + 66 + cell_pointer_shift, 2};
        for (int i = 0; i < 26; ++i) h[static_cast<std::size_t>(i)] = word(hw[i]);
        put(110, h);
        // The fifth word, 0.3, is the one expected back as DELTAT.
        put(p, {0.5f, 1.0f, 0.1f, 2.0f, 0.3f, 6.0f});
        // Pairs for levels 1 and 2: ZPOINT, DLEX, two zeros, NPOLEV, NLINE and NCOUL.
        put(p + 6, {0.0f, -10.0f, 5.0f, 7.0f, word(0), word(0), word(6), word(6), word(2), word(3), word(3), word(ncoul2)});
        std::vector<float> xyz;
        // One run of numbers over x, y and z, 12 each, so a wrong table start is seen: y of point
        // 1 is word 13 = 6.5, z of point 12 is word 36 = 18.
        for (int i = 1; i <= 36; ++i) xyz.push_back(0.5f * i);
        put(p + 18, xyz);
        std::vector<float> refs;
        for (int i = 1; i <= 12; ++i) refs.push_back(word(i));
        put(p + 54, refs);
        std::vector<float> cells;
        for (int i = 1; i <= 16; ++i) cells.push_back(word(100 + i));
        put(p + 66, cells);
    }
    // Nonzero words over the first part of MD-file 7, where the load-history area will lie.
    static int dirty_history_file() {
        int file = 7;
        // More than the 728880 words SETSIM is to clear, so every zero found there later must have
        // been written by it.
        const int q = IAMD03(file, 800000);
        std::vector<float> ones(800000, 1.0f);
        int ipt = q;
        MAWT02(7, ipt, 800000, ones);
        EXPECT_EQ(SAFE.IERR, 0);
        return q;
    }
};

TEST_F(GridSetupTest, RestoresTheGridAndClearsTheLoadHistoryArea) {
    for (const float arrdim : {0.0f, 5000.0f}) {
        write_grid();
        const int dirty = dirty_history_file();
        MEMBER_STATE.ARRDIM = arrdim;   // 0 or less would make no progress: the fill has its own block
        // Neither success nor failure, so SETSIM has to set the status itself.
        int status = 5;
        SETSIM(5, status);
        ASSERT_EQ(status, 0) << arrdim;
        const GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
        EXPECT_EQ(g.LEV, 2);
        EXPECT_EQ(g.NCEL, 2);
        EXPECT_EQ(g.NPOREF(1), p + 54);
        EXPECT_EQ(g.header(23), 12);
        EXPECT_EQ(GRID_TRANSFORM.MPOINT, 16);
        EXPECT_EQ(GRID_TRANSFORM.DELTAT, 0.3f);
        EXPECT_EQ(GRID_TRANSFORM.MDFILE, 5);
        EXPECT_EQ(g.ZPOINT(2), -10.0f);
        EXPECT_EQ(g.DLEX(2), 7.0f);
        EXPECT_EQ(g.NPOLEV(1), 6);
        EXPECT_EQ(g.NLINE(2), 3);
        EXPECT_EQ(g.NCOUL(1), 3);
        GridSimulationHeaderBlock& gm = GRID_SIMULATION_HEADER;
        EXPECT_EQ(gm.point_reference(1, 1, 1), 1);
        EXPECT_EQ(gm.point_reference(1, 2, 3), 6);
        EXPECT_EQ(gm.point_reference(2, 1, 2), 8);
        EXPECT_EQ(gm.point_reference(2, 3, 2), 12);
        EXPECT_EQ(g.CELLS(16), 116);
        EXPECT_EQ(g.POINTX(1), 0.5f);
        EXPECT_EQ(g.POINTY(1), 6.5f);
        EXPECT_EQ(g.POINTZ(12), 18.0f);
        // 20 x 12 x (3 x 1000 + 12) + 6 x 1000 words, all zero.
        const int q = SEA_STEP_STATE.TOTAL_HISTORY_POINTER;
        EXPECT_EQ(q, dirty);   // everything on the file was released first
        // The totals come first, 6 words for each of the 1000 steps, and the member histories
        // follow.
        EXPECT_EQ(SEA_STEP_STATE.MEMBER_HISTORY_POINTER, q + 6000);
        // Filled with ones, so words the read leaves untouched do not count as zeros.
        std::vector<float> area(728881, 1.0f);
        int ipt = q;
        MARD02(7, ipt, 728880, area);
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(std::count(area.begin(), area.begin() + 728880, 0.0f), 728880);
        EXPECT_EQ(STEP_SERIES_ARRAYS.vector(1).size(), 1000u);
        // Data handling is restarted so that the next round can reserve and write its grid afresh;
        // after the last round TearDown finds it started, as SetUp left it.
        MACL02(0);
        start();
    }
}

// The look-up state describes a cell and time window of the grid before. If it outlived a new
// grid, a point inside the old box could be taken as found without a search, so each field is set
// to a value that the reset must change.
TEST_F(GridSetupTest, NewGridClearsTheLookUpState) {
    write_grid();
    GRID_LOOKUP_STATE.FIRST = 0;
    GRID_LOOKUP_STATE.ICELL = 2;
    GRID_LOOKUP_STATE.LEVEL = 2;
    GRID_LOOKUP_STATE.STEP = 4;
    GRID_LOOKUP_STATE.T1 = 1.2f;
    GRID_LOOKUP_STATE.XMAX = 3.0f;
    int status = 0;
    SETSIM(5, status);
    ASSERT_EQ(status, 0);
    const GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    EXPECT_NE(s.FIRST, 0);
    EXPECT_EQ(s.ICELL, 0);
    EXPECT_EQ(s.LEVEL, 0);
    EXPECT_EQ(s.STEP, 0);
    EXPECT_EQ(s.T1, 0.0f);
    EXPECT_EQ(s.XMAX, 0.0f);
}

TEST_F(GridSetupTest, TablesBeyondTheirLimitsAreRefused) {
    struct Case {
        int lev, ncoul2, shift;
    };
    // Each case spoils one argument and keeps the other two at their defaults: 11 levels against
    // ten level pointers, 16 columns on level 2, or a cell table pointer far outside the reserved
    // words.
    for (const Case c : {Case{11, 2, 0}, Case{2, 16, 0}, Case{2, 2, 10000000}}) {
        write_grid(c.lev, c.ncoul2, c.shift);
        int status = 5;
        SETSIM(5, status);
        EXPECT_EQ(status, -1) << c.lev << " " << c.ncoul2 << " " << c.shift;
        EXPECT_EQ(SEA_STEP_STATE.TOTAL_HISTORY_POINTER, 0);   // nothing reserved after a failed restore
        MACL02(0);
        start();
    }
}

}  // namespace
