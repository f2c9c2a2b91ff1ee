/*
 * Performs elementary float matrix and vector operations in storage owned by the caller, without
 * allocating. Factoring writes multipliers and pivots over the matrix and the row order into p;
 * solving, inverting and taking the determinant read that form, so a factored matrix and its p
 * belong together. The inverse and the determinant factor a copy in W, not A itself. Sizes are
 * tested before the first element is touched.
 */
#include "numerics/matrix_utils.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "numerics/numerics_output.hpp"

namespace {

// 1-based, column-major view of an m-row matrix held in a span.
template <class T>
struct ColumnMajor {
    std::span<T> a;
    long rows;
    // Element (2, 3) of a 3-row matrix is at 1 + 2 * 3 = 7. The index is not checked here, so
    // callers compare the sizes first.
    T& operator()(long i, long j) const { return a[static_cast<std::size_t>((i - 1) + (j - 1) * rows)]; }
};
template <class T>
ColumnMajor(std::span<T>, long) -> ColumnMajor<T>;

// Both factors are widened before the product, which would overflow a 32-bit int from an order of
// 46341 on.
long area(int m, int n) { return static_cast<long>(m) * static_cast<long>(n); }

bool fits(long needed, std::size_t given) { return needed <= static_cast<long>(given); }

// A pivot order must be a set of rows 1..n before it addresses a matrix.
bool valid_pivots(std::span<const int> p, int n) {
    // Tests the range of the first n entries, not that they differ; p must already be known to
    // hold n.
    return std::all_of(p.begin(), p.begin() + n, [n](int r) { return r >= 1 && r <= n; });
}

char option_letter(std::string_view option) {
    // The cast is needed because toupper is undefined for a negative char. An empty option gives a
    // blank, which matches no option letter.
    return option.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(option.front())));
}

}  // namespace

void MATRIX_COPY(std::span<const float> A, std::span<float> B, int m, int n) {
    if (m < 1 || n < 1) return;
    if (!numerics_fits("MATRIX_COPY", "A", area(m, n), A.size()) ||
        !numerics_fits("MATRIX_COPY", "B", area(m, n), B.size()))
        return;
    std::copy_n(A.begin(), area(m, n), B.begin());
}

void UNIT_MATRIX(std::span<float> A, int m, int n) {
    if (m < 1 || n < 1) return;
    if (!numerics_fits("UNIT_MATRIX", "A", area(m, n), A.size())) return;
    ColumnMajor a{A, m};
    std::fill_n(A.begin(), area(m, n), 0.0f);
    for (int i = 1; i <= std::min(m, n); ++i) a(i, i) = 1.0f;
}

// With k below 1 the sums are empty: A and B are neither checked nor read, and C becomes zero. C
// must not overlap A or B, which are still read while C is filled.
void MATRIX_MULTIPLY(std::span<const float> A, std::span<const float> B, std::span<float> C, int m, int k, int n) {
    if (m < 1 || n < 1) return;
    if (!numerics_fits("MATRIX_MULTIPLY", "C", area(m, n), C.size())) return;
    if (k >= 1 && (!numerics_fits("MATRIX_MULTIPLY", "A", area(m, k), A.size()) ||
                   !numerics_fits("MATRIX_MULTIPLY", "B", area(k, n), B.size())))
        return;
    ColumnMajor a{A, m}, b{B, k};
    ColumnMajor c{C, m};
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) {
            float s = 0.0f;
            for (int l = 1; l <= k; ++l) s += a(i, l) * b(l, j);
            c(i, j) = s;
        }
}

void SUBMATRIX_INSERT(std::span<const float> S, int m, int n, int M, int N, int i0, int j0, std::span<float> T,
                      int& status) {
    status = -1;
    // The last row touched is i0 + m - 1: 2 rows placed at i0 = 3 need M of at least 4. An empty
    // block must pass this test too.
    if (M < m + i0 - 1 || N < n + j0 - 1 || i0 < 1 || j0 < 1) return;
    if (m < 1 || n < 1) {
        status = 0;
        return;
    }
    if (!fits(area(m, n), S.size()) || !fits(area(M, N), T.size())) return;
    ColumnMajor s{S, m};
    ColumnMajor t{T, M};
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) t(i0 + i - 1, j0 + j - 1) = s(i, j);
    status = 0;
}

void CROSS_PRODUCT(std::span<const float> a, std::span<const float> b, std::span<float> c) {
    if (!numerics_fits("CROSS_PRODUCT", "a", 3, a.size()) || !numerics_fits("CROSS_PRODUCT", "b", 3, b.size()) ||
        !numerics_fits("CROSS_PRODUCT", "c", 3, c.size()))
        return;
    // Formed before it is stored, so that c may share storage with a or b.
    const float c1 = a[1] * b[2] - a[2] * b[1];
    const float c2 = a[2] * b[0] - a[0] * b[2];
    const float c3 = a[0] * b[1] - a[1] * b[0];
    c[0] = c1;
    c[1] = c2;
    c[2] = c3;
}

float POINT_DISTANCE(int n, std::span<const float> p, std::span<const float> q) {
    if (n < 1) return 0.0f;
    if (!numerics_fits("POINT_DISTANCE", "p", n, p.size()) || !numerics_fits("POINT_DISTANCE", "q", n, q.size()))
        return 0.0f;
    float s = 0.0f;
    for (int i = 0; i < n; ++i) s += (p[i] - q[i]) * (p[i] - q[i]);
    return std::sqrt(s);
}

void LU_DECOMPOSE(std::span<float> A, std::span<int> p, int n, int& status) {
    status = -1;
    if (n <= 0 || !fits(area(n, n), A.size()) || !fits(n, p.size())) return;
    ColumnMajor a{A, n};
    auto pv = [&](int k) -> int& { return p[static_cast<std::size_t>(k - 1)]; };
    for (int i = 1; i <= n; ++i) pv(i) = i;
    for (int k = 1; k <= n; ++k) {
        int jmax = k;
        for (int j = k + 1; j <= n; ++j)
            if (std::fabs(a(pv(j), k)) > std::fabs(a(pv(jmax), k))) jmax = j;
        std::swap(pv(k), pv(jmax));
        const int r = pv(k);
        const float d = a(r, k);
        // The pivot is the largest left in its column, so 0 means that no remaining row can serve.
        // A and p stay partly factored.
        if (d == 0.0f) {
            status = -2;
            return;
        }
        for (int j = k + 1; j <= n; ++j) {
            const int q = pv(j);
            const float u = a(q, k) / d;
            a(q, k) = u;
            for (int c = k + 1; c <= n; ++c) a(q, c) -= a(r, c) * u;
        }
    }
    status = 0;
}

void LU_SOLVE(std::span<const float> LU, std::span<const int> p, int n, std::span<float> y, std::span<const float> b,
              int& status) {
    status = -1;
    if (n < 1 || !fits(area(n, n), LU.size()) || !fits(n, p.size()) || !fits(n, y.size()) || !fits(n, b.size()) ||
        !valid_pivots(p, n))
        return;
    ColumnMajor a{LU, n};
    auto pv = [&](int k) { return p[static_cast<std::size_t>(k - 1)]; };
    auto yv = [&](int r) -> float& { return y[static_cast<std::size_t>(r - 1)]; };
    for (int k = 1; k <= n; ++k) {
        const int r = pv(k);
        // b(r) is read before y(r) is stored, and a permutation visits each row once, so y may be
        // the same storage as b.
        float t = b[static_cast<std::size_t>(r - 1)];
        for (int j = 1; j < k; ++j) t -= a(r, j) * yv(pv(j));
        yv(r) = t;
    }
    // Back substitution, last unknown first. For the rows (1, 2) and (4, 6) with b = (3, 10), the
    // forward pass leaves y = (0.5, 10); here y(1) = 0.5 / 0.5 = 1, then y(2) = (10 - 6 * 1) / 4 =
    // 1.
    for (int k = n; k >= 1; --k) {
        const int r = pv(k);
        float t = yv(r);
        for (int j = k + 1; j <= n; ++j) t -= a(r, j) * yv(pv(j));
        if (a(r, k) == 0.0f) {
            status = -2;
            return;
        }
        yv(r) = t / a(r, k);
    }
    status = 0;
}

void MATRIX_INVERT(std::span<const float> A, int n, std::span<float> Ainv, std::span<float> W, std::span<int> p,
                   int& status) {
    status = -1;
    if (n < 1 || !fits(area(n, n), A.size()) || !fits(area(n, n), Ainv.size()) || !fits(area(n, n + 2), W.size()) ||
        !fits(n, p.size()))
        return;
    status = 0;
    const auto nn = static_cast<std::size_t>(area(n, n));
    // A is not read after this copy, so Ainv may share its storage.
    std::copy_n(A.begin(), nn, W.begin());
    const std::span<float> lu = W.first(nn);
    LU_DECOMPOSE(lu, p, n, status);
    if (status != 0) return;
    const std::span<float> solution = W.subspan(nn, static_cast<std::size_t>(n));
    const std::span<float> rhs = W.subspan(nn + static_cast<std::size_t>(n), static_cast<std::size_t>(n));
    ColumnMajor inv{Ainv, n};
    for (int c = 1; c <= n; ++c) {
        std::fill(rhs.begin(), rhs.end(), 0.0f);
        rhs[static_cast<std::size_t>(c - 1)] = 1.0f;
        LU_SOLVE(lu, p, n, solution, rhs, status);
        if (status != 0) return;
        // Component k of the solution lies at p(k), so row k of the inverse is fetched through p.
        for (int k = 1; k <= n; ++k) inv(k, c) = solution[static_cast<std::size_t>(p[static_cast<std::size_t>(k - 1)] - 1)];
    }
}

void MATRIX_DETERMINANT(std::span<const float> A, int n, std::span<float> W, std::span<int> p, float& det) {
    det = 0.0f;
    if (n < 1) return;
    if (!numerics_fits("MATRIX_DETERMINANT", "A", area(n, n), A.size()) ||
        !numerics_fits("MATRIX_DETERMINANT", "W", area(n, n), W.size()) ||
        !numerics_fits("MATRIX_DETERMINANT", "p", n, p.size()))
        return;
    std::copy_n(A.begin(), area(n, n), W.begin());
    int status = 0;
    LU_DECOMPOSE(W, p, n, status);
    if (status != 0) return;
    ColumnMajor w{W, n};
    auto pv = [&](int k) -> int& { return p[static_cast<std::size_t>(k - 1)]; };
    float product = 1.0f;
    // The pivots are multiplied before the sort below, which destroys the order that locates them.
    for (int k = 1; k <= n; ++k) product *= w(pv(k), k);
    float sign = 1.0f;
    for (int k = 1; k < n; ++k) {
        if (pv(k) == k) continue;
        // Positions before k are already sorted, so the value k lies further on, and each exchange
        // flips the sign. For p = (2, 1) with pivots 4 and 0.5, one exchange gives -2.
        for (int j = k + 1; j <= n; ++j)
            if (pv(j) == k) {
                pv(j) = pv(k);
                pv(k) = k;
                sign = -sign;
                break;
            }
    }
    det = product * sign;
}

void TABLE_INTERPOLATE(std::string_view lower, std::string_view upper, int n, std::span<const float> x,
                       std::span<const float> y, float xv, float& yv, int& status) {
    status = -1;
    if (n <= 1 || !fits(n, x.size()) || !fits(n, y.size())) return;
    auto X = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
    auto Y = [&](int i) { return y[static_cast<std::size_t>(i - 1)]; };
    if (xv < X(1)) {
        if (option_letter(lower) == 'L') {
            if (X(1) >= X(2)) {
                status = -2;
                return;
            }
            yv = Y(1) + (xv - X(1)) * (Y(2) - Y(1)) / (X(2) - X(1));
        } else {
            yv = Y(1);
        }
        status = 1;
        return;
    }
    for (int i = 2; i <= n; ++i) {
        // The order is checked as the search advances, up to the interval that holds xv. Between
        // (1, 10) and (2, 20), xv = 1.5 gives 15.
        if (X(i) <= X(i - 1)) {
            status = -2;
            return;
        }
        if (xv <= X(i)) {
            yv = Y(i - 1) + (xv - X(i - 1)) * (Y(i) - Y(i - 1)) / (X(i) - X(i - 1));
            status = 0;
            return;
        }
    }
    // Reached only after the whole table has passed the order check, so the divisor is positive. A
    // NaN xv fails both comparisons and also ends here.
    yv = option_letter(upper) == 'C' ? Y(n) : Y(n) + (xv - X(n)) * (Y(n) - Y(n - 1)) / (X(n) - X(n - 1));
    status = 2;
}

void VECTOR_SCALE(int n, float a, std::span<float> x, int s) {
    if (n < 1 || a == 1.0f) return;
    if (!numerics_strided_fits("VECTOR_SCALE", "x", n, s, x.size())) return;
    const auto step = static_cast<std::size_t>(s);
    // One past the last index used: n = 3 and s = 2 give 5, for the indices 0, 2 and 4. The step
    // must be positive for the loops to end.
    const auto end = static_cast<std::size_t>(n - 1) * step + 1;
    // Zeros are stored, not multiplied, so that infinities and NaNs become 0 too.
    if (a == 0.0f)
        for (std::size_t i = 0; i < end; i += step) x[i] = 0.0f;
    else if (a == -1.0f)
        for (std::size_t i = 0; i < end; i += step) x[i] = -x[i];
    else
        for (std::size_t i = 0; i < end; i += step) x[i] *= a;
}

// An empty vector gives 0 before the size test; a NaN element makes the sum NaN.
float VECTOR_ABS_SUM(int n, std::span<const float> x, int s) {
    if (n <= 0) return 0.0f;
    if (!numerics_strided_fits("VECTOR_ABS_SUM", "x", n, s, x.size())) return 0.0f;
    float sum = 0.0f;
    const auto step = static_cast<std::size_t>(s);
    const auto end = static_cast<std::size_t>(n - 1) * step + 1;
    for (std::size_t i = 0; i < end; i += step) sum += std::fabs(x[i]);
    return sum;
}
