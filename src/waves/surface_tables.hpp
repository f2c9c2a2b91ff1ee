#pragma once
// Building the sampled surface of every deterministic sea state (WAVE_SURFACE_TABLES), and whether a
// distinct wave is needed at this depth.
#include "state/sea/wave_surface_tables.hpp"

namespace tuvel {

// Test hook: when set, the next allocation of the surface tables fails as if memory were short.
inline bool SURFACE_TABLES_ALLOCATION_FAILS = false;

// Frees and rebuilds WAVE_SURFACE_TABLES for the NUMBER_OF_SEA_STATES sea states. When the water
// depths carry identifiers, only the sea states computed at the current depth IDPTH are sampled.
// A failing sample ends the sampling of its sea state (its rest stays 0), not the filling; the
// status is the first negative one met, else 0. An allocation failure writes its message and
// returns -1 with empty tables.
void BUILD_WAVE_SURFACE_TABLES(int& status);

// True when some sea state maps to distinct wave i and is computed at the current depth IDPTH.
bool WAVE_USED_AT_DEPTH(const int& i);

}  // namespace tuvel
