#pragma once
// State of the FFT path of a time simulation and of the measured-sea input.

namespace tuvel {

struct SeainFftStateBlock {
    int MEASURED_SEA = 0;   // logical: a SEAIN measured sea is in use
    int OWN_TRANSFORM = 0;  // special option 14: non-zero selects the own radix-2 synthesis
    int NSEAIN = 0;         // SEAIN cards read
    float TSKI_PERIOD = 0.0f;  // TSKI value 1: period limit of the component generation
    int TSKI_OPTION = 0;       // TSKI value 2, rounded to the nearest whole number
};

inline SeainFftStateBlock SEAIN_FFT_STATE;

}  // namespace tuvel
