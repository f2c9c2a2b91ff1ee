// Stand-in until the marine-growth segmentation is built: every part is divided as a member
// without marine growth (equal segments, or the adaptive points), with zero growth.
#include <algorithm>
#include <cmath>

#include "loads/drivers/member_state.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/structure_member_arrays.hpp"

namespace tuvel {

// Writes each segment as a start row and an end row, so an inner point stands in the table twice.
// An NSEG below 1 counts as one segment. A table kept from a larger call can have more rows than
// this call fills, so readers must stop at NLCP.
void MGRW_SEGMENTATION(int& status) {
    status = 0;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const MemberStateBlock& ms = MEMBER_STATE;
    const LoadPointSelectionBlock& lp = LOAD_POINT_SELECTION;
    WorkArray<float>& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    const int nseg = std::max(SEA_STEP_STATE.NSEG, 1);
    if (t.rows < 2 * nseg || t.cols != MGRW_COLUMNS) t.allocate(2 * nseg, MGRW_COLUMNS);
    std::fill(t.v.begin(), t.v.end(), 0.0f);

    const float L = mk.LENGTH;
    float d = 0.0f;
    for (int k = 1; k <= 3; ++k) d += (mk.XP1(k) - ms.P1(k)) * (mk.XP1(k) - ms.P1(k));
    d = std::sqrt(d);
    // RL is a fraction of the whole member, counted from P1. With L = 10, XP1 2 away from P1 and
    // an exposed length of 5, r0 = 0.2 and q = 0.5, so f = 0.5 gives RL = 0.45.
    const float q = L > 0.0f ? ms.EXPOSED_LENGTH / L : 0.0f;
    const float r0 = L > 0.0f ? d / L : 0.0f;
    auto put = [&](int row, float f) {
        for (int k = 1; k <= 3; ++k) t(row, k) = mk.XP1(k) + f * (mk.XP2(k) - mk.XP1(k));
        t(row, MGRW_RL) = r0 + f * q;
    };
    if (lp.ADAPTIVE_POINT_MODE == 0) {
        for (int j = 1; j <= nseg; ++j) {
            put(2 * j - 1, static_cast<float>(j - 1) / static_cast<float>(nseg));
            put(2 * j, static_cast<float>(j) / static_cast<float>(nseg));
        }
    } else {
        put(1, 0.0f);
        put(2 * nseg, 1.0f);
        int j = 0;
        // Candidates lie at twentieths of the part, and a negative flag rules one out. With nseg =
        // 3 and k = 5 and 12 as the first two accepted, rows 2 and 3 lie at 0.25 and rows 4 and 5
        // at 0.6.
        for (int k = 1; k <= 19 && j + 1 < nseg; ++k) {
            if (lp.ADAPTIVE_POINT_FLAGS(k + 1) < 0) continue;
            ++j;
            put(2 * j, static_cast<float>(k) / 20.0f);
            put(2 * j + 1, static_cast<float>(k) / 20.0f);
        }
    }
    for (long row = 2; row <= t.rows; ++row) t(row, MGRW_EQ) = 1.0f;
    MGRW_SEGMENT_STATE.NLCP = 2 * nseg;
    MGRW_SEGMENT_STATE.L = L;
}

}  // namespace tuvel
