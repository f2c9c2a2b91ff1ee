// Matrix routines of the data handling system against plain double-precision loops. Entries that
// are small integers keep every sum exact in single precision, so those cases compare bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "database/vur/control_block.hpp"
#include "database/vur/matrix_routines.hpp"
#include "library_fixture.hpp"

namespace {

// A column-major matrix with a leading dimension of its own.
struct Mat {
    int rows = 0;
    int cols = 0;
    // Distance between the starts of two columns in v. It equals rows unless the constructor gets
    // a positive l.
    int ld = 0;
    std::vector<float> v;
    // The storage holds ld * c zeros, padding rows included, so elements below row r read as 0
    // until something writes them.
    Mat(int r, int c, int l = 0) : rows(r), cols(c), ld(l > 0 ? l : r), v(static_cast<std::size_t>((l > 0 ? l : r) * c), 0.0f) {}
    // Indices start at 1, as in Fortran, and are not checked. With ld = 4 the element (2, 3) is
    // v[(3 - 1) * 4 + (2 - 1)] = v[9]. A row index from rows + 1 to ld reaches the padding, which
    // TransformProductOptions uses to look for stray writes.
    float& operator()(int i, int j) { return v[static_cast<std::size_t>((j - 1) * ld + (i - 1))]; }
    float operator()(int i, int j) const { return v[static_cast<std::size_t>((j - 1) * ld + (i - 1))]; }
};

// Entries lie in -3..3. Even the largest congruence tested, with MA = 300, is bounded by 27 * 300
// * 300 = 2430000, which is below 2^24 = 16777216, so float sums come out exact in whatever order
// the terms are added.
Mat integer_matrix(int r, int c, std::mt19937& gen, int ld = 0) {
    std::uniform_int_distribution<int> d(-3, 3);
    Mat m(r, c, ld);
    for (int j = 1; j <= c; ++j)
        for (int i = 1; i <= r; ++i) m(i, j) = static_cast<float>(d(gen));
    return m;
}

// Entries have fractions, so sums of their products round and depend on the order of the
// additions. Results built on them need a tolerance instead of equality.
Mat real_matrix(int r, int c, std::mt19937& gen) {
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    Mat m(r, c);
    for (int j = 1; j <= c; ++j)
        for (int i = 1; i <= r; ++i) m(i, j) = d(gen);
    return m;
}

// op(A)(i, k) for a matrix stored as it is, taken transposed when asked.
double op(const Mat& a, bool t, int i, int k) { return t ? a(k, i) : a(i, k); }

// Stricter than ==: it tells +0 from -0, and it accepts two NaNs with the same bits, which ==
// would call different.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class MatrixRoutines : public vur_test::Library {
protected:
    // The seed is fixed and googletest builds a new fixture object for each test, so a test draws
    // the same matrices whether it runs alone or after others.
    std::mt19937 gen{20240611u};
};

// ---- MCON11 ----------------------------------------------------------------------------------

TEST_F(MatrixRoutines, CongruenceOfIntegerMatricesIsExactAndSymmetric) {
    // 300 is the largest MA used here that is accepted; the refusal test below shows 301 being
    // turned down.
    struct Case { int ma, na; };
    for (const Case c : {Case{1, 1}, Case{6, 6}, Case{12, 12}, Case{300, 5}}) {
        SCOPED_TRACE(testing::Message() << "MA " << c.ma << " NA " << c.na);
        const Mat X = integer_matrix(c.ma, c.na, gen);
        const Mat S = integer_matrix(c.ma, c.ma, gen);  // not symmetric
        Mat R(c.na, c.na);
        // A successful call leaves ierr as it was, so the start value 77 must still be there
        // afterwards. A caller therefore has to clear ierr before the call.
        int ierr = 77;
        MCON11(X.v, S.v, R.v, c.ma, c.na, ierr);
        EXPECT_EQ(ierr, 77);
        for (int j = 1; j <= c.na; ++j)
            for (int i = j; i <= c.na; ++i) {
                // Element (i, j) of X^T * S * X. As S is not symmetric, the true product is not
                // symmetric either: only the lower triangle, i >= j, is compared with the sum, and
                // the upper one has to be its bitwise copy. Swapping k and l in S would give a
                // different matrix.
                double sum = 0.0;
                for (int k = 1; k <= c.ma; ++k)
                    for (int l = 1; l <= c.ma; ++l) sum += X(k, i) * static_cast<double>(S(k, l)) * X(l, j);
                EXPECT_EQ(R(i, j), static_cast<float>(sum)) << i << "," << j;
                EXPECT_TRUE(same_bits(R(j, i), R(i, j))) << i << "," << j;
            }
    }
    EXPECT_EQ(take_iw(), "");
}

TEST_F(MatrixRoutines, CongruenceOfRealMatricesWithinRounding) {
    const int ma = 9;
    const int na = 7;
    const Mat X = real_matrix(ma, na, gen);
    const Mat S = real_matrix(ma, ma, gen);
    Mat R(na, na);
    int ierr = 0;
    MCON11(X.v, S.v, R.v, ma, na, ierr);
    EXPECT_EQ(ierr, 0);
    // The bound scales with mag, the sum of the absolute terms, and not with sum, because terms
    // that cancel leave a small result but keep their rounding errors. For ma = 9 the factor is 36
    // eps.
    const double eps = std::numeric_limits<float>::epsilon();
    for (int j = 1; j <= na; ++j)
        for (int i = j; i <= na; ++i) {
            double sum = 0.0;
            double mag = 0.0;
            for (int k = 1; k <= ma; ++k)
                for (int l = 1; l <= ma; ++l) {
                    const double t = X(k, i) * static_cast<double>(S(k, l)) * X(l, j);
                    sum += t;
                    mag += std::fabs(t);
                }
            EXPECT_NEAR(R(i, j), sum, 4.0 * ma * eps * mag) << i << "," << j;
            EXPECT_TRUE(same_bits(R(j, i), R(i, j)));
        }
}

TEST_F(MatrixRoutines, CongruenceRefusesBadSizesWhateverThePrintSwitch) {
    struct Case { int ma, na; };
    for (const Case c : {Case{301, 5}, Case{0, 3}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << "MA " << c.ma << " NA " << c.na);
        // The arrays are large enough even for MA = 301, and R is filled with 5 so that a single
        // write before the refusal would show.
        std::vector<float> X(400 * 6, 1.0f), S(301 * 301, 1.0f), R(36, 5.0f);
        int ierr = 0;
        SAFE.IERR = 0;
        MCON11(X, S, R, c.ma, c.na, ierr);
        EXPECT_EQ(ierr, -1);
        // The error goes out through the argument only; the shared error word in SAFE stays 0.
        EXPECT_EQ(SAFE.IERR, 0);
        for (float r : R) EXPECT_EQ(r, 5.0f);
        char entering[80];
        // Sizes are printed five wide, so 301 appears as two blanks and three digits. The
        // comparison below covers the whole text, blank lines included.
        std::snprintf(entering, sizeof entering, " ENTERING TEBRIX ROUTINE MCON11 WITH MA,NA =%5d%5d\n", c.ma, c.na);
        EXPECT_EQ(take_iw(), std::string("\n *** ERROR RETURN FROM TEBRIX ROUTINE MCON11 ***\n"
                                         "     ERROR FLAG IERR =   -1\n\n") +
                                 entering + " LEAVING TEBRIX ROUTINE MCON11\n");
    }
}

// With the switch at 1 a successful MCON11 prints both its entry and its exit, while MULT10 prints
// its entry only. The lines have blank lines around them that the error printout lacks.
TEST_F(MatrixRoutines, TracesAtPrintSwitchOne) {
    SAFE.IPSW01 = 1;
    const Mat X = integer_matrix(2, 2, gen);
    const Mat S = integer_matrix(2, 2, gen);
    Mat R(2, 2);
    int ierr = 0;
    MCON11(X.v, S.v, R.v, 2, 2, ierr);
    EXPECT_EQ(take_iw(), "\n ENTERING TEBRIX ROUTINE MCON11 WITH MA,NA =    2    2\n\n"
                         "\n LEAVING TEBRIX ROUTINE MCON11\n\n");
    Mat A(3, 3), B(3, 1), C(3, 1);
    MULT10(A.v, B.v, C.v, 3, 3, 1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(take_iw(), "\n ENTERING TEBRIX ROUTINE MULT10 WITH L,MC,NC,IOP=    3    3    1    1\n\n");
    SAFE.IPSW01 = 0;
}

// ---- MULT10 ----------------------------------------------------------------------------------

TEST_F(MatrixRoutines, ProductByOperationCode) {
    // mc, l and the nc = 2 of the general codes all differ, so an exchanged dimension or a missed
    // transposition gives wrong numbers instead of passing by chance.
    const int mc = 3;
    const int l = 4;
    struct Case { int iop; bool symmetric; };
    std::vector<Case> cases;
    // Codes 0 and 5 to 10 are accepted too. A last digit other than 2, 3 or 4 means that neither
    // factor is transposed, and from 10 on the product is added to C.
    for (int base : {1, 2, 3, 4, 11, 12, 13, 14, 0, 5, 6, 7, 8, 9, 10}) {
        cases.push_back({base, false});
        // Code 0 has no negative counterpart, so it is entered once.
        if (base != 0) cases.push_back({-base, false});
    }
    for (int base : {21, 22, 23, 24, 31, 32, 33, 34}) {
        cases.push_back({base, true});
        cases.push_back({-base, true});
    }
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "IOP " << c.iop);
        const int nc = c.symmetric ? mc : 2;
        const int a = std::abs(c.iop);
        // The reference decodes the code by itself. For -34: a = 34, d = (34 - 20) % 10 = 4, so
        // both factors are transposed; a >= 30 means adding to C, and the sign is -1. The result
        // is C0 - A^T * B^T, computed for the lower triangle and mirrored.
        const int d = (c.symmetric ? a - 20 : a) % 10;
        const bool at = d == 2 || d == 4;
        const bool bt = d == 3 || d == 4;
        const bool add = c.symmetric ? a >= 30 : a >= 10;
        const double sign = c.iop < 0 ? -1.0 : 1.0;
        // A transposed factor is stored with its dimensions exchanged, so that op(A) is mc by l
        // and op(B) is l by nc in every case.
        const Mat A = at ? integer_matrix(l, mc, gen) : integer_matrix(mc, l, gen);
        const Mat B = bt ? integer_matrix(nc, l, gen) : integer_matrix(l, nc, gen);
        const Mat C0 = integer_matrix(mc, nc, gen);
        Mat C = C0;
        int ierr = 0;
        MULT10(A.v, B.v, C.v, l, mc, nc, c.iop, ierr);
        EXPECT_EQ(ierr, 0);
        for (int j = 1; j <= nc; ++j)
            for (int i = 1; i <= mc; ++i) {
                // Symmetric codes: the lower triangle computed, the upper one its mirror.
                const int ri = c.symmetric && i < j ? j : i;
                const int rj = c.symmetric && i < j ? i : j;
                double p = 0.0;
                for (int k = 1; k <= l; ++k) p += op(A, at, ri, k) * op(B, bt, k, rj);
                // The old value is also taken at (ri, rj). With an adding symmetric code, C(1, 3)
                // therefore starts from C0(3, 1), and what stood in the upper triangle of C0 has
                // no influence.
                const double expect = (add ? C0(ri, rj) : 0.0) + sign * p;
                EXPECT_EQ(C(i, j), static_cast<float>(expect)) << i << "," << j;
            }
    }
    EXPECT_EQ(take_iw(), "");
}

TEST_F(MatrixRoutines, ProgramCaseEqualsTheHandProduct) {
    // A 3 x 3 axis matrix times a 3 x 1 offset vector, code 1.
    const std::vector<float> A{1, 4, 7, 2, 5, 8, 3, 6, 9};  // rows (1 2 3), (4 5 6), (7 8 9)
    const std::vector<float> B{1, -1, 2};
    // Code 1 replaces C, so nothing of the 99s may remain in the result.
    std::vector<float> C(3, 99.0f);
    int ierr = 0;
    MULT10(A, B, C, 3, 3, 1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    // The three sums are 5, 11 and 17. Reading A by rows instead of columns would give different
    // values.
    EXPECT_EQ(C, (std::vector<float>{1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 18}));
}

TEST_F(MatrixRoutines, ProductRefusesBadCodesAndSizes) {
    struct Case { int l, mc, nc, iop; };
    // The refused codes are symmetric ones ending in 0 (20, -20, 30), symmetric ones with NC
    // different from MC (21, -34), and 41, beyond the last range. The other rows set one size at a
    // time to zero.
    const Case cases[] = {{4, 3, 3, 20}, {4, 3, 3, -20}, {4, 3, 3, 30}, {4, 3, 2, 21}, {4, 3, 2, -34},
                          {0, 3, 3, 1},  {4, 0, 3, 1},   {4, 3, 0, 1},  {4, 3, 3, 41}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "IOP " << c.iop << " L " << c.l << " MC " << c.mc << " NC " << c.nc);
        std::vector<float> A(12, 1.0f), B(12, 1.0f), C(9, 5.0f);
        int ierr = 0;
        MULT10(A, B, C, c.l, c.mc, c.nc, c.iop, ierr);
        EXPECT_EQ(ierr, -1);
        for (float x : C) EXPECT_EQ(x, 5.0f);
        char entering[90];
        std::snprintf(entering, sizeof entering, " ENTERING TEBRIX ROUTINE MULT10 WITH L,MC,NC,IOP=%5d%5d%5d%5d\n",
                      c.l, c.mc, c.nc, c.iop);
        // The text is not the same as that of MCON11: there are two blanks before TEBRIX, no blank
        // line at the start and none after the flag.
        EXPECT_EQ(take_iw(), std::string(" *** ERROR RETURN FROM  TEBRIX ROUTINE MULT10 ***\n"
                                         "     ERROR FLAG IERR =   -1\n") +
                                 entering + " LEAVING  TEBRIX ROUTINE MULT10\n");
    }
}

// ---- TRANSFORM_MATRIX_PRODUCT ----------------------------------------------------------------

TEST_F(MatrixRoutines, TransformProductOptions) {
    const int m = 5;
    const int k = 3;
    const int n = 4;
    const float marker = 1234.5f;
    // Options 1 and 2 compute the full result, 10 and 20 the lower triangle; 2 and 20 add to C,
    // and a negative sign subtracts the product. 7 belongs to neither group and must leave C
    // untouched.
    for (int opt : {1, 2, 10, 20, -1, -2, -10, -20, 7}) {
        SCOPED_TRACE(testing::Message() << "IOPT " << opt);
        // Each matrix gets a leading dimension larger than its row count, and a different one (7,
        // 4 and 8), so mixing them up reads or writes the wrong elements.
        const Mat A = integer_matrix(m, k, gen, m + 2);
        const Mat B = integer_matrix(k, n, gen, k + 1);
        Mat C0 = integer_matrix(m, n, gen, m + 3);
        const int aopt = std::abs(opt);
        // The marker must survive options 10 and 20. With option 2 it is an ordinary addend:
        // 1234.5 plus a product of at most 27 in size is still exact in float.
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i < j; ++i) C0(i, j) = marker;  // strict upper triangle
        Mat C = C0;
        TRANSFORM_MATRIX_PRODUCT(A.v, A.ld, m, k, B.v, B.ld, n, C.v, C.ld, opt);
        const double sign = opt < 0 ? -1.0 : 1.0;
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= C.ld; ++i) {
                const bool computed = (aopt == 1 || aopt == 2 || ((aopt == 10 || aopt == 20) && i >= j)) && i <= m;
                if (!computed) {
                    EXPECT_TRUE(same_bits(C(i, j), C0(i, j))) << i << "," << j;
                    continue;
                }
                double p = 0.0;
                for (int q = 1; q <= k; ++q) p += static_cast<double>(A(i, q)) * B(q, j);
                const bool add = aopt == 2 || aopt == 20;
                EXPECT_EQ(C(i, j), static_cast<float>((add ? C0(i, j) : 0.0) + sign * p)) << i << "," << j;
            }
    }
}

TEST_F(MatrixRoutines, ZeroMultipliersSkipTheirColumns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int m = 4;
    const int k = 5;
    const int n = 3;
    Mat A = integer_matrix(m, k, gen);
    Mat B = integer_matrix(k, n, gen);
    // NaN times zero is NaN, so a finite result proves that a column with a zero multiplier is
    // left out and not multiplied and added.
    for (int i = 1; i <= m; ++i) A(i, 5) = nan;
    for (int j = 1; j <= n; ++j) B(5, j) = 0.0f;
    // The product of the first four columns alone.
    Mat A4(m, 4);
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= m; ++i) A4(i, j) = A(i, j);
    for (int opt : {1, 10}) {
        SCOPED_TRACE(testing::Message() << "IOPT " << opt);
        Mat C(m, n), C4(m, n);
        TRANSFORM_MATRIX_PRODUCT(A.v, m, m, k, B.v, k, n, C.v, m, opt);
        // Only four rows of B take part, but its leading dimension stays k = 5, because the
        // columns still lie five words apart.
        TRANSFORM_MATRIX_PRODUCT(A4.v, m, m, 4, B.v, k, n, C4.v, m, opt);
        for (std::size_t i = 0; i < C.v.size(); ++i) {
            EXPECT_TRUE(std::isfinite(C.v[i]));
            EXPECT_TRUE(same_bits(C.v[i], C4.v[i])) << i;
        }
    }
    {   // the symmetric code 21 on a square result
        Mat Bs = integer_matrix(k, m, gen);
        for (int j = 1; j <= m; ++j) Bs(5, j) = 0.0f;
        Mat C(m, m);
        int ierr = 0;
        MULT10(A.v, Bs.v, C.v, k, m, m, 21, ierr);
        EXPECT_EQ(ierr, 0);
        for (int j = 1; j <= m; ++j)
            for (int i = 1; i <= m; ++i) {
                const int ri = std::max(i, j), rj = std::min(i, j);
                double p = 0.0;
                // The sum stops at 4, since the fifth term would bring the NaN into the reference.
                for (int q = 1; q <= 4; ++q) p += static_cast<double>(A(ri, q)) * Bs(q, rj);
                EXPECT_EQ(C(i, j), static_cast<float>(p));
            }
    }
    {   // MCON11: a NaN in column 5 of S, row 5 of X zero
        const int ma = 5;
        const int na = 3;
        Mat S = integer_matrix(ma, ma, gen);
        Mat X = integer_matrix(ma, na, gen);
        // S(p, 5) meets X(5, j) = 0 in the product, so the routine has to skip this column as
        // well. The reference leaves out index 5 on both sides; row 5 of S is multiplied by X(5,
        // i) = 0 and adds nothing.
        for (int i = 1; i <= ma; ++i) S(i, 5) = nan;
        for (int j = 1; j <= na; ++j) X(5, j) = 0.0f;
        Mat R(na, na);
        int ierr = 0;
        MCON11(X.v, S.v, R.v, ma, na, ierr);
        for (int j = 1; j <= na; ++j)
            for (int i = j; i <= na; ++i) {
                double sum = 0.0;
                for (int p = 1; p <= 4; ++p)
                    for (int q = 1; q <= 4; ++q) sum += X(p, i) * static_cast<double>(S(p, q)) * X(q, j);
                EXPECT_TRUE(same_bits(R(j, i), R(i, j)));
                EXPECT_EQ(R(i, j), static_cast<float>(sum)) << i << "," << j;
            }
    }
}

// ---- SPLIT_MODE_SWITCH -----------------------------------------------------------------------

TEST_F(MatrixRoutines, SplitModeSwitch) {
    SPLIT_MODE_STATE = SplitModeState{};
    int ival = 9;
    // From a fresh state each known mode answers false, and ival is overwritten with 0, so the 9
    // must be gone.
    for (const char* mode : {"SPLIT", "SPLIT+SUPER", "MATRIX", "SPLIT+MATRIX", "SPLIT+SUPER+MATRIX"}) {
        ival = 9;
        EXPECT_FALSE(SPLIT_MODE_SWITCH("GET", mode, ival)) << mode;
        EXPECT_EQ(ival, 0) << mode;
    }
    ival = 4;
    EXPECT_FALSE(SPLIT_MODE_SWITCH("PUT", "SPLIT", ival));
    struct Case { const char* op; const char* mode; bool result; int ival; };
    // After the PUT of 4 under SPLIT, a GET returns the stored 4 even where the answer is false,
    // as for SPLIT+SUPER. An unknown mode gives false and 0. Trailing blanks do not matter, but
    // case does: an unknown operation such as ASK or get leaves ival at 7.
    const Case cases[] = {{"GET", "MATRIX", true, 4},        {"GET", "SPLIT", true, 4},
                          {"GET", "SPLIT+MATRIX", true, 4},  {"GET", "SPLIT+SUPER", false, 4},
                          {"GET", "SPLIT+SUPER+MATRIX", false, 4},
                          {"GET", "NOSUCH", false, 0},        {"GET ", "MATRIX  ", true, 4},
                          {"ASK", "MATRIX", false, 7},        {"get", "MATRIX", false, 7}};
    for (const Case c : cases) {
        ival = 7;
        EXPECT_EQ(SPLIT_MODE_SWITCH(c.op, c.mode, ival), c.result) << c.op << " " << c.mode;
        EXPECT_EQ(ival, c.ival) << c.op << " " << c.mode;
    }
    ival = 5;
    SPLIT_MODE_SWITCH("PUT", "", ival);
    EXPECT_TRUE(SPLIT_MODE_SWITCH("GET", "SPLIT+SUPER+MATRIX", ival));
    // The mode state is global and outlives the fixture object, so it is put back to its defaults
    // for later tests.
    SPLIT_MODE_STATE = SplitModeState{};
}

}  // namespace
