// The open BLAS, LAPACK and single-precision FFTW3 libraries are linked and answer right.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

extern "C" void sgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                       const float* alpha, const float* a, const int* lda, const float* b, const int* ldb,
                       const float* beta, float* c, const int* ldc, std::size_t, std::size_t);
extern "C" void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b,
                       const int* ldb, int* info);

TEST(MathsLibraries, SgemmMultipliesTwoByTwo) {
    // Column-major A = [1 2; 3 4], B = [5 6; 7 8]: A B = [19 22; 43 50].
    const float a[] = {1, 3, 2, 4};
    const float b[] = {5, 7, 6, 8};
    float c[4] = {};
    const int n = 2;
    const float one = 1.0f, zero = 0.0f;
    sgemm_("N", "N", &n, &n, &n, &one, a, &n, b, &n, &zero, c, &n, 1, 1);
    EXPECT_FLOAT_EQ(c[0], 19.0f);
    EXPECT_FLOAT_EQ(c[1], 43.0f);
    EXPECT_FLOAT_EQ(c[2], 22.0f);
    EXPECT_FLOAT_EQ(c[3], 50.0f);
}

TEST(MathsLibraries, SgesvSolvesTwoByTwo) {
    // 2x + y = 5, x + 3y = 10: x = 1, y = 3.
    float a[] = {2, 1, 1, 3};
    float b[] = {5, 10};
    int ipiv[2] = {};
    const int n = 2, nrhs = 1;
    int info = -1;
    sgesv_(&n, &nrhs, a, &n, ipiv, b, &n, &info);
    EXPECT_EQ(info, 0);
    EXPECT_NEAR(b[0], 1.0f, 1e-6f);
    EXPECT_NEAR(b[1], 3.0f, 1e-6f);
}

TEST(MathsLibraries, Fftw3fComplexToRealOfOneCosineTerm) {
    // Coefficient 0.5 at harmonic 3 of a 16-point series: the unnormalised inverse transform
    // gives x(j) = 2 * 0.5 * cos(2 pi 3 j / 16) = cos(2 pi 3 j / 16).
    const int n = 16;
    std::vector<fftwf_complex> in(n / 2 + 1);
    std::vector<float> out(n);
    for (auto& z : in) z[0] = z[1] = 0.0f;
    in[3][0] = 0.5f;
    fftwf_plan plan = fftwf_plan_dft_c2r_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    ASSERT_NE(plan, nullptr);
    fftwf_execute(plan);
    fftwf_destroy_plan(plan);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(out[j], std::cos(2.0 * M_PI * 3 * j / n), 1e-6) << j;
}
