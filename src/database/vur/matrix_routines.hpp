#pragma once
// Dense single-precision matrix routines of the data handling system.
//
// Matrices are stored column by column; each routine is given the leading dimension (row count
// of the array) next to the sizes. MCON11 forms the congruence transformation R = Xt*S*X,
// MULT10 a matrix product chosen by an operation code, TRANSFORM_MATRIX_PRODUCT a column by
// column product C = A*B with accumulation, subtraction and lower-triangle options. They rest
// on one family of matrix-vector kernels that take the columns of the matrix singly, in a
// pair or in groups of four and skip every such group whose multipliers are all exactly zero,
// so that sparse transformation matrices cost little (and a non-finite value in a column whose
// multiplier is zero never reaches the result).
//
// Traces are switched by IPSW01 of SAFE and printed on IW.
#include <span>
#include <string_view>

// ---- kernels ---------------------------------------------------------------------------------
// M is m x n with leading dimension ldm; the spans start at the first element used.

// y(1..m) := y + M*x, x of n values.
void MATRIX_VECTOR_ADD(int m, int n, std::span<const float> M, int ldm, std::span<const float> x,
                       std::span<float> y);
// y(1..n) := y + Mt*x: y(i) gains the dot product of column i of M with x(1..m).
void MATRIX_T_VECTOR_ADD(int m, int n, std::span<const float> M, int ldm, std::span<const float> x,
                         std::span<float> y);
// y := y - M*x, with y stepped by incy and the rows of M by incm (a row step of ldm and a
// column step of 1 subtract Mt*x).
void MATRIX_VECTOR_SUBTRACT(int m, int n, std::span<const float> M, int incm, int ldm,
                            std::span<const float> x, std::span<float> y, int incy);
// The variants of the transposed forms of MULT10: x stepped by incx, the product added
// (sign 1) or subtracted (sign -1).
// y(1..m) := y + sign * M*x.
void MATRIX_VECTOR_ADD_STEPPED(int m, int n, std::span<const float> M, int ldm,
                               std::span<const float> x, int incx, std::span<float> y, float sign);
// y(1..n) := y + sign * Mt*x.
void MATRIX_T_VECTOR_ADD_STEPPED(int m, int n, std::span<const float> M, int ldm,
                                 std::span<const float> x, int incx, std::span<float> y, float sign);

// ---- matrix routines -------------------------------------------------------------------------

// R (NA x NA, leading dimension NA) := Xt*S*X, X MA x NA and S MA x MA (leading dimension MA).
// Only the lower triangle is computed; the upper one is its copy. IERR -1 on bad sizes (MA
// outside 1..300, NA below 1, arrays too small), R unchanged; left as it was on success.
void MCON11(std::span<const float> X, std::span<const float> S, std::span<float> R, int MA, int NA,
            int& IERR);

// C (MC x NC, leading dimension MC) from A and B by operation code IOP:
//  |IOP| below 20: general product through SGEMM; units digit 2 or 4 transposes A, 3 or 4
//  transposes B; 10 to 19 add to C; a negative code subtracts.
//  |IOP| 21-24 and 31-34: symmetric result (MC = NC), lower triangle computed and mirrored;
//  21-24 overwrite, 31-34 add, a negative code subtracts.
// IERR -1 on bad sizes or codes, C unchanged.
void MULT10(std::span<const float> A, std::span<const float> B, std::span<float> C, int L, int MC,
            int NC, int IOP, int& IERR);

// C (M x N, leading dimension LDC) from A (M x K, LDA) and B (K x N, LDB), column by column:
//  1: C = A*B; 2: C += A*B; 10: lower triangle of A*B; 20: lower triangle of C + A*B;
//  -1, -2, -10, -20 as these with the product subtracted; any other option does nothing.
void TRANSFORM_MATRIX_PRODUCT(std::span<const float> A, int LDA, int M, int K,
                              std::span<const float> B, int LDB, int N, std::span<float> C, int LDC,
                              int IOPT);

// ---- split mode ------------------------------------------------------------------------------

// The library's stored mode code (1 SPLIT, 2 SPLIT+SUPER, 3 MATRIX, 4 SPLIT+MATRIX,
// 5 SPLIT+SUPER+MATRIX; 0 at program start).
struct SplitModeState {
    int code = 0;
};
inline SplitModeState SPLIT_MODE_STATE;

// OP "PUT": store IVAL as the mode code, false. OP "GET": IVAL := 0, then for a known mode name
// IVAL := the code and true when the code includes that mode. Any other OP: false.
bool SPLIT_MODE_SWITCH(std::string_view OP, std::string_view MODE, int& IVAL);
