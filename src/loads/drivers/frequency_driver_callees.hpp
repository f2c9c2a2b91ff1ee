#pragma once
// The frequency-domain member loads that the frequency-domain member driver calls for every step,
// reached through a table so that a test can put a recording routine in its place. The sea-bed
// clipping and the surface cut are reached through MEMBER_DRIVER_CALLEES.
#include "loads/integration/frequency_member_loads.hpp"

namespace tuvel {

struct FrequencyDriverCallees {
    void (*MLOF84)(int&) = tuvel::MLOF84;
};

inline FrequencyDriverCallees FREQUENCY_DRIVER_CALLEES;

}  // namespace tuvel
