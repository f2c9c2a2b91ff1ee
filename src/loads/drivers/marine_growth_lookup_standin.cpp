// Stand-in of the marine-growth look-up: no growth at any level unless a test supplies values.
#include "loads/drivers/marine_growth_lookup.hpp"

namespace tuvel {

void GETMGR(const int& /*NROW*/, const int& /*LD*/, const int& /*IZONE*/, const int& /*LUNIT*/, const float& Z,
            const float& ZOFF, std::span<const float> /*TABLE*/, int& INERT, float& THICK, float& ROUGH, float& DENSF,
            int& IERR) {
    INERT = 0;
    THICK = ROUGH = DENSF = 0.0f;
    IERR = 0;
    if (GETMGR_STANDIN_VALUES != nullptr) GETMGR_STANDIN_VALUES(Z + ZOFF, INERT, THICK, ROUGH, DENSF);
}

}  // namespace tuvel
