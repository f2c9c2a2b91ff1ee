// Interpolation of the station kinematics to the load points: exact for a field linear along the
// member, piecewise linear through the midpoint otherwise, the stations' own records at the ends.
#include "loads/integration/station_kinematics.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace tuvel;

namespace {

const std::array<float, 3> XP1{2.0f, -1.0f, 10.0f};
const std::array<float, 3> XP2{8.0f, 5.0f, 40.0f};

// Channel c at the fraction s of the way from end 1 to end 2: linear, or with a kink at the midpoint.
float field(int c, float s, bool kink) {
    const float linear = static_cast<float>(c) + (3.0f - static_cast<float>(c)) * s;
    return kink ? linear + 5.0f * (0.5f - std::fabs(s - 0.5f)) : linear;
}

Table1<float, 7> record(float s, bool kink) {
    Table1<float, 7> r{};
    for (int c = 1; c <= 7; ++c) r(c) = field(c, s, kink);
    return r;
}

Table1<float, 7> at(int nseg, int k, bool kink) {
    const float s = static_cast<float>(k - 1) / static_cast<float>(nseg);
    const std::array<float, 3> P{XP1[0] + s * (XP2[0] - XP1[0]), XP1[1] + s * (XP2[1] - XP1[1]),
                                 XP1[2] + s * (XP2[2] - XP1[2])};
    Table1<float, 7> out{};
    STATION_KINEMATICS_INTERPOLATION(nseg, k, P, XP1, XP2, record(0.0f, kink), record(1.0f, kink), record(0.5f, kink), out);
    return out;
}

TEST(StationKinematics, PointsOfOneTwoOddAndEvenSegmentCounts) {
    for (const bool kink : {false, true}) {
        for (const int nseg : {1, 2, 3, 4, 7, 10}) {
            for (int k = 1; k <= nseg + 1; ++k) {
                const float s = static_cast<float>(k - 1) / static_cast<float>(nseg);
                const Table1<float, 7> out = at(nseg, k, kink);
                for (int c = 1; c <= 7; ++c)
                    EXPECT_NEAR(out(c), field(c, s, kink), 2e-5f * 10.0f) << nseg << " " << k << " " << c;
            }
        }
    }
}

TEST(StationKinematics, EndsAndTheMidpointOfTwoSegmentsTakeTheRecordsAsTheyAre) {
    const Table1<float, 7> r1 = record(0.0f, true), r2 = record(1.0f, true), r3 = record(0.5f, true);
    const std::array<float, 3> far{100.0f, 100.0f, 100.0f};  // P is not consulted for these points
    Table1<float, 7> out{};
    STATION_KINEMATICS_INTERPOLATION(3, 1, far, XP1, XP2, r1, r2, r3, out);
    EXPECT_EQ(out.v, r1.v);
    STATION_KINEMATICS_INTERPOLATION(3, 4, far, XP1, XP2, r1, r2, r3, out);
    EXPECT_EQ(out.v, r2.v);
    STATION_KINEMATICS_INTERPOLATION(2, 2, far, XP1, XP2, r1, r2, r3, out);
    EXPECT_EQ(out.v, r3.v);
}

TEST(StationKinematics, StationsAtOnePointGiveTheFirstStation) {
    const Table1<float, 7> r1 = record(0.0f, false), r2 = record(1.0f, false), r3 = record(0.5f, false);
    Table1<float, 7> out{};
    STATION_KINEMATICS_INTERPOLATION(4, 2, XP1, XP1, XP1, r1, r2, r3, out);
    EXPECT_EQ(out.v, r1.v);
    STATION_KINEMATICS_INTERPOLATION(4, 4, XP1, XP1, XP1, r1, r2, r3, out);
    EXPECT_EQ(out.v, r3.v);
}

}  // namespace
