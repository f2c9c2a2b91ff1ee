#pragma once
// Weight, buoyancy and wind sums of the load pass and the areas of the member in work. The
// superelement loop sets the member's areas and clears the pass sums; the buoyancy and
// marine-growth routines add to them; the load summary prints them.
#include "platform/table.hpp"

namespace tuvel {

struct MemberLoadTotalsBlock {
    // Areas of the member in work.
    float AREA_NON_FLOODED = 0.0f;   // buoyancy area of a non-flooded member
    float AREA_FLOODED = 0.0f;       // buoyancy area of a flooded member
    // The end-cap areas of the time-simulation member loads, set with the two above.
    float GROSS_AREA = 0.0f;         // gross section pi D^2 / 4 or the BUOA value (non-flooded area)
    float STEEL_AREA = 0.0f;         // steel section or the BUOA value (flooded area)
    // Pass sums (cleared by the superelement loop).
    float V0 = 0.0f;                 // displaced volume without marine growth
    Table1<float, 3> V0_MOMENT{};    // its first moments about x, y, z (volume times x, y, z)
    float Vmg = 0.0f;                // displaced volume of marine growth
    float Vst = 0.0f;                // displaced volume of steel
    float Vair = 0.0f;               // air in non-flooded members
    float Vt = 0.0f;                 // total displaced volume
    Table1<float, 3> VT_MOMENT{};    // its first moments
    float Wmg = 0.0f;                // dry weight of marine growth
    Table1<float, 3> WMG_MOMENT{};   // its first moments (Mx, My, Mz)
    // Force and moment sums of the member (cleared by the time-simulation drivers).
    Table1<float, 3> FORCE_SUM{};
    Table1<float, 3> MOMENT_SUM{};
    // Wind of the member (written by the member wind loads).
    float WIND_DIAMETER = 0.0f;      // mean wind diameter
    Table1<float, 3> WIND_CD{};      // mean air drag coefficients
    Table1<float, 3> VWLOAD{};       // global wind force
    Table1<float, 3> VWMOMT{};       // global wind moment about the moment reference point
};
inline MemberLoadTotalsBlock MEMBER_LOAD_TOTALS;

}  // namespace tuvel
