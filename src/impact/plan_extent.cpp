/*
 * Projects the four plan corners of a bounding box onto a direction and keeps the smallest and
 * largest result.
 */
#include "impact/plan_extent.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tuvel {

void ROTATED_PLAN_EXTENT(const Table1<float, 6>& extent, float angle, Table1<float, 2>& range, int& status) {
    const float c = std::cos(angle), s = std::sin(angle);
    const std::array<std::array<float, 2>, 4> corners = {{{extent(1), extent(2)},
                                                          {extent(1), extent(5)},
                                                          {extent(4), extent(5)},
                                                          {extent(4), extent(2)}}};
    // Start values beyond any expected coordinate, so the first corner replaces both. A plan from
    // (0, 0) to (3, 4) at angle 0 gives 0 to 3.
    range(1) = 1.0e9f;
    range(2) = -1.0e9f;
    for (const auto& p : corners) {
        const float projection = p[0] * c + p[1] * s;
        range(1) = std::min(range(1), projection);
        range(2) = std::max(range(2), projection);
    }
    status = 0;
}

}  // namespace tuvel
