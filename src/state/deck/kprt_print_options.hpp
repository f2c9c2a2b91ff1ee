#pragma once
// Options of the wave-kinematics printout: the switches the KPRP card sets according to the load
// calculation type (set by the data check); the printout reads only these switches.
#include "platform/table.hpp"

namespace tuvel {

// Logical switches are integers, true = -1.
struct KprtPrintOptionsBlock {
    int LISTING = -1;            // kinematics printed in the listing
    int CSV = 0;                 // kinematics written to the CSV files
    int WAVE = -1;               // the CSV files include wave kinematics
    int CURRENT = -1;            // ... current kinematics
    int WIND = -1;               // ... wind kinematics
    int ORDER = 0;               // 0 points outer, steps inner; 1 the reverse
    int SPLIT = 0;               // one CSV file per step (ORDER 0) or per point (ORDER 1)
    int SURFACE_MODE = 0;        // kinematics above the surface taken at the surface elevation
    int REPLACEMENT = 0;         // 1, 2 or 3: text written for values not available
    int PHASES = 0;              // 1: phases instead of time in the series
    int PRILOC = 0;              // raw KPRP values
    int MISVAL = 0;
    int WAVKIN = 0;
    int CURKIN = 0;
    int WINKIN = 0;
    int TORP = 0;
    int KPRP_GIVEN = 0;          // 1 when a KPRP card was checked
    Table1<FText<40>, 3> REPLACEMENT_TEXT{};
    FText<40> SPLIT_UNIT;
};

inline KprtPrintOptionsBlock KPRT_PRINT_OPTIONS;

}  // namespace tuvel
