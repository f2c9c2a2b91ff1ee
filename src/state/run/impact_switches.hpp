#pragma once
// Switches of the breaking-wave impact loads, set by the load data check.

namespace tuvel {

struct ImpactSwitchesBlock {
    int NUMBER_OF_IMPACT_CASES = 0;  // impact sea states of the time simulation
    int IMPACT_FLAG = 0;             // logical: impact loads are computed
};

inline ImpactSwitchesBlock IMPACT_SWITCHES;

}  // namespace tuvel
