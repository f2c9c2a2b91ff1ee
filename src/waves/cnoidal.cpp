/*
 * Solves for the shape of a cnoidal wave and then evaluates its surface and particle motion.
 * CNOD83 puts height, period and depth into CNOIDAL_STATE, iterates on the complementary modulus,
 * and derives length, trough depth and elliptic parameter from the result. The surface routine
 * leaves its elliptic function values in that same state, and the kinematics routine builds its
 * derivatives from them. So the order is set-up, then surface at a phase, then kinematics at
 * heights under that phase. Since the state holds one wave at a time, work on another wave needs
 * its own set-up first.
 */
#include "waves/cnoidal.hpp"

#include <cmath>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/cnoidal_state.hpp"
#include "waves/elliptic_functions.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/theory_setups.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

// Residual of the dispersion relation (times d) at one complementary modulus.
double modulus_residual(double kp) {
    const CnoidalStateBlock& s = CNOIDAL_STATE;
    const double g = PHYSICAL_CONSTANTS.G;
    double K = 0.0, E = 0.0;
    int flag_k = 0, flag_e = 0;
    ELLIPTIC_K(K, kp, flag_k);
    ELLIPTIC_E(E, kp, flag_e);
    // With m = 1 - kp^2, C equals H (1 - m) / m and l below equals H / m. This is why kp = 1 must
    // never get here.
    const double C = s.H * kp * kp / (1.0 - kp * kp);
    const double l = C + s.H;
    const double dT = s.D / s.T;
    // The last term is c^2 / g, with the wavelength already replaced by its expression in K. A
    // positive residual means the relation asks for a faster wave than this modulus gives.
    return s.D + 2.0 * C + s.H - 3.0 * E * l / K - (16.0 / 3.0) * K * K * dT * dT * (s.D / g) / l;
}

void trace(int level, const char* text) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

void report_failure(int status, int flag_k, int flag_e) {
    const int lu = LISTING_CONTROL.LU;
    // Three lines are announced to the pager: the two written next and the one chosen by the
    // switch. A case that writes more must raise this count.
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", " *** ERROR RETURN FROM CNOD83");
    fio::write(lu, "(A,I5)", "     ERROR FLAG = ", status);
    switch (status) {
    case -1:
        fio::write(lu, "(A,2I4)", "     ERROR RETURN FROM ELLIPTIC INTEGRALS: ", flag_k, flag_e);
        break;
    case -2:
        fio::write(lu, "(A)", "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES");
        break;
    default:
        fio::write(lu, "(A)", "     SOLUTION DID NOT CONVERGE IN 20 ITERATIONS");
        break;
    }
}

// Newton iteration on the complementary modulus from 0.5. Returns 0 with the modulus in q, or
// the failure status.
int solve_modulus(double& q) {
    const int lu = LISTING_CONTROL.LU;
    q = 0.5;
    // The first pass has no earlier residual, so BIG takes its place in the growth test below.
    double previous = LISTING_CONTROL.BIG;
    int steps = 0;
    for (;;) {
        double f = 0.0, df = 0.0;
        CNOIDAL_MODULUS_EQUATION(q, f, df);
        // Step down until the residual is small enough; a wave whose residual stays large as the
        // modulus shrinks (a negative height, for one) has no solution: stop before q reaches 0.
        int reductions = 0;
        // Only positive residuals are stepped down, for example q = 0.5, 0.05, 0.005. Shrinking q
        // makes K grow, and its K^2 term pulls the residual down. Negative residuals go straight
        // to the Newton step.
        while (f > 1.0e-4) {
            if (++reductions > 40) return -2;
            q /= 10.0;
            CNOIDAL_MODULUS_EQUATION(q, f, df);
        }
        const double candidate = q - f / df;
        if (LISTING_CONTROL.PRINT_LEVEL < 0 && candidate < 0.0) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu, "(A,1P,E14.6)", " CNOD83: NEXT TRIAL K.GT.0., K=", candidate);
        }
        // A candidate outside (0, 1) has no wave: at 1 the trough term H q^2 / (1 - q^2) divides
        // by zero, at 0 or below the elliptic integrals have no real value.
        if (!std::isfinite(candidate) || candidate >= 1.0 || candidate <= 0.0) return -2;
        // The test is on relative change, so it also works for a very small modulus: q = 0.002 and
        // candidate 0.0020001 differ by 5e-5 of q and are accepted.
        if (std::fabs(1.0 - candidate / q) <= 1.0e-4) {
            q = candidate;
            return 0;
        }
        if (++steps > 20) return -3;
        // A residual larger than that of the preceding pass is taken as divergence and ends the
        // search at once.
        if (std::fabs(f) > previous) return -2;
        previous = std::fabs(f);
        q = candidate;
    }
}

}  // namespace

void CNOIDAL_MODULUS_EQUATION(const double& KP, double& R, double& DR) {
    const double r = modulus_residual(KP);
    // The step is proportional to KP, so it stays nonzero for tiny moduli, and it goes downwards,
    // so the second point stays inside (0, 1). For KP = 0.5 the second point is 0.49995.
    const double kp2 = 0.9999 * KP;
    const double r2 = modulus_residual(kp2);
    R = r;
    DR = (r - r2) / (KP - kp2);
}

void CNOIDAL_SURFACE(const float& THETA, float& ETA) {
    CnoidalStateBlock& s = CNOIDAL_STATE;
    // A phase of 2 pi maps to 2K, which is one full period of cn^2. Phase 0 gives cn = 1, the
    // crest, and phase pi gives u = K, where cn = 0, the trough.
    const double u = 2.0 * s.K * static_cast<double>(THETA) / 6.283185307179586;
    JACOBI_ELLIPTIC(s.SN, s.CN, s.DN, u, s.MP);
    ETA = static_cast<float>(s.H * s.CN * s.CN - s.ETA_T);
}

void CNOIDAL_KINEMATICS(const float& ZC, const float& ZW) {
    const CnoidalStateBlock& s = CNOIDAL_STATE;
    const double g = PHYSICAL_CONSTANTS.G;
    const double d = s.D, H = s.H, L = s.L, c = s.L / s.T;
    const double z = ZC, eta = static_cast<double>(ZW) - d;
    // MP holds the complementary parameter k'^2, so the parameter m of the derivative formulas is
    // its complement.
    const double m = 1.0 - s.MP;
    const double sn = s.SN, cn = s.CN, dn = s.DN;
    const double sn2 = sn * sn, cn2 = cn * cn, dn2 = dn * dn;
    const double kl = s.K / L;

    // Horizontal derivatives of the surface; each time derivative is -c times the x derivative.
    const double ex = -4.0 * s.K * H * sn * cn * dn / L;
    const double exx = 8.0 * H * kl * kl * (sn2 * dn2 - (dn2 - m * sn2) * cn2);
    const double exxx = 64.0 * H * kl * kl * kl * sn * cn * dn * (dn2 - m * (sn2 - cn2));
    const double r = (9.0 * dn2 - m * (sn2 - cn2)) * sn2 * cn2 * m + dn2 * dn2 * (sn2 - cn2);
    const double exxxx = 128.0 * H * kl * kl * kl * kl * (m * dn2 * (sn2 * sn2 + cn2 * cn2) - r);
    const double et = -c * ex, ext = -c * exx, exxt = -c * exxx, exxxt = -c * exxxx;

    const double J = std::sqrt(g * d);
    // P is the derivative of eta / d - eta^2 / (4 d^2) with respect to eta, so P times ex is the
    // slope of the leading part of u.
    const double P = 1.0 / d - eta / (2.0 * d * d);
    const double O = d / 3.0 - z * z / (2.0 * d);
    const double Rz = d - z * z / (2.0 * d);

    const double u = J * (eta / d - eta * eta / (4.0 * d * d) + O * exx);
    // This is minus the integral of du/dx from the bed up to z, since z Rz / 3 is the integral of
    // O. Hence w is 0 at z = 0 and continuity holds; a change to u must be carried through here.
    const double w = -J * z * (P * ex + Rz * exxx / 3.0);

    const double du_dt = J * (P * et + O * exxt);
    const double du_dx = J * (P * ex + O * exxx);
    const double du_dz = -J * z * exx / d;
    // The product term comes from differentiating P, which itself varies with eta. The x
    // derivative below has the same form with ex in place of et.
    const double dw_dt = -J * z * (P * ext - ex * et / (2.0 * d * d) + Rz * exxxt / 3.0);
    const double dw_dx = -J * z * (P * exx - ex * ex / (2.0 * d * d) + Rz * exxxx / 3.0);
    const double dw_dz = -du_dx;

    CnoidalKinematicsResultBlock& out = CNOIDAL_KINEMATICS_RESULT;
    out.U = u;
    out.W = w;
    // The convective terms are added to the local derivative, giving the acceleration that follows
    // the particle.
    out.UDOT = du_dt + u * du_dx + w * du_dz;
    out.WDOT = dw_dt + u * dw_dx + w * dw_dz;
}

void CNOD83(const int& iwave, int& status) {
    const int lu = LISTING_CONTROL.LU;
    CnoidalStateBlock& s = CNOIDAL_STATE;
    s.METHOD = 1;
    trace(4, " ENTERING SUBROUTINE CNOD83");
    if (LISTING_CONTROL.PRINT_LEVEL >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH INPUT PARAMETER:");
        fio::write(lu, "(A,I5)", "    IWAVE=", iwave);
    }
    // Tested before the table row is read and before the wave values in the state are replaced.
    if (iwave < 1 || iwave > MAX_DISTINCT_WAVES) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,I6)", " *** ERROR: DETERMINISTIC_WAVE_TABLE exceeds its limit of 3000, index ", iwave);
        status = -1;
        return;
    }
    const float H = DETERMINISTIC_WAVE_TABLE.WAVE(iwave, 4);
    const float T = DETERMINISTIC_WAVE_TABLE.WAVE(iwave, 5);
    const float d = WATER_DEPTH_STATE.DEPTH;
    s.H4 = H;
    s.T4 = T;
    s.D4 = d;
    s.H = H;
    s.T = T;
    s.D = d;
    if (LISTING_CONTROL.PRINT_LEVEL < 0) {
        ADVANCE_LISTING_LINES(1);
        // Information for the listing only; a shorter period is still tried. With d = 10 and g =
        // 9.81 it prints about 7.07.
        const double tmin = 7.0 * std::sqrt(s.D / PHYSICAL_CONSTANTS.G);
        fio::write(lu, "(A,A,F10.3)", " CNOD83: ESTIMATED MIN PERIOD FOR THIS ", "DEPTH (SEC) =", tmin);
    }

    double q = 0.0;
    // The residual reads H, T and D from CNOIDAL_STATE, so they must be stored before this call.
    int failure = solve_modulus(q);
    int flag_k = 0, flag_e = 0;
    double K = 0.0, E = 0.0;
    if (failure == 0) {
        ELLIPTIC_K(K, q, flag_k);
        ELLIPTIC_E(E, q, flag_e);
        if (flag_k != 0 || flag_e != 0) failure = -1;
    }
    // After a failure the state already has this wave's H, T and D, but its L, K, MP and ETA_T are
    // not updated, so it must not be used for surface or kinematics.
    if (failure != 0) {
        report_failure(failure, flag_k, flag_e);
        status = failure;
    } else {
        const double A = s.H * q * q / (1.0 - q * q);
        const double L = std::sqrt((16.0 / 3.0) * s.D * s.D * s.D / (s.H + A)) * K;
        // Y is the mean of H cn^2 over a wavelength, so subtracting it from the surface gives a
        // mean elevation of zero.
        const double Y = E * (s.H + A) / K - A;
        s.L = L;
        s.ETA_T = Y;
        s.MP = q * q;
        s.K = K;
        s.D_MINUS_ETA_T = s.D - Y;
        WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
        wc.CNOIDAL(iwave, 1) = static_cast<float>(Y);
        wc.CNOIDAL(iwave, 2) = static_cast<float>(q * q);
        wc.CNOIDAL(iwave, 3) = static_cast<float>(K);
        wc.CNOIDAL(iwave, 4) = static_cast<float>(s.D - Y);
        auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
        wave(iwave, 13) = static_cast<float>(L);
        wave(iwave, 9) = static_cast<float>(L / s.T);
        float crest = 0.0f, trough = 0.0f;
        // CNOIDAL_SURFACE needs K, MP and ETA_T, so these calls come after the state is filled.
        // They leave sn, cn and dn at the trough phase.
        CNOIDAL_SURFACE(0.0f, crest);
        CNOIDAL_SURFACE(3.1415927f, trough);
        wave(iwave, 12) = crest;
        // Stored as a positive depth below still water. With H = 2 and Y = 0.5 the crest is 1.5
        // and this column 0.5, together the wave height.
        wave(iwave, 11) = -trough;
    }
    trace(4, " LEAVING SUBROUTINE CNOD83");
    if (LISTING_CONTROL.PRINT_LEVEL >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH OUTPUT PARAMETER:");
        fio::write(lu, "(A,I5)", "    IERR=", status);
    }
}

}  // namespace tuvel
