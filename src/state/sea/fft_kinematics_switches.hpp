#pragma once
// Switches the callers of the FFT kinematics of a point (timesim/irregular_kinematics_fft.hpp) set
// before a call: the constrained-wave set-up, the FFT member driver and the printouts.

namespace tuvel {

struct FftKinematicsSwitchesBlock {
    int KINEMATICS_REQUEST = 0;   // logical: all seven channels; false: the elevation only. Kept
                                  // from the previous caller when a caller does not set it.
    int REFERENCE_CALL = 0;       // logical: the constrained-wave set-up's call at its reference point
};

inline FftKinematicsSwitchesBlock FFT_KINEMATICS_SWITCHES;

}  // namespace tuvel
