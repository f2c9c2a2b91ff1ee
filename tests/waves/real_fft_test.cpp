// Radix-2 real FFT synthesis: against a naive sum in double and the single-precision FFTW3
// library for every exponent of the areas, the unit coefficients, the repeated first value,
// strides, the kept table, the bounds and the stop for an exponent below 2.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "../waves/listing_fixture.hpp"
#include "state/sea/grid_fft_arrays.hpp"
#include "waves/real_fft.hpp"

using namespace tuvel;

namespace {

// Checks the synthesis of a real series from packed cosine and sine coefficients. The helper
// synthesise clears GRID_FFT_ARRAYS, lays the coefficients in X and leaves the series in Y for the
// tests to read, while naive and library work out the same series by other routes from the same
// packed vector. REAL_FFT_TABLES is not cleared between runs, so a run can depend on the exponent
// left by the one before it. The last test starts from a density and phases instead of
// coefficients.
constexpr double PI = std::numbers::pi;

// y_j = a_0 + a_(N/2) (-1)^j + 2 sum (a_k cos(2 pi jk/N) + b_k sine(2 pi jk/N)), scaled by 1/sqrt(N).
std::vector<double> naive(int n, const std::vector<float>& x) {
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        // x is packed as a_0 to a_(N/2), then b_1 to b_(N/2-1): for N = 8, x[0..4] are cosines and
        // x[5..7] sines. The two end cosines have no sine partner and enter once, not twice.
        double s = x[0] + x[static_cast<std::size_t>(n / 2)] * (j % 2 ? -1.0 : 1.0);
        for (int k = 1; k < n / 2; ++k) {
            const double t = 2 * PI * j * k / n;
            s += 2 * (x[static_cast<std::size_t>(k)] * std::cos(t) + x[static_cast<std::size_t>(n / 2 + k)] * std::sin(t));
        }
        y[static_cast<std::size_t>(j)] = s / std::sqrt(static_cast<double>(n));
    }
    return y;
}

// The library's backward complex-to-real transform with X_k = a_k - i b_k, times 1/sqrt(N).
std::vector<float> library(int n, const std::vector<float>& x) {
    std::vector<fftwf_complex> in(static_cast<std::size_t>(n / 2 + 1));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int k = 0; k <= n / 2; ++k) {
        in[static_cast<std::size_t>(k)][0] = x[static_cast<std::size_t>(k)];
        // The backward transform multiplies by exp(+i t), and the real part of (a - i b)(cos t + i
        // sin t) is a cos t + b sin t, hence the minus. Without the end test, k = 0 would take
        // a_(N/2) for a sine and k = N/2 would read past the end of x.
        in[static_cast<std::size_t>(k)][1] = (k == 0 || k == n / 2) ? 0.0f : -x[static_cast<std::size_t>(n / 2 + k)];
    }
    fftwf_plan p = fftwf_plan_dft_c2r_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    fftwf_execute(p);
    fftwf_destroy_plan(p);
    for (float& v : out) v /= std::sqrt(static_cast<float>(n));
    return out;
}

// X is 1-based: with isin = 2, x[3] goes to X(7). The start value -9 makes a status that was never
// set fail the tests for 0 and for -1.
int synthesise(int m, const std::vector<float>& x, int isin = 1, int isout = 1) {
    GRID_FFT_ARRAYS = GridFftArraysBlock{};
    for (std::size_t i = 0; i < x.size(); ++i) GRID_FFT_ARRAYS.X(1 + static_cast<long>(i) * isin) = x[i];
    int status = -9;
    REAL_FFT_SYNTHESIS(m, isin, isout, status);
    return status;
}

TEST(RealFft, AgreesWithNaiveSumAndLibrary) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (int m = 2; m <= 13; ++m) {
        const int n = 1 << m;
        std::vector<float> x(static_cast<std::size_t>(n));
        for (float& v : x) v = dist(gen);
        ASSERT_EQ(synthesise(m, x), 0);
        const std::vector<double> ref = naive(n, x);
        const std::vector<float> lib = library(n, x);
        // Single values of the series can lie near zero, so the tolerance is scaled by the largest
        // one.
        double largest = 0;
        for (double v : ref) largest = std::max(largest, std::abs(v));
        for (int j = 0; j < n; ++j) {
            const float y = GRID_FFT_ARRAYS.Y(j + 1);
            ASSERT_NEAR(y, ref[static_cast<std::size_t>(j)], 1e-5 * largest) << m << " " << j;
            ASSERT_NEAR(y, lib[static_cast<std::size_t>(j)], 1e-5 * largest) << m << " " << j;
        }
        EXPECT_EQ(GRID_FFT_ARRAYS.Y(n + 1), GRID_FFT_ARRAYS.Y(1));
        EXPECT_EQ(REAL_FFT_TABLES.N, n);
    }
}

TEST(RealFft, UnitCoefficients) {
    // For m = 2 the packed vector is a_0, a_1, a_2, b_1; a unit a_1 gives 0.5 * 2 cos(pi j/2),
    // that is 1, 0, -1, 0.
    for (int m : {2, 5}) {
        const int n = 1 << m;
        const double r = 1 / std::sqrt(static_cast<double>(n));
        struct Case {
            int index;   // 0-based position in X
            double (*y)(int j, int n);
        };
        const Case cases[] = {
            {0, [](int, int) { return 1.0; }},
            {1, [](int j, int n) { return 2 * std::cos(2 * PI * j / n); }},
            {n / 2 + 1, [](int j, int n) { return 2 * std::sin(2 * PI * j / n); }},
            {n / 2, [](int j, int) { return j % 2 ? -1.0 : 1.0; }},
        };
        for (const Case& c : cases) {
            std::vector<float> x(static_cast<std::size_t>(n), 0.0f);
            x[static_cast<std::size_t>(c.index)] = 1.0f;
            ASSERT_EQ(synthesise(m, x), 0);
            for (int j = 0; j < n; ++j) EXPECT_NEAR(GRID_FFT_ARRAYS.Y(j + 1), r * c.y(j, n), 1e-6) << m << " " << c.index;
            EXPECT_EQ(GRID_FFT_ARRAYS.Y(n + 1), GRID_FFT_ARRAYS.Y(1));
        }
    }
}

TEST(RealFft, StridesAndTheKeptTable) {
    const int m = 6, n = 64;
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    ASSERT_EQ(synthesise(m, x), 0);
    // The copy is needed because the next synthesise clears Y.
    std::vector<float> plain(static_cast<std::size_t>(n + 1));
    for (int j = 1; j <= n + 1; ++j) plain[static_cast<std::size_t>(j - 1)] = GRID_FFT_ARRAYS.Y(j);
    // Strides move the values but must not change the arithmetic, so the comparison is exact. The
    // repeated first value lands in Y(1 + 3 * 64) = Y(193).
    ASSERT_EQ(synthesise(m, x, 2, 3), 0);
    for (int j = 0; j <= n; ++j) EXPECT_EQ(GRID_FFT_ARRAYS.Y(1 + 3 * j), plain[static_cast<std::size_t>(j)]);
    // Exponent -1 keeps the previous table and its exponent.
    ASSERT_EQ(synthesise(-1, x), 0);
    EXPECT_EQ(REAL_FFT_TABLES.M, m);
    for (int j = 0; j <= n; ++j) EXPECT_EQ(GRID_FFT_ARRAYS.Y(1 + j), plain[static_cast<std::size_t>(j)]);
}

class RealFftLimits : public waves_test::ListingTest {};

TEST_F(RealFftLimits, ExponentsAndStridesBeyondTheAreas) {
    const std::vector<float> x(8, 1.0f);
    // A marker value, to show that the refused exponent 14 leaves the table's exponent alone.
    REAL_FFT_TABLES.M = 3;
    EXPECT_EQ(synthesise(14, x), -1);
    EXPECT_EQ(REAL_FFT_TABLES.M, 3);
    // The last of 64 coefficients would sit at 1 + 63 * 200 = 12601, beyond X, although the 8
    // values laid here reach only 1401.
    EXPECT_EQ(synthesise(6, x, 200, 1), -1);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " *** ERROR: REAL_FFT_TABLES exceeds its limit of 13, index 14");
    EXPECT_EQ(lines[1], " *** ERROR: X exceeds its limit of 8192, index 12601");
    int status = 0;
    FFT_TIME_STEP(14, 16384, 0.1f, 8193, status);
    EXPECT_EQ(status, -1);
}

// EXPECT_EXIT runs the call in a child process, so the exit with code 3 does not end the test
// program.
TEST(RealFftDeath, ExponentBelowTwoStopsTheRun) {
    for (int m : {1, 0}) {
        REAL_FFT_TABLES.M = m;
        EXPECT_EXIT(RPS(), ::testing::ExitedWithCode(3), "");
    }
}

TEST(FftTimeStep, SeriesOfOneComponent) {
    // One component i with density S and phase phi: Y_j = sqrt(2 S dw) cos(2 pi j i/N - phi).
    const int m = 7, n = 128, nf = 65;
    const float dw = 0.05f, s = 2.0f, phi = 0.7f;
    GRID_FFT_ARRAYS = GridFftArraysBlock{};
    GRID_FFT_ARRAYS.S(11) = s;
    GRID_FFT_ARRAYS.PHASES(11) = phi;
    // Non-zero phases at both ends, so that the zeros found afterwards must come from the call.
    GRID_FFT_ARRAYS.PHASES(1) = 1.0f;
    GRID_FFT_ARRAYS.PHASES(nf) = 1.0f;
    int status = -1;
    FFT_TIME_STEP(m, n, dw, nf, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(GRID_FFT_ARRAYS.PHASES(1), 0.0f);
    EXPECT_EQ(GRID_FFT_ARRAYS.PHASES(nf), 0.0f);
    // Index 11 is component i = 10, and the amplitude is sqrt(2 * 2 * 0.05), about 0.447.
    const double a = std::sqrt(2.0 * s * dw);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(GRID_FFT_ARRAYS.Y(j + 1), a * std::cos(2 * PI * j * 10 / n - phi), 1e-5) << j;
}

}  // namespace
