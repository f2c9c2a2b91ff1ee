#pragma once
// Counters of the loads interface files, cleared at the start of every load phase.

namespace tuvel {

struct LoadFileCountersBlock {
    int NWCD3 = 0;
    int NWMDL = 0;
};

inline LoadFileCountersBlock LOAD_FILE_COUNTERS;

}  // namespace tuvel
