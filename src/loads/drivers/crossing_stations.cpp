// Stations along a member that crosses the surface, and the interpolation weights between them.
#include "loads/drivers/crossing_stations.hpp"

#include <algorithm>
#include <cmath>

namespace tuvel {

namespace {

// Depth below still water from which the wave number k is taken to have died out: e^(-k D) < 1e-6.
constexpr float DECAY = 14.0f;

}  // namespace

bool CROSSING_STATION_LAYOUT(const std::array<float, 3>& a, const std::array<float, 3>& b, float swl, float kmax,
                             int limit, std::vector<float>& s, int& swl_index) {
    s.clear();
    swl_index = -1;
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(kmax > 0.0f) || !(length > 0.0) || !std::isfinite(length) || limit < 2) return false;
    const double h0 = CROSSING_STATION_PHASE / kmax;
    const double run = std::sqrt(dx * dx + dy * dy) / length;   // horizontal run per unit length
    const double uz = dz / length;
    auto depth_at = [&](double d) { return static_cast<double>(swl) - (a[2] + uz * d); };
    // Spacing at distance d going towards `to`: below still water that of the shallowest point of
    // the step, above it that of the horizontal run.
    auto spacing = [&](double d, double to) {
        const double D0 = depth_at(d);
        if (D0 <= 0.0 && depth_at(to) <= 0.0) return run > 0.0 ? h0 / run : std::fabs(to - d);
        double h = std::max(h0, CROSSING_STATION_PHASE * std::max(D0, 0.0) / DECAY);
        const double D1 = depth_at(d + (to > d ? h : -h));
        if (D1 < D0) h = std::max(h0, CROSSING_STATION_PHASE * std::max(D1, 0.0) / DECAY);
        return h;
    };
    // Still water crossed between the ends: a station on it.
    const bool crosses = (a[2] - swl) * (b[2] - swl) < 0.0f;
    const double cut = crosses ? length * (swl - a[2]) / dz : length;
    auto segment = [&](double from, double to) {
        const std::size_t first = s.size();
        s.push_back(static_cast<float>(from));
        for (double d = from;;) {
            const double h = spacing(d, to);
            if (!(h > 0.0) || d + 0.5 * h >= to) break;   // the end comes next
            d += std::min(h, to - d);
            if (d >= to) break;
            s.push_back(static_cast<float>(d));
            if (static_cast<int>(s.size()) >= limit) return false;
        }
        s.push_back(static_cast<float>(to));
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

int CROSSING_STATION_STENCIL(std::span<const float> s, int lo, int hi, float at, std::array<double, CROSSING_STENCIL>& w) {
    w.fill(0.0);
    const int count = std::min(CROSSING_STENCIL, hi - lo + 1);
    // The interval of `at`, then the stencil centred on it as far as the stations allow.
    const auto from = s.begin() + lo, to = s.begin() + hi + 1;
    const int i = std::clamp(static_cast<int>(std::upper_bound(from, to, at) - s.begin()) - 1, lo, hi - 1);
    const int first = std::clamp(i - count / 2 + 1, lo, hi - count + 1);
    for (int j = 0; j < count; ++j) {
        double p = 1.0;
        const double sj = s[static_cast<std::size_t>(first + j)];
        for (int m = 0; m < count; ++m) {
            if (m == j) continue;
            const double sm = s[static_cast<std::size_t>(first + m)];
            p *= (static_cast<double>(at) - sm) / (sj - sm);
        }
        w[static_cast<std::size_t>(j)] = p;
    }
    return first;
}

}  // namespace tuvel
