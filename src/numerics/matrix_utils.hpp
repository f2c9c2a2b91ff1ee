#pragma once
// Small single-precision matrix and vector utilities. Matrices are stored by columns with their
// row count as leading dimension (element (i, j) of an m-row matrix at i + (j - 1) m, counting
// from 1). Every routine takes its arrays with their sizes and checks the counts against them
// first: a routine with a status gives -1, one without writes a message on the listing and
// leaves its outputs alone (a result of 0).
//
// The LU form keeps the rows in place: p(k) is the physical row that holds the k-th pivot, and a
// solution comes back in pivot order (component k of x in y(p(k))).
//
// Status: 0 success, -1 an order or size that is not positive or a block or array that does not
// fit, -2 a pivot or diagonal element exactly 0.
#include <span>
#include <string_view>

void MATRIX_COPY(std::span<const float> A, std::span<float> B, int m, int n);
void UNIT_MATRIX(std::span<float> A, int m, int n);
void MATRIX_MULTIPLY(std::span<const float> A, std::span<const float> B, std::span<float> C, int m, int k, int n);
// Copies the m by n block S into the M by N matrix T with S(1, 1) at T(i0, j0).
void SUBMATRIX_INSERT(std::span<const float> S, int m, int n, int M, int N, int i0, int j0, std::span<float> T,
                      int& status);
void CROSS_PRODUCT(std::span<const float> a, std::span<const float> b, std::span<float> c);
float POINT_DISTANCE(int n, std::span<const float> p, std::span<const float> q);
void LU_DECOMPOSE(std::span<float> A, std::span<int> p, int n, int& status);
void LU_SOLVE(std::span<const float> LU, std::span<const int> p, int n, std::span<float> y, std::span<const float> b,
              int& status);
// W: work of n by n + 2 reals.
void MATRIX_INVERT(std::span<const float> A, int n, std::span<float> Ainv, std::span<float> W, std::span<int> p,
                   int& status);
// W: work of n by n reals; p: work of n entries, left sorted. det = 0 for a singular matrix.
void MATRIX_DETERMINANT(std::span<const float> A, int n, std::span<float> W, std::span<int> p, float& det);
// Linear interpolation in a table of strictly increasing abscissae. Below the table: the first
// value, or linear extrapolation for a lower option starting with "L" (status 1). Above: linear
// extrapolation, or the last value for an upper option starting with "C" (status 2).
void TABLE_INTERPOLATE(std::string_view lower, std::string_view upper, int n, std::span<const float> x,
                       std::span<const float> y, float xv, float& yv, int& status);
// x = a x over the n elements of stride s.
void VECTOR_SCALE(int n, float a, std::span<float> x, int s);
float VECTOR_ABS_SUM(int n, std::span<const float> x, int s);
