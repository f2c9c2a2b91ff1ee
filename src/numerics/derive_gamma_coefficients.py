#!/usr/bin/env python3
"""Derive the two Chebyshev series of the double-precision gamma function.

Gamma series: gamma(1 + y) - 0.9375 for 0 <= y < 1, in t = 2y - 1 (42 coefficients).
Correction series: x c(x), with c(x) = ln gamma(x) - (ln sqrt(2 pi) + (x - 0.5) ln x - x) the
correction of Stirling's formula, for x >= 10, in t = 2 (10/x)^2 - 1 (15 coefficients).

Both are in the convention of the Clenshaw evaluation used by the library, whose value is
c1/2 + c2 T1(t) + c3 T2(t) + ...: the discrete Chebyshev projection
    c_(k+1) = (2/N) sum_j f(cos theta_j) cos(k theta_j),  theta_j = pi (j + 1/2) / N,
at N Chebyshev points, evaluated with 60 significant digits and rounded to double.

Run:  python3 derive_gamma_coefficients.py      (needs mpmath; takes seconds)
It prints the largest difference between each truncated series and its function over the range,
and the C++ tables of gamma_coefficients.hpp.
"""
import mpmath as mp

mp.mp.dps = 60
N = 400


def projection(f, count):
    thetas = [mp.pi * (j + mp.mpf(1) / 2) / N for j in range(N)]
    values = [f(mp.cos(th)) for th in thetas]
    return [2 * sum(v * mp.cos(k * th) for v, th in zip(values, thetas)) / N for k in range(count)]


def clenshaw(c, t):
    b0 = b1 = b2 = mp.mpf(0)
    for a in reversed(c):
        b2, b1 = b1, b0
        b0 = 2 * t * b1 - b2 + a
    return (b0 - b2) / 2


def gamma_series(t):
    return mp.gamma(1 + (t + 1) / 2) - mp.mpf("0.9375")


def correction_series(t):
    x = 10 / mp.sqrt((t + 1) / 2)
    return x * (mp.loggamma(x) - (mp.log(2 * mp.pi) / 2 + (x - mp.mpf("0.5")) * mp.log(x) - x))


def largest_error(f, c):
    ts = [mp.cos(mp.pi * k / 500) for k in range(1, 500)]
    return max(abs(clenshaw([mp.mpf(float(a)) for a in c], t) - f(t)) for t in ts)


def table(name, c):
    lines = ["constexpr double %s[%d] = {" % (name, len(c))]
    for a in c:
        lines.append("    %s," % repr(float(a)))
    lines.append("};")
    return "\n".join(lines)


def main():
    gam = projection(gamma_series, 42)
    cor = projection(correction_series, 15)
    print("gamma series: largest error %s" % mp.nstr(largest_error(gamma_series, gam), 3))
    print("correction series: largest error %s" % mp.nstr(largest_error(correction_series, cor), 3))
    print(table("GAMMA_SERIES", gam))
    print(table("CORRECTION_SERIES", cor))


if __name__ == "__main__":
    main()
