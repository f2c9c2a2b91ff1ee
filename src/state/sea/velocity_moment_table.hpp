#pragma once
// Variances of the particle velocities over the depth for the drag linearisation of the frequency
// domain: written by EQINIT (waves/drag_linearisation_spectrum.hpp), read by the equivalent drag
// coefficients of the member loads.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int VELOCITY_LEVELS = 101; // levels from the sea bed to the still-water level

struct VelocityMomentTableBlock {
    float RNZ = 0.0f;                           // number of levels, 101.0
    Table1<float, VELOCITY_LEVELS> Z{};         // level above the sea bed: 0, d/100, ..., d
    Table1<float, VELOCITY_LEVELS> HPVMO{};     // variance of the horizontal particle velocity
    Table1<float, VELOCITY_LEVELS> VPVMO{};     // variance of the vertical particle velocity
};

inline VelocityMomentTableBlock VELOCITY_MOMENT_TABLE;

}  // namespace tuvel
