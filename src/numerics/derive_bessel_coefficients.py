#!/usr/bin/env python3
"""Derive the coefficients of the single-precision Bessel approximations of orders 0 and 1.

Below |x| = 8 each function is a ratio of polynomials in y = x^2 whose constant terms are fixed:
    J0        = P(y) / Q(y)                     degrees 5 / 5
    J1        = x P(y) / Q(y)                   degrees 5 / 5
    Y0        = P(y) / Q(y) + (2/pi) J0 ln x    degrees 5 / 5
    Y1        = x P(y) / Q(y) + (2/pi) (J1 ln x - 1/x)   degrees 5 / 6
From |x| = 8 on, with z = 8/|x|, y = z^2 and the phase chi = |x| - (2n + 1) pi/4,
    J_n = sqrt(2 / (pi |x|)) (P_n(y) cos chi - z Q_n(y) sin chi)
    Y_n = sqrt(2 / (pi x))   (P_n(y) sin chi + z Q_n(y) cos chi)
with P_n, Q_n polynomials of degree 4 whose constant terms are fixed.

The rational forms are fitted to high-precision values (mpmath) by linearised least squares
(Loeb's iteration: the residual P - f Q divided by the previous Q) with Lawson's reweighting
towards the minimax fit. The polynomials P_n and Q_n are the economised form of Hankel's
asymptotic expansions: near-minimax polynomials fitted to the functions P(n, x) and Q(n, x) the
expansions describe, evaluated exactly from J_n and Y_n (the expansion itself diverges and, cut
at its smallest term, is good to only about exp(-2x) near x = 8). The smooth part of Y0 and Y1 is
fitted with the exact 2/pi: the code's 0.63661975 differs from it by 2.6e-8, which would give the
fitted target of Y1 a 1/x^2 singularity that no rational function in y can follow.

Run:  python3 derive_bessel_coefficients.py      (needs mpmath; takes a minute)
It prints the largest error of every branch over its range, in the function's own value, and the
C++ tables of bessel_coefficients.hpp.
"""
import mpmath as mp

mp.mp.dps = 60
TWO_OVER_PI = 2 / mp.pi


def cheb_nodes(a, b, count):
    return [(a + b) / 2 + (b - a) / 2 * mp.cos(mp.pi * (2 * k + 1) / (2 * count)) for k in range(count)]


def solve_weighted(rows, rhs, weights):
    """Least squares by normal equations in high precision."""
    m = len(rows[0])
    ata = mp.matrix(m, m)
    atb = mp.matrix(m, 1)
    for r, b, w in zip(rows, rhs, weights):
        w2 = w * w
        for i in range(m):
            atb[i] += w2 * r[i] * b
            for j in range(m):
                ata[i, j] += w2 * r[i] * r[j]
    return mp.lu_solve(ata, atb)


def polyval(c, y):
    s = mp.mpf(0)
    for a in reversed(c):
        s = s * y + a
    return s


def fit_rational(ys, targets, scales, p0, q0, dp, dq, iterations=60):
    """P(y)/Q(y) with P(0) = p0, Q(0) = q0, minimising max |scale (P/Q - target)|."""
    n = len(ys)
    lawson = [mp.mpf(1) / n] * n
    qprev = [mp.mpf(q0)] * n
    best = None
    for _ in range(iterations):
        rows, rhs, weights = [], [], []
        for i, (y, f, s) in enumerate(zip(ys, targets, scales)):
            rows.append([y ** k for k in range(1, dp + 1)] + [-f * y ** k for k in range(1, dq + 1)])
            rhs.append(f * q0 - p0)
            weights.append(s * mp.sqrt(lawson[i]) / qprev[i])
        c = solve_weighted(rows, rhs, weights)
        p = [mp.mpf(p0)] + [c[k] for k in range(dp)]
        q = [mp.mpf(q0)] + [c[dp + k] for k in range(dq)]
        errs = [s * (polyval(p, y) / polyval(q, y) - f) for y, f, s in zip(ys, targets, scales)]
        emax = max(abs(e) for e in errs)
        if best is None or emax < best[0]:
            best = (emax, p, q)
        qprev = [polyval(q, y) for y in ys]
        lawson = [w * abs(e) for w, e in zip(lawson, errs)]
        total = sum(lawson)
        lawson = [w / total for w in lawson]
    return best


def fit_polynomial(ys, targets, scales, c0, degree, iterations=80):
    n = len(ys)
    lawson = [mp.mpf(1) / n] * n
    best = None
    for _ in range(iterations):
        rows = [[y ** k for k in range(1, degree + 1)] for y in ys]
        rhs = [f - c0 for f in targets]
        weights = [s * mp.sqrt(w) for s, w in zip(scales, lawson)]
        c = solve_weighted(rows, rhs, weights)
        p = [mp.mpf(c0)] + [c[k] for k in range(degree)]
        errs = [s * (polyval(p, y) - f) for y, f, s in zip(ys, targets, scales)]
        emax = max(abs(e) for e in errs)
        if best is None or emax < best[0]:
            best = (emax, p)
        lawson = [w * abs(e) for w, e in zip(lawson, errs)]
        total = sum(lawson)
        lawson = [w / total for w in lawson]
    return best


def small_argument_fits():
    xs = [mp.sqrt(y) for y in cheb_nodes(mp.mpf(0), mp.mpf(64), 240)]
    ys = [x * x for x in xs]
    one = [mp.mpf(1)] * len(xs)
    results = {}
    # J0: error of J0 itself.
    results["J0"] = fit_rational(ys, [mp.besselj(0, x) for x in xs], one,
                                 57568490574.0, 57568490411.0, 5, 5)
    # J1 = x R: the error of J1 is x times that of R.
    results["J1"] = fit_rational(ys, [mp.besselj(1, x) / x for x in xs], xs,
                                 72362614232.0, 144725228442.0, 5, 5)
    results["Y0"] = fit_rational(ys, [mp.bessely(0, x) - TWO_OVER_PI * mp.besselj(0, x) * mp.log(x) for x in xs],
                                 one, -2957821389.0, 40076544269.0, 5, 5)
    results["Y1"] = fit_rational(
        ys, [(mp.bessely(1, x) - TWO_OVER_PI * (mp.besselj(1, x) * mp.log(x) - 1 / x)) / x for x in xs],
        xs, -4.900604943e12, 2.49958057e13, 5, 6)
    return results


def large_argument_fits():
    ys = cheb_nodes(mp.mpf(0), mp.mpf(1), 160)
    results = {}
    for order, p0, q0 in ((0, 1.0, -0.01562499995), (1, 1.0, 0.04687499995)):
        ps, qs, zscale, amp = [], [], [], []
        for y in ys:
            z = mp.sqrt(y)
            x = 8 / z
            chi = x - (2 * order + 1) * mp.pi / 4
            a = mp.sqrt(mp.pi * x / 2)
            j, yv = mp.besselj(order, x), mp.bessely(order, x)
            ps.append(a * (j * mp.cos(chi) + yv * mp.sin(chi)))
            qs.append(a * (-j * mp.sin(chi) + yv * mp.cos(chi)) / z)
            amp.append(mp.sqrt(2 / (mp.pi * x)))
            zscale.append(z * mp.sqrt(2 / (mp.pi * x)))
        results["P%d" % order] = fit_polynomial(ys, ps, amp, p0, 4)
        results["Q%d" % order] = fit_polynomial(ys, qs, zscale, q0, 4)
    return results


def cxx(values):
    return ", ".join(mp.nstr(v, 17, min_fixed=-1, max_fixed=-1) for v in values)


def main():
    small = small_argument_fits()
    large = large_argument_fits()
    print("largest error of each branch, in the value of the function:")
    for name, fit in list(small.items()) + list(large.items()):
        print("  %-3s %s" % (name, mp.nstr(fit[0], 3)))
    print()
    for name in ("J0", "J1", "Y0", "Y1"):
        _, p, q = small[name]
        print("// %s, |x| < 8" % name)
        print("constexpr double %s_P[] = {%s};" % (name, cxx(p)))
        print("constexpr double %s_Q[] = {%s};" % (name, cxx(q)))
    for name in ("P0", "Q0", "P1", "Q1"):
        _, p = large[name]
        print("constexpr double %s[] = {%s};" % (name, cxx(p)))


if __name__ == "__main__":
    main()
