#pragma once
// The routines that the time-simulation member driver on the grid sea calls besides the sea-bed
// clipping of MEMBER_DRIVER_CALLEES, reached through one table so that a test can record their
// calls or put a failing routine in place of any of them. The table starts with the program's own
// routines.
#include "loads/integration/grid_member_loads.hpp"
#include "loads/integration/surface_intersection.hpp"

namespace tuvel {

struct GridDriverCallees {
    void (*SURINT)(int&, int&) = tuvel::SURINT;
    void (*MLOA84)(int&) = tuvel::MLOA84;
};

inline GridDriverCallees GRID_DRIVER_CALLEES;

}  // namespace tuvel
