/*
 * Closes in on a zero inside a bracket, taking an interpolated step where it is short enough and
 * halving otherwise. After the swap b is the best estimate and c the end of opposite sign, so the
 * zero stays between them.
 */
#include "numerics/root_finder.hpp"

#include <cmath>
#include <limits>

#include "numerics/machine_constants.hpp"

double FIND_ROOT_BRENT(double x1, double x2, const std::function<double(double&)>& f, double tol, int& status) {
    constexpr int MAX_CALLS = 1000;
    constexpr double FAILED = std::numeric_limits<double>::quiet_NaN();
    const double eps = DOUBLE_MACHINE_CONSTANT(4);
    int calls = 0;
    bool finite = true;
    auto evaluate = [&](double x) {
        ++calls;
        const double v = f(x);
        finite = finite && std::isfinite(v);
        return v;
    };

    status = -1;
    double a = x1, b = x2;
    double fa = evaluate(a), fb = evaluate(b);
    if (!finite || (fa != 0.0 && fb != 0.0 && std::signbit(fa) == std::signbit(fb))) return FAILED;

    double c = 0.0, fc = 0.0, d = 0.0, e = 0.0;
    bool rebracket = true;
    for (;;) {
        if (rebracket) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double t1 = 2.0 * eps * std::fabs(b) + 0.5 * tol;
        const double h = 0.5 * (c - b);
        if (std::fabs(h) <= t1 || fb == 0.0) {
            status = 0;
            return b;
        }
        if (std::fabs(e) < t1 || std::fabs(fa) <= std::fabs(fb)) {
            d = e = h;
        } else {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * h * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * h * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            // Accepts p/q only below three quarters of the way to c (b = 1, c = 3 allows less than
            // 1.5) and below half the step before last; otherwise it bisects.
            if (2.0 * p >= 3.0 * h * q - std::fabs(t1 * q) || p >= std::fabs(0.5 * e * q)) {
                d = e = h;
            } else {
                e = d;
                d = p / q;
            }
        }
        a = b;
        fa = fb;
        // Moves at least t1 towards c, so b cannot stall on steps too small to matter.
        b += std::fabs(d) > t1 ? d : std::copysign(t1, h);
        if (calls >= MAX_CALLS) return FAILED;
        fb = evaluate(b);
        if (!finite) return FAILED;
        // Only the sign of fc enters, which keeps the product from underflowing. fc is non-zero:
        // it is at least as large as fb, and a zero fb has returned.
        rebracket = fb * (fc / std::fabs(fc)) > 0.0;
    }
}
