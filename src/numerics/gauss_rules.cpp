/*
 * Turns a weight function into nodes and weights by overwriting the caller's arrays in stages.
 * GAUSS_QUADRATURE_RULE checks the sizes, has t and b filled with the diagonal and off-diagonal of
 * a symmetric matrix, and alters their last entries when end points are prescribed.
 * TRIDIAGONAL_QL_EIGEN then replaces t by the eigenvalues, uses up b, and rotates w, which must
 * enter as the first unit vector, into the first eigenvector components. The end-point solves have
 * to come before that step, because they read the recurrence coefficients it destroys.
 */
#include "numerics/gauss_rules.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/gamma.hpp"
#include "numerics/machine_constants.hpp"

namespace {

constexpr double PI = 3.141592653589793;

// 1-based access to the first n values of a span.
struct Vec {
    std::span<double> v;
    double& operator()(int i) const { return v[static_cast<std::size_t>(i - 1)]; }
};
struct ConstVec {
    std::span<const double> v;
    double operator()(int i) const { return v[static_cast<std::size_t>(i - 1)]; }
};

}  // namespace

void GAUSS_RECURRENCE_COEFFICIENTS(int kind, int n, double alpha, double beta, std::span<double> b,
                                   std::span<double> a, double& mu0) {
    const Vec A{a}, B{b};
    switch (kind) {
        case 2:  // Chebyshev, first kind
            mu0 = PI;
            for (int i = 1; i <= n; ++i) A(i) = 0.0;
            for (int i = 1; i < n; ++i) B(i) = 0.5;
            // The constant polynomial has squared norm pi under this weight and the later ones pi
            // / 2, so the first off-diagonal is sqrt(1/2) where the others are 1/2.
            if (n > 1) B(1) = std::sqrt(0.5);
            return;
        case 3:  // Chebyshev, second kind
            mu0 = PI / 2.0;
            for (int i = 1; i <= n; ++i) A(i) = 0.0;
            for (int i = 1; i < n; ++i) B(i) = 0.5;
            return;
        case 4:  // Hermite
            mu0 = std::sqrt(PI);
            for (int i = 1; i <= n; ++i) A(i) = 0.0;
            for (int i = 1; i < n; ++i) B(i) = std::sqrt(i / 2.0);
            return;
        case 5: {  // Jacobi
            const double ab = alpha + beta;
            mu0 = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) / DGAMMA(ab + 2.0);
            // a(1) is kept for n = 1 too, where the general formula would be 0/0 when ab = 0.
            A(1) = (beta - alpha) / (2.0 + ab);
            if (n == 1) return;
            // The loop's formula at i = 1 with the common factor 1 + ab cancelled; uncancelled it
            // would be 0/0 at ab = -1, for instance alpha = beta = -0.5.
            B(1) = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((3.0 + ab) * (2.0 + ab) * (2.0 + ab)));
            const double a2b2 = beta * beta - alpha * alpha;
            for (int i = 2; i < n; ++i) {
                const double c = 2.0 * i + ab;
                A(i) = a2b2 / ((c - 2.0) * c);
                B(i) = std::sqrt(4.0 * i * (i + alpha) * (i + beta) * (i + ab) / ((c * c - 1.0) * c * c));
            }
            const double c = 2.0 * n + ab;
            A(n) = a2b2 / ((c - 2.0) * c);
            return;
        }
        case 6:  // generalised Laguerre
            mu0 = DGAMMA(alpha + 1.0);
            for (int i = 1; i <= n; ++i) A(i) = 2.0 * i - 1.0 + alpha;
            for (int i = 1; i < n; ++i) B(i) = std::sqrt(i * (i + alpha));
            return;
        default:  // Legendre
            mu0 = 2.0;
            for (int i = 1; i <= n; ++i) A(i) = 0.0;
            for (int i = 1; i < n; ++i) B(i) = i / std::sqrt(4.0 * i * i - 1.0);
            return;
    }
}

// Eliminates down rows 1 to n - 1 and inverts the last pivot. A(n) and B(n - 1) are not read, so
// the caller may derive them from the result. The shift must not be an eigenvalue of that leading
// block, or the last pivot is zero.
double GAUSS_END_POINT_SOLVE(double shift, int n, std::span<const double> a, std::span<const double> b) {
    const ConstVec A{a}, B{b};
    double alpha = A(1) - shift;
    for (int i = 2; i <= n - 1; ++i) alpha = A(i) - shift - B(i - 1) * B(i - 1) / alpha;
    return 1.0 / alpha;
}

void TRIDIAGONAL_QL_EIGEN(int n, std::span<double> d, std::span<double> e, std::span<double> z, int& err) {
    err = 0;
    if (n <= 1) return;
    const Vec D{d}, E{e}, Z{z};
    const double eps = DOUBLE_MACHINE_CONSTANT(4);
    E(n) = 0.0;
    for (int l = 1; l <= n; ++l) {
        int j = 0;
        for (;;) {
            // Rows l to m form a block without a negligible off-diagonal; m = l means D(l) has
            // settled. The negated comparison counts a NaN as not negligible, so it runs into the
            // iteration limit instead of passing as converged.
            int m = l;
            while (m < n && !(std::fabs(E(m)) <= eps * (std::fabs(D(m)) + std::fabs(D(m + 1))))) ++m;
            if (m == l) break;
            if (j == 30) {
                err = l;
                return;
            }
            ++j;
            // The shift is the eigenvalue of the leading 2 by 2 block nearer to D(l). E(l) is not
            // zero here, or m would equal l, and copysign makes both terms of the second
            // denominator add instead of cancel.
            double g = (D(l + 1) - D(l)) / (2.0 * E(l));
            double r = std::sqrt(g * g + 1.0);
            g = D(m) - D(l) + E(l) / (g + std::copysign(r, g));
            double s = 1.0, c = 1.0, p = 0.0;
            for (int i = m - 1; i >= l; --i) {
                double f = s * E(i);
                const double bb = c * E(i);
                // Dividing by the larger of f and g keeps the squared ratio at most 1, so it
                // cannot overflow.
                if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    E(i + 1) = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    E(i + 1) = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = D(i + 1) - p;
                r = (D(i) - g) * s + 2.0 * c * bb;
                p = s * r;
                D(i + 1) = g + p;
                g = c * r - bb;
                // The rotation is applied to the first row of the eigenvector matrix alone, since
                // the weights need nothing else of it.
                f = Z(i + 1);
                Z(i + 1) = s * Z(i) + c * f;
                Z(i) = c * Z(i) - s * f;
            }
            D(l) -= p;
            E(l) = g;
            E(m) = 0.0;
        }
    }
    // Ascending order by selection; the first of equal values is taken.
    for (int i = 1; i < n; ++i) {
        int k = i;
        for (int jj = i + 1; jj <= n; ++jj)
            if (D(jj) < D(k)) k = jj;
        if (k != i) {
            std::swap(D(i), D(k));
            std::swap(Z(i), Z(k));
        }
    }
}

void GAUSS_QUADRATURE_RULE(int kind, int n, double alpha, double beta, int nfix, std::span<const double> ends,
                           std::span<double> b, std::span<double> t, std::span<double> w, int& status) {
    status = -1;
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    // Too few end points also give status -1 with nothing written.
    const std::size_t ends_needed = nfix == 0 ? 0 : nfix == 2 ? 2 : 1;
    if (n < 1 || b.size() < count || t.size() < count || w.size() < count || ends.size() < ends_needed) return;
    const Vec B{b}, T{t}, W{w};

    double mu0 = 0.0;
    GAUSS_RECURRENCE_COEFFICIENTS(kind, n, alpha, beta, b, t, mu0);
    if (nfix != 0 && n == 1) {
        // A one-point rule with a prescribed node: the node is the end point.
        T(1) = ends[0];
    } else if (nfix == 2) {
        // Chooses the last off-diagonal and diagonal entries so that both ends become eigenvalues.
        // Legendre, n = 3, ends -1 and 1: the solves give 1.5 and -1.5, q = -2 / -3 = 2/3 and T(3)
        // = -1 + 1.5 * 2/3 = 0, hence the nodes -1, 0, 1.
        const double g = GAUSS_END_POINT_SOLVE(ends[0], n, t, b);
        const double q = (ends[0] - ends[1]) / (GAUSS_END_POINT_SOLVE(ends[1], n, t, b) - g);
        B(n - 1) = std::sqrt(q);
        T(n) = ends[0] + g * q;
    } else if (nfix != 0) {
        // Makes the last pivot of the shifted matrix zero, so the end is an eigenvalue. Legendre,
        // n = 2, end -1: the solve gives 1, T(2) = 1/3 - 1 = -2/3, and the nodes are -1 and 1/3.
        T(n) = GAUSS_END_POINT_SOLVE(ends[0], n, t, b) * B(n - 1) * B(n - 1) + ends[0];
    }

    W(1) = 1.0;
    for (int i = 2; i <= n; ++i) W(i) = 0.0;
    int err = 0;
    TRIDIAGONAL_QL_EIGEN(n, t, b, w, err);
    for (int i = 1; i <= n; ++i) W(i) = mu0 * W(i) * W(i);
    status = err == 0 ? 0 : -1;
}
