// Stand-in of the cnoidal point routines until they are built: records the arguments and returns
// what CNOIDAL_STANDIN holds.
#include "waves/cnoidal.hpp"
#include "waves/cnoidal_standin.hpp"

namespace tuvel {

void CNOIDAL_SURFACE(const float& THETA, float& ETA) {
    CnoidalStandinBlock& s = CNOIDAL_STANDIN;
    ++s.surface_calls;
    s.surface_theta = THETA;
    s.state_at_surface = CNOIDAL_STATE;
    ETA = s.surface_eta;
}

void CNOIDAL_KINEMATICS(const float& ZC, const float& ZW) {
    CnoidalStandinBlock& s = CNOIDAL_STANDIN;
    ++s.kinematics_calls;
    s.kinematics_zc = ZC;
    s.kinematics_zw = ZW;
    CNOIDAL_KINEMATICS_RESULT = s.kinematics_result;
}

}  // namespace tuvel
