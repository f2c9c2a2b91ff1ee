#pragma once
// Recording stand-in of the stream-function routines the point queries call: each call records its
// arguments and returns the values a test sets here. Goes away with the stand-in.
#include <array>
#include <vector>

namespace tuvel {

struct StreamFunctionStandinBlock {
    int fscalc_calls = 0;
    int fscalc_mode = 0, fscalc_n = 0;
    float fscalc_h = 0.0f;
    std::vector<double> fscalc_eta_in;      // first estimates as received
    double fscalc_eta_out = 0.0;            // returned elevation (every phase)
    int kinematics_calls = 0;
    float kinematics_l = 0.0f, kinematics_z = 0.0f;
    std::array<double, 4> kinematics_out{}; // written to SF_KINEMATICS
};

inline StreamFunctionStandinBlock STREAM_FUNCTION_STANDIN;

}  // namespace tuvel
