// Principal stresses: closed forms, and the 3 x 3 solver against LAPACK's dsyev.
#include "model/principal_stresses.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

// LAPACK's Fortran entry point: arguments go by pointer, matrices are stored column by column, and
// the two unnamed trailing values are the lengths of the two character arguments, which the call
// must pass as 1 and 1.
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace {

using R12 = std::array<float, 12>;

// Works in place on twelve floats: the six components go in first, and after solving and sorting
// the array holds three groups of four, with principal value k at r[4 * k] and its direction in
// the three floats after it.
R12 solve(const std::array<float, 6>& s) {
    R12 r{};
    std::copy(s.begin(), s.end(), r.begin());
    // Starts at a value other than success, so the check below passes only if the solver really
    // sets the status.
    int st = -9;
    SYMMETRIC3_EIGEN(r, st);
    EXPECT_EQ(st, 0);
    SORT_PRINCIPAL_DESCENDING(r);
    return r;
}

TEST(PrincipalStresses, SpatialSolverAgreesWithLapack) {
    std::mt19937 gen(58);
    std::uniform_real_distribution<float> u(-1e3f, 1e3f);
    for (int t = 0; t < 400; ++t) {
        std::array<float, 6> s{};
        for (auto& v : s) v = u(gen);
        // (xx, yy, zz, xy, yz, xz)
        std::array<double, 9> a = {s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2]};
        // With "V" dsyev overwrites a with the eigenvectors, so the residual below needs this
        // untouched copy.
        const std::array<double, 9> A = a;
        std::array<double, 3> w{};
        std::array<double, 64> work{};
        const int n = 3, lwork = 64;
        int info = 0;
        dsyev_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
        ASSERT_EQ(info, 0);
        double norm = 0;
        for (double x : A) norm += x * x;
        norm = std::sqrt(norm);
        // The values come back in ascending order, so the largest magnitude sits at one of the two
        // ends and w[1] need not be looked at.
        const double lmax = std::max(std::abs(w[0]), std::abs(w[2]));
        const R12 r = solve(s);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(t * 10 + k);
            EXPECT_NEAR(r[4 * k], w[2 - k], 1e-5 * lmax);   // dsyev: ascending
            if (k > 0) {
                EXPECT_GE(r[4 * (k - 1)], r[4 * k]);
            }
            // With l equal to k this checks unit length, otherwise that the directions are
            // perpendicular.
            for (int l = 0; l < 3; ++l) {
                double dot = 0;
                for (int i = 0; i < 3; ++i) dot += double(r[4 * k + 1 + i]) * r[4 * l + 1 + i];
                EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-5);
            }
            // Length of A v - lambda v for group k, measured against the norm of A so that the
            // limit fits any stress level.
            double res = 0;
            for (int i = 0; i < 3; ++i) {
                double av = 0;
                for (int j = 0; j < 3; ++j) av += A[3 * j + i] * r[4 * k + 1 + j];
                res += std::pow(av - r[4 * k] * r[4 * k + 1 + i], 2);
            }
            EXPECT_LE(std::sqrt(res), 1e-5 * norm);
            // A direction is only well determined when its value lies clear of its neighbours. An
            // end value has one neighbour, so the missing gap is set huge and drops out of the
            // minimum.
            const double gap_lo = k < 2 ? std::abs(w[2 - k] - w[1 - k]) : 1e300;
            const double gap_hi = k > 0 ? std::abs(w[2 - k] - w[3 - k]) : 1e300;
            if (std::min(gap_lo, gap_hi) > 1e-3 * norm) {
                double dot = 0;
                // The columns of a follow the ascending values, so group k pairs with column 2 -
                // k; the sign of an eigenvector is arbitrary, hence the absolute value.
                for (int i = 0; i < 3; ++i) dot += r[4 * k + 1 + i] * a[3 * (2 - k) + i];
                EXPECT_GE(std::abs(dot), 1 - 1e-5);
            }
        }
    }
}

TEST(PrincipalStresses, SpatialClosedForms) {
    const float h = std::sqrt(0.5f);
    const struct {
        std::array<float, 6> s;
        std::array<float, 3> values;
        std::array<std::array<float, 3>, 3> dirs;   // up to sign; all zero: not checked
    } cases[] = {
        {{100, 0, 0, 0, 0, 0}, {100, 0, 0}, {{{1, 0, 0}, {}, {}}}},
        {{0, 0, 0, 50, 0, 0}, {50, 0, -50}, {{{h, h, 0}, {0, 0, 1}, {h, -h, 0}}}},
        {{1, 3, 2, 0, 0, 0}, {3, 2, 1}, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
        {{7, 7, 7, 0, 0, 0}, {7, 7, 7}, {{{}, {}, {}}}},
    };
    for (const auto& c : cases) {
        const R12 r = solve(c.s);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(r[4 * k], c.values[k], 1e-4f);
            const auto& d = c.dirs[k];
            // An all-zero entry marks a repeated value, such as the two zeros under uniaxial
            // stress, where no single direction is the right one.
            if (d[0] == 0 && d[1] == 0 && d[2] == 0) continue;
            const float dot = r[4 * k + 1] * d[0] + r[4 * k + 2] * d[1] + r[4 * k + 3] * d[2];
            EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
        }
    }
}

TEST(PrincipalStresses, EqualValuesAreNeverExchanged) {
    R12 r = {7, 1, 0, 0, 7, 0, 1, 0, 7, 0, 0, 1};
    SORT_PRINCIPAL_DESCENDING(r);
    EXPECT_EQ(r, (R12{7, 1, 0, 0, 7, 0, 1, 0, 7, 0, 0, 1}));
    // Values 1, 3, 2 become 3, 2, 1 and each direction must travel with its value: the y axis
    // comes first, then z, then x.
    R12 q = {1, 1, 0, 0, 3, 0, 1, 0, 2, 0, 0, 1};
    SORT_PRINCIPAL_DESCENDING(q);
    EXPECT_EQ(q, (R12{3, 0, 1, 0, 2, 0, 0, 1, 1, 1, 0, 0}));
}

TEST(PrincipalStresses, PlaneClosedForm) {
    const float c45 = std::sqrt(2.0f) / 2.0f;
    // t5 is half of atan(2), the principal angle for a normal stress of 1 with a shear of 1; the
    // values are then (1 + s5) / 2 = 1.618 and (1 - s5) / 2 = -0.618.
    const float t5 = 0.5535744f, s5 = std::sqrt(5.0f);
    const struct {
        std::array<float, 4> s;
        float p1, p2, c, sn, scale;
    } cases[] = {
        {{100, 0, 0, 0}, 100, 0, 1, 0, 1},
        {{0, 0, 0, 50}, 50, -50, c45, c45, 1},
        {{0, 0, 0, 0}, 0, 0, 1, 0, 1},
        {{1e-30f, 0, 0, 1e-30f}, (1 + s5) / 2 * 1e-30f, (1 - s5) / 2 * 1e-30f, std::cos(t5), std::sin(t5), 1e-30f},
        {{1e30f, 0, 0, 1e30f}, (1 + s5) / 2 * 1e30f, (1 - s5) / 2 * 1e30f, std::cos(t5), std::sin(t5), 1e30f},
    };
    // The 1e-30 and 1e30 cases would underflow or overflow if squared in float. Dividing by the
    // scale gives the absolute tolerance the same meaning in each case.
    for (const auto& c : cases) {
        std::array<float, 3> ps{};
        std::array<float, 9> dir{};
        PLANE_PRINCIPAL_STRESSES(c.s, ps, dir, false);
        EXPECT_NEAR(ps[0] / c.scale, c.p1 / c.scale, 1e-5f);
        EXPECT_NEAR(ps[1] / c.scale, c.p2 / c.scale, 1e-5f);
        EXPECT_EQ(ps[2], 0.0f);
        const std::array<float, 9> want = {c.c, c.sn, 0, -c.sn, c.c, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(dir[i], want[i], 1e-6f) << i;
    }
    std::array<float, 3> ps{};
    std::array<float, 9> dir{};
    // With the flag set the third value is the zz component. It stays third although 9 is larger
    // than the in-plane values 1 and 2, so the result is not in descending order here.
    PLANE_PRINCIPAL_STRESSES(std::array<float, 4>{1, 2, 9, 0}, ps, dir, true);
    EXPECT_EQ(ps[2], 9.0f);
}

TEST(PrincipalStresses, MatrixProduct) {
    // Column by column: A = rotation by 90 degrees about z, B = diag(1, 2, 3).
    const std::array<float, 9> A = {0, 1, 0, -1, 0, 0, 0, 0, 1}, B = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    // The second column tells the order of the factors: A times (0, 2, 0) is (-2, 0, 0), whereas B
    // times A would give (-1, 0, 0).
    std::array<float, 9> C{};
    MATRIX3_PRODUCT(A, B, C);
    EXPECT_EQ(C, (std::array<float, 9>{0, 1, 0, -2, 0, 0, 0, 0, 3}));
}

}  // namespace
