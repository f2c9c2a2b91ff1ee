/*
 * Runs DNS01A on small systems whose zeros, or lack of them, can be worked out by hand, and checks
 * the returned point, residuals, `ip`, evaluation count and listing. Checks of numbers mostly use
 * `solve`, which calls the solver in this process and counts the evaluations through a wrapper.
 * Where the listing matters, `solve_in_child` runs that same `solve` in a child process and
 * rebuilds the outcome from text. `ip` carries data both ways: a run that converges hands it back
 * as it was given, a failed one replaces it by a negative code.
 */
#include "numerics/nonlinear_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "child_run.hpp"

namespace {

// The settings of the wave-theory set-up.
constexpr double DS = 1e-5, SMAX = 1000.0, TOLF = 1e-5;
// Large enough that no case stops on it by intent; the call-limit case passes 3 instead.
constexpr int KMAX = 1000;

// `h` is filled only by `solve` and `listing` only by `solve_in_child`, so each stays empty on the
// other route.
struct Outcome {
    int ip = 0, calls = 0;
    std::vector<double> x, f, h;
    std::vector<std::string> listing;
};

using Residuals = std::function<void(std::span<const double> x, std::span<double> f)>;

// `x` is taken by value because the solver moves it in place: the caller's start point stays as it
// was, and the end point is copied into the outcome.
Outcome solve(int n, std::vector<double> x, const Residuals& residuals, int ip = 0, int kmax = KMAX) {
    Outcome o;
    o.ip = ip;
    o.f.assign(static_cast<std::size_t>(n), 0.0);
    o.h.assign(static_cast<std::size_t>(n * n), 0.0);
    // The work array has exactly the length the solver asks for: n = 2 gives 2*4 + 5*2 = 18, and
    // 17 is refused in the last test.
    std::vector<double> w(static_cast<std::size_t>(2 * n * n + 5 * n));
    DNS01A(n, x, o.f, n, o.h, DS, SMAX, TOLF, kmax, o.ip, w,
           [&](int, std::span<const double> xx, std::span<double> ff) {
               // Counting in the wrapper includes the evaluations spent on Jacobian columns, not
               // just those at trial points.
               ++o.calls;
               residuals(xx, ff);
           });
    o.x = x;
    return o;
}

// The same call in a child process, to see the listing it writes; the outcome comes back through
// standard error as exact hexadecimal numbers.
Outcome solve_in_child(int n, const std::vector<double>& x0, const Residuals& residuals, int ip = 0,
                       int kmax = KMAX) {
    // The lambda runs in the child, so nothing it assigns reaches this process. Only the text on
    // standard error, the listing and the exit code come back.
    const ChildRun run = run_in_child([&] {
        const Outcome o = solve(n, x0, residuals, ip, kmax);
        std::fprintf(stderr, "%d %d", o.ip, o.calls);
        for (double v : o.x) std::fprintf(stderr, " %a", v);
        for (double v : o.f) std::fprintf(stderr, " %a", v);
        std::fprintf(stderr, "\n");
    });
    Outcome o;
    EXPECT_EQ(run.exit_code, 0);
    if (run.error_text.empty()) return o;
    std::istringstream in(run.error_text.front());
    in >> o.ip >> o.calls;
    // The child wrote n values of x and then n of f, so for n = 2 the indices 0 and 1 go to x, 2
    // and 3 to f. Each is read as a word and converted by strtod, because stream extraction into a
    // double does not reliably accept hexadecimal floating-point text.
    for (int i = 0; i < 2 * n; ++i) {
        std::string v;
        in >> v;
        (i < n ? o.x : o.f).push_back(std::strtod(v.c_str(), nullptr));
    }
    o.listing = run.listing;
    return o;
}

double sum_of_squares(const std::vector<double>& f) {
    double s = 0.0;
    for (double v : f) s += v * v;
    return s;
}

// An error message is preceded by three blank records when no progress reports were asked for
// (`ip` = 0).
const std::vector<std::string> THREE_EMPTY = {"", "", ""};

std::vector<std::string> failure_listing(const std::string& message) {
    std::vector<std::string> records = THREE_EMPTY;
    records.push_back(message);
    return records;
}

// (2 1 0; 1 3 1; 0 1 4) x = (1, 2, 3).
void linear3(std::span<const double> x, std::span<double> f) {
    // The zero is (1/3, 1/3, 2/3): 2/3 + 1/3 - 1 = 0, 1/3 + 1 + 2/3 - 2 = 0 and 1/3 + 8/3 - 3 = 0.
    f[0] = 2 * x[0] + x[1] - 1;
    f[1] = x[0] + 3 * x[1] + x[2] - 2;
    f[2] = x[1] + 4 * x[2] - 3;
}

}  // namespace

TEST(NonlinearSolver, SolvesTheSystemsOfTheWaveSetUp) {
    struct Case {
        const char* name;
        std::vector<double> x0, root;
        Residuals residuals;
        int ip;
    };
    // On the line x0 = x1 the circle gives 2 x0^2 = 4, so both coordinates are sqrt(2); the start
    // (1, 0.5) lies on the side of the positive zero.
    const double r2 = std::sqrt(2.0);
    const std::vector<Case> cases = {
        {"circle and line", {1, 0.5}, {r2, r2},
         [](auto x, auto f) {
             f[0] = x[0] * x[0] + x[1] * x[1] - 4;
             f[1] = x[0] - x[1];
         },
         0},
        {"Rosenbrock", {-1.2, 1}, {1, 1},
         [](auto x, auto f) {
             f[0] = 10 * (x[1] - x[0] * x[0]);
             f[1] = 1 - x[0];
         },
         -7},
        {"linear", {0, 0, 0}, {1.0 / 3, 1.0 / 3, 2.0 / 3}, linear3, 0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.x0.size());
        const Outcome o = solve(n, c.x0, c.residuals, c.ip);
        // Success leaves `ip` unchanged even when it came in negative, as the -7 of the Rosenbrock
        // case shows. The sign alone therefore tells a failure only if the caller passed a value
        // that was not negative.
        EXPECT_EQ(o.ip, c.ip) << c.name;
        EXPECT_LE(sum_of_squares(o.f), TOLF * TOLF) << c.name;
        for (int i = 0; i < n; ++i) EXPECT_NEAR(o.x[static_cast<std::size_t>(i)], c.root[static_cast<std::size_t>(i)], 1e-4) << c.name;
        // f is exactly what the residuals give at the returned x.
        std::vector<double> again(static_cast<std::size_t>(n));
        c.residuals(o.x, again);
        // Exact equality is meant: it fails if the solver returns the residuals of one trial point
        // together with the x of another.
        EXPECT_EQ(o.f, again) << c.name;
    }
    // For the linear system the inverse Jacobian is the exact inverse.
    const Outcome o = solve(3, {0, 0, 0}, linear3);
    // The determinant is 2*(3*4 - 1*1) - 1*(1*4 - 0) = 18, and the first entry is the cofactor 3*4
    // - 1*1 = 11 over 18. The matrix is symmetric, so its inverse reads the same by rows and by
    // columns.
    const std::vector<double> inverse = {11.0 / 18, -4.0 / 18, 1.0 / 18, -4.0 / 18, 8.0 / 18,
                                         -2.0 / 18, 1.0 / 18,  -2.0 / 18, 5.0 / 18};  // by columns
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(o.h[i], inverse[i], 1e-6) << i;
}

TEST(NonlinearSolver, StartPointThatConvergesReturnsAfterOneCall) {
    const Outcome o = solve(2, {std::sqrt(2.0), std::sqrt(2.0)}, [](auto x, auto f) {
        f[0] = x[0] * x[0] + x[1] * x[1] - 4;
        f[1] = x[0] - x[1];
    }, 3);
    // One call means that convergence is tested on the first evaluation, before the two further
    // calls a first Jacobian for n = 2 would take. Rounding leaves a residual of about 1e-15 here,
    // far below TOLF.
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.ip, 3);
}

TEST(NonlinearSolver, FailureCodes) {
    // No zero: the best point, near the minimum of the sum of squares.
    const Outcome none = solve_in_child(1, {1.0}, [](auto x, auto f) { f[0] = x[0] * x[0] + 1; });
    EXPECT_EQ(none.ip, -1);
    EXPECT_NEAR(none.x[0], 0.0, 1e-3);
    EXPECT_NEAR(none.f[0], 1.0, 1e-6);
    EXPECT_EQ(none.listing,
              failure_listing("     ERROR RETURN FROM DNS01A BECAUSE A NEARBY STATIONARY POINT OF F(X) IS PREDICTED"));

    // A Jacobian column exactly zero: singular after the n + 1 calls of the first Jacobian.
    const Outcome singular = solve_in_child(2, {1.0, 1.0}, [](auto x, auto f) {
        // x[1] appears in neither residual, which makes the second column zero. The three calls
        // are one at the start and one per column; x stays at the start, where f = (1 - 3, 1 + 1)
        // = (-2, 2).
        f[0] = x[0] - 3;
        f[1] = x[0] + 1;
    }, 1);
    EXPECT_EQ(singular.ip, -1);
    EXPECT_EQ(singular.calls, 3);
    EXPECT_EQ(singular.x, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(singular.f, (std::vector<double>{-2.0, 2.0}));
    // With `ip` = 1 progress reports come before the message, so only the last record is compared.
    // The size check also keeps `back()` from being used on an empty listing.
    ASSERT_GE(singular.listing.size(), 4u);
    EXPECT_EQ(singular.listing.back(),
              "     ERROR RETURN FROM DNS01A BECAUSE A NEARBY STATIONARY POINT OF F(X) IS PREDICTED");

    // The call limit, reached at the second Jacobian column.
    const Outcome limit = solve_in_child(2, {1.0, 1.0}, [](auto x, auto f) {
        f[0] = x[0] - 3;
        f[1] = x[1] + 1;
    }, 0, 3);
    EXPECT_EQ(limit.ip, -2);
    // Call 1 is the start point, call 2 the first column and call 3 the second, so the limit of 3
    // is used up before a step can be taken.
    EXPECT_EQ(limit.calls, 3);
    EXPECT_EQ(limit.listing,
              failure_listing("     ERROR RETURN FROM DNS01A BECAUSE THERE HAVE BEEN    3 CALLS OF CALFUN"));

    // A jump across zero: no step improves the residuals.
    const Outcome jump = solve_in_child(1, {0.5}, [](auto x, auto f) { f[0] = x[0] > 0 ? x[0] + 1 : x[0] - 1; });
    // |f| is at least 1 everywhere, and the slope is 1 on both sides. From x = 0.5, where f = 1.5,
    // a Newton step leads to x = -1, where f = -2 is worse.
    EXPECT_EQ(jump.ip, -3);
    EXPECT_EQ(jump.listing, failure_listing(
                                "     ERROR RETURN FROM DNS01A BECAUSE    5 CALLS OF CALFUN FAILED TO IMPROVE THE RESIDUALS"));

    // Freudenstein and Roth: a local minimum of the sum of squares that is no zero.
    const Outcome fr = solve(2, {0.5, -2.0}, [](auto x, auto f) {
        // The true zero is (5, 4): -13 + 5 + (1*4 - 2)*4 = 0 and -29 + 5 + (5*4 - 14)*4 = 0. From
        // this start the search settles in the other valley, so only the sign of `ip` is checked,
        // together with the known local minimum.
        f[0] = -13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1];
        f[1] = -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1];
    });
    EXPECT_LT(fr.ip, 0);
    EXPECT_NEAR(fr.x[0], 11.4128, 1e-2);
    EXPECT_NEAR(fr.x[1], -0.89681, 1e-3);
    EXPECT_NEAR(sum_of_squares(fr.f), 48.9843, 1e-2);
}

TEST(NonlinearSolver, PrintsReportsOnTheListing) {
    const Outcome at_once = solve_in_child(1, {2.0}, [](auto x, auto f) { f[0] = x[0] - 2; }, 1);
    EXPECT_EQ(at_once.ip, 1);
    EXPECT_EQ(at_once.listing, (std::vector<std::string>{
                                   "1", "", "", "",
                                   "     THE FINAL SOLUTION CALCULATED BY DNS01A REQUIRED    1 CALLS OF CALFUN, AND IS",
                                   "", "", "    I       X(I)            F(I)", "",
                                   "    1   0.20000000E+01   0.00000000E+00", "",
                                   "     THE SUM OF SQUARES IS   0.00000000E+00"}));

    // One progress report per evaluation before the final one.
    const Outcome steps = solve_in_child(1, {3.0}, [](auto x, auto f) { f[0] = x[0] - 2; }, 1);
    ASSERT_GT(steps.calls, 1);
    int progress = 0, final_reports = 0;
    for (const std::string& r : steps.listing) {
        // `rfind` with position 0 can match only at the start of the record, so this is a prefix
        // test; its result adds 0 or 1.
        progress += r.rfind("     AT THE", 0) == 0;
        final_reports += r.rfind("     THE FINAL SOLUTION", 0) == 0;
    }
    // The last evaluation appears in the final report instead of a progress report, hence one
    // fewer than the calls.
    EXPECT_EQ(progress, steps.calls - 1);
    EXPECT_EQ(final_reports, 1);
    // The 13 records compared next are the whole report of the first call; without this check a
    // shorter listing would be read past its end.
    ASSERT_GE(steps.listing.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(steps.listing.begin(), steps.listing.begin() + 13),
              (std::vector<std::string>{"1", "", "", "", "     AT THE    1 TH CALL OF CALFUN WE HAVE", "", "",
                                        "    I       X(I)            F(I)", "", "    1   0.30000000E+01   0.10000000E+01",
                                        "", "     THE SUM OF SQUARES IS   0.10000000E+01", ""}));
}

// A refused call must set `ip` to -5, evaluate nothing, leave x alone and write one record. Each
// case breaks one condition only: the n = 21 case still gets its full 2*441 + 105 = 987 work
// values.
TEST(NonlinearSolver, RefusesWhatItCannotHold) {
    struct Case {
        const char* name;
        int n, kmax;
        std::size_t w_size;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"n = 21", 21, KMAX, 2 * 21 * 21 + 5 * 21, " (DNS01A) N=        21 IS TOO LARGE"},
        {"kmax = 1", 2, 1, 18, " *** ERROR: DNS01A: KMAX = 1 is less than 2"},
        {"short work array", 2, KMAX, 17, " *** ERROR: DNS01A: w needs 18 values, holds 17"},
    };
    for (const Case& c : cases) {
        const ChildRun run = run_in_child([&] {
            const auto n = static_cast<std::size_t>(c.n);
            std::vector<double> x(n, 0.25), f(n), h(n * n), w(c.w_size);
            // `ip` starts at 1, so the -5 checked below can only come from the call.
            int ip = 1, calls = 0;
            DNS01A(c.n, x, f, c.n, h, DS, SMAX, TOLF, c.kmax, ip, w, [&](int, auto, auto) { ++calls; });
            const bool ok = ip == -5 && calls == 0 && x == std::vector<double>(n, 0.25);
            // The vectors and counters live in the child, so the verdict is formed there and
            // passed on as the exit code: 0 when everything held, 9 otherwise.
            numerics_exit_run(ok ? 0 : 9);
        });
        EXPECT_EQ(run.exit_code, 0) << c.name;
        EXPECT_EQ(run.listing, std::vector<std::string>{c.record}) << c.name;
    }
}
