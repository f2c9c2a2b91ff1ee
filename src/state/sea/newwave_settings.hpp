#pragma once
// Iteration settings of the NewWave set-up, as the MWIA card gives them and NEWWAVE_CARD_DEFAULTS
// completes them.

namespace tuvel {

struct NewwaveSettingsBlock {
    float TOLERANCE1 = 0.0f;     // first tolerance (user length units once completed)
    float TOLERANCE2 = 0.0f;     // second tolerance
    int ITERATION_LIMIT = 0;     // most iterations
    int OPTION = 0;              // iteration option (0..2)
    int UNIT_FLAG = 0;           // non-zero: the tolerances are in metres and are converted
    float LENGTH_FACTOR = 0.0f;  // user length units per metre when the unit flag is set, else 1
    int MWIA_COUNT = 0;          // MWIA cards read (also a refused one)
};

inline NewwaveSettingsBlock NEWWAVE_SETTINGS;

}  // namespace tuvel
