/*
 * Rotates the rotational rows or columns of an element matrix with one 3 x 3 matrix per node and
 * copies the translational ones. ESTR80 checks the shape and the array sizes before it touches
 * anything, then builds its product in W. Only ITRA 1 goes on to write a second product back into
 * X; the other two leave X as it was and their result is W. From print switch 5 on, the matrices
 * are also printed, through the printer at the end, on the unit held in SAFE.
 */
#include "elements/node_transform.hpp"

#include <algorithm>
#include <array>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// The status of a shape that ITRA cannot take (0 when it fits), arrays included.
int shape_status(std::span<const float> X, std::span<const float> W, std::span<const float> T, int NNOD, int NROW,
                 int NCOL, int ITRA) {
    // ITRA is tested first because the later failures return its negative; -4 stays apart from -1
    // to -3.
    if (ITRA < 1 || ITRA > 3) return -4;
    const int status = -ITRA;
    // The upper limit keeps NF at 600000 or less, well inside int. NF times NCOL can still reach
    // 3.6e11, so the sizes are formed in long long.
    if (NNOD < 1 || NNOD > 100000) return status;
    const int NF = 6 * NNOD;
    bool fits = false;
    long long w_values = 0;
    switch (ITRA) {
        case 1:
            fits = NROW == NF && NCOL == NF;
            w_values = static_cast<long long>(NF) * NCOL;
            break;
        case 2:
            fits = NROW == 5 && NCOL == NF;
            w_values = 5LL * NF;
            break;
        default:
            fits = NROW == NF && NCOL >= 0 && NCOL <= NF;
            w_values = static_cast<long long>(NF) * NCOL;
            break;
    }
    if (!fits) return status;
    // By now NROW is positive and NCOL is not negative, so no product can be negative and slip
    // past the comparison.
    if (static_cast<long long>(NROW) * NCOL > static_cast<long long>(X.size()) ||
        w_values > static_cast<long long>(W.size()) || 9LL * NNOD > static_cast<long long>(T.size()))
        return status;
    return 0;
}

void write_parameters(int IWR, int ISE, int NNOD, int NROW, int NCOL, int ITRA) {
    fio::write(IWR, "('     WITH INPUT PARAMETERS: ',/,'   ISE =',I5,'   NNOD  =',I3,/,'     NROW  =',I3,"
                    "'   NCOL   =',I3,'   ITRA  =',I3)",
               ISE, NNOD, NROW, NCOL, ITRA);
}

}  // namespace

void ESTR80(std::span<float> X, std::span<float> W, std::span<const float> T, int ISE, int NNOD, int NROW, int NCOL,
            int ITRA, int IWR, int IPSW, int& IERR) {
    if (IPSW >= 3) fio::write(IWR, "(/,' ENTERING ESTR80')");
    // The parameters are written before the check, so the trace also shows a shape that is then
    // rejected.
    if (IPSW >= 4) write_parameters(IWR, ISE, NNOD, NROW, NCOL, ITRA);

    const int status = shape_status(X, W, T, NNOD, NROW, NCOL, ITRA);
    if (status != 0) {
        IERR = status;
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM ESTR80',/,'     ERROR FLAG =',I5)", IERR);
        write_parameters(IWR, ISE, NNOD, NROW, NCOL, ITRA);
        if (IPSW >= 3) fio::write(IWR, "(' LEAVING ESTR80 ')");
        return;
    }

    if (IPSW >= 5) {
        // These prints go to the unit in SAFE, while the text lines of this routine go to IWR.
        PRINT_ELEMENT_MATRIX(X, NROW, NCOL, "X   ", ISE);
        PRINT_ELEMENT_MATRIX(T, NNOD, 9, "T   ", ISE);
    }

    const int NF = 6 * NNOD;
    // Tk(i, j) of node k.
    auto Tk = [&](int k, int i, int j) {
        // For NNOD = 4, the element (3,1) of node 2 is at 1 + 4 (2 + 0) = 9.
        return T[static_cast<std::size_t>((k - 1) + NNOD * ((i - 1) + 3 * (j - 1)))];
    };
    const ColumnMatrix<float> x(X, NROW);

    if (ITRA == 1 || ITRA == 3) {
        const ColumnMatrix<float> w(W, NF);
        for (int k = 1; k <= NNOD; ++k) {
            const int base = 6 * (k - 1);
            for (int c = 1; c <= NCOL; ++c) {
                // The translations meet the unit block of R, so their three rows are copied
                // unchanged.
                for (int i = 1; i <= 3; ++i) w(base + i, c) = x(base + i, c);
                // The sum runs over the first index of Tk, which applies its transpose from the
                // left: row m of the result takes column m of Tk.
                for (int m = 1; m <= 3; ++m) {
                    float s = 0.0f;
                    for (int i = 1; i <= 3; ++i) s += Tk(k, i, m) * x(base + 3 + i, c);
                    w(base + 3 + m, c) = s;
                }
            }
        }
        if (IPSW >= 5) PRINT_ELEMENT_MATRIX(W, NF, NCOL, "TTX ", ISE);
        // W now holds all of R^T X, so X can be overwritten column by column without losing a
        // value that is still needed.
        if (ITRA == 1) {
            for (int k = 1; k <= NNOD; ++k) {
                const int base = 6 * (k - 1);
                for (int r = 1; r <= NF; ++r) {
                    for (int j = 1; j <= 3; ++j) x(r, base + j) = w(r, base + j);
                    for (int l = 1; l <= 3; ++l) {
                        float s = 0.0f;
                        // Here Tk stands on the right and is not transposed: column l of the
                        // result combines the three rotation columns of W with column l of Tk.
                        for (int i = 1; i <= 3; ++i) s += w(r, base + 3 + i) * Tk(k, i, l);
                        x(r, base + 3 + l) = s;
                    }
                }
            }
            if (IPSW >= 5) PRINT_ELEMENT_MATRIX(X, NF, NF, "X T ", ISE);
        }
    } else {
        const ColumnMatrix<float> w(W, 5);
        for (int k = 1; k <= NNOD; ++k) {
            const int base = 6 * (k - 1);
            for (int r = 1; r <= 5; ++r) {
                for (int j = 1; j <= 3; ++j) w(r, base + j) = x(r, base + j);
                // The sum runs over the second index of Tk, so X is multiplied from the right by
                // the transpose. Using Tk(k, j, m) instead would give X R.
                for (int m = 1; m <= 3; ++m) {
                    float s = 0.0f;
                    for (int j = 1; j <= 3; ++j) s += x(r, base + 3 + j) * Tk(k, m, j);
                    w(r, base + 3 + m) = s;
                }
            }
        }
        if (IPSW >= 5) PRINT_ELEMENT_MATRIX(W, 5, NF, "X T ", ISE);
    }

    if (IPSW >= 3) fio::write(IWR, "(' LEAVING ESTR80 ')");
}

void PRINT_ELEMENT_MATRIX(std::span<const float> A, int NROW, int NCOL, std::string_view TITLE, int NUMBER) {
    const int IW = SAFE.IW;
    // The check comes before the title, so a matrix that does not fit leaves no heading without
    // values.
    if (!element_array_fits(IW, "PRINT_ELEMENT_MATRIX", "A", matrix_extent(NROW, NCOL, NROW), A.size())) return;
    fio::write(IW, "(/,'    MATRIX:   ',A6,'   NUMBER: ',I5)", TITLE, NUMBER);
    print_matrix_blocks(A, NROW, NCOL, IW, 9, "(' ',/,5X,9I13)", "(I6,3X,1P9E13.5)");
}

}  // namespace tuvel
