/*
 * Checks DGAMIC(a, x), the upper incomplete gamma function, for positive, zero and negative a. At
 * x = 0 it must equal the complete gamma function; elsewhere it is held against closed forms, the
 * recurrence in a, and tabulated values. Tolerances are mostly relative, since the results span
 * many orders of magnitude.
 */
#include "numerics/incomplete_gamma.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The exponential integral E1(x) = -Ei(-x) for x > 0, which equals the incomplete gamma function
// at a = 0.
double e1(double x) { return -std::expint(-x); }

}  // namespace

TEST(IncompleteGamma, AtZeroItIsTheGammaFunction) {
    EXPECT_NEAR(DGAMIC(1.0, 0.0), 1.0, 1e-15);
    EXPECT_NEAR(DGAMIC(0.5, 0.0), std::sqrt(M_PI), 1e-14);
    for (double a : {0.1, 2.5, 7.0, 33.3}) EXPECT_NEAR(DGAMIC(a, 0.0) / std::tgamma(a), 1.0, 1e-13) << a;
}

TEST(IncompleteGamma, ClosedFormsOnBothSidesOfOne) {
    // Pins e1() to known values first, as two of the closed forms below depend on it.
    EXPECT_NEAR(e1(0.5), 0.5597735947761608, 1e-15);
    EXPECT_NEAR(e1(1.0), 0.2193839343955203, 1e-15);
    struct Form {
        double a;
        double (*value)(double);
    };
    // The form for a = -1 follows from the recurrence: E1(x) = -DGAMIC(-1, x) + exp(-x) / x.
    const Form forms[] = {
        {1.0, [](double x) { return std::exp(-x); }},
        {2.0, [](double x) { return (1.0 + x) * std::exp(-x); }},
        {0.5, [](double x) { return std::sqrt(M_PI) * std::erfc(std::sqrt(x)); }},
        {0.0, [](double x) { return e1(x); }},
        {-1.0, [](double x) { return std::exp(-x) / x - e1(x); }},
    };
    for (const Form& f : forms)
        for (double x : {0.05, 0.3, 0.9, 1.0, 1.7, 4.0, 12.0, 30.0}) {
            const double want = f.value(x);
            EXPECT_NEAR(DGAMIC(f.a, x), want, 1e-12 * std::fabs(want)) << "a = " << f.a << ", x = " << x;
        }
}

TEST(IncompleteGamma, RecurrenceAcrossEveryBranch) {
    // -2.0005 sits close to the integer -2, where formulas for non-integer a lose digits to
    // cancellation.
    const double as[] = {-3, -2.0005, -2, -1.7, -1, -0.5, 0.3, 3.5, 10, 20};
    const double xs[] = {0.1, 0.3, 0.7, 1, 2, 3, 10, 20};
    for (double a : as)
        for (double x : xs) {
            const double upper = DGAMIC(a + 1.0, x);
            const double lower = a * DGAMIC(a, x);
            const double term = std::pow(x, a) * std::exp(-x);
            // The largest of the three terms sets the tolerance because they can cancel. For a =
            // -1, x = 1 the sum is -0.1485 + 0.3679 = 0.2194.
            const double scale = std::max({std::fabs(upper), std::fabs(lower), std::fabs(term)});
            EXPECT_NEAR(upper, lower + term, 1e-12 * scale) << "a = " << a << ", x = " << x;
        }
}

TEST(IncompleteGamma, ReferenceValues) {
    // Independent arbitrary-precision evaluations.
    struct Case {
        double a, x, value;
    };
    const Case cases[] = {
        {-2, 0.1, 41.629145790827871},     {-2.0005, 0.1, 41.667938120246598},
        {-3, 0.5, 1.3219426068667845},     {-1.7, 0.3, 2.6144595100533484},
        {3.5, 0.5, 3.3061643822613687},    {20, 10, 1.2122489663233246e17},
        {10, 20, 1812.7352184386572},      {-1.5, 3, 0.0018702598486750917},
        {2, 1, 0.73575888234288464},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DGAMIC(c.a, c.x), c.value, 1e-13 * std::fabs(c.value)) << c.a << ", " << c.x;
}
