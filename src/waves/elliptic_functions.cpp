/*
 * Evaluates the elliptic integrals and functions by repeated arithmetic and geometric means, which
 * close in on each other so fast that a few passes reach the tolerance. The three routines do not
 * call each other and keep no state between calls. A caller that passes from the integrals to the
 * Jacobi functions must square the complementary modulus.
 */
#include "waves/elliptic_functions.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "state/run/listing_control.hpp"

namespace tuvel {

void ELLIPTIC_K(double& K, const double& KP, int& IFLAG) {
    if (KP == 0.0) {
        K = LISTING_CONTROL.BIG;
        IFLAG = 0;
        return;
    }
    // A negative complementary modulus has no real mean with 1: the iteration would never settle.
    if (KP >= 1.0 || KP < 0.0) {
        IFLAG = 1;
        return;
    }
    IFLAG = 0;
    // So close to 1 a single arithmetic mean, (1 + KP) / 2, is already the limit.
    if (KP >= 0.999999999) {
        K = std::numbers::pi / (KP + 1.0);
        return;
    }
    double a = 1.0, g = KP;
    do {
        const double a_new = 0.5 * (a + g);
        // The geometric mean needs the old a, so a is replaced only afterwards.
        g = std::sqrt(g * a);
        a = a_new;
    } while (a - g > 1.0e-9 * a);
    K = std::numbers::pi / (a + g);
}

void ELLIPTIC_E(double& E, const double& KP, int& IFLAG) {
    IFLAG = 0;
    double q = KP > 1.0e-35 ? KP * KP : 0.0;
    if (q == 0.0) {
        E = 1.0;
        return;
    }
    double b = 2.0 * q, c = 1.0 + q, p = 2.0, w = 1.0, P = p;
    for (;;) {
        const double r = 2.0 * std::sqrt(q);
        b = 2.0 * (b + w * r);
        P = p + r;
        w = c;
        c += b / P;
        // For KP = 1 the first pass gives c = 4 and P = 4 and stops here, so E = pi / 2.
        if (r / p >= 0.999999995) break;
        q = p * r;
        p = P;
    }
    E = 0.5 * std::numbers::pi * c / P;
}

void JACOBI_ELLIPTIC(double& SN, double& CN, double& DN, double U, double EMC) {
    const bool reciprocal = EMC < 0.0;
    double s = 1.0;
    if (reciprocal) {
        const double delta = 1.0 - EMC;
        EMC = -EMC / delta;
        s = std::sqrt(delta);
        U *= s;
    }
    double sn = 0.0, cn = 0.0, dn = 1.0;
    if (EMC == 0.0) {
        cn = dn = 1.0 / std::cosh(U);
        sn = std::tanh(U);
    } else {
        std::array<double, 12> em{}, en{};
        double a = 1.0, c = 1.0;
        int l = 12;
        for (int i = 1; i <= 12; ++i) {
            em[i - 1] = a;
            EMC = std::sqrt(EMC);
            en[i - 1] = EMC;
            c = 0.5 * (a + EMC);
            // With EMC = 1 the means agree at once: l = 1, c = 1, and the result is the circular
            // sine and cosine with dn = 1.
            if (std::fabs(a - EMC) <= 1.0e-9 * a) {
                l = i;
                break;
            }
            EMC *= a;
            a = c;
        }
        U *= c;
        const double sin_u = std::sin(U);
        sn = sin_u;
        cn = std::cos(U);
        // A zero sine has no cotangent for the backward recurrence, so sn = 0 and dn = 1 stand.
        if (sn != 0.0) {
            a = cn / sn;
            c *= a;
            for (int i = l; i >= 1; --i) {
                const double b = em[i - 1];
                a *= c;
                c *= dn;
                dn = (en[i - 1] + a) / (b + a);
                a = c / b;
            }
            a = 1.0 / std::sqrt(c * c + 1.0);
            sn = sin_u >= 0.0 ? a : -a;
            cn = c * sn;
        }
    }
    // Under the reciprocal modulus cn and dn change places, and sn is divided by the factor that
    // stretched U.
    if (reciprocal) {
        SN = sn / s;
        CN = dn;
        DN = cn;
    } else {
        SN = sn;
        CN = cn;
        DN = dn;
    }
}

}  // namespace tuvel
