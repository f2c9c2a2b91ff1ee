/*
 * Checks FIND_ROOT_BRENT on brackets with a known zero, on brackets that end at a zero and on
 * input that cannot give one. The function reports through `status`, 0 for a zero found and -1 for
 * a failure, and returns NaN in the failing cases. Residuals are passed as callables, which lets
 * the tests count evaluations as well as compare results.
 */
#include "numerics/root_finder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// The spacing of doubles just above 1, 2^-52.
constexpr double EPS = 2.220446049250314e-16;
}

TEST(RootFinder, ConvergesToKnownZeros) {
    struct Case {
        const char* name;
        double x1, x2, tol;
        std::function<double(double&)> f;
        double root, within;
    };
    // For x - 1 the allowed error is 2 eps |b| plus half the tolerance, with b = 1 and 1e-6 / 2 =
    // 0.5e-6; the other cases use rounder bounds.
    const Case cases[] = {
        {"x - 1", 0.0, 3.0, 1e-6, [](double& x) { return x - 1.0; }, 1.0, 2 * EPS + 0.5e-6},
        {"x^3 - 2", 0.0, 2.0, 1e-5, [](double& x) { return x * x * x - 2.0; }, std::cbrt(2.0), 1e-5},
        {"cos x - x", 0.0, 1.0, 0.0, [](double& x) { return std::cos(x) - x; }, 0.7390851332151607, 4 * EPS},
        {"reversed bracket", 2.0, 0.0, 1e-10, [](double& x) { return x * x * x - 2.0; }, std::cbrt(2.0), 1e-10},
    };
    for (const Case& c : cases) {
        // 99 is neither result code, so a call that left `status` unset would fail the check.
        int status = 99;
        const double r = FIND_ROOT_BRENT(c.x1, c.x2, c.f, c.tol, status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_NEAR(r, c.root, c.within) << c.name;
    }
}

TEST(RootFinder, AnEndPointThatIsAZeroIsReturnedAtOnce) {
    for (double zero_end : {0.0, 3.0}) {
        int calls = 0, status = 99;
        // The zero is passed first both times, giving the brackets (0, 3) and (3, 0), so the
        // second one is also reversed.
        const double other = zero_end == 0.0 ? 3.0 : 0.0;
        const double r = FIND_ROOT_BRENT(
            zero_end, other, [&](double& x) { ++calls; return x - zero_end; }, 1e-8, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(r, zero_end);
        EXPECT_EQ(calls, 2) << "only the two end evaluations";
    }
}

TEST(RootFinder, FailuresEndWithNaNAndStatus) {
    struct Case {
        const char* name;
        double x1, x2, tol;
        std::function<double(double&)> f;
        // An upper bound on evaluations: 2 when the ends already decide, 3 when the first inner
        // point gives the NaN.
        int max_calls;
    };
    const Case cases[] = {
        {"one-signed bracket", 0.0, 1.0, 1e-8, [](double& x) { return x * x + 1.0; }, 2},
        {"NaN at an end", 0.0, 1.0, 1e-8, [](double& x) { return x > 0.5 ? std::nan("") : -1.0; }, 2},
        {"NaN inside", -1.0, 1.0, 1e-8, [](double& x) { return x == -1.0 || x == 1.0 ? x : std::nan(""); }, 3},
        // A jump at 0 with tolerance 0: the interval closes on b = 0, where the smallest step 2 eps |b|
        // is 0, so b stops moving; the call limit ends it.
        {"jump at zero, tol 0", -1.0, 2.0, 0.0, [](double& x) { return x < 0.0 ? -1.0 : 1.0; }, 1000},
    };
    for (const Case& c : cases) {
        int calls = 0, status = 99;
        const double r = FIND_ROOT_BRENT(c.x1, c.x2, [&](double& x) { ++calls; return c.f(x); }, c.tol, status);
        EXPECT_EQ(status, -1) << c.name;
        EXPECT_TRUE(std::isnan(r)) << c.name;
        EXPECT_LE(calls, c.max_calls) << c.name;
    }
}
