#pragma once
// Values the member load driver keeps about the member part being loaded at a step.
#include "platform/table.hpp"

namespace tuvel {

struct SurfaceCrossingBlock {
    // Far end of the dry stretch that adjoins the wet part being loaded (global x, y, z).
    Table1<float, 3> POINT{};
    float WET_LENGTH = 0.0f;   // total wet length of the member at the step
    // Of the last load calculation point that the Reynolds/Keulegan-Carpenter tables handled: the
    // roughness number, the Reynolds and Keulegan-Carpenter numbers of the drag look-up and those
    // of the inertia look-up.
    Table1<float, 5> FLOW_NUMBERS{};
};

inline SurfaceCrossingBlock SURFACE_CROSSING;

}  // namespace tuvel
