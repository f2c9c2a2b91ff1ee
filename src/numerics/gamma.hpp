#pragma once
// The double-precision gamma function, the logarithm of its absolute value with its sign, and
// their building blocks: the correction of Stirling's formula, Chebyshev series and their length,
// and the argument limits of the gamma function. Misuse and loss of accuracy are reported through
// SETERR with a message that starts with the routine's name, and end the run.
#include <span>

double DGAMMA(double x);
// ln |gamma(x)|.
double DLNGAM(double x);
// lg = DLNGAM(x); sign = +1 or -1, the sign of gamma(x).
void LOG_GAMMA_WITH_SIGN(double x, double& lg, double& sign);
// c(x), x >= 10: ln gamma(x) = ln sqrt(2 pi) + (x - 0.5) ln x - x + c(x).
double D9LGMC(double x);
// The n-term Chebyshev series a at x (value a(1)/2 + a(2) T1(x) + ...), |x| <= 1.1.
double DCSEVL(double x, std::span<const double> a, int n);
// The number of terms of the series a (n coefficients) for accuracy eta.
int INITDS(std::span<const double> a, int n, float eta);
// The smallest and largest arguments of DGAMMA that neither underflow nor overflow.
void D9GAML(double& xmin, double& xmax);
