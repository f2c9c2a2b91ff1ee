#pragma once
// State of the FFT path of a time simulation and of the measured-sea input.

namespace tuvel {

struct SeainFftStateBlock {
    int MEASURED_SEA = 0;   // logical: a SEAIN measured sea is in use
    int OWN_TRANSFORM = 0;  // special option 14: non-zero selects the own radix-2 synthesis
};

inline SeainFftStateBlock SEAIN_FFT_STATE;

}  // namespace tuvel
