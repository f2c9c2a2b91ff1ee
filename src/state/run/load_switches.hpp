#pragma once
// Load kinds switched on or off by the run options, and the load logicals of the load passes.
#include "platform/table.hpp"

namespace tuvel {

// Slots of LOAD_SWITCHES, in storage order.
enum LoadSwitchSlot {
    SLOT_LOADWIND = 1,    // 0: no wind loads
    SLOT_LOADWEIGHT = 2,  // 0: no marine-growth weight
    SLOT_LOADBUO = 3,     // 0: no buoyancy; 2: no marine-growth buoyancy; 3: no steel buoyancy
    SLOT_LOADMOR = 4,     // 0: no wave and current loads; other values change no result
    SLOT_SWITCH = 5,      // k > 0 keeps only component k of the generated random sea
};

struct LoadSwitchesBlock {
    Table1<int, 5> SLOT{{1, 1, 1, 1, -1}};
};

inline LoadSwitchesBlock LOAD_SWITCHES;

// Logicals (true = -1) of the load passes.
struct LoadLogicalsBlock {
    int GRID_SEA_PATH = 0;       // time simulation on the grid-simulated sea
    int LOADS_FILE_STARTED = 0;  // a pass has written the loads interface files
    int WAVE_CURRENT_OFF = 0;    // no wave and current loads (LOADMOR 0)
    int WHEELER_STRETCHING = 0;  // Wheeler stretching of the time simulation
    int MGRW_MASS_METHOD = 0;    // added mass and damping from the actual marine-growth definition;
                                 // false: from evenly distributed points up to still water level
    int SEABED_CONTACT = 0;      // the member in work reaches below the sea bed (set by BINT84)
    int SEABED_CLIPPED_END = 0;  // end moved to the sea bed by BINT84: 1, 2, or 0 none
    // Set by the member loop of a deterministic pass for the member in work.
    int GENERAL_BEAM_FLAG = 0;       // the section has no usable dimension (diameter -999999.0)
    int NEGATIVE_DIAMETER_FLAG = 0;  // the section diameter is negative
    int FLOODED_FLAG = 0;            // the member is flooded (IFLOO 1)
    int CALM_SEA = 0;                // the wave of the sea state in work is a calm sea (theory 9)
    // Set per sea state by the time-simulation member drivers from the load components.
    int MGRW_WEIGHT_ONLY = 0;        // marine-growth weight on, its buoyancy off
    int MGRW_BUOYANCY_ONLY = 0;      // marine-growth buoyancy on, its weight off
};

inline LoadLogicalsBlock LOAD_LOGICALS;

}  // namespace tuvel
