#pragma once
// Dense double-precision solver pair for a general square matrix stored by columns with leading
// dimension ld (element (i, j) at (i - 1) + (j - 1) ld, counting from 0): LU factors with row
// interchanges and a 1-norm condition estimate, then the determinant and/or the inverse; with the
// vector kernels beneath them. The factors hold U in the upper triangle and the negated
// elimination multipliers below it; p(k) is the row exchanged with row k at step k (p(n) = n).
//
// Every routine checks ld >= n and the sizes of its arrays before it touches them; when they do
// not fit it writes " *** ERROR: " with its name and the sizes on the listing, changes nothing
// and gives 0 for its result or output value.
#include <span>

// Factors A and estimates rc, the reciprocal of its condition number in the 1-norm (0 for a zero
// matrix); z (n reals) ends as an approximate null vector when rc is small.
void DENSE_FACTOR_CONDITION(std::span<double> A, int ld, int n, std::span<int> p, double& rc, std::span<double> z);
// From the factors: jc = 10 a + b; a != 0 gives the determinant det(1) 10^det(2) with
// 1 <= |det(1)| < 10 or det(1) = 0, b != 0 replaces the factors by the inverse. work: n reals.
void DENSE_DETERMINANT_INVERSE(std::span<double> A, int ld, int n, std::span<const int> p, std::span<double> det,
                               std::span<double> work, int jc);
// LU factors; k0 = 0, or the index of the last zero pivot (U(k0, k0) = 0).
void DENSE_FACTOR(std::span<double> A, int ld, int n, std::span<int> p, int& k0);

// Vector kernels over strided vectors (positions 1, 1 + s, ..., 1 + (n - 1) s; strides >= 1).
double DOUBLE_VECTOR_ABS_SUM(int n, std::span<const double> x, int incx);
void DOUBLE_VECTOR_SCALE(int n, double a, std::span<double> x, int incx);
double DOUBLE_DOT_PRODUCT(int n, std::span<const double> x, int incx, std::span<const double> y, int incy);
void DOUBLE_VECTOR_AXPY(int n, double a, std::span<const double> x, int incx, std::span<double> y, int incy);
void DOUBLE_VECTOR_SWAP(int n, std::span<double> x, int incx, std::span<double> y, int incy);
// Index (from 1) of the first element of largest magnitude; 0 for n < 1.
int INDEX_OF_MAX_ABS(int n, std::span<const double> x, int incx);
