// Steps of the second deterministic pass: the characteristic phase of each sea state that asks
// for one, chosen from the extreme phases the load summary kept.
#include <algorithm>
#include <cmath>

#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass.hpp"
#include "structure/load_summary.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

// Prepares the second pass for the depth IDPTH by turning the extreme phases of the sea states
// into a start phase and an increment. Sea states that do not belong to this depth or have no
// design-loads option keep their stepping. The selection goes through CHARACTERISTIC_STEP_STATE
// into the rows of SEA_STATE_LIST, so SEA_STATE_EXTREMES must be filled before the call.
void SELECT_CHARACTERISTIC_STEP(int& status) {
    status = 0;
    CharacteristicStepStateBlock& s = CHARACTERISTIC_STEP_STATE;
    const int nsea = NUMBER_OF_SEA_STATES;
    if (nsea > MAX_SEA_STATES) {
        runtime::write_limit_error("SEA_STATE_LIST", MAX_SEA_STATES, nsea);
        status = -1;
        return;
    }
    if (IDPTH < 1 || IDPTH > MAX_DEPTHS) {
        runtime::write_limit_error("CHARACTERISTIC_PHASES", MAX_DEPTHS, IDPTH);
        status = -1;
        return;
    }
    auto& sea = SEA_STATE_LIST.COL;
    for (int i = 1; i <= nsea; ++i) {
        s.I = i;
        if (DEPTH_MEMBERSHIP.MEMBER(i, IDPTH) <= 0) continue;
        const int option = sea.I(i, 13);
        if (option <= 0) continue;
        // Tested after the skips, so a sea state numbered above 3000 is refused only when it needs
        // a second-pass count.
        if (i > MAX_DETERMINISTIC_SEA_STATES) {
            runtime::write_limit_error("SEA_STATE_STEP_COUNTS", MAX_DETERMINISTIC_SEA_STATES, i);
            status = -1;
            return;
        }
        s.OPTION = option;
        for (int j = 1; j <= 4; ++j) s.P(j) = SEA_STATE_EXTREMES.X(i, j);
        const Table1<float, 4>& p = s.P;
        switch (option) {
            case 1:
                // Phases 200 and 20 give start 20 and increment 180, so one increment reaches the
                // other extreme.
                s.VALUE = std::min(p(1), p(2));
                s.DIFFERENCE = std::fabs(p(1) - p(2));
                break;
            case 2:
            case 3:
            case 4:
            case 5:
                // Options 2 to 5 take extremes 1 to 4, and the zero increment holds the phase
                // there.
                s.VALUE = p(option - 1);
                s.DIFFERENCE = 0.0f;
                break;
            case 6:
                s.VALUE = std::min(p(3), p(4));
                s.DIFFERENCE = std::fabs(p(3) - p(4));
                break;
            default:
                break;   // the previous selection stays
        }
        sea.I(i, 4) = 1;
        sea.set_R4(i, 5, s.VALUE);
        sea.set_R4(i, 6, s.DIFFERENCE);
        sea.I(i, 7) = SEA_STATE_STEP_COUNTS.SECOND(i);
        // The list has one row per sea state, whatever the depth; these tables keep the selection
        // by depth.
        if (DPTH.IDENTIFIER_FLAG == 1) {
            CHARACTERISTIC_PHASES.PHASE(IDPTH, i) = s.VALUE;
            CHARACTERISTIC_PHASES.INCREMENT(IDPTH, i) = s.DIFFERENCE;
        }
    }
}

}  // namespace tuvel
