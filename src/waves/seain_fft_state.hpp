#pragma once
// State of the FFT path of a time simulation and of the measured-sea input.

namespace tuvel {

struct SeainFftStateBlock {
    int MEASURED_SEA = 0;   // logical: a SEAIN measured sea is in use
};

inline SeainFftStateBlock SEAIN_FFT_STATE;

}  // namespace tuvel
