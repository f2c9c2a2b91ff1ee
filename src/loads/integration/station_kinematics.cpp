/*
 * Finds the two station records that bracket a load point, then blends all seven values with one
 * distance ratio. The end points, and the middle point of two segments, return before any geometry
 * is worked out.
 */
#include "loads/integration/station_kinematics.hpp"

#include <array>
#include <cmath>

namespace tuvel {

namespace {

float distance(std::span<const float, 3> a, const std::array<float, 3>& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void STATION_KINEMATICS_INTERPOLATION(const int& NSEG, const int& k, std::span<const float, 3> P,
                                      std::span<const float, 3> XP1, std::span<const float, 3> XP2,
                                      const Table1<float, 7>& record1, const Table1<float, 7>& record2,
                                      const Table1<float, 7>& record3, Table1<float, 7>& out) {
    if (k == 1) {
        out = record1;
        return;
    }
    if (k == NSEG + 1) {
        out = record2;
        return;
    }
    if (NSEG == 2 && k == 2) {
        out = record3;
        return;
    }
    const std::array<float, 3> end1{XP1[0], XP1[1], XP1[2]};
    const std::array<float, 3> end2{XP2[0], XP2[1], XP2[2]};
    const std::array<float, 3> mid{0.5f * (XP1[0] + XP2[0]), 0.5f * (XP1[1] + XP2[1]), 0.5f * (XP1[2] + XP2[2])};
    // NSEG 5 gives half 3, so points 1 to 3 use the first half and 4 to 6 the second. NSEG 4 gives
    // 2, and point 3, at the midpoint, starts the second half with ratio 0.
    const int half = NSEG % 2 == 0 ? NSEG / 2 : (NSEG + 1) / 2;
    const bool second = k > half;
    const std::array<float, 3>& a = second ? mid : end1;
    const std::array<float, 3>& b = second ? end2 : mid;
    const Table1<float, 7>& va = second ? record3 : record1;
    const Table1<float, 7>& vb = second ? record2 : record3;
    const float span = distance(std::span<const float, 3>(b), a);
    if (span < 1e-6f) {
        out = va;
        return;
    }
    // The ratio comes from unsigned distances and is not clamped, so P has to lie between a and b.
    const float f = distance(P, a) / span;
    for (long c = 1; c <= 7; ++c) out(c) = va(c) + (vb(c) - va(c)) * f;
}

}  // namespace tuvel
