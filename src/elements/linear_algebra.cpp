/*
 * Forwards vector, matrix and linear-system operations to BLAS, LAPACK and the library's own
 * vector helpers, checking most calls before any pointer is handed on. The usual path builds a
 * CallCheck with the routine's name, tests the scalar arguments, computes array extents from the
 * now legal counts, and calls the Fortran symbol when everything passed. That order matters,
 * because the extents are meaningful only for legal dimensions. Nothing is kept between calls;
 * rejections are reported on the print unit held in SAFE. Matrices are stored by columns, as BLAS
 * and LAPACK expect.
 */
#include "elements/linear_algebra.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "numerics/integer_vectors.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"

// The Fortran entry points of the linked BLAS and LAPACK; an option argument is followed by its
// text length at the end of the list.
extern "C" {
// Fortran takes each listed argument by address, which is why the wrappers pass addresses of their
// own by-value parameters. Each trailing size_t is passed by value and is 1 here, since an option
// is one character.
float snrm2_(const int* n, const float* x, const int* incx);
void saxpy_(const int* n, const float* sa, const float* x, const int* incx, float* y, const int* incy);
void scopy_(const int* n, const float* x, const int* incx, float* y, const int* incy);
float sdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy);
void sgemv_(const char* trans, const int* m, const int* n, const float* alpha, const float* a, const int* lda,
            const float* x, const int* incx, const float* beta, float* y, const int* incy, std::size_t);
void sgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const float* alpha,
            const float* a, const int* lda, const float* b, const int* ldb, const float* beta, float* c,
            const int* ldc, std::size_t, std::size_t);
void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b, const int* ldb, int* info);
void sposv_(const char* uplo, const int* n, const int* nrhs, float* a, const int* lda, float* b, const int* ldb,
            int* info, std::size_t);
void spotrf_(const char* uplo, const int* n, float* a, const int* lda, int* info, std::size_t);
void spocon_(const char* uplo, const int* n, const float* a, const int* lda, const float* anorm, float* rcond,
             float* work, int* iwork, int* info, std::size_t);
}

namespace tuvel {

namespace {

// The argument and array checks of one call.
class CallCheck {
public:
    // Only a view of the name is stored, so the text must outlive the check; the callers pass
    // string literals.
    explicit CallCheck(std::string_view routine) : routine_(routine) {}

    // Notes argument k as illegal unless ok (the first one found is reported).
    CallCheck& argument(int k, bool ok) {
        // Later failures do not replace the first one. The wrappers test in ascending argument
        // order, so the reported number is the lowest illegal position, counted as in the served
        // routine's list.
        if (!ok && illegal_ == 0) illegal_ = k;
        return *this;
    }
    // True when no argument was illegal; otherwise the message, and INFO = -k.
    bool arguments_legal(int& info) {
        if (illegal_ == 0) return true;
        fio::write(SAFE.IW, "(A)",
                   " *** ERROR: " + std::string(routine_) + ": argument " + std::to_string(illegal_) +
                       " has an illegal value");
        info = -illegal_;
        return false;
    }
    // For routines without an INFO argument: the message is still written, and the status is
    // dropped.
    bool arguments_legal() {
        int info = 0;
        return arguments_legal(info);
    }
    // True when the array holds the values; otherwise the message, and INFO = -1.
    bool fits(std::string_view array, long long needed, std::size_t given) {
        // A failure is remembered instead of ending the checks, so a call with several short
        // arrays reports each of them before all_fit stops it.
        if (element_array_fits(SAFE.IW, routine_, array, needed, given)) return true;
        fitting_ = false;
        return false;
    }
    // INFO is left alone on success. A value of -1 can therefore mean either an illegal first
    // argument or a short array; the printed message tells which.
    bool all_fit(int& info) {
        if (!fitting_) info = -1;
        return fitting_;
    }
    bool all_fit() const { return fitting_; }

private:
    std::string_view routine_;
    int illegal_ = 0;
    bool fitting_ = true;
};

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char can hold.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
// For real matrices 'C' (conjugate transpose) has the same effect as 'T'.
bool is_trans(char c) { return upper(c) == 'N' || upper(c) == 'T' || upper(c) == 'C'; }
bool is_uplo(char c) { return upper(c) == 'U' || upper(c) == 'L'; }

}  // namespace

float LINALG_SNRM2(int N, std::span<const float> X, int INCX) {
    CallCheck check("LINALG_SNRM2");
    // An empty vector has norm 0 and is accepted before X is examined, so an empty span is fine
    // here.
    if (N < 1) return 0.0f;
    // The stride counts towards the size: with N = 3 and INCX = 2, BLAS reads elements 1, 3 and 5,
    // so X must hold 5 values although only 3 are used.
    if (!check.fits("X", strided_extent(N, INCX), X.size())) return 0.0f;
    return snrm2_(&N, X.data(), &INCX);
}

void LINALG_SGESV(int N, int NRHS, std::span<float> A, int LDA, std::span<int> IPIV, std::span<float> B, int LDB,
                  int& INFO) {
    INFO = 0;
    CallCheck check("LINALG_SGESV");
    check.argument(1, N >= 0).argument(2, NRHS >= 0).argument(4, LDA >= std::max(1, N)).argument(7, LDB >= std::max(1, N));
    if (!check.arguments_legal(INFO)) return;
    check.fits("A", matrix_extent(N, N, LDA), A.size());
    check.fits("IPIV", std::max(N, 0), IPIV.size());
    check.fits("B", matrix_extent(N, NRHS, LDB), B.size());
    if (!check.all_fit(INFO)) return;
    // On return A holds the LU factors, IPIV the 1-based row interchanges and B the solution. A
    // positive INFO from LAPACK means an exactly zero pivot: the factors exist, but B was not
    // solved.
    sgesv_(&N, &NRHS, A.data(), &LDA, IPIV.data(), B.data(), &LDB, &INFO);
}

void LINALG_SAXPY(int N, float SA, std::span<const float> X, int INCX, std::span<float> Y, int INCY) {
    CallCheck check("LINALG_SAXPY");
    if (N < 1) return;
    check.fits("X", strided_extent(N, INCX), X.size());
    check.fits("Y", strided_extent(N, INCY), Y.size());
    if (!check.all_fit()) return;
    saxpy_(&N, &SA, X.data(), &INCX, Y.data(), &INCY);
}

void LINALG_SGEMV(char TRANS, int M, int N, float ALPHA, std::span<const float> A, int LDA, std::span<const float> X,
                  int INCX, float BETA, std::span<float> Y, int INCY) {
    CallCheck check("LINALG_SGEMV");
    check.argument(1, is_trans(TRANS)).argument(2, M >= 0).argument(3, N >= 0);
    check.argument(6, LDA >= std::max(1, M)).argument(8, INCX != 0).argument(11, INCY != 0);
    if (!check.arguments_legal()) return;
    // Comes after the argument checks, so a bad option or zero stride is reported even for an
    // empty matrix. Y is left as it is, not scaled by BETA.
    if (M == 0 || N == 0) return;
    // A keeps its M x N shape either way, but the vector lengths trade places: for M = 4 and N =
    // 2, 'N' reads 2 values of X and updates 4 of Y, while 'T' reads 4 and updates 2.
    const bool plain = upper(TRANS) == 'N';
    check.fits("A", matrix_extent(M, N, LDA), A.size());
    check.fits("X", strided_extent(plain ? N : M, INCX), X.size());
    check.fits("Y", strided_extent(plain ? M : N, INCY), Y.size());
    if (!check.all_fit()) return;
    sgemv_(&TRANS, &M, &N, &ALPHA, A.data(), &LDA, X.data(), &INCX, &BETA, Y.data(), &INCY, 1);
}

void LINALG_SSCAL(int N, float SA, std::span<float> X, int INCX) { VECTOR_SCALE(N, SA, X, INCX); }

void LINALG_SPOSV(char UPLO, int N, int NRHS, std::span<float> A, int LDA, std::span<float> B, int LDB, int& INFO) {
    INFO = 0;
    CallCheck check("LINALG_SPOSV");
    check.argument(1, is_uplo(UPLO)).argument(2, N >= 0).argument(3, NRHS >= 0);
    check.argument(5, LDA >= std::max(1, N)).argument(7, LDB >= std::max(1, N));
    if (!check.arguments_legal(INFO)) return;
    // LAPACK refers only to the triangle named by UPLO, yet the extent of the whole N x N array is
    // required.
    check.fits("A", matrix_extent(N, N, LDA), A.size());
    check.fits("B", matrix_extent(N, NRHS, LDB), B.size());
    if (!check.all_fit(INFO)) return;
    // The triangle of A is overwritten by its Cholesky factor and B by the solution. A positive
    // INFO means A is not positive definite and B holds no solution.
    sposv_(&UPLO, &N, &NRHS, A.data(), &LDA, B.data(), &LDB, &INFO, 1);
}

// Shared by the real and integer overloads below, so both apply the same checks and report under
// the same routine name.
template <typename Word>
static void swap_words(int N, std::span<Word> X, int INCX, std::span<Word> Y, int INCY) {
    CallCheck check("LINALG_SSWAP");
    if (N < 1) return;
    check.fits("X", strided_extent(N, INCX), X.size());
    check.fits("Y", strided_extent(N, INCY), Y.size());
    if (!check.all_fit()) return;
    INTEGER_VECTOR_SWAP(N, X, INCX, Y, INCY);
}

void LINALG_SSWAP(int N, std::span<float> X, int INCX, std::span<float> Y, int INCY) {
    swap_words(N, X, INCX, Y, INCY);
}

void LINALG_SSWAP(int N, std::span<int> X, int INCX, std::span<int> Y, int INCY) {
    swap_words(N, X, INCX, Y, INCY);
}

void LINALG_SCOPY(int N, std::span<const float> X, int INCX, std::span<float> Y, int INCY) {
    CallCheck check("LINALG_SCOPY");
    if (N < 1) return;
    check.fits("X", strided_extent(N, INCX), X.size());
    check.fits("Y", strided_extent(N, INCY), Y.size());
    if (!check.all_fit()) return;
    scopy_(&N, X.data(), &INCX, Y.data(), &INCY);
}

void LINALG_SGEMM(char TRANSA, char TRANSB, int M, int N, int K, float ALPHA, std::span<const float> A, int LDA,
                  std::span<const float> B, int LDB, float BETA, std::span<float> C, int LDC) {
    CallCheck check("LINALG_SGEMM");
    // op(A) is M x K and op(B) is K x N; the stored shapes are turned round when transposed. With
    // TRANSA = 'T', M = 2 and K = 5, A is stored as 5 x 2, so LDA must be at least 5.
    const bool plain_a = upper(TRANSA) == 'N', plain_b = upper(TRANSB) == 'N';
    const int rows_a = plain_a ? M : K, cols_a = plain_a ? K : M;
    const int rows_b = plain_b ? K : N, cols_b = plain_b ? N : K;
    check.argument(1, is_trans(TRANSA)).argument(2, is_trans(TRANSB));
    check.argument(3, M >= 0).argument(4, N >= 0).argument(5, K >= 0);
    check.argument(8, LDA >= std::max(1, rows_a)).argument(10, LDB >= std::max(1, rows_b));
    check.argument(13, LDC >= std::max(1, M));
    if (!check.arguments_legal()) return;
    // K == 0 is deliberately not part of this test: the product is then empty, but sgemm still has
    // to scale C by BETA.
    if (M == 0 || N == 0) return;
    check.fits("A", matrix_extent(rows_a, cols_a, LDA), A.size());
    check.fits("B", matrix_extent(rows_b, cols_b, LDB), B.size());
    check.fits("C", matrix_extent(M, N, LDC), C.size());
    if (!check.all_fit()) return;
    sgemm_(&TRANSA, &TRANSB, &M, &N, &K, &ALPHA, A.data(), &LDA, B.data(), &LDB, &BETA, C.data(), &LDC, 1, 1);
}

float LINALG_SASUM(int N, std::span<const float> X, int INCX) { return VECTOR_ABS_SUM(N, X, INCX); }

// Estimates the reciprocal condition number from a Cholesky factor: A must already have been
// through LINALG_SPOTRF with the same UPLO. ANORM is the 1-norm of the matrix before factoring, so
// it has to be computed before SPOTRF overwrites it. RCOND is not set when the checks reject the
// call.
void LINALG_SPOCON(char UPLO, int N, std::span<const float> A, int LDA, float ANORM, float& RCOND,
                   std::span<float> WORK, std::span<int> IWORK, int& INFO) {
    INFO = 0;
    CallCheck check("LINALG_SPOCON");
    check.argument(1, is_uplo(UPLO)).argument(2, N >= 0).argument(4, LDA >= std::max(1, N));
    // Written so that a NaN norm fails the comparison as well and is reported as argument 5.
    check.argument(5, ANORM >= 0.0f);
    if (!check.arguments_legal(INFO)) return;
    check.fits("A", matrix_extent(N, N, LDA), A.size());
    check.fits("WORK", 3LL * N, WORK.size());
    check.fits("IWORK", N, IWORK.size());
    if (!check.all_fit(INFO)) return;
    spocon_(&UPLO, &N, A.data(), &LDA, &ANORM, &RCOND, WORK.data(), IWORK.data(), &INFO, 1);
}

void LINALG_SPOTRF(char UPLO, int N, std::span<float> A, int LDA, int& INFO) {
    INFO = 0;
    CallCheck check("LINALG_SPOTRF");
    check.argument(1, is_uplo(UPLO)).argument(2, N >= 0).argument(4, LDA >= std::max(1, N));
    if (!check.arguments_legal(INFO)) return;
    check.fits("A", matrix_extent(N, N, LDA), A.size());
    if (!check.all_fit(INFO)) return;
    // A positive INFO = k means the leading minor of order k is not positive definite, so the
    // factorization was not completed and must not be passed on to LINALG_SPOCON.
    spotrf_(&UPLO, &N, A.data(), &LDA, &INFO, 1);
}

float LINALG_SDOT(int N, std::span<const float> X, int INCX, std::span<const float> Y, int INCY) {
    CallCheck check("LINALG_SDOT");
    if (N < 1) return 0.0f;
    check.fits("X", strided_extent(N, INCX), X.size());
    check.fits("Y", strided_extent(N, INCY), Y.size());
    // The 0 returned here equals the result for empty or orthogonal vectors; only the printed
    // message shows that the call was rejected.
    if (!check.all_fit()) return 0.0f;
    return sdot_(&N, X.data(), &INCX, Y.data(), &INCY);
}

}  // namespace tuvel
