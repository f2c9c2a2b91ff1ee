// Stand-in for the surface query until the full kinematics queries arrive: linear waves and calm
// sea only. Airy: z = d + A cos(theta), theta = (x cos b + y sin b - c t) 2 pi / L with c and L
// from columns 9 and 13 of the wave's row.
#include <cmath>

#include "frame/depth_table.hpp"
#include "loads/drivers/member_state.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/sea_state_lists.hpp"
#include "waves/wave_theory_coefficients.hpp"

namespace tuvel {

void WSUR84(std::span<const float, 3> xp, float& zw, int& status) {
    const float d = WATER_DEPTH_STATE.DEPTH;
    const int iw = SEA_STEP_STATE.IW;
    switch (SEA_STEP_STATE.IWTHE) {
    case 9:
        zw = d;
        return;
    case 1: {
        if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
            status = -1;
            return;
        }
        const float c = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 9);
        const float L = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13);
        const float theta =
            (xp[0] * MEMBER_STATE.COSB + xp[1] * MEMBER_STATE.SINB - c * MEMBER_STATE.TIME) * 6.2831855f / L;
        zw = d + WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iw) * std::cos(theta);
        return;
    }
    default:
        status = -1;
    }
}

}  // namespace tuvel
