// The linear-algebra interface against hand results, and its checks of arguments and arrays.
#include "elements/linear_algebra.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "database/vur/control_block.hpp"
#include "numerics/integer_vectors.hpp"

using namespace tuvel;
using runtime_test::UnitOnFile;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

// The library's print unit on a file for one test.
class LinearAlgebra : public ::testing::Test {
protected:
    static constexpr int kIW = 17;
    void SetUp() override {
        // The shared unit number is saved before it is redirected so that TearDown can give back
        // the value it found. The member iw_ is built before SetUp runs and lives until after
        // TearDown, so the unit is on its file for the whole test body.
        saved_ = SAFE.IW;
        SAFE.IW = kIW;
    }
    void TearDown() override { SAFE.IW = saved_; }
    UnitOnFile iw_{kIW};

private:
    int saved_ = 6;
};

}  // namespace

TEST_F(LinearAlgebra, Level1RoutinesAgainstHandResults) {
    EXPECT_FLOAT_EQ(LINALG_SNRM2(2, Floats{3, 4}, 1), 5.0f);
    // Stride 2 reads elements 1 and 3, so the 9 between them must not enter: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(LINALG_SNRM2(2, Floats{3, 9, 4}, 2), 5.0f);

    Floats y = {1, 1, 1};
    LINALG_SAXPY(3, 2.0f, Floats{1, 2, 3}, 1, y, -1);  // y(3 - k) += 2 x(k + 1)
    EXPECT_EQ(y, (Floats{7, 5, 3}));

    EXPECT_FLOAT_EQ(LINALG_SDOT(3, Floats{1, 2, 3}, 1, Floats{4, 5, 6}, 1), 32.0f);
    // Stride -1 walks Y from its end, which pairs 1 with 5 and 2 with 4 for a sum of 13; the 0 in
    // X is stepped over.
    EXPECT_FLOAT_EQ(LINALG_SDOT(2, Floats{1, 0, 2}, 2, Floats{4, 5}, -1), 1 * 5 + 2 * 4);

    Floats x = {1, -2, 3, -4};
    // Two elements at stride 2 are x(1) and x(3), so 1 and 3 become -2 and -6. The sums below
    // depend on this scaled vector: 2 + 2 + 6 + 4 = 14, then 2 + 4 = 6 for elements 1 and 4.
    LINALG_SSCAL(2, -2.0f, x, 2);
    EXPECT_EQ(x, (Floats{-2, -2, -6, -4}));
    EXPECT_FLOAT_EQ(LINALG_SASUM(4, x, 1), 14.0f);
    EXPECT_FLOAT_EQ(LINALG_SASUM(2, x, 3), 6.0f);
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(LinearAlgebra, ScopyWithZeroStrideFillsY) {
    // DFQA31 clears its work matrix this way; the linked BLAS must repeat X(1).
    for (int n : {1, 3, 17, 64}) {
        // Y starts at 9 so that an unwritten element shows; the 5 behind the leading 0 in X would
        // show if the source advanced.
        Floats y(static_cast<std::size_t>(n), 9.0f);
        LINALG_SCOPY(n, Floats{0.0f, 5.0f}, 0, y, 1);
        EXPECT_EQ(y, Floats(static_cast<std::size_t>(n), 0.0f)) << n;
    }
    Floats y(3);
    LINALG_SCOPY(3, Floats{1, 2, 3}, 1, y, -1);
    EXPECT_EQ(y, (Floats{3, 2, 1}));
}

TEST_F(LinearAlgebra, SswapNegativeStrideOnRealAndIntegerVectors) {
    // A negative stride starts at element 1 + (1 - N) INC: the vectors meet reversed.
    Floats xr = {1, 2, 3, 4, 5}, yr = {10, 20, 30};
    // X takes part with elements 1, 3 and 5, and Y starts at element 1 + (1 - 3)(-1) = 3. The
    // pairs are 1 with 30, 3 with 20 and 5 with 10.
    LINALG_SSWAP(3, xr, 2, yr, -1);
    EXPECT_EQ(xr, (Floats{30, 2, 20, 4, 10}));
    EXPECT_EQ(yr, (Floats{5, 3, 1}));

    std::vector<int> xi = {1, 2, 3, 4}, yi = {-1, -2, -3, -4, -5, -6, -7, -8};
    // Here the integer X runs backwards from element 4 while Y steps over its even positions: 4
    // trades with -1, 3 with -3, 2 with -5 and 1 with -7.
    LINALG_SSWAP(4, xi, -1, yi, 2);
    EXPECT_EQ(xi, (std::vector<int>{-7, -5, -3, -1}));
    EXPECT_EQ(yi, (std::vector<int>{4, -2, 3, -4, 2, -6, 1, -8}));

    // Unit strides in threes after the remainder; zero and negative counts do nothing.
    for (int n : {0, -1, 1, 2, 3, 4, 5, 7}) {
        // Both vectors hold seven values whatever n is, so the elements past n reveal a swap that
        // runs too far.
        std::vector<int> a = {1, 2, 3, 4, 5, 6, 7}, b = {11, 12, 13, 14, 15, 16, 17};
        INTEGER_VECTOR_SWAP(n, a, 1, b, 1);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(a[static_cast<std::size_t>(k)], k < n ? 11 + k : 1 + k) << n;
            EXPECT_EQ(b[static_cast<std::size_t>(k)], k < n ? 1 + k : 11 + k) << n;
        }
    }
    // Bit patterns of reals pass unchanged, a NaN's payload included.
    Floats nan = {std::nanf("7")}, one = {1.0f};
    LINALG_SSWAP(1, nan, 1, one, 1);
    EXPECT_EQ(nan[0], 1.0f);
    EXPECT_TRUE(std::isnan(one[0]));
}

TEST_F(LinearAlgebra, GemvAndGemmWithTransposes) {
    // A (2 x 3) = [1 2 3; 4 5 6] by columns.
    const Floats A = {1, 4, 2, 5, 3, 6};
    Floats y = {1, 1, 1};
    // M and N describe A as stored, so under 'T' X has 2 values and Y has 3. The columns give 1 -
    // 4 = 2 - 5 = 3 - 6 = -3, and 2(-3) + 1 = -5.
    LINALG_SGEMV('T', 2, 3, 2.0f, A, 2, Floats{1, -1}, 1, 1.0f, y, 1);  // y = 2 A^T x + y
    EXPECT_EQ(y, (Floats{-5, -5, -5}));

    // C = A^T B with B (2 x 2) = [1 0; 1 2]: A^T B = [5 8; 7 10; 9 12].
    const Floats B = {1, 1, 0, 2};
    Floats C(6, 99.0f);
    // With beta = 0 the old contents of C must not enter the result, which the 99s would reveal.
    LINALG_SGEMM('T', 'N', 3, 2, 2, 1.0f, A, 2, B, 2, 0.0f, C, 3);
    EXPECT_EQ(C, (Floats{5, 7, 9, 8, 10, 12}));
    // D = A B2^T with B2 (2 x 3).
    const Floats B2 = {1, 0, 0, 1, 1, 1};  // [1 0 1; 0 1 1]
    Floats D(4, 99.0f);
    LINALG_SGEMM('N', 'T', 2, 2, 3, 1.0f, A, 2, B2, 2, 0.0f, D, 2);  // A B2^T = [4 5; 10 11]
    EXPECT_EQ(D, (Floats{4, 10, 5, 11}));
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(LinearAlgebra, SolversAndConditionEstimate) {
    // [2 1 0; 1 3 1; 0 1 4] x = b with x = (1, -2, 3).
    const Floats spd = {2, 1, 0, 1, 3, 1, 0, 1, 4};
    const Floats b = {0, -2, 10};
    {
        // The solver overwrites the matrix with its factors and the right side with the solution,
        // so each block works on copies.
        Floats a = spd, x = b;
        std::vector<int> ipiv(3);
        int info = 99;
        LINALG_SGESV(3, 1, a, 3, ipiv, x, 3, info);
        EXPECT_EQ(info, 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[static_cast<std::size_t>(k)], (Floats{1, -2, 3})[static_cast<std::size_t>(k)], 1e-5f);
        // Column 2 is twice column 1, so elimination meets a zero pivot and reports it as a
        // positive info.
        Floats singular = {1, 2, 3, 2, 4, 6, 0, 1, 1}, rhs = {1, 1, 1};
        LINALG_SGESV(3, 1, singular, 3, ipiv, rhs, 3, info);
        EXPECT_GT(info, 0);
    }
    {
        Floats a = spd, x = b;
        int info = 99;
        LINALG_SPOSV('L', 3, 1, a, 3, x, 3, info);
        EXPECT_EQ(info, 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[static_cast<std::size_t>(k)], (Floats{1, -2, 3})[static_cast<std::size_t>(k)], 1e-5f);
        // The leading block [1 2; 2 1] leaves 1 - 2 * 2 = -3 under the second square root, so the
        // Cholesky factorization stops with a positive info.
        Floats indefinite = {1, 2, 0, 2, 1, 0, 0, 0, 1}, rhs = {1, 1, 1};
        LINALG_SPOSV('L', 3, 1, indefinite, 3, rhs, 3, info);
        EXPECT_GT(info, 0);
    }
    {
        Floats a = {1, 0, 0, 4}, work(6);
        std::vector<int> iwork(2);
        int info = 99;
        LINALG_SPOTRF('U', 2, a, 2, info);
        ASSERT_EQ(info, 0);
        float rcond = -1.0f;
        // The estimate needs the factor from SPOTRF but the norm of the matrix before factoring.
        // For diag(1, 4) the norm is 4 and that of the inverse is 1, so rcond = 1 / (4 * 1) =
        // 0.25.
        LINALG_SPOCON('U', 2, a, 2, 4.0f, rcond, work, iwork, info);
        EXPECT_EQ(info, 0);
        EXPECT_FLOAT_EQ(rcond, 0.25f);
    }
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(LinearAlgebra, ArraysTooSmallComputeNothing) {
    Floats y = {7, 7};
    int info = 0;
    EXPECT_EQ(LINALG_SNRM2(3, Floats{3, 4}, 1), 0.0f);
    // A vector of N elements at stride INC spans 1 + (N - 1)|INC| values: two elements at stride 2
    // need 3, although only two are read.
    EXPECT_EQ(LINALG_SDOT(2, Floats{1, 2}, 2, Floats{1, 1}, 1), 0.0f);
    LINALG_SCOPY(2, Floats{1, 2}, 1, y, 2);
    LINALG_SAXPY(3, 1.0f, Floats{1, 2, 3}, 1, y, 1);
    Floats x5 = {1, 2, 3, 4, 5};
    // X fits exactly, 1 + (3 - 1) * 2 = 5, but Y is one short. Neither side may change, so both
    // arrays have to be checked before the first exchange.
    LINALG_SSWAP(3, x5, 2, y, 1);
    EXPECT_EQ(y, (Floats{7, 7}));
    EXPECT_EQ(x5, (Floats{1, 2, 3, 4, 5}));
    Floats c(3, 5.0f);
    LINALG_SGEMM('N', 'N', 2, 2, 2, 1.0f, Floats(4, 1.0f), 2, Floats(4, 1.0f), 2, 0.0f, c, 2);
    EXPECT_EQ(c, Floats(3, 5.0f));
    Floats a(8), bb(3);
    std::vector<int> ipiv(3);
    LINALG_SGESV(3, 1, a, 3, ipiv, bb, 3, info);
    EXPECT_EQ(info, -1);
    LINALG_SGEMV('N', 2, 2, 1.0f, Floats(4, 1.0f), 2, Floats{1}, 1, 0.0f, y, 1);
    EXPECT_EQ(y, (Floats{7, 7}));
    // Each rejected call adds one line, in call order, naming the first array that is too short.
    EXPECT_EQ(iw_.lines(), (Lines{" *** ERROR: LINALG_SNRM2: X needs 3 values, holds 2",
                                  " *** ERROR: LINALG_SDOT: X needs 3 values, holds 2",
                                  " *** ERROR: LINALG_SCOPY: Y needs 3 values, holds 2",
                                  " *** ERROR: LINALG_SAXPY: Y needs 3 values, holds 2",
                                  " *** ERROR: LINALG_SSWAP: Y needs 3 values, holds 2",
                                  " *** ERROR: LINALG_SGEMM: C needs 4 values, holds 3",
                                  " *** ERROR: LINALG_SGESV: A needs 9 values, holds 8",
                                  " *** ERROR: LINALG_SGEMV: X needs 2 values, holds 1"}));
}

TEST_F(LinearAlgebra, IllegalArgumentsAreRejectedAsTheLibraryWould) {
    int info = 0;
    Floats a = {1, 0, 0, 1}, b = {1, 1};
    std::vector<int> ipiv(2);
    // The negative info gives the position of the bad argument. LDA is fourth and must be at least
    // N, so 1 for a 2 x 2 matrix yields -4.
    LINALG_SGESV(2, 1, a, 1, ipiv, b, 2, info);
    EXPECT_EQ(info, -4);
    LINALG_SPOSV('X', 2, 1, a, 2, b, 2, info);
    EXPECT_EQ(info, -1);
    LINALG_SPOTRF('L', -1, a, 2, info);
    EXPECT_EQ(info, -2);
    float rcond = 0;
    Floats work(6);
    std::vector<int> iwork(2);
    LINALG_SPOCON('L', 2, a, 2, -1.0f, rcond, work, iwork, info);
    EXPECT_EQ(info, -5);
    Floats c(4, 3.0f);
    // These two routines have no info argument, so the printed line and an untouched C are the
    // only signs of rejection.
    LINALG_SGEMM('Q', 'N', 2, 2, 2, 1.0f, a, 2, a, 2, 0.0f, c, 2);
    LINALG_SGEMV('N', 2, 2, 1.0f, a, 2, b, 0, 0.0f, c, 1);
    EXPECT_EQ(c, Floats(4, 3.0f));
    const Lines lines = iw_.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], " *** ERROR: LINALG_SGESV: argument 4 has an illegal value");
    EXPECT_EQ(lines[4], " *** ERROR: LINALG_SGEMM: argument 1 has an illegal value");
    EXPECT_EQ(lines[5], " *** ERROR: LINALG_SGEMV: argument 8 has an illegal value");
}
