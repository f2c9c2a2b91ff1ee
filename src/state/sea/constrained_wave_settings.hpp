#pragma once
// Settings of the constrained wave of the FFT time simulation, as the WAVC card gives them and
// WAVC_CARD_SETUP completes them, with the values the constrained-wave set-up and the FFT
// kinematics add later.
#include "platform/table.hpp"

namespace tuvel {

struct ConstrainedWaveSettingsBlock {
    int OPT = 0;                   // constrained-wave option: 0 none, 1 NewWave, 2 stream function
                                   // inside a NewWave, 3 (and above) stream function, 4 NewWave
                                   // window with the stream-function embedding routine
    int NUMBER_OF_CONSTRAINTS = 0; // 0 none, 2 NewWave embedding, 3 stream-function embedding
    int NEWWAVE_USED = 0;          // 1: a NewWave takes part
    int STREAM_FUNCTION_USED = 0;  // 1: a stream-function wave takes part
    float PEAK_TIME = 0.0f;        // simulation time at which the crest passes the constrained point, s
    float HEIGHT = 0.0f;           // constrained height, length unit (the set-up may replace it)
    float PERiod_constrained = 0.0f;         // constrained period, s (the wave is solved with it)
    float PERiod_constrained_app_sf = 0.0f;  // period with which the stream-function wave is placed in time, s
    float POINT_X = 0.0f;          // constrained point X, length unit
    float POINT_Y = 0.0f;          // constrained point Y, length unit
    Table1<float, 3> REFERENCE_POINT{};  // constrained-wave reference point (X, Y, 0)
    float BLEND1 = 4.0f;           // first NewWave blending parameter b_1, periods
    float BLEND2 = 1.0f;           // second NewWave blending parameter b_2, periods
    int SF_ORDER = 8;              // stream-function order
    int NEWWAVE_PROFILE = 1;       // 1 "EVOLVING", 2 "FROZEN"

    // Set by the constrained-wave set-up and the FFT kinematics.
    int ACTIVE = 0;                // logical (-1 true): the set-up has finished without error
    float NEWWAVE_PERIOD = 0.0f;   // T_nw, the spectral peak period, s
    float WAVelengthsf = 0.0f;     // stream-function wave length L, length unit
    float CREST_POSITION = 0.0f;   // x_0, reference position of the crest along the wave direction
    float DIRECTION = 0.0f;        // constrained-wave direction beta, degrees
    float AMPLITUDE_COEFFICIENT = 0.0f;  // c_A of the NewWave correction
    float SLOPE_COEFFICIENT = 0.0f;      // c_S of the NewWave correction
};

inline ConstrainedWaveSettingsBlock CONSTRAINED_WAVE_SETTINGS;

}  // namespace tuvel
