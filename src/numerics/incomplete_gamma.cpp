/*
 * Evaluates the integral by choosing one of four expansions from the size of x and the position of
 * a, working largely in logarithms so that big gamma factors do not overflow midway. For x >= 1
 * with a < x, and for x < 1 with a extremely close to zero or a negative integer, DGAMIC uses a
 * helper's value directly. Elsewhere it obtains Tricomi's function g and forms gamma(a) (1 - x^a
 * g), with magnitudes and signs kept apart. Each routine fills its own file-level record of
 * machine limits on its first call.
 */
#include "numerics/incomplete_gamma.hpp"

#include <cmath>

#include "numerics/error_state.hpp"
#include "numerics/gamma.hpp"
#include "numerics/machine_constants.hpp"

namespace {

constexpr double EULER = 0.5772156649015329;

double D(int i) { return DOUBLE_MACHINE_CONSTANT(i); }

double sign_of(double v) { return v >= 0.0 ? 1.0 : -1.0; }

// Values each routine computes on its first call and keeps for the run.
struct Held {
    double tol = 0.0;     // 0.5 D(3)
    double half = 0.0;    // sqrt(D(4))
    double lbig = 0.0;    // -ln D(3)
    double lsmall = 0.0;  // ln D(1)
};

const Held& held(Held& h) {
    // tol doubles as the mark of a record not yet filled.
    if (h.tol == 0.0) {
        h.tol = 0.5 * D(3);
        h.half = std::sqrt(D(4));
        h.lbig = -std::log(D(3));
        h.lsmall = std::log(D(1));
    }
    return h;
}

Held dgamic_held, d9lgic_held, d9lgit_held, d9gmit_held, d9gmic_held;

}  // namespace

double DGAMIC(double a, double x) {
    const Held& h = held(dgamic_held);
    if (x < 0.0) SETERR("DGAMIC  X IS NEGATIVE", 21, 2, 2);
    if (x <= 0.0) {
        if (a <= 0.0) SETERR("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 47, 3, 2);
        // At x = 0 the integral is gamma(a) itself, taken as gamma(a + 1) / a.
        return std::exp(DLNGAM(a + 1.0) - std::log(a));
    }

    const double lx = std::log(x);
    const double sa = sign_of(a);
    // The nearest integer to a, halves going away from zero: a = -2.0005 gives na = -2 and ea =
    // -0.0005.
    const double na = std::trunc(a + 0.5 * sa);
    const double ea = a - na;

    double lg1 = 0.0, sg = 1.0, lt = 0.0, st = 1.0, u = 1.0;
    bool zero_series = false;
    if (x >= 1.0) {
        if (a < x) return std::exp(D9LGIC(a, x, lx));
        lg1 = DLNGAM(a + 1.0);
        lt = D9LGIT(a, x, lg1);
    } else {
        if (a <= 0.5 && std::fabs(ea) <= 0.001) {
            // q scales the error made by replacing a with na; for na = -2 its first part is 2 * 4
            // / 3 = 2.667. Zero and the negative integers have ea = 0 and so leave here, before
            // the poles of gamma(a + 1) and the logarithm of |a| = 0 can matter.
            double q = -na > 1.0 ? 2.0 * (2.0 - na) / (na * na - 1.0) : 2.0;
            q -= lx * std::pow(x, -0.001);
            if (q * std::fabs(ea) <= h.tol) return D9GMIC(a, x, lx);
        }
        LOG_GAMMA_WITH_SIGN(a + 1.0, lg1, sg);
        const double g = D9GMIT(a, x, lg1, sg, lx);
        if (g == 0.0) {
            zero_series = true;
        } else {
            lt = std::log(std::fabs(g));
            st = sign_of(g);
        }
    }

    if (!zero_series) {
        // t is ln |x^a g|. Above lbig the 1 in 1 - x^a g is negligible, and below -lbig the
        // product is. For a = 2, x = 1, g = 0.2642, so u = 0.7358, and the factor gamma(3) / 2 = 1
        // leaves 0.7358 as the result.
        double t = a * lx + lt;
        if (t > h.lbig) {
            t += lg1 - std::log(std::fabs(a));
            if (t < h.lsmall) CLEAR_ERROR_STATE();
            return -st * sa * sg * std::exp(t);
        }
        u = t > -h.lbig ? 1.0 - st * std::exp(t) : 1.0;
        if (std::fabs(u) < h.half) {
            CLEAR_ERROR_STATE();
            SETERR("DGAMIC  RESULT LT HALF PRECISION", 32, 1, 1);
        }
    }
    const double t = std::log(std::fabs(u)) + lg1 - std::log(std::fabs(a));
    if (t < h.lsmall) CLEAR_ERROR_STATE();
    return sign_of(u) * sa * sg * std::exp(t);
}

// Sums the continued fraction as a series whose term ratio r follows from the previous ratio. For
// a = 1, x = 2 the first t is 0, so s stays 1 and the result is ln 2 - 2 + ln(1/2) = -2, the
// logarithm of exp(-2).
double D9LGIC(double a, double x, double lx) {
    const Held& h = held(d9lgic_held);
    const double xp = x + 1.0 - a, xm2 = x - 1.0 - a;
    double r = 0.0, p = 1.0, s = 1.0;
    bool converged = false;
    for (int k = 1; k <= 300 && !converged; ++k) {
        const double fk = k;
        const double t = fk * (a - fk) * (1.0 + r);
        r = -t / ((xm2 + 2.0 * fk) * (xp + 2.0 * fk) + t);
        p *= r;
        s += p;
        converged = std::fabs(p) < h.tol * s;
    }
    if (!converged) SETERR("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 57, 1, 2);
    return a * lx - x + std::log(s / xp);
}

double D9LGIT(double a, double x, double lg1) {
    const Held& h = held(d9lgit_held);
    if (x <= 0.0 || a < x) SETERR("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 35, 2, 2);
    const double ax = a + x, ax1 = ax + 1.0;
    double r = 0.0, p = 1.0, s = 1.0;
    bool converged = false;
    for (int k = 1; k <= 200 && !converged; ++k) {
        const double fk = k;
        const double t = (a + fk) * x * (1.0 + r);
        r = t / ((ax + fk) * (ax1 + fk) - t);
        p *= r;
        s += p;
        converged = std::fabs(p) < h.tol * s;
    }
    if (!converged) SETERR("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 57, 3, 2);
    // For a = 2, x = 1 the sum s tends to 1.2156, so hstar = 0.6961 and the result is -1 - 0.6931
    // + 0.3622 = -1.331. A small hstar means the subtraction has cancelled leading digits.
    const double hstar = 1.0 - x * s / ax1;
    if (hstar < h.half) SETERR("D9LGIT  RESULT LESS THAN HALF PRECISION", 39, 1, 1);
    return -x - lg1 - std::log(hstar);
}

double D9GMIT(double a, double x, double lg1, double sg, double lx) {
    const Held& h = held(d9gmit_held);
    if (x <= 0.0) SETERR("D9GMIT  X SHOULD BE GT 0", 24, 1, 2);
    const int k0 = a >= 0.0 ? static_cast<int>(a + 0.5) : static_cast<int>(a - 0.5);
    const double ea = a - static_cast<double>(static_cast<float>(k0));
    // The series runs at b >= -0.5, which keeps each b + k at 0.5 or more. For a = -2.3, k0 = -2
    // and b = ea = -0.3; the steps after the series lead back down to a.
    const double b = a < -0.5 ? ea : a;

    double v = b, s = 1.0;
    bool converged = false;
    for (int k = 1; k <= 200 && !converged; ++k) {
        const double fk = k;
        v = -x * v / fk;
        const double t = v / (b + fk);
        s += t;
        converged = std::fabs(t) < h.tol * std::fabs(s);
    }
    if (!converged) SETERR("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 54, 2, 2);

    if (a >= -0.5) return std::exp(std::log(s) - lg1);

    double l1 = std::log(s) - DLNGAM(1.0 + ea);
    s = 1.0;
    const int m = -k0 - 1;
    if (m > 0) {
        double t = 1.0;
        for (int k = 1; k <= m; ++k) {
            t = x * t / (ea - (m + 1 - k));
            s += t;
            if (std::fabs(t) < h.tol * std::fabs(s)) break;
        }
    }
    l1 -= k0 * lx;
    // With ea = 0 the second part has the factor 1 / gamma(a + 1) = 0, so the first part is the
    // whole value: x^2 for a = -2.
    if (s == 0.0 || ea == 0.0) return std::exp(l1);
    const double l2 = -x - lg1 + std::log(std::fabs(s));
    double result = 0.0;
    if (l2 > h.lsmall) result = sg * sign_of(s) * std::exp(l2);
    if (l1 > h.lsmall) result += std::exp(l1);
    return result;
}

double D9GMIC(double a, double x, double lx) {
    const Held& h = held(d9gmic_held);
    if (a > 0.0) SETERR("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 41, 2, 2);
    if (x <= 0.0) SETERR("D9GMIC  X MUST BE GT ZERO", 25, 3, 2);

    const int m = static_cast<int>(0.5 - a);
    const double fm = m;
    double v = 1.0, s = 1.0;
    bool converged = false;
    for (int k = 1; k <= 200 && !converged; ++k) {
        const double fkp1 = k + 1;
        v = -x * v / (fm + fkp1);
        const double t = v / fkp1;
        s += t;
        converged = std::fabs(t) < h.tol * s;
    }
    if (!converged) SETERR("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 57, 4, 2);

    // For m = 0 this is already the answer: x = 0.5 gives 0.6931 - 0.5772 + 0.4438 = 0.5598.
    double r = -lx - EULER + x * s / (fm + 1.0);
    if (m == 0) return r;
    if (m == 1) return -r - 1.0 + 1.0 / x;

    v = fm;
    s = 1.0;
    for (int k = 1; k <= m - 1; ++k) {
        v = -x * v / k;
        const double t = v / (fm - k);
        s += t;
        if (std::fabs(t) < h.tol * std::fabs(s)) break;
    }
    // For x < 1 the logarithm of r below has a positive argument: m >= 2 adds at least 1.5 here,
    // more than EULER takes away, and -lx is positive.
    for (int k = 1; k <= m; ++k) r += 1.0 / k;
    const double sn = m % 2 == 1 ? -1.0 : 1.0;
    const double l1 = std::log(r) - DLNGAM(fm + 1.0);
    double result = l1 > h.lsmall ? sn * std::exp(l1) : 0.0;
    // Adds x^(-m) s / m through logarithms, since the power alone can be huge for small x.
    if (s != 0.0) result += sign_of(s) * std::exp(-fm * lx + std::log(std::fabs(s) / fm));
    if (result == 0.0 && s == 0.0) SETERR("D9GMIC  RESULT UNDERFLOWS", 25, 1, 1);
    return result;
}
