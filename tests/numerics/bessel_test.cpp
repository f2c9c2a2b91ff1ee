/*
 * Compares the single-precision Bessel routines of both kinds with the double-precision standard
 * library and with tabulated values. The library references are taken at the float argument after
 * rounding, so that rounding does not count against the routines. Orders 0 and 1 and the higher
 * orders have separate tolerance helpers, and the argument grids cross the points where the
 * routines change method. Fixed results at zero and at negative orders, and the warnings for a too
 * low order, are checked apart from the accuracy sweeps.
 */
#include "numerics/bessel.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "child_run.hpp"

namespace {

// The reference in double at the float argument itself.
double true_j(int n, float x) {
    // std::cyl_bessel_j is not defined for a negative argument, so the value is taken at |x| and
    // the sign restored from J_n(-x) = (-1)^n J_n(x).
    const double v = std::cyl_bessel_j(n, std::fabs(static_cast<double>(x)));
    return x < 0 && n % 2 != 0 ? -v : v;
}
double true_y(int n, float x) { return std::cyl_neumann(n, static_cast<double>(x)); }

// Orders 0 and 1: error at most 1e-6 (1 + |value|).
void expect_low_order(double got, double want, const char* what, int n, float x) {
    // The 1 keeps the bound usable at zeros of the function, and the other term lets it grow with
    // Y near 0: Y1(0.01) is about -63.7, which allows 6.5e-5.
    EXPECT_LE(std::fabs(got - want), 1e-6 * (1.0 + std::fabs(want))) << what << n << "(" << x << ")";
}

// Orders 2 and up: 1e-5 relative, or 2e-6 absolute near a zero.
void expect_high_order(double got, double want, const char* what, int n, float x) {
    const double err = std::fabs(got - want);
    EXPECT_TRUE(err <= 1e-5 * std::fabs(want) || err <= 2e-6)
        << what << n << "(" << x << ") = " << got << ", true " << want;
}

}  // namespace

TEST(Bessel, DispatchEdges) {
    EXPECT_EQ(BESSEL_J_ANY_ORDER(0, 0.0f), 1.0f);
    for (int n : {1, 2, 7}) EXPECT_EQ(BESSEL_J_ANY_ORDER(n, 0.0f), 0.0f) << n;
    for (float x : {0.0f, 1.5f, -3.0f}) EXPECT_EQ(BESSEL_J_ANY_ORDER(-1, x), 0.0f) << x;
    // Y falls to minus infinity at 0, but finite values are expected here: -50 for order 0 and
    // -1e15 for orders 1 and 5.
    EXPECT_EQ(BESSEL_Y_ANY_ORDER(0, 0.0f), -50.0f);
    EXPECT_EQ(BESSEL_Y_ANY_ORDER(1, 0.0f), -1.0e15f);
    EXPECT_EQ(BESSEL_Y_ANY_ORDER(5, 0.0f), -1.0e15f);
    for (float x : {0.0f, 2.0f}) EXPECT_EQ(BESSEL_Y_ANY_ORDER(-2, x), 0.0f) << x;
    // Equality is exact, so a negative argument may change the sign but not one bit of the
    // magnitude. For order 3 the first three arguments take the downward recurrence and 11 the
    // upward one.
    for (float x : {0.7f, 2.5f, 3.0f, 11.0f}) {
        EXPECT_EQ(BESSEL_J_ANY_ORDER(3, -x), -BESSEL_J_ANY_ORDER(3, x)) << x;
        EXPECT_EQ(BESSEL_J_ANY_ORDER(2, -x), BESSEL_J_ANY_ORDER(2, x)) << x;
        EXPECT_EQ(BESSEL_J_ANY_ORDER(1, -x), -BESSEL_J_ANY_ORDER(1, x)) << x;
        EXPECT_EQ(BESSEL_J_ANY_ORDER(0, -x), BESSEL_J_ANY_ORDER(0, x)) << x;
    }
}

TEST(Bessel, PublishedTableValues) {
    // Abramowitz and Stegun, Tables 9.1 and 9.2.
    struct Case {
        bool first_kind;
        int n;
        float x;
        double value;
    };
    const std::vector<Case> cases = {
        {true, 0, 1.0f, 0.7651976866},  {true, 1, 1.0f, 0.4400505857},   {false, 0, 1.0f, 0.0882569642},
        {false, 1, 1.0f, -0.7812128213}, {false, 0, 5.0f, -0.3085176252}, {true, 0, 10.0f, -0.2459357645},
        {true, 1, 10.0f, 0.0434727462},  {false, 1, 10.0f, 0.2490154242}, {true, 2, 2.0f, 0.3528340286},
        {true, 2, 2.5f, 0.4460590584},   {false, 2, 1.0f, -1.6506826068}, {true, 5, 10.0f, -0.2340615282},
    };
    for (const Case& c : cases) {
        const float v = c.first_kind ? BESSEL_J_ANY_ORDER(c.n, c.x) : BESSEL_Y_ANY_ORDER(c.n, c.x);
        const char* kind = c.first_kind ? "J" : "Y";
        if (c.n < 2)
            expect_low_order(v, c.value, kind, c.n, c.x);
        else
            expect_high_order(v, c.value, kind, c.n, c.x);
    }
}

TEST(Bessel, OrdersZeroAndOneAgainstTheStandardLibrary) {
    for (int k = 1; k <= 3000; ++k) {
        const float x = static_cast<float>(k) * 0.01f;
        expect_low_order(BESSEL_J0(x), true_j(0, x), "J", 0, x);
        expect_low_order(BESSEL_J1(x), true_j(1, x), "J", 1, x);
        expect_low_order(BESSEL_J1(-x), true_j(1, -x), "J", 1, -x);
        expect_low_order(BESSEL_Y0(x), true_y(0, x), "Y", 0, x);
        expect_low_order(BESSEL_Y1(x), true_y(1, x), "Y", 1, x);
    }
    // The switch: 8 itself takes the asymptotic branch, the float below it the rational one.
    for (float x : {8.0f, std::nextafter(8.0f, 0.0f)}) {
        expect_low_order(BESSEL_J0(x), true_j(0, x), "J", 0, x);
        expect_low_order(BESSEL_J1(x), true_j(1, x), "J", 1, x);
        expect_low_order(BESSEL_Y0(x), true_y(0, x), "Y", 0, x);
        expect_low_order(BESSEL_Y1(x), true_y(1, x), "Y", 1, x);
    }
}

TEST(Bessel, HigherOrdersAgainstTheStandardLibrary) {
    for (int n = 2; n <= 20; ++n)
        for (int k = 1; k <= 600; ++k) {
            const float x = static_cast<float>(k) * 0.05f;
            expect_high_order(BESSEL_J_ANY_ORDER(n, x), true_j(n, x), "J", n, x);
            const double y = true_y(n, x);
            // Y of high order at a small argument does not fit a float: Y20(0.05) is about -4e48
            // against a limit near 3.4e38, so such points are skipped.
            if (std::fabs(y) < FLT_MAX) expect_high_order(BESSEL_Y_ANY_ORDER(n, x), y, "Y", n, x);
        }
    // Both recurrences at the orders' own arguments (ax = n takes the downward one).
    for (int n = 2; n <= 20; ++n) {
        const auto x = static_cast<float>(n);
        expect_high_order(BESSEL_J_ANY_ORDER(n, x), true_j(n, x), "J", n, x);
        expect_high_order(BESSEL_J_ANY_ORDER(n, std::nextafter(x, 99.0f)), true_j(n, std::nextafter(x, 99.0f)), "J",
                          n, x);
    }
}

TEST(Bessel, LargeOrderAtSmallArgumentStaysFinite) {
    // The true value lies below the smallest positive float, so a result of exactly zero passes.
    const float v = BESSEL_J_ANY_ORDER(30, 0.5f);  // true value 3.3e-51
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1e-30f);
    // The bound is purely relative because J12(0.5) is about 1.2e-16, and the absolute 2e-6 of the
    // helper would accept zero.
    EXPECT_NEAR(BESSEL_J_ANY_ORDER(12, 0.5f), std::cyl_bessel_j(12, 0.5), 1e-6 * std::cyl_bessel_j(12, 0.5));
}

TEST(Bessel, RecurrencesCalledWithTooLowAnOrderWarnAndGoOn) {
    const ChildRun run = run_in_child([] {
        const float j = BESSJ(1, 3.0f);
        const float y = BESSY(0, 3.0f);
        numerics_exit_run(std::isfinite(j) && std::isfinite(y) ? 0 : 9);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.error_text, (std::vector<std::string>{"BAD ARGUMENT N IN BESSJ", "BAD ARGUMENT N IN BESSY"}));
}
