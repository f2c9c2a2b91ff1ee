// The marine-growth code of a LEG card turned into its buoyancy and weight factors.
#include "structure/bawmg_code_map.hpp"

namespace tuvel {

void BAWMG_CODE_MAP(const float& code, float& factor1, float& factor2) {
    if (code >= 0.0f && code <= 1.0f) {
        factor1 = code;
        factor2 = code;
    } else if (code == 2.0f) {
        factor1 = 0.0f;
        factor2 = 1.0f;
    } else if (code == 3.0f) {
        factor1 = 1.0f;
        factor2 = 0.0f;
    } else {
        factor1 = -1.0f;
        factor2 = -1.0f;
    }
}

}  // namespace tuvel
