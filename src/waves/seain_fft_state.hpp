#pragma once
// State of the FFT path of a time simulation and of the measured-sea input.
#include <vector>

namespace tuvel {

struct SeainFftStateBlock {
    int MEASURED_SEA = 0;   // logical: a SEAIN measured sea is in use
    int OWN_TRANSFORM = 0;  // special option 14: non-zero selects the own radix-2 synthesis
    int NSEAIN = 0;         // SEAIN cards read
    float TSKI_PERIOD = 0.0f;  // TSKI value 1: period limit of the component generation
    int TSKI_OPTION = 0;       // TSKI value 2, rounded to the nearest whole number
    std::vector<float> SEAIN_GRID_PHASES;      // measured sea fitted to the FFT grid: phase per
                                               // component (NF values, radians)
    std::vector<float> SEAIN_GRID_AMPLITUDES;  // and value per component (NF values)
};

inline SeainFftStateBlock SEAIN_FFT_STATE;

}  // namespace tuvel
