// FFT synthesis: the library transform and the own radix-2 transform against the closed-form sum,
// Parseval's relation on a JONSWAP spectrum, the power-of-two operations and the failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "../numerics/child_run.hpp"
#include "listing_fixture.hpp"
#include "waves/fft_sea_setup.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace tuvel;

constexpr double PI = std::numbers::pi;

// Each test works on the two global blocks SEAIN_FFT_STATE (plan, switches) and
// IRREGULAR_SEA_ARRAYS (packed spectrum, series). The usual order is prepare for the plan and
// arrays, then the switches, then synthesise, since the synthesis refuses to run without a plan of
// exactly its length.
class FftSynthesisTest : public waves_test::ListingTest {
protected:
    // Both blocks are replaced by fresh ones so that no plan or switch survives from an earlier
    // test. The refusal test depends on this: its first expected message quotes a limit of 0,
    // which holds only while no plan exists.
    void SetUp() override {
        ListingTest::SetUp();
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
    }
    // Plan and series arrays for N = 2^n.
    void prepare(int n) {
        const int N = 1 << n;
        // Starting from 1 makes the 0 below a value the call must have written.
        int status = 1;
        FFT_PLAN_SETUP(N, status);
        ASSERT_EQ(status, 0);
        // The arrays take N + 1 values because the series ends with a repeat of its first value,
        // x[N] = x[0]. A failed ASSERT leaves only this helper, so the calling test would then go
        // on with the arrays as they were.
        IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(N + 1, 0.0f);
        IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(N + 1, 0.0f);
    }
    // The phases come in by non-const reference because the synthesis sets those of the two end
    // lines to zero, so a caller that needs its phases again must pass a copy. The series is
    // returned by value, which lets a test keep one result while the next run overwrites the
    // global array.
    std::vector<float> synthesise(int n, float dw, const std::vector<float>& A, std::vector<float>& phi) {
        const int N = 1 << n;
        int status = 1;
        // The line count N / 2 + 1 covers k = 0 up to and including the half frequency, for
        // example 33 lines for 64 points.
        FFT_SYNTHESIS(n, N, dw, N / 2 + 1, A, phi, status);
        EXPECT_EQ(status, 0);
        return IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES;
    }
};

// The closed form of the synthesis (double precision): random sea with densities, or measured sea
// with half amplitudes.
std::vector<double> direct_sum(int N, double dw, const std::vector<float>& A, const std::vector<float>& phi,
                               bool measured) {
    const int half = N / 2;
    std::vector<double> x(N);
    for (int j = 0; j < N; ++j) {
        double sum = 0.0;
        for (int k = 0; k <= half; ++k) {
            // A measured line holds half its amplitude, so it is doubled except at k = N/2, where
            // the value counts once. A density gives the amplitude sqrt(2 A dw) inside the range,
            // whose energy amp^2 / 2 is A dw, and half that amplitude at both ends.
            const double amp = measured ? ((k == 0 || k == half) ? (k == 0 ? 2.0 : 1.0) : 2.0) * A[k]
                                        : ((k == 0 || k == half) ? std::sqrt(0.5 * A[k] * dw)
                                                                 : std::sqrt(2.0 * A[k] * dw));
            // The two end lines are real, so their phases are ignored here just as the synthesis
            // zeroes them. That lets the caller pass the original random phases.
            const double ph = (k == 0 || k == half) ? 0.0 : phi[k];
            sum += amp * std::cos(2.0 * PI * k * j / N - ph);
        }
        x[j] = sum;
    }
    return x;
}

TEST_F(FftSynthesisTest, OneLineIsTheSameCosineByBothTransforms) {
    const int n = 6, N = 64, k = 5;
    const float dt = 0.5f;
    const float dw = static_cast<float>(2.0 * PI / (N * dt));
    for (int own : {0, 1}) {
        SCOPED_TRACE(own);
        prepare(n);
        SEAIN_FFT_STATE.OWN_TRANSFORM = own;
        std::vector<float> A(N / 2 + 1, 0.0f), phi(N / 2 + 1, 0.0f);
        A[k] = 1.0f;
        // The end lines have no density, so these phases cannot alter the series. They are there
        // to show that the synthesis writes zeros back into the caller's array.
        phi[0] = 0.7f;
        phi[N / 2] = -1.3f;
        const std::vector<float> x = synthesise(n, dw, A, phi);
        EXPECT_EQ(phi[0], 0.0f);
        EXPECT_EQ(phi[N / 2], 0.0f);
        for (int j = 0; j < N; ++j) {
            EXPECT_NEAR(x[j], std::sqrt(2.0 * dw) * std::cos(k * dw * j * dt), 2e-6) << j;
        }
        EXPECT_EQ(x[N], x[0]);
    }
}

TEST_F(FftSynthesisTest, MeasuredConstantAndOwnTransformOfEightPoints) {
    for (int own : {0, 1}) {
        SCOPED_TRACE(own);
        prepare(3);
        // The value -1 switches A from densities to half amplitudes.
        SEAIN_FFT_STATE.MEASURED_SEA = -1;
        SEAIN_FFT_STATE.OWN_TRANSFORM = own;
        std::vector<float> A(5, 0.0f), phi(5, 0.0f);
        // As a half amplitude 0.5 doubles to a constant of 1. Read as a density with dw 1 it would
        // give sqrt(0.5 * 0.5) = 0.5, so the test also tells the two readings apart.
        A[0] = 0.5f;
        const std::vector<float> x = synthesise(3, 1.0f, A, phi);
        // The loop runs to j = 8 inclusive to cover the repeated end value.
        for (int j = 0; j <= 8; ++j) EXPECT_NEAR(x[j], 1.0f, 1e-6f) << j;
    }
}

// Random densities and phases: the two transforms differ by less than 1e-6 of the series' RMS (root
// mean square of the difference) and give the closed form.
TEST_F(FftSynthesisTest, LibraryAndOwnTransformAgreeWithTheClosedForm) {
    std::mt19937 gen(4711);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Exponent 2 is the lowest that the tables of the own transform accept; FftTablesStop shows
    // the run ending for 1.
    for (int n = 2; n <= 16; ++n) {
        const int N = 1 << n;
        for (int measured : {0, -1}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " measured " << measured);
            std::vector<float> A(N / 2 + 1), phi(N / 2 + 1);
            for (int k = 0; k <= N / 2; ++k) {
                A[k] = u(gen);
                phi[k] = static_cast<float>(2.0 * PI) * u(gen);
            }
            const float dw = 0.05f;
            // The plan set-up in prepare leaves this switch alone, so it may be set before the
            // call.
            SEAIN_FFT_STATE.MEASURED_SEA = measured;
            prepare(n);
            SEAIN_FFT_STATE.OWN_TRANSFORM = 0;
            // Each transform gets its own copy, because the first run would otherwise hand changed
            // end phases to the second.
            std::vector<float> p1 = phi;
            const std::vector<float> lib = synthesise(n, dw, A, p1);
            SEAIN_FFT_STATE.OWN_TRANSFORM = 1;
            std::vector<float> p2 = phi;
            const std::vector<float> own = synthesise(n, dw, A, p2);
            // Root mean square of the series and of the difference of the two transforms.
            double rms = 0.0, diff = 0.0;
            for (int j = 0; j < N; ++j) {
                rms += double(lib[j]) * lib[j];
                diff += (double(lib[j]) - own[j]) * (double(lib[j]) - own[j]);
            }
            rms = std::sqrt(rms / N);
            diff = std::sqrt(diff / N);
            // The bound is relative to the RMS of the series, so one figure serves both amplitude
            // readings and all lengths.
            EXPECT_LE(diff, 1e-6 * rms);
            EXPECT_EQ(lib[N], lib[0]);
            EXPECT_EQ(own[N], own[0]);
            // The sum costs N (N/2 + 1) cosines: about half a million at n = 10, but more than two
            // thousand million at n = 16.
            if (n <= 10) {
                const std::vector<double> ref = direct_sum(N, dw, A, phi, measured != 0);
                double worst = 0.0;
                for (int j = 0; j < N; ++j) worst = std::max(worst, std::abs(ref[j] - lib[j]));
                // The allowed deviation grows with sqrt(N): 2e-5 of the RMS for 4 points and
                // 3.2e-4 for 1024.
                EXPECT_LE(worst, 1e-5 * rms * std::sqrt(double(N))) << "library against the sum";
            }
        }
    }
}

// Parseval: the mean is sqrt(S_1 dw / 2) and the mean-removed variance the sum of the line
// energies, for a JONSWAP spectrum of Hs 12, Tz 11 on 16384 points of 0.25 s.
TEST_F(FftSynthesisTest, VarianceOfAJonswapSeaIsTheSumOfItsLineEnergies) {
    const int n = 14, N = 1 << n;
    const double dt = 0.25, dw = 2.0 * PI / (N * dt);
    const double hs = 12.0, tz = 11.0, gamma = 3.3;
    const double tp = tz * 1.2859;  // peak period of the JONSWAP shape with gamma 3.3
    const double wp = 2.0 * PI / tp;
    std::vector<float> S(N / 2 + 1), phi(N / 2 + 1);
    std::mt19937 gen(99);
    std::uniform_real_distribution<float> u(0.0f, 6.2831855f);
    for (int k = 0; k <= N / 2; ++k) {
        const double w = k * dw;
        double s = 0.0;
        // The spectrum divides by w^5, so the line at zero frequency is left at 0 here and gets
        // its own value after the loop.
        if (w > 0.0) {
            const double sigma = w <= wp ? 0.07 : 0.09;
            const double r = std::exp(-(w - wp) * (w - wp) / (2.0 * sigma * sigma * wp * wp));
            s = 5.0 / 16.0 * hs * hs * std::pow(wp, 4) / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4)) *
                std::pow(gamma, r) * (1.0 - 0.287 * std::log(gamma));
        }
        S[k] = static_cast<float>(s);
        phi[k] = u(gen);
    }
    S[0] = 0.02f;  // a mean level, to check the mean too
    prepare(n);
    const std::vector<float> x = synthesise(n, static_cast<float>(dw), S, phi);
    double mean = 0.0;
    for (int j = 0; j < N; ++j) mean += x[j];
    mean /= N;
    double var = 0.0;
    for (int j = 0; j < N; ++j) var += (x[j] - mean) * (x[j] - mean);
    var /= N;
    double expected = 0.0;
    for (int k = 1; k < N / 2; ++k) expected += double(S[k]) * dw;
    // At the half frequency the samples alternate between plus and minus sqrt(S dw / 2), so their
    // mean square is S dw / 2, half of what an inner line gives.
    expected += double(S[N / 2]) * dw / 2.0;
    // With S_1 = 0.02 and dw = 0.001534 the expected mean is about 0.0039, well above the
    // tolerance.
    EXPECT_NEAR(mean, std::sqrt(double(S[0]) * dw / 2.0), 1e-5);
    EXPECT_NEAR(var / expected, 1.0, 1e-5);
    // The ratio above would also hold for a spectrum scaled far too low. Four standard deviations
    // estimate Hs, here 12, so the bound of 10 shows that the input had the intended size.
    EXPECT_GT(4.0 * std::sqrt(var), 10.0);
}

TEST_F(FftSynthesisTest, PowerOfTwoOperations) {
    struct Case {
        float dt, L;
        int exponent, by_ratio;
    };
    // The exponent is the smallest n with 2^n dt >= L. A ratio that is itself a power of two is
    // not raised: 512 / 0.5 = 1024 gives 10, while 513 / 0.5 = 1026 gives 11 and 100 / 0.3 = 333.3
    // gives 9.
    const Case cases[] = {
        {0.5f, 512.0f, 10, 10}, {0.5f, 513.0f, 11, 11}, {0.25f, 600.0f, 12, 12}, {1.0f, 1.0f, 0, 0},
        {0.3f, 100.0f, 9, 9},   {0.25f, 1024.0f, 12, 12},
    };
    for (const Case& c : cases) {
        int n = -99;
        FFT_EXPONENT(c.dt, c.L, n);
        EXPECT_EQ(n, c.exponent) << c.dt << " " << c.L;
        EXPECT_EQ(FFT_EXPONENT_BY_RATIO(c.dt, c.L), c.by_ratio) << c.dt << " " << c.L;
    }
    // A zero step or a zero length has no usable ratio and must give 0; the preset -99 shows that
    // the routine wrote it.
    int n = -99;
    FFT_EXPONENT(0.0f, 10.0f, n);
    EXPECT_EQ(n, 0);
    FFT_EXPONENT(0.5f, 0.0f, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(FFT_EXPONENT_OF_COUNT(60), 6);
    EXPECT_EQ(FFT_EXPONENT_OF_COUNT(64), 6);
    EXPECT_EQ(FFT_EXPONENT_OF_COUNT(65), 7);
    EXPECT_EQ(FFT_EXPONENT_OF_COUNT(1), 0);
    EXPECT_EQ(FFT_EXPONENT_OF_COUNT(1000), 10);
}

TEST_F(FftSynthesisTest, UnpackingGivesTheHermitianSpectrum) {
    const std::vector<float> packed = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};  // N 8
    std::vector<std::complex<float>> X(8);
    int status = 1;
    UNPACK_HALF_COMPLEX(8, packed, false, X, status);
    ASSERT_EQ(status, 0);
    const std::complex<float> expected[8] = {{1, 0}, {2, -6}, {3, -7}, {4, -8}, {5, 0}, {4, 8}, {3, 7}, {2, 6}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(X[k], expected[k]) << k;
    EXPECT_EQ(SEAIN_FFT_STATE.HALF_LENGTH, 4);
    // Four elements cannot hold the 8 lines. The status is still 0 from the call before, so the -1
    // comes from this one.
    std::vector<std::complex<float>> short_X(4);
    UNPACK_HALF_COMPLEX(8, packed, true, short_X, status);
    EXPECT_EQ(status, -1);
}

TEST_F(FftSynthesisTest, SynthesisRefusesMissingPlanAndShortArrays) {
    std::vector<float> A(33, 1.0f), phi(33, 0.0f);
    int status = 0;
    // No plan of 64 points.
    IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(65, 0.0f);
    // Both arrays are given their full 65 values so that the plan is the one thing at fault.
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(65, 0.0f);
    FFT_SYNTHESIS(6, 64, 0.1f, 33, A, phi, status);
    EXPECT_EQ(status, -1);
    // A plan of 32 points does not serve 64.
    prepare(5);
    // prepare(5) has cut both arrays to 33 values, so they are lengthened again to leave the plan
    // length as the sole reason for refusal.
    IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(65, 0.0f);
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(65, 0.0f);
    FFT_SYNTHESIS(6, 64, 0.1f, 33, A, phi, status);
    EXPECT_EQ(status, -1);
    // Series array of N values only.
    prepare(6);
    // The 7.0 is a marker: finding it unchanged in the last element afterwards shows that this
    // element was not written before the refusal.
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(64, 7.0f);
    FFT_SYNTHESIS(6, 64, 0.1f, 33, A, phi, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES[63], 7.0f);
    // Line values shorter than M.
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(65, 0.0f);
    // One value fewer than the 33 lines asked for, with the series array restored above so that
    // the check of A is reached.
    std::vector<float> short_A(32, 1.0f);
    FFT_SYNTHESIS(6, 64, 0.1f, 33, short_A, phi, status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> lines = listing();
    const std::vector<std::string> expected = {
        " *** ERROR: S_Ifftw exceeds its limit of 0, index 64",
        " *** ERROR: S_Ifftw exceeds its limit of 32, index 64",
        " *** ERROR: SYNTHESIS_SERIES exceeds its limit of 64, index 65",
        " *** ERROR: A exceeds its limit of 32, index 33",
    };
    // Other listing lines are dropped, but the error lines must match exactly. Each of the four
    // refusals therefore writes one message, in the order of the calls.
    std::vector<std::string> errors;
    for (const std::string& l : lines) {
        if (l.find("*** ERROR") != std::string::npos) errors.push_back(l);
    }
    EXPECT_EQ(errors, expected);
}

TEST_F(FftSynthesisTest, PlanIsReusedAndRemadeForAnotherLength) {
    int status = 1;
    FFT_PLAN_SETUP(64, status);
    EXPECT_EQ(status, 0);
    // For N real points the spectrum side holds N/2 + 1 values, so 33 for 64 points and 9 after
    // the plan is remade for 16.
    EXPECT_EQ(SEAIN_FFT_STATE.SOUt_fftw.size(), 33u);
    EXPECT_EQ(SEAIN_FFT_STATE.S_Ifftw.size(), 64u);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN_N, 64);
    FFT_PLAN_SETUP(16, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SEAIN_FFT_STATE.SOUt_fftw.size(), 9u);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN_N, 16);
}

TEST_F(FftSynthesisTest, OwnTablesHoldTheCosines) {
    FFT_TABLES_SETUP(4);  // N 16: N4 4, cosines of pi/8, 2 pi/8, 3 pi/8
    const std::vector<float>& w = IRREGULAR_SEA_ARRAYS.RADIX2_WORK;
    // The work array has 5 N elements: 80 for N = 16, and 20 after the call with exponent 2, so
    // its size also follows the exponent downwards.
    ASSERT_EQ(w.size(), 80u);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(w[j - 1], std::cos(j * PI / 8.0), 1e-7);
    FFT_TABLES_SETUP(2);
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.RADIX2_WORK.size(), 20u);
}

// The stop ends the process, so it is run in a child, whose exit code and listing can be examined
// without ending the test program.
TEST(FftTablesStop, ExponentBelowTwoEndsTheRunWithCode3) {
    const ChildRun run = run_in_child([] { tuvel::FFT_TABLES_SETUP(1); });
    EXPECT_EQ(run.exit_code, 3);
    ASSERT_FALSE(run.listing.empty());
    EXPECT_EQ(run.listing.front(), "1* ERROR IN RPS ... M =    1, SHOULD BE .GE. 2 *");
}

}  // namespace
