#pragma once
// Arrays and values of the constrained-wave set-up of the FFT simulation that the time-domain sea
// reads: the simulation time vector, the direction of the irregular sea and the weights of the
// three-constraint NewWave correction. Filled by the constrained-wave set-up and its
// stream-function preparation.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

struct ConstrainedWaveArraysBlock {
    std::vector<float> SIMULATION_TIME;   // t_i = (i - 1) dt, i = 1 .. M = N + 1, s
    std::vector<float> REFERENCE_KINEMATICS;  // M x 7: irregular sea at the reference point
    std::vector<float> REFERENCE_ELEVATION;   // M: channel 1 of the reference kinematics
    std::vector<float> UNIT_NEWWAVE;          // M: NewWave elevation u with crest 1
    std::vector<float> NEWWAVE_SHAPE;         // M: NewWave shape profile a
    std::vector<float> NEWWAVE_SLOPE;         // M: NewWave slope profile b
    std::vector<float> CONSTRAINED_ELEVATION; // M: constrained elevation E at the reference point
    std::vector<float> SF_ELEVATION;          // at least M: stream-function elevation series
};

inline ConstrainedWaveArraysBlock CONSTRAINED_WAVE_ARRAYS;

// Main wave direction of the irregular sea as the set-up stores it.
struct ConstrainedWaveDirectionBlock {
    float COS_BETA = 1.0f;   // cosine of the main wave direction
    float SIN_BETA = 0.0f;   // sine of the main wave direction
};

inline ConstrainedWaveDirectionBlock CONSTRAINED_WAVE_DIRECTION;

// c_1 .. c_6: value and slope weights of the NewWaves centred at t_0 - T/2, t_0 + T/2 and t_0.
inline Table1<float, 6> CONSTRAINED_SF_COEFFICIENTS{};

}  // namespace tuvel
