/*
 * Rotates a copy of the matrix one off-diagonal pair at a time, each rotation zeroing its pair,
 * and sweeps over the pairs until the squares above the diagonal sum to less than 1e-30 or 100
 * sweeps have run. The diagonal is then sorted and returned as the eigenvalues.
 */
#pragma once
// Eigenvalues of a small symmetric matrix (cyclic Jacobi, double), for checks of definiteness.
#include <algorithm>
#include <cmath>
#include <vector>

namespace elements_test {

// A: n x n, by columns, symmetric. Returns the eigenvalues in increasing order.
inline std::vector<double> symmetric_eigenvalues(std::vector<double> A, int n) {
    auto a = [&](int i, int j) -> double& { return A[static_cast<std::size_t>(i + n * j)]; };
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) off += a(i, j) * a(i, j);
        if (off < 1e-30) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                // The next line divides by this entry, so a zero must be skipped.
                if (a(p, q) == 0.0) continue;
                const double theta = (a(q, q) - a(p, p)) / (2 * a(p, q));
                // The smaller root of t² + 2 theta t - 1 = 0, so |t| <= 1. For [[2, 1], [1, 2]]
                // theta is 0, t is 1, and the diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a(k, p), akq = a(k, q);
                    a(k, p) = c * akp - s * akq;
                    a(k, q) = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a(p, k), aqk = a(q, k);
                    a(p, k) = c * apk - s * aqk;
                    a(q, k) = s * apk + c * aqk;
                }
            }
    }
    std::vector<double> ev(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ev[static_cast<std::size_t>(i)] = a(i, i);
    std::sort(ev.begin(), ev.end());
    return ev;
}

}  // namespace elements_test
