#pragma once
// Gauss quadrature rules of six classical weight functions, optionally with one or two prescribed
// end points (Gauss-Radau and Gauss-Lobatto), by the method of Golub and Welsch: the nodes are the
// eigenvalues of the symmetric tridiagonal Jacobi matrix of the weight's orthonormal polynomials,
// the weights the zeroth moment times the squares of the first eigenvector components.
//
// Kinds: 1 Legendre (also any kind outside 2..6), 2 Chebyshev of the first kind, 3 Chebyshev of
// the second kind, 4 Hermite, 5 Jacobi (alpha, beta > -1), 6 generalised Laguerre (alpha > -1).
#include <span>

// n nodes t (ascending) and weights w of the rule of the given kind. nfix: 0 no prescribed end
// point, 2 both ends(1) and ends(2), any other value ends(1) only. b: scratch of n reals.
// status: 0; -1 when an eigenvalue has not converged in 30 iterations (t and w are not to be
// used), or, with nothing written, when n < 1 or b, t or w holds fewer than n values.
void GAUSS_QUADRATURE_RULE(int kind, int n, double alpha, double beta, int nfix, std::span<const double> ends,
                           std::span<double> b, std::span<double> t, std::span<double> w, int& status);
// The Jacobi matrix (diagonal a(1..n), off-diagonal b(1..n - 1)) and the zeroth moment mu0.
void GAUSS_RECURRENCE_COEFFICIENTS(int kind, int n, double alpha, double beta, std::span<double> b,
                                   std::span<double> a, double& mu0);
// The n-th component of the solution of (J - shift I) d = e_n.
double GAUSS_END_POINT_SOLVE(double shift, int n, std::span<const double> a, std::span<const double> b);
// Eigenvalues d (ascending on success) of the tridiagonal matrix (d, e) by implicit QL, carrying
// the first components z of the eigenvectors. err: 0, or the index l of an eigenvalue that did not
// converge in 30 iterations (the values are then unsorted).
void TRIDIAGONAL_QL_EIGEN(int n, std::span<double> d, std::span<double> e, std::span<double> z, int& err);
