#pragma once
// Switches the callers of the FFT kinematics of a point (timesim/irregular_kinematics_fft.hpp) set
// before a call: the constrained-wave set-up, the FFT member driver and the printouts.

namespace tuvel {

struct FftKinematicsSwitchesBlock {
    int KINEMATICS_REQUEST = 0;   // logical: all seven channels; false: the elevation only. Kept
                                  // from the previous caller when a caller does not set it.
    int REFERENCE_CALL = 0;       // logical: the constrained-wave set-up's call at its reference point
    int SEA_HELD = 0;             // logical: the sea, the water depth and the grid are those of the
                                  // previous call (the member driver over its steps), so that their
                                  // fingerprints are not taken again
};

inline FftKinematicsSwitchesBlock FFT_KINEMATICS_SWITCHES;

}  // namespace tuvel
