#pragma once
// Principal stresses of result points: the plane closed form with overflow and underflow
// scaling, and the symmetric 3 x 3 eigenproblem (Householder tridiagonalisation and the QL
// algorithm with implicit shifts) with a descending sort. Matrices are stored column by column.
#include <span>

// C = A B for 3 x 3 matrices.
void MATRIX3_PRODUCT(std::span<const float> A, std::span<const float> B, std::span<float> C);
// Principal values PS(1..3) and direction matrix DIR (columns (c, s, 0), (-s, c, 0), (0, 0, 1)) of
// the plane stress S = (sx, sy, sz, txy); the third value is sz when ZZ is true, else 0.
void PLANE_PRINCIPAL_STRESSES(std::span<const float> S, std::span<float> PS, std::span<float> DIR, bool ZZ);
// Reduces the symmetric n x n matrix A to tridiagonal form: diagonal D(1..n), subdiagonal E(1..n)
// (E(1) = 0) and the orthogonal transformation Z (n x n). Rows whose leading sum of squares is at
// most TOL are skipped.
void HOUSEHOLDER_TRIDIAGONAL(int n, float TOL, std::span<const float> A, std::span<float> D, std::span<float> E,
                             std::span<float> Z);
// Eigenvalues (into D, in the order found) and eigenvectors (columns of Z) of the tridiagonal
// matrix (D, E) transformed by Z. IFAIL 0, or 1 when an eigenvalue needs more than 30 iterations
// (the arrays as they stand).
void TRIDIAGONAL_QL(int n, float EPS, std::span<float> D, std::span<float> E, std::span<float> Z, int& IFAIL);
// V(1..6) = (xx, yy, zz, xy, yz, xz) in; out for k = 1..3: the k-th eigenvalue, then its unit
// direction (V has 12 entries). STATUS: the QL failure flag (0 or 1).
void SYMMETRIC3_EIGEN(std::span<float> V, int& STATUS);
// Orders the three (value, direction) quadruples of R(1..12) by decreasing value; equal values
// keep their order.
void SORT_PRINCIPAL_DESCENDING(std::span<float> R);

// Principal blocks of the NGRP x P points of element IIELNO (alternative IALT): the values S (NCOMP
// components with codes CODES, pairs when IPAIR is 1, point after point) placed into stress
// tensors by their codes; ICLASS (in/out) the dimension class, 3 when the codes make a spatial
// state; T a work array of 9 reals per result point for the point transformations; OUT receives
// one block per point (8 values for class 2, 12 otherwise, doubled with pairs). IERR 0; 1 no
// block written (the transformations could not be read); -1 a bound, a failed eigenvalue
// iteration or a value that is not finite.
void POINT_PRINCIPAL_STRESSES(int IIELNO, int IALT, int NGRP, int P, int NCOMP, std::span<const int> CODES,
                              int& ICLASS, int IPAIR, std::span<const float> S, std::span<float> T,
                              std::span<float> OUT, int& IERR);
