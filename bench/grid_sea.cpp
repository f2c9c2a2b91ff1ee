// Benchmark of the grid-sea point queries on a grid of 10 levels of 15 x 15 points (1764 cells) and
// 65 time steps on MD-file 5: ACCVEL in the current cell and window, with a one-step window advance,
// and with a cell search (a point in the deepest layer, the end of the cell table, and a point
// that leaves its cell at every call). Prints microseconds per call (best of three runs) with the
// target beside each figure. Then the generation of a grid sea (n = 13 or the first argument, five
// directions, 10 levels of up to 15 x 15 points): seconds of each stage and the MD-file words
// allocated and written. Then the peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/md_transfers.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/phase_driver.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/grid_point_kinematics.hpp"
#include "structure/load_pass_state.hpp"
#include "timesim/grid_lookup.hpp"
#include "timesim/grid_model.hpp"
#include "timesim/grid_simulation.hpp"
#include "waves/seain_fft_state.hpp"

using namespace tuvel;

namespace {

// The level, line and column counts give 9 x 14 x 14 = 1764 cells, the figure quoted in the
// printed labels. MPOINT counts time intervals, so the grid holds MPOINT + 1 = 65 instants and
// ends at 64 x 0.25 = 16 s.
constexpr int LEV = 10, LINES = 15, COLUMNS = 15, MPOINT = 64;
constexpr float DT = 0.25f;

long peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports ru_maxrss in kilobytes, and it is the high-water mark of the whole process.
    return u.ru_maxrss / 1024;
}

// One-based point number from one-based level, line and column: point(1, 1, 1) is 1 and point(10,
// 15, 15) is 2025 + 210 + 15 = 2250. Taking away LINES * COLUMNS gives the point straight above,
// one level up.
int point(int i, int l, int c) { return LINES * COLUMNS * (i - 1) + COLUMNS * (l - 1) + c; }

// Fills the blocks the point queries read and writes made-up kinematics to MD-file 5, without
// running the grid generation. The data handling system must be open before the call.
bool install_grid() {
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    g = GridSimulationHeaderBlock{};
    g.LEV = LEV;
    for (int i = 1; i <= LEV; ++i) {
        g.NLINE(i) = LINES;
        g.NCOUL(i) = COLUMNS;
        g.DLEX(i) = 2.0f;
        // Level 1 lies at z = 0 and the levels go down by 3 m, to -27 at level 10.
        g.ZPOINT(i) = -3.0f * static_cast<float>(i - 1);
        for (int l = 1; l <= LINES; ++l)
            for (int c = 1; c <= COLUMNS; ++c) {
                const int p = point(i, l, c);
                g.point_reference(i, l, c) = p;
                g.POINTX(p) = 2.0f * static_cast<float>(c - 1);
                g.POINTY(p) = 2.0f * static_cast<float>(LINES - l);
                g.POINTZ(p) = g.ZPOINT(i);
            }
    }
    int ncel = 0;
    // Each cell hangs between level f and level f - 1, so f starts at 2; k starts at 2 because the
    // cell also needs line k - 1.
    for (int f = 2; f <= LEV; ++f)
        for (int k = 2; k <= LINES; ++k)
            for (int j = 1; j < COLUMNS; ++j) {
                // Corners go round the lower face from low x, low y; line k - 1 has the larger y.
                // The upper face repeats that order in entries 5 to 8.
                const int lower[4] = {point(f, k, j), point(f, k, j + 1), point(f, k - 1, j + 1), point(f, k - 1, j)};
                for (int q = 0; q < 4; ++q) {
                    g.CELLS(8L * ncel + q + 1) = lower[q];
                    g.CELLS(8L * ncel + q + 5) = lower[q] - LINES * COLUMNS;
                }
                ++ncel;
            }
    g.NCEL = ncel;
    // 56 words for each cell and instant: 56 x 65 x 1764 = 6 420 960 words.
    const int words = 56 * (MPOINT + 1) * ncel;
    int file = 5;
    const int area = IAMD03(file, words);
    std::vector<float> values(static_cast<std::size_t>(words));
    // A repeating ramp from 0 to 0.996 serves as data, since only the time of a query matters
    // here, not its value.
    for (int i = 0; i < words; ++i) values[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i % 997);
    // The write gets a copy of the address, so area still holds the start of the data for header
    // word 23.
    int p = area;
    MAWT02(5, p, words, values);
    g.GRID_FILE_HEADER(23) = area;
    GRID_TRANSFORM = GridTransformBlock{};
    GRID_TRANSFORM.ROT1 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    // Query points carry z from the bottom: 30 - 26 in a query is z = -26 in the grid.
    GRID_TRANSFORM.DEPTH = 30.0f;
    GRID_TRANSFORM.MDFILE = 5;
    GRID_TRANSFORM.MPOINT = MPOINT;
    GRID_TRANSFORM.DELTAT = DT;
    MEMBER_STATE.ROT2 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    for (int a = 1; a <= 3; ++a) MEMBER_STATE.ROTM(a, a) = 1.0f;
    SEA_STEP_STATE.ISEG = 2;
    return SAFE.IERR >= 0;
}

// The index passed to f starts again at 0 in each of the three runs, so a measurement that steps
// through time goes back to its first instant.
template <class F>
double best_us(int calls, F&& f) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) f(i);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, us / calls);
    }
    return best;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A JONSWAP sea of five directions on the pentagon of radius 14 with spacing 2 (15 lines and 15
// columns), 68 m of water: ten levels.
void generate(int n) {
    IrregularSeaDataBlock& sea = IRREGULAR_SEA_DATA;
    sea = IrregularSeaDataBlock{};
    sea.set_I(1, 2, 3);
    sea.set_I(1, 12, 5);
    const float parts[5] = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
    for (int j = 0; j < 5; ++j) sea.set_R4(1, 13 + j, parts[j]);
    sea.set_I(1, 18, 12345);
    sea.set_R4(1, 19, 6.0f);
    sea.set_R4(1, 20, 6.0f);
    SEAIN_FFT_STATE.NEXP = n;
    SEAIN_FFT_STATE.DT = 0.25f;
    // Five x, y pairs, 72 degrees apart and going clockwise from 200 degrees.
    float corners[10];
    for (int k = 0; k < 5; ++k) {
        const double angle = (200.0 - 72.0 * k) * 3.14159265358979323846 / 180.0;
        corners[2 * k] = static_cast<float>(14.0 * std::cos(angle));
        corners[2 * k + 1] = static_cast<float>(14.0 * std::sin(angle));
    }
    Table1<float, 9> seasim{};
    long ipmdal = 0, nwmdal = 0, ipout = 0, written = 0;
    int status = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // The stages must run in this order, each on what the one before left, with ipout carried from
    // SHUFF1 to SHUFF2. After a failure the rest are skipped. The times are all taken from t0, so
    // a stage's own time is the difference of two neighbours.
    GRISIM(5, 68.0f, 9.81f, seasim, corners, 2.0f, ipmdal, nwmdal, status);
    const double t_grisim = seconds_since(t0);
    if (status == 0) CELNUM(5, status);
    const double t_celnum = seconds_since(t0);
    if (status == 0) SHUFF1(5, 6, ipout, status);
    const double t_shuff1 = seconds_since(t0);
    if (status == 0) SHUFF2(6, ipout, 5, written, status);
    const double t_total = seconds_since(t0);
    // Zeroed so that a failed generation prints zero counts.
    int h[26] = {};
    int p = 110;
    if (status == 0) MARI02(5, p, 26, std::span<int>(h, 26));
    std::printf("grid generation, n %d, 5 directions     : %s, %d levels, %d points, %d cells\n", n,
                status == 0 ? "ok" : "FAILED", h[0], h[23], h[25]);
    std::printf("  GRISIM (components, grid, synthesis) : %8.2f s (no target named)\n", t_grisim);
    std::printf("  CELNUM                               : %8.2f s (no target named)\n", t_celnum - t_grisim);
    std::printf("  SHUFF1 (transpose)                   : %8.2f s (no target named)\n", t_shuff1 - t_celnum);
    std::printf("  SHUFF2 (final format)                : %8.2f s (no target named)\n", t_total - t_shuff1);
    std::printf("  total                                : %8.2f s (no target named)\n", t_total);
    std::printf("  MD-file words allocated by GRISIM    : %ld\n", nwmdal);
    std::printf("  MD-file words written (SHUFF2)       : %ld\n", written);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    OPNDHS(status);
    // The grid is installed only if the system opened.
    if (status != 0 || !install_grid()) {
        std::printf("data handling system or grid file failed\n");
        return 1;
    }
    int ierr = 0;
    const std::array<float, 3> p{13.1f, 17.3f, 30.0f - 1.3f};
    MEMBER_STATE.TIME = 3.1f;
    // An untimed first query, so that the timed ones find their cell and window already loaded.
    ACCVEL(p, ierr);
    const double same = best_us(200000, [&](int) { ACCVEL(p, ierr); });
    // 48 steps take the time from 3.35 to 15.1 s, inside the 16 s of the grid.
    const double advance = best_us(MPOINT - 16, [&](int i) {
        MEMBER_STATE.TIME = 3.1f + DT * static_cast<float>(i + 1);
        ACCVEL(p, ierr);
    });
    // Two points of the deepest layer in different cells near the end of the cell table.
    const std::array<float, 3> a{26.5f, 0.5f, 30.0f - 26.0f}, b{24.5f, 0.5f, 30.0f - 26.0f};
    // The window measurement left the time at 15.1 s.
    MEMBER_STATE.TIME = 3.1f;
    // Point a falls in cell 8 x 196 + 13 x 14 + 14 = 1764, the last, and b in 1763; alternating
    // them makes every call change cell.
    const double search = best_us(20000, [&](int i) { ACCVEL(i % 2 ? a : b, ierr); });
    const double search_only = best_us(20000, [&](int i) {
        int st = 0;
        GRID_CELL_SEARCH(i % 2 ? 26.5f : 24.5f, 0.5f, -26.0f, st);
    });
    std::printf("grid of %d cells, %d steps, %s\n", GRID_SIMULATION_HEADER.NCEL, MPOINT + 1, ierr == 0 ? "queries ok" : "QUERY FAILED");
    std::printf("ACCVEL in the current cell and window : %8.3f us a call (target 0.2 us)\n", same);
    std::printf("ACCVEL with a one-step window advance  : %8.3f us a call (target 2 us)\n", advance);
    std::printf("ACCVEL with a cell search and reload   : %8.3f us a call (target 20 us)\n", search);
    std::printf("cell search alone (1764 cells)         : %8.3f us a call (no target named)\n", search_only);
    const int n = argc > 1 ? std::atoi(argv[1]) : 13;
    LISTING_CONTROL.LU = 6;
    // Generation works on MD-file 5 as well, so it follows the queries. An argument outside 1 to
    // 13, or one atoi reads as 0, gives 13.
    generate(n >= 1 && n <= 13 ? n : 13);
    std::printf("peak memory                            : %ld MB (no target named)\n", peak_mb());
    return 0;
}
