// Stations along a member that crosses the surface: their layout against the wave number that
// must be resolved between neighbours, and the Lagrange weights between them against polynomials
// they must reproduce exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "loads/drivers/crossing_stations.hpp"

using namespace tuvel;

namespace {

using Vec3 = std::array<float, 3>;

// Members (still water at 100 m) and the highest wave number: the first station is end a, the
// last end b, a member that crosses still water has a kinematics station on it, and every pair of
// neighbours is at most as far apart as the field allows: 0.4 / kmax along the member's
// horizontal run for the elevation at every depth and for the kinematics above still water; for
// the kinematics below still water, at the shallower one's depth D, 0.4 / k for the wave number
// k = min(kmax, 14 / D) above which the waves have died out there (e^(-k D) < 1e-6).
TEST(CrossingStations, NeighboursResolveTheWaveNumberWhereTheFieldVaries) {
    struct Case {
        const char* name;
        Vec3 a, b;
        float kmax;
        int expected_swl;   // 1: a still-water station, 0: none
    };
    const Case cases[] = {
        {"vertical across still water", {5.0f, 5.0f, 97.0f}, {5.0f, 5.0f, 102.0f}, 16.0f, 1},
        {"vertical down across still water", {5.0f, 5.0f, 102.4f}, {5.0f, 5.0f, 97.6f}, 16.0f, 1},
        {"brace across still water", {0.0f, 0.0f, 98.8f}, {3.0f, 0.5f, 100.0f + 0.7f}, 16.0f, 1},
        {"horizontal above still water", {-4.0f, 12.0f, 108.0f}, {3.6f, 12.0f, 108.0f}, 16.0f, 0},
        {"horizontal below still water", {-4.0f, 12.0f, 96.0f}, {3.6f, 12.0f, 96.0f}, 16.0f, 0},
        {"deep battered leg", {20.0f, 20.0f, 70.0f}, {19.7f, 19.7f, 72.4f}, 16.0f, 0},
        {"long swell", {0.0f, 0.0f, 90.0f}, {2.0f, 0.0f, 110.0f}, 0.3f, 1},
    };
    for (const Case& c : cases) for (const bool elevation : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (elevation ? ", elevation" : ", kinematics"));
        std::vector<double> s;
        int swl = 99;
        ASSERT_TRUE(CROSSING_STATION_LAYOUT(c.a, c.b, 100.0f, c.kmax, elevation, 4096, s, swl));
        const double dx = c.b[0] - c.a[0], dy = c.b[1] - c.a[1], dz = c.b[2] - c.a[2];
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz), run = std::sqrt(dx * dx + dy * dy) / length;
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_NEAR(s.back(), length, 1e-5);
        EXPECT_EQ(swl >= 0, !elevation && c.expected_swl == 1);
        if (swl >= 0) {
            EXPECT_NEAR(c.a[2] + dz * s[static_cast<std::size_t>(swl)] / length, 100.0, 1e-4);
        }
        const double h0 = 0.4 / c.kmax;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double d0 = s[i - 1], d1 = s[i];
            ASSERT_LT(d0, d1) << "station " << i;
            const double z0 = c.a[2] + dz * d0 / length, z1 = c.a[2] + dz * d1 / length;
            const double shallow = 100.0 - std::max(z0, z1);
            double allowed = 0.0;
            if (shallow >= -1e-4 && !elevation) {
                allowed = std::max(h0, 0.4 * shallow / 14.0);   // below still water
            } else {
                allowed = run > 0.0 ? h0 / run : length;        // above it
            }
            EXPECT_LE(d1 - d0, allowed * (1.0 + 1e-4) + 1e-6) << "between stations " << i - 1 << " and " << i;
        }
    }
}

// The fields of one wave component of unit amplitude at the surface, wave number k along the
// horizontal direction beta: its kinematics, dying out as e^(-k D) below still water and those of
// still water above it (as the kinematics are taken there), and its elevation, the same at every
// depth; interpolated between the stations on the point's side of still water: within 1e-6
// everywhere along members that cross still water, lie above or below it, for every wave number up
// to kmax. (The error term of an eight-point stencil is |prod (x - s_j)| k^8 / 8!: at evenly spaced
// stations at the spacing limit k h = 0.4, 1.03e-5 in the first interval of a one-sided stencil,
// 50 times less in a centred one; the stations close in towards the ends of a segment, where the
// stencil is one-sided, so that it errs there no more than a centred one: 6.7e-7 measured.)
TEST(CrossingStations, InterpolatedWaveComponentStaysWithinTheBound) {
    constexpr float KMAX = 16.0f, SWL = 100.0f;
    struct Member {
        const char* name;
        Vec3 a, b;
    };
    const Member members[] = {
        {"brace across still water", {0.0f, 0.0f, 98.8f}, {3.0f, 0.5f, 100.7f}},
        {"brace down across still water", {3.0f, 0.5f, 101.9f}, {0.0f, 0.0f, 99.6f}},
        {"horizontal above still water", {-4.0f, 12.0f, 108.0f}, {3.6f, 12.0f, 108.0f}},
        {"battered leg across still water", {20.0f, 20.0f, 98.0f}, {19.73f, 19.73f, 100.4f}},
        {"brace below still water", {0.0f, 0.0f, 95.0f}, {3.0f, 0.5f, 98.2f}},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        std::vector<double> kinematics, elevations;
        int swl = -1, none = 0;
        ASSERT_TRUE(CROSSING_STATION_LAYOUT(m.a, m.b, SWL, KMAX, false, 4096, kinematics, swl));
        ASSERT_TRUE(CROSSING_STATION_LAYOUT(m.a, m.b, SWL, KMAX, true, 4096, elevations, none));
        EXPECT_EQ(none, -1);
        const double dx = m.b[0] - m.a[0], dy = m.b[1] - m.a[1], dz = m.b[2] - m.a[2];
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        for (const double k : {0.5, 2.0, 6.0, 11.0, 16.0}) {
            for (const auto& [beta, elevation] : {std::pair{0.0, false}, std::pair{1.1, false}, std::pair{2.9, false},
                                                   std::pair{0.0, true}, std::pair{1.1, true}}) {
                auto field = [&](double d) {
                    const double x = m.a[0] + dx * d / length, y = m.a[1] + dy * d / length, z = m.a[2] + dz * d / length;
                    const double D = elevation ? 0.0 : std::max(SWL - z, 0.0);
                    return std::exp(-k * D) * std::cos(k * (x * std::cos(beta) + y * std::sin(beta)) + 0.3);
                };
                const std::vector<double>& s = elevation ? elevations : kinematics;
                double worst = 0.0;
                for (int i = 0; i <= 3000; ++i) {
                    const double d = length * i / 3000.0;
                    const double z = m.a[2] + dz * d / length;
                    const int last = static_cast<int>(s.size()) - 1;
                    int lo = 0, hi = last;
                    if (swl >= 0 && !elevation) {
                        const bool upper = (z > SWL) == (m.a[2] > SWL);
                        lo = upper ? 0 : swl;
                        hi = upper ? swl : last;
                    }
                    std::array<double, CROSSING_STENCIL> w{};
                    const int first = CROSSING_STATION_STENCIL(s, lo, hi, d, w);
                    double v = 0.0;
                    for (int j = 0; j < std::min(CROSSING_STENCIL, hi - lo + 1); ++j)
                        v += w[static_cast<std::size_t>(j)] * field(s[static_cast<std::size_t>(first + j)]);
                    worst = std::max(worst, std::fabs(v - field(d)));
                }
                EXPECT_LT(worst, 1e-6) << "wave number " << k << " direction " << beta << (elevation ? " elevation" : "");
            }
        }
    }
}

// A vertical member above still water needs its two ends only (the field is the same all along),
// and so does a vertical member's elevation.
// No positive wave number, or more stations than the limit: no stations.
TEST(CrossingStations, VerticalAboveStillWaterAndRefusals) {
    std::vector<double> s{1.0f};
    int swl = 5;
    ASSERT_TRUE(CROSSING_STATION_LAYOUT({1.0f, 2.0f, 100.5f}, {1.0f, 2.0f, 103.0f}, 100.0f, 16.0f, false, 4096, s, swl));
    EXPECT_EQ(s, (std::vector<double>{0.0f, 2.5f}));
    EXPECT_EQ(swl, -1);
    ASSERT_TRUE(CROSSING_STATION_LAYOUT({1.0f, 2.0f, 95.0f}, {1.0f, 2.0f, 103.0f}, 100.0f, 16.0f, true, 4096, s, swl));
    EXPECT_EQ(s, (std::vector<double>{0.0f, 8.0f}));
    EXPECT_EQ(swl, -1);
    for (const float kmax : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_FALSE(CROSSING_STATION_LAYOUT({0.0f, 0.0f, 99.0f}, {1.0f, 0.0f, 101.0f}, 100.0f, kmax, false, 4096, s, swl));
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(swl, -1);
    }
    // A horizontal member of 10 m at 2.5 cm spacing needs 401 stations, and one more towards
    // each end, where the spacing closes in.
    EXPECT_FALSE(CROSSING_STATION_LAYOUT({0.0f, 0.0f, 105.0f}, {10.0f, 0.0f, 105.0f}, 100.0f, 16.0f, false, 402, s, swl));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(CROSSING_STATION_LAYOUT({0.0f, 0.0f, 105.0f}, {10.0f, 0.0f, 105.0f}, 100.0f, 16.0f, false, 403, s, swl));
    EXPECT_EQ(s.size(), 403u);
}

// The weights reproduce every polynomial of degree up to 7 on eight stations (up to count - 1 on
// fewer), at points between any stations of the range, the range's ends included, and take no
// station outside the range.
TEST(CrossingStations, StencilReproducesPolynomialsWithinItsRange) {
    std::vector<double> s;
    for (int i = 0; i < 30; ++i) s.push_back(static_cast<float>(0.1 * i + 0.002 * i * i));   // spacing that grows
    auto poly = [](double x, int degree) {
        double v = 0.0;
        for (int p = degree; p >= 0; --p) v = v * (x - 0.7) + (1.0 + 0.3 * p);
        return v;
    };
    struct Range {
        int lo, hi, degree;
    };
    for (const Range& r : {Range{0, 29, 7}, Range{0, 11, 7}, Range{11, 29, 7}, Range{4, 8, 4}, Range{6, 7, 1}}) {
        for (double at = s[static_cast<std::size_t>(r.lo)]; at <= s[static_cast<std::size_t>(r.hi)] + 1e-9; at += 0.037) {
            std::array<double, CROSSING_STENCIL> w{};
            const int first = CROSSING_STATION_STENCIL(s, r.lo, r.hi, at, w);
            const int width = std::min(CROSSING_STENCIL, r.hi - r.lo + 1);
            ASSERT_GE(first, r.lo);
            ASSERT_LE(first + width - 1, r.hi);
            for (int j = width; j < CROSSING_STENCIL; ++j) EXPECT_EQ(w[static_cast<std::size_t>(j)], 0.0);
            double v = 0.0;
            for (int j = 0; j < width; ++j)
                v += w[static_cast<std::size_t>(j)] * poly(s[static_cast<std::size_t>(first + j)], r.degree);
            EXPECT_NEAR(v, poly(at, r.degree), 1e-9 * std::fabs(poly(at, r.degree)) + 1e-9)
                << "range " << r.lo << ".." << r.hi << " at " << at;
        }
    }
}

// The extremes of a series interpolated between station series, found from the blocks that may
// hold them, are those of a pass over every sample (the same values, bit for bit), and so are the
// two samples asked for: for a wave passing stations a few centimetres apart (neighbours differ
// little, so that most blocks are passed over), with its crest in the last, short block or with a
// spike at the first sample; for stations far apart, whose series have little in common (the
// bounds then pass over few blocks); at stencils with negative weights (near the ends and inside);
// for series shorter than a block.
TEST(CrossingStations, ExtremesOfInterpolatedSeriesAreThoseOfEverySample) {
    struct Case {
        const char* name;
        std::size_t count;
        double spacing;   // between stations (m), against a wave length of about 100 m and 1.5 m
        int spike;        // sample given a spike (-1: none; -2: the last)
    };
    const Case cases[] = {{"close stations", 16385, 0.03, -1},
                          {"close stations, crest in the last block", 1000, 0.03, -2},
                          {"close stations, trough at the first sample", 1000, 0.03, 0},
                          {"stations far apart", 3000, 4.0, -1},
                          {"shorter than a block", 100, 0.03, -1}};
    constexpr std::size_t STATIONS = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> at(STATIONS);
        for (std::size_t i = 0; i < STATIONS; ++i) at[i] = c.spacing * static_cast<double>(i);
        const std::size_t stride = c.count + 5;
        std::vector<float> v(STATIONS * stride, 0.0f);
        for (std::size_t i = 0; i < STATIONS; ++i)
            for (std::size_t m = 0; m < c.count; ++m) {
                const double t = 0.25 * static_cast<double>(m), x = at[i];
                v[i * stride + m] = static_cast<float>(3.0 * std::cos(0.063 * x - 0.6 * t) + 0.8 * std::cos(0.41 * x - 1.3 * t + 1.0) +
                                                       0.05 * std::cos(2.7 * x - 4.1 * t + 2.0) + 0.002 * std::cos(1e-3 * t * t));
            }
        if (c.spike != -1) {
            const std::size_t m = c.spike == -2 ? c.count - 1 : static_cast<std::size_t>(c.spike);
            for (std::size_t i = 0; i < STATIONS; ++i) v[i * stride + m] += c.spike == -2 ? 10.0f : -10.0f;
        }
        StationSeriesBlocks blocks;
        blocks.room_for(STATIONS, c.count);
        blocks.make(v.data(), stride, STATIONS, c.count);
        const double last = at.back();
        for (const double point : {0.0, 0.37 * c.spacing, 2.5 * c.spacing, 5.51 * c.spacing, last - 0.2 * c.spacing, last}) {
            std::array<double, CROSSING_STENCIL> w{};
            const int first = CROSSING_STATION_STENCIL(at, 0, static_cast<int>(STATIONS) - 1, point, w);
            std::array<float, CROSSING_STENCIL> wf{};
            for (std::size_t j = 0; j < CROSSING_STENCIL; ++j) wf[j] = static_cast<float>(w[j]);
            const float* rows = v.data() + static_cast<std::size_t>(first) * stride;
            std::vector<float> every(c.count);
            STATION_SERIES_VALUES(rows, stride, wf.data(), CROSSING_STENCIL, 0, c.count, every.data());
            const float lo = *std::min_element(every.begin(), every.end());
            const float hi = *std::max_element(every.begin(), every.end());
            const std::size_t a = c.count / 3, b = c.count - 1;
            std::array<float, 4> out{};
            STATION_SERIES_EXTREMES(rows, stride, wf.data(), CROSSING_STENCIL, c.count, blocks, static_cast<std::size_t>(first),
                                    a, b, out);
            EXPECT_EQ(out[0], lo) << "at " << point;
            EXPECT_EQ(out[1], hi) << "at " << point;
            EXPECT_EQ(out[2], every[a]) << "at " << point;
            EXPECT_EQ(out[3], every[b]) << "at " << point;
            if (c.spike == -2) {
                EXPECT_EQ(hi, every[c.count - 1]);
            }
            if (c.spike == 0) {
                EXPECT_EQ(lo, every[0]);
            }
        }
    }
}

}  // namespace
