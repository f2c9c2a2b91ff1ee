#pragma once
// Surface of every deterministic sea state sampled over one wave length, for the member/water-
// surface intersection of the load drivers; and whether a distinct wave is needed at this depth.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int SURFACE_POINTS = 500;   // sample points per wave length

// Rebuilt by every call of BUILD_WAVE_SURFACE_TABLES (the previous arrays are freed first).
struct WaveSurfaceTablesBlock {
    int NSEA = 0;                  // sea states the tables hold
    std::vector<float> DISTANCE;   // (point, sea state): distance along the wave heading
    std::vector<float> ELEVATION;  // (point, sea state): elevation above still water at time 0
    std::vector<float> WORK1;      // 500 reals for the intersection code
    std::vector<float> WORK2;      // 500 reals for the intersection code

    float& distance(long p, long j) { return DISTANCE[offset(p, j)]; }
    float& elevation(long p, long j) { return ELEVATION[offset(p, j)]; }

private:
    std::size_t offset(long p, long j) const {
        if (p < 1 || p > SURFACE_POINTS) table_index_fault("WAVE_SURFACE_TABLES point", p, SURFACE_POINTS);
        if (j < 1 || j > NSEA) table_index_fault("WAVE_SURFACE_TABLES sea state", j, NSEA);
        return static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(j - 1) * SURFACE_POINTS;
    }
};

inline WaveSurfaceTablesBlock WAVE_SURFACE_TABLES;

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
