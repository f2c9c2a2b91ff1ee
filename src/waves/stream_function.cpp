// Stream-function wave: surface elevation at the tabulated phases and particle kinematics.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/stream_function.hpp"

namespace tuvel {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr int MAX_SURFACE_ITERATIONS = 20;

bool tracing() { return LISTING_CONTROL.PRINT_LEVEL < 0; }

// Harmonics 1 .. NN - 1 of the state, held inside the coefficient vector (the callers check NN).
int harmonics() { return std::clamp(STREAM_FUNCTION_STATE.NN - 1, 0, SF_MAX_COEFFICIENT - 1); }

}  // namespace

// In the frame moving with the wave the surface is a streamline, and it lies where PSI is 0. XCOEF
// holds the wave length at 0, the harmonics at 1 to NN - 1 and the constant of PSI at NN, so NN =
// 6 puts it in XCOEF[6]. PSIZ must stay the exact derivative of PSI, because SOLVE_SURFACE_POINT
// steps with it.
void STREAM_FUNCTION_AT_SURFACE(const double& ETA, double& PSI, double& PSIZ, const int& J, const double& SHEAR) {
    const StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    const double L = sf.XCOEF[0];
    const double k = TWO_PI / L;
    const double c = L / static_cast<double>(sf.T);
    const double u0 = sf.SF_CURRENT_BED;
    const double s = static_cast<double>(sf.D) + ETA;
    const int m = harmonics();
    double psi = ETA * (u0 - c) + sf.XCOEF[static_cast<std::size_t>(std::clamp(sf.NN, 0, SF_MAX_COEFFICIENT))] + SHEAR * s * s / 2.0;
    double psiz = u0 - c + SHEAR * s;
    for (int n = 1; n <= m; ++n) {
        const double nk = n * k;
        const double b = sf.XCOEF[static_cast<std::size_t>(n)] * sf.COSTAB(J, n);
        psi -= b * std::sinh(nk * s);
        psiz -= nk * b * std::cosh(nk * s);
    }
    PSI = psi;
    PSIZ = psiz;
}

void SOLVE_SURFACE_POINT(const int& J, double& ETA, int& ITER, int& FAIL, const double& SHEAR) {
    double eta0 = ETA, psi0 = 0.0, dpsi0 = 0.0;
    STREAM_FUNCTION_AT_SURFACE(eta0, psi0, dpsi0, J, SHEAR);
    // One Newton step supplies the second point that the cubic below needs.
    double eta1 = eta0 - psi0 / dpsi0;
    ITER = 1;
    for (;;) {
        double psi1 = 0.0, dpsi1 = 0.0;
        STREAM_FUNCTION_AT_SURFACE(eta1, psi1, dpsi1, J, SHEAR);
        const double delta = eta1 - eta0;
        // ETA already equals eta1 here, be it the caller's estimate or the last step, and delta is
        // a divisor below.
        if (delta == 0.0) return;
        // Chebyshev's step with the second derivative of the cubic through the last two iterates.
        const double r = psi1 / dpsi1;
        // The bracket over delta is half the second derivative. For psi = x^2 and the points 1 and
        // 2 it is 2 + 8 - 9 = 1, half of 2.
        const double eta2 = eta1 - r * (1.0 + r / dpsi1 * (dpsi0 + 2.0 * dpsi1 - 3.0 * (psi1 - psi0) / delta) / delta);
        ETA = eta2;
        if (std::abs((eta2 - eta1) / eta2) <= 0.001) return;
        eta0 = eta1;
        psi0 = psi1;
        dpsi0 = dpsi1;
        eta1 = eta2;
        // The failure comes after 20 corrections, with ITER at 21.
        if (++ITER > MAX_SURFACE_ITERATIONS) {
            FAIL = 1;
            return;
        }
    }
}

void FSCALC(const int& MODE, double& ERRORH, const int& N, const float& H, std::span<double> ETA) {
    if (N < 1 || N > SF_MAX_PHASES || static_cast<std::size_t>(N) > ETA.size()) {
        report_table_limit("COSTAB", SF_MAX_PHASES, N);
        return;
    }
    const int lu = LISTING_CONTROL.LU;
    // fail keeps a 1 set at one phase while later phases are solved, so the listing line speaks
    // for all N.
    int fail = 0, most = 0;
    for (int j = 1; j <= N; ++j) {
        int iterations = 0;
        SOLVE_SURFACE_POINT(j, ETA[static_cast<std::size_t>(j - 1)], iterations, fail, STREAM_FUNCTION_STATE.SF_SHEAR);
        most = std::max(most, iterations);
    }
    if (tracing()) {
        ADVANCE_LISTING_LINES(1);
        if (fail != 0) fio::write(lu, "(A)", " FSCALC: 20 ITERATIONS ON ETA FAILED TO CONVERGE");
        else fio::write(lu, "(A,I3,A)", " FSCALC: ETAS AGREE WITHIN 0.001 IN ", most, " ITERATIONS");
    }
    if (MODE != 1) return;
    // Phase 1 is the crest and phase N the trough: 6 and -3.5 give 9.5, and H = 10 then returns
    // ERRORH = 0.5, positive for a wave that is too low.
    const double ht = ETA[0] - ETA[static_cast<std::size_t>(N - 1)];
    ERRORH = static_cast<double>(H) - ht;
    if (tracing()) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,F8.2)", " FSCALC: WAVE HT THIS ITERATION =", ht);
    }
}

void STREAM_KINEMATICS(const float& L, const float& Z) {
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    // This changes the shared state, so later readers of the bed current see the surface value
    // too.
    if (sf.SF_CURRENT_TYPE == 1) sf.SF_CURRENT_BED = sf.SF_CURRENT_SURFACE;
    const double u0 = sf.SF_CURRENT_BED;
    const double omega = sf.SF_SHEAR;
    const double k = TWO_PI / static_cast<double>(L);
    const double c = static_cast<double>(L / sf.T);
    const double z = Z;
    double u = u0 + z * omega, w = 0.0, ux = 0.0, uz = omega;
    const int m = harmonics();
    for (int n = 1; n <= m; ++n) {
        const double nk = n * k;
        const double b = sf.XCOEF[static_cast<std::size_t>(n)];
        const double ch = std::cosh(nk * z), sh = std::sinh(nk * z);
        const double cs = sf.COSTAB(1, n), sn = sf.SINTAB(1, n);
        // The signs below follow from u = dPSI/dz and w = -dPSI/dx.
        u -= nk * b * ch * cs;
        w -= nk * b * sh * sn;
        ux += nk * nk * b * ch * sn;
        uz -= nk * nk * b * sh * cs;
    }
    // The wave is steady in its own frame: d/dt = -c d/dx, plus the convective terms.
    sf.SF_KINEMATICS = {(uz - omega) * (u - c) - w * ux, w * uz + ux * (u - c), w, u};
}

}  // namespace tuvel
