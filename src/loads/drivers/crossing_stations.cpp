// Stations along a member that crosses the surface, and the interpolation weights between them.
#include "loads/drivers/crossing_stations.hpp"

#include <algorithm>
#include <cmath>

namespace tuvel {

namespace {

// Spacing at depth D below still water: the surface's, until the short waves have died out
// with the depth (their factor e^(-k D) is under 1e-6 from k = 14 / D), then that of the
// wave number that is left.
double spacing_below(double D, double kmax) {
    return std::max(CROSSING_STATION_PHASE / kmax, CROSSING_STATION_PHASE * std::max(D, 0.0) / 14.0);
}

}  // namespace

bool CROSSING_STATION_LAYOUT(const std::array<float, 3>& a, const std::array<float, 3>& b, float swl, float kmax,
                             bool elevation, int limit, std::vector<double>& s, int& swl_index) {
    s.clear();
    swl_index = -1;
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(kmax > 0.0f) || !(length > 0.0) || !std::isfinite(length) || limit < 2) return false;
    const double h0 = CROSSING_STATION_PHASE / kmax;
    const double run = std::sqrt(dx * dx + dy * dy) / length;   // horizontal run per unit length
    const double uz = dz / length;
    auto depth_at = [&](double d) { return static_cast<double>(swl) - (a[2] + uz * d); };
    // Spacing at distance d going towards `to`: that of the horizontal run for the elevation and
    // for the kinematics above still water; below it that of the kinematics at the shallowest
    // point of the step.
    const double along_run = run > 0.0 ? h0 / run : length;
    auto spacing = [&](double d, double to) {
        const double D0 = depth_at(d);
        if (elevation || (D0 <= 0.0 && depth_at(to) <= 0.0)) return along_run;
        double h = spacing_below(D0, kmax);
        const double D1 = depth_at(d + (to > d ? h : -h));
        if (D1 < D0) h = spacing_below(D1, kmax);
        return h;
    };
    // Still water crossed between the ends: a station on it for the kinematics.
    const bool crosses = !elevation && (a[2] - swl) * (b[2] - swl) < 0.0f;
    const double cut = crosses ? length * (swl - a[2]) / dz : length;
    // The stations of the segment from `from` to `to` (the end's own station included): where the
    // field varies along it, at least a stencil's worth of them, however short the segment.
    auto segment = [&](double from, double to) {
        const std::size_t first = s.size();
        const bool constant = run == 0.0 && (elevation || (depth_at(from) <= 0.0 && depth_at(to) <= 0.0));
        const double widest = constant ? to - from : (to - from) / (CROSSING_STENCIL - 1);
        s.push_back(from);
        for (double d = from;;) {
            // Closer towards the segment's ends, where the stencil is one-sided: its error there
            // falls to that of a centred one.
            const double local = spacing(d, to);
            const double h = constant ? std::min(local, widest)
                                      : std::min({local, widest, 0.5 * local + 0.25 * std::min(d - from, to - d)});
            const double left = to - d;
            if (!(h > 0.0) || left <= h) break;   // the end comes next
            d += left < 2.0 * h ? 0.5 * left : h;   // two equal last steps rather than a short one
            s.push_back(d);
            if (static_cast<int>(s.size()) >= limit) return false;
        }
        s.push_back(to);
        return s.size() - first >= 2 && static_cast<int>(s.size()) <= limit;
    };
    bool ok = segment(0.0, cut);
    if (ok && crosses) {
        swl_index = static_cast<int>(s.size()) - 1;
        s.pop_back();   // the still-water station starts the second segment
        ok = segment(cut, length);
    }
    if (!ok) {
        s.clear();
        swl_index = -1;
    }
    return ok;
}

int CROSSING_STATION_FIRST(std::span<const double> s, int lo, int hi, double at) {
    const int count = std::min(CROSSING_STENCIL, hi - lo + 1);
    // The interval of `at`, then the stencil centred on it as far as the stations allow.
    const auto from = s.begin() + lo, to = s.begin() + hi + 1;
    const int i = std::clamp(static_cast<int>(std::upper_bound(from, to, at) - s.begin()) - 1, lo, hi - 1);
    return std::clamp(i - count / 2 + 1, lo, hi - count + 1);
}

int CROSSING_STATION_STENCIL(std::span<const double> s, int lo, int hi, double at, std::array<double, CROSSING_STENCIL>& w) {
    w.fill(0.0);
    const int count = std::min(CROSSING_STENCIL, hi - lo + 1);
    const int first = CROSSING_STATION_FIRST(s, lo, hi, at);
    // Weight j: the product of (at - s_m) over the other stations m, from the products before and
    // after j, over the product of (s_j - s_m): one division a weight.
    std::array<double, CROSSING_STENCIL> d{}, before{}, after{};
    const double* x = s.data() + first;
    for (int j = 0; j < count; ++j) d[static_cast<std::size_t>(j)] = at - x[j];
    double p = 1.0;
    for (int j = 0; j < count; ++j) {
        before[static_cast<std::size_t>(j)] = p;
        p *= d[static_cast<std::size_t>(j)];
    }
    p = 1.0;
    for (int j = count - 1; j >= 0; --j) {
        after[static_cast<std::size_t>(j)] = p;
        p *= d[static_cast<std::size_t>(j)];
    }
    for (int j = 0; j < count; ++j) {
        double q = 1.0;
        for (int m = 0; m < count; ++m)
            if (m != j) q *= x[j] - x[m];
        const auto u = static_cast<std::size_t>(j);
        w[u] = before[u] * after[u] / q;
    }
    return first;
}

double CROSSING_STATION_WEIGHT(std::span<const double> s, int first, int count, int j, double at) {
    double p = 1.0;
    const double sj = s[static_cast<std::size_t>(first + j)];
    for (int m = 0; m < count; ++m) {
        if (m == j) continue;
        const double sm = s[static_cast<std::size_t>(first + m)];
        p *= (at - sm) / (sj - sm);
    }
    return p;
}

void StationSeriesBlocks::room_for(std::size_t rows, std::size_t count) {
    blocks = (count + STATION_SERIES_BLOCK - 1) / STATION_SERIES_BLOCK;
    lo.resize(rows * blocks);
    hi.resize(rows * blocks);
    step.resize(rows * blocks);
}

void StationSeriesBlocks::make(const float* v, std::size_t stride, std::size_t rows, std::size_t count) {
    size = 0.0f;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t b = 0; b < blocks; ++b) {
            const float* row = v + i * stride + b * STATION_SERIES_BLOCK;
            const float* next = i + 1 < rows ? row + stride : row;
            const std::size_t len = std::min(STATION_SERIES_BLOCK, count - b * STATION_SERIES_BLOCK);
            float l = row[0], h = row[0], d = 0.0f;
            for (std::size_t m = 0; m < len; ++m) {
                l = std::min(l, row[m]);
                h = std::max(h, row[m]);
                d = std::max(d, std::fabs(next[m] - row[m]));
            }
            lo[i * blocks + b] = l;
            hi[i * blocks + b] = h;
            step[i * blocks + b] = d;
            size = std::max(size, std::max(std::fabs(l), std::fabs(h)));
        }
}

void STATION_SERIES_VALUES(const float* __restrict v, std::size_t stride, const float* __restrict w, std::size_t width,
                           std::size_t m0, std::size_t len, float* __restrict sum) {
    std::fill(sum, sum + len, 0.0f);
    for (std::size_t j = 0; j < width; ++j) {
        const float wj = w[j];
        const float* __restrict row = v + j * stride + m0;
        for (std::size_t i = 0; i < len; ++i) sum[i] += wj * row[i];
    }
}

// Within a block, with r the middle series of the stencil and S the sum of the weights, the
// series is S v_r + sum_j w_j (v_j - v_r): it lies within sum_j |w_j| c_j of S v_r's range there,
// c_j the sum of the largest differences of the neighbouring series between r and j; the bounds
// are widened by far more than the rounding of either sum. (They are cheap beside the blocks they
// spare, so they are made again rather than kept between the two passes.)
void STATION_SERIES_EXTREMES(const float* v, std::size_t stride, const float* w, std::size_t width, std::size_t count,
                             const StationSeriesBlocks& blocks, std::size_t first, std::size_t a, std::size_t b,
                             std::array<float, 4>& out) {
    const std::size_t nb = blocks.blocks, r = (width - 1) / 2;
    float weights = 0.0f, S = 0.0f;
    for (std::size_t j = 0; j < width; ++j) {
        weights += std::fabs(w[j]);
        S += w[j];
    }
    const float margin = 1e-5f * weights * blocks.size;
    float sum[STATION_SERIES_BLOCK];
    auto make = [&](std::size_t block) {
        const std::size_t m0 = block * STATION_SERIES_BLOCK, len = std::min(STATION_SERIES_BLOCK, count - m0);
        STATION_SERIES_VALUES(v, stride, w, width, m0, len, sum);
        return len;
    };
    // The bounds of block `block`: below and above.
    auto bounds = [&](std::size_t block) {
        const float* step = blocks.step.data() + first * nb + block;
        float spread = 0.0f, c = 0.0f;
        for (std::size_t j = r; j-- > 0;) {
            c += step[j * nb];
            spread += std::fabs(w[j]) * c;
        }
        c = 0.0f;
        for (std::size_t j = r + 1; j < width; ++j) {
            c += step[(j - 1) * nb];
            spread += std::fabs(w[j]) * c;
        }
        const std::size_t at = (first + r) * nb + block;
        const float x = S * blocks.lo[at], y = S * blocks.hi[at];
        return std::array<float, 2>{std::min(x, y) - spread - margin, std::max(x, y) + spread + margin};
    };
    // A first guess from the blocks with the lowest and the highest bound, then every block that
    // may beat it.
    std::size_t lowest = 0, highest = 0;
    std::array<float, 2> low = bounds(0), high = low;
    for (std::size_t block = 1; block < nb; ++block) {
        const std::array<float, 2> q = bounds(block);
        if (q[0] < low[0]) {
            low = q;
            lowest = block;
        }
        if (q[1] > high[1]) {
            high = q;
            highest = block;
        }
    }
    float lo = INFINITY, hi = -INFINITY;
    auto take = [&](std::size_t block) {
        const std::size_t len = make(block);
        for (std::size_t i = 0; i < len; ++i) {
            lo = std::min(lo, sum[i]);
            hi = std::max(hi, sum[i]);
        }
    };
    take(lowest);
    if (highest != lowest) take(highest);
    for (std::size_t block = 0; block < nb; ++block) {
        if (block == lowest || block == highest) continue;
        const std::array<float, 2> q = bounds(block);
        if (q[0] < lo || q[1] > hi) take(block);
    }
    out[0] = lo;
    out[1] = hi;
    for (std::size_t q = 0; q < 2; ++q) {
        const std::size_t m = q == 0 ? a : b;
        STATION_SERIES_VALUES(v, stride, w, width, m, 1, sum);
        out[2 + q] = sum[0];
    }
}

}  // namespace tuvel
