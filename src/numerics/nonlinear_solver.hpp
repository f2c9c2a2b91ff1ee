#pragma once
// Solution of n nonlinear equations f(x) = 0 in n variables (n <= 20) by Powell's hybrid method:
// dogleg steps between the Newton step and steepest descent of the sum of squares, a Jacobian and
// its inverse formed once by forward differences and then kept current by Broyden updates, and n
// orthonormal search directions with ages that force occasional steps along old directions.
#include <functional>
#include <span>

// The caller's residuals: f(1..n) at x(1..n); it must not change x.
using Calfun = std::function<void(int n, std::span<const double> x, std::span<double> f)>;

// n: equations and variables, 1..20. x: start point in, solution or best point out. f: the
// residuals at the returned x. h (ld by n, by columns): the inverse Jacobian at the end. ds: step
// of the forward differences; smax: largest step; tolf: convergence when the sum of squares is at
// most tolf^2; kmax: most calls of calfun (>= 2). ip: above 0 asks for printing on the listing;
// on return it keeps its value on success, or is -1 (a stationary point of the sum of squares is
// predicted, or the Jacobian is singular), -2 (kmax calls), -3 (n + 4 calls failed to improve the
// residuals), -4 (no decrease even with a new Jacobian), -5 (n above 20, or arrays shorter than
// the sizes, or kmax < 2: nothing done, x unchanged). w: work of 2n^2 + 5n reals.
void DNS01A(int n, std::span<double> x, std::span<double> f, int ld, std::span<double> h, double ds, double smax,
            double tolf, int kmax, int& ip, std::span<double> w, const Calfun& CALFUN);
