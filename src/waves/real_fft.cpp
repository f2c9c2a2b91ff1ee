#include "waves/real_fft.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"
#include "state/sea/grid_fft_arrays.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

constexpr int RPS_EXIT_CODE = 3;

// cos(2 pi i / N) for -N < i < N, from the table of the first quadrant.
inline float cos_index(long i) {
    const RealFftTablesBlock& t = REAL_FFT_TABLES;
    if (i < 0) i = -i;
    if (i > t.N2) i = t.N - i;
    if (i < t.N4) return i == 0 ? 1.0f : t.WORK[static_cast<std::size_t>(i)];
    if (i == t.N4) return 0.0f;
    return i == t.N2 ? -1.0f : -t.WORK[static_cast<std::size_t>(t.N2 - i)];
}
// sine(2 pi i / N) = cos(pi/2 - 2 pi i / N).
inline float sin_index(long i) { return cos_index(i - REAL_FFT_TABLES.N4); }

}  // namespace

void RPS() {
    RealFftTablesBlock& t = REAL_FFT_TABLES;
    if (t.M < 2) {
        std::vector<std::string> records;
        fio::format_records("('1* ERROR IN RPS ... M =',I5,', SHOULD BE .GE. 2 *')", {t.M}, records);
        for (const std::string& r : records) std::printf("%s\n", r.c_str());
        std::fflush(stdout);
        EXIT_RUN(RPS_EXIT_CODE);
    }
    t.N4 = 1 << (t.M - 2);
    t.N2 = 2 * t.N4;
    t.N = 2 * t.N2;
    const float n = static_cast<float>(t.N);
    float r = 1.0f / std::sqrt(n);
    r = r * (1.5f - 0.5f * n * r * r);
    t.SCALE = r;
    t.SQRT2 = 1.4142135f;
    const float b = 3.1415927f / static_cast<float>(t.N2);
    for (int i = 1; i <= t.N4 - 1; ++i) t.WORK[static_cast<std::size_t>(i)] = std::cos(static_cast<float>(i) * b);
}

void REAL_FFT_SYNTHESIS(const int& M, const int& ISIN, const int& ISOUT, int& status) {
    status = 0;
    if (M > REAL_FFT_MAX_EXPONENT) {
        report_table_limit("REAL_FFT_TABLES", REAL_FFT_MAX_EXPONENT, M);
        status = -1;
        return;
    }
    RealFftTablesBlock& t = REAL_FFT_TABLES;
    if (M != -1) t.M = M;
    if (M != -1 || t.N < 4) RPS();
    const long n = t.N, l = t.N2;
    const long last_in = 1 + (n - 1) * static_cast<long>(ISIN), last_out = 1 + n * static_cast<long>(ISOUT);
    if (ISIN < 1 || last_in > GRID_FFT_POINTS) {
        report_table_limit("X", GRID_FFT_POINTS, static_cast<int>(last_in));
        status = -1;
        return;
    }
    if (ISOUT < 1 || last_out > GRID_FFT_POINTS + 1) {
        report_table_limit("Y", GRID_FFT_POINTS + 1, static_cast<int>(last_out));
        status = -1;
        return;
    }
    GridFftArraysBlock& g = GRID_FFT_ARRAYS;
    // Two data areas of N words behind the cosine table; complex value c of an area at words 2c, 2c+1.
    float* area1 = t.WORK.data() + t.N4;
    float* area2 = area1 + n;
    for (long i = 0; i < n; ++i) area1[i] = g.X(1 + i * ISIN);

    // The Hermitian spectrum Z_k = a_k - i b_k (k = 0..N/2) folded into N/2 complex values
    // C_k = E_k + i O_k, E_k = Z_k + conj(Z_(N/2-k)), O_k = (Z_k - conj(Z_(N/2-k))) e^(2 pi i k/N),
    // whose inverse transform of length N/2 gives the even samples as real and the odd ones as
    // imaginary parts.
    auto re = [&](long k) { return area1[k]; };
    auto im = [&](long k) { return (k == 0 || k == l) ? 0.0f : -area1[l + k]; };
    for (long k = 0; k < l; ++k) {
        const float ar = re(k), ai = im(k);
        const float br = re(l - k), bi = -im(l - k);
        const float er = ar + br, ei = ai + bi;
        const float dr = ar - br, di = ai - bi;
        const float c = cos_index(k), s = sin_index(k);
        const float orr = dr * c - di * s, oi = dr * s + di * c;
        area2[2 * k] = er - oi;
        area2[2 * k + 1] = ei + orr;
    }
    // Radix-2 passes (self-sorting) alternating between the two areas.
    float* x = area2;
    float* y = area1;
    for (long len = l, stride = 1; len > 1; len /= 2, stride *= 2) {
        const long half = len / 2;
        for (long p = 0; p < half; ++p) {
            const long angle = 2 * p * stride;   // e^(2 pi i p / len) = e^(2 pi i (2 p stride) / N)
            const float wr = cos_index(angle), wi = sin_index(angle);
            for (long q = 0; q < stride; ++q) {
                const long ia = 2 * (q + stride * p), ib = 2 * (q + stride * (p + half));
                const long oa = 2 * (q + stride * 2 * p), ob = 2 * (q + stride * (2 * p + 1));
                const float ar = x[ia], ai = x[ia + 1], br = x[ib], bi = x[ib + 1];
                y[oa] = ar + br;
                y[oa + 1] = ai + bi;
                const float dr = ar - br, di = ai - bi;
                y[ob] = dr * wr - di * wi;
                y[ob + 1] = dr * wi + di * wr;
            }
        }
        std::swap(x, y);
    }
    for (long j = 0; j < n; ++j) g.Y(1 + j * ISOUT) = x[j] * t.SCALE;
    g.Y(1 + n * ISOUT) = g.Y(1);
}

void FFT_TIME_STEP(const int& M, const int& N, const float& DW, const int& NF, int& status) {
    status = 0;
    if (NF < 2 || NF > GRID_FFT_COMPONENTS || N < 4 || N > GRID_FFT_POINTS) {
        report_table_limit("GRID_FFT_ARRAYS", NF > GRID_FFT_COMPONENTS || NF < 2 ? GRID_FFT_COMPONENTS : GRID_FFT_POINTS,
                           NF > GRID_FFT_COMPONENTS || NF < 2 ? NF : N);
        status = -1;
        return;
    }
    GridFftArraysBlock& g = GRID_FFT_ARRAYS;
    g.PHASES(1) = 0.0f;
    g.PHASES(NF) = 0.0f;
    const float factor = static_cast<float>(N) * 0.5f * DW;
    for (int i = 0; i < NF; ++i) {
        const float c = std::sqrt(g.S(i + 1) * factor);
        const float phi = g.PHASES(i + 1);
        g.X(i + 1) = c * std::cos(phi);
        if (NF + i <= N) g.X(NF + i) = c * std::sin(phi);
    }
    REAL_FFT_SYNTHESIS(M, 1, 1, status);
}

}  // namespace tuvel
