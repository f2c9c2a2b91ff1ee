/*
 * Computes gamma and the logarithm of its magnitude for real arguments, splitting at |x| = 10. Up
 * to there a Chebyshev series on one unit interval is carried to x by recurrence; beyond it
 * Stirling's formula with a correction term is used, and reflection covers negative x. Limits and
 * series lengths are worked out on first use and kept. Bad arguments go to SETERR, so the code
 * after such a report runs only for option 1 under recovery mode 1.
 */
#include "numerics/gamma.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/error_state.hpp"
#include "numerics/gamma_coefficients.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/numerics_output.hpp"

namespace {

namespace gc = gamma_coefficients;

constexpr double LN_SQRT_2PI = 0.9189385332046728;
constexpr double LN_SQRT_PI_OVER_2 = 0.22579135264472744;
constexpr double PI = 3.141592653589793;

double D(int i) { return DOUBLE_MACHINE_CONSTANT(i); }

// The distance of x from the nearest integer, relative to x.
double relative_offset_from_integer(double x) { return (x - std::trunc(x - 0.5)) / x; }

// Values each routine computes on its first call and keeps for the run.
struct DgammaHeld {
    int ng = 0;
    double xmin = 0.0, xmax = 0.0, rel = 0.0;
};
struct DlngamHeld {
    double ymax = 0.0, rel = 0.0;
};
struct D9lgmcHeld {
    int nc = 0;
    double x1 = 0.0, x2 = 0.0;
};

const DgammaHeld& dgamma_held() {
    static DgammaHeld h;
    // A zero term count marks the values as not yet computed.
    if (h.ng == 0) {
        h.ng = INITDS(gc::GAMMA_SERIES, 42, static_cast<float>(0.1 * D(3)));
        D9GAML(h.xmin, h.xmax);
        h.rel = std::sqrt(D(4));
    }
    return h;
}

const DlngamHeld& dlngam_held() {
    static DlngamHeld h;
    if (h.ymax == 0.0) {
        // ln gamma(x) grows like x ln x, so this bound keeps the result below D(2).
        h.ymax = D(2) / std::log(D(2));
        h.rel = std::sqrt(D(4));
    }
    return h;
}

const D9lgmcHeld& d9lgmc_held() {
    static D9lgmcHeld h;
    if (h.nc == 0) {
        h.nc = INITDS(gc::CORRECTION_SERIES, 15, static_cast<float>(D(3)));
        h.x1 = 1.0 / std::sqrt(D(3));
        // The smaller of two bounds: below it 12 x stays under D(2) and 1 / (12 x) stays above
        // D(1).
        h.x2 = std::exp(std::min(std::log(D(2) / 12.0), -std::log(12.0 * D(1))));
    }
    return h;
}

}  // namespace

// Clenshaw's recurrence from the last coefficient to the first. The first coefficient counts half:
// with n = 1 the result is a(1) / 2.
double DCSEVL(double x, std::span<const double> a, int n) {
    if (n < 1) SETERR("DCSEVL  NUMBER OF TERMS LE 0", 28, 2, 2);
    if (n > 1000) SETERR("DCSEVL  NUMBER OF TERMS GT 1000", 31, 3, 2);
    if (std::fabs(x) > 1.1) SETERR("DCSEVL  X OUTSIDE (-1,+1)", 25, 1, 1);
    if (n < 1 || n > 1000 || !numerics_fits("DCSEVL", "coefficients", n, a.size())) return 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    const double twox = 2.0 * x;
    for (int i = 1; i <= n; ++i) {
        b2 = b1;
        b1 = b0;
        b0 = twox * b1 - b2 + a[static_cast<std::size_t>(n - i)];
    }
    return 0.5 * (b0 - b2);
}

// Finds how many terms a series needs by adding magnitudes from the tail until they exceed eta.
// Chebyshev polynomials stay within 1 on [-1, 1], so the dropped terms together add at most about
// eta. Stopping at the very last term means the series cannot show that accuracy.
int INITDS(std::span<const double> a, int n, float eta) {
    if (n < 1) {
        SETERR("INITDS  NUMBER OF COEFFICIENTS LT 1", 35, 2, 2);
        return 0;
    }
    if (!numerics_fits("INITDS", "coefficients", n, a.size())) return 0;
    float err = 0.0f;
    int i = 1;
    for (int ii = 1; ii <= n; ++ii) {
        i = n + 1 - ii;
        err += std::fabs(static_cast<float>(a[static_cast<std::size_t>(i - 1)]));
        if (err > eta) break;
    }
    if (i == n) SETERR("INITDS  ETA MAY BE TOO SMALL", 28, 1, 2);
    return i;
}

void D9GAML(double& xmin, double& xmax) {
    const double lmin = std::log(D(1));
    double x = -lmin;
    bool found = false;
    for (int i = 1; i <= 10 && !found; ++i) {
        const double old = x;
        // A Newton step on Stirling's formula, seeking where the logarithm of gamma reaches the
        // limit.
        x -= x * ((x + 0.5) * std::log(x) - x - 0.2258 + lmin) / (x * std::log(x) + 0.5);
        found = std::fabs(x - old) < 0.005;
    }
    if (!found) SETERR("D9GAML  UNABLE TO FIND XMIN", 27, 1, 2);
    // Moves the limit 0.01 inward, more than the 0.005 step tolerance of the iteration.
    xmin = 0.01 - x;

    const double lmax = std::log(D(2));
    x = lmax;
    found = false;
    for (int i = 1; i <= 20 && !found; ++i) {
        const double old = x;
        x -= x * ((x - 0.5) * std::log(x) - x + 0.9189 - lmax) / (x * std::log(x) - 0.5);
        found = std::fabs(x - old) < 0.005;
    }
    if (!found) SETERR("D9GAML  UNABLE TO FIND XMAX", 27, 2, 2);
    xmax = x - 0.01;
    // Ensures 1 - xmin does not exceed xmax, so the reflected argument also stays within the upper
    // limit.
    xmin = std::max(xmin, 1.0 - xmax);
}

double D9LGMC(double x) {
    const D9lgmcHeld& h = d9lgmc_held();
    if (x < 10.0) SETERR("D9LGMC  X MUST BE GE 10", 23, 1, 2);
    if (x >= h.x2) {
        SETERR("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 34, 2, 1);
        return 0.0;
    }
    // Maps x onto the series range: x = 10 gives 1, and large x approaches -1. From x1 on, the
    // leading term 1 / (12 x) is enough.
    if (x < h.x1) return DCSEVL(2.0 * (10.0 / x) * (10.0 / x) - 1.0, gc::CORRECTION_SERIES, h.nc) / x;
    return 1.0 / (x * 12.0);
}

double DGAMMA(double x) {
    const DgammaHeld& h = dgamma_held();
    const double y = std::fabs(x);
    if (y <= 10.0) {
        // gamma(x) for x in [1, 2) from the series, then the recurrence up or down to x.
        int n = static_cast<int>(x);
        // The cast truncates towards zero, so negative x needs one less: -2.5 gives n = -3 and yy
        // = 0.5.
        if (x < 0.0) n -= 1;
        const double yy = x - n;
        n -= 1;
        double g = 0.9375 + DCSEVL(2.0 * yy - 1.0, gc::GAMMA_SERIES, h.ng);
        if (n == 0) return g;
        if (n > 0) {
            // For x = 3.5, yy = 0.5 and n = 2, so gamma(1.5) is multiplied by 1.5 and 2.5.
            for (int i = 1; i <= n; ++i) g *= yy + i;
            return g;
        }
        n = -n;
        if (x == 0.0) SETERR("DGAMMA  X IS 0", 14, 4, 2);
        // For x = -3, n is 5 here and the sum is -3 + 3 = 0.
        if (x < 0.0 && x + (n - 2) == 0.0) SETERR("DGAMMA  X IS A NEGATIVE INTEGER", 31, 4, 2);
        // The offset helper finds the nearest integer for negative x: -3.1 gives trunc(-3.6) = -3
        // and a distance of -0.1.
        if (x < -0.5 && std::fabs(relative_offset_from_integer(x)) < h.rel)
            SETERR("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 68, 1, 1);
        for (int i = 1; i <= n; ++i) g /= x + (i - 1);
        return g;
    }
    if (x > h.xmax) SETERR("DGAMMA  X SO BIG GAMMA OVERFLOWS", 32, 3, 2);
    if (x < h.xmin) {
        SETERR("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 35, 2, 1);
        return 0.0;
    }
    const double g = std::exp((y - 0.5) * std::log(y) - y + LN_SQRT_2PI + D9LGMC(y));
    if (x > 0.0) return g;
    if (std::fabs(relative_offset_from_integer(x)) < h.rel)
        SETERR("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 61, 1, 1);
    const double sinpiy = std::sin(PI * y);
    if (sinpiy == 0.0) SETERR("DGAMMA  X IS A NEGATIVE INTEGER", 31, 4, 2);
    // Reflection: gamma(-y) = -pi / (y sin(pi y) gamma(y)), with g holding gamma(y).
    return -PI / (y * sinpiy * g);
}

double DLNGAM(double x) {
    const DlngamHeld& h = dlngam_held();
    const double y = std::fabs(x);
    if (y <= 10.0) return std::log(std::fabs(DGAMMA(x)));
    if (y > h.ymax) SETERR("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 39, 2, 2);
    // Stays in logarithms, so it works for x far beyond the point where DGAMMA overflows.
    if (x > 0.0) return LN_SQRT_2PI + (x - 0.5) * std::log(x) - x + D9LGMC(y);
    const double sinpiy = std::fabs(std::sin(PI * y));
    if (sinpiy == 0.0) SETERR("DLNGAM  X IS A NEGATIVE INTEGER", 31, 3, 2);
    const double result = LN_SQRT_PI_OVER_2 + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - D9LGMC(y);
    if (std::fabs((x - std::trunc(x - 0.5)) * result / x) < h.rel)
        SETERR("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 68, 1, 1);
    return result;
}

void LOG_GAMMA_WITH_SIGN(double x, double& lg, double& sign) {
    lg = DLNGAM(x);
    sign = 1.0;
    // Gamma is negative where the truncated magnitude of x is even: -0.5 gives 0 and a minus sign,
    // -1.5 gives 1 and a plus. The 0.1 guards the cast against rounding.
    if (x <= 0.0 && static_cast<int>(std::fmod(-std::trunc(x), 2.0) + 0.1) == 0) sign = -1.0;
}
