// Stand-in of the stream-function surface and kinematics routines until they are built: records
// the arguments and returns what STREAM_FUNCTION_STANDIN holds.
#include <algorithm>

#include "waves/stream_function.hpp"
#include "waves/stream_function_standin.hpp"

namespace tuvel {

void FSCALC(const int& MODE, double& ERRORH, const int& N, const float& H, std::span<double> ETA) {
    StreamFunctionStandinBlock& s = STREAM_FUNCTION_STANDIN;
    ++s.fscalc_calls;
    s.fscalc_mode = MODE;
    s.fscalc_n = N;
    s.fscalc_h = H;
    s.fscalc_eta_in.assign(ETA.begin(), ETA.end());
    std::fill(ETA.begin(), ETA.end(), s.fscalc_eta_out);
    ERRORH = 0.0;
}

void STREAM_KINEMATICS(const float& L, const float& Z) {
    StreamFunctionStandinBlock& s = STREAM_FUNCTION_STANDIN;
    ++s.kinematics_calls;
    s.kinematics_l = L;
    s.kinematics_z = Z;
    STREAM_FUNCTION_STATE.SF_KINEMATICS = s.kinematics_out;
}

}  // namespace tuvel
