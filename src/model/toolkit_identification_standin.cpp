// Identification of the interface-file toolkit (stand-in until the toolkit is built).
#include "model/toolkit_identification.hpp"

void QIFTOOL_IDENTIFICATION(tuvel::TextField NAME, tuvel::TextField TITLE, tuvel::TextField VERSION,
                            tuvel::TextField BLANK1, tuvel::TextField BLANK2, tuvel::TextField DATE) {
    NAME.assign("VORUVIVU");
    TITLE.assign("Qorva Interface File Toolkit");
    VERSION.assign("8.3-10");
    BLANK1.assign("");
    BLANK2.assign("");
    DATE.assign("17-OCT-2023");
}
