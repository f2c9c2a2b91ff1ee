#include "loads/integration/member_wind_loads.hpp"

#include <array>
#include <cmath>

#include "frame/listing_control.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace tuvel {

namespace {

constexpr float RE_LOW = 250000.0f;      // end of the constant part of the default curve
constexpr float RE_HIGH = 380000.0f;     // end of the transition part
constexpr float RE_REF = 100000.0f;      // reference Reynolds number of the transition part

// The error-return block of a wind routine on the unit LUN.
void error_block(int LUN, const char* routine, int flag) {
    ADVANCE_LISTING_LINES(2);
    fio::write(LUN, "(A,A)", " *** ERROR RETURN FROM ", routine);
    fio::write(LUN, "(A,I5)", "     ERROR FLAG = ", flag);
}

}  // namespace

void WINCOF(const int& ICDWN, const int& LDCDWN, const CardTable<float, MAX_RANGE_CARDS, 8>& CDWN, const int& NRN,
            const int& LDRN, const int& LUN, const Table2<float, 40, 4>& CDWR, const float& RE,
            std::span<float, 3> COEF, int& status) {
    COEF[0] = COEF[1] = COEF[2] = 0.0f;
    status = 0;
    auto fail = [&] {
        status = -1;
        error_block(LUN, "WINCOF", status);
    };
    bool x_set = false, z_set = false;

    // Reynolds table.
    if (NRN > std::min<long>(LDRN, CDWR.rows())) {
        runtime::write_limit_error("AIR_DRAG_REYNOLDS_TABLE", static_cast<int>(std::min<long>(LDRN, CDWR.rows())), NRN);
        fail();
        return;
    }
    if (NRN == 1) {
        COEF[0] = CDWR(1, 2);
        COEF[2] = CDWR(1, 4);
        x_set = z_set = true;
    } else if (NRN > 1) {
        const std::size_t n = static_cast<std::size_t>(NRN);
        const std::span<const float> rn(CDWR.data(), n);
        for (int c : {2, 4}) {
            const std::span<const float> cd(CDWR.data() + (c - 1) * CDWR.rows(), n);
            float value = 0.0f;
            int ist = 0;
            TABLE_INTERPOLATE("CONSTANT", "CONSTANT", NRN, rn, cd, RE, value, ist);
            if (ist < 0) {
                fail();
                return;
            }
            COEF[c == 2 ? 0 : 2] = value;
        }
        x_set = z_set = true;
    }

    // The member's own card: a value of 0 or more replaces the component.
    if (ICDWN >= 1) {
        if (ICDWN > std::min<long>(LDCDWN, CDWN.rows())) {
            runtime::write_limit_error("CDWN_CARD_TABLE", static_cast<int>(std::min<long>(LDCDWN, CDWN.rows())), ICDWN);
            fail();
            return;
        }
        if (CDWN(ICDWN, 6) >= 0.0f) {
            COEF[0] = CDWN(ICDWN, 6);
            x_set = true;
        }
        if (CDWN(ICDWN, 8) >= 0.0f) {
            COEF[2] = CDWN(ICDWN, 8);
            z_set = true;
        }
    }
    if (x_set && z_set) return;

    // Default shape coefficient of a circular section.
    if (!(RE >= 0.0f)) {
        fail();
        return;
    }
    float cd = 0.0f;
    if (RE <= RE_LOW) cd = 1.2f;
    else if (RE <= RE_HIGH) cd = 7.479878f / std::pow(RE / RE_REF, 1.9972f);
    else cd = std::pow(RE, 0.2557f) / 51.392f;
    if (!x_set) COEF[0] = cd;
    if (!z_set) COEF[2] = cd;
}

void WINFRC(const int& WLMETH, const int& LUN, const float& WINDIA, const float& ROAIR, std::span<const float, 3> COEF,
            std::span<const float, 3> WIVEL, std::span<const float, 3> VREF, std::span<float, 3> FSDR, int& status,
            const int& FMETH) {
    status = 0;
    const float vn = std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[2] * WIVEL[2]);
    if (WLMETH == 0) {
        const float speed = FMETH == 1 ? std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[1] * WIVEL[1] + WIVEL[2] * WIVEL[2]) : vn;
        const float q = 0.5f * ROAIR * WINDIA * speed;
        FSDR[0] = COEF[0] * q * WIVEL[0];
        FSDR[1] = 0.0f;
        FSDR[2] = COEF[2] * q * WIVEL[2];
    } else if (WLMETH == 1) {
        const float q = 0.5f * ROAIR * WINDIA * vn;
        FSDR[0] = COEF[0] * q * VREF[0];
        FSDR[1] = 0.0f;
        FSDR[2] = COEF[2] * q * VREF[2];
    } else {
        status = -1;
        error_block(LUN, "WINFRC", status);
    }
}

void WINL23(std::span<const float, 3> XP1, std::span<const float, 3> XP2, const float& ANGLE, const float& UREF,
            std::span<const float, 3> WIVELG, const float& ROAIR, std::span<const float, 3> COEF, const float& WINDIA,
            std::span<float, 3> ACROSS, std::span<float, 3> VERTICAL, int& status) {
    status = 0;
    for (int i = 0; i < 3; ++i) ACROSS[i] = VERTICAL[i] = 0.0f;
    std::array<double, 3> c{};
    for (int i = 0; i < 3; ++i) c[i] = static_cast<double>(XP2[i]) - static_cast<double>(XP1[i]);
    const double L = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (L < 1e-6) {
        status = -1;
        MSGPUT("Error in subroutine WINL23. Coordinate values");
        MSG_ADD_TEXT(1, "give zero length of element.");
        MSGUSE(2);
        return;
    }
    for (double& x : c) x /= L;
    const double theta = static_cast<double>(ANGLE) * 3.141592653589793 / 180.0;
    const double ct = std::cos(theta), st = std::sin(theta);
    const std::array<double, 3> e{ct, st, 0.0}, ep{-st, ct, 0.0};
    const double t = c[0] * e[0] + c[1] * e[1];
    const double u = 1.0 - t * t;
    const double v = std::sqrt(std::abs(u));
    if (std::abs(u) < 1e-6) return;
    const double tp = c[0] * ep[0] + c[1] * ep[1];

    // A = P [e, e', k] with P = I - c c^T, by columns.
    std::array<float, 9> A{}, B{}, C{};
    for (int i = 0; i < 3; ++i) {
        A[i] = static_cast<float>(e[i] - c[i] * t);
        A[3 + i] = static_cast<float>(ep[i] - c[i] * tp);
    }
    A[6] = static_cast<float>(-c[0] * c[2]);
    A[7] = static_cast<float>(-c[1] * c[2]);
    A[8] = static_cast<float>(c[0] * c[0] + c[1] * c[1]);
    const double K = t * (c[0] * st - c[1] * ct) / v;
    B[0] = static_cast<float>(2.0 * v);
    B[3] = static_cast<float>(K);
    B[4] = static_cast<float>(v);
    B[6] = static_cast<float>(-t * c[2] / v);
    B[8] = static_cast<float>(v);
    MATRIX_MULTIPLY(A, B, C, 3, 3, 3);

    const float E = 0.5f * ROAIR * COEF[0] * WINDIA;
    const float H = 0.5f * UREF * std::sqrt(WIVELG[0] * WIVELG[0] + WIVELG[1] * WIVELG[1]);
    for (int i = 0; i < 3; ++i) {
        ACROSS[i] = E * H * C[3 + i];
        VERTICAL[i] = E * H * C[6 + i];
    }
}

}  // namespace tuvel
