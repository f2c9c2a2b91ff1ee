/*
 * Solves n nonlinear equations F(x) = 0 by steps between steepest descent and Newton's, held
 * within a trust radius. The loop runs through the phases of Next: a call of the user's function
 * is followed, according to state, by filling the Jacobian J, correcting J and its inverse H
 * together, or a short step along a stored direction, and then by the choice of a new step. The
 * best point is kept in xb and fb, while x and f carry the point being evaluated.
 */
#include "numerics/nonlinear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "numerics/dense_solver.hpp"
#include "numerics/numerics_output.hpp"
#include "platform/fortran_io.hpp"

namespace {

constexpr int MAX_N = 20;  // the inversion's pivot and work vectors hold 20 entries
using Small = std::array<double, MAX_N>;

// The work array's blocks, 1-based: J row by row, xb, fb, p, q, ages, and the directions.
struct Work {
    // For n = 3, J fills w[0..8], the five blocks w[9..23] and the directions w[24..32]: 33
    // entries, which is 2 n n + 5 n.
    std::span<double> w;
    int n;
    double& J(int i, int j) const { return w[static_cast<std::size_t>((i - 1) * n + j - 1)]; }
    double& block(int b, int i) const { return w[static_cast<std::size_t>(n * n + (b - 2) * n + i - 1)]; }
    double& xb(int i) const { return block(2, i); }
    double& fb(int i) const { return block(3, i); }
    // Serves in turn as scratch while the directions are turned, as the predicted residuals of a
    // trial and as the misfit of J in an update; each use overwrites the last.
    double& p(int i) const { return block(4, i); }
    double& q(int i) const { return block(5, i); }
    double& age(int k) const { return block(6, k); }
    // Component i of direction k.
    double& D(int k, int i) const { return w[static_cast<std::size_t>(n * n + 5 * n + (k - 1) * n + i - 1)]; }
};

void print_table_and_sum(int n, std::span<const double> x, std::span<const double> f, double s) {
    fio::write(6, "(//4X,'I',7X,'X(I)',12X,'F(I)'/)");
    for (int i = 1; i <= n; ++i)
        fio::write(6, "(I5,2E17.8)", i, x[static_cast<std::size_t>(i - 1)], f[static_cast<std::size_t>(i - 1)]);
    fio::write(6, "(/5X,'THE SUM OF SQUARES IS',E17.8)", s);
}

// The sizes a call needs; on a mismatch a message on the listing and false.
bool arguments_fit(int n, std::span<double> x, std::span<double> f, int ld, std::span<double> h, int kmax,
                   std::span<double> w) {
    auto error = [](const std::string& text) {
        numerics_write_record(" *** ERROR: DNS01A: " + text);
        return false;
    };
    if (n < 1) return error("N = " + std::to_string(n) + " is less than 1");
    if (ld < n) return error("leading dimension " + std::to_string(ld) + " is less than N = " + std::to_string(n));
    if (kmax < 2) return error("KMAX = " + std::to_string(kmax) + " is less than 2");
    return numerics_fits("DNS01A", "x", n, x.size()) && numerics_fits("DNS01A", "f", n, f.size()) &&
           numerics_fits("DNS01A", "h", static_cast<long>(ld) * (n - 1) + n, h.size()) &&
           numerics_fits("DNS01A", "w", 2L * n * n + 5L * n, w.size());
}

}  // namespace

// A positive ip asks for printing; a failure stores a code from -1 to -5 in it, and convergence
// leaves it as passed. ds is both the difference step for J and the smallest trust radius, so it
// must not be 0; tolf bounds the root of the sum of squares.
void DNS01A(int n, std::span<double> x, std::span<double> f, int ld, std::span<double> h, double ds, double smax,
            double tolf, int kmax, int& ip, std::span<double> w, const Calfun& CALFUN) {
    if (n > MAX_N) {
        fio::write(6, "(' (DNS01A) N=',I10,' IS TOO LARGE')", n);
        ip = -5;
        return;
    }
    if (!arguments_fit(n, x, f, ld, h, kmax, w)) {
        ip = -5;
        return;
    }

    const Work W{w, n};
    auto X = [&](int i) -> double& { return x[static_cast<std::size_t>(i - 1)]; };
    auto F = [&](int i) -> double& { return f[static_cast<std::size_t>(i - 1)]; };
    auto H = [&](int i, int j) -> double& { return h[static_cast<std::size_t>((i - 1) + (j - 1) * ld)]; };
    const std::span<const double> xn = x.first(static_cast<std::size_t>(n));
    const std::span<double> fn = f.first(static_cast<std::size_t>(n));

    const bool printing = ip > 0;
    const int c0 = n + 4;
    // Ages are whole numbers, so exceeding this means 2 n or more: 6 for n = 3.
    const double a0 = 2.0 * n - 0.5;
    const double e2 = ds * ds, m2 = smax * smax;
    // state tells why the function was called: 5 the first point, 3 a Jacobian column, 1 an
    // ordinary step, 4 a Newton step shorter than ds, 2 a special step.
    int k = 0, c = c0, state = 5, column = 0;
    // r2 is the square of the trust radius, 0 until one is chosen. growth holds an increase back
    // until a second good step confirms it.
    double s = 0.0, sb = 0.0, r2 = 0.0, growth = 1.0, predicted = 0.0;
    Small d{}, g{}, sn{};
    double d2 = 0.0;

    enum class Next { Evaluate, NewJacobian, Step, Special, Update, Trial };
    Next next = Next::Evaluate;

    if (printing) fio::write(6, "('1')");

    auto fail = [&](int code) {
        // When the calls run out, a latest point better than the stored best is kept; other
        // failures restore xb and fb. The first call has filled them, since kmax is at least 2.
        const bool keep_current = code == -2 && s < sb;
        if (!keep_current) {
            for (int i = 1; i <= n; ++i) {
                X(i) = W.xb(i);
                F(i) = W.fb(i);
            }
        }
        switch (code) {
            case -1:
                fio::write(6, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE A NEARBY ',"
                              "'STATIONARY POINT OF F(X) IS PREDICTED')");
                break;
            case -2:
                fio::write(6, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE THERE HAVE BEEN',I5,' CALLS OF CALFUN')", k);
                break;
            case -3:
                fio::write(6, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE',I5,"
                              "' CALLS OF CALFUN FAILED TO IMPROVE THE RESIDUALS')", c0);
                break;
            default:
                fio::write(6, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE F(X) ',"
                              "'FAILED TO DECREASE USING A NEW JACOBIAN')");
                break;
        }
        ip = code;
    };

    // The trial point becomes the best one; x and f then hold the previous best for the update.
    auto make_best = [&] {
        for (int i = 1; i <= n; ++i) {
            std::swap(X(i), W.xb(i));
            std::swap(F(i), W.fb(i));
        }
        sb = s;
    };

    for (;;) {
        switch (next) {
            case Next::Evaluate: {
                ++k;
                CALFUN(n, xn, fn);
                s = 0.0;
                for (int i = 1; i <= n; ++i) s += F(i) * F(i);
                if (s <= tolf * tolf) {
                    if (printing) {
                        fio::write(6, "(///5X,'THE FINAL SOLUTION CALCULATED BY DNS01A REQUIRED',I5,"
                                      "' CALLS OF CALFUN, AND IS')", k);
                        print_table_and_sum(n, x, f, s);
                    }
                    return;
                }
                // Only steps at the smallest radius that fail to lower s use up c. From c0 it runs
                // down to give -3; a rebuild of J for a suspected stationary point sets it to 0,
                // so the first such failure gives -4.
                if (state == 1 || state == 4) {
                    if (s < sb) {
                        c = c0;
                    } else if (r2 <= e2) {
                        --c;
                        if (c < 0) return fail(-4);
                        if (c == 0) return fail(-3);
                    }
                }
                if (k >= kmax) return fail(-2);
                if (printing) {
                    fio::write(6, "(///5X,'AT THE',I5,' TH CALL OF CALFUN WE HAVE')", k);
                    print_table_and_sum(n, x, f, s);
                }
                switch (state) {
                    case 5:
                        for (int i = 1; i <= n; ++i) {
                            W.xb(i) = X(i);
                            W.fb(i) = F(i);
                        }
                        sb = s;
                        next = Next::NewJacobian;
                        break;
                    case 3:
                        // One forward difference per call. The component is then restored, so that
                        // the next column differs from xb in one place only.
                        for (int i = 1; i <= n; ++i) W.J(i, column) = (F(i) - W.fb(i)) / ds;
                        X(column) = W.xb(column);
                        next = Next::NewJacobian;
                        break;
                    case 1: {
                        // Asks for at least a tenth of the predicted drop. With sb = 10 and
                        // predicted = 2 the limit is 9.2: s = 9.5 halves the radius, though not
                        // below ds, yet the point is still adopted.
                        const double q = 0.9 * sb + 0.1 * predicted - s;
                        if (q < 0.0) {
                            r2 = std::max(e2, 0.25 * r2);
                            growth = 1.0;
                            if (s < sb) make_best();
                        } else {
                            double a = 0.0, b = 0.0;
                            for (int i = 1; i <= n; ++i) {
                                a += std::fabs(F(i) * (F(i) - W.p(i)));
                                b += (F(i) - W.p(i)) * (F(i) - W.p(i));
                            }
                            // mu is the growth of r2 that this step would allow; r applies no more
                            // than the growth left from the step before, and at most 4. Starting
                            // from growth = 1, two steps with mu = 3 first leave r2 alone and then
                            // triple it, unless smax caps it.
                            const double mu = 1.0 + q / (a + std::sqrt(a * a + b * q));
                            const double r = std::min({4.0, growth, mu});
                            growth = mu / r;
                            r2 = std::min(m2, r * r2);
                            // Comes after the sums above, which need the trial's own F.
                            make_best();
                        }
                        next = Next::Update;
                        break;
                    }
                    case 4:
                        if (s < sb) make_best();
                        next = Next::Special;
                        break;
                    default:  // 2, after a special step: updated, not adopted
                        next = Next::Update;
                        break;
                }
                break;
            }

            case Next::NewJacobian:
                if (state != 3) {
                    state = 3;
                    column = 0;
                }
                if (column < n) {
                    ++column;
                    X(column) = W.xb(column) + ds;
                    next = Next::Evaluate;
                    break;
                }
                {
                    for (int j = 1; j <= n; ++j)
                        for (int i = 1; i <= n; ++i) H(i, j) = W.J(i, j);
                    for (int kk = 1; kk <= n; ++kk) {
                        for (int i = 1; i <= n; ++i) W.D(kk, i) = i == kk ? 1.0 : 0.0;
                        W.age(kk) = n + 1 - kk;
                    }
                    std::array<int, MAX_N> pivot{};
                    Small z{}, work{};
                    std::array<double, 2> det{};
                    double rc = 0.0;
                    DENSE_FACTOR_CONDITION(h, ld, n, pivot, rc, z);
                    if (rc + 1.0 == 1.0) return fail(-1);
                    DENSE_DETERMINANT_INVERSE(h, ld, n, pivot, det, work, 1);
                }
                next = Next::Step;
                break;

            case Next::Step: {
                double ss = 0.0, dn = 0.0, gn = 0.0;
                for (int j = 1; j <= n; ++j) {
                    double gj = 0.0, sj = 0.0;
                    for (int i = 1; i <= n; ++i) {
                        // g is minus half the gradient of the sum of squares at xb, and sn is the
                        // Newton step.
                        gj -= W.J(i, j) * W.fb(i);
                        sj -= H(j, i) * W.fb(i);
                    }
                    g[j - 1] = gj;
                    sn[j - 1] = sj;
                }
                for (int j = 0; j < n; ++j) {
                    ss += g[j] * g[j];
                    dn += sn[j] * sn[j];
                    gn += g[j] * sn[j];
                }
                // To first order, a step of smax lowers the sum of squares by at most 2 smax |g|;
                // if that is less than sb, a stationary point is suspected. With sb = 4 and smax =
                // |g| = 1 the test reads 16 > 4. A J altered by updates is first rebuilt at xb; a
                // fresh one ends the run.
                if (sb * sb > 4.0 * m2 * ss) {
                    if (state == 1 || state == 2) {
                        c = 0;
                        for (int i = 1; i <= n; ++i) X(i) = W.xb(i);
                        next = Next::NewJacobian;
                        break;
                    }
                    return fail(-1);
                }
                state = 2;
                bool newton = false;
                for (;;) {
                    if (dn <= r2) {
                        newton = true;
                        r2 = std::max(dn, e2);
                        growth = 1.0;
                        d = sn;
                        d2 = dn;
                        break;
                    }
                    double jg2 = 0.0;
                    for (int i = 1; i <= n; ++i) {
                        double t = 0.0;
                        for (int j = 1; j <= n; ++j) t += W.J(i, j) * g[j - 1];
                        jg2 += t * t;
                    }
                    // alpha minimises |fb + alpha J g|, so alpha g is the linear model's best
                    // point on the descent line.
                    const double alpha = ss / jg2;
                    const double cauchy2 = alpha * alpha * ss;
                    // The first radius is the length of alpha g, kept between ds and smax; the
                    // Newton step is then tested against it again.
                    if (r2 == 0.0) {
                        r2 = std::max(e2, std::min(m2, cauchy2));
                        continue;
                    }
                    if (cauchy2 >= r2) {
                        const double scale = std::sqrt(r2 / ss);
                        for (int j = 0; j < n; ++j) d[j] = scale * g[j];
                    } else {
                        const double cn = alpha * gn;
                        // theta puts d on the line from alpha g to sn where |d|^2 = r2. If the two
                        // point the same way with lengths 1 and 3 and r2 = 4, then cn = 3 and dn =
                        // 9, theta = 3 / (2 + 4) = 0.5 and |d| = 2.
                        const double theta =
                            (r2 - cauchy2) / ((cn - cauchy2) + std::sqrt((cn - r2) * (cn - r2) + (dn - r2) * (r2 - cauchy2)));
                        for (int j = 0; j < n; ++j) d[j] = (1.0 - theta) * alpha * g[j] + theta * sn[j];
                    }
                    d2 = r2;
                    break;
                }
                // So short a Newton step is tried but not used to correct J: state 4 skips the
                // update and goes on to a special step of length ds.
                if (newton && dn < e2) {
                    state = 4;
                    next = Next::Trial;
                    break;
                }
                if (!newton) {
                    double d1 = 0.0;
                    for (int i = 1; i <= n; ++i) d1 += d[i - 1] * W.D(1, i);
                    // Direction 1 is old and d makes more than 60 degrees with it (squared cosine
                    // below a quarter), so d is dropped and a special step corrects J along that
                    // direction instead.
                    if (W.age(1) > a0 && d1 * d1 < 0.25 * d2) {
                        next = Next::Special;
                        break;
                    }
                }

                // The directions: the first j whose components of d carry a quarter of |d|^2 moves to
                // the front, then the set is turned so that its last member is d / |d|.
                Small cmp{};
                for (int kk = 1; kk <= n; ++kk) {
                    double t = 0.0;
                    for (int i = 1; i <= n; ++i) t += d[i - 1] * W.D(kk, i);
                    cmp[kk - 1] = t;
                }
                // n stands if rounding keeps the sums from passing the quarter. The component that
                // passes it is not 0, which keeps sk positive as a divisor below.
                int jfirst = n;
                double partial = 0.0;
                for (int kk = 1; kk <= n; ++kk) {
                    partial += cmp[kk - 1] * cmp[kk - 1];
                    if (partial > 0.25 * d2) {
                        jfirst = kk;
                        break;
                    }
                }
                // Reorder to D_j, D_1, ..., D_(j-1), D_(j+1), ..., D_n.
                for (int kk = jfirst; kk > 1; --kk) {
                    std::swap(cmp[kk - 1], cmp[kk - 2]);
                    for (int i = 1; i <= n; ++i) std::swap(W.D(kk, i), W.D(kk - 1, i));
                }
                for (int kk = 1; kk < jfirst; ++kk) W.age(kk) += 1.0;
                // The ages close up over the removed direction, and the newest starts at 1: for
                // jfirst = 2, the ages 4, 3, 2, 1 become 5, 3, 2, 1.
                for (int kk = jfirst; kk < n; ++kk) W.age(kk) = W.age(kk + 1) + 1.0;
                W.age(n) = 1.0;
                double sk = cmp[0] * cmp[0];
                for (int i = 1; i <= n; ++i) W.p(i) = 0.0;
                for (int kk = 1; kk < n; ++kk) {
                    const double sk1 = sk + cmp[kk] * cmp[kk];
                    // These factors make the new direction a unit vector normal to the partial sum
                    // of d. For components 3 and 4, keep = 0.6 and mix = 4/15, so D_1 becomes 0.6
                    // D_2 - 0.8 D_1, normal to d / |d| = 0.6 D_1 + 0.8 D_2.
                    const double keep = std::sqrt(sk / sk1), mix = cmp[kk] / std::sqrt(sk * sk1);
                    for (int i = 1; i <= n; ++i) {
                        W.p(i) += cmp[kk - 1] * W.D(kk, i);
                        W.D(kk, i) = keep * W.D(kk + 1, i) - mix * W.p(i);
                    }
                    sk = sk1;
                }
                const double dlen = std::sqrt(d2);
                for (int i = 1; i <= n; ++i) W.D(n, i) = d[i - 1] / dlen;
                state = 1;
                next = Next::Trial;
                break;
            }

            case Next::Trial:
                predicted = 0.0;
                for (int i = 1; i <= n; ++i) {
                    X(i) = W.xb(i) + d[i - 1];
                    double t = W.fb(i);
                    for (int j = 1; j <= n; ++j) t += W.J(i, j) * d[j - 1];
                    W.p(i) = t;
                    predicted += t * t;
                }
                next = Next::Evaluate;
                break;

            case Next::Special: {
                state = 2;
                // Direction 1 is used before the rotation below moves it to the end with age 1.
                for (int i = 1; i <= n; ++i) X(i) = W.xb(i) + ds * W.D(1, i);
                for (int kk = 1; kk < n; ++kk) W.age(kk) = W.age(kk + 1) + 1.0;
                W.age(n) = 1.0;
                Small first{};
                for (int i = 1; i <= n; ++i) first[i - 1] = W.D(1, i);
                for (int kk = 1; kk < n; ++kk)
                    for (int i = 1; i <= n; ++i) W.D(kk, i) = W.D(kk + 1, i);
                for (int i = 1; i <= n; ++i) W.D(n, i) = first[i - 1];
                next = Next::Evaluate;
                break;
            }

            case Next::Update: {
                Small dx{}, df{}, z{};
                double u = 0.0, l2 = 0.0;
                for (int i = 1; i <= n; ++i) {
                    // After make_best, x and f hold the former best, which reverses the sign of
                    // both differences. The corrections are products of two such factors and do
                    // not change.
                    dx[i - 1] = X(i) - W.xb(i);
                    df[i - 1] = F(i) - W.fb(i);
                    l2 += dx[i - 1] * dx[i - 1];
                }
                // p, q and z must all come from the old J and H, so this loop finishes before the
                // corrections start.
                for (int i = 1; i <= n; ++i) {
                    double rj = df[i - 1], rh = dx[i - 1], zi = 0.0;
                    for (int j = 1; j <= n; ++j) {
                        rj -= W.J(i, j) * dx[j - 1];
                        rh -= H(i, j) * df[j - 1];
                        zi += H(j, i) * dx[j - 1];
                    }
                    W.p(i) = rj;
                    W.q(i) = rh;
                    z[i - 1] = zi;
                }
                for (int i = 0; i < n; ++i) u += z[i] * df[i];
                // Keeps the divisor phi u + (1 - phi) l2 at 0.1 l2 or more in size: u = 0 would
                // make it 0 with phi = 1, but gives 0.2 l2 with 0.8.
                const double phi = std::fabs(u) < 0.1 * l2 ? 0.8 : 1.0;
                const double cj = phi / l2, ch = phi / (phi * u + (1.0 - phi) * l2);
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j) {
                        // J takes a rank-one correction and H the matching one by the
                        // Sherman-Morrison formula, so that H stays the inverse of J without a new
                        // factorisation.
                        W.J(i, j) += cj * W.p(i) * dx[j - 1];
                        H(i, j) += ch * W.q(i) * z[j - 1];
                    }
                next = Next::Step;
                break;
            }
        }
    }
}
