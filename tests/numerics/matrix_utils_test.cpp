/*
 * Checks the dense matrix, vector and table routines, mostly through properties such as L times U
 * or A times its inverse rather than stored results. Matrices are flat vectors stored by columns,
 * and at() maps 1-based row and column numbers onto them. Factors and pivot order from
 * LU_DECOMPOSE pass together into LU_SOLVE, so the tests follow p when reading either. Rejected
 * calls are checked by status and by prefilled arrays that must stay unchanged. The last test runs
 * in a child process and compares the messages it prints.
 */
#include "numerics/matrix_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "child_run.hpp"

namespace {

// Column-major n by n test matrix whose large entries lie on the anti-diagonal, so that every
// elimination step has to choose a pivot away from the diagonal.
std::vector<float> anti_diagonal_matrix(int n) {
    // The remainder term lies between -2 and 2 and the anti-diagonal adds 12, so those entries are
    // between 10 and 14. For n = 2 the first column is (-2, 12), which forces the pivot into row
    // 2.
    std::vector<float> a(static_cast<std::size_t>(n * n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            a[static_cast<std::size_t>((i - 1) + (j - 1) * n)] =
                static_cast<float>((i * 7 + j * 3) % 5 - 2) + (i + j == n + 1 ? 12.0f : 0.0f);
    return a;
}

// Takes 1-based i and j: for n = 3, element (2, 3) is index 1 + 2 * 3 = 7. There is no bounds
// check.
float& at(std::vector<float>& a, int n, int i, int j) { return a[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; }

}  // namespace

TEST(MatrixUtils, LuDecomposeAndSolveKeepRowsInPlace) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("order " + std::to_string(n));
        std::vector<float> a = anti_diagonal_matrix(n), lu = a;
        std::vector<double> x(static_cast<std::size_t>(n));
        // Gives 1, 0.5, 2, -0.5, 3, -1.5. None is zero, which matters because the solution is
        // compared with a tolerance relative to x.
        for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = 1.0 + 0.5 * k * (k % 2 ? -1 : 1);
        std::vector<float> b(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            // Summed in double, so b is rounded to single precision only once and adds little to
            // the error of the solve.
            double s = 0.0;
            for (int j = 1; j <= n; ++j) s += at(a, n, i, j) * x[static_cast<std::size_t>(j - 1)];
            b[static_cast<std::size_t>(i - 1)] = static_cast<float>(s);
        }
        std::vector<int> p(static_cast<std::size_t>(n));
        int status = 99;
        LU_DECOMPOSE(lu, p, n, status);
        ASSERT_EQ(status, 0);
        if (n > 1) {
            EXPECT_NE(p[0], 1) << "the anti-diagonal pivot of column 1 lies in the last row";
        }

        // The factors sit in the physical rows p(k): L (unit diagonal) times U gives back row p(k) of A.
        auto P = [&](int k) { return p[static_cast<std::size_t>(k - 1)]; };
        for (int k = 1; k <= n; ++k)
            for (int c = 1; c <= n; ++c) {
                // U(k, c) is stored only for c >= k, and its factor from L is the unit diagonal
                // that is not stored. Left of the diagonal the sum starts at 0, and the loop ends
                // with L(k, c) * U(c, c).
                double s = c >= k ? at(lu, n, P(k), c) : 0.0;
                for (int j = 1; j < k && j <= c; ++j) s += at(lu, n, P(k), j) * at(lu, n, P(j), c);
                EXPECT_NEAR(s, at(a, n, P(k), c), 1e-5 * 16) << "row " << P(k) << " column " << c;
            }

        LU_SOLVE(lu, p, n, y, b, status);
        ASSERT_EQ(status, 0);
        // The solution comes back in pivot order: unknown k is in y(p(k)). For n = 2 with p = (2,
        // 1), the first unknown is y[1] and the second y[0].
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(y[static_cast<std::size_t>(P(k) - 1)], x[static_cast<std::size_t>(k - 1)],
                        1e-5 * std::fabs(x[static_cast<std::size_t>(k - 1)]));
    }
}

TEST(MatrixUtils, LuDecomposeStatusAndTies) {
    // Equal magnitudes in column 1: the earlier position keeps the pivot.
    std::vector<float> a = {1.0f, -1.0f, 2.0f, 3.0f};
    std::vector<int> p(2);
    int status = 99;
    LU_DECOMPOSE(a, p, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(p, (std::vector<int>{1, 2}));

    // A zero pivot gives -2 and an unusable order gives -1. Order 1 has no elimination step, so
    // its only pivot has to be tested separately.
    std::vector<float> zero = {0.0f};
    std::vector<int> p1 = {7};
    LU_DECOMPOSE(zero, p1, 1, status);
    EXPECT_EQ(status, -2);
    LU_DECOMPOSE(zero, p1, 0, status);
    EXPECT_EQ(status, -1);
    // An order the arrays cannot hold.
    LU_DECOMPOSE(a, p, 3, status);
    EXPECT_EQ(status, -1);

    std::vector<float> y(2), b = {1.0f, 2.0f};
    LU_SOLVE(a, p, 0, y, b, status);
    EXPECT_EQ(status, -1);
    std::vector<int> bad = {1, 3};
    LU_SOLVE(a, bad, 2, y, b, status);
    EXPECT_EQ(status, -1) << "a pivot order that names a row outside 1..n";
    // LU_SOLVE must look at the diagonal of U itself, since these factors are written by hand.
    // With p = (1, 2) the last entry of the vector is U(2, 2).
    std::vector<float> singular_u = {1.0f, 0.0f, 1.0f, 0.0f};  // U(2, 2) = 0
    LU_SOLVE(singular_u, p, 2, y, b, status);
    EXPECT_EQ(status, -2);
}

TEST(MatrixUtils, MatrixInvert) {
    for (int n : {1, 3, 6}) {
        std::vector<float> a = anti_diagonal_matrix(n), inv(static_cast<std::size_t>(n * n));
        // The work array needs n (n + 2) values, 15 for order 3, which is more than a copy of the
        // matrix.
        std::vector<float> w(static_cast<std::size_t>(n * (n + 2)));
        std::vector<int> p(static_cast<std::size_t>(n));
        int status = 99;
        MATRIX_INVERT(a, n, inv, w, p, status);
        ASSERT_EQ(status, 0);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // Row i of A times column j of the inverse, accumulated in double so that the
                // difference from the unit matrix reflects the inverse and not this sum.
                double s = 0.0;
                for (int k = 1; k <= n; ++k) s += at(a, n, i, k) * at(inv, n, k, j);
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5) << n << ": " << i << "," << j;
            }
    }

    std::vector<float> unit(9), inv(9), w(15);
    std::vector<int> p(3);
    int status = 99;
    UNIT_MATRIX(unit, 3, 3);
    MATRIX_INVERT(unit, 3, inv, w, p, status);
    EXPECT_EQ(status, 0);
    // Exact equality is justified because inverting a unit matrix involves only zeros and ones.
    EXPECT_EQ(inv, unit);
    EXPECT_EQ(p, (std::vector<int>{1, 2, 3}));

    // Zero first column: the decomposition's -2 comes back and Ainv is left alone.
    std::vector<float> singular = {0, 0, 0, 1, 2, 3, 4, 5, 7};
    std::vector<float> sentinel(9, -777.0f);
    MATRIX_INVERT(singular, 3, sentinel, w, p, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(sentinel, std::vector<float>(9, -777.0f));

    // A work array of n by n (as some callers describe it) is too small: -1, nothing written.
    std::vector<float> small_w(9, -5.0f);
    MATRIX_INVERT(unit, 3, sentinel, small_w, p, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(small_w, std::vector<float>(9, -5.0f));
    EXPECT_EQ(sentinel, std::vector<float>(9, -777.0f));
}

TEST(MatrixUtils, MatrixDeterminant) {
    struct Case {
        const char* name;
        int n;
        std::vector<float> a;  // by columns
        float det;
    };
    // For the first case the product is 1 * 3 * 6 * 2 * 5 * 3 = 540. In the singular case the
    // second column is twice the first.
    const std::vector<Case> cases = {
        // Vandermonde on (1, 2, 4, 7): the product of (x_j - x_i), i < j.
        {"vandermonde", 4, {1, 1, 1, 1, 1, 2, 4, 7, 1, 4, 16, 49, 1, 8, 64, 343}, 540.0f},
        // Rows 1 and 2 exchanged once: pivots 3 and 2/3, determinant -2.
        {"one exchange", 2, {1, 3, 2, 4}, -2.0f},
        {"singular", 3, {1, 2, 3, 2, 4, 6, 0, 1, 5}, 0.0f},
        {"order 1", 1, {-4.5f}, -4.5f},
    };
    for (const Case& c : cases) {
        std::vector<float> w(c.a.size());
        std::vector<int> p(static_cast<std::size_t>(c.n));
        float det = 99.0f;
        MATRIX_DETERMINANT(c.a, c.n, w, p, det);
        // The tolerance is relative, so an expected determinant of 0 must be met exactly.
        EXPECT_NEAR(det, c.det, 1e-4 * std::fabs(c.det)) << c.name;
        // p must come back as 1..n even for the case that exchanges rows, so a caller cannot read
        // the pivoting from it. The order is not checked when the determinant is 0.
        if (c.det != 0.0f) {
            for (int k = 1; k <= c.n; ++k) EXPECT_EQ(p[static_cast<std::size_t>(k - 1)], k) << c.name;
        }
    }
}

TEST(MatrixUtils, SubmatrixInsert) {
    const std::vector<float> s = {1, 2, 3, 4};
    std::vector<float> t(16, 0.0f);
    int status = 99;
    // The last two arguments before the target are the row and column for S(1, 1). A 2 by 2 block
    // in a 4 by 4 target can start at 3 at most.
    SUBMATRIX_INSERT(s, 2, 2, 4, 4, 3, 3, t, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t[10], 1.0f);  // T(3, 3)
    EXPECT_EQ(t[11], 2.0f);  // T(4, 3)
    EXPECT_EQ(t[14], 3.0f);  // T(3, 4)
    EXPECT_EQ(t[15], 4.0f);  // T(4, 4)
    const std::vector<float> before = t;
    // These starts run past the last row, past the last column, and before the first row. Each
    // must be refused as a whole, without inserting the part that would fit.
    for (auto [i0, j0] : {std::pair{4, 3}, std::pair{3, 4}, std::pair{0, 1}}) {
        SUBMATRIX_INSERT(s, 2, 2, 4, 4, i0, j0, t, status);
        EXPECT_EQ(status, -1) << i0 << "," << j0;
        EXPECT_EQ(t, before);
    }
    // A target array shorter than M by N.
    std::vector<float> short_t(15, 0.0f);
    // The block at (1, 1) would fit in the 15 values, but the full 4 by 4 target needs 16, and
    // that is what counts.
    SUBMATRIX_INSERT(s, 2, 2, 4, 4, 1, 1, short_t, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(short_t, std::vector<float>(15, 0.0f));
}

TEST(MatrixUtils, TableInterpolate) {
    // y = 3x - 1: every interpolated and extrapolated value is exact.
    const std::vector<float> x = {0, 1, 2, 4}, y = {-1, 2, 5, 11};
    const std::vector<float> flat_start = {1, 1, 2, 4};    // x(1) >= x(2)
    const std::vector<float> late_stop = {0, 1, 2, 2};     // stops increasing after (0, 1)
    const std::vector<float> early_stop = {0, 1, 1, 4};    // stops increasing before (1, 4)
    struct Case {
        const char* name;
        // The options choose what happens below x(1) and above x(n); the cases show that the first
        // letter decides, in either case. The empty option differs by side: below it holds the end
        // value, so -2 gives -1, while above it extrapolates, so 6 gives 3 * 6 - 1 = 17.
        const char* lower;
        const char* upper;
        int n;
        const std::vector<float>* xs;
        float xv, yv;
        // 0 is inside the table, 1 below, 2 above, -1 an unusable n, and -2 abscissas that fail to
        // increase where the lookup needs them to. A fault beyond the interval holding xv goes
        // unreported, as with late_stop at 0.5.
        int status;
    };
    // Negative statuses must leave yv alone; 1 and 2 still deliver a value.
    const float untouched = -999.0f;
    const std::vector<Case> cases = {
        {"x(1)", "C", "C", 4, &x, 0.0f, -1.0f, 0},
        {"x(n)", "C", "C", 4, &x, 4.0f, 11.0f, 0},
        {"inside", "C", "C", 4, &x, 2.5f, 6.5f, 0},
        {"inside, last interval", "C", "C", 4, &x, 3.0f, 8.0f, 0},
        {"below, C", "C", "C", 4, &x, -1.0f, -1.0f, 1},
        {"below, CONSTANT", "CONSTANT", "X", 4, &x, -1.0f, -1.0f, 1},
        {"below, L", "L", "C", 4, &x, -1.0f, -4.0f, 1},
        {"below, l", "linear", "C", 4, &x, -2.0f, -7.0f, 1},
        {"below, empty option", "", "C", 4, &x, -2.0f, -1.0f, 1},
        {"below, L, x(1) >= x(2)", "L", "C", 4, &flat_start, 0.5f, untouched, -2},
        {"above, CONSTANT", "C", "CONSTANT", 4, &x, 6.0f, 11.0f, 2},
        {"above, c", "C", "c", 4, &x, 6.0f, 11.0f, 2},
        {"above, L", "C", "L", 4, &x, 6.0f, 17.0f, 2},
        {"above, empty option", "C", "", 4, &x, 6.0f, 17.0f, 2},
        {"one point", "C", "C", 1, &x, 0.5f, untouched, -1},
        {"stops increasing before xv", "C", "C", 4, &early_stop, 3.0f, untouched, -2},
        {"stops increasing after xv", "C", "C", 4, &late_stop, 0.5f, 0.5f, 0},
        {"n beyond the arrays", "C", "C", 5, &x, 0.5f, untouched, -1},
    };
    for (const Case& c : cases) {
        float yv = untouched;
        int status = 99;
        TABLE_INTERPOLATE(c.lower, c.upper, c.n, *c.xs, y, c.xv, yv, status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(yv, c.yv) << c.name;
    }
}

TEST(MatrixUtils, VectorsAndProducts) {
    std::vector<float> e1 = {1, 0, 0}, e2 = {0, 1, 0}, c(3);
    CROSS_PRODUCT(e1, e2, c);
    EXPECT_EQ(c, (std::vector<float>{0, 0, 1}));

    const std::vector<float> a = {1.5f, -2.0f, 0.25f}, b = {0.5f, 3.0f, -4.0f};
    CROSS_PRODUCT(a, b, c);
    auto dot = [](const std::vector<float>& u, const std::vector<float>& v) {
        return static_cast<double>(u[0]) * v[0] + static_cast<double>(u[1]) * v[1] + static_cast<double>(u[2]) * v[2];
    };
    EXPECT_NEAR(dot(c, a), 0.0, 1e-5);
    EXPECT_NEAR(dot(c, b), 0.0, 1e-5);
    // The identity |a x b|^2 = |a|^2 |b|^2 - (a.b)^2 checks the length: 6.3125 * 25.25 - 39.0625 =
    // 120.328125.
    EXPECT_NEAR(dot(c, c), dot(a, a) * dot(b, b) - dot(a, b) * dot(a, b), 1e-4);
    // The result may share storage with an operand.
    std::vector<float> alias = b;
    // All three components must be formed before the first is stored, or later ones would read
    // overwritten values of the operand.
    CROSS_PRODUCT(a, alias, alias);
    EXPECT_EQ(alias, c);

    const std::vector<float> p = {0, 0}, q = {3, 4};
    EXPECT_FLOAT_EQ(POINT_DISTANCE(2, p, q), 5.0f);
    EXPECT_EQ(POINT_DISTANCE(0, p, q), 0.0f);

    std::vector<float> m(6, 7.0f);
    // With an inner dimension of 0 each element is an empty sum, so the 2 by 3 result must be
    // cleared rather than left at 7.
    MATRIX_MULTIPLY(a, b, m, 2, 0, 3);
    EXPECT_EQ(m, std::vector<float>(6, 0.0f));
    const std::vector<float> A = {1, 3, 2, 4}, B = {5, 7, 6, 8};  // (1 2; 3 4) (5 6; 7 8)
    std::vector<float> C(4);
    MATRIX_MULTIPLY(A, B, C, 2, 2, 2);
    EXPECT_EQ(C, (std::vector<float>{19, 43, 22, 50}));
    std::vector<float> copy(4);
    MATRIX_COPY(C, copy, 2, 2);
    EXPECT_EQ(copy, C);
    std::vector<float> u(6, 5.0f);
    // For a 2 by 3 target the ones stop at the shorter dimension, leaving the third column zero.
    UNIT_MATRIX(u, 2, 3);
    EXPECT_EQ(u, (std::vector<float>{1, 0, 0, 1, 0, 0}));
}

TEST(MatrixUtils, VectorScaleAndAbsSum) {
    const float inf = INFINITY, nan = NAN;
    std::vector<float> v = {inf, nan, -inf, 2.0f};
    // Multiplying would leave NaN, since 0 times infinity or NaN is NaN; a factor of 0 therefore
    // has to store zeros.
    VECTOR_SCALE(4, 0.0f, v, 1);
    EXPECT_EQ(v, std::vector<float>(4, 0.0f));

    std::vector<float> w = {1, -2, 3, -4, 5};
    VECTOR_SCALE(3, -1.0f, w, 2);
    EXPECT_EQ(w, (std::vector<float>{-1, -2, -3, -4, -5})) << "stride 2 leaves the elements between alone";
    VECTOR_SCALE(2, 2.5f, w, 1);
    EXPECT_EQ(w, (std::vector<float>{-2.5f, -5, -3, -4, -5}));
    VECTOR_SCALE(5, 1.0f, w, 1);
    EXPECT_EQ(w, (std::vector<float>{-2.5f, -5, -3, -4, -5}));

    EXPECT_EQ(VECTOR_ABS_SUM(0, w, 1), 0.0f);
    EXPECT_EQ(VECTOR_ABS_SUM(-3, w, 1), 0.0f);
    // Three elements at stride 2 are indices 0, 2 and 4; the count is of elements visited, not of
    // the array length.
    EXPECT_EQ(VECTOR_ABS_SUM(3, w, 2), 2.5f + 3 + 5);
}

TEST(MatrixUtils, ArraysTooShortAreReportedAndLeftAlone) {
    const ChildRun run = run_in_child([] {
        std::vector<float> a(6, 1.0f), b(4, -1.0f);
        MATRIX_COPY(a, b, 2, 3);
        // Three elements at stride 2 reach index 1 + 2 * 2 = 5, one past the four that b holds.
        VECTOR_SCALE(3, 2.0f, b, 2);
        const float d = POINT_DISTANCE(5, a, b);
        std::vector<float> w(4);
        std::vector<int> p(2);
        float det = 5.0f;
        MATRIX_DETERMINANT(a, 3, w, p, det);
        const bool untouched = b == std::vector<float>(4, -1.0f) && d == 0.0f && det == 0.0f;
        // The result of the checks in the child reaches the parent as its exit code, 0 or 9. The
        // determinant starts at 5, so the 0 tested above must have been set by the refused call.
        numerics_exit_run(untouched ? 0 : 9);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.listing, (std::vector<std::string>{
                               " *** ERROR: MATRIX_COPY: B needs 6 values, holds 4",
                               " *** ERROR: VECTOR_SCALE: x needs 5 values, holds 4",
                               " *** ERROR: POINT_DISTANCE: q needs 5 values, holds 4",
                               " *** ERROR: MATRIX_DETERMINANT: A needs 9 values, holds 6",
                           }));
}
