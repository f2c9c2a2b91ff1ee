// Stand-in until the surface cut is built: the member part is cut where the surface (still water
// for MODE -1 or the calm sea, else the wave of WSUR84) meets it, by bisection along the part.
#include <array>
#include <cmath>

#include "frame/depth_table.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

// Works with the height of a point over the surface instead of the level itself, so the sign alone
// tells wet from dry. The end points are copied first and written back once, after the search has
// finished.
void WINT84(int MODE, int& NOTEXP, int& IERR) {
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MemberStateBlock& ms = MEMBER_STATE;
    const bool flat = MODE == -1 || SEA_STEP_STATE.IWTHE == 9;
    auto height_over = [&](const std::array<float, 3>& p, float& h) {
        float zw = WATER_DEPTH_STATE.DEPTH;
        if (!flat) {
            int ierr = 0;
            WSUR84(std::span<const float, 3>(p), zw, ierr);
            if (ierr < 0) return false;
        }
        h = p[2] - zw;
        return true;
    };
    const std::array<float, 3> a{mk.XP1(1), mk.XP1(2), mk.XP1(3)}, b{mk.XP2(1), mk.XP2(2), mk.XP2(3)};
    float h1 = 0.0f, h2 = 0.0f;
    if (!height_over(a, h1) || !height_over(b, h2)) {
        IERR = -1;
        return;
    }
    // Reached once both end queries have worked; on a failure above, NOTEXP keeps the caller's
    // value.
    NOTEXP = 0;
    MEMBER_END_WET(1) = h1 <= 0.0f ? -1 : 0;
    MEMBER_END_WET(2) = h2 <= 0.0f ? -1 : 0;
    if (h1 >= 0.0f && h2 >= 0.0f) {
        NOTEXP = 1;
        SEA_STEP_STATE.IMDRY = 1;
        return;
    }
    if (h1 <= 0.0f && h2 <= 0.0f) {
        SEA_STEP_STATE.IMDRY = -1;
        return;
    }
    // Bisection on the fraction f from end 1 to end 2.
    float lo = 0.0f, hi = 1.0f, hlo = h1;
    std::array<float, 3> p{};
    // Point lo stays on the side of end 1 and hi on the side of end 2. With the crossing at 0.3,
    // the first middle 0.5 becomes hi and the next, 0.25, becomes lo. All 40 halvings are run,
    // with no early exit on a tolerance.
    for (int it = 0; it < 40; ++it) {
        const float f = 0.5f * (lo + hi);
        for (int k = 0; k < 3; ++k) p[k] = a[k] + f * (b[k] - a[k]);
        float h = 0.0f;
        if (!height_over(p, h)) {
            IERR = -1;
            return;
        }
        if ((h <= 0.0f) == (hlo <= 0.0f)) {
            lo = f;
            hlo = h;
        } else {
            hi = f;
        }
    }
    const float f = 0.5f * (lo + hi);
    for (int k = 0; k < 3; ++k) p[k] = a[k] + f * (b[k] - a[k]);
    // Puts the cut exactly on the flat level, removing what the halving and rounding leave over.
    if (flat) p[2] = WATER_DEPTH_STATE.DEPTH;
    Table1<float, 3>& moved = h1 <= 0.0f ? mk.XP2 : mk.XP1;
    // Measured to the old dry end, so it must come before that end is overwritten.
    const float cut = std::sqrt((p[0] - moved(1)) * (p[0] - moved(1)) + (p[1] - moved(2)) * (p[1] - moved(2)) +
                                (p[2] - moved(3)) * (p[2] - moved(3)));
    for (int k = 1; k <= 3; ++k) moved(k) = p[static_cast<std::size_t>(k - 1)];
    (h1 <= 0.0f ? ms.DIST2 : ms.DIST1) = cut;
    ms.EXPOSED_LENGTH -= cut;
}

}  // namespace tuvel
