// Transformation between node systems against R^T X R formed in double from the node matrices, the
// shape checks and their report, and the element-matrix printer against gfortran's records.
#include "elements/node_transform.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "print_unit_fixture.hpp"
#include "rotation_matrix.hpp"

using namespace tuvel;

namespace {

// The tests hand this unit number to the routines and then compare what iw_ has captured, so it
// must be the unit that the fixture listens on.
constexpr int kIW = 17;
using Floats = std::vector<float>;
using Doubles = std::vector<double>;
using Lines = std::vector<std::string>;

class NodeTransform : public elements_test::OnPrintUnit {};

// Node matrices in the layout of T: Tk(i,j) at (k-1) + nnod ((i-1) + 3 (j-1)).
Floats node_matrices(int nnod, std::mt19937& gen) {
    // Three draws form the axis, the third shifted by 0.1, and one draw scaled by 3 gives the
    // angle. The language leaves open whether the braced triple or the angle is evaluated first,
    // so a seed does not fix the matrices across compilers. The tests therefore compare against
    // references built from the same T, not against stored numbers.
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Floats T(static_cast<std::size_t>(9 * nnod));
    for (int k = 1; k <= nnod; ++k) {
        const auto q = elements_test::rotation_matrix({u(gen), u(gen), u(gen) + 0.1}, 3.0 * u(gen));
        // q is read by rows, while T runs over the nodes first, then rows, then columns. With nnod
        // = 2, entry (2,3) of node 1 comes from q[5] and goes to 0 + 2 (1 + 3 * 2) = 14.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                T[static_cast<std::size_t>((k - 1) + nnod * ((i - 1) + 3 * (j - 1)))] =
                    static_cast<float>(q[static_cast<std::size_t>(3 * (i - 1) + (j - 1))]);
    }
    return T;
}

// R (nf x nf, by columns, double) from T; transposed blocks when `transposed`.
Doubles element_rotation(const Floats& T, int nnod, bool transposed) {
    // Six freedoms per node: three that stay as they are and three that the node matrix turns.
    const int nf = 6 * nnod;
    Doubles R(static_cast<std::size_t>(nf * nf), 0.0);
    // One-based access by columns, returning a reference so that the loops can write through it.
    // For nf = 12, r(2,3) is R[1 + 12 * 2] = R[25].
    auto r = [&](int i, int j) -> double& { return R[static_cast<std::size_t>(i - 1 + nf * (j - 1))]; };
    for (int k = 1; k <= nnod; ++k) {
        // Offset of the node's 6 x 6 block on the diagonal; node 2 starts after row and column 6.
        // Entries that couple different nodes keep the zero from the constructor.
        const int b = 6 * (k - 1);
        for (int i = 1; i <= 3; ++i) {
            // The first three freedoms of a node get a unit diagonal, so the transformation leaves
            // them alone.
            r(b + i, b + i) = 1.0;
            for (int j = 1; j <= 3; ++j) {
                // Widened from the float that ESTR80 receives, not recomputed, so the rounding
                // already in T does not count as a difference between result and reference.
                const double t = T[static_cast<std::size_t>((k - 1) + nnod * ((i - 1) + 3 * (j - 1)))];
                // Only the target indices swap. T(1,2) of node 1 goes to R(4,5), or to R(5,4) when
                // transposed.
                if (transposed)
                    r(b + 3 + j, b + 3 + i) = t;
                else
                    r(b + 3 + i, b + 3 + j) = t;
            }
        }
    }
    return R;
}

// C = op(A) B for column-major A (m x n, or n x m transposed) and B.
Doubles product(const Doubles& A, int ar, int ac, bool transA, const Doubles& B, int bc) {
    // ar and ac describe A as stored, before any transposition. B must have `inner` rows; nothing
    // checks this, so a wrong count reads B at the wrong places.
    const int m = transA ? ac : ar, inner = transA ? ar : ac;
    Doubles C(static_cast<std::size_t>(m * bc), 0.0);
    for (int j = 0; j < bc; ++j)
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int k = 0; k < inner; ++k) {
                // The stride is ar in both branches because A is stored the same way; transposing
                // walks down column i instead of along row i.
                const double a = transA ? A[static_cast<std::size_t>(k + ar * i)] : A[static_cast<std::size_t>(i + ar * k)];
                s += a * B[static_cast<std::size_t>(k + inner * j)];
            }
            C[static_cast<std::size_t>(i + m * j)] = s;
        }
    return C;
}

// n is the total number of values, not the order of a matrix, so callers pass products such as nf
// * nf.
Floats random_matrix(int n, std::mt19937& gen) {
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    Floats a(static_cast<std::size_t>(n));
    for (float& v : a) v = u(gen);
    return a;
}

void expect_near(const Floats& got, const Doubles& want) {
    // A fatal assertion leaves just this helper: it keeps the loop from reading past the end of
    // `want`, but the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << "entry " << k;
}

}  // namespace

TEST_F(NodeTransform, AllThreeKindsAgreeWithTheElementRotation) {
    std::mt19937 gen(29);
    // Gives orders 6, 18 and 48, from a single node up to eight.
    for (const int nnod : {1, 3, 8}) {
        const int nf = 6 * nnod;
        const Floats T = node_matrices(nnod, gen);
        const Doubles R = element_rotation(T, nnod, false), Rt = element_rotation(T, nnod, true);

        // ITRA 1: X <- R^T X R, W = R^T X.
        Floats X = random_matrix(nf * nf, gen), W(static_cast<std::size_t>(nf * nf));
        // Copied before the call, because this kind overwrites X with the result and the reference
        // needs the input.
        const Doubles x(X.begin(), X.end());
        int ierr = 0;
        // After T come ISE, NNOD, NROW, NCOL and ITRA, then the unit, the print switch and the
        // status.
        ESTR80(X, W, T, 5, nnod, nf, nf, 1, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        const Doubles rtx = product(R, nf, nf, true, x, nf);
        expect_near(W, rtx);
        expect_near(X, product(rtx, nf, nf, false, R, nf));

        // ITRA 2: W (5 x nf) <- X R'.
        Floats X2 = random_matrix(5 * nf, gen), W2(static_cast<std::size_t>(5 * nf));
        // Five rows differ from every nf used here, the smallest being 6, so mixing up rows and
        // freedoms would change the result.
        const Doubles x2(X2.begin(), X2.end());
        ESTR80(X2, W2, T, 5, nnod, 5, nf, 2, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // The reference multiplies from the right by the matrix with transposed blocks, which is
        // why Rt is built besides R.
        expect_near(W2, product(x2, 5, nf, false, Rt, nf));

        // ITRA 3 with fewer columns than freedoms: only the rows, X unchanged.
        const int ncol = nf - 2;
        Floats X3 = random_matrix(nf * ncol, gen), W3(static_cast<std::size_t>(nf * ncol));
        const Floats before = X3;
        ESTR80(X3, W3, T, 5, nnod, nf, ncol, 3, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // Compared exactly, since for this kind X is input alone and the product goes to W.
        EXPECT_EQ(X3, before);
        expect_near(W3, product(R, nf, nf, true, Doubles(before.begin(), before.end()), ncol));
    }
}

TEST_F(NodeTransform, UnitAndOrthogonalNodeMatrices) {
    std::mt19937 gen(7);
    const int nnod = 2, nf = 12;
    // Unit node matrices leave X as it is, and W equal to X.
    Floats I3(18, 0.0f);
    // The diagonal entry (i,i) lies at (i-1) + 3 (i-1) = 4 (i-1) in units of nnod. With two nodes
    // the ones fall at 0, 1, 8, 9, 16 and 17.
    for (int k = 1; k <= nnod; ++k)
        for (int i = 1; i <= 3; ++i) I3[static_cast<std::size_t>((k - 1) + nnod * ((i - 1) * 4))] = 1.0f;
    Floats X = random_matrix(nf * nf, gen), W(144);
    const Floats before = X;
    int ierr = 0;
    ESTR80(X, W, I3, 1, nnod, nf, nf, 1, kIW, 0, ierr);
    // Exact equality is fair here: products with 1 and sums with 0 do not round.
    EXPECT_EQ(X, before);
    EXPECT_EQ(W, before);

    // X = I with orthogonal node matrices: X stays I, W holds R^T.
    const Floats T = node_matrices(nnod, gen);
    Floats I(144, 0.0f);
    // The step of 13 is one column of 12 plus one row, which follows the diagonal.
    for (int k = 0; k < nf; ++k) I[static_cast<std::size_t>(k * 13)] = 1.0f;
    X = I;
    ESTR80(X, W, T, 1, nnod, nf, nf, 1, kIW, 0, ierr);
    // Holds R with its blocks as they are, since `transposed` is false; the loop below swaps the
    // indices to put the transpose into rt.
    Doubles Rt = element_rotation(T, nnod, false);
    Doubles rt(144);
    for (int i = 0; i < nf; ++i)
        for (int j = 0; j < nf; ++j) rt[static_cast<std::size_t>(i + nf * j)] = Rt[static_cast<std::size_t>(j + nf * i)];
    // A tolerance is needed although X started as the unit matrix, because R^T R equals it only up
    // to float rounding.
    expect_near(X, Doubles(I.begin(), I.end()));
    expect_near(W, rt);

    // A symmetric X stays symmetric.
    Floats S = random_matrix(nf * nf, gen);
    // Copies the lower triangle, row i and column j < i, onto the upper one.
    for (int i = 0; i < nf; ++i)
        for (int j = 0; j < i; ++j) S[static_cast<std::size_t>(j + nf * i)] = S[static_cast<std::size_t>(i + nf * j)];
    ESTR80(S, W, T, 1, nnod, nf, nf, 1, kIW, 0, ierr);
    for (int i = 0; i < nf; ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NEAR(S[static_cast<std::size_t>(j + nf * i)], S[static_cast<std::size_t>(i + nf * j)], 1e-5);
}

TEST_F(NodeTransform, ShapesThatDoNotFitTheKind) {
    // x, w and t are the lengths given to the arrays, kept apart from the shape arguments so that
    // a row can make a single array too short.
    struct Case {
        int nnod, nrow, ncol, itra;
        std::size_t x, w, t;
        int status;
    };
    // The expected status tells the kind, not the cause: -1, -2 and -3 for ITRA 1, 2 and 3, and -4
    // for ITRA 0 and 4. A full fit for eight nodes needs 48 * 48 = 2304 values in X and W and 9 *
    // 8 = 72 in T. In the first ITRA 2 row W has 60 values where a 6 x 12 result has 72.
    const Case cases[] = {
        {8, 48, 48, 1, 2304, 2304, 72, 77},  // fits: the caller's status stays
        {7, 48, 48, 1, 2304, 2304, 72, -1},
        {8, 48, 48, 1, 2304, 2304, 71, -1},   // T short of 9 NNOD values
        {8, 48, 48, 1, 2304, 2303, 72, -1},   // W short
        {2, 6, 12, 2, 72, 60, 18, -2},
        {2, 5, 12, 2, 60, 59, 18, -2},
        {2, 12, 13, 3, 156, 156, 18, -3},
        {2, 12, 4, 3, 48, 47, 18, -3},
        {2, 12, 4, 3, 47, 48, 18, -3},        // X short
        {2, 12, 0, 3, 0, 0, 18, 77},          // no columns: nothing to do
        {2, 12, -1, 3, 0, 0, 18, -3},
        {2, 12, 12, 0, 144, 144, 18, -4},
        {2, 12, 12, 4, 144, 144, 18, -4},
        {0, 0, 0, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Three different fill values, so that a stray write or a copy between the arrays shows.
        Floats X(c.x, 1.5f), W(c.w, 2.5f), T(c.t, 0.5f);
        // A status that no failure returns. Two rows expect it back, which pins down that a
        // successful call does not write ierr.
        int ierr = 77;
        ESTR80(X, W, T, 3, c.nnod, c.nrow, c.ncol, c.itra, kIW, -1, ierr);
        EXPECT_EQ(ierr, c.status) << c.nnod << " " << c.nrow << " " << c.ncol << " " << c.itra;
        // Checked for failures alone, because a call that fits is free to change X and W.
        if (c.status < 0) {
            EXPECT_EQ(X, Floats(c.x, 1.5f));
            EXPECT_EQ(W, Floats(c.w, 2.5f));
        }
    }
    EXPECT_EQ(iw_.lines(), Lines{});  // print switch -1: silent
}

TEST_F(NodeTransform, ErrorReportIsGfortrans) {
    Floats X(72), W(60), T(18);
    int ierr = 0;
    // Same shape as the first ITRA 2 row of the table above, now with print switch 0, so the
    // failure is written instead of staying silent.
    ESTR80(X, W, T, 7, 2, 6, 12, 2, kIW, 0, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(iw_.lines(), (Lines{"", " *** ERROR RETURN FROM ESTR80", "     ERROR FLAG =   -2",
                                  "     WITH INPUT PARAMETERS: ", "   ISE =    7   NNOD  =  2",
                                  "     NROW  =  6   NCOL   = 12   ITRA  =  2"}));
}

TEST_F(NodeTransform, PrintElementMatrix) {
    const Floats third = {1.0f / 3.0f};
    PRINT_ELEMENT_MATRIX(third, 1, 1, "X   ", 7);
    // No columns: the blank line and the heading appear, but no column numbers and no rows.
    PRINT_ELEMENT_MATRIX(third, 1, 0, "T   ", 8);
    Floats wide(20);
    // Stored by columns with two rows, so row 1 starts with entries 0 and 2, which are -2.5E-07
    // and -7.5E-07, and entry 19 in row 2, column 10 is -5.0E-06.
    for (std::size_t k = 0; k < wide.size(); ++k) wide[k] = -2.5e-7f * static_cast<float>(k + 1);
    PRINT_ELEMENT_MATRIX(wide, 2, 10, "ELMASS", 12345);
    PRINT_ELEMENT_MATRIX(third, 2, 1, "X   ", 9);  // one value for two rows
    const Lines lines = iw_.lines();
    // Five lines for the 1 x 1 matrix, two for the one without columns, then two of heading, four
    // for columns 1 to 9 and four for column 10, and one for the error. The indices below rest on
    // this count.
    ASSERT_EQ(lines.size(), 5u + 2u + 2u + 4u + 4u + 1u);
    // gfortran: (/,'    MATRIX:   ',A6,'   NUMBER: ',I5), (' ',/,5X,9I13), (I6,3X,1P9E13.5).
    EXPECT_EQ(lines[0], "");
    // The four-character name is set to the right in the six-character field, so two blanks come
    // before X and its own three after it.
    EXPECT_EQ(lines[1], "    MATRIX:     X      NUMBER:     7");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "                 1");
    EXPECT_EQ(lines[4], "     1     3.33333E-01");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "    MATRIX:     T      NUMBER:     8");
    EXPECT_EQ(lines[8], "    MATRIX:   ELMASS   NUMBER: 12345");
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(lines[10], "                 1            2            3            4            5            6            7"
                         "            8            9");
    // 35 characters cover the row number (6), the gap (3) and two values of 13 each.
    EXPECT_EQ(lines[11].substr(0, 35), "     1    -2.50000E-07 -7.50000E-07");
    EXPECT_EQ(lines[13], " ");
    EXPECT_EQ(lines[14], "                10");
    EXPECT_EQ(lines[16], "     2    -5.00000E-06");
    // The length check comes before the heading, so a matrix that is too short yields this line
    // and nothing else.
    EXPECT_EQ(lines[17], " *** ERROR: PRINT_ELEMENT_MATRIX: A needs 2 values, holds 1");
}
