// Line-by-line synthesis of the grid kinematics with the own radix-2 transform.
#include "timesim/grid_synthesis.hpp"

#include <algorithm>
#include <vector>

#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "state/sea/grid_fft_arrays.hpp"
#include "state/sea/grid_model.hpp"
#include "waves/real_fft.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// Cosine of 45 degrees; as the sine it also serves the -45 degree direction with its sign changed.
constexpr float DIAGONAL = 0.70710677f;

// One channel of the synthesis: density factor exponent of omega, depth factor (0 none, 1 FH,
// 2 FV), phase shift, and the channels that receive cosine / sine (or the whole, -1 none).
struct Channel {
    int omega_power;
    int depth;
    float shift;
    int to_cos;     // receives the series times the cosine of the direction (or the series itself)
    int to_sin;     // receives the series times the sine, -1 none
    bool resolved;  // horizontal channel split by the direction
};

// Phase shifts turn the cosine series into its time derivative or vertical counterpart: a quarter
// turn for one of them, a half turn for both. The target numbers 0 to 6 are also the order of a
// point's series in the kinematics area.
constexpr Channel CHANNELS[] = {
    {0, 0, 0.0f, 0, -1, false},         // elevation, level 1 only
    {1, 1, 0.0f, 1, 2, true},           // horizontal velocity
    {1, 2, 1.5707963f, 3, -1, false},   // vertical velocity
    {2, 1, 1.5707963f, 4, 5, true},     // horizontal acceleration
    {2, 2, 3.1416f, 6, -1, false},      // vertical acceleration
};

}  // namespace

// Builds one series per channel from the stored phases, densities and depth factors, then adds it
// to every listed point by read, add and write back. The area must therefore hold zeros or the
// sums of earlier directions beforehand, and a point listed twice receives the series twice.
// Points of level 1 must be numbered 1 to P1, as later points have no elevation slot. After a
// failure, additions already written stay.
void GRID_LINE_KINEMATICS(const float& p, const int& level, const int& index, const int& D, const int& K, const int& file,
                          const int& n, const int& MPOINT, const float& DELOM, const int& npoints, const float& cosine,
                          const float& sine, const int& IPSTA1, const int& area, std::span<const int> points,
                          const int& P1, int& highest, int& status) {
    status = 0;
    if (K < 1 || K > GRID_FFT_COMPONENTS || MPOINT > GRID_FFT_POINTS || MPOINT != (1 << n) || K != MPOINT / 2 + 1) {
        report_table_limit("NORAN", GRID_FFT_COMPONENTS, K);
        status = -1;
        return;
    }
    if (npoints < 0 || static_cast<std::size_t>(npoints) > points.size()) {
        report_table_limit("GRID LINE POINTS", static_cast<int>(points.size()), npoints);
        status = -1;
        return;
    }
    // Each stored series has one sample more than the transform length: n = 3 gives MPOINT 8, K 5
    // and S 9.
    const int S = MPOINT + 1;
    const auto read = [&](int pointer, std::vector<float>& into) {
        MARD02(file, pointer, K, into);
        return SAFE.IERR >= 0;
    };
    std::vector<float> phase(static_cast<std::size_t>(K)), omega(phase.size()), density(phase.size()),
        wave(phase.size()), factor(phase.size());
    // Layout from IPSTA1: D blocks of phases, the frequencies, D blocks of densities, the wave
    // numbers, then FH and FV per level, each K words. With D = 1 and K = 5 the offsets are 0, 5,
    // 10, 15, and 20 and 25 for level 1.
    if (!read(IPSTA1 + K * (index - 1), phase) || !read(IPSTA1 + D * K, omega) ||
        !read(IPSTA1 + D * K + K * index, density) || !read(IPSTA1 + 2 * D * K + K, wave)) {
        status = -1;
        return;
    }
    std::vector<float> series(static_cast<std::size_t>(S)), stored(series.size());
    GridFftArraysBlock& f = GRID_FFT_ARRAYS;
    for (const Channel& ch : CHANNELS) {
        if (ch.to_cos == 0 && level != 1) continue;
        if (ch.depth != 0 && !read(IPSTA1 + 2 * D * K + 2 * K * level + (ch.depth == 2 ? K : 0), factor)) {
            status = -1;
            return;
        }
        for (int i = 0; i < K; ++i) {
            const auto u = static_cast<std::size_t>(i);
            float a = ch.depth != 0 ? factor[u] : 1.0f;
            for (int w = 0; w < ch.omega_power; ++w) a *= omega[u];
            // The factor scales an amplitude, so it enters the density squared: factor 0.5, omega
            // 2 used twice and density 3 give a = 2 and a density of 12.
            f.S(i + 1) = a * a * density[u];
            f.PHASES(i + 1) = phase[u] + wave[u] * p - ch.shift;
        }
        int st = 0;
        FFT_TIME_STEP(n, MPOINT, DELOM, K, st);
        if (st < 0) {
            status = -1;
            return;
        }
        const int targets[2] = {ch.to_cos, ch.to_sin};
        const float scale[2] = {ch.resolved ? cosine : 1.0f, sine};
        for (int t = 0; t < 2; ++t) {
            const int c = targets[t];
            if (c < 0) continue;
            for (int j = 0; j < S; ++j) series[static_cast<std::size_t>(j)] = f.Y(j + 1) * scale[t];
            for (int q = 0; q < npoints; ++q) {
                const long pt = points[static_cast<std::size_t>(q)];
                // Points up to P1 own seven series, later ones six without elevation, hence c - 1.
                // With P1 = 2 and S = 9, channel 6 of point 2 starts at 117 and channel 1 of point
                // 3 at 126, directly behind it.
                const long offset = pt <= P1 ? (7 * (pt - 1) + c) * static_cast<long>(S)
                                             : 7L * P1 * S + (6 * (pt - P1 - 1) + c - 1) * static_cast<long>(S);
                int ptr = static_cast<int>(area + offset);
                MARD02(file, ptr, S, stored);
                for (int j = 0; j < S; ++j) stored[static_cast<std::size_t>(j)] += series[static_cast<std::size_t>(j)];
                // Set again so that the write starts at the slot just read, whatever the read left
                // in the pointer.
                ptr = static_cast<int>(area + offset);
                MAWT02(file, ptr, S, stored);
                if (SAFE.IERR < 0) {
                    status = -1;
                    return;
                }
                highest = std::max(highest, ptr);
            }
        }
    }
}

void GRID_KINEMATICS_ROWS(const int& level, const int& NLINE, const int& NCOUL, const int& D, const int& K,
                          const int& file, const int& n, const int& MPOINT, const float& DELOM, const int& IPSTA1,
                          const int& area, const int& P1, const int& NTOT, const int& pointx, const int& npor,
                          int& highest, int& status) {
    status = 0;
    if (NLINE < 1 || NLINE > GRID_MAX_LINES || NCOUL < 1 || NCOUL > GRID_MAX_COLUMNS || NTOT < 1 ||
        NTOT > GRID_MAX_POINTS || (D != 1 && D != 5)) {
        report_table_limit("GRID LEVEL TABLE", GRID_MAX_LINES, std::max(NLINE, NCOUL));
        status = -1;
        return;
    }
    std::vector<float> xy(2 * static_cast<std::size_t>(NTOT));
    int ptr = pointx;
    MARD02(file, ptr, 2 * NTOT, xy);
    std::vector<int> table(static_cast<std::size_t>(NLINE * NCOUL));
    ptr = npor;
    MARI02(file, ptr, NLINE * NCOUL, table);
    if (SAFE.IERR < 0) {
        status = -1;
        return;
    }
    const auto ref = [&](int l, int c) { return table[static_cast<std::size_t>((l - 1) * NCOUL + (c - 1))]; };
    // Entries index the coordinates later, so they are checked first; 0 marks a cell without a
    // point.
    for (const int r : table)
        if (r < 0 || r > NTOT) {
            report_table_limit("NTOT", NTOT, r);
            status = -1;
            return;
        }

    struct Direction {
        int index;
        float c, s;
    };
    // With five directions, index i stands for 45 i - 135 degrees and selects the phase and
    // density blocks. The order fixes the sequence of the float additions, so changing it can
    // alter the last bits.
    const std::vector<Direction> directions =
        D == 5 ? std::vector<Direction>{{4, DIAGONAL, DIAGONAL}, {2, DIAGONAL, -DIAGONAL}, {3, 1.0f, 0.0f},
                                        {1, 0.0f, -1.0f}, {5, 0.0f, 1.0f}}
               : std::vector<Direction>{{1, 1.0f, 0.0f}};
    std::vector<int> line;
    const auto walk = [&](const Direction& d, int l, int c, int dl, int dc) {
        line.clear();
        for (; l >= 1 && l <= NLINE && c >= 1 && c <= NCOUL; l += dl, c += dc)
            if (ref(l, c) != 0) line.push_back(ref(l, c));
        // The status test matters because GRID_LINE_KINEMATICS resets status to 0 on entry:
        // another line would wipe out an earlier failure.
        if (line.empty() || status < 0) return;
        const auto first = static_cast<std::size_t>(line.front() - 1);
        // The first point's distance stands for the whole line, so all its points must share it.
        // On a +45 degree line, (0, 10) and (5, 5) both give 7.07; the diagonals need equal
        // spacing in x and y.
        const float p = xy[first] * d.c + xy[static_cast<std::size_t>(NTOT) + first] * d.s;
        GRID_LINE_KINEMATICS(p, level, d.index, D, K, file, n, MPOINT, DELOM, static_cast<int>(line.size()), d.c, d.s,
                             IPSTA1, area, line, P1, highest, status);
    };
    for (const Direction& d : directions) {
        if (d.s == 0.0f) {   // 0 deg: the columns
            for (int c = 1; c <= NCOUL; ++c) walk(d, 1, c, 1, 0);
        } else if (d.c == 0.0f) {   // -90 and +90 deg: the lines
            for (int l = 1; l <= NLINE; ++l) walk(d, l, 1, 0, 1);
        } else if (d.s > 0.0f) {   // +45 deg: line and column increase together
            for (int c = NCOUL; c >= 1; --c) walk(d, 1, c, 1, 1);
            for (int l = 2; l <= NLINE; ++l) walk(d, l, 1, 1, 1);
        } else {   // -45 deg: the line decreases as the column increases
            for (int l = 1; l <= NLINE; ++l) walk(d, l, 1, -1, 1);
            for (int c = 2; c <= NCOUL; ++c) walk(d, NLINE, c, -1, 1);
        }
        if (status < 0) return;
    }
}

}  // namespace tuvel
