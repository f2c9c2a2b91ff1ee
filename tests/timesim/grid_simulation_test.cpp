// The grid simulation of a water depth on a started data handling system: the driver's generated
// file, the cells between the levels, and the two reorderings into the final format, checked
// against the layouts of the file and against each other.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "started_system_fixture.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "timesim/grid_point_kinematics.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/grid_area.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/grid_simulation.hpp"
#include "timesim/simulation_setup.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;

namespace {

class GridSimulationTest : public timesim_test::StartedSystemTest {
protected:
    Table1<float, 9> seasim{};
    float corners[10] = {};
    float depth = 30.0f;
    float grid_value = 2.0f;
    long ipmdal = 0, nwmdal = 0;

    void SetUp() override {
        StartedSystemTest::SetUp();
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_DATA.set_I(1, 2, 1);
        IRREGULAR_SEA_DATA.set_I(1, 12, 1);
        IRREGULAR_SEA_DATA.set_R4(1, 13, 1.0f);
        IRREGULAR_SEA_DATA.set_I(1, 18, 7);
        IRREGULAR_SEA_DATA.set_R4(1, 19, 3.0f);
        IRREGULAR_SEA_DATA.set_R4(1, 20, 6.0f);
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        SEAIN_FFT_STATE.NEXP = 6;
        SEAIN_FFT_STATE.DT = 0.5f;
        for (long j = 1; j <= 9; ++j) seasim(j) = static_cast<float>(j);
        pentagon(10.0);
    }
    // The program's pentagon of radius R: corners at 200, 128, 56, -16 and -88 degrees.
    void pentagon(double R) {
        constexpr double DEGREE = 3.14159265358979323846 / 180.0;
        for (int k = 0; k < 5; ++k) {
            corners[2 * k] = static_cast<float>(R * std::cos((200.0 - 72.0 * k) * DEGREE));
            corners[2 * k + 1] = static_cast<float>(R * std::sin((200.0 - 72.0 * k) * DEGREE));
        }
    }
    int grisim() {
        int status = 9;
        GRISIM(5, depth, 9.81f, seasim, corners, grid_value, ipmdal, nwmdal, status);
        return status;
    }
    static std::vector<int> ints(int file, int p, int n) {
        std::vector<int> w(static_cast<std::size_t>(n));
        MARI02(file, p, n, w);
        EXPECT_EQ(SAFE.IERR, 0);
        return w;
    }
    static std::vector<float> reals(int file, int p, int n) {
        std::vector<float> w(static_cast<std::size_t>(n));
        MARD02(file, p, n, w);
        EXPECT_EQ(SAFE.IERR, 0);
        return w;
    }
    static std::vector<int> header() { return ints(5, 110, 26); }
    bool contains(const std::string& text) {
        if (iw.empty()) iw = take_iw();
        return iw.find(text) != std::string::npos;
    }
    std::string iw;
};

TEST_F(GridSimulationTest, GeneratedFileLayoutAndAllocation) {
    ASSERT_EQ(grisim(), 0);
    // The files are addressed in words, and the data area lies clear of the fixed area 100-170.
    EXPECT_EQ(MDPR02(5), 1);
    EXPECT_EQ(MDPR02(6), 1);
    EXPECT_GT(ipmdal, 170);
    EXPECT_EQ(nwmdal, 13725L * 64 + 32 * 32 + 23038);
    const std::vector<int> h = header();
    const int LEV = h[0], NTOT = h[23];
    ASSERT_GE(LEV, 2);
    ASSERT_LE(LEV, 10);
    EXPECT_EQ(h[1], 33);
    EXPECT_EQ(h[2], 64);
    EXPECT_EQ(h[3], ipmdal);
    // The program's pentagon.
    EXPECT_EQ(h[5], 3);
    EXPECT_EQ(h[6], 5);
    EXPECT_EQ(h[7], 4);
    EXPECT_EQ(h[8], 3);
    // The six reals after the component data: CUTOFF, RLAMIN, DELOM, FHIGH, DELTAT, OMCUT.
    const std::vector<float> six = reals(5, h[4], 6);
    EXPECT_FLOAT_EQ(six[0], 1.0f);
    EXPECT_FLOAT_EQ(six[1], 4.0f);
    EXPECT_FLOAT_EQ(six[2], 6.2831855f / 32.0f);
    EXPECT_FLOAT_EQ(six[3], 1.0f);
    EXPECT_FLOAT_EQ(six[4], 0.5f);
    EXPECT_FLOAT_EQ(six[5], 6.2831855f);
    // Radius 10 and spacing 2: 11 lines, 11 columns on every level, each level the same points.
    const std::vector<int> nline = ints(5, h[16], LEV), ncoul = ints(5, h[17], LEV), npolev = ints(5, h[15], LEV);
    const std::vector<float> x = reals(5, h[18], NTOT), y = reals(5, h[19], NTOT), z = reals(5, h[20], NTOT);
    const std::vector<float> zpoint = reals(5, h[9], LEV);
    int total = 0;
    for (int j = 0; j < LEV; ++j) {
        EXPECT_EQ(nline[j], 11) << j;
        EXPECT_EQ(ncoul[j], 11) << j;
        EXPECT_EQ(npolev[j], npolev[0]) << j;
        for (int q = 0; q < npolev[0]; ++q) {
            EXPECT_EQ(x[total + q], x[q]);
            EXPECT_NEAR(y[total + q], y[q], 1e-5f);
            EXPECT_EQ(z[total + q], zpoint[j]);
        }
        total += npolev[j];
    }
    EXPECT_EQ(total, NTOT);
    // Level pointers, the first table's pointer, the kinematics area after the last table; the
    // SEASIM block at 151.
    const std::vector<int> npor = ints(5, 100, 10);
    EXPECT_EQ(npor[0], h[21]);
    EXPECT_EQ(npor[LEV - 1] + nline[LEV - 1] * ncoul[LEV - 1], h[22]);
    for (int j = LEV; j < 10; ++j) EXPECT_EQ(npor[j], 0);
    const std::vector<float> block = reals(5, 151, 20);
    for (int j = 0; j < 20; ++j) EXPECT_EQ(block[j], j < 9 ? static_cast<float>(j + 1) : 0.0f);
    // The seed lines print whatever the print level.
    EXPECT_TRUE(contains("    INPUT SEED GIVEN BY THE USER :           7"));
}

TEST_F(GridSimulationTest, FinalFormatHoldsTheGeneratedSeriesOfEveryCellCorner) {
    SEAIN_FFT_STATE.NEXP = 9;   // 513 steps: more than the 450 of one output block
    ASSERT_EQ(grisim(), 0);
    int status = 9;
    CELNUM(5, status);
    ASSERT_EQ(status, 0);
    const std::vector<int> h = header();
    const int LEV = h[0], NTOT = h[23], NCEL = h[25], S = h[2] + 1;
    const int P1 = ints(5, h[15], 1)[0];
    ASSERT_GT(NCEL, 0);
    // Cells: each level's quads with four points, matched on the level above.
    const std::vector<int> cells = ints(5, h[24], 8 * NCEL);
    const std::vector<float> x = reals(5, h[18], NTOT), y = reals(5, h[19], NTOT);
    const std::vector<int> npolev = ints(5, h[15], LEV);
    for (int c = 0; c < NCEL; ++c)
        for (int k = 0; k < 4; ++k) {
            const int lo = cells[8 * c + k], up = cells[8 * c + k + 4];
            EXPECT_EQ(lo - up, npolev[0]) << c;
            EXPECT_EQ(x[lo - 1], x[up - 1]);
        }
    // The generated series of the corners of the first cell and of the last cell.
    const auto series = [&](int p, int ch) {
        const long offset = p <= P1 ? (7L * (p - 1) + ch) * S : 7L * P1 * S + (6L * (p - P1 - 1) + ch - 1) * S;
        return reals(5, static_cast<int>(h[22] + offset), S);
    };
    const int probes[2] = {0, NCEL - 1};
    std::vector<std::vector<float>> expected[2];
    for (int q = 0; q < 2; ++q)
        for (int k = 0; k < 8; ++k)
            for (int ch = 0; ch < 7; ++ch) {
                const int p = cells[8 * probes[q] + k];
                expected[q].push_back(ch == 0 && p > P1 ? std::vector<float>(static_cast<std::size_t>(S), 0.0f)
                                                        : series(p, ch));
            }
    long ipout = 0, written = 0;
    SHUFF1(5, 6, ipout, status);
    ASSERT_EQ(status, 0);
    SHUFF2(6, ipout, 5, written, status);
    ASSERT_EQ(status, 0);
    const std::vector<int> after = header();
    for (int w = 0; w < 26; ++w)
        if (w != 22 && w != 24) {
            EXPECT_EQ(after[w], h[w]) << w;
        }
    EXPECT_EQ(written, after[22] + 56L * NCEL * S - 1);
    EXPECT_EQ(ints(5, after[24], 8 * NCEL), cells);
    for (int q = 0; q < 2; ++q) {
        const std::vector<float> area = reals(5, after[22] + 56 * S * probes[q], 56 * S);
        for (int s = 0; s < S; ++s)
            for (int k = 0; k < 8; ++k)
                for (int ch = 0; ch < 7; ++ch)
                    ASSERT_EQ(area[56 * s + 7 * k + ch], expected[q][7 * k + ch][s]) << q << " " << s << " " << k << " " << ch;
    }
    // Level 1 carries a sea; a cell of the third level has no level-1 corner, so no elevation.
    float sum = 0.0f;
    for (float v : expected[0][7 * 4]) sum += std::fabs(v);   // corner 5: on level 1
    EXPECT_GT(sum, 0.0f);
    if (LEV >= 3) {
        const int deep = NCEL - 1;
        for (int k = 0; k < 8; ++k) EXPECT_GT(cells[8 * deep + k], P1);
    }
}

TEST_F(GridSimulationTest, RestoredGridServesTheGeneratedSurfaceAtItsNodes) {
    ASSERT_EQ(grisim(), 0);
    int status = 0;
    CELNUM(5, status);
    ASSERT_EQ(status, 0);
    // The elevation series of the level-1 point at line 6, column 6 in the generated format.
    const std::vector<int> h = header();
    const int S = h[2] + 1;
    const int pt = ints(5, h[21] + 5 * 11 + 5, 1)[0];
    ASSERT_GT(pt, 0);
    const float xs = reals(5, h[18] + pt - 1, 1)[0], ys = reals(5, h[19] + pt - 1, 1)[0];
    const std::vector<float> elevation = reals(5, h[22] + 7 * (pt - 1) * S, S);
    float largest = 0.0f;
    for (const float e : elevation) largest = std::max(largest, std::fabs(e));
    EXPECT_GT(largest, 0.3f);   // a sea of HS 3
    long ipout = 0, written = 0;
    SHUFF1(5, 6, ipout, status);
    ASSERT_EQ(status, 0);
    SHUFF2(6, ipout, 5, written, status);
    ASSERT_EQ(status, 0);
    // The load passes' set-up restores the grid; the surface at the node is d plus the elevation.
    LOAD_LOGICALS = LoadLogicalsBlock{};
    LOAD_LOGICALS.GRID_SEA_PATH = 1;
    SEASTS = {};
    SEASTS(SEASTS_STEPS) = 10.0f;
    SEA_STEP_STATE = SeaStepStateBlock{};
    SEA_STEP_STATE.LOAD_HISTORY_MDF = 7;
    SEA_STEP_STATE.ISEG = 2;
    MEMBER_STATE = MemberStateBlock{};
    MEMBER_STATE.ROT1 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    MEMBER_STATE.ROT2 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    WATER_DEPTH_STATE.DEPTH = depth;
    SETSIM(5, status);
    ASSERT_EQ(status, 0);
    for (const int step : {0, 1, 17, 40, 64}) {
        MEMBER_STATE.TIME = 0.5f * static_cast<float>(step);
        float z = -1.0f;
        SURFEL(std::array<float, 3>{xs, ys, 1.0f}, z, status);
        ASSERT_EQ(status, 0) << step;
        EXPECT_NEAR(z, depth + elevation[static_cast<std::size_t>(step)], 1e-4f) << step;
    }
}

TEST_F(GridSimulationTest, CellNeedsEveryUpperCornerWithinOneHundredth) {
    ASSERT_EQ(grisim(), 0);
    int status = 0;
    CELNUM(5, status);
    ASSERT_EQ(status, 0);
    const int ncel = header()[25];
    // Shift one inner level-1 point by 0.02 in x: the four cells below it lose their match.
    GRISIM(5, depth, 9.81f, seasim, corners, grid_value, ipmdal, nwmdal, status);
    ASSERT_EQ(status, 0);
    const std::vector<int> h = header();
    const std::vector<int> table = ints(5, h[21] + 5 * 11, 11);   // line 6 of level 1
    const int p = table[5];
    ASSERT_GT(p, 0);
    int ptr = h[18] + p - 1;
    const float moved = reals(5, ptr, 1)[0] + 0.02f;
    MAWT02(5, ptr, 1, std::vector<float>{moved});
    CELNUM(5, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(header()[25], ncel - 4);
}

TEST_F(GridSimulationTest, ErrorReturns) {
    // Too many levels: a deep sea and a short cut-off period.
    depth = 500.0f;
    grid_value = 0.0f;
    SEAIN_FFT_STATE.DT = 0.25f;
    EXPECT_EQ(grisim(), -4);
    EXPECT_TRUE(contains(" *** ERROR RETURN FROM GRISIM\n     ERROR FLAG =    -4\n"));
    EXPECT_TRUE(contains("     NUMBER OF GRID LEVELS TOO LARGE, LEV="));
    EXPECT_TRUE(contains("     POSSIBLE ACTION: INCREASE TCUT PARAMETER ON CARD TYPE SEASIM.\n"));
    EXPECT_EQ(nwmdal, 13725L * 64 + 32 * 32 + 23038);

    // A rejected pentagon: the rejection lines, then the driver's failure.
    iw.clear();
    depth = 30.0f;
    grid_value = 2.0f;
    SEAIN_FFT_STATE.DT = 0.5f;
    corners[3] = corners[1];   // side 1 level
    EXPECT_EQ(grisim(), -1);
    EXPECT_TRUE(contains("AT LEAST TWO OF THE PENTAGON SIDES ARE ALMOST PARALELL"));
    EXPECT_TRUE(contains(" *** ERROR RETURN FROM GRISIM\n     ERROR FLAG =    -1\n"));

    // A time axis beyond the tables.
    iw.clear();
    SEAIN_FFT_STATE.NEXP = 14;
    EXPECT_EQ(grisim(), -1);

    // Counts read back from the file are checked before they index a table.
    iw.clear();
    SEAIN_FFT_STATE.NEXP = 6;
    pentagon(10.0);
    ASSERT_EQ(grisim(), 0);
    int p = 110;
    MAWI02(5, p, 1, std::vector<int>{11});
    int status = 0;
    CELNUM(5, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(contains(" *** ERROR RETURN FROM CELNUM\n     ERROR FLAG =    -1\n"));
    long ipout = 0, written = 0;
    p = 110 + 23;
    MAWI02(5, p, 1, std::vector<int>{2251});
    SHUFF1(5, 6, ipout, status);
    EXPECT_EQ(status, -1);
    SHUFF2(6, 1, 5, written, status);
    EXPECT_EQ(status, -1);
    iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR RETURN FROM SHUFF1"), std::string::npos);
    EXPECT_NE(iw.find(" *** ERROR RETURN FROM SHUFF2"), std::string::npos);
}

}  // namespace
