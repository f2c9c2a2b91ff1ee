/*
 * Checks the double-precision gamma family and its Chebyshev series against closed forms, the
 * standard library and an asymptotic series. Arguments lie on both sides of |x| = 10, where the
 * method changes from a series to Stirling's formula, and on both sides of zero. Calls with
 * invalid arguments end the process, so they run in children, where the printed records and the
 * exit code identify the error raised.
 */
#include "numerics/gamma.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "child_run.hpp"
#include "numerics/gamma_coefficients.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "numerics/machine_constants.hpp"

namespace {

const double SQRT_PI = std::sqrt(M_PI);

void expect_relative(double got, double want, double tol, const std::string& what) {
    // The bound scales with the expected value, so an expected zero would demand an exact match.
    EXPECT_LE(std::fabs(got - want), tol * std::fabs(want)) << what << ": " << got << " vs " << want;
}

// These are the poles of gamma, where the routines stop the run and no reference value exists.
bool non_positive_integer(double x) { return x <= 0 && x == std::floor(x); }

}  // namespace

TEST(Gamma, ClosedForms) {
    expect_relative(DGAMMA(0.5), SQRT_PI, 1e-14, "gamma(0.5)");
    expect_relative(DGAMMA(5.0), 24.0, 1e-14, "gamma(5)");
    // From gamma(x + 1) = x gamma(x): gamma(0.5) / (-0.5) = -2 sqrt(pi).
    expect_relative(DGAMMA(-0.5), -2.0 * SQRT_PI, 1e-14, "gamma(-0.5)");
    expect_relative(DGAMMA(11.0), 3628800.0, 1e-14, "gamma(11), Stirling branch");
    expect_relative(DGAMMA(1.0), 1.0, 1e-15, "gamma(1)");
    expect_relative(DLNGAM(0.5), std::log(SQRT_PI), 1e-14, "ln gamma(0.5)");
}

TEST(Gamma, AgreesWithTheStandardLibraryOverBothBranches) {
    std::vector<double> grid;
    // A step of 0.25 is exact in binary, so the sum gathers no rounding error and the integers are
    // hit exactly, as the pole test requires.
    for (double x = -9.75; x <= 170.5; x += 0.25)
        if (!non_positive_integer(x)) grid.push_back(x);
    for (double x : {-10.5, -12.3, -50.25, -99.9, -150.75, -170.25, 1e-8, -1e-8, 0.999999, 2.000001})
        grid.push_back(x);
    for (double x : grid) {
        const std::string at = "x = " + std::to_string(x);
        expect_relative(DGAMMA(x), std::tgamma(x), std::fabs(x) <= 10 ? 1e-13 : 1e-12, "DGAMMA " + at);
        const double lg = std::lgamma(x);
        EXPECT_LE(std::fabs(DLNGAM(x) - lg), 1e-13 * std::max(1.0, std::fabs(lg))) << "DLNGAM " << at;
        double lg2 = 0.0, sign = 0.0;
        LOG_GAMMA_WITH_SIGN(x, lg2, sign);
        // The logarithm holds just the magnitude of gamma, so the sign comes back separately:
        // gamma(-0.5) is negative and gives -1.
        EXPECT_EQ(sign, std::tgamma(x) < 0 ? -1.0 : 1.0) << at;
        EXPECT_EQ(lg2, DLNGAM(x)) << at;
        // Beyond 10 both sides carry the few digits the exponential of a large argument costs.
        if (x < 169.0)
            expect_relative(DGAMMA(x + 1.0), x * DGAMMA(x), std::fabs(x) < 9.0 ? 1e-13 : 2e-12, "recurrence " + at);
    }
}

TEST(Gamma, ArgumentLimitsAndStirlingCorrection) {
    double xmin = 0.0, xmax = 0.0;
    D9GAML(xmin, xmax);
    // Between these limits gamma neither underflows nor overflows. The error cases -171.5 and 172
    // further down lie just outside them.
    EXPECT_NEAR(xmin, -170.5675, 0.00005);
    EXPECT_NEAR(xmax, 171.6145, 0.00005);

    // Abramowitz and Stegun 6.1.41: sum of B_2k / (2k (2k - 1) x^(2k - 1)).
    const long double bernoulli[] = {1.0L / 6,   -1.0L / 30,         1.0L / 42,     -1.0L / 30,       5.0L / 66,
                                     -691.0L / 2730, 7.0L / 6, -3617.0L / 510, 43867.0L / 798, -174611.0L / 330};
    // D9LGMC is the correction that Stirling's formula needs for ln gamma, about 1 / (12 x). At x
    // = 10 the tenth term is near 1.4e-19 against a sum near 0.0083, so ten terms suffice for
    // 1e-14.
    for (double x : {10.0, 20.0, 1e3, 1e8}) {
        long double series = 0.0L;
        for (int k = 1; k <= 10; ++k)
            series += bernoulli[k - 1] / ((2.0L * k) * (2.0L * k - 1) * std::pow(static_cast<long double>(x), 2 * k - 1));
        expect_relative(D9LGMC(x), static_cast<double>(series), 1e-14, "D9LGMC(" + std::to_string(x) + ")");
    }
}

TEST(Gamma, ChebyshevSeriesAndCoefficients) {
    namespace gc = gamma_coefficients;
    EXPECT_EQ(gc::GAMMA_SERIES[0], 0.00857119559098933);
    EXPECT_EQ(gc::CORRECTION_SERIES[0], 0.16663894804518634);
    // The last coefficients are near 1e-31, so the tolerance is scaled to them; a fixed one such
    // as 1e-15 would accept zero.
    EXPECT_NEAR(gc::GAMMA_SERIES[41], -5.793070335782136e-32, 5e-7 * 5.8e-32);
    EXPECT_NEAR(gc::CORRECTION_SERIES[14], 1.276642195630063e-31, 5e-7 * 1.28e-31);
    // INITDS finds how many leading terms are enough for the given accuracy, here 23 of 42 and 6
    // of 15, so the remaining coefficients are not needed at this precision.
    EXPECT_EQ(INITDS(gc::GAMMA_SERIES, 42, static_cast<float>(0.1 * DOUBLE_MACHINE_CONSTANT(3))), 23);
    EXPECT_EQ(INITDS(gc::CORRECTION_SERIES, 15, static_cast<float>(DOUBLE_MACHINE_CONSTANT(3))), 6);

    // The Clenshaw sum equals the direct sum c1/2 + sum c_k T_(k-1)(t), also at t = 1.05.
    const std::vector<double> c = {0.8, -0.3, 0.25, 0.125, -0.0625, 0.01};
    for (double t : {-1.0, -0.4, 0.0, 0.3, 0.99, 1.05}) {
        double direct = 0.5 * c[0];
        // T_k(t) is cos(k acos t) within -1 to 1. Beyond 1 acos has no real value and the same
        // polynomial is cosh(k acosh t), which t = 1.05 needs.
        for (std::size_t k = 1; k < c.size(); ++k)
            direct += c[k] * (std::fabs(t) <= 1 ? std::cos(k * std::acos(t)) : std::cosh(k * std::acosh(t)));
        EXPECT_NEAR(DCSEVL(t, c, 6), direct, 1e-15) << t;
    }
}

TEST(Gamma, ErrorsEndTheRunWithTheirMessages) {
    struct Case {
        const char* call;
        std::function<void()> f;
        int number;
        std::string message;
    };
    const std::vector<double> three = {1.0, 2.0, 3.0};
    // Really holds 1001 values, so the limit of 1000 terms is what rejects the call and not the
    // size of the vector.
    std::vector<double> big(1001, 0.0);
    // The message shows which routine raised the error, not which was called: DLNGAM(-3) fails
    // inside DGAMMA and reports its text. Two arguments close to a negative integer, one on each
    // side of -10, expect slightly different wording because each branch has its own check.
    const std::vector<Case> cases = {
        {"DGAMMA(0)", [] { DGAMMA(0.0); }, 4, "DGAMMA  X IS 0"},
        {"DGAMMA(-3)", [] { DGAMMA(-3.0); }, 4, "DGAMMA  X IS A NEGATIVE INTEGER"},
        {"DGAMMA(-3.0000000001)", [] { DGAMMA(-3.0000000001); }, 1,
         "DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
        {"DGAMMA(-20.000000001)", [] { DGAMMA(-20.000000001); }, 1,
         "DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER"},
        {"DGAMMA(172)", [] { DGAMMA(172.0); }, 3, "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
        {"DGAMMA(-171.5)", [] { DGAMMA(-171.5); }, 2, "DGAMMA  X SO SMALL GAMMA UNDERFLOWS"},
        {"DLNGAM(-20)", [] { DLNGAM(-20.0); }, 1, "DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
        {"DLNGAM(-3)", [] { DLNGAM(-3.0); }, 4, "DGAMMA  X IS A NEGATIVE INTEGER"},
        {"DLNGAM(1e307)", [] { DLNGAM(1e307); }, 2, "DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS"},
        {"D9LGMC(5)", [] { D9LGMC(5.0); }, 1, "D9LGMC  X MUST BE GE 10"},
        {"DCSEVL(1.2)", [&] { DCSEVL(1.2, three, 3); }, 1, "DCSEVL  X OUTSIDE (-1,+1)"},
        {"DCSEVL n = 0", [&] { DCSEVL(0.5, three, 0); }, 2, "DCSEVL  NUMBER OF TERMS LE 0"},
        {"DCSEVL n = 1001", [&] { DCSEVL(0.5, big, 1001); }, 3, "DCSEVL  NUMBER OF TERMS GT 1000"},
        {"INITDS n = 0", [&] { INITDS(three, 0, 0.1f); }, 2, "INITDS  NUMBER OF COEFFICIENTS LT 1"},
        {"INITDS eta 0", [&] { INITDS(three, 3, 0.0f); }, 1, "INITDS  ETA MAY BE TOO SMALL"},
        {"DGAMIC(1, -1)", [] { DGAMIC(1.0, -1.0); }, 2, "DGAMIC  X IS NEGATIVE"},
        {"DGAMIC(0, 0)", [] { DGAMIC(0.0, 0.0); }, 3, "DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED"},
        {"D9LGIT(1, 2)", [] { D9LGIT(1.0, 2.0, 0.0); }, 2, "D9LGIT  X SHOULD BE GT 0.0 AND LE A"},
        {"D9GMIT x = 0", [] { D9GMIT(0.5, 0.0, 0.0, 1.0, 0.0); }, 1, "D9GMIT  X SHOULD BE GT 0"},
        {"D9GMIC(0.5, 1)", [] { D9GMIC(0.5, 1.0, 0.0); }, 2, "D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER"},
        {"D9GMIC(-1, 0)", [] { D9GMIC(-1.0, 0.0, 0.0); }, 3, "D9GMIC  X MUST BE GT ZERO"},
    };
    for (const Case& c : cases) {
        const ChildRun run = run_in_child(c.f);
        // Code 3 is the exit of SETERR, so a crash or a normal return would not pass here.
        EXPECT_EQ(run.exit_code, 3) << c.call;
        char head[32];
        // The number is set right in four columns, so 4 gives " ERROR    4 IN ".
        std::snprintf(head, sizeof head, " ERROR %4d IN ", c.number);
        const std::string body = "+" + std::string(14, ' ') + c.message + std::string(72 - c.message.size(), ' ');
        EXPECT_EQ(run.listing, (std::vector<std::string>{head, body})) << c.call;
    }
}
