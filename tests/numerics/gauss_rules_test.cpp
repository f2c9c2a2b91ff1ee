/*
 * Checks GAUSS_QUADRATURE_RULE against closed-form rules, Newton-refined Legendre zeros and exact
 * moments, then with prescribed end points and failing input. The tests get their rules through
 * rule(), which sizes the arrays, makes the call and returns nodes, weights and status together;
 * only the failure test also calls the routines directly, to see what they leave in its own
 * arrays. Closed forms go through expect_rule(), which compares entry by entry, so expected nodes
 * must be listed in ascending order. The moment checks rest on an n-point Gauss rule being exact
 * for polynomials up to degree 2n - 1.
 */
#include "numerics/gauss_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Rule {
    std::vector<double> t, w;
    // 99 is a value no test expects, so a call that leaves the status unset fails the check
    // against 0 or -1.
    int status = 99;
};

// The defaults give a plain rule without fixed nodes: nfix = 0 and two unused end values. The
// array b is work space of length n and is dropped on return. Since n is converted to an unsigned
// size, it must not be negative here.
Rule rule(int kind, int n, double alpha = 0.0, double beta = 0.0, int nfix = 0, std::vector<double> ends = {0.0, 0.0}) {
    Rule r;
    r.t.assign(static_cast<std::size_t>(n), 0.0);
    r.w.assign(static_cast<std::size_t>(n), 0.0);
    std::vector<double> b(static_cast<std::size_t>(n));
    GAUSS_QUADRATURE_RULE(kind, n, alpha, beta, nfix, ends, b, r.t, r.w, r.status);
    return r;
}

void expect_rule(const Rule& r, const std::vector<double>& t, const std::vector<double>& w, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the calling test. The size check has to come
    // before the loop, which indexes r.t and r.w by the length of t; w must be at least that long
    // too.
    ASSERT_EQ(r.status, 0) << what;
    ASSERT_EQ(r.t.size(), t.size()) << what;
    for (std::size_t j = 0; j < t.size(); ++j) {
        EXPECT_NEAR(r.t[j], t[j], 1e-14) << what << ", node " << j + 1;
        // The tolerance is absolute for weights up to 1 and relative above: a weight of pi is
        // allowed about 3.1e-14.
        EXPECT_NEAR(r.w[j], w[j], 1e-14 * std::max(1.0, w[j])) << what << ", weight " << j + 1;
    }
}

// P_n(t) and P_n'(t) by the three-term recurrence, in long double.
void legendre(int n, long double t, long double& p, long double& dp) {
    long double p0 = 1.0L, p1 = t;
    for (int k = 2; k <= n; ++k) {
        // For k = 2 this gives (3 t^2 - 1) / 2. After the loop p1 holds P_n and p0 holds P_(n-1),
        // which the derivative below needs.
        const long double p2 = ((2 * k - 1) * t * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    // The loop does not run for n = 0, and p1 would still be t.
    p = n == 0 ? 1.0L : p1;
    // Uses (t^2 - 1) P_n' = n (t P_n - P_(n-1)), so t must not be 1 or -1. For n = 1 it reduces to
    // (t^2 - 1) / (t^2 - 1) = 1.
    dp = n * (t * p1 - p0) / (t * t - 1.0L);
}

}  // namespace

TEST(GaussRules, ClosedForms) {
    const double pi = M_PI, sp = std::sqrt(M_PI), s2 = std::sqrt(2.0);
    expect_rule(rule(1, 1), {0.0}, {2.0}, "Legendre 1");
    expect_rule(rule(1, 2), {-1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, {1.0, 1.0}, "Legendre 2");
    expect_rule(rule(1, 3), {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, {5.0 / 9, 8.0 / 9, 5.0 / 9}, "Legendre 3");
    // Kind numbers outside 1 to 6 are expected to fall back to the Legendre rule with status 0.
    for (int kind : {0, 7, -4}) expect_rule(rule(kind, 3), rule(1, 3).t, rule(1, 3).w, "kind " + std::to_string(kind));
    for (int n : {1, 3, 8}) {
        std::vector<double> t1, w1, t3, w3;
        // Counting j down makes the cosines ascend, matching the node order of the rule: for n = 3
        // the first-kind nodes are cos(5 pi/6), 0 and cos(pi/6).
        for (int j = n; j >= 1; --j) {
            t1.push_back(std::cos((2 * j - 1) * pi / (2 * n)));
            w1.push_back(pi / n);
            const double th = j * pi / (n + 1);
            t3.push_back(std::cos(th));
            w3.push_back(pi / (n + 1) * std::sin(th) * std::sin(th));
        }
        expect_rule(rule(2, n), t1, w1, "Chebyshev first kind " + std::to_string(n));
        expect_rule(rule(3, n), t3, w3, "Chebyshev second kind " + std::to_string(n));
        // With alpha = beta = -1/2 the Jacobi weight (1-t)^alpha (1+t)^beta is 1/sqrt(1-t^2), the
        // Chebyshev weight of the first kind; with 1/2 it is sqrt(1-t^2), that of the second.
        expect_rule(rule(5, n, -0.5, -0.5), t1, w1, "Jacobi (-1/2, -1/2) " + std::to_string(n));
        expect_rule(rule(5, n, 0.5, 0.5), t3, w3, "Jacobi (1/2, 1/2) " + std::to_string(n));
    }
    expect_rule(rule(4, 3), {-std::sqrt(1.5), 0.0, std::sqrt(1.5)}, {sp / 6, 2 * sp / 3, sp / 6}, "Hermite 3");
    expect_rule(rule(6, 2), {2 - s2, 2 + s2}, {(2 + s2) / 4, (2 - s2) / 4}, "Laguerre 2");
    for (int n : {2, 3, 7}) expect_rule(rule(5, n), rule(1, n).t, rule(1, n).w, "Jacobi (0, 0) " + std::to_string(n));
    // One point of the Jacobi kind: the general a(n) would be 0/0 when alpha + beta = 0.
    expect_rule(rule(5, 1), {0.0}, {2.0}, "Jacobi (0, 0) 1");
    // The node is (beta - alpha) / (alpha + beta + 2) = -1/2, and the weight is the whole
    // integral, 2 B(3/2, 1/2) = pi.
    expect_rule(rule(5, 1, 0.5, -0.5), {-0.5}, {pi}, "Jacobi (1/2, -1/2) 1");
}

TEST(GaussRules, LegendreRulesOfTheSpectrumCode) {
    for (int n : {60, 120}) {
        const Rule r = rule(1, n);
        ASSERT_EQ(r.status, 0);
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            if (j > 0) {
                EXPECT_LT(r.t[uj - 1], r.t[uj]) << n << ": ascending";
            }
            EXPECT_NEAR(r.t[uj], -r.t[static_cast<std::size_t>(n - 1 - j)], 1e-14) << n << ": symmetric";
            // Newton's iteration on P_n from the node finds the zero it approximates.
            long double t = r.t[uj], p = 0, dp = 0;
            for (int it = 0; it < 5; ++it) {
                legendre(n, t, p, dp);
                t -= p / dp;
            }
            legendre(n, t, p, dp);
            EXPECT_NEAR(r.t[uj], static_cast<double>(t), 1e-13) << n << ": node " << j + 1;
            // The Gauss-Legendre weight 2 / ((1 - t^2) P_n'(t)^2). It needs dp at the refined t,
            // hence the extra legendre() call after the last Newton step.
            const double weight = static_cast<double>(2.0L / ((1.0L - t * t) * dp * dp));
            // The smallest weights of the 120-point rule come out of the eigenvector components
            // with a relative error of 1.6e-12 (the end weights of the 60-point rule 2e-13).
            EXPECT_NEAR(r.w[uj], weight, (n == 60 ? 1e-12 : 2e-12) * weight) << n << ": weight " << j + 1;
            sum += r.w[uj];
        }
        EXPECT_NEAR(sum, 2.0, 1e-13) << n;
        // Degree 2n - 1 is the highest the rule integrates exactly: 119 for 60 points, 239 for
        // 120. Odd powers cancel by symmetry.
        for (int k = 0; k <= 2 * n - 1; ++k) {
            double integral = 0.0;
            for (int j = 0; j < n; ++j)
                integral += r.w[static_cast<std::size_t>(j)] * std::pow(r.t[static_cast<std::size_t>(j)], k);
            EXPECT_NEAR(integral, k % 2 ? 0.0 : 2.0 / (k + 1), 1e-13) << n << ": x^" << k;
        }
    }
}

TEST(GaussRules, MomentsOfTheOtherKinds) {
    struct Kind {
        const char* name;
        int kind;
        double alpha, beta;
        double (*point)(double t, int k);  // the function integrated
        // Exact integral of point() times the weight function of the kind. The Jacobi entries
        // integrate (1+t)^k rather than t^k, because the power merges with (1+t)^beta and leaves a
        // single beta function.
        double (*moment)(int k, double alpha, double beta);
    };
    const Kind kinds[] = {
        {"Chebyshev first kind", 2, 0, 0, [](double t, int k) { return std::pow(t, k); },
         [](int k, double, double) { return k % 2 ? 0.0 : std::beta((k + 1) / 2.0, 0.5); }},
        {"Chebyshev second kind", 3, 0, 0, [](double t, int k) { return std::pow(t, k); },
         [](int k, double, double) { return k % 2 ? 0.0 : std::beta((k + 1) / 2.0, 1.5); }},
        {"Hermite", 4, 0, 0, [](double t, int k) { return std::pow(t, k); },
         [](int k, double, double) { return k % 2 ? 0.0 : std::tgamma((k + 1) / 2.0); }},
        {"Laguerre", 6, 0.7, 0, [](double t, int k) { return std::pow(t, k); },
         [](int k, double a, double) { return std::tgamma(k + a + 1); }},
        {"Jacobi", 5, 0.5, -0.3, [](double t, int k) { return std::pow(1 + t, k); },
         [](int k, double a, double b) { return std::pow(2.0, a + b + k + 1) * std::beta(a + 1, b + k + 1); }},
        {"Jacobi, negative", 5, -0.6, 1.7, [](double t, int k) { return std::pow(1 + t, k); },
         [](int k, double a, double b) { return std::pow(2.0, a + b + k + 1) * std::beta(a + 1, b + k + 1); }},
    };
    for (const Kind& kd : kinds)
        for (int n : {1, 4, 9}) {
            const Rule r = rule(kd.kind, n, kd.alpha, kd.beta);
            ASSERT_EQ(r.status, 0) << kd.name;
            for (int k = 0; k <= 2 * n - 1; ++k) {
                double integral = 0.0, scale = 0.0;
                for (int j = 0; j < n; ++j) {
                    const double term = r.w[static_cast<std::size_t>(j)] * kd.point(r.t[static_cast<std::size_t>(j)], k);
                    integral += term;
                    // The sum of magnitudes sets the tolerance, because odd moments cancel to 0
                    // and the Laguerre moments grow like a factorial; neither suits a fixed bound.
                    scale += std::fabs(term);
                }
                EXPECT_NEAR(integral, kd.moment(k, kd.alpha, kd.beta), 1e-13 * scale)
                    << kd.name << ", n = " << n << ", k = " << k;
            }
        }
}

TEST(GaussRules, PrescribedEndPoints) {
    // nfix = 2 fixes both end values as nodes, while nfix = 1 uses only the first. Radau 2 can be
    // checked by hand: 0.5 (-1) + 1.5 / 3 = 0 and 0.5 + 1.5 / 9 = 2/3, the integrals of t and t^2.
    expect_rule(rule(1, 3, 0, 0, 2, {-1.0, 1.0}), {-1.0, 0.0, 1.0}, {1.0 / 3, 4.0 / 3, 1.0 / 3}, "Lobatto 3");
    expect_rule(rule(1, 2, 0, 0, 1, {-1.0, 0.0}), {-1.0, 1.0 / 3}, {0.5, 1.5}, "Radau 2");
    expect_rule(rule(1, 2, 0, 0, 3, {-1.0, 0.0}), {-1.0, 1.0 / 3}, {0.5, 1.5}, "nfix 3 acts as 1");
    // Lobatto with 5 points: nodes 0, +-sqrt(3/7), +-1; weights 32/45, 49/90, 1/10.
    const double r37 = std::sqrt(3.0 / 7.0);
    expect_rule(rule(1, 5, 0, 0, 2, {-1.0, 1.0}), {-1, -r37, 0, r37, 1}, {0.1, 49.0 / 90, 32.0 / 45, 49.0 / 90, 0.1},
                "Lobatto 5");
    expect_rule(rule(1, 1, 0, 0, 1, {-1.0, 0.0}), {-1.0}, {2.0}, "one point at the end");
}

TEST(GaussRules, FailuresAreReported) {
    // A NaN end point: no eigenvalue converges.
    const Rule nan_end = rule(1, 4, 0, 0, 1, {std::nan(""), 0.0});
    EXPECT_EQ(nan_end.status, -1);

    std::vector<double> d = {1.0, std::nan(""), 3.0}, e = {0.5, 0.5, 0.0}, z = {1.0, 0.0, 0.0};
    // Starting from 0 means a positive value can only come from the call.
    int err = 0;
    TRIDIAGONAL_QL_EIGEN(3, d, e, z, err);
    EXPECT_GT(err, 0);

    // n < 1, or arrays shorter than n: nothing written.
    std::vector<double> b(3, 7.0), t(3, 7.0), w(2, 7.0);
    const std::vector<double> ends = {0.0, 0.0};
    int status = 99;
    // Here w holds two values for n = 3, so the call has to be refused before it writes to b or t,
    // although both are long enough.
    GAUSS_QUADRATURE_RULE(1, 3, 0, 0, 0, ends, b, t, w, status);
    EXPECT_EQ(status, -1);
    GAUSS_QUADRATURE_RULE(1, 0, 0, 0, 0, ends, b, t, w, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t, std::vector<double>(3, 7.0));
    EXPECT_EQ(w, std::vector<double>(2, 7.0));
    EXPECT_EQ(b, std::vector<double>(3, 7.0));
}
