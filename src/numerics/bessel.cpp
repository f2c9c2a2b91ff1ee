/*
 * Evaluates integer-order Bessel functions by splitting on order and argument. The dispatchers
 * settle negative orders and, for the second kind, x = 0; orders 0 and 1 then go to direct
 * approximations and higher orders to recurrences, the upward one starting from those two. The
 * approximations switch at |x| = 8 from polynomial ratios to an asymptotic form shared by both
 * kinds. Nothing is kept between calls.
 */
#include "numerics/bessel.hpp"

#include <cmath>
#include <cstdio>
#include <span>

#include "numerics/bessel_coefficients.hpp"

namespace {

namespace bc = bessel_coefficients;

constexpr double TWO_OVER_PI = 0.63661975;
constexpr double PHASE_0 = 0.7853982;  // pi/4
constexpr double PHASE_1 = 2.3561945;  // 3 pi/4

// Horner's rule: the coefficients are stored lowest power first, so the loop runs from the back.
// An empty span gives 0.
double polynomial(std::span<const double> c, double y) {
    double s = 0.0;
    for (auto it = c.rbegin(); it != c.rend(); ++it) s = s * y + *it;
    return s;
}

// Ratio of the small-argument polynomials, evaluated in double from the single y = x^2.
double small_ratio(std::span<const double> p, std::span<const double> q, float x) {
    const auto y = static_cast<double>(x * x);
    return polynomial(p, y) / polynomial(q, y);
}

// The asymptotic form for |x| >= 8: amplitude sqrt(2/(pi ax)) and the two amplitude polynomials
// in y = (8/ax)^2. The first kind takes P cos - z Q sin, the second P sin + z Q cos.
struct Asymptotic {
    double amplitude, p, zq, phase;
};
Asymptotic asymptotic(std::span<const double> P, std::span<const double> Q, double phase0, float ax) {
    const double a = ax;
    const double z = 8.0 / a;
    const double y = z * z;
    return {std::sqrt(TWO_OVER_PI / a), polynomial(P, y), z * polynomial(Q, y), a - phase0};
}

// C_(j+1) = j t C_j - C_(j-1) from orders 0 and 1 up to order n (t = 2/x), in single precision.
float upward_recurrence(int n, float t, float previous, float current) {
    // Step j turns orders j - 1 and j into order j + 1, so n = 3 takes two steps: J1 and J0 give
    // J2, then J2 and J1 give J3.
    for (int j = 1; j < n; ++j) {
        const float next = static_cast<float>(j) * t * current - previous;
        previous = current;
        current = next;
    }
    return current;
}

void bad_order(const char* routine) { std::fprintf(stderr, "BAD ARGUMENT N IN %s\n", routine); }

}  // namespace

float BESSEL_J0(float x) {
    const float ax = std::fabs(x);
    if (ax < 8.0f) return static_cast<float>(small_ratio(bc::J0_P, bc::J0_Q, x));
    const Asymptotic s = asymptotic(bc::P0, bc::Q0, PHASE_0, ax);
    return static_cast<float>(s.amplitude * (s.p * std::cos(s.phase) - s.zq * std::sin(s.phase)));
}

float BESSEL_J1(float x) {
    const float ax = std::fabs(x);
    if (ax < 8.0f) return static_cast<float>(x * small_ratio(bc::J1_P, bc::J1_Q, x));
    const Asymptotic s = asymptotic(bc::P1, bc::Q1, PHASE_1, ax);
    const double v = s.amplitude * (s.p * std::cos(s.phase) - s.zq * std::sin(s.phase));
    // J1 is odd. The asymptotic form was built from |x|, so the sign is put back here; below 8 the
    // factor x supplies it.
    return static_cast<float>(x < 0.0f ? -v : v);
}

float BESSEL_Y0(float x) {
    if (x < 8.0f)
        return static_cast<float>(small_ratio(bc::Y0_P, bc::Y0_Q, x) +
                                  TWO_OVER_PI * BESSEL_J0(x) * std::log(static_cast<double>(x)));
    const Asymptotic s = asymptotic(bc::P0, bc::Q0, PHASE_0, x);
    return static_cast<float>(s.amplitude * (s.p * std::sin(s.phase) + s.zq * std::cos(s.phase)));
}

float BESSEL_Y1(float x) {
    if (x < 8.0f) {
        const double xd = x;
        return static_cast<float>(xd * small_ratio(bc::Y1_P, bc::Y1_Q, x) +
                                  TWO_OVER_PI * (BESSEL_J1(x) * std::log(xd) - 1.0 / xd));
    }
    const Asymptotic s = asymptotic(bc::P1, bc::Q1, PHASE_1, x);
    return static_cast<float>(s.amplitude * (s.p * std::sin(s.phase) + s.zq * std::cos(s.phase)));
}

float BESSJ(int n, float x) {
    if (n < 2) bad_order("BESSJ");
    const float ax = std::fabs(x);
    // J_n(0) = 0 for n >= 1, and returning here keeps 2 / ax finite.
    if (ax == 0.0f) return 0.0f;
    float result;
    // Going upward is stable only while the order stays below the argument; past that, rounding
    // errors grow faster than J_n, so the other branch comes down from a high order.
    if (ax > static_cast<float>(n)) {
        result = upward_recurrence(n, 2.0f / ax, BESSEL_J0(ax), BESSEL_J1(ax));
    } else {
        constexpr float BIG = 1.0e10f, BIG_INVERSE = 1.0e-10f;
        const float t = 2.0f / ax;
        // An even starting order well above n. For n = 2, sqrt(80) truncates to 8 and m = 2 * (10
        // / 2) = 10.
        const int m = 2 * ((n + static_cast<int>(std::sqrt(40.0f * static_cast<float>(n)))) / 2);
        float previous = 0.0f, current = 1.0f, sum = 0.0f, answer = 0.0f;
        bool add = false;
        for (int j = m; j >= 1; --j) {
            const float lower = static_cast<float>(j) * t * current - previous;
            previous = current;
            current = lower;
            // The values start from an arbitrary 1 and can grow beyond float range. All four are
            // scaled together, because only their ratios count in the final division.
            if (std::fabs(current) > BIG) {
                current *= BIG_INVERSE;
                previous *= BIG_INVERSE;
                answer *= BIG_INVERSE;
                sum *= BIG_INVERSE;
            }
            // Since m is even, the first step yields an odd order and is skipped. Every second
            // step then adds an even order, ending with J0 at j = 1.
            if (add) sum += current;
            add = !add;
            // After step j, previous holds order j and current holds order j - 1.
            if (j == n) answer = previous;
        }
        sum = 2.0f * sum - current;  // J0 + 2 (J2 + J4 + ...) = 1
        result = answer / sum;
    }
    // J_n(-x) = (-1)^n J_n(x), so only odd orders change sign.
    return x < 0.0f && n % 2 != 0 ? -result : result;
}

float BESSY(int n, float x) {
    if (n < 2) bad_order("BESSY");
    // Y_n grows with the order once n passes x, so upward recurrence stays stable for any positive
    // x.
    return upward_recurrence(n, 2.0f / x, BESSEL_Y0(x), BESSEL_Y1(x));
}

float BESSEL_J_ANY_ORDER(int n, float x) {
    if (n < 0) return 0.0f;
    if (n == 0) return BESSEL_J0(x);
    if (n == 1) return BESSEL_J1(x);
    return BESSJ(n, x);
}

float BESSEL_Y_ANY_ORDER(int n, float x) {
    if (n < 0) return 0.0f;
    // Tested before the order is dispatched, because the formulas below take ln x and divide by x.
    if (x == 0.0f) return n == 0 ? -50.0f : -1.0e15f;
    if (n == 0) return BESSEL_Y0(x);
    if (n == 1) return BESSEL_Y1(x);
    return BESSY(n, x);
}
