// Time-simulation set-up: the pass and member state, the rotations of the wave directions, the
// current factor and the per-step series on the FFT path; the FFT sea discretisation and the tables
// of the own radix-2 transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "../numerics/child_run.hpp"
#include "../waves/listing_fixture.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/simulation_control.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/load_time_vector.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "state/run/load_totals.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/fft_sea_setup.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/step_series_arrays.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;

namespace {

// Runs SETSIM on one known sea card. The blocks it touches are global, so SetUp clears them before
// each test and then fills in the card; a test changes single words after that and before its
// call.
class SetsimTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        SEASTS = {};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        TIMe_vec_load.clear();
        MEMBER_STATE = MemberStateBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        LCP_COEFFICIENT_STATE = LcpCoefficientStateBlock{};
        GRID_TRANSFORM = GridTransformBlock{};
        STEP_SERIES_ARRAYS = StepSeriesArraysBlock{};
        WATER_DEPTH_STATE.DEPTH = 70.0f;
        SEASTS(SEASTS_START) = 100.0f;
        // Lies just below a whole number: plain truncation would give 799 steps, so the expected
        // 800 needs the margin to be added before the conversion.
        SEASTS(SEASTS_STEPS) = 799.95f;
        SEASTS(SEASTS_TIME_STEP) = 0.25f;
        SEASTS(SEASTS_CURRENT_TABLE) = 2.0f;
        SEASTS(SEASTS_LOACON) = 1.0f;
        SEASTS(SEASTS_MEMCON) = 2.0f;
        SEASTS(SEASTS_BLOCKAGE) = -1.0f;
    }
    // Checks a pair of 2 by 2 rotations in storage order. The second is the transpose of the
    // first, which for a rotation is also its inverse. The comparison is exact, so c and s must
    // come from the same single-precision angle as in the set-up.
    static void expect_rotations(const float* rot1, const float* rot2, float c, float s) {
        const float want1[4] = {c, -s, s, c}, want2[4] = {c, s, -s, c};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rot1[i], want1[i]) << i;
            EXPECT_EQ(rot2[i], want2[i]) << i;
        }
    }
};

TEST_F(SetsimTest, FftPathStateRotationsAndSeries) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION = 90.0f;
    // Starts non-zero so that the 0 expected below must have been written by SETSIM.
    int status = 7;
    SETSIM(5, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(listing().empty());
    EXPECT_EQ(SEA_STEP_STATE.NSTEP, 800);   // int(799.95 + 0.1)
    EXPECT_EQ(SEA_STEP_STATE.ICUR, 2);
    EXPECT_EQ(SEA_STEP_STATE.LOACON, 1);
    EXPECT_EQ(SEA_STEP_STATE.MEMCON, 2);
    EXPECT_EQ(SEA_STEP_STATE.IW, 1);
    EXPECT_EQ(MEMBER_STATE.T0, 100.0f);
    EXPECT_EQ(MEMBER_STATE.DELTAT, 0.25f);
    EXPECT_EQ(MEMBER_STATE.MAXMEM, 20);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 0);
    // 90 degrees in single precision: the cosine is not exactly 0.
    const float theta = 90.0f / 180.0f * 3.1415927f;
    // The sine and cosine are compared bit for bit later on, so theta is built from float
    // constants only. With pi in double precision the cosine would be a different tiny number and
    // the exact comparisons would fail.
    const float c = std::cos(theta), s = std::sin(theta);
    EXPECT_NEAR(c, -4.37e-8f, 1e-9f);
    EXPECT_NE(c, 0.0f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(MEMBER_STATE.COSB, c);
    EXPECT_EQ(MEMBER_STATE.SINB, s);
    expect_rotations(MEMBER_STATE.ROT1.data(), MEMBER_STATE.ROT2.data(), c, s);
    expect_rotations(GRID_TRANSFORM.ROT1.data(), GRID_TRANSFORM.ROT2.data(), c, s);
    float row[8];
    // Words 4 to 7 of the spectrum's row hold the first rotation and words 8 to 11 the second, so
    // both fit in one array of eight.
    for (int w = 0; w < 8; ++w) row[w] = IRREGULAR_SEA_DATA.R4(1, 4 + w);
    expect_rotations(row, row + 4, c, s);
    // One spectrum: the second row is not touched.
    for (int w = 4; w <= 11; ++w) EXPECT_EQ(IRREGULAR_SEA_DATA.R4(2, w), 0.0f);
    EXPECT_EQ(GRID_TRANSFORM.DEPTH, 70.0f);
    EXPECT_EQ(GRID_TRANSFORM.MDFILE, 5);
    // The FFT path leaves the grid values alone.
    EXPECT_EQ(GRID_TRANSFORM.MPOINT, 0);
    EXPECT_EQ(GRID_TRANSFORM.DELTAT, 0.0f);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(STEP_SERIES_ARRAYS.vector(k).size(), 800u) << k;
    // Vectors 1 to 9 must be zero after set-up; for vector 10 only the length is checked.
    for (int k = 1; k <= 9; ++k)
        for (float v : STEP_SERIES_ARRAYS.vector(k)) ASSERT_EQ(v, 0.0f);
}

// Each spectrum has its own row of rotations. The two directions differ in both sine and cosine,
// so a row filled from the wrong spectrum fails at l = 1 or l = 2.
TEST_F(SetsimTest, TwoSpectraEachFromItsOwnDirection) {
    IRREGULAR_SEA_DATA.NSPEC = 2;
    IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION = 30.0f;
    IRREGULAR_SEA_DATA.SPECTRUM(2).DIRECTION = -120.0f;
    int status = 0;
    SETSIM(5, status);
    EXPECT_EQ(status, 0);
    for (long l = 1; l <= 2; ++l) {
        const float th = IRREGULAR_SEA_DATA.SPECTRUM(l).DIRECTION / 180.0f * 3.1415927f;
        float row[8];
        for (int w = 0; w < 8; ++w) row[w] = IRREGULAR_SEA_DATA.R4(l, 4 + w);
        expect_rotations(row, row + 4, std::cos(th), std::sin(th));
    }
    // Member rotations from spectrum 1.
    EXPECT_NEAR(MEMBER_STATE.COSB, std::sqrt(3.0f) / 2.0f, 1e-7f);
}

TEST_F(SetsimTest, CurrentFactorFromTheBlockage) {
    // A blockage word of zero or below means no reduction and gives the factor 1. A positive word
    // is used as it stands, also above 1: 1.25 stays 1.25 and is not cut back.
    const struct { float word11, factor; } cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.8f, 0.8f}, {1.25f, 1.25f}};
    for (const auto& k : cases) {
        SEASTS(SEASTS_BLOCKAGE) = k.word11;
        // Preset to a value that no case expects, so a factor left unwritten, or left over from
        // the previous case, is noticed.
        LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR = -5.0f;
        int status = 0;
        SETSIM(5, status);
        EXPECT_EQ(LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR, k.factor) << k.word11;
    }
}

TEST_F(SetsimTest, ImpactLoadsSizeTheSeriesByTheLoadInstants) {
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    // With the impact flag set, the number of steps is the length of this vector. The card still
    // asks for 799.95 steps, so 1234 can only come from here.
    TIMe_vec_load.assign(1234, 0.5f);
    int status = 0;
    SETSIM(5, status);
    // The pass steps through every load instant, not the 800 equal steps of the card.
    EXPECT_EQ(SEA_STEP_STATE.NSTEP, 1234);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(STEP_SERIES_ARRAYS.vector(k).size(), 1234u);
}

TEST_F(SetsimTest, SecondCallMakesTheSeriesAgainAtTheNewLength) {
    int status = 0;
    SETSIM(5, status);
    // Marks the last entry of the old length. Growing the vector to 1000 with a plain resize would
    // keep the 3, so the zero expected below shows that the contents are made afresh.
    STEP_SERIES_ARRAYS.at(1, 800) = 3.0f;
    SEASTS(SEASTS_STEPS) = 1000.0f;
    SETSIM(5, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(STEP_SERIES_ARRAYS.vector(1).size(), 1000u);
    EXPECT_EQ(STEP_SERIES_ARRAYS.at(1, 800), 0.0f);
}

TEST_F(SetsimTest, FailedSeriesAllocationEndsWithTheErrorReturn) {
    // Makes the allocation of the seventh vector fail. The loop over the vectors goes on after the
    // failure, which is why vector 8 is expected at its full length below while vector 7 is empty.
    STEP_SERIES_FAILING_VECTOR = 7;
    // The cosine of 0 is exactly 1, which allows the exact check of ROT1(1) after the failed call.
    IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION = 0.0f;
    int status = 0;
    SETSIM(5, status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> want = {"", "ERROR ALLOCATING IRREGULAR WAVE ARRAY5014", "",
                                           " *** ERROR RETURN FROM SETSIM", "     ERROR FLAG =    -1"};
    EXPECT_EQ(listing(), want);
    // The other steps completed; the missing vector stays empty.
    EXPECT_EQ(MEMBER_STATE.MAXMEM, 20);
    EXPECT_EQ(MEMBER_STATE.ROT1(1), 1.0f);
    EXPECT_TRUE(STEP_SERIES_ARRAYS.vector(7).empty());
    EXPECT_EQ(STEP_SERIES_ARRAYS.vector(8).size(), 800u);
}

TEST_F(SetsimTest, NoStepsGiveEmptySeries) {
    SEASTS(SEASTS_STEPS) = 0.0f;
    int status = 0;
    // Calls the allocation directly with a negative count. It is taken as length zero: all ten
    // vectors come out empty and the status is 0, not an error.
    STEP_SERIES_ARRAYS_ALLOCATE(-3, status);
    EXPECT_EQ(status, 0);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(STEP_SERIES_ARRAYS.vector(k).empty());
}

// FFT sea discretisation.
class FftSeaSetupTest : public waves_test::ListingTest {
protected:
    // One spectrum with height 4 and period 8 on a grid of 2^10 = 1024 samples at step 0.5, a
    // record of 512. The plan, the sea arrays and the spectrum data are global and are cleared
    // here, so a test sees only what its own set-up call made.
    void SetUp() override {
        ListingTest::SetUp();
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        SEASTS = {};
        IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
        r.NUMBER = 1;
        r.TYPE = 2;
        r.HS = 4.0f;
        r.TZ = 8.0f;
        r.SEED = 12345;
        SEAIN_FFT_STATE.NEXP = 10;
        SEAIN_FFT_STATE.DT = 0.5f;
    }
};

TEST_F(FftSeaSetupTest, GridOfTenExponentAndHalfSecond) {
    // The two GRISIM lines checked at the end are printed from this level on.
    LISTING_CONTROL.PRINT_LEVEL = 2;
    int status = 5;
    FFT_SEA_SETUP(50.0f, 9.81f, status);
    EXPECT_EQ(status, 0);
    const FftSeaGridBlock& g = FFT_SEA_GRID;
    EXPECT_EQ(g.MPOINT, 1024);
    EXPECT_EQ(g.NORAN, 513);
    EXPECT_FLOAT_EQ(g.MPOINT * SEAIN_FFT_STATE.DT, 512.0f);
    // Written in the same order of float operations as an exact match needs: 6.2831855 / (2 * 0.5)
    // is the cut-off frequency, and dividing it by 512 gives 0.01227. The 513 frequencies 0,
    // DELOM, ..., 512 DELOM therefore end at OMCUT.
    EXPECT_EQ(g.DELOM, (6.2831855f / (2 * 0.5f)) / 512.0f);
    EXPECT_NEAR(g.DELOM, 0.012271847f, 1e-9f);
    EXPECT_EQ(g.OMCUT, 6.2831855f);
    EXPECT_EQ(g.FHIGH, 1.0f);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN_N, 1024);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.NF, 513);
    const std::vector<std::string> lines = listing();
    ASSERT_GE(lines.size(), 2u);
    // Counted from the end of the listing, since other lines may come before the trace.
    EXPECT_EQ(lines[lines.size() - 2], " GRISIM DELOM =  0.123E-01 FHIGH =  0.100E+01 DELTAT=  0.500E+00 OMCUT =  0.628E+01");
    EXPECT_EQ(lines.back(), " GRISIM NORAN =        513 MPOINT=       1024");
}

TEST_F(FftSeaSetupTest, NoTraceBelowPrintLevelTwo) {
    LISTING_CONTROL.PRINT_LEVEL = 1;
    int status = 5;
    FFT_SEA_SETUP(50.0f, 9.81f, status);
    EXPECT_EQ(status, 0);
    for (const std::string& l : listing()) EXPECT_EQ(l.find("GRISIM"), std::string::npos) << l;
}

TEST_F(FftSeaSetupTest, MeasuredSeaMakesNoPlan) {
    SEAIN_FFT_STATE.MEASURED_SEA = 1;
    // For a measured sea the component amplitudes come from these grid arrays. The check on
    // spectrum(7, 1, 1) finds the 0.1 given here, and no transform plan is made on the way.
    SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES.assign(1024, 0.1f);
    SEAIN_FFT_STATE.SEAIN_GRID_PHASES.assign(1024, 0.2f);
    int status = 5;
    FFT_SEA_SETUP(50.0f, 9.81f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN, nullptr);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.spectrum(7, 1, 1), 0.1f);
}

TEST_F(FftSeaSetupTest, StatusOfTheGenerationComesBackUnchanged) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).TZ = 0.0f;   // a height without a period
    int status = 5;
    FFT_SEA_SETUP(50.0f, 9.81f, status);
    // The code -4 differs from the -1 of a failed plan, so the caller can tell the two failures
    // apart; the set-up must not replace one by the other.
    EXPECT_EQ(status, -4);
}

TEST_F(FftSeaSetupTest, FailedPlanIsNotHiddenByTheGeneration) {
    // 2^31 is 2147483648, one more than the largest 32-bit signed integer. The set-up has to stop
    // here: if it went on to generate components, a good status from that step would overwrite the
    // -1.
    SEAIN_FFT_STATE.NEXP = 31;   // N does not fit: no plan
    int status = 5;
    FFT_SEA_SETUP(50.0f, 9.81f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.NF, 0);   // no components generated on a failed plan
}

// For exponent M the sizes are N = 2^M, N2 = N / 2 and N4 = N / 4, so M = 2 gives 4, 2 and 1. The
// scale is 1 / sqrt(N) = 0.5 and the angle is pi / N2. The second call shows that the tables are
// remade for a new exponent.
TEST_F(FftSeaSetupTest, OwnTransformTablesOfExponentTwo) {
    FFT_TABLES_SETUP(2);
    const GridSimulationHeaderBlock& h = GRID_SIMULATION_HEADER;
    EXPECT_EQ(h.FFT_M, 2);
    EXPECT_EQ(h.FFT_N4, 1);
    EXPECT_EQ(h.FFT_N2, 2);
    EXPECT_EQ(h.FFT_N, 4);
    EXPECT_EQ(h.FFT_RSQRTN, 0.5f);
    EXPECT_EQ(h.FFT_ANGLE, 3.1415927f / 2.0f);
    EXPECT_EQ(h.FFT_SQRT2, 1.4142135f);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.RADIX2_WORK.size(), 20u);
    FFT_TABLES_SETUP(10);
    EXPECT_NEAR(GRID_SIMULATION_HEADER.FFT_RSQRTN, 1.0 / 32.0, 1e-9);
    // With M = 10, N2 is 512, so the first table entry is the cosine of one angle step, pi / 512.
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.RADIX2_WORK[0], std::cos(3.1415927f / 512.0f));
}

TEST_F(FftSeaSetupTest, FailedTableAllocationStopsTheOwnTransform) {
    SEAIN_FFT_STATE.OWN_TRANSFORM = 1;
    const int n = 4, N = 16;
    // The input spectrum and the output series both have N + 1 = 17 entries, so the arrays are
    // ready and the failure left to find is that of the tables.
    IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(N + 1, 1.0f);
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(N + 1, 0.0f);
    FFT_TABLES_ALLOCATION_FAILS = true;
    int status = 0;
    RADIX2_SYNTHESIS(n, 1, 0, status);
    // Only the sign is checked, as any negative status stops the transform.
    EXPECT_LT(status, 0);
    const std::vector<std::string> lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "      Array allocation error, stat=    5014");
}

TEST(FftTablesStopTest, ExponentOneEndsTheRunWithCode3) {
    // An exponent below 2 ends the whole process, since N / 4 would no longer be a whole number.
    // The call therefore runs in a child process, and its exit code and listing are examined here.
    const ChildRun run = run_in_child([] { tuvel::FFT_TABLES_SETUP(1); });
    EXPECT_EQ(run.exit_code, 3);
    ASSERT_FALSE(run.listing.empty());
    EXPECT_EQ(run.listing.front(), "1* ERROR IN RPS ... M =    1, SHOULD BE .GE. 2 *");
}

// The pass totals that the load summary lists get one zero entry per load instant, afresh at
// every set-up.
TEST_F(SetsimTest, PassTotalsHaveOneEntryPerLoadInstant) {
    int status = 0;
    SETSIM(5, status);
    ASSERT_EQ(status, 0);
    // Index 799 is the last of 800 entries, and at() throws if the vector is shorter, so this line
    // also checks the first length. The 4 must be gone after the second set-up.
    TIME_STEP_LOAD_TOTALS.MY.at(799) = 4.0f;
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    TIMe_vec_load.assign(1234, 0.5);
    SETSIM(5, status);
    EXPECT_EQ(status, 0);
    const TimeStepLoadTotalsBlock& h = TIME_STEP_LOAD_TOTALS;
    for (const std::vector<float>* v : {&h.LX, &h.LY, &h.LZ, &h.MX, &h.MY, &h.MZ}) {
        EXPECT_EQ(v->size(), 1234u);
        // Counting zeros against the full length covers every entry, including index 799, which
        // was set to 4 above.
        EXPECT_EQ(std::count(v->begin(), v->end(), 0.0f), 1234);
    }
}

}  // namespace
