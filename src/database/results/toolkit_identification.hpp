#pragma once
// Identification texts of the interface-file toolkit.
#include "platform/text_args.hpp"

// Fills name, title, version, two blank texts and the build date, each cut or blank-padded to
// the caller's field.
void QIFTOOL_IDENTIFICATION(tuvel::TextField NAME, tuvel::TextField TITLE, tuvel::TextField VERSION,
                            tuvel::TextField BLANK1, tuvel::TextField BLANK2, tuvel::TextField DATE);
