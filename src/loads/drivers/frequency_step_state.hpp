#pragma once
// Values of the frequency-domain step in work, set by the frequency-domain member driver for the
// routines below it: the frequency index and the wave number and amplitude of that frequency.

namespace tuvel {

struct FrequencyStepStateBlock {
    int IOMG_FREQ = 0;                  // frequency index of the step (1..NOMG_FREQ), also its wave row
    int NOMG_FREQ = 0;                  // frequencies of the current heading
    float STEP_WAVE_NUMBER = 0.0f;      // wave number of the step's frequency, rad per length unit
    float STEP_WAVE_AMPLITUDE = 0.0f;   // wave amplitude of the step's frequency, length unit
    float STEP_HEADING = 0.0f;          // wave heading of the step, radians
};

inline FrequencyStepStateBlock FREQUENCY_STEP_STATE;

}  // namespace tuvel
