#pragma once
// The plan of the structure seen along a direction: where the breaking wave's crest meets it first
// and leaves it last.
#include "platform/table.hpp"

namespace tuvel {

// The interval the plan of the extent (smallest x, y, z, largest x, y, z) occupies along the
// direction at `angle` (radians) from the global x axis. Status 0.
void ROTATED_PLAN_EXTENT(const Table1<float, 6>& extent, float angle, Table1<float, 2>& range, int& status);

}  // namespace tuvel
