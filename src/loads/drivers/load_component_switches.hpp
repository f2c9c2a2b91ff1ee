#pragma once
// Load components in force for the current wave, set per sea state by the load drivers from the
// run options (logicals, true = -1, all true at program start).
namespace tuvel {

struct LoadComponentSwitchesBlock {
    int WIND = -1;                     // wind loads on
    int STEEL_BUOYANCY = -1;           // steel buoyancy on
    int MGRW_WEIGHT_AND_BUOYANCY = -1; // marine-growth weight and buoyancy both on (time simulation)
    int MGRW_CONSIDERED = -1;          // marine growth considered
    int MGRW_WEIGHT = -1;              // marine-growth weight on
    int MGRW_BUOYANCY = -1;            // marine-growth buoyancy on
};

inline LoadComponentSwitchesBlock LOAD_COMPONENT_SWITCHES;

}  // namespace tuvel
