#pragma once
// Run-control data: load type, interface mode, special options, input status, pass counters and
// the start table of the interface-file toolkit. Integers unless stated; all 0 at program start.
#include "platform/table.hpp"

namespace tuvel {

struct RunControlBlock {
    Table1<int, 21> OPTI{};        // special options 1..21 from the OPTI cards (0 = off)
    int IGFSAV = 0;                // geometry save/restore selector (never set from cards)
    int ILFSAV = 0;                // load-file selector from the MODE card
    int LOAD_FILE = 0;             // logical: loads interface and card files asked for (ILFSAV >= 1)
    int ISETOP = 0;                // superelement selection in interface mode (MODE card)
    int IMODE = 0;                 // 1 once a MODE card is read: structure from interface files
    int LONO = 0;                  // first load-case number (LONO card), 0 when not given
    int LOADFS = 0;                // load calculation type: 1 deterministic, 2 frequency, 3 time
    int API_FLAG = 0;              // 1 when an "API " card is read
    Table1<int, 3> API_VALUES{};   // API values 1, 2, 3: card values 1, 2, 4 rounded
    float API_REAL = 0.0f;         // card value 3 (15.0 when not given); -1.0 when API value 2 < 0
    int IMASS = 0;                 // added-mass transfer: MASS value 1 truncated
    int IMASS_SECOND = 0;          // MASS value 2 truncated
    int IMASS_MET = 0;             // MASS value 3 truncated
    int ISFSAV = 0;                // simulation save option: SEAS value 1 + 0.1, truncated
    int LINMET = 0;                // drag linearisation method of the frequency domain (1 or 2)
    int INPUT_STATUS = 0;          // status of the input phase: 0 good, negative failed

    // Start table handed to the interface-file toolkit by the database start.
    int TOOLKIT_PRINT_UNIT = 0;        // print unit (the library's IW, 6)
    int TOOLKIT_LIBRARY_UNIT = 0;      // library print unit (-1: print on the print unit, silent)
    int TOOLKIT_NCDA = 0;              // number of CD arrays (99)
    Table1<int, 2> TOOLKIT_CD_UNITS{}; // units of the two CD files (8, 9)
    int TOOLKIT_NMDF = 0;              // number of MD-files (8)
    Table1<int, 8> TOOLKIT_MD_UNITS{}; // MD-file units; negative: opened by the caller
    Table1<int, 8> TOOLKIT_MD_SIZE{};  // size option per MD-file (1: library default)

    // Load passes of the current water depth.
    int PASS_COUNTER = 0;          // pass of the load phase, 1 or 2
    int SECOND_PASS = 0;           // 1 when a deterministic sea state asks for a second pass
    int WRITE_LOADS = 0;           // 1 when the current pass writes the loads interface files
    int FIRST_PASS = 0;            // 1 in the first pass of a depth, else 0
    Table1<int, 2> KINEMATICS_PRINT{};  // kinematics-print flags (first: printout requested)
};

inline RunControlBlock RUN_CONTROL;

}  // namespace tuvel
