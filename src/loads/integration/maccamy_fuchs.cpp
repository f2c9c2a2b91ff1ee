#include "loads/integration/maccamy_fuchs.hpp"

#include <cmath>

#include "frame/hydrodynamic_cards.hpp"
#include "numerics/bessel.hpp"

namespace tuvel {

void MACCAMY_FUCHS_APPLIES(const int& OPT, const float& D, const float& ANGLE, int& FLAG) {
    const bool applies = OPT >= 1 && D >= HYDRODYNAMIC_CARDS.MFPR && std::abs(std::cos(ANGLE)) <= 0.17364822f;
    FLAG = applies ? -1 : 0;
}

void MACCAMY_FUCHS_CM(const int& NK, std::span<const float> K, const int& ND, std::span<const float> DIAM,
                      std::span<float> CMF, const int& MODE, int& IERR) {
    IERR = 0;
    if (NK < 0 || ND < 0 || static_cast<std::size_t>(NK) > K.size() || static_cast<std::size_t>(ND) > DIAM.size() ||
        static_cast<std::size_t>(NK) * static_cast<std::size_t>(ND) > CMF.size()) {
        IERR = -1;
        return;
    }
    for (int i = 0; i < ND; ++i) {
        for (int j = 0; j < NK; ++j) {
            const float x = K[j] * DIAM[i] / 2.0f;
            // The coefficient's limit for a vanishing wave number or diameter.
            float c = 2.0f;
            if (x > 0.0f) {
                const float j1p = BESSEL_J_ANY_ORDER(0, x) - BESSEL_J_ANY_ORDER(1, x) / x;
                const float y1p = BESSEL_Y_ANY_ORDER(0, x) - BESSEL_Y_ANY_ORDER(1, x) / x;
                c = 4.0f / (3.1415927f * x * x * std::sqrt(j1p * j1p + y1p * y1p));
            }
            CMF[static_cast<std::size_t>(i) * NK + j] = MODE == 1 ? c * c : c;
        }
    }
}

}  // namespace tuvel
