#pragma once
// Load-point selection state of the automatic segmentation, read by the marine-growth
// segmentation of a member part.
#include "platform/table.hpp"

namespace tuvel {

struct AdaptivePointsBlock {
    int ADAPTIVE_POINT_MODE = 0;               // logical (true -1): segment ends at selected twentieths
    Table1<int, 21> ADAPTIVE_POINT_FLAGS{};    // per sample point k/20 at index k + 1: 1 a segment end, -1 not
};

inline AdaptivePointsBlock ADAPTIVE_POINTS;

}  // namespace tuvel
