#pragma once
// Which sea state is computed at which water depth, and the codes the load data check reports.
#include "platform/table.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/run/depth_table.hpp"

namespace tuvel {

struct DepthMembershipBlock {
    // (sea state, depth): 1 where the sea state is computed at the depth, -1 elsewhere.
    Table2<int, MAX_SEA_STATES, MAX_DEPTHS> MEMBER{};
    int DPTH_CODE = 0;   // 0; -1 zero and non-zero identifiers mixed; -2 an identifier repeated; -3 both
    int SEA_CODE = 0;    // 0; -1 too many sea states at one depth
};

inline DepthMembershipBlock DEPTH_MEMBERSHIP;

// Most sea states one depth may compute.
inline constexpr int MAX_SEA_STATES_PER_DEPTH = 3000;

}  // namespace tuvel
