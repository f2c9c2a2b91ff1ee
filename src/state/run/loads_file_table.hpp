#pragma once
// The loads files of the run and their units, set by the execution summary of the data check and
// read by every routine that writes loads; the flag of a WIND card in use.
#include "platform/table.hpp"

namespace tuvel {

// Loads files of the run, set by the execution summary from OPTI(15): their number per
// superelement type (1 to 3), one-letter code per file ("L" in one-file mode; "W", "B", "G" in the
// split modes, the file names adding "L"), split setting (0 none, 1 two files, 2 three files), and
// the units: 1 to 3 those of the files, 4 the file that receives the buoyancy and added-mass loads,
// 5 the file that receives the marine-growth weight loads, 6 the listing "COMP.lis" of the generated
// sea components.
inline constexpr int BUOYANCY_UNIT_ENTRY = 4;
inline constexpr int GROWTH_WEIGHT_UNIT_ENTRY = 5;
inline constexpr int COMPONENT_LIST_UNIT_ENTRY = 6;

struct LoadsFileTableBlock {
    int NFILES = 1;
    Table1<FText<1>, 3> LETTER{};
    int SPLIT = 0;
    Table1<int, 6> UNIT{};

    LoadsFileTableBlock() {
        LETTER(1) = "L";
        UNIT(1) = 4;
        UNIT(2) = 1004;
        UNIT(3) = 2004;
        UNIT(BUOYANCY_UNIT_ENTRY) = 4;
        UNIT(GROWTH_WEIGHT_UNIT_ENTRY) = 4;
        UNIT(COMPONENT_LIST_UNIT_ENTRY) = 333;
    }
};

inline LoadsFileTableBlock LOADS_FILE_TABLE;

// 1 when some sea state names a WIND card (set by the load summary).
inline int WIND_IN_USE = 0;

}  // namespace tuvel
