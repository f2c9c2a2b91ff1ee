/*
 * Factors a column-stored square matrix in place, estimates its conditioning, and turns the
 * factors into a determinant or an inverse. The two stages communicate through A and p, so both
 * must reach the second stage just as the first left them. Matrix rows and columns are numbered
 * from 1, and small helpers convert them to offsets. Argument checks come first, so a misfit
 * returns before any matrix element is changed.
 */
#include "numerics/dense_solver.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "numerics/numerics_output.hpp"

namespace {

// 1-based view of a matrix with leading dimension ld; tail(i, j, len) is the column piece
// A(i..i + len - 1, j) as a span for the vector kernels.
struct Matrix {
    std::span<double> a;
    long ld;
    // With ld = 3, element (2, 3) lies at 1 + 2 * 3 = 7.
    double& operator()(long i, long j) const { return a[static_cast<std::size_t>((i - 1) + (j - 1) * ld)]; }
    std::span<double> tail(long i, long j, long len) const {
        return a.subspan(static_cast<std::size_t>((i - 1) + (j - 1) * ld), static_cast<std::size_t>(std::max(len, 0L)));
    }
};

// The matrix, pivot and work arrays a routine of the pair is given, checked before use.
bool matrix_fits(std::string_view routine, std::size_t a_size, int ld, int n) {
    if (ld < n) {
        numerics_write_record(" *** ERROR: " + std::string(routine) + ": leading dimension " + std::to_string(ld) +
                              " is less than the order " + std::to_string(n));
        return false;
    }
    // The last column needs only its n elements, not a full ld: ld = 5 and n = 3 require 5 * 2 + 3
    // = 13.
    return numerics_fits(routine, "A", static_cast<long>(ld) * (n - 1) + n, a_size);
}

// Every interchange must name a row of the matrix.
bool pivots_valid(std::string_view routine, std::span<const int> p, int n) {
    for (int k = 1; k <= n; ++k) {
        const int r = p[static_cast<std::size_t>(k - 1)];
        if (r < 1 || r > n) {
            numerics_write_record(" *** ERROR: " + std::string(routine) + ": p(" + std::to_string(k) + ") = " +
                                  std::to_string(r) + " is outside 1.." + std::to_string(n));
            return false;
        }
    }
    return true;
}

std::size_t at(long k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

double DOUBLE_VECTOR_ABS_SUM(int n, std::span<const double> x, int incx) {
    if (n <= 0 || !numerics_strided_fits("DOUBLE_VECTOR_ABS_SUM", "x", n, incx, x.size())) return 0.0;
    double s = 0.0;
    for (long i = 0; i < n; ++i) s += std::fabs(x[static_cast<std::size_t>(i * incx)]);
    return s;
}

void DOUBLE_VECTOR_SCALE(int n, double a, std::span<double> x, int incx) {
    if (n < 1 || a == 1.0 || !numerics_strided_fits("DOUBLE_VECTOR_SCALE", "x", n, incx, x.size())) return;
    for (long i = 0; i < n; ++i) {
        double& v = x[static_cast<std::size_t>(i * incx)];
        // Zero is written outright instead of multiplied, so infinities and NaNs are cleared too.
        v = a == 0.0 ? 0.0 : a == -1.0 ? -v : a * v;
    }
}

double DOUBLE_DOT_PRODUCT(int n, std::span<const double> x, int incx, std::span<const double> y, int incy) {
    if (n < 1 || !numerics_strided_fits("DOUBLE_DOT_PRODUCT", "x", n, incx, x.size()) ||
        !numerics_strided_fits("DOUBLE_DOT_PRODUCT", "y", n, incy, y.size()))
        return 0.0;
    double s = 0.0;
    for (long i = 0; i < n; ++i) s += x[static_cast<std::size_t>(i * incx)] * y[static_cast<std::size_t>(i * incy)];
    return s;
}

void DOUBLE_VECTOR_AXPY(int n, double a, std::span<const double> x, int incx, std::span<double> y, int incy) {
    if (n < 1 || a == 0.0 || !numerics_strided_fits("DOUBLE_VECTOR_AXPY", "x", n, incx, x.size()) ||
        !numerics_strided_fits("DOUBLE_VECTOR_AXPY", "y", n, incy, y.size()))
        return;
    for (long i = 0; i < n; ++i) y[static_cast<std::size_t>(i * incy)] += a * x[static_cast<std::size_t>(i * incx)];
}

void DOUBLE_VECTOR_SWAP(int n, std::span<double> x, int incx, std::span<double> y, int incy) {
    if (n < 1 || !numerics_strided_fits("DOUBLE_VECTOR_SWAP", "x", n, incx, x.size()) ||
        !numerics_strided_fits("DOUBLE_VECTOR_SWAP", "y", n, incy, y.size()))
        return;
    for (long i = 0; i < n; ++i) std::swap(x[static_cast<std::size_t>(i * incx)], y[static_cast<std::size_t>(i * incy)]);
}

int INDEX_OF_MAX_ABS(int n, std::span<const double> x, int incx) {
    if (n < 1 || !numerics_strided_fits("INDEX_OF_MAX_ABS", "x", n, incx, x.size())) return 0;
    int best = 1;
    double largest = std::fabs(x[0]);
    for (int i = 2; i <= n; ++i) {
        const double v = std::fabs(x[static_cast<std::size_t>(static_cast<long>(i - 1) * incx)]);
        // The strict comparison keeps the first of equal magnitudes, which makes the pivot choice
        // repeatable.
        if (v > largest) {
            largest = v;
            best = i;
        }
    }
    return best;
}

// Gaussian elimination with partial pivoting, one column at a time. A zero pivot does not stop it:
// the index is noted in k0 and the remaining columns are still factored, so a later zero pivot
// replaces an earlier one.
void DENSE_FACTOR(std::span<double> A, int ld, int n, std::span<int> p, int& k0) {
    k0 = 0;
    if (n < 1) return;
    if (!matrix_fits("DENSE_FACTOR", A.size(), ld, n) || !numerics_fits("DENSE_FACTOR", "p", n, p.size())) return;
    const Matrix a{A, ld};
    for (int k = 1; k < n; ++k) {
        // The search result counts from row k, hence the shift: at k = 3 a result of 2 means row
        // 4.
        const int l = INDEX_OF_MAX_ABS(n - k + 1, a.tail(k, k, n - k + 1), 1) + k - 1;
        p[at(k)] = l;
        // The largest entry is zero, so the column is already clear below the diagonal. The search
        // then gave its first position, so p(k) = k and no exchange is pending.
        if (a(l, k) == 0.0) {
            k0 = k;
            continue;
        }
        if (l != k) std::swap(a(l, k), a(k, k));
        // Storing the multipliers negated lets the update below be a plain addition.
        DOUBLE_VECTOR_SCALE(n - k, -1.0 / a(k, k), a.tail(k + 1, k, n - k), 1);
        for (int j = k + 1; j <= n; ++j) {
            // The exchange is applied to columns right of k only. Multipliers in earlier columns
            // stay where they are, so any later use of them must apply the interchanges step by
            // step along with the multipliers.
            const double t = a(l, j);
            if (l != k) {
                a(l, j) = a(k, j);
                a(k, j) = t;
            }
            DOUBLE_VECTOR_AXPY(n - k, t, a.tail(k + 1, k, n - k), 1, a.tail(k + 1, j, n - k), 1);
        }
    }
    // The last column needs no elimination, so its pivot is recorded and tested outside the loop.
    p[at(n)] = n;
    if (a(n, n) == 0.0) k0 = n;
}

// Estimates the size of inverse(A) without forming it: solves transpose(A) y = e, then A z = y,
// and compares the norms of y and z. A nearly singular A makes z large against y. For the identity
// both have equal norm and rc = 1.
void DENSE_FACTOR_CONDITION(std::span<double> A, int ld, int n, std::span<int> p, double& rc, std::span<double> z) {
    rc = 0.0;
    if (n < 1) return;
    if (!matrix_fits("DENSE_FACTOR_CONDITION", A.size(), ld, n) ||
        !numerics_fits("DENSE_FACTOR_CONDITION", "p", n, p.size()) ||
        !numerics_fits("DENSE_FACTOR_CONDITION", "z", n, z.size()))
        return;
    const Matrix a{A, ld};
    auto Z = [&](long k) -> double& { return z[at(k)]; };
    const std::span<double> zn = z.first(static_cast<std::size_t>(n));
    // Brings z to unit 1-norm and returns the factor, which the later steps fold into yn.
    auto normalise = [&] {
        const double s = 1.0 / DOUBLE_VECTOR_ABS_SUM(n, zn, 1);
        DOUBLE_VECTOR_SCALE(n, s, zn, 1);
        return s;
    };

    // 1. The 1-norm of A, then the factors.
    double an = 0.0;
    // Has to come before DENSE_FACTOR, which overwrites A.
    for (int j = 1; j <= n; ++j) an = std::max(an, DOUBLE_VECTOR_ABS_SUM(n, a.tail(1, j, n), 1));
    int k0 = 0;
    DENSE_FACTOR(A, ld, n, p, k0);

    // 2. Solve U^T w = e, choosing the signs of e to make w grow.
    double g = 1.0;
    std::fill(zn.begin(), zn.end(), 0.0);
    for (int k = 1; k <= n; ++k) {
        // Giving g the sign opposite to Z(k) makes |g - Z(k)| equal to |g| + |Z(k)|, the larger
        // choice.
        if (Z(k) != 0.0) g = std::copysign(g, -Z(k));
        // Shrinks z and g together so that the division by the pivot gives at most 1 in magnitude:
        // a pivot of 0.5 against a difference of 2 scales both by 0.25. A zero pivot scales them
        // to zero, and the 1 set below takes over.
        if (std::fabs(g - Z(k)) > std::fabs(a(k, k))) {
            const double s = std::fabs(a(k, k)) / std::fabs(g - Z(k));
            DOUBLE_VECTOR_SCALE(n, s, zn, 1);
            g *= s;
        }
        double w1 = g - Z(k), w2 = -g - Z(k);
        double s1 = std::fabs(w1), s2 = std::fabs(w2);
        if (a(k, k) != 0.0) {
            w1 /= a(k, k);
            w2 /= a(k, k);
        } else {
            w1 = w2 = 1.0;
        }
        if (k < n) {
            for (int j = k + 1; j <= n; ++j) {
                // Tries both signs of e at once. The w2 sum must read Z(j) before the next line
                // overwrites it with the w1 update.
                s2 += std::fabs(Z(j) + w2 * a(k, j));
                Z(j) += w1 * a(k, j);
                s1 += std::fabs(Z(j));
            }
            if (s1 < s2) {
                // The other sign promises more growth, so the difference t turns the w1 update
                // already made into the w2 one.
                const double t = w2 - w1;
                w1 = w2;
                for (int j = k + 1; j <= n; ++j) Z(j) += t * a(k, j);
            }
        }
        Z(k) = w1;
    }
    normalise();

    // 3. Solve L^T y = w, undoing the interchanges.
    for (int k = n; k >= 1; --k) {
        // Runs the elimination backwards: the multipliers of step k are applied first, then its
        // interchange.
        if (k < n) Z(k) += DOUBLE_DOT_PRODUCT(n - k, a.tail(k + 1, k, n - k), 1, zn.subspan(at(k + 1)), 1);
        if (std::fabs(Z(k)) > 1.0) DOUBLE_VECTOR_SCALE(n, 1.0 / std::fabs(Z(k)), zn, 1);
        std::swap(Z(p[at(k)]), Z(k));
    }
    normalise();
    // z has just been normalised and holds y, so the norm of y starts at 1 and follows each later
    // scaling of z.
    double yn = 1.0;

    // 4. Solve L v = y.
    for (int k = 1; k <= n; ++k) {
        const int l = p[at(k)];
        // Here the interchange comes before the multipliers, in the order the factoring made them.
        std::swap(Z(l), Z(k));
        const double t = Z(k);
        if (k < n) DOUBLE_VECTOR_AXPY(n - k, t, a.tail(k + 1, k, n - k), 1, zn.subspan(at(k + 1)), 1);
        if (std::fabs(Z(k)) > 1.0) {
            const double s = 1.0 / std::fabs(Z(k));
            DOUBLE_VECTOR_SCALE(n, s, zn, 1);
            yn *= s;
        }
    }
    yn *= normalise();

    // 5. Solve U z = v.
    for (int k = n; k >= 1; --k) {
        // Same guard as for w. A zero pivot clears z and the next line sets Z(k) to 1, which is
        // how z becomes a null vector of a singular U.
        if (std::fabs(Z(k)) > std::fabs(a(k, k))) {
            const double s = std::fabs(a(k, k)) / std::fabs(Z(k));
            DOUBLE_VECTOR_SCALE(n, s, zn, 1);
            yn *= s;
        }
        Z(k) = a(k, k) != 0.0 ? Z(k) / a(k, k) : 1.0;
        DOUBLE_VECTOR_AXPY(k - 1, -Z(k), a.tail(1, k, k - 1), 1, zn, 1);
    }
    yn *= normalise();

    // 6. The estimate.
    rc = an != 0.0 ? yn / an : 0.0;
}

void DENSE_DETERMINANT_INVERSE(std::span<double> A, int ld, int n, std::span<const int> p, std::span<double> det,
                               std::span<double> work, int jc) {
    // 10 asks for the determinant, 1 for the inverse, 11 for both.
    const bool want_det = jc / 10 != 0, want_inverse = jc % 10 != 0;
    if (want_det && !numerics_fits("DENSE_DETERMINANT_INVERSE", "det", 2, det.size())) return;
    if (n < 1) return;
    const bool ok = matrix_fits("DENSE_DETERMINANT_INVERSE", A.size(), ld, n) &&
                    numerics_fits("DENSE_DETERMINANT_INVERSE", "p", n, p.size()) &&
                    (!want_inverse || numerics_fits("DENSE_DETERMINANT_INVERSE", "work", n, work.size())) &&
                    pivots_valid("DENSE_DETERMINANT_INVERSE", p, n);
    if (!ok) {
        if (want_det) det[0] = det[1] = 0.0;
        return;
    }
    const Matrix a{A, ld};

    if (want_det) {
        double d1 = 1.0, d2 = 0.0;
        for (int i = 1; i <= n; ++i) {
            // Each real interchange flips the sign of the determinant.
            if (p[at(i)] != i) d1 = -d1;
            d1 *= a(i, i);
            // Leaving on zero is required: the scaling loop below would not end, since 0 * 10
            // stays below 1.
            if (d1 == 0.0) break;
            // Keeps the mantissa in range after every factor, so long products do not overflow.
            // Pivots 20 and 30 give 2 with exponent 1, then 60, which becomes 6 with exponent 2,
            // or 600.
            while (std::fabs(d1) < 1.0) {
                d1 *= 10.0;
                d2 -= 1.0;
            }
            while (std::fabs(d1) >= 10.0) {
                d1 /= 10.0;
                d2 += 1.0;
            }
        }
        det[0] = d1;
        det[1] = d2;
    }

    if (!want_inverse) return;
    // inverse(U) in place.
    for (int k = 1; k <= n; ++k) {
        // Every pivot must be nonzero for the inverse, so k0 or rc should be consulted beforehand.
        a(k, k) = 1.0 / a(k, k);
        DOUBLE_VECTOR_SCALE(k - 1, -a(k, k), a.tail(1, k, k - 1), 1);
        for (int j = k + 1; j <= n; ++j) {
            // The old entry is saved and cleared first, because the update runs through row k and
            // builds the new value from zero.
            const double t = a(k, j);
            a(k, j) = 0.0;
            DOUBLE_VECTOR_AXPY(k, t, a.tail(1, k, k), 1, a.tail(1, j, k), 1);
        }
    }
    // inverse(U) inverse(L).
    for (int k = n - 1; k >= 1; --k) {
        // The multipliers are moved to work because column k is about to receive part of the
        // inverse.
        for (int i = k + 1; i <= n; ++i) {
            work[at(i)] = a(i, k);
            a(i, k) = 0.0;
        }
        for (int j = k + 1; j <= n; ++j) DOUBLE_VECTOR_AXPY(n, work[at(j)], a.tail(1, j, n), 1, a.tail(1, k, n), 1);
        // Row interchanges of A become column interchanges of its inverse, undone from the last
        // step to the first.
        const int l = p[at(k)];
        if (l != k) DOUBLE_VECTOR_SWAP(n, a.tail(1, k, n), 1, a.tail(1, l, n), 1);
    }
}
