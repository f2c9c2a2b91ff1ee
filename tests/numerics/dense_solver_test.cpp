/*
 * Checks a dense LU solver that factors a matrix in place, estimates its reciprocal condition
 * number and then forms the determinant, the inverse or both from the factors. The factoring call
 * has to come first, because the second step reads the overwritten matrix and the pivots it left.
 * Expected results come from small matrices worked by hand, from LAPACK and from multiplying the
 * inverse back. The vector kernels are tested directly, with strides, and size errors are provoked
 * in a child process so that their messages can be read back.
 */
#include "numerics/dense_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "child_run.hpp"

extern "C" {
// These are Fortran routines: arguments go by address, matrices are column-major and the pivot
// indices in ipiv count from 1.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
}

namespace {

// Column-major matrix with leading dimension ld; the rows beyond n hold a marker that must survive.
struct Dense {
    int ld, n;
    std::vector<double> a;
    Dense(int ld_, int n_, double fill = 0.0) : ld(ld_), n(n_), a(static_cast<std::size_t>(ld_ * n_), fill) {}
    // Indices count from 1 and columns lie ld apart, so with ld = 4 element (2, 3) is a[1 + 2 * 4]
    // = a[9].
    double& operator()(int i, int j) { return a[static_cast<std::size_t>((i - 1) + (j - 1) * ld)]; }
};

constexpr double MARKER = -12345.0;

// Builds a repeatable matrix, since the seed depends on n alone and unsigned arithmetic wraps by
// definition. The rows from n + 1 to ld keep MARKER.
Dense well_conditioned(int n, int ld) {
    Dense m(ld, n, MARKER);
    unsigned seed = 12345u + static_cast<unsigned>(n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The shift drops the low bits, which repeat quickly in a generator of this kind. The
            // remainder 0 to 2000 maps to -1.0 to 1.0, and the diagonal gets n/2 more, growing
            // with the order as the sums of the other entries do.
            m(i, j) = static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0 + (i == j ? 0.5 * n : 0.0);
        }
    return m;
}

// The exact inverse from LAPACK.
std::vector<double> lapack_inverse(Dense m) {
    // The matrix came by value, so LAPACK overwrites a copy. The result is packed with columns n
    // apart, whatever ld was, and callers have to index it that way.
    const int n = m.n;
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    int info = 0, lwork = 64 * n;
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dgetrf_(&n, &n, m.a.data(), &m.ld, ipiv.data(), &info);
    dgetri_(&n, m.a.data(), &m.ld, ipiv.data(), work.data(), &lwork, &info);
    std::vector<double> inv(static_cast<std::size_t>(n * n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) inv[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = m(i, j);
    return inv;
}

// The largest column sum of absolute values, which is the norm the condition estimate is compared
// in.
double one_norm(int n, const std::function<double(int, int)>& a) {
    double best = 0.0;
    for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) s += std::fabs(a(i, j));
        best = std::max(best, s);
    }
    return best;
}

// The starting values are ones the tests do not expect from a computation, so a det still at 99
// shows that the determinant was not written.
struct Result {
    double rc = -1.0;
    std::vector<int> p;
    std::vector<double> det = {99.0, 99.0};
};

// The tens digit of jc asks for the determinant and the units digit for the inverse: 11 gives
// both, 10 the determinant alone, 1 the inverse alone. With 0 the call serves just for rc, and m
// is left holding the factors.
Result factor_and_invert(Dense& m, int jc) {
    Result r;
    r.p.assign(static_cast<std::size_t>(m.n), 0);
    std::vector<double> z(static_cast<std::size_t>(m.n)), work(static_cast<std::size_t>(m.n));
    DENSE_FACTOR_CONDITION(m.a, m.ld, m.n, r.p, r.rc, z);
    DENSE_DETERMINANT_INVERSE(m.a, m.ld, m.n, r.p, r.det, work, jc);
    return r;
}

}  // namespace

TEST(DenseSolver, PermutationAndUnitMatrix) {
    Dense swap(2, 2);
    swap(1, 2) = swap(2, 1) = 1.0;
    const Dense original = swap;
    Result r = factor_and_invert(swap, 11);
    // Step 1 picks row 2 as pivot and the last entry is its own index, giving {2, 2}. That one
    // interchange makes the determinant -1, and a swap is its own inverse, so the matrix comes
    // back unchanged.
    EXPECT_EQ(r.p, (std::vector<int>{2, 2}));
    EXPECT_EQ(swap.a, original.a);
    EXPECT_EQ(r.det, (std::vector<double>{-1.0, 0.0}));

    Dense unit(3, 3);
    for (int i = 1; i <= 3; ++i) unit(i, i) = 1.0;
    const Dense id = unit;
    r = factor_and_invert(unit, 11);
    EXPECT_EQ(r.rc, 1.0);
    EXPECT_EQ(unit.a, id.a);
    EXPECT_EQ(r.det, (std::vector<double>{1.0, 0.0}));
}

TEST(DenseSolver, JobCodeSelectsDeterminantAndInverse) {
    const Dense base = well_conditioned(4, 4);
    const std::vector<double> inverse = lapack_inverse(base);
    for (int jc : {11, 1, 10}) {
        Dense m = base;
        Result r = factor_and_invert(m, jc);
        // Factors the same matrix without the condition estimate. The exact comparison below
        // therefore also requires both entry points to leave identical factors.
        const Dense factors = [&] {
            Dense f = base;
            std::vector<int> p(4);
            int k0 = 0;
            DENSE_FACTOR(f.a, 4, 4, p, k0);
            return f;
        }();
        if (jc % 10 != 0) {
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.a[static_cast<std::size_t>(i)], inverse[static_cast<std::size_t>(i)], 1e-12) << jc;
        } else {
            EXPECT_EQ(m.a, factors.a) << "jc = 10 leaves the factors";
        }
        if (jc / 10 != 0) {
            EXPECT_NE(r.det[0], 99.0) << jc;
        } else {
            EXPECT_EQ(r.det, (std::vector<double>{99.0, 99.0})) << "jc = 1 leaves det alone";
        }
    }
}

TEST(DenseSolver, InverseTimesMatrixIsUnitUpToOrderTwenty) {
    for (int n = 1; n <= 20; ++n) {
        // A leading dimension larger than the order exposes code that steps between columns by n
        // instead of ld.
        const int ld = n + 3;
        const Dense a = well_conditioned(n, ld);
        Dense inv = a;
        factor_and_invert(inv, 1);
        // Element access is not const, so reading the original needs a copy that can be modified.
        Dense copy = a;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double s = 0.0;
                for (int k = 1; k <= n; ++k) s += copy(i, k) * inv(k, j);
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << n << ": " << i << "," << j;
            }
        for (int j = 1; j <= n; ++j)
            for (int i = n + 1; i <= ld; ++i) EXPECT_EQ(inv(i, j), MARKER) << "rows beyond n untouched";
    }
}

TEST(DenseSolver, DeterminantAsMantissaAndPowerOfTen) {
    struct Case {
        std::vector<double> diagonal;
        double d1, d2;
    };
    // The determinant is det[0] times 10 to the power det[1], with 1 <= |det[0]| < 10 unless it is
    // zero. 2 * 50 * 1000 * 0.5 = 50000 gives 5.0 and 4, and 3e-15 * 4e-16 gives 1.2 and -30. A
    // zero cannot be scaled into that range, so both parts are 0.
    const Case cases[] = {
        {{2.0, 50.0, 1000.0, 0.5}, 5.0, 4.0},
        {{3e-15, 4e-16}, 1.2, -30.0},
        {{-7.0}, -7.0, 0.0},
        {{2.0, 0.0, 3.0}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.diagonal.size());
        Dense m(n, n);
        for (int i = 1; i <= n; ++i) m(i, i) = c.diagonal[static_cast<std::size_t>(i - 1)];
        std::vector<int> p(static_cast<std::size_t>(n));
        int k0 = -1;
        DENSE_FACTOR(m.a, n, n, p, k0);
        std::vector<double> det(2), work(static_cast<std::size_t>(n));
        DENSE_DETERMINANT_INVERSE(m.a, n, n, p, det, work, 10);
        EXPECT_NEAR(det[0], c.d1, 1e-13) << c.d1;
        EXPECT_EQ(det[1], c.d2) << c.d1;
    }
}

TEST(DenseSolver, ConditionEstimateBoundsTheTrueReciprocal) {
    // (4 1; 2 3): norm 6, inverse (3 -1; -2 4)/10 with norm 1/2, so 1/(norm norm^-1) = 1/3.
    Dense small(2, 2);
    small(1, 1) = 4;
    small(1, 2) = 1;
    small(2, 1) = 2;
    small(2, 2) = 3;
    EXPECT_NEAR(factor_and_invert(small, 0).rc, 1.0 / 3.0, 1e-15);

    for (int n : {3, 5, 8, 13, 20}) {
        Dense a = well_conditioned(n, n);
        // Make some of them ill-conditioned: two nearly equal columns.
        if (n % 2 == 1)
            for (int i = 1; i <= n; ++i) a(i, 2) = a(i, 1) * (1.0 + 1e-7 * i);
        const std::vector<double> inv = lapack_inverse(a);
        const double truth = 1.0 / (one_norm(n, [&](int i, int j) { return a(i, j); }) *
                                    one_norm(n, [&](int i, int j) { return inv[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; }));
        Dense m = a;
        const double rc = factor_and_invert(m, 0).rc;
        // The estimate approaches the norm of the inverse from below, so its reciprocal may exceed
        // the true value but not fall under it. The factor 1e-9 leaves room for rounding in the
        // reference.
        EXPECT_GE(rc, truth * (1 - 1e-9)) << n;
        EXPECT_LE(rc, 1.0) << n;
    }
}

TEST(DenseSolver, SingularFactors) {
    Dense rank_one(2, 2);
    rank_one(1, 1) = 1;
    rank_one(1, 2) = 1;
    rank_one(2, 1) = 2;
    rank_one(2, 2) = 2;
    Dense f = rank_one;
    std::vector<int> p(2);
    int k0 = -1;
    DENSE_FACTOR(f.a, 2, 2, p, k0);
    // Row 2 becomes the pivot row with multiplier 1/2, so the second pivot is 1 - 0.5 * 2 = 0 and
    // its index, 2, is reported.
    EXPECT_EQ(k0, 2);
    Dense g = rank_one;
    const double rc = factor_and_invert(g, 0).rc;
    // A reciprocal condition number lost when added to 1 means singular to working precision; rc
    // itself need not be exactly zero.
    EXPECT_EQ(rc + 1.0, 1.0);

    for (int k = 1; k <= 4; ++k) {
        Dense a = well_conditioned(4, 4);
        // Elimination adds multiples of zero to this column, so it stays zero and pivot k
        // vanishes. A later index is accepted as well.
        for (int i = 1; i <= 4; ++i) a(i, k) = 0.0;
        std::vector<int> q(4);
        DENSE_FACTOR(a.a, 4, 4, q, k0);
        EXPECT_GE(k0, k) << "zero column " << k;
    }
}

TEST(DenseSolver, VectorKernels) {
    const std::vector<double> x = {1, -3, 3};
    // The result counts from 1 and the first of equal magnitudes wins, here -3 before 3. With no
    // elements it is 0.
    EXPECT_EQ(INDEX_OF_MAX_ABS(3, x, 1), 2);
    EXPECT_EQ(INDEX_OF_MAX_ABS(0, x, 1), 0);
    EXPECT_EQ(INDEX_OF_MAX_ABS(1, x, 1), 1);
    // With a stride the result is the position among the elements visited, not in the array: 1 and
    // 3 are compared and the second wins.
    EXPECT_EQ(INDEX_OF_MAX_ABS(2, x, 2), 2);  // elements 1 and 3

    // Stride 2: the elements between stay as they were.
    std::vector<double> u = {1, 100, 2, 100, 3}, v = {10, 100, 20, 100, 30};
    EXPECT_EQ(DOUBLE_VECTOR_ABS_SUM(3, u, 2), 6.0);
    // 1 * 10 + 2 * 20 + 3 * 30 = 140; the 100s between would show up at once if the stride were
    // ignored.
    EXPECT_EQ(DOUBLE_DOT_PRODUCT(3, u, 2, v, 2), 140.0);
    DOUBLE_VECTOR_AXPY(3, 2.0, u, 2, v, 2);
    EXPECT_EQ(v, (std::vector<double>{12, 100, 24, 100, 36}));
    DOUBLE_VECTOR_SCALE(3, -1.0, u, 2);
    EXPECT_EQ(u, (std::vector<double>{-1, 100, -2, 100, -3}));
    DOUBLE_VECTOR_SWAP(3, u, 2, v, 2);
    EXPECT_EQ(u, (std::vector<double>{12, 100, 24, 100, 36}));
    EXPECT_EQ(v, (std::vector<double>{-1, 100, -2, 100, -3}));

    const std::vector<double> before = v;
    DOUBLE_VECTOR_AXPY(3, 0.0, u, 2, v, 2);
    DOUBLE_VECTOR_SCALE(3, 1.0, v, 2);
    EXPECT_EQ(v, before);
    // Multiplying infinity or NaN by zero gives NaN, so a factor of 0 has to store zeros outright.
    std::vector<double> special = {INFINITY, NAN};
    DOUBLE_VECTOR_SCALE(2, 0.0, special, 1);
    EXPECT_EQ(special, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(DOUBLE_VECTOR_ABS_SUM(0, u, 1), 0.0);
    EXPECT_EQ(DOUBLE_DOT_PRODUCT(0, u, 1, v, 1), 0.0);
}

TEST(DenseSolver, SizesThatDoNotFitAreReported) {
    const ChildRun run = run_in_child([] {
        std::vector<double> a(8, 1.0), z(3), det = {5, 5}, work(3);
        std::vector<int> p(3);
        double rc = 7.0;
        DENSE_FACTOR_CONDITION(a, 2, 3, p, rc, z);  // ld < n
        const bool rc_zero = rc == 0.0;
        // Set again so that the second call must clear rc itself and cannot pass on the zero left
        // by the first.
        rc = 7.0;
        DENSE_FACTOR_CONDITION(a, 3, 3, p, rc, z);  // A holds 8 of 9
        DENSE_DETERMINANT_INVERSE(a, 3, 3, p, det, work, 11);
        std::vector<double> x(4);
        const bool untouched = a == std::vector<double>(8, 1.0) && rc_zero && rc == 0.0 && det[0] == 0.0;
        // Three elements at stride 2 reach index 1 + 2 * 2 = 5, one more than x holds.
        DOUBLE_VECTOR_SCALE(3, 2.0, x, 2);
        numerics_exit_run(untouched ? 0 : 9);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.listing, (std::vector<std::string>{
                               " *** ERROR: DENSE_FACTOR_CONDITION: leading dimension 2 is less than the order 3",
                               " *** ERROR: DENSE_FACTOR_CONDITION: A needs 9 values, holds 8",
                               " *** ERROR: DENSE_DETERMINANT_INVERSE: A needs 9 values, holds 8",
                               " *** ERROR: DOUBLE_VECTOR_SCALE: x needs 5 values, holds 4",
                           }));
}
