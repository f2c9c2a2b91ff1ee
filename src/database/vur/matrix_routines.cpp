// Dense single-precision matrix routines of the data handling system.
#include "database/vur/matrix_routines.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "database/vur/control_block.hpp"
#include "database/vur/vur_report.hpp"
#include "platform/table.hpp"

extern "C" void sgemm_(const char* transa, const char* transb, const int* m, const int* n,
                       const int* k, const float* alpha, const float* a, const int* lda,
                       const float* b, const int* ldb, const float* beta, float* c, const int* ldc,
                       std::size_t transa_len, std::size_t transb_len);

namespace {

constexpr int MCON11_WORK_LIMIT = 300;  // length of MCON11's work vector, bound of MA

// ---- the kernel family -----------------------------------------------------------------------
//
// A view of a matrix with a step between rows and a step between columns, so that one kernel
// serves a matrix, its transpose and a row of a matrix taken as a vector.
struct StridedMatrix {
    const float* a;
    long row_step;
    long col_step;
    float operator()(long i, long k) const { return a[(i - 1) * row_step + (k - 1) * col_step]; }
};

struct StridedVector {
    const float* x;
    long step;
    float operator()(long k) const { return x[(k - 1) * step]; }
};

// The multiplier indices 1..count taken in the kernels' order: the last odd one alone, then a
// pair left over a multiple of four, then the rest in groups of four from the first. Each group
// is handed to f(first, size).
template <class F>
void for_each_column_group(long count, F&& f) {
    long rest = count;
    if (rest % 2 == 1) {
        f(rest, 1L);
        --rest;
    }
    if (rest % 4 == 2) {
        f(rest - 1, 2L);
        rest -= 2;
    }
    for (long k = 1; k <= rest; k += 4) f(k, 4L);
}

bool all_zero(const StridedVector& x, long first, long size) {
    for (long k = first; k < first + size; ++k)
        if (x(k) != 0.0f) return false;
    return true;
}

// y(i) += sign * sum_k M(i, k) x(k), i = 1..m, k = 1..n, in one pass over the rows per group.
void matrix_vector(long m, long n, const StridedMatrix& M, const StridedVector& x, float* y, long incy,
                   float sign) {
    for_each_column_group(n, [&](long k, long size) {
        if (all_zero(x, k, size)) return;
        std::array<float, 4> c{};
        for (long j = 0; j < size; ++j) c[static_cast<std::size_t>(j)] = sign * x(k + j);
        float* yi = y;
        for (long i = 1; i <= m; ++i, yi += incy) {
            float t = *yi;
            for (long j = 0; j < size; ++j) t += c[static_cast<std::size_t>(j)] * M(i, k + j);
            *yi = t;
        }
    });
}

// y(i) += sign * sum_k M(k, i) x(k), i = 1..n, k = 1..m: the dot product of column i with x.
void matrix_t_vector(long m, long n, const StridedMatrix& M, const StridedVector& x, float* y, long incy,
                     float sign) {
    float* yi = y;
    for (long i = 1; i <= n; ++i, yi += incy) {
        float s = 0.0f;
        for_each_column_group(m, [&](long k, long size) {
            if (all_zero(x, k, size)) return;
            float t = 0.0f;
            for (long j = 0; j < size; ++j) t += x(k + j) * M(k + j, i);
            s += t;
        });
        *yi += sign * s;
    }
}

// Index (from 0) one past the last element a strided m x n access reaches.
long extent(long m, long n, long row_step, long col_step) {
    if (m < 1 || n < 1) return 0;
    return (m - 1) * row_step + (n - 1) * col_step + 1;
}

// The bounds report of an array too small for the sizes a caller gave.
bool fits(std::size_t size, long needed, std::string_view name) {
    if (needed <= static_cast<long>(size)) return true;
    vur::print("(A,A,A,I0,A)", " *** ERROR: ", name, " exceeds its limit of ", static_cast<long>(size),
               " values");
    return false;
}

bool kernel_fits(long m, long n, std::span<const float> M, long row_step, long col_step,
                 std::span<const float> x, long xlen, long incx, std::span<float> y, long ylen, long incy) {
    if (row_step < 0 || col_step < 0 || incx < 1 || incy < 1) {
        vur::print("(A)", " *** ERROR: matrix kernel called with a negative step");
        return false;
    }
    return fits(M.size(), extent(m, n, row_step, col_step), "MATRIX") &&
           fits(x.size(), extent(xlen, 1, incx, 0), "VECTOR X") &&
           fits(y.size(), extent(ylen, 1, incy, 0), "VECTOR Y");
}

// ---- traces and error lines ------------------------------------------------------------------

void mcon11_entering(int MA, int NA) { vur::print("(A,A,2I5)", " ENTERING TEBRIX ROUTINE MCON11", " WITH MA,NA =", MA, NA); }
void mult10_entering(int L, int MC, int NC, int IOP) {
    vur::print("(A,A,4I5)", " ENTERING TEBRIX ROUTINE MULT10", " WITH L,MC,NC,IOP=", L, MC, NC, IOP);
}

void mcon11_error(int MA, int NA, int& IERR) {
    IERR = -1;
    vur::print_empty(1);
    vur::print("(A)", " *** ERROR RETURN FROM TEBRIX ROUTINE MCON11 ***");
    vur::print("(A,I4)", "     ERROR FLAG IERR = ", IERR);
    vur::print_empty(1);
    mcon11_entering(MA, NA);
    vur::print("(A)", " LEAVING TEBRIX ROUTINE MCON11");
}

void mult10_error(int L, int MC, int NC, int IOP, int& IERR) {
    IERR = -1;
    vur::print("(A)", " *** ERROR RETURN FROM  TEBRIX ROUTINE MULT10 ***");
    vur::print("(A,I4)", "     ERROR FLAG IERR = ", IERR);
    mult10_entering(L, MC, NC, IOP);
    vur::print("(A)", " LEAVING  TEBRIX ROUTINE MULT10");
}

// ---- the symmetric forms of MULT10 -----------------------------------------------------------

// Lower triangle of C (n x n, leading dimension n) from form 1..4 (A*B, At*B, A*Bt, At*Bt) with
// the options of TRANSFORM_MATRIX_PRODUCT: |opt| 10 overwrites, 20 adds, a negative option
// subtracts. A and B are shaped as MULT10's step 3 says for the form.
void symmetric_product(int form, const float* A, const float* B, float* C, long n, long l, int opt) {
    const float sign = opt < 0 ? -1.0f : 1.0f;
    const bool add = opt == 20 || opt == -20;
    const bool a_t = form == 2 || form == 4;
    const bool b_t = form == 3 || form == 4;
    for (long j = 1; j <= n; ++j) {
        float* cj = C + (j - 1) * n + (j - 1);  // C(j, j)
        if (!add)
            for (long i = 0; i <= n - j; ++i) cj[i] = 0.0f;
        // Column j of op(B): B(:, j) (l x n, ld l) or row j of B (n x l, ld n).
        const StridedVector x = b_t ? StridedVector{B + (j - 1), n} : StridedVector{B + (j - 1) * l, 1};
        if (!a_t) {
            // Rows j..n of A (n x l, ld n).
            const StridedMatrix M{A + (j - 1), 1, n};
            matrix_vector(n - j + 1, l, M, x, cj, 1, sign);
        } else {
            // Columns j..n of A (l x n, ld l): C(i, j) gains A(:, i) . x.
            const StridedMatrix M{A + (j - 1) * l, 1, l};
            matrix_t_vector(l, n - j + 1, M, x, cj, 1, sign);
        }
    }
}

void mirror_lower(float* C, long n) {
    for (long j = 1; j <= n; ++j)
        for (long i = j + 1; i <= n; ++i) C[(i - 1) * n + (j - 1)] = C[(j - 1) * n + (i - 1)];
}

}  // namespace

// ---- kernels ---------------------------------------------------------------------------------

void MATRIX_VECTOR_ADD(int m, int n, std::span<const float> M, int ldm, std::span<const float> x,
                       std::span<float> y) {
    if (m < 1 || n < 1 || !kernel_fits(m, n, M, 1, ldm, x, n, 1, y, m, 1)) return;
    matrix_vector(m, n, StridedMatrix{M.data(), 1, ldm}, StridedVector{x.data(), 1}, y.data(), 1, 1.0f);
}

void MATRIX_T_VECTOR_ADD(int m, int n, std::span<const float> M, int ldm, std::span<const float> x,
                         std::span<float> y) {
    if (m < 1 || n < 1 || !kernel_fits(m, n, M, 1, ldm, x, m, 1, y, n, 1)) return;
    matrix_t_vector(m, n, StridedMatrix{M.data(), 1, ldm}, StridedVector{x.data(), 1}, y.data(), 1, 1.0f);
}

void MATRIX_VECTOR_SUBTRACT(int m, int n, std::span<const float> M, int incm, int ldm,
                            std::span<const float> x, std::span<float> y, int incy) {
    if (m < 1 || n < 1 || !kernel_fits(m, n, M, incm, ldm, x, n, 1, y, m, incy)) return;
    matrix_vector(m, n, StridedMatrix{M.data(), incm, ldm}, StridedVector{x.data(), 1}, y.data(), incy,
                  -1.0f);
}

void MATRIX_VECTOR_ADD_STEPPED(int m, int n, std::span<const float> M, int ldm,
                               std::span<const float> x, int incx, std::span<float> y, float sign) {
    if (m < 1 || n < 1 || !kernel_fits(m, n, M, 1, ldm, x, n, incx, y, m, 1)) return;
    matrix_vector(m, n, StridedMatrix{M.data(), 1, ldm}, StridedVector{x.data(), incx}, y.data(), 1, sign);
}

void MATRIX_T_VECTOR_ADD_STEPPED(int m, int n, std::span<const float> M, int ldm,
                                 std::span<const float> x, int incx, std::span<float> y, float sign) {
    if (m < 1 || n < 1 || !kernel_fits(m, n, M, 1, ldm, x, m, incx, y, n, 1)) return;
    matrix_t_vector(m, n, StridedMatrix{M.data(), 1, ldm}, StridedVector{x.data(), incx}, y.data(), 1,
                    sign);
}

// ---- MCON11 ----------------------------------------------------------------------------------

void MCON11(std::span<const float> X, std::span<const float> S, std::span<float> R, int MA, int NA,
            int& IERR) {
    const bool trace = SAFE.IPSW01 >= 1;
    if (trace) {
        vur::print_empty(1);
        mcon11_entering(MA, NA);
        vur::print_empty(1);
    }
    if (MA < 1 || MA > MCON11_WORK_LIMIT || NA < 1) {
        mcon11_error(MA, NA, IERR);
        return;
    }
    const long ma = MA;
    const long na = NA;
    if (!fits(X.size(), ma * na, "X") || !fits(S.size(), ma * ma, "S") || !fits(R.size(), na * na, "R")) {
        mcon11_error(MA, NA, IERR);
        return;
    }
    std::array<float, MCON11_WORK_LIMIT> work{};
    for (long j = 1; j <= na; ++j) {
        float* rj = R.data() + (j - 1) * na;
        for (long i = j; i <= na; ++i) rj[i - 1] = 0.0f;
        for (long k = 0; k < ma; ++k) work[static_cast<std::size_t>(k)] = 0.0f;
        // work := S * X(:, j)
        matrix_vector(ma, ma, StridedMatrix{S.data(), 1, ma}, StridedVector{X.data() + (j - 1) * ma, 1},
                      work.data(), 1, 1.0f);
        // R(i, j) += X(:, i) . work, i = j..NA
        matrix_t_vector(ma, na - j + 1, StridedMatrix{X.data() + (j - 1) * ma, 1, ma},
                        StridedVector{work.data(), 1}, rj + (j - 1), 1, 1.0f);
        for (long i = j + 1; i <= na; ++i) R[static_cast<std::size_t>((i - 1) * na + (j - 1))] = rj[i - 1];
    }
    if (trace) {
        vur::print_empty(1);
        vur::print("(A)", " LEAVING TEBRIX ROUTINE MCON11");
        vur::print_empty(1);
    }
}

// ---- MULT10 ----------------------------------------------------------------------------------

void MULT10(std::span<const float> A, std::span<const float> B, std::span<float> C, int L, int MC,
            int NC, int IOP, int& IERR) {
    if (SAFE.IPSW01 >= 1) {
        vur::print_empty(1);
        mult10_entering(L, MC, NC, IOP);
        vur::print_empty(1);
    }
    const long aiop = IOP < 0 ? -static_cast<long>(IOP) : IOP;
    const bool symmetric = aiop > 20;
    const int form_digit = static_cast<int>(symmetric ? (aiop - 20) % 10 : aiop % 10);
    // A symmetric code has the form digit 1 to 4 (other digits: the plain product) in 21..39.
    const bool bad_code = aiop == 20 || (symmetric && (aiop >= 40 || form_digit == 0 || MC != NC));
    if (L < 1 || MC < 1 || NC < 1 || bad_code) {
        mult10_error(L, MC, NC, IOP, IERR);
        return;
    }
    const long l = L;
    const long mc = MC;
    const long nc = NC;
    if (!fits(A.size(), mc * l, "A") || !fits(B.size(), l * nc, "B") || !fits(C.size(), mc * nc, "C")) {
        mult10_error(L, MC, NC, IOP, IERR);
        return;
    }
    const int form = form_digit >= 1 && form_digit <= 4 ? form_digit : 1;
    if (!symmetric) {
        const bool a_t = form == 2 || form == 4;
        const bool b_t = form == 3 || form == 4;
        const char ta = a_t ? 'T' : 'N';
        const char tb = b_t ? 'T' : 'N';
        const int lda = a_t ? L : MC;
        const int ldb = b_t ? NC : L;
        const float alpha = IOP < 0 ? -1.0f : 1.0f;
        const float beta = aiop >= 10 ? 1.0f : 0.0f;
        sgemm_(&ta, &tb, &MC, &NC, &L, &alpha, A.data(), &lda, B.data(), &ldb, &beta, C.data(), &MC, 1, 1);
        return;
    }
    int opt = aiop >= 30 ? 20 : 10;
    if (IOP < 0) opt = -opt;
    if (form == 1)
        TRANSFORM_MATRIX_PRODUCT(A, MC, MC, L, B, L, NC, C, MC, opt);
    else
        symmetric_product(form, A.data(), B.data(), C.data(), mc, l, opt);
    mirror_lower(C.data(), mc);
}

// ---- TRANSFORM_MATRIX_PRODUCT ----------------------------------------------------------------

void TRANSFORM_MATRIX_PRODUCT(std::span<const float> A, int LDA, int M, int K,
                              std::span<const float> B, int LDB, int N, std::span<float> C, int LDC,
                              int IOPT) {
    const int aopt = IOPT < 0 ? -IOPT : IOPT;
    if (aopt != 1 && aopt != 2 && aopt != 10 && aopt != 20) return;
    if (M < 1 || K < 1 || N < 1) return;
    if (LDA < M || LDB < K || LDC < M) {
        vur::print("(A)", " *** ERROR: TRANSFORM_MATRIX_PRODUCT leading dimension below the row count");
        return;
    }
    if (!fits(A.size(), extent(M, K, 1, LDA), "A") || !fits(B.size(), extent(K, N, 1, LDB), "B") ||
        !fits(C.size(), extent(M, N, 1, LDC), "C"))
        return;
    const bool lower = aopt >= 10;
    const bool clear = aopt == 1 || aopt == 10;
    for (long j = 1; j <= N; ++j) {
        const long first = lower ? j : 1;  // first row of column j that is computed
        if (first > M) continue;
        const long rows = M - first + 1;
        float* cj = C.data() + (j - 1) * LDC + (first - 1);
        if (clear)
            for (long i = 0; i < rows; ++i) cj[i] = 0.0f;
        const std::span<const float> a = A.subspan(static_cast<std::size_t>(first - 1));
        const std::span<const float> x = B.subspan(static_cast<std::size_t>((j - 1) * LDB), static_cast<std::size_t>(K));
        const std::span<float> y(cj, static_cast<std::size_t>(rows));
        if (IOPT > 0)
            MATRIX_VECTOR_ADD(static_cast<int>(rows), K, a, LDA, x, y);
        else
            MATRIX_VECTOR_SUBTRACT(static_cast<int>(rows), K, a, 1, LDA, x, y, 1);
    }
}

// ---- SPLIT_MODE_SWITCH -----------------------------------------------------------------------

bool SPLIT_MODE_SWITCH(std::string_view OP, std::string_view MODE, int& IVAL) {
    const auto same = [](std::string_view a, std::string_view b) { return tuvel::ftext_equal(a, b); };
    if (same(OP, "PUT")) {
        SPLIT_MODE_STATE.code = IVAL;
        return false;
    }
    if (!same(OP, "GET")) return false;
    IVAL = 0;
    const int code = SPLIT_MODE_STATE.code;
    struct Mode {
        std::string_view name;
        std::array<bool, 6> in;  // codes 0..5 that include the mode
    };
    static constexpr std::array<Mode, 5> modes{{
        {"SPLIT", {false, true, true, false, true, true}},
        {"SPLIT+SUPER", {false, false, true, false, false, true}},
        {"SPLIT+SUPER+MATRIX", {false, false, false, false, false, true}},
        {"MATRIX", {false, false, false, true, true, true}},
        {"SPLIT+MATRIX", {false, false, false, false, true, true}},
    }};
    for (const Mode& m : modes) {
        if (!same(MODE, m.name)) continue;
        IVAL = code;
        return code >= 0 && code <= 5 && m.in[static_cast<std::size_t>(code)];
    }
    return false;
}
