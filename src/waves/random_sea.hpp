#pragma once
// Values the random-sea component generation leaves for the rest of a time simulation.

namespace tuvel {

struct RandomSeaStateBlock {
    int DOPPLER_SWITCH = 0;            // logical: Doppler shifting applied (asked for, current in use)
    float MEAN_CURRENT_CUTOFF = 0.0f;  // mean current U along the wave at the cut-off frequency
};

inline RandomSeaStateBlock RANDOM_SEA_STATE;

}  // namespace tuvel
