#pragma once
// Zero of a function of one variable inside a bracket, by Brent's method.
#include <functional>

// Returns a zero of f in [x1, x2], where f(x1) and f(x2) have opposite signs or one is 0; tol is the
// wanted length of the final interval of uncertainty. f is called once for each end and once per
// iteration. status: 0 success; -1 with a NaN result when the end values are non-zero and of one
// sign, when f returns a value that is not finite, or after 1000 calls of f.
double FIND_ROOT_BRENT(double x1, double x2, const std::function<double(double&)>& f, double tol, int& status);
