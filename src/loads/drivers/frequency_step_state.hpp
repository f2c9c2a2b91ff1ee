#pragma once
// Values of the frequency-domain step in work, set by the frequency-domain member driver for the
// routines below it: the frequency index and the wave number and amplitude of that frequency; and
// the member's results of the step, left by the frequency-domain member loads for the driver's
// sums and step listing.
#include <complex>

#include "platform/table.hpp"

namespace tuvel {

struct FrequencyStepStateBlock {
    int IOMG_FREQ = 0;                  // frequency index of the step (1..NOMG_FREQ), also its wave row
    int NOMG_FREQ = 0;                  // frequencies of the current heading
    float STEP_WAVE_NUMBER = 0.0f;      // wave number of the step's frequency, rad per length unit
    float STEP_WAVE_AMPLITUDE = 0.0f;   // wave amplitude of the step's frequency, length unit
    float STEP_HEADING = 0.0f;          // wave heading of the step, radians
    // Results of the member for the step (global axes, moments about MOMENT_REFERENCE), cleared by
    // the driver before each step: complex wave force and moment; real force and moment of the
    // buoyancy, of the constant current drag and of the marine-growth weight.
    Table1<std::complex<float>, 3> CWLOAD{};
    Table1<std::complex<float>, 3> CWMOMT{};
    Table1<float, 3> VBLOAD{};
    Table1<float, 3> VBMOMT{};
    Table1<float, 3> VCLOAD{};
    Table1<float, 3> VCMOMT{};
    Table1<float, 3> VGLOAD{};
    Table1<float, 3> VGMOMT{};
};

inline FrequencyStepStateBlock FREQUENCY_STEP_STATE;

}  // namespace tuvel
