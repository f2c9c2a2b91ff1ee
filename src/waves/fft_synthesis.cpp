// FFT synthesis of the time series of the FFT path. The library transform is single-precision
// FFTW3's unnormalised backward complex-to-real transform of N points; the plan is made once per
// water depth (or once for a measured sea) in the estimating mode, so that the same input gives
// the same samples in every run, and is then reused for every series.
#include "waves/fft_synthesis.hpp"

#include <cmath>
#include <new>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/fft_sea_setup.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

constexpr float LN2 = 0.6931472f;
// The largest exponent for which 2^n, and also the N + 1 values of a closed series, fit in an int.
constexpr int MAX_EXPONENT = 30;

void listing_line(const char* fmt, const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, fmt, text);
}

// False, with the bounds line, when an array of `size` values cannot hold `needed`.
bool holds(const char* name, std::size_t size, long needed) {
    if (static_cast<long>(size) >= needed) return true;
    runtime::write_limit_error(name, static_cast<int>(size), static_cast<int>(needed));
    return false;
}

// Resizes v to n values; false when the memory is not there.
template <class V>
bool allocate(V& v, std::size_t n) {
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

// Rounds the base-2 logarithm of the step count up, so that 2^n steps cover the length L. With L =
// 3600 and dt = 0.5 the ratio is 7200, its logarithm about 12.8, and n = 13 gives 8192 steps.
void FFT_EXPONENT(const float& dt, const float& L, int& n) {
    const float ratio = L / dt;
    // The negated comparison also catches a NaN ratio, which would pass a plain test for ratio <=
    // 0.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        n = 0;
        return;
    }
    n = static_cast<int>(std::ceil(std::log(ratio) / LN2));
}

int FFT_EXPONENT_OF_COUNT(const int& m) {
    if (m < 1) return 0;
    return static_cast<int>(std::ceil(std::log(static_cast<float>(m)) / LN2));
}

// Takes the exponent rounded down and then compares the covered length with L directly, so
// rounding in the logarithm at a power of two does no harm. With L = 512 and dt = 0.5 the ratio is
// 1024: a logarithm cut to 9 is raised to 10, and one of 10 stays.
int FFT_EXPONENT_BY_RATIO(const float& dt, const float& L) {
    const float ratio = L / dt;
    if (!(ratio >= 1.0f) || !std::isfinite(ratio) || ratio > 2.0e9f) return 0;
    const long whole = static_cast<long>(ratio);
    const int e = static_cast<int>(std::log(static_cast<float>(whole)) / LN2);
    return L > dt * std::ldexp(1.0f, e) ? e + 1 : e;
}

// The arrays get their size before the plan is made, because an FFTW plan keeps their addresses.
// Resizing either of them later requires a new plan.
void FFT_PLAN_SETUP(const int& N, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    status = 0;
    if (N < 1) {
        runtime::write_limit_error("S_Ifftw", 0, N);
        status = -1;
        return;
    }
    const std::size_t lines = static_cast<std::size_t>(N / 2 + 1);
    if (s.SOUt_fftw.size() != lines && !allocate(s.SOUt_fftw, lines)) {
        s.SOUt_fftw.clear();
        listing_line("(/A/)", "  *** ERROR: Allocation of array SOUt_fftw failed.");
        status = -1;
    }
    if (s.S_Ifftw.size() != static_cast<std::size_t>(N) && !allocate(s.S_Ifftw, static_cast<std::size_t>(N))) {
        s.S_Ifftw.clear();
        listing_line("(/A/)", "  *** ERROR: Allocation of array S_Ifftw failed.");
        // The two failures add up: -1 for the spectrum array, -2 for the series array, -3 for
        // both.
        status -= 2;
    }
    if (status < 0) return;  // no plan on arrays that are not there
    std::fill(s.SOUt_fftw.begin(), s.SOUt_fftw.end(), std::complex<float>(0.0f, 0.0f));
    if (s.PLAN != nullptr) fftwf_destroy_plan(s.PLAN);
    s.PLAN = fftwf_plan_dft_c2r_1d(N, reinterpret_cast<fftwf_complex*>(s.SOUt_fftw.data()), s.S_Ifftw.data(),
                                   FFTW_ESTIMATE);
    // FFT_SYNTHESIS compares this length with its own N before it executes the plan.
    s.PLAN_N = s.PLAN != nullptr ? N : 0;
    if (s.PLAN == nullptr) status = -1;
}

// Turns the line values A and phases phi into N samples plus a closing one in SYNTHESIS_SERIES and
// returns the first sample. Both transforms start from the same packed spectrum and differ in
// scaling. The checks return 0, which is also a possible sample, so the caller must test status.
float FFT_SYNTHESIS(const int& n, const int& N, const float& dw, const int& M, std::span<const float> A,
                    std::span<float> phi, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    IrregularSeaArraysBlock& arrays = IRREGULAR_SEA_ARRAYS;
    status = 0;
    if (n < 1 || n > MAX_EXPONENT || N != (1 << n)) {
        runtime::write_limit_error("FFT EXPONENT", MAX_EXPONENT, n);
        status = -1;
        return 0.0f;
    }
    if (M != N / 2 + 1) {
        runtime::write_limit_error("FFT LINES", N / 2 + 1, M);
        status = -1;
        return 0.0f;
    }
    if (!holds("A", A.size(), M) || !holds("phi", phi.size(), M) ||
        !holds("PACKED_SPECTRUM", arrays.PACKED_SPECTRUM.size(), N + 1L) ||
        !holds("SYNTHESIS_SERIES", arrays.SYNTHESIS_SERIES.size(), N + 1L)) {
        status = -1;
        return 0.0f;
    }
    if (s.OWN_TRANSFORM == 0 && (s.PLAN == nullptr || s.PLAN_N != N)) {
        runtime::write_limit_error("S_Ifftw", s.PLAN == nullptr ? 0 : s.PLAN_N, N);
        status = -1;
        return 0.0f;
    }
    const auto m = static_cast<std::size_t>(M);
    if ((s.SYNTHESIS_COS.size() != m && !allocate(s.SYNTHESIS_COS, m)) ||
        (s.SYNTHESIS_SIN.size() != m && !allocate(s.SYNTHESIS_SIN, m)) ||
        (s.SYNTHESIS_AMP.size() != m && !allocate(s.SYNTHESIS_AMP, m))) {
        ALLOC_ERROR("SYNTHESIS WORK", "FFT_SYNTHESIS");
        status = -1;
        return 0.0f;
    }

    // The zero and the N/2 line are real and have no sine place in the packed form, so their
    // phases are set to zero. This changes the caller's phi.
    phi[0] = 0.0f;
    phi[m - 1] = 0.0f;
    float* P = arrays.PACKED_SPECTRUM.data() - 1;  // 1-based
    float* c = s.SYNTHESIS_COS.data() - 1;
    float* sn = s.SYNTHESIS_SIN.data() - 1;
    float* a = s.SYNTHESIS_AMP.data() - 1;
    for (int k = 1; k <= M; ++k) {
        c[k] = std::cos(phi[static_cast<std::size_t>(k - 1)]);
        sn[k] = std::sin(phi[static_cast<std::size_t>(k - 1)]);
    }
    if (s.MEASURED_SEA == 0) {
        // A holds spectral densities here. D and the later 1 / sqrt(N) make each inner line half
        // of sqrt(2 A dw), and the transform doubles it by adding the conjugate line. With N = 8,
        // dw = 0.1 and A = 5, a is 1.414, scaled 0.5, and the wave amplitude 1.
        const float D = std::sqrt(0.5f * dw * static_cast<float>(N));
        for (int k = 1; k <= M; ++k) a[k] = std::sqrt(A[static_cast<std::size_t>(k - 1)]) * D;
        for (int k = 1; k <= M; ++k) P[k] = a[k] * c[k];
        for (int j = 1; j <= N - M; ++j) P[M + j] = a[j + 1] * sn[j + 1];
        if (s.OWN_TRANSFORM != 0) {
            RADIX2_SYNTHESIS(n, 1, 0, status);
            return arrays.SYNTHESIS_SERIES[0];
        }
        // Only the library path needs this factor, since RADIX2_SYNTHESIS applies it itself.
        const float scale = 1.0f / std::sqrt(static_cast<float>(N));
        for (int k = 1; k <= N + 1; ++k) P[k] *= scale;
    } else {
        // For a measured sea A is used as an amplitude directly, without root or frequency step.
        for (int k = 1; k <= M; ++k) a[k] = A[static_cast<std::size_t>(k - 1)];
        for (int k = 1; k <= M; ++k) P[k] = a[k] * c[k];
        for (int j = 1; j <= N - M; ++j) P[M + j] = a[j + 1] * sn[j + 1];
        // The transform counts the zero line once but each inner line twice, through its
        // conjugate; doubling puts them on the same footing.
        P[1] *= 2.0f;
        if (s.OWN_TRANSFORM > 0) {
            // Cancels the 1 / sqrt(N) that RADIX2_SYNTHESIS applies at its end. A negative
            // OWN_TRANSFORM takes the same transform without this factor.
            const float scale = std::sqrt(static_cast<float>(N));
            for (int k = 1; k <= N + 1; ++k) P[k] *= scale;
        }
        if (s.OWN_TRANSFORM != 0) {
            RADIX2_SYNTHESIS(n, 1, 0, status);
            return arrays.SYNTHESIS_SERIES[0];
        }
    }

    // Half-only unpacking into the plan's input lines.
    const int half = N / 2;
    // The lines are refilled before each execution because FFTW's complex-to-real transform may
    // destroy its input.
    std::complex<float>* X = s.SOUt_fftw.data();
    X[0] = {P[1], 0.0f};
    X[half] = {P[half + 1], 0.0f};
    // The minus sign makes the backward transform yield cos(wt - phi). For N = 8, X[1] takes P(2)
    // and -P(6).
    for (int k = 1; k <= half - 1; ++k) X[k] = {P[k + 1], -P[half + 1 + k]};
    s.HALF_LENGTH = half;

    fftwf_execute(s.PLAN);
    std::copy(s.S_Ifftw.begin(), s.S_Ifftw.begin() + N, arrays.SYNTHESIS_SERIES.begin());
    arrays.SYNTHESIS_SERIES[static_cast<std::size_t>(N)] = arrays.SYNTHESIS_SERIES[0];
    return arrays.SYNTHESIS_SERIES[0];
}

// Runs n out-of-place stages between two buffers of the work array, which spares a bit-reversal
// pass. The packed spectrum is only read, at every stride-th element.
float RADIX2_SYNTHESIS(const int& n, const int& stride, const int& unused, int& status) {
    (void)unused;
    IrregularSeaArraysBlock& arrays = IRREGULAR_SEA_ARRAYS;
    status = 0;
    if (n > MAX_EXPONENT) {
        runtime::write_limit_error("FFT EXPONENT", MAX_EXPONENT, n);
        status = -1;
        return 0.0f;
    }
    // Must come before the size checks: it allocates the work array, and after a failed allocation
    // the empty array is caught there.
    FFT_TABLES_SETUP(n);  // ends the run for n < 2
    const long N = 1L << n;
    const long N2 = N / 2;
    const long N4 = N / 4;
    if (!holds("RADIX2_WORK", arrays.RADIX2_WORK.size(), 5 * N) || stride < 1 ||
        !holds("PACKED_SPECTRUM", arrays.PACKED_SPECTRUM.size(), 1 + (N - 1) * stride) ||
        !holds("SYNTHESIS_SERIES", arrays.SYNTHESIS_SERIES.size(), N + 1)) {
        arrays.RADIX2_WORK = {};
        status = -1;
        return 0.0f;
    }
    float* W = arrays.RADIX2_WORK.data() - 1;  // 1-based
    // The work array holds N/4 - 1 cosines, then the two buffers of N values one after the other.
    float* first = W + (N4 - 1);               // first(x) = W(N4 - 1 + x), x = 1..N
    float* second = W + (N4 + N - 1);
    const float* P = arrays.PACKED_SPECTRUM.data();
    for (long i = 0; i < N; ++i) first[1 + i] = P[i * stride];

    float* D = first;
    for (int i = 0; i < n; ++i) {
        const long t = 1L << i;
        const float* S = (i % 2 == 0) ? first : second;
        // Source and target swap at each stage, so D ends up pointing at the last result whether n
        // is odd or even.
        D = (i % 2 == 0) ? second : first;
        for (long k = 1; k <= t; ++k) {
            D[k] = S[k] + S[N2 + k];
            D[t + k] = S[k] - S[N2 + k];
        }
        long j = 1;
        // Combines each line with its mirror image about the quarter length. For N = 16 the first
        // stage has t = 1 and runs j = 1 to 3, leaving j = 4, its own mirror, to the block below.
        for (; 2 * t * j < N2; ++j) {
            const long tj = t * j;
            const float c = W[tj];
            // Since N4 steps of the table angle make a right angle, the cosine at the mirrored
            // index is the sine.
            const float s = W[N4 - tj];
            for (long k = 1; k <= t; ++k) {
                const float a = S[tj + k];
                const float b = S[N2 - tj + k];
                const float p = S[N2 + tj + k];
                const float q = S[N - tj + k];
                D[2 * tj + k] = a + b;
                D[N2 + 2 * tj + k] = p - q;
                D[2 * tj + t + k] = c * (a - b) + s * (p + q);
                D[N2 + 2 * tj + t + k] = c * (p + q) - s * (a - b);
            }
        }
        // On the self-mirrored line a equals b, p equals q, the cosine is 0 and the sine 1, so the
        // general formulas shrink to these two doublings. The last stage has no such line.
        if (4 * t * j == N) {
            for (long k = 1; k <= t; ++k) {
                D[N2 + k] = 2.0f * S[N4 + k];
                D[N2 + t + k] = 2.0f * S[N2 + N4 + k];
            }
        }
    }
    const float scale = 1.0f / std::sqrt(static_cast<float>(N));
    float* x = arrays.SYNTHESIS_SERIES.data();
    for (long i = 1; i <= N; ++i) x[i - 1] = D[i] * scale;
    x[N] = x[0];
    arrays.RADIX2_WORK = {};
    return x[0];
}

// Follows the packing of FFT_SYNTHESIS, but with indices from 0: for N = 8, X[1] takes packed[1]
// and -packed[5].
void UNPACK_HALF_COMPLEX(const int& N, std::span<const float> packed, const bool& half_only,
                         std::span<std::complex<float>> X, int& status) {
    status = 0;
    const long half = N / 2;
    if (N < 2 || !holds("packed", packed.size(), N) ||
        !holds("X", X.size(), half_only ? half + 1 : static_cast<long>(N))) {
        status = -1;
        return;
    }
    X[0] = {packed[0], 0.0f};
    X[static_cast<std::size_t>(half)] = {packed[static_cast<std::size_t>(half)], 0.0f};
    for (long k = 1; k <= half - 1; ++k) {
        X[static_cast<std::size_t>(k)] = {packed[static_cast<std::size_t>(k)],
                                          -packed[static_cast<std::size_t>(half + k)]};
    }
    if (!half_only) {
        // The upper half mirrors the lines just filled, so it must come second; for N = 8, X[5] is
        // the conjugate of X[3].
        for (long j = 1; j <= half - 1; ++j) {
            X[static_cast<std::size_t>(half + j)] = std::conj(X[static_cast<std::size_t>(half - j)]);
        }
    }
    SEAIN_FFT_STATE.HALF_LENGTH = static_cast<int>(half);
}

}  // namespace tuvel
