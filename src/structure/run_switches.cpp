// The run options that switch load kinds for the whole run.
#include "state/run/load_switches.hpp"
#include "structure/structure_preparation.hpp"

namespace tuvel {

void APPLY_SWITCH_OPTIONS() {
    // LOADMOR 0: no wave and current loads. Its other values, and NUM_SEG, change no result.
    if (LOAD_SWITCHES.SLOT(SLOT_LOADMOR) == 0) LOAD_LOGICALS.WAVE_CURRENT_OFF = -1;
}

}  // namespace tuvel
