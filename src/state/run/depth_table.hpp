#pragma once
// Water depths of the DPTH cards with the per-depth skip flags and the depth-identifier flag.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_DEPTHS = 20;   // DPTH cards one run may hold

struct DepthTableBlock {
    Table1<float, MAX_DEPTHS> DEPTH{};  // water depth, user length unit (value 1)
    Table1<int, MAX_DEPTHS> IDPTN{};    // depth identifier (value 2 truncated toward zero)
    Table1<int, MAX_DEPTHS> INDEX{};    // the depth's own index (number among the DPTH cards)
    Table1<int, MAX_DEPTHS> SKIP{};     // 1 or 0 computed, -1 skipped
    int IDENTIFIER_FLAG = 0;            // 1 when the depths carry identifiers
    int LAST_COMPUTED_DEPTH = 0;        // highest depth index that is not skipped
};

inline DepthTableBlock DPTH;

// Depth in use and its index, set by the phase driver before each depth.
struct WaterDepthStateBlock {
    float DEPTH = 0.0f;                 // water depth in use, user length unit
    float WAVE_HEIGHT_ALLOWANCE = 0.0f; // set by the sea state of the load type
    float ROUGHNESS_OPTION = 0.0f;      // positive: NewWave coefficients from the A/D ratio
    float AD_LISTING_OPTION = 0.0f;     // positive: the A/D table of those coefficients is listed
};

inline WaterDepthStateBlock WATER_DEPTH_STATE;
inline int IDPTH = 1;                   // index of the current water depth, 1..number of depths

}  // namespace tuvel
