// The surface tables of the sea states against the closed form of a linear wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "waves/surface_tables.hpp"
#include "waves/wave_theory_setup.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Runs BUILD_WAVE_SURFACE_TABLES on sea states that refer to linear waves and compares the
// tabulated columns with a cosine. A test registers waves with add_wave, attaches sea states to
// them by wave index, calls the builder and reads the result from the global WAVE_SURFACE_TABLES.
// Waves that should have a surface go through airy_wave, because expect_airy_surface scales the
// distances by the length in column 13 of the wave's row. Waves, sea states, depth membership and
// IDPTH are shared globals, so the base SetUp has to run before a test adds anything.
class SurfaceTablesTest : public WavesTest {
protected:
    void SetUp() override {
        WavesTest::SetUp();
        // Assigned after the base set-up so that 30 is the depth in force when airy_wave calls
        // AIRY83.
        WATER_DEPTH_STATE.DEPTH = 30.0f;
    }
    // An Airy wave of height 10 and period 10, set up.
    static int airy_wave() {
        const int i = add_wave(1.0f, 10.0f, 10.0f);
        // Starts at a value that is neither success nor failure, so the 0 expected below must have
        // been written by the routine.
        int status = -9;
        AIRY83(i, status);
        EXPECT_EQ(status, 0);
        return i;
    }
    // The sea state j holds the closed-form surface of the set-up wave i.
    static void expect_airy_surface(int i, int j) {
        const float L = DETERMINISTIC_WAVE_TABLE.WAVE(i, 13);
        for (int p = 1; p <= SURFACE_POINTS; ++p) {
            // Points count from 1 and cut one wave length into 500 steps: point 1 lies at distance
            // 0 and point 500 at 499/500 of L, one step short of the next crest.
            EXPECT_NEAR(WAVE_SURFACE_TABLES.distance(p, j), (p - 1) * L / 500.0, 1e-5 * L) << p;
            // The amplitude is half the height of 10. Point 1 is the crest at +5 and point 251 the
            // trough, cos(pi) giving -5.
            EXPECT_NEAR(WAVE_SURFACE_TABLES.elevation(p, j), 5.0 * std::cos(TWO_PI * (p - 1) / 500.0), 1e-4) << p;
        }
    }
};

}  // namespace

TEST_F(SurfaceTablesTest, LinearWaveOverOneWaveLength) {
    const int i = airy_wave();
    // The same cosine, with its crest at point 1, is expected here with 30 and in the calm-sea
    // test with 0, so this argument must not shift the surface.
    const int j = add_sea_state(i, 30.0f);
    int status = -9;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(WAVE_SURFACE_TABLES.NSEA, 1);
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK1.size(), 500u);
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK2.size(), 500u);
    expect_airy_surface(i, j);
}

TEST_F(SurfaceTablesTest, CalmSeaGetsZeroColumns) {
    const int airy = airy_wave();
    const int calm = add_wave(9.0f, 0.0f, 0.0f);
    // The length is given by hand so that the zero column can only come from the zero height; a
    // length of 0 would be a second possible cause.
    DETERMINISTIC_WAVE_TABLE.WAVE(calm, 13) = 100.0f;
    add_sea_state(airy, 0.0f);
    add_sea_state(calm, 45.0f);
    int status = -9;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, 0);
    for (int p = 1; p <= SURFACE_POINTS; ++p) {
        EXPECT_EQ(WAVE_SURFACE_TABLES.elevation(p, 2), 0.0f);
        EXPECT_EQ(WAVE_SURFACE_TABLES.distance(p, 2), 0.0f);
    }
    expect_airy_surface(airy, 1);
}

TEST_F(SurfaceTablesTest, FailingSeaStateDoesNotStopTheOthers) {
    const int i = airy_wave();
    add_sea_state(i, 30.0f);
    // Stands between two good sea states: a builder that gave up at the first failure would leave
    // column 3 unfilled.
    add_sea_state(7, 30.0f);   // no such distinct wave
    add_sea_state(i, 30.0f);
    int status = 0;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, -1);
    expect_airy_surface(i, 1);
    expect_airy_surface(i, 3);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR: DETERMINISTIC_WAVE_TABLE exceeds its limit of 1, index 7"), 0);
}

// A wave that was never set up (length 0) has no surface. With identifiers, a sea state of another
// depth is not sampled; a wave of this depth whose surface fails is reported once.
TEST_F(SurfaceTablesTest, SeaStatesOfOtherDepthsAreNotSampledAndAFailingWaveIsReportedOnce) {
    const int set_up = airy_wave();
    const int not_set_up = add_wave(1.0f, 8.0f, 10.0f);
    add_sea_state(set_up, 30.0f);
    add_sea_state(not_set_up, 30.0f);
    // With the flag set, MEMBER(sea state, depth) decides what is sampled: 1 means the sea state
    // belongs to that depth, -1 that it does not.
    DPTH.IDENTIFIER_FLAG = 1;
    DEPTH_MEMBERSHIP.MEMBER(1, 1) = 1, DEPTH_MEMBERSHIP.MEMBER(1, 2) = -1;
    DEPTH_MEMBERSHIP.MEMBER(2, 1) = -1, DEPTH_MEMBERSHIP.MEMBER(2, 2) = 1;
    const auto error_blocks = [](const std::vector<std::string>& lines) {
        return std::count(lines.begin(), lines.end(), " *** ERROR RETURN FROM WSUR84");
    };

    // Only sea state 1 belongs to depth 1. The wave without a length is therefore never sampled,
    // and its column stays zero without an error.
    IDPTH = 1;
    int status = -9;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, 0);
    expect_airy_surface(set_up, 1);
    for (int p = 1; p <= SURFACE_POINTS; ++p) EXPECT_EQ(WAVE_SURFACE_TABLES.elevation(p, 2), 0.0f) << p;
    EXPECT_EQ(error_blocks(listing()), 0);

    // At depth 2 the wave is needed twice and fails: one error block.
    add_sea_state(not_set_up, 30.0f);
    DEPTH_MEMBERSHIP.MEMBER(3, 1) = -1, DEPTH_MEMBERSHIP.MEMBER(3, 2) = 1;
    // Starts the listing afresh, so the count below covers the second build alone.
    ASSERT_EQ(reopen_listing(), 0);
    IDPTH = 2;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(error_blocks(listing()), 1);
}

// Having nothing to tabulate is a success with empty arrays, not an error.
TEST_F(SurfaceTablesTest, NoSeaStatesGiveEmptyTables) {
    int status = -9;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WAVE_SURFACE_TABLES.NSEA, 0);
    EXPECT_TRUE(WAVE_SURFACE_TABLES.DISTANCE.empty());
    EXPECT_TRUE(WAVE_SURFACE_TABLES.ELEVATION.empty());
}

TEST_F(SurfaceTablesTest, EveryCallRebuildsTheTables) {
    const int i = airy_wave();
    add_sea_state(i, 0.0f);
    add_sea_state(i, 0.0f);
    int status = -9;
    BUILD_WAVE_SURFACE_TABLES(status);
    ASSERT_EQ(WAVE_SURFACE_TABLES.NSEA, 2);
    // A spoiled crest value and a smaller sea state count expose any reuse: stale data would show
    // as 99 or as 1000 elevations instead of 500.
    WAVE_SURFACE_TABLES.elevation(1, 1) = 99.0f;
    NUMBER_OF_SEA_STATES = 1;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WAVE_SURFACE_TABLES.NSEA, 1);
    EXPECT_EQ(WAVE_SURFACE_TABLES.ELEVATION.size(), 500u);
    EXPECT_NEAR(WAVE_SURFACE_TABLES.elevation(1, 1), 5.0f, 1e-5);
}

TEST_F(SurfaceTablesTest, AllocationFailureIsReported) {
    add_sea_state(airy_wave(), 0.0f);
    SURFACE_TABLES_ALLOCATION_FAILS = true;
    int status = 0;
    BUILD_WAVE_SURFACE_TABLES(status);
    EXPECT_EQ(status, -1);
    // After a failed allocation the tables must look empty, so that no reader trusts a column
    // count without storage behind it.
    EXPECT_EQ(WAVE_SURFACE_TABLES.NSEA, 0);
    EXPECT_TRUE(WAVE_SURFACE_TABLES.DISTANCE.empty());
    const auto lines = listing();
    const long e = find_prefix(lines, " *** ERROR during allocation of array: ");
    // Has to hold before the next line is read, since e + 1 is used as an index.
    ASSERT_GE(e, 0);
    EXPECT_EQ(lines[e + 1], "     in subroutine: BUILD_WAVE_SURFACE_TABLES");
}

// Wave b has two sea states and only the second belongs to depth 2, so the search may not stop at
// a wave's first sea state. Wave c has none and is used nowhere.
TEST_F(SurfaceTablesTest, WaveUsedAtDepthFollowsTheMembership) {
    const int a = add_wave(1.0f, 1.0f, 5.0f), b = add_wave(1.0f, 1.0f, 6.0f), c = add_wave(1.0f, 1.0f, 7.0f);
    add_sea_state(a);
    add_sea_state(b);
    add_sea_state(b);
    DEPTH_MEMBERSHIP.MEMBER(1, 1) = 1, DEPTH_MEMBERSHIP.MEMBER(1, 2) = -1;
    DEPTH_MEMBERSHIP.MEMBER(2, 1) = -1, DEPTH_MEMBERSHIP.MEMBER(2, 2) = -1;
    DEPTH_MEMBERSHIP.MEMBER(3, 1) = -1, DEPTH_MEMBERSHIP.MEMBER(3, 2) = 1;   // b's second sea state
    IDPTH = 1;
    EXPECT_TRUE(WAVE_USED_AT_DEPTH(a));
    EXPECT_FALSE(WAVE_USED_AT_DEPTH(b));
    EXPECT_FALSE(WAVE_USED_AT_DEPTH(c));
    IDPTH = 2;
    EXPECT_FALSE(WAVE_USED_AT_DEPTH(a));
    EXPECT_TRUE(WAVE_USED_AT_DEPTH(b));
}
