#pragma once
// The element library's interface to the BLAS and LAPACK routines. Each routine takes the argument
// list of the routine it serves, in the same order and with the same meaning; arrays come with
// their sizes. Option arguments are single characters.
//
// Before the served routine runs, the interface checks what it would reject (an option, a count or
// a leading dimension out of range; a zero stride where the routine forbids one) and that every
// array holds the values the counts, strides and leading dimensions reach. A rejected argument
// writes " *** ERROR: <routine>: argument <k> has an illegal value" on the library's print unit
// (IW of SAFE) and sets INFO = -k; an array too small writes " *** ERROR: <routine>: <array> needs
// <n> values, holds <m>" there and sets INFO = -1. A routine without INFO then computes nothing,
// and a function returns 0.
//
// LINALG_SSCAL and LINALG_SASUM are served by VECTOR_SCALE and VECTOR_ABS_SUM, which make their own
// checks; LINALG_SSWAP by INTEGER_VECTOR_SWAP, which exchanges 4-byte words of real and integer
// vectors alike.
#include <span>

namespace tuvel {

float LINALG_SNRM2(int N, std::span<const float> X, int INCX);
void LINALG_SGESV(int N, int NRHS, std::span<float> A, int LDA, std::span<int> IPIV, std::span<float> B, int LDB,
                  int& INFO);
void LINALG_SAXPY(int N, float SA, std::span<const float> X, int INCX, std::span<float> Y, int INCY);
void LINALG_SGEMV(char TRANS, int M, int N, float ALPHA, std::span<const float> A, int LDA, std::span<const float> X,
                  int INCX, float BETA, std::span<float> Y, int INCY);
void LINALG_SSCAL(int N, float SA, std::span<float> X, int INCX);
void LINALG_SPOSV(char UPLO, int N, int NRHS, std::span<float> A, int LDA, std::span<float> B, int LDB, int& INFO);
void LINALG_SSWAP(int N, std::span<float> X, int INCX, std::span<float> Y, int INCY);
void LINALG_SSWAP(int N, std::span<int> X, int INCX, std::span<int> Y, int INCY);
void LINALG_SCOPY(int N, std::span<const float> X, int INCX, std::span<float> Y, int INCY);
void LINALG_SGEMM(char TRANSA, char TRANSB, int M, int N, int K, float ALPHA, std::span<const float> A, int LDA,
                  std::span<const float> B, int LDB, float BETA, std::span<float> C, int LDC);
float LINALG_SASUM(int N, std::span<const float> X, int INCX);
void LINALG_SPOCON(char UPLO, int N, std::span<const float> A, int LDA, float ANORM, float& RCOND,
                   std::span<float> WORK, std::span<int> IWORK, int& INFO);
void LINALG_SPOTRF(char UPLO, int N, std::span<float> A, int LDA, int& INFO);
float LINALG_SDOT(int N, std::span<const float> X, int INCX, std::span<const float> Y, int INCY);

}  // namespace tuvel
