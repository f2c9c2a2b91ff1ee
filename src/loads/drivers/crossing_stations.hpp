#pragma once
// Stations along a member that crosses the surface on many load steps of the FFT sea. The member
// driver takes the whole kinematics series once at each station and, on the crossing steps,
// interpolates the values at the trial points of the crossing search, at the crossing point and at
// the midpoint of the wet part between the stations, instead of summing every wave line at each of
// those points: the cost of a crossing step then no longer grows with the number of lines.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace tuvel {

// Phase turned by the sea's highest wave number between neighbouring stations (radians): eight-
// point Lagrange interpolation then errs on a wave component by at most about 1e-5 of its
// amplitude (where the stencil is one-sided, next to still water and the member's ends) and on the
// sea's kinematics by far less, as its short waves carry little of them.
inline constexpr int CROSSING_STENCIL = 8;
inline constexpr float CROSSING_STATION_PHASE = 0.4f;

// Stations along the member from a to b (heights above the sea bed, still water at height swl)
// for its kinematics or, with `elevation`, for its surface elevation: their distances from a,
// increasing, the first 0 and the last the member's length. Neighbours are spaced so that the
// wave number kmax turns at most CROSSING_STATION_PHASE between them where the field varies along
// the member. The elevation varies along the member's horizontal run alone, at every depth (a
// vertical member needs its two ends only). The kinematics above still water are those of the
// still-water level at the point's horizontal position, so there too only the horizontal run
// counts; below still water the short waves die out with the depth D (their factor e^(-k D) is
// under 1e-6 from k = 14 / D), so the spacing grows with it. A member whose kinematics cross still
// water has a kinematics station on it, whose index is returned in swl_index (-1 without one):
// interpolation does not reach across it, as the kinematics have a kink there. Where the field
// varies, a segment (the member, or its part on one side of still water) has at least
// CROSSING_STENCIL stations, and towards each of its ends the spacing closes in (at most half the
// field's plus a quarter of the distance to the end), so that the one-sided stencils there err no
// more than centred ones. Returns false, with no stations, when kmax is not positive or more
// than `limit` stations would be needed.
bool CROSSING_STATION_LAYOUT(const std::array<float, 3>& a, const std::array<float, 3>& b, float swl, float kmax,
                             bool elevation, int limit, std::vector<double>& s, int& swl_index);

// The first station of the stencil at distance `at` among stations lo .. hi (lo < hi) of s: the
// (up to) eight stations around it.
int CROSSING_STATION_FIRST(std::span<const double> s, int lo, int hi, double at);

// Lagrange weights at distance `at` of the (up to) eight stations around it among stations
// lo .. hi (lo < hi) of s: returns the first station of the stencil; the stencil holds
// min(8, hi - lo + 1) stations, weights beyond them are 0.
int CROSSING_STATION_STENCIL(std::span<const double> s, int lo, int hi, double at, std::array<double, CROSSING_STENCIL>& w);

// The weight of station first + j of a stencil of `count` stations from `first` on at distance
// `at` (the stencil's weight j).
double CROSSING_STATION_WEIGHT(std::span<const double> s, int first, int count, int j, double at);

// Samples per block of a member's elevation stations' kept series, over which StationSeriesBlocks
// keeps each station's extremes.
inline constexpr std::size_t STATION_SERIES_BLOCK = 128;

// Of `rows` series (rows `stride` apart, `count` values each), over each block of
// STATION_SERIES_BLOCK samples: each series' smallest and largest value and the largest size of
// its difference from the next series; and the largest size of any value.
struct StationSeriesBlocks {
    std::vector<float> lo, hi, step;   // series i, block b at i * blocks + b
    std::size_t blocks = 0;
    float size = 0.0f;
    // Room for `rows` series of `count` values (may throw std::bad_alloc).
    void room_for(std::size_t rows, std::size_t count);
    // (Within the room made for them.)
    void make(const float* v, std::size_t stride, std::size_t rows, std::size_t count);
};

// The values m0 .. m0 + len - 1 of the series sum_j w_j v_j(m) of `width` series v_j (rows
// `stride` apart) into sum, each summed over j in order in single precision.
void STATION_SERIES_VALUES(const float* v, std::size_t stride, const float* w, std::size_t width, std::size_t m0,
                           std::size_t len, float* sum);

// Of the series sum_j w_j v_j(m), m < count, of `width` series v_j (rows `stride` apart, being
// series first .. first + width - 1 of those that `blocks` describes): its smallest and largest
// value and its values at samples a and b, into out (in that order), each value as
// STATION_SERIES_VALUES makes it, so equal to what a pass over every sample finds. Only the blocks
// of samples that may hold an extreme are made.
void STATION_SERIES_EXTREMES(const float* v, std::size_t stride, const float* w, std::size_t width, std::size_t count,
                             const StationSeriesBlocks& blocks, std::size_t first, std::size_t a, std::size_t b,
                             std::array<float, 4>& out);

}  // namespace tuvel
