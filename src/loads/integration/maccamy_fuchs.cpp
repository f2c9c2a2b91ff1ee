/*
 * Gives large, nearly vertical members an inertia coefficient that depends on wave number. One
 * function sets a flag from option, diameter and slope. The factor routine does its work only when
 * the flag in MEMBER_STATE is set: it looks up the marine growth at three levels and passes each
 * thickened diameter to the coefficient function, which fills one column of the shared factor
 * table per level.
 */
#include "loads/integration/maccamy_fuchs.hpp"

#include <cmath>

#include <array>

#include "state/deck/card_counts.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/run/listing_control.hpp"
#include "loads/drivers/marine_growth_lookup.hpp"
#include "state/member/member_state.hpp"
#include "runtime/listing_messages.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "numerics/bessel.hpp"

namespace tuvel {

void MACCAMY_FUCHS_APPLIES(const int& OPT, const float& D, const float& ANGLE, int& FLAG) {
    // 0.17364822 is the cosine of 80 degrees, so 85 degrees (0.087) passes and 70 degrees (0.342)
    // does not; the absolute value admits angles beyond 90 as well.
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
                // j1p and y1p are the derivatives of J1 and Y1, by the rule J1' = J0 - J1/x. For K
                // 0.2 and diameter 10, x is 1 and c about 1.37, or 1.88 when squared.
                const float j1p = BESSEL_J_ANY_ORDER(0, x) - BESSEL_J_ANY_ORDER(1, x) / x;
                const float y1p = BESSEL_Y_ANY_ORDER(0, x) - BESSEL_Y_ANY_ORDER(1, x) / x;
                c = 4.0f / (3.1415927f * x * x * std::sqrt(j1p * j1p + y1p * y1p));
            }
            CMF[static_cast<std::size_t>(i) * NK + j] = MODE == 1 ? c * c : c;
        }
    }
}

void MGRW_THICKNESS_AT_POINTS(const int& N, std::span<const float> Z, std::span<float> T, int& IERR) {
    if (N < 0 || static_cast<std::size_t>(N) > Z.size() || 2 * static_cast<std::size_t>(N) > T.size()) {
        IERR = -1;
        return;
    }
    // Cleared first, so that without growth rows the early return leaves zeros in both columns.
    for (int k = 0; k < 2 * N; ++k) T[k] = 0.0f;
    const int rows = CARD_COUNTS.MGRW;
    if (rows < 1) return;
    const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
    const std::span<const float> values(table.v.data(), table.v.size());
    for (int k = 0; k < N; ++k) {
        int inert = 0;
        float thick = 0.0f, rough = 0.0f, densf = 0.0f;
        GETMGR(rows, 100, MEMBER_STATE.IMEMGR, LISTING_CONTROL.LU, Z[k], 0.0f, values, inert, thick, rough, densf, IERR);
        T[k] = thick;
        T[N + k] = inert > 0 ? thick : 0.0f;
    }
}

void MACCAMY_FUCHS_CM_FACTORS(const int& IBELM, std::span<const float, 3> Z, const int& NCOMP, int& IERR) {
    if (MEMBER_STATE.MACCAMY_FUCHS_FLAG == 0) return;
    std::array<float, 6> t{};
    MGRW_THICKNESS_AT_POINTS(3, Z, t, IERR);
    IrregularSeaArraysBlock& sea = IRREGULAR_SEA_ARRAYS;
    const auto& diameters = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    if (IBELM < 1 || static_cast<std::size_t>(IBELM) > diameters.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(diameters.size()), IBELM);
        IERR = -1;
        return;
    }
    const int nf = sea.NF;
    if (NCOMP < 0 || NCOMP > nf || static_cast<std::size_t>(nf) * 3 > sea.MACCAMY_FUCHS_FACTORS.size() ||
        static_cast<std::size_t>(NCOMP) > sea.WAVE_NUMBERS.size()) {
        runtime::write_limit_error("MACCAMY_FUCHS_FACTORS", static_cast<int>(sea.MACCAMY_FUCHS_FACTORS.size()), NCOMP * 3);
        IERR = -1;
        return;
    }
    const float d = diameters[IBELM - 1];
    const int mode = SEAIN_FFT_STATE.MEASURED_SEA != 0 ? 0 : 1;
    for (int k = 0; k < 3; ++k) {
        // Growth thickens the member on both sides, and the second column of t holds only growth
        // that counts for inertia: 2.0 with 0.05 of growth becomes 2.1.
        const std::array<float, 1> dk = {d + 2.0f * t[3 + k]};
        // Columns lie NF apart even when fewer components are filled: with NF 1000 and NCOMP 400,
        // the third level takes elements 2000 to 2399.
        std::span<float> column(sea.MACCAMY_FUCHS_FACTORS.data() + static_cast<std::size_t>(k) * nf, NCOMP);
        int status = 0;
        MACCAMY_FUCHS_CM(NCOMP, std::span<const float>(sea.WAVE_NUMBERS.data(), NCOMP), 1, dk, column, mode, status);
    }
}

}  // namespace tuvel
