#pragma once
// File-name parts of the FWAV, FMOD and FGEO cards, and the file settings of the run.
#include "platform/table.hpp"

namespace tuvel {

struct FilePrefixesBlock {
    FText<40> FWAV;   // load-file name part
    FText<40> FMOD;   // model-file name part
    FText<40> FGEO;   // geometry save file name
};

inline FilePrefixesBlock FILE_PREFIXES;

struct FileSettingsBlock {
    int FORMATTED_LOADS = 0;  // logical: load-file form flag
    FText<260> WORKDIR;       // working directory
    int WORKDIR_LENGTH = 0;   // trimmed length of the working directory + 1
};

inline FileSettingsBlock FILE_SETTINGS;

}  // namespace tuvel
