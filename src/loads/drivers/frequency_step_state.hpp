#pragma once
// Values of the frequency-domain step in work, set by the frequency-domain member driver for the
// routines below it: the frequency index and the wave number and amplitude of that frequency; and
// the member's results of the step, cleared by the driver before each step and left by the
// frequency-domain member loads for the driver to list and to add into the pass sums.
#include <complex>

#include "platform/table.hpp"

namespace tuvel {

struct FrequencyStepStateBlock {
    int IOMG_FREQ = 0;                  // frequency index of the step (1..NOMG_FREQ), also its wave row
    int NOMG_FREQ = 0;                  // frequencies of the current heading
    float STEP_WAVE_NUMBER = 0.0f;      // wave number of the step's frequency, rad per length unit
    float STEP_WAVE_AMPLITUDE = 0.0f;   // wave amplitude of the step's frequency, length unit
    float STEP_HEADING = 0.0f;          // wave heading of the step, radians
};

inline FrequencyStepStateBlock FREQUENCY_STEP_STATE;

// The member's results of one frequency-domain step, global axes, moments about MOMENT_REFERENCE.
// The member means the step listing shows (coefficients, diameters, the function-source values)
// are left in MEMBER_KINEMATICS as means over the load points: CD_MEAN, CM_MEAN, DIAI_MEAN,
// DIAD_MEAN, TABLE_KIND (CTID) and FLOW_NUMBER_SUMS (ROUGHNUM, RNCD, RNCM, KCCD, KCCM).
struct FrequencyStepResultsBlock {
    Table1<std::complex<float>, 3> CWLOAD{};   // harmonic wave force (real: cos, imaginary: sine phase)
    Table1<std::complex<float>, 3> CWMOMT{};   // its moment
    Table1<float, 3> VBLOAD{};                 // buoyancy force
    Table1<float, 3> VBMOMT{};                 // its moment
    Table1<float, 3> VCLOAD{};                 // constant force of the current drag
    Table1<float, 3> VCMOMT{};                 // its moment
    Table1<float, 3> VGLOAD{};                 // marine-growth weight less its buoyancy
    Table1<float, 3> VGMOMT{};                 // its moment
};

inline FrequencyStepResultsBlock FREQUENCY_STEP_RESULTS;

}  // namespace tuvel
