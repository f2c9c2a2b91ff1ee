#pragma once
// Program identity and the file and run options of the command line, as the start-up reads them.
#include "platform/table.hpp"

namespace tuvel {

struct RunOptionStateBlock {
    // Program identity.
    FText<10> NAME;
    FText<100> TEXT;
    FText<10> VERSION;
    FText<10> TEXT2;
    FText<100> TEXT3;
    FText<11> DATE;
    FText<5> FRONT_PAGE{"LONG"};  // front-page format handed to the run-time start

    int DEBUG = 0;                // logical (-1 true): debug files of the sea-state, summary,
                                  // time-series and impact code are written
    int DEBUG_ERROR = 0;          // -1 after a bad DEBUG value
    int LOAD_OPTION_ERROR = 0;    // 0, or -1, -2, -3 after a bad LOADMOR, LOADBUO, LOADWEIGHT/LOADWIND
    int SWITCH_STATUS = 0;        // lookup status of SWITCH when not 0
    int NUM_SEG_STATUS = 0;       // lookup status of NUM_SEG when not 0
    int NUM_SEG = 0;              // segment count option (values below 1 become -1 later)
    int INPUT_REFUSED = 0;        // logical: an INPUT/INP value was refused as too long
    FText<8> OUTPUT_REFUSED;      // the OUTPUT/OUT option whose value was refused as too long; blank none
};

inline RunOptionStateBlock RUN_OPTION_STATE;

}  // namespace tuvel
