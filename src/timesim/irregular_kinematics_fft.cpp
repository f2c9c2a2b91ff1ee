// Irregular-sea point kinematics of the FFT path with optional Wheeler stretching.
//
// Every channel is the inverse real FFT of the random-sea components times the channel's linear
// transfer function. The contributions of all spectra and component directions of a channel are
// summed line by line in the frequency domain, with exactly the amplitudes and phases the
// per-direction synthesis (FFT_SYNTHESIS) gives them, and the channel is synthesised once: one
// transform per channel and level instead of one per direction (the two horizontal components of
// a sea of one direction are one series along it). Line j's complex coefficient X_j
// makes the series sum X_1 + X_NF (-1)^(i-1) + 2 Re sum X_j e^(2 pi i (j-1)(i-1)/N): a generated
// sea has X_j = sqrt(S_j dw / 2) e^(-i P_j), a measured sea X_j = S_j e^(-i P_j) with X_1 doubled;
// the zero-frequency and the Nyquist line keep phase 0 whatever the channel's phase shift.
//
// Work storage (the transform plan of N points, the channel coefficients, the level results) is
// kept between calls and grows to the largest N; the per-line 1/sinh(kd) is kept per water depth
// and the per-line phase factors of the last horizontal position are kept for the next call.
#include "timesim/irregular_kinematics_fft.hpp"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/simulation_control.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "state/member/member_state.hpp"
#include "numerics/line_vector_math.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/constrained_wave_embedding.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

using cf = std::complex<float>;

constexpr float DEEP_WATER_KD = 6.28f;   // above it the deep-water form exp(k z) is used
constexpr float ACTIVE_ENERGY_PART = 1e-7f;

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};

// One spectrum and component direction of the sea at the point.
struct Contribution {
    int spectrum = 1;
    float cx = 1.0f;   // global x component of a unit vector along the direction
    float cy = 0.0f;   // global y component
};

// Channel coefficients of the six kinematic channels of one level.
struct LevelCoefficients {
    std::array<std::unique_ptr<cf, FftwFree>, 6> C;
};

struct Work {
    int N = 0;
    int NF = 0;
    fftwf_plan plan = nullptr;              // complex inverse transform of N/2 points
    std::unique_ptr<cf, FftwFree> in;       // its input
    std::vector<cf> twiddle;                // e^(2 pi i k / N), k = 0 .. N/2 - 1
    std::unique_ptr<float, FftwFree> out;
    // Line coefficients, in storage aligned for the transform, which runs on them in place of
    // `in` (the transform overwrites them): the elevation, then the six kinematic channels.
    std::unique_ptr<cf, FftwFree> eta_coefficients;   // NF
    LevelCoefficients level;                         // 6 x NF
    std::vector<float> H, V, HA, VA;           // transfer factors of a level, NF each
    std::vector<cf> sums;                      // per line sums over the contributions, 3 x NF
    std::vector<float> scratch;                // one channel at the three stretching levels, 3 x (N + 1)
    std::vector<float> level_factors;          // H, V, HA, VA of the three stretching levels, 12 x NF
    std::vector<float> wa, wb;                 // per sample: weights of the two stretching levels
    std::vector<float> la, lb;                 //   their levels (0, 1, 2) and the exact-copy mark
    std::vector<float> copy;
    std::vector<float> levels;                 // 3 x 6 x (N + 1) level results
    std::vector<float> eta, zs;                // total elevation and stretched heights, N + 1
    bool eta_held = false;                     // eta is the elevation at the point of Z ...
    int eta_meta = 0;                          // ... over this many lines
    std::vector<float> pass;                   // 7 x (N + 1): contribution of a second pass
    bool synthesis_failed = false;             // the own transform failed during this call
    std::vector<cf> roots;                     // e^(2 pi i m / N), m = 0 .. N - 1
    std::array<std::vector<float>, 2> Tr, Ti;  // time factors of the two samples, NF each
    std::array<int, 2> time_k{};               // the samples they hold (0: none)

    // 1/sinh(kd) of each line (0 in deep water), kept per water depth.
    std::vector<float> inverse_sinh;
    double depth_key = -1.0;
    // Lines from deep_from on are all in deep water (wave numbers rise with frequency); NF + 1
    // when the lines are not in that order.
    int deep_from = 0;

    // Contributions of the sea and their per-line factors amplitude x e^(-i phase) (kept while
    // the sea stays the same), and the phase factors Z_j at the last horizontal position.
    std::vector<Contribution> contributions;
    std::vector<float> xi_x, xi_y;             // distance along the direction: xi_x x + xi_y y
    std::vector<cf> base;
    std::vector<cf> Z;
    std::vector<double> sea_key, key;
    float point_x = 0.0f, point_y = 0.0f;
    bool point_valid = false;
    bool z_band_only = false;                  // Z holds the lines of the band only
    // The lines that carry energy in some contribution: band_from .. band_end - 1 (every other
    // line's factors are exactly 0).
    int band_from = 0;
    int band_end = 0;

    // The transfer factors in H, V, HA, VA: of the level ze, depth tf_d, lines tf_from .. tf_mkin - 1
    // (without MacCamy-Fuchs factors), while tf_valid.
    bool tf_valid = false;
    float tf_ze = 0.0f, tf_d = 0.0f;
    int tf_from = 0, tf_mkin = 0;

    ~Work() {
        if (plan != nullptr) fftwf_destroy_plan(plan);
    }
};

Work& work() {
    static Work w;
    return w;
}

void allocation_error() {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(5X,A,I8)", " Array allocation error, stat=", ALLOCATION_FAILURE_STAT);
}

// Work storage for N points; false after the allocation error line.
// The stretching arrays only with Wheeler stretching and the second-pass series only with two
// passes (they are the larger part of the storage).
bool ensure_work(int N, int NF, bool roots, bool stretching, bool second_pass) {
    Work& w = work();
    try {
        if (FFT_KINEMATICS_ALLOCATION_FAILS) {
            FFT_KINEMATICS_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        if (w.N != N) {
            if (w.plan != nullptr) fftwf_destroy_plan(w.plan);
            w.plan = nullptr;
            w.N = 0;
            const std::size_t lines = sizeof(cf) * static_cast<std::size_t>(N / 2 + 1);
            w.in.reset(static_cast<cf*>(fftwf_malloc(lines)));
            w.out.reset(static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<std::size_t>(N))));
            w.eta_coefficients.reset(static_cast<cf*>(fftwf_malloc(lines)));
            bool channels = true;
            for (auto& c : w.level.C) {
                c.reset(static_cast<cf*>(fftwf_malloc(lines)));
                channels = channels && c != nullptr;
            }
            if (!w.in || !w.out || !w.eta_coefficients || !channels) throw std::bad_alloc();
            // The real series of N points through a complex transform of N/2 points (its output
            // is the series, even samples in the real parts, odd ones in the imaginary parts).
            w.plan = fftwf_plan_dft_1d(N / 2, reinterpret_cast<fftwf_complex*>(w.in.get()),
                                       reinterpret_cast<fftwf_complex*>(w.out.get()), FFTW_BACKWARD, FFTW_ESTIMATE);
            if (w.plan == nullptr) throw std::bad_alloc();
            w.twiddle.resize(static_cast<std::size_t>(N / 2));
            const double turn = 6.283185307179586 / N;
            for (int k = 0; k < N / 2; ++k)
                w.twiddle[static_cast<std::size_t>(k)] =
                    cf(static_cast<float>(std::cos(turn * k)), static_cast<float>(std::sin(turn * k)));
            w.N = N;
            w.roots.clear();
            w.eta_held = false;
        }
        const auto nf = static_cast<std::size_t>(NF);
        const auto m = static_cast<std::size_t>(N + 1);
        w.NF = NF;
        if (w.H.size() != nf) w.tf_valid = false;
        w.H.resize(nf);
        w.V.resize(nf);
        w.HA.resize(nf);
        w.VA.resize(nf);
        if (stretching) {
            w.scratch.resize(3 * m);
            w.level_factors.resize(12 * nf);
            w.wa.resize(m);
            w.wb.resize(m);
            w.la.resize(m);
            w.lb.resize(m);
            w.copy.resize(m);
            w.levels.resize(18 * m);
            w.eta.resize(m);
            w.zs.resize(m);
        }
        if (second_pass) w.pass.resize(7 * m);
        if (w.Tr[0].size() != nf || w.roots.size() != static_cast<std::size_t>(N)) w.time_k = {};
        for (auto& t : w.Tr) t.resize(nf);
        for (auto& t : w.Ti) t.resize(nf);
        if (roots && w.roots.size() != static_cast<std::size_t>(N)) {
            w.roots.resize(static_cast<std::size_t>(N));
            const double step = 6.283185307179586 / N;
            for (int i = 0; i < N; ++i)
                w.roots[static_cast<std::size_t>(i)] = cf(static_cast<float>(std::cos(step * i)), static_cast<float>(std::sin(step * i)));
        }
    } catch (const std::bad_alloc&) {
        if (w.plan != nullptr) fftwf_destroy_plan(w.plan);
        w.plan = nullptr;
        w.N = 0;
        w.NF = 0;
        w.time_k = {};
        w.eta_held = false;
        allocation_error();
        return false;
    }
    return true;
}

// The N/2 complex coefficients whose inverse transform is the real series of the line
// coefficients X (k = 0 .. N/2): Z_k = E_k + i O_k, E_k = X_k + X_(k+N/2), O_k = (X_k -
// X_(k+N/2)) e^(2 pi i k / N), where X_(k+N/2) = conj(X_(N/2-k)); the imaginary parts of the
// zero-frequency and the Nyquist line do not count.
__attribute__((target_clones("avx2", "default"))) void half_coefficients(const cf* __restrict X,
                                                                         const cf* __restrict tw, int h,
                                                                         cf* __restrict Z) {
    const float* x = reinterpret_cast<const float*>(X);
    const float* t = reinterpret_cast<const float*>(tw);
    float* z = reinterpret_cast<float*>(Z);
    {
        const float ar = x[0], br = x[2 * h];
        z[0] = ar + br;   // O_0 = (X_0 - X_N/2) e^0 is real: it goes to the imaginary part
        z[1] = ar - br;
    }
    for (int k = 1; k < h; ++k) {
        const float ar = x[2 * k], ai = x[2 * k + 1];
        const float br = x[2 * (h - k)], bi = -x[2 * (h - k) + 1];
        const float er = ar + br, ei = ai + bi;
        const float dr = ar - br, di = ai - bi;
        const float tr = t[2 * k], ti = t[2 * k + 1];
        const float orr = dr * tr - di * ti, oi = dr * ti + di * tr;
        z[2 * k] = er - oi;
        z[2 * k + 1] = ei + orr;
    }
}

// With special option 14 the program's own radix-2 transform makes the series: the line
// coefficients are packed as the synthesis packs its lines (cosine parts r_k = sqrt(N) Re X_k of
// lines 0 .. N/2, then sine parts s_k = -sqrt(N) Im X_k of lines 1 .. N/2 - 1), which the own
// transform turns into (r_0 + (-1)^j r_N/2 + 2 sum (r_k cos + s_k sin)) / sqrt(N), the series of
// X. A failure (no work table) leaves zeros in the output and marks the call as failed.
void own_inverse_real(const cf* X) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const int N = w.N, h = N / 2;
    float* out = w.out.get();
    try {
        a.PACKED_SPECTRUM.resize(static_cast<std::size_t>(N) + 1);
        a.SYNTHESIS_SERIES.resize(static_cast<std::size_t>(N) + 1);
    } catch (const std::bad_alloc&) {
        allocation_error();
        std::fill(out, out + N, 0.0f);
        w.synthesis_failed = true;
        return;
    }
    const float root = std::sqrt(static_cast<float>(N));
    float* P = a.PACKED_SPECTRUM.data();
    P[0] = root * X[0].real();
    P[h] = root * X[h].real();
    for (int k = 1; k < h; ++k) {
        P[k] = root * X[k].real();
        P[h + k] = -root * X[k].imag();
    }
    P[N] = 0.0f;
    int status = 0;
    RADIX2_SYNTHESIS(std::countr_zero(static_cast<unsigned>(N)), 1, 0, status);
    if (status < 0) {
        std::fill(out, out + N, 0.0f);
        w.synthesis_failed = true;
        return;
    }
    std::copy_n(a.SYNTHESIS_SERIES.begin(), N, out);
}

// The real series of N samples of the line coefficients X into the work output: the library
// transform, or the own one with special option 14.
void inverse_real(const cf* X) {
    Work& w = work();
    if (SEAIN_FFT_STATE.OWN_TRANSFORM != 0) return own_inverse_real(X);
    half_coefficients(X, w.twiddle.data(), w.N / 2, w.in.get());
    fftwf_execute(w.plan);
}

// Series of N + 1 samples from NF line coefficients.
void synthesise(cf* X, float* dest) {
    Work& w = work();
    inverse_real(X);
    std::copy(w.out.get(), w.out.get() + w.N, dest);
    dest[w.N] = dest[0];
}

// Time factors of sample k (1-based): e^(2 pi i (j - 1)(k - 1) / N) of every line, doubled on the
// lines between the zero-frequency and the Nyquist line (the series takes twice their real part),
// as real and imaginary parts. Line j - 1 = 64 a + b takes the product of the roots of 64 a (k - 1)
// and b (k - 1).
void time_factors(int k, float* __restrict tr, float* __restrict ti) {
    const Work& w = work();
    const long long km = k - 1;
    const long long mask = w.N - 1;
    constexpr int B = 64;
    std::array<float, B> lr, li;
    for (int b = 0; b < B; ++b) {
        const cf r = w.roots[static_cast<std::size_t>((b * km) & mask)];
        lr[static_cast<std::size_t>(b)] = r.real();
        li[static_cast<std::size_t>(b)] = r.imag();
    }
    for (int a = 0; a * B < w.NF; ++a) {
        const cf high = w.roots[static_cast<std::size_t>((static_cast<long long>(a) * B * km) & mask)];
        const float hr = 2.0f * high.real(), hi = 2.0f * high.imag();
        const int end = std::min(B, w.NF - a * B);
        float* r = tr + a * B;
        float* i = ti + a * B;
        for (int b = 0; b < end; ++b) {
            r[b] = hr * lr[static_cast<std::size_t>(b)] - hi * li[static_cast<std::size_t>(b)];
            i[b] = hr * li[static_cast<std::size_t>(b)] + hi * lr[static_cast<std::size_t>(b)];
        }
    }
    // The end lines are not doubled (halving undoes the doubling exactly).
    for (int j : {0, w.NF - 1}) {
        tr[j] *= 0.5f;
        ti[j] *= 0.5f;
    }
}

// Sums over lines first .. end - 1 at the two samples of the time factors (tr0, ti0) and (tr1,
// ti1), with eight running sums each (in a fixed order, so that they vectorise and give the same
// bits on every processor): per sample the elevation sum of Re(Z T) into s[0] (s[5]) and, with
// the phase shifts of the interior lines, the velocity along the direction, the vertical
// velocity, the acceleration along the direction and the vertical acceleration into s[1..4]
// (s[6..9]).
__attribute__((target_clones("avx2", "default"))) void line_sums(
    const cf* __restrict Z, const float* __restrict tr0, const float* __restrict ti0, const float* __restrict tr1,
    const float* __restrict ti1, const float* __restrict H, const float* __restrict V, const float* __restrict HA,
    const float* __restrict VA, int first, int end, bool kinematics, float* s) {
    constexpr int L = 8;
    float e0[L] = {}, h0[L] = {}, v0[L] = {}, g0[L] = {}, a0[L] = {};
    float e1[L] = {}, h1[L] = {}, v1[L] = {}, g1[L] = {}, a1[L] = {};
    const float* z = reinterpret_cast<const float*>(Z);
    const auto term = [&](int i, int l) {
        const float zr = z[2 * i], zi = z[2 * i + 1];
        const float re0 = zr * tr0[i] - zi * ti0[i], im0 = zr * ti0[i] + zi * tr0[i];
        const float re1 = zr * tr1[i] - zi * ti1[i], im1 = zr * ti1[i] + zi * tr1[i];
        e0[l] += re0;
        e1[l] += re1;
        if (!kinematics) return;
        h0[l] += H[i] * re0;
        v0[l] -= V[i] * im0;
        g0[l] -= HA[i] * im0;
        a0[l] -= VA[i] * re0;
        h1[l] += H[i] * re1;
        v1[l] -= V[i] * im1;
        g1[l] -= HA[i] * im1;
        a1[l] -= VA[i] * re1;
    };
    int j = first;
    if (kinematics) {
        for (; j + L <= end; j += L)
            for (int l = 0; l < L; ++l) term(j + l, l);
    } else {
        for (; j + L <= end; j += L)
            for (int l = 0; l < L; ++l) {
                const int i = j + l;
                e0[l] += z[2 * i] * tr0[i] - z[2 * i + 1] * ti0[i];
                e1[l] += z[2 * i] * tr1[i] - z[2 * i + 1] * ti1[i];
            }
    }
    for (int l = 0; j < end; ++j, ++l) term(j, l);
    const float* sums[10] = {e0, h0, v0, g0, a0, e1, h1, v1, g1, a1};
    for (int q = 0; q < 10; ++q) {
        float total = 0.0f;
        for (int l = 0; l < L; ++l) total += sums[q][l];
        s[q] += total;
    }
}

// The lines first .. end - 1 of a sum narrowed to the band of lines that carry energy (the
// others have phase factors of exactly 0 and add nothing): the first line moves up by whole
// blocks of the eight running sums, so that every line keeps its running sum and the sums their
// bits.
std::array<int, 2> band_of(int first, int end) {
    const Work& w = work();
    const int from = w.band_from > first ? first + (w.band_from - first) / 8 * 8 : first;
    return {from, std::min(end, w.band_end)};
}

// Elevation of one contribution at the two samples in work (without `pair` the first one twice),
// lines 1 .. count.
std::array<float, 2> elevation_at(const cf* Z, int count, bool pair) {
    const Work& w = work();
    std::array<float, 10> s{};
    const auto [from, end] = band_of(0, count);
    const std::size_t second = pair ? 1 : 0;   // without the pair the first sample twice
    line_sums(Z, w.Tr[0].data(), w.Ti[0].data(), w.Tr[second].data(), w.Ti[second].data(), nullptr, nullptr, nullptr,
              nullptr, from, end, false, s.data());
    return {s[0], s[5]};
}

// Elevation, velocity along the direction, vertical velocity, acceleration along the direction and
// vertical acceleration of one contribution at the two samples in work (5 values each; without
// `pair` the second sample's values mean nothing), from the transfer factors in work, lines 1 .. count.
std::array<float, 10> kinematics_at(const cf* Z, int count, int NF, bool pair) {
    const Work& w = work();
    const float* H = w.H.data();
    const float* V = w.V.data();
    const float* HA = w.HA.data();
    const float* VA = w.VA.data();
    std::array<float, 10> s{};
    const auto [from, end] = band_of(1, std::min(count, NF - 1));
    const std::size_t second = pair ? 1 : 0;   // without the pair the first sample twice
    line_sums(Z, w.Tr[0].data(), w.Ti[0].data(), w.Tr[second].data(), w.Ti[second].data(), H, V, HA, VA, from, end, true,
              s.data());
    for (int j : {0, NF - 1}) {   // the end lines keep phase 0
        if (j >= count) continue;
        for (int m = 0; m < (pair ? 2 : 1); ++m) {
            const float re = Z[j].real() * w.Tr[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)] -
                             Z[j].imag() * w.Ti[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)];
            float* q = s.data() + 5 * m;
            q[0] += re;
            q[1] += H[j] * re;
            q[2] += V[j] * re;
            q[3] += HA[j] * re;
            q[4] += VA[j] * re;
        }
    }
    return s;
}

// A fingerprint of the first `count` values (about 256 of them, evenly spread, with their
// positions, and where the array lies), so that kept per-line factors are made again when the
// sea is generated again.
double checksum(const std::vector<float>& v, std::size_t count) {
    const std::size_t m = std::min(count, v.size());
    const std::size_t stride = std::max<std::size_t>(1, m / 256);
    double s = static_cast<double>(m) + 1e-9 * static_cast<double>(reinterpret_cast<std::uintptr_t>(v.data()) % 1000003);
    for (std::size_t i = 0; i < m; i += stride) s += v[i] * (1.0 + 1e-4 * static_cast<double>(i));
    if (m > 0) s += 3.0 * v[m - 1];
    return s;
}

bool holds(const char* table, const std::vector<float>& v, long needed) {
    if (static_cast<long>(v.size()) >= needed) return true;
    report_table_limit(table, static_cast<int>(v.size()), static_cast<int>(needed));
    return false;
}

// Checks the grid and the sea against each other (bounds lines on failure).
bool sea_fits(int ndir, std::span<const float> offsets, int NF, int n, int N, std::size_t series_size, long needed) {
    const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    if (n < 1 || n > 30 || N != (1 << n)) {
        report_table_limit("FFT EXPONENT", 30, n);
        return false;
    }
    if (NF != N / 2 + 1 || NF != a.NF) {
        report_table_limit("FFT LINES", a.NF, NF);
        return false;
    }
    if (ndir > a.NELDIR || (ndir >= 2 && static_cast<long>(offsets.size()) < ndir)) {
        report_table_limit("IRREGULAR_SEA_ARRAYS direction", std::max(a.NELDIR, 1), ndir);
        return false;
    }
    if (IRREGULAR_SEA_DATA.NSPEC < 1 || IRREGULAR_SEA_DATA.NSPEC > a.NSPEC) {
        report_table_limit("IRREGULAR_SEA_ARRAYS spectrum", a.NSPEC, IRREGULAR_SEA_DATA.NSPEC);
        return false;
    }
    if (!holds("WAVE_NUMBERS", a.WAVE_NUMBERS, NF) || !holds("WAVE_NUMBER_DEPTHS", a.WAVE_NUMBER_DEPTHS, NF) ||
        !holds("SPECTRUM_FREQUENCIES", a.SPECTRUM_FREQUENCIES, NF))
        return false;
    if (MACCAMY_FUCHS_SWITCH.SWITCH != 0 && !holds("MACCAMY_FUCHS_COLUMN", a.MACCAMY_FUCHS_COLUMN, NF)) return false;
    if (static_cast<long>(series_size) < needed) {
        report_table_limit("KINEMATICS SERIES", static_cast<int>(series_size), static_cast<int>(needed));
        return false;
    }
    return true;
}

int line_count(int NF) {
    const int m = IRREGULAR_SEA_ARRAYS.COMPONENTS_IN_USE;
    return m >= 1 && m <= NF ? m : NF;
}

// 1/sinh(kd) of every line for the water depth in work.
void depth_factors(float d, int NF) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    if (FFT_KINEMATICS_SWITCHES.SEA_HELD != 0 && w.inverse_sinh.size() == static_cast<std::size_t>(NF)) return;
    const double key = checksum(a.WAVE_NUMBER_DEPTHS, static_cast<std::size_t>(NF)) + 1e-3 * d + 1e-7 * NF;
    if (w.inverse_sinh.size() == static_cast<std::size_t>(NF) && w.depth_key == key) return;
    w.tf_valid = false;
    w.inverse_sinh.resize(static_cast<std::size_t>(NF));
    for (int j = 0; j < NF; ++j) {
        const float kd = a.WAVE_NUMBER_DEPTHS[static_cast<std::size_t>(j)];
        w.inverse_sinh[static_cast<std::size_t>(j)] = kd > DEEP_WATER_KD ? 0.0f : 1.0f / std::sinh(kd);
    }
    int first_deep = NF;
    while (first_deep > 0 && a.WAVE_NUMBER_DEPTHS[static_cast<std::size_t>(first_deep - 1)] > DEEP_WATER_KD) --first_deep;
    bool ordered = true;
    for (int j = 0; j < first_deep; ++j) ordered = ordered && !(a.WAVE_NUMBER_DEPTHS[static_cast<std::size_t>(j)] > DEEP_WATER_KD);
    w.deep_from = ordered ? first_deep : NF + 1;
    w.depth_key = key;
}

// Contributions of every spectrum and active direction of the sea, with their per-line factors
// amplitude x e^(-i P_j) without the distance term (kept while the sea stays the same), and their
// phase factors Z_j = amplitude x e^(-i (k_j xi + P_j)) at (x, y) (kept while the point stays).
// The zero-frequency and the Nyquist line keep phase 0. With `band_only` the phase factors are made
// for the lines of the band only (the others hold 0 from an earlier call).
void sea_contributions(int ndir, std::span<const float> offsets, int NF, float dw);

void phase_factors(float x, float y, int ndir, std::span<const float> offsets, int NF, float dw, bool band_only) {
    Work& w = work();
    const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const auto nf = static_cast<std::size_t>(NF);
    const bool held = FFT_KINEMATICS_SWITCHES.SEA_HELD != 0 && !w.contributions.empty() && w.Z.size() == w.contributions.size() * nf;
    if (!held) sea_contributions(ndir, offsets, NF, dw);
    if (w.point_valid && w.point_x == x && w.point_y == y && (band_only || !w.z_band_only)) return;
    w.eta_held = false;
    const float* k = a.WAVE_NUMBERS.data();
    const int from = band_only ? std::min(w.band_from, NF) : 0;
    // (The sums take lines up to the count of lines in use.)
    const int end = band_only ? std::max(std::min(w.band_end, line_count(NF)), from) : NF;
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        const float xi = w.xi_x[c] * x + w.xi_y[c] * y;
        const cf* B = w.base.data() + c * nf;
        cf* Z = w.Z.data() + c * nf;
        LINE_PHASE_FACTORS(k + from, xi, B + from, Z + from, end - from);
        Z[0] = B[0];
        Z[nf - 1] = B[nf - 1];
    }
    w.point_x = x;
    w.point_y = y;
    w.point_valid = true;
    w.z_band_only = band_only;
}

// Contributions of every spectrum and active direction of the sea, with their per-line factors
// amplitude x e^(-i P_j) without the distance term, made again when the sea's fingerprint changes;
// the band of lines that carry energy.
void sea_contributions(int ndir, std::span<const float> offsets, int NF, float dw) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const IrregularSeaDataBlock& sea = IRREGULAR_SEA_DATA;
    const int nspec = sea.NSPEC;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    const std::size_t all = static_cast<std::size_t>(NF) * static_cast<std::size_t>(a.NELDIR) * static_cast<std::size_t>(a.NSPEC);

    std::vector<double>& key = w.key;
    key.assign({dw, static_cast<double>(ndir), static_cast<double>(NF), static_cast<double>(nspec), measured ? 1.0 : 0.0,
                checksum(a.COMPONENT_PHASES, all), checksum(a.COMPONENT_SPECTRA, all),
                checksum(a.WAVE_NUMBERS, static_cast<std::size_t>(NF))});
    for (int d = 0; d < ndir && ndir >= 2; ++d) key.push_back(offsets[static_cast<std::size_t>(d)]);
    for (long s = 1; s <= nspec; ++s) {
        for (int wd = 4; wd <= 11; ++wd) key.push_back(sea.R4(s, wd));
        for (int d = 1; d <= 5; ++d) key.push_back(sea.SPECTRUM(s).EPART(d));
    }
    const auto nf = static_cast<std::size_t>(NF);
    if (key != w.sea_key || w.contributions.empty()) {
        w.point_valid = false;
        w.contributions.clear();
        w.xi_x.clear();
        w.xi_y.clear();
        std::vector<int> directions;   // direction of each contribution
        for (long s = 1; s <= nspec; ++s) {
            if (ndir < 2) {
                directions.push_back(1);
                w.contributions.push_back({static_cast<int>(s), 0.0f, 0.0f});
                continue;
            }
            for (int d = 1; d <= ndir; ++d) {
                if (!(sea.SPECTRUM(s).EPART(d) > ACTIVE_ENERGY_PART)) continue;
                directions.push_back(d);
                w.contributions.push_back({static_cast<int>(s), 0.0f, 0.0f});
            }
        }
        w.base.resize(w.contributions.size() * nf);
        const float half_dw = 0.5f * dw;
        for (std::size_t c = 0; c < w.contributions.size(); ++c) {
            Contribution& con = w.contributions[c];
            const long s = con.spectrum;
            const int d = directions[c];
            const float alpha = ndir < 2 ? 0.0f : offsets[static_cast<std::size_t>(d - 1)];
            // The point in the spectrum's wave axes (R_s) along the direction gives xi; the
            // direction back in global axes (R_s^T) gives cx, cy.
            const float cd = ndir < 2 ? 1.0f : std::cos(alpha);
            const float sd = ndir < 2 ? 0.0f : std::sin(alpha);
            w.xi_x.push_back(cd * sea.R4(s, 4) + sd * sea.R4(s, 5));
            w.xi_y.push_back(cd * sea.R4(s, 6) + sd * sea.R4(s, 7));
            con.cx = sea.R4(s, 8) * cd + sea.R4(s, 10) * sd;
            con.cy = sea.R4(s, 9) * cd + sea.R4(s, 11) * sd;
            cf* B = w.base.data() + c * nf;
            const float* S = &a.spectrum(1, d, s);   // the NF lines of (d, s) lie together
            const float* phi = &a.phase(1, d, s);
            for (int j = 0; j < NF; ++j) {
                const float amp = measured ? (j == 0 ? 2.0f * S[j] : S[j]) : std::sqrt(S[j] * half_dw);
                const float P = (j == 0 || j == NF - 1) ? 0.0f : phi[j];
                B[j] = cf(amp * std::cos(P), -amp * std::sin(P));
            }
        }
        w.sea_key = key;
        w.Z.assign(w.contributions.size() * nf, cf(0.0f, 0.0f));
        w.band_from = NF;
        w.band_end = 0;
        for (std::size_t j = 0; j < w.base.size(); ++j) {
            if (w.base[j] == cf(0.0f, 0.0f)) continue;
            const int line = static_cast<int>(j % nf);
            w.band_from = std::min(w.band_from, line);
            w.band_end = std::max(w.band_end, line + 1);
        }
        w.tf_valid = false;
    }
}

// Velocity and acceleration factors of lines 1 .. mkin at the level ze below still water (see
// transfer_factors); magnitudes when `magnitudes` (a generated sea). Lines from deep_from on are
// in deep water (deep_from above mkin: each line decides for itself). Every value is computed and
// then selected, so that the loops vectorise.
__attribute__((target_clones("avx2", "default"))) void velocity_factors(
    const float* __restrict om, const float* __restrict k, const float* __restrict kd,
    const float* __restrict inverse_sinh, float ze, float d, bool magnitudes, int mkin, int deep_from,
    float* __restrict H, float* __restrict V, float* __restrict HA, float* __restrict VA) {
    const float zd = ze + d;
    // The magnitude clears the sign bit.
    const std::uint32_t sign_mask = magnitudes ? 0x7fffffffu : 0xffffffffu;
    const auto store = [&](int j, float omega, float h, float v) {
        H[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(h) & sign_mask);
        V[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) & sign_mask);
        HA[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(h * omega) & sign_mask);
        VA[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(v * omega) & sign_mask);
    };
    const int mixed_end = deep_from > mkin ? mkin : 0;
    for (int j = 0; j < mixed_end; ++j) {   // lines in any order
        const float omega = om[j];
        const float x_deep = k[j] * ze;
        const float x_shallow = k[j] * zd;
        const bool is_deep = kd[j] > DEEP_WATER_KD;
        const float x = is_deep ? x_deep : x_shallow;
        const float ee = LINE_EXP_VALUE(x > -87.0f ? x : -87.0f);
        const float inverse = 1.0f / ee;
        const float deep_factor = omega * ee;
        const float deep = x_deep > -87.0f ? deep_factor : 0.0f;
        const float r = omega * inverse_sinh[j];
        const float hs = 0.5f * (ee + inverse) * r;
        const float vs = 0.5f * (ee - inverse) * r;
        const float h = omega != 0.0f ? (is_deep ? deep : hs) : 0.0f;
        const float v = omega != 0.0f ? (is_deep ? deep : vs) : 0.0f;
        store(j, omega, h, v);
    }
    const int shallow_end = deep_from > mkin ? 0 : std::min(deep_from, mkin);
    for (int j = 0; j < shallow_end; ++j) {   // finite depth: cosh and sinh forms
        const float omega = om[j];
        const float x = k[j] * zd;
        const float ee = LINE_EXP_VALUE(x > -87.0f ? x : -87.0f);
        const float inverse = 1.0f / ee;
        const float r = omega * inverse_sinh[j];
        const float hs = 0.5f * (ee + inverse) * r;
        const float vs = 0.5f * (ee - inverse) * r;
        store(j, omega, omega != 0.0f ? hs : 0.0f, omega != 0.0f ? vs : 0.0f);
    }
    for (int j = deep_from > mkin ? mkin : deep_from; j < mkin; ++j) {   // deep water: exp(k z)
        const float omega = om[j];
        const float x = k[j] * ze;
        const float ee = LINE_EXP_VALUE(x > -87.0f ? x : -87.0f);
        const float deep_factor = omega * ee;
        const float deep = x > -87.0f ? deep_factor : 0.0f;
        const float h = omega != 0.0f ? deep : 0.0f;
        store(j, omega, h, h);
    }
}

// The line coefficients of a single contribution (horizontal channels along its direction),
// interior lines first .. end - 1.
__attribute__((target_clones("avx2", "default"))) void set_interior_lines(
    const cf* __restrict Z, const float* __restrict H, const float* __restrict V, const float* __restrict HA,
    const float* __restrict VA, int first, int end, cf* __restrict C2, cf* __restrict C4, cf* __restrict C5,
    cf* __restrict C7) {
    for (int j = first; j < end; ++j) {
        const cf z = Z[j];
        const cf g0 = z * HA[j];
        C2[j] = z * H[j];
        C4[j] = cf(-z.imag(), z.real()) * V[j];
        C5[j] = cf(-g0.imag(), g0.real());
        C7[j] = -z * VA[j];
    }
}

// Adds a contribution's phase factors, plain and times the direction components cx and cy, to
// the per-line sums, lines 0 .. n - 1.
__attribute__((target_clones("avx2", "default"))) void accumulate_sums(const cf* __restrict Z, float cx, float cy,
                                                                       int n, cf* __restrict S, cf* __restrict Sx,
                                                                       cf* __restrict Sy) {
    for (int j = 0; j < n; ++j) {
        const cf z = Z[j];
        S[j] += z;
        Sx[j] += cx * z;
        Sy[j] += cy * z;
    }
}

// The six channels' coefficients of the interior lines first .. end - 1 from the per-line sums:
// velocities H Sx, H Sy and i V S, accelerations i HA Sx, i HA Sy and -VA S.
__attribute__((target_clones("avx2", "default"))) void channels_from_sums(
    const cf* __restrict S, const cf* __restrict Sx, const cf* __restrict Sy, const float* __restrict H,
    const float* __restrict V, const float* __restrict HA, const float* __restrict VA, int first, int end,
    cf* __restrict C2, cf* __restrict C3, cf* __restrict C4, cf* __restrict C5, cf* __restrict C6,
    cf* __restrict C7) {
    for (int j = first; j < end; ++j) {
        const cf s = S[j], sx = Sx[j], sy = Sy[j];
        C2[j] = sx * H[j];
        C3[j] = sy * H[j];
        C4[j] = cf(-s.imag(), s.real()) * V[j];
        C5[j] = cf(-sx.imag(), sx.real()) * HA[j];
        C6[j] = cf(-sy.imag(), sy.real()) * HA[j];
        C7[j] = -s * VA[j];
    }
}

// Transfer factors of the level at height zl above still water (a level above 1e-6 is taken at
// the still-water level): H, V of the velocities and HA, VA of the accelerations, as they scale
// the elevation amplitude (a generated sea enters them squared into the densities, so their
// magnitudes count), lines 1 .. M_kin; from `from` on only, the lines below keep what they held.
// Factors without MacCamy-Fuchs correction are kept for the next call at the same level.
void transfer_factors(float zl, float d, int mkin, int from = 0) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    const float ze = zl > 1e-6f ? 0.0f : zl;
    const bool mf = MACCAMY_FUCHS_SWITCH.SWITCH != 0;
    const float cm = MACCAMY_FUCHS_SWITCH.CM > 0.0f ? MACCAMY_FUCHS_SWITCH.CM : 2.0f;
    const float* k = a.WAVE_NUMBERS.data();
    const float* kd = a.WAVE_NUMBER_DEPTHS.data();
    const float* om = a.SPECTRUM_FREQUENCIES.data();
    const float* F = mf ? a.MACCAMY_FUCHS_COLUMN.data() : nullptr;
    const float* inverse_sinh = w.inverse_sinh.data();
    float* H = w.H.data();
    float* V = w.V.data();
    float* HA = w.HA.data();
    float* VA = w.VA.data();
    // Exponents: k z in deep water (the form exp(k z)), k (z + d) otherwise; an exponent below
    // -87 (a factor that is not a normal single-precision number) gives the factor 0.
    if (!mf && w.tf_valid && w.tf_ze == ze && w.tf_d == d && w.tf_mkin == mkin && w.tf_from <= from) return;
    from = std::clamp(from, 0, std::max(mkin, 0));
    // The lines from `from` on, with the deep-water boundary counted from there (lines in any
    // order stay so).
    const int deep_from = w.deep_from > mkin ? mkin - from + 1 : std::max(w.deep_from - from, 0);
    velocity_factors(om + from, k + from, kd + from, inverse_sinh + from, ze, d, !measured, mkin - from, deep_from,
                     H + from, V + from, HA + from, VA + from);
    if (mf)
        for (int j = from; j < mkin; ++j) HA[j] *= measured ? F[j] / cm : std::sqrt(F[j]) / cm;
    w.tf_valid = !mf;
    w.tf_ze = ze;
    w.tf_d = d;
    w.tf_mkin = mkin;
    w.tf_from = from;
}

// The number of contributions of the spectra in `spectra` (bit s - 1 for spectrum s), and the
// last of them in `only`.
std::size_t contributions_in_pass(unsigned spectra, std::size_t& only) {
    const Work& w = work();
    std::size_t in_pass = 0;
    for (std::size_t c = 0; c < w.contributions.size(); ++c)
        if ((spectra & (1u << (w.contributions[c].spectrum - 1))) != 0) {
            ++in_pass;
            only = c;
        }
    return in_pass;
}

// Line coefficients of the six kinematic channels over the contributions of the spectra in
// `spectra` (bit s - 1 for spectrum s), from the transfer factors in work. With one contribution
// the horizontal components are one series along its direction: C2 and C5 then hold that series'
// coefficients and the function returns the direction's global components (cx, cy), which
// synthesise_level applies to the series; otherwise it returns nothing.
std::optional<std::array<float, 2>> level_coefficients(unsigned spectra, int NF, int mkin) {
    Work& w = work();
    std::size_t only = 0;
    const std::size_t in_pass = contributions_in_pass(spectra, only);
    const bool single = in_pass == 1;
    cf* C2 = w.level.C[0].get();
    cf* C3 = w.level.C[1].get();
    cf* C4 = w.level.C[2].get();
    cf* C5 = w.level.C[3].get();
    cf* C6 = w.level.C[4].get();
    cf* C7 = w.level.C[5].get();
    const float* H = w.H.data();
    const float* V = w.V.data();
    const float* HA = w.HA.data();
    const float* VA = w.VA.data();
    const int interior_end = std::min(mkin, NF - 1);
    if (single) {
        // One contribution: its coefficients are set at once, and only the four channels that
        // are synthesised (the horizontal ones along its direction).
        for (cf* C : {C2, C4, C5, C7}) std::fill(C + std::max(interior_end, 1), C + NF, cf(0.0f, 0.0f));
        const cf* Z = w.Z.data() + only * static_cast<std::size_t>(NF);
        set_interior_lines(Z, H, V, HA, VA, 1, interior_end, C2, C4, C5, C7);
        for (int j : {0, NF - 1}) {   // the end lines keep phase 0
            const bool in_use = j < mkin;
            const cf z = in_use ? Z[j] : cf(0.0f, 0.0f);
            C2[j] = in_use ? z * H[j] : z;
            C4[j] = in_use ? z * V[j] : z;
            C5[j] = in_use ? z * HA[j] : z;
            C7[j] = in_use ? z * VA[j] : z;
        }
        return std::array<float, 2>{w.contributions[only].cx, w.contributions[only].cy};
    }
    // Several contributions: per line the sums of the phase factors, plain and times the x and y
    // components of their directions, then the six channels from the sums (phase shifts on the
    // interior lines only).
    const auto nf = static_cast<std::size_t>(NF);
    w.sums.assign(3 * nf, cf(0.0f, 0.0f));
    cf* S = w.sums.data();
    cf* Sx = S + nf;
    cf* Sy = Sx + nf;
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        const Contribution& con = w.contributions[c];
        if ((spectra & (1u << (con.spectrum - 1))) == 0) continue;
        accumulate_sums(w.Z.data() + c * nf, con.cx, con.cy, mkin, S, Sx, Sy);
    }
    for (auto& c : w.level.C) std::fill(c.get() + std::max(interior_end, 1), c.get() + NF, cf(0.0f, 0.0f));
    channels_from_sums(S, Sx, Sy, H, V, HA, VA, 1, interior_end, C2, C3, C4, C5, C6, C7);
    for (int j : {0, NF - 1}) {   // the end lines keep phase 0
        if (j >= mkin) {
            for (auto& c : w.level.C) c.get()[j] = cf(0.0f, 0.0f);
            continue;
        }
        C2[j] = Sx[j] * H[j];
        C3[j] = Sy[j] * H[j];
        C4[j] = S[j] * V[j];
        C5[j] = Sx[j] * HA[j];
        C6[j] = Sy[j] * HA[j];
        C7[j] = S[j] * VA[j];
    }
    return std::nullopt;
}

// The six kinematic channels of the coefficients in work into dest + c m, c = 0 .. 5. With a
// series along one direction, its global x and y components are written from the transform's
// output at once.
void synthesise_level(const std::optional<std::array<float, 2>>& along, float* dest, std::size_t m) {
    Work& w = work();
    for (std::size_t c = 0; c < 6; ++c) {
        if (along && (c == 1 || c == 4)) continue;   // made from the series along the direction
        if (!along || (c != 0 && c != 3)) {
            synthesise(w.level.C[c].get(), dest + c * m);
            continue;
        }
        const auto [cx, cy] = *along;
        inverse_real(w.level.C[c].get());
        const float* o = w.out.get();
        float* x = dest + c * m;
        float* y = x + m;
        for (int i = 0; i < w.N; ++i) {
            y[i] = cy * o[i];
            x[i] = cx * o[i];
        }
        x[w.N] = x[0];
        y[w.N] = y[0];
    }
}

// Line coefficients of the elevation over the contributions of `spectra`, lines 1 .. M_eta.
void elevation_coefficients(unsigned spectra, int NF, int meta) {
    Work& w = work();
    cf* X = w.eta_coefficients.get();
    std::fill(X, X + NF, cf(0.0f, 0.0f));
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        if ((spectra & (1u << (w.contributions[c].spectrum - 1))) == 0) continue;
        const cf* Z = w.Z.data() + c * static_cast<std::size_t>(NF);
        for (int j = 0; j < meta; ++j) X[j] += Z[j];
    }
}

// Interpolation weights of the three levels at stretched height zs.
std::array<float, 3> level_weights(float zs, float z1, float z2, float z3, float h) {
    if (zs >= 0.0f) return {0.0f, 0.0f, 1.0f};
    const float r = (zs - z1) / (z3 - z1);
    if (r > 0.0f && r < 1.0f) {
        const int L = 1 + static_cast<int>(2.0f * r);
        const float f = (zs - (L == 1 ? z1 : z2)) / h;
        return L == 1 ? std::array<float, 3>{1.0f - f, f, 0.0f} : std::array<float, 3>{0.0f, 1.0f - f, f};
    }
    if (r == 0.0f) return {1.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

// The three stretching levels from the total elevation series (N + 1 samples): z1, z2, z3, h.
std::array<float, 4> stretching_levels(const float* eta, int samples, float d, float zl, float* zs) {
    float eta_min = 1e6f, eta_max = -1e6f;
    int i_min = 0, i_max = 0;
    for (int i = 0; i < samples; ++i) {
        if (eta[i] < eta_min) {
            eta_min = eta[i];
            i_min = i;
        }
        if (eta[i] > eta_max) {
            eta_max = eta[i];
            i_max = i;
        }
    }
    const auto stretched = [&](float e) { return d * (zl - e) / (d + e); };
    for (int i = 0; i < samples; ++i) zs[i] = stretched(eta[i]);
    const float z1 = stretched(eta[i_max]);
    const float z3s = std::min(0.0f, stretched(eta[i_min]));
    const float h = (z3s - z1) / 2.0f;
    return {z1, z1 + h, z1 + 2.0f * h, h};
}

// Which spectra each pass covers: the first pass, and the second (0: none). w is the option of
// the constrained wave (0 without one), m the number of spectra.
std::array<unsigned, 2> spectrum_passes(int w, int m, bool reference) {
    const unsigned all = m >= 2 ? 3u : 1u;
    const bool first_only = m > 1 && (w >= 2 || ((w == 1 || w == 2) && reference));
    if (!first_only) return {all, 0u};
    return {1u, reference ? 0u : 2u};
}

// Option of the constrained wave (0 without one).
int constrained_wave_option() { return std::max(CONSTRAINED_WAVE_SETTINGS.OPT, 0); }

// Embeds the constrained wave in the series of the point (x, y, z from the sea bed) when it is
// active: the direction of spectrum 1 becomes the constrained-wave direction, the windows decide
// whether the NewWave or the stream-function routine runs. status 0, or the embedding's failure.
int embed_constrained_wave(float x, float y, float z, float d, int samples, std::span<float> series) {
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    if (cw.ACTIVE == 0 || cw.OPT <= 0) return 0;
    cw.DIRECTION = IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION;
    const float b = cw.DIRECTION * 0.017453292f;
    const float xr = x * std::cos(b) + y * std::sin(b);
    int nw1 = 0, nw2 = 0, sf1 = 0, sf2 = 0;
    CONSTRAINED_WAVE_WINDOW(xr, nw1, nw2, sf1, sf2);
    const std::array<float, 3> point{x, y, z - d};
    const std::span<const float> t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    int status = 0;
    if (cw.NUMBER_OF_CONSTRAINTS == 2 && nw1 >= 1) INSERT_NEWWAVE(1, samples, point, t, series, 0, status);
    if (cw.NUMBER_OF_CONSTRAINTS == 3 && (nw1 >= 1 || sf1 >= 1))
        INSERT_CONSTRAINED_SF(1, samples, point, t, series, 0, status);
    return status;
}

void scale_horizontal(float* ch2, float* ch3, float* ch5, float* ch6, std::size_t m) {
    const float f = SEASTS(SEASTS_KIN_REDUCTION);
    if (!(f > 0.0f)) return;
    for (float* c : {ch2, ch3, ch5, ch6})
        for (std::size_t i = 0; i < m; ++i) c[i] *= f;
}

// Per sample the interpolation between the stretching levels, the weights of level_weights
// computed for every sample and selected, so that the loop vectorises (flags as 0.0 or 1.0,
// levels as 0.0, 1.0 or 2.0): one level exactly (copy 1, level la), or wa times level la plus wb
// times level lb.
__attribute__((target_clones("avx2", "default"))) void level_weight_table(
    const float* __restrict zsv, int m, float z1, float z2, float z3, float h, float* __restrict wa,
    float* __restrict wb, float* __restrict la, float* __restrict lb, float* __restrict copy) {
    for (int i = 0; i < m; ++i) {
        const float zs = zsv[i];
        const float r = (zs - z1) / (z3 - z1);
        const float inside = (r > 0.0f ? 1.0f : 0.0f) * (r < 1.0f ? 1.0f : 0.0f);
        const float first = 2.0f * r < 1.0f ? 1.0f : 0.0f;   // level 1 + int(2 r) is 1
        const float base = first == 1.0f ? z1 : z2;
        const float f = (zs - base) / h;
        const float below = zs < 0.0f ? 1.0f : 0.0f;
        const float lower = below * inside;
        const float at_z1 = below * (1.0f - inside) * (r == 0.0f ? 1.0f : 0.0f);
        // The weights (w0, w1, w2) of level_weights.
        const float one_minus_f = 1.0f - f;
        const float w0 = lower == 1.0f ? (first == 1.0f ? one_minus_f : 0.0f) : at_z1;
        const float w1 = lower == 1.0f ? (first == 1.0f ? f : one_minus_f) : 0.0f;
        const float w2 = lower == 1.0f ? (first == 1.0f ? 0.0f : f) : 1.0f - at_z1;
        const float top = (w2 == 1.0f ? 1.0f : 0.0f) * (w0 == 0.0f ? 1.0f : 0.0f) * (w1 == 0.0f ? 1.0f : 0.0f);
        const float bottom = (1.0f - top) * (w0 == 1.0f ? 1.0f : 0.0f) * (w1 == 0.0f ? 1.0f : 0.0f);
        const float pair12 = (1.0f - top) * (1.0f - bottom) * (w2 == 0.0f ? 1.0f : 0.0f);
        const float exact = top + bottom;
        copy[i] = exact;
        la[i] = top == 1.0f ? 2.0f : (bottom + pair12 == 1.0f ? 0.0f : 1.0f);
        lb[i] = top == 1.0f ? 2.0f : (bottom == 1.0f ? 0.0f : (pair12 == 1.0f ? 1.0f : 2.0f));
        wa[i] = exact == 1.0f ? 1.0f : (pair12 == 1.0f ? w0 : w1);
        wb[i] = exact == 1.0f ? 0.0f : (pair12 == 1.0f ? w1 : w2);
    }
}

// One channel at the stretched heights from its three levels l1, l2, l3 times the factor f (the
// direction component of a series along it, 1 otherwise): per sample one level exactly or the
// interpolation between two, as level_weight_table gives them.
__attribute__((target_clones("avx2", "default"))) void blend_levels(
    const float* __restrict l1, const float* __restrict l2, const float* __restrict l3, std::size_t m,
    const float* __restrict la, const float* __restrict lb, const float* __restrict wa, const float* __restrict wb,
    const float* __restrict copy, float f, float* __restrict o) {
    for (std::size_t i = 0; i < m; ++i) {
        const float v1 = f * l1[i], v2 = f * l2[i], v3 = f * l3[i];
        const float a = la[i] == 0.0f ? v1 : (la[i] == 1.0f ? v2 : v3);
        const float b = lb[i] == 1.0f ? v2 : v3;
        const float mixed = wa[i] * a + wb[i] * b;
        o[i] = copy[i] != 0.0f ? a : mixed;
    }
}

// The six kinematic channels at the stretched heights of the samples from the three levels in
// work: per sample one level exactly, or the linear interpolation between two.
void interpolate_levels(const std::array<float, 4>& lv, std::size_t m, float* dest) {
    Work& w = work();
    float* wa = w.wa.data();
    float* wb = w.wb.data();
    float* la = w.la.data();
    float* lb = w.lb.data();
    float* copy = w.copy.data();
    level_weight_table(w.zs.data(), static_cast<int>(m), lv[0], lv[1], lv[2], lv[3], wa, wb, la, lb, copy);
    for (std::size_t c = 0; c < 6; ++c) {
        const float* l1 = w.levels.data() + c * m;   // channel c at the three levels
        blend_levels(l1, l1 + 6 * m, l1 + 12 * m, m, la, lb, wa, wb, copy, 1.0f, dest + c * m);
    }
}

// Line coefficients of one synthesised channel of a single contribution, interior lines first
// .. end - 1: k 0 the velocity along the direction (z F), 1 the vertical velocity (i z F), 2 the
// acceleration along the direction (i (z F)), 3 the vertical acceleration (-z F).
__attribute__((target_clones("avx2", "default"))) void channel_lines(int k, const cf* __restrict Z,
                                                                     const float* __restrict F, int first, int end,
                                                                     cf* __restrict C) {
    switch (k) {
        case 0:
            for (int j = first; j < end; ++j) C[j] = Z[j] * F[j];
            break;
        case 1:
            for (int j = first; j < end; ++j) C[j] = cf(-Z[j].imag(), Z[j].real()) * F[j];
            break;
        case 2:
            for (int j = first; j < end; ++j) {
                const cf g0 = Z[j] * F[j];
                C[j] = cf(-g0.imag(), g0.real());
            }
            break;
        default:
            for (int j = first; j < end; ++j) C[j] = -Z[j] * F[j];
            break;
    }
}

// Wheeler stretching of a sea of one direction, channel by channel: the channel at the three
// levels (one transform each, kept in the cache) and at once its interpolation at the stretched
// heights, with the same arithmetic as the level-by-level way (interpolate_levels). False, and
// nothing done, when the pass has more than one contribution.
bool stretch_single_direction(unsigned spectra, const std::array<float, 4>& lv, float d, int NF, int mkin, float* dest,
                              std::size_t m) {
    Work& w = work();
    std::size_t only = 0;
    const std::size_t in_pass = contributions_in_pass(spectra, only);
    if (in_pass != 1) return false;
    const auto nf = static_cast<std::size_t>(NF);
    for (int L = 0; L < 3; ++L) {
        transfer_factors(lv[static_cast<std::size_t>(L)], d, mkin);
        float* f = w.level_factors.data() + static_cast<std::size_t>(L) * 4 * nf;
        std::copy(w.H.begin(), w.H.begin() + NF, f);
        std::copy(w.V.begin(), w.V.begin() + NF, f + nf);
        std::copy(w.HA.begin(), w.HA.begin() + NF, f + 2 * nf);
        std::copy(w.VA.begin(), w.VA.begin() + NF, f + 3 * nf);
    }
    float* wa = w.wa.data();
    float* wb = w.wb.data();
    float* la = w.la.data();
    float* lb = w.lb.data();
    float* copy = w.copy.data();
    level_weight_table(w.zs.data(), static_cast<int>(m), lv[0], lv[1], lv[2], lv[3], wa, wb, la, lb, copy);

    const cf* Z = w.Z.data() + only * nf;
    const float cx = w.contributions[only].cx, cy = w.contributions[only].cy;
    const int interior_end = std::min(mkin, NF - 1);
    cf* C = w.level.C[0].get();
    // The four synthesised channels: velocity along the direction (output channels 2 and 3),
    // vertical velocity (4), acceleration along the direction (5 and 6), vertical acceleration (7).
    for (int k = 0; k < 4; ++k) {
        for (int L = 0; L < 3; ++L) {
            const float* F = w.level_factors.data() + (static_cast<std::size_t>(L) * 4 + static_cast<std::size_t>(k)) * nf;
            std::fill(C + std::max(interior_end, 1), C + NF, cf(0.0f, 0.0f));
            channel_lines(k, Z, F, 1, interior_end, C);
            for (int j : {0, NF - 1}) {   // the end lines keep phase 0
                const bool in_use = j < mkin;
                const cf z = in_use ? Z[j] : cf(0.0f, 0.0f);
                C[j] = in_use ? z * F[j] : z;
            }
            inverse_real(C);
            float* sL = w.scratch.data() + static_cast<std::size_t>(L) * m;
            std::copy(w.out.get(), w.out.get() + w.N, sL);
            sL[w.N] = sL[0];
        }
        const float* s1 = w.scratch.data();
        const float* s2 = s1 + m;
        const float* s3 = s2 + m;
        const bool along = k == 0 || k == 2;
        float* o = dest + static_cast<std::size_t>(k == 0 ? 0 : (k == 1 ? 2 : (k == 2 ? 3 : 5))) * m;
        if (along) {
            blend_levels(s1, s2, s3, m, la, lb, wa, wb, copy, cx, o);
            blend_levels(s1, s2, s3, m, la, lb, wa, wb, copy, cy, o + m);
        } else {
            blend_levels(s1, s2, s3, m, la, lb, wa, wb, copy, 1.0f, o);
        }
    }
    return true;
}

// What both entries prepare for a point: the depth factors, the phase factors and, with Wheeler
// stretching, the total elevation, the stretched heights (in work) and the three levels.
struct PointSetup {
    float d = 0.0f;              // water depth
    int meta = 0;                // lines of the elevation
    int mkin = 0;                // lines of the kinematics
    bool wheeler = false;        // stretching applies
    float zl = 0.0f;             // height of the point above still water
    std::array<float, 4> lv{};   // z1, z2, z3 and the half spacing h of the stretching levels
};

PointSetup prepare_point(float x, float y, float z, int ndir, std::span<const float> offsets, int NF, float dw,
                         bool kinematics, bool band_only) {
    Work& w = work();
    PointSetup p;
    p.d = WATER_DEPTH_STATE.DEPTH;
    p.meta = line_count(NF);
    p.mkin = line_count(NF);
    depth_factors(p.d, NF);
    p.wheeler = kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0;
    // The elevation series of the stretching is made from every line.
    phase_factors(x, y, ndir, offsets, NF, dw, band_only && !p.wheeler);
    p.zl = z - p.d;
    if (p.wheeler) {
        // The elevation series of the point is kept while the point and the sea stay (the
        // single-instant entry is asked at one point for several levels).
        if (!w.eta_held || w.eta_meta != p.meta) {
            elevation_coefficients(3u, NF, p.meta);
            synthesise(w.eta_coefficients.get(), w.eta.data());
            w.eta_held = !w.synthesis_failed;
            w.eta_meta = p.meta;
        }
        p.lv = stretching_levels(w.eta.data(), w.N + 1, p.d, p.zl, w.zs.data());
    }
    return p;
}

}  // namespace

void IRREGULAR_KINEMATICS_FFT(const float& x, const float& y, const float& z, const int& ndir,
                              std::span<const float> offsets, const int& NF, const int& n, const int& N,
                              const float& dw, std::span<float> series, int& status) {
    status = 0;
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    const long samples = static_cast<long>(N) + 1;
    if (!sea_fits(ndir, offsets, NF, n, N, series.size(), (kinematics ? 7 : 1) * samples)) {
        status = -1;
        return;
    }
    const bool stretching = kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0;
    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    if (!ensure_work(N, NF, false, stretching, passes[1] != 0)) {
        status = -1;
        return;
    }
    Work& w = work();
    w.synthesis_failed = false;
    const auto m = static_cast<std::size_t>(samples);
    // (The first pass writes every sample of every channel asked for.)
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, kinematics, false);
    const float d = p.d, zl = p.zl;
    const int meta = p.meta, mkin = p.mkin;
    const bool wheeler = p.wheeler;
    const std::array<float, 4>& lv = p.lv;

    for (int p = 0; p < 2; ++p) {
        const unsigned spectra = passes[static_cast<std::size_t>(p)];
        if (spectra == 0) continue;
        float* out = p == 0 ? series.data() : w.pass.data();
        if (wheeler && (spectra | (IRREGULAR_SEA_DATA.NSPEC >= 2 ? 0u : 2u)) == 3u) {
            // The total elevation of the stretching is this pass's elevation.
            std::copy(w.eta.begin(), w.eta.end(), out);
        } else {
            elevation_coefficients(spectra, NF, meta);
            synthesise(w.eta_coefficients.get(), out);
        }
        if (w.synthesis_failed) {
            status = -1;
            return;
        }
        if (!kinematics) {
            if (p == 0 && embed_constrained_wave(x, y, z, d, static_cast<int>(samples), series) != 0) {
                status = -1;
                return;
            }
            if (p == 1)
                for (std::size_t i = 0; i < m; ++i) series[i] += out[i];
            continue;
        }
        if (!wheeler) {
            transfer_factors(zl, d, mkin);
            synthesise_level(level_coefficients(spectra, NF, mkin), out + m, m);
        } else if (!stretch_single_direction(spectra, lv, d, NF, mkin, out + m, m)) {
            for (int L = 0; L < 3; ++L) {
                transfer_factors(lv[static_cast<std::size_t>(L)], d, mkin);
                synthesise_level(level_coefficients(spectra, NF, mkin), w.levels.data() + static_cast<std::size_t>(L) * 6 * m, m);
            }
            interpolate_levels(lv, m, out + m);
        }
        if (w.synthesis_failed) {
            status = -1;
            return;
        }
        scale_horizontal(out + m, out + 2 * m, out + 4 * m, out + 5 * m, m);
        if (p == 0 && embed_constrained_wave(x, y, z, d, static_cast<int>(samples), series) != 0) {
            status = -1;
            return;
        }
        if (p == 1)
            for (std::size_t i = 0; i < 7 * m; ++i) series[i] += out[i];
    }
}

void IRREGULAR_KINEMATICS_FFT_AT(const float& x, const float& y, const float& z, const int& ndir,
                                 std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                 const float& dw, const int& k, std::span<float> values, int& status) {
    status = 0;
    if (!sea_fits(ndir, offsets, NF, n, N, values.size(), 14)) {
        status = -1;
        return;
    }
    if (k < 1 || k > N) {
        report_table_limit("KINEMATICS SERIES", N, k);
        status = -1;
        return;
    }
    if (CONSTRAINED_WAVE_SETTINGS.ACTIVE != 0 && CONSTRAINED_WAVE_SETTINGS.OPT > 0) {
        // The embedding works on the whole series: the two samples are taken from it.
        const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
        const auto m = static_cast<std::size_t>(N) + 1;
        std::vector<float> whole((kinematics ? 7 : 1) * m);
        IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, offsets, NF, n, N, dw, whole, status);
        if (status != 0) return;
        std::fill(values.begin(), values.begin() + 14, 0.0f);
        for (std::size_t c = 0; c < (kinematics ? 7u : 1u); ++c)
            for (std::size_t j = 0; j < 2; ++j) values[2 * c + j] = whole[static_cast<std::size_t>(k - 1) + j + c * m];
        return;
    }
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    if (!ensure_work(N, NF, true, kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0, false)) {
        status = -1;
        return;
    }
    Work& w = work();
    std::fill(values.begin(), values.begin() + 14, 0.0f);
    w.synthesis_failed = false;
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, kinematics, true);
    if (w.synthesis_failed) {
        status = -1;
        return;
    }
    const float d = p.d, zl = p.zl;
    const int meta = p.meta, mkin = p.mkin;
    const bool wheeler = p.wheeler;
    const std::array<float, 4>& lv = p.lv;
    const std::array<float, 2> zs =
        wheeler ? std::array<float, 2>{w.zs[static_cast<std::size_t>(k - 1)], w.zs[static_cast<std::size_t>(k)]}
                : std::array<float, 2>{};
    const float f = SEASTS(SEASTS_KIN_REDUCTION);
    // The time factors are kept while the sample stays (a crossing search asks for one instant at
    // several points); those of the next sample take over the later one's.
    const bool pair = FFT_KINEMATICS_SWITCHES.SAMPLE_ONLY == 0;
    if (w.time_k[0] != k && w.time_k[1] == k) {
        std::swap(w.Tr[0], w.Tr[1]);
        std::swap(w.Ti[0], w.Ti[1]);
        std::swap(w.time_k[0], w.time_k[1]);
    }
    for (int m = 0; m < (pair ? 2 : 1); ++m) {
        const auto u = static_cast<std::size_t>(m);
        if (w.time_k[u] == k + m) continue;
        time_factors(k + m, w.Tr[u].data(), w.Ti[u].data());
        w.time_k[u] = k + m;
    }
    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    for (unsigned spectra : passes) {
        if (spectra == 0) continue;
        const auto in_pass = [&](std::size_t c) { return (spectra & (1u << (w.contributions[c].spectrum - 1))) != 0; };
        // The elevation comes with the kinematics of the first level when they cover the same lines.
        const bool separate_elevation = !kinematics || meta != mkin;
        if (separate_elevation) {
            for (std::size_t c = 0; c < w.contributions.size(); ++c) {
                if (!in_pass(c)) continue;
                const std::array<float, 2> e = elevation_at(w.Z.data() + c * static_cast<std::size_t>(NF), meta, pair);
                values[0] += e[0];
                values[1] += e[1];
            }
        }
        if (!kinematics) continue;
        std::array<std::array<float, 12>, 3> level{};   // level, (channel 2..7) x sample
        const int nlev = wheeler ? 3 : 1;
        for (int L = 0; L < nlev; ++L) {
            transfer_factors(wheeler ? lv[static_cast<std::size_t>(L)] : zl, d, mkin, band_of(1, NF)[0]);
            std::array<float, 12>& out = level[static_cast<std::size_t>(L)];
            for (std::size_t c = 0; c < w.contributions.size(); ++c) {
                if (!in_pass(c)) continue;
                const Contribution& con = w.contributions[c];
                const std::array<float, 10> all = kinematics_at(w.Z.data() + c * static_cast<std::size_t>(NF), mkin, NF, pair);
                for (int m = 0; m < 2; ++m) {
                    const float* q = all.data() + 5 * m;
                    if (L == 0 && !separate_elevation) values[static_cast<std::size_t>(m)] += q[0];
                    out[static_cast<std::size_t>(0 + m)] += con.cx * q[1];
                    out[static_cast<std::size_t>(2 + m)] += con.cy * q[1];
                    out[static_cast<std::size_t>(4 + m)] += q[2];
                    out[static_cast<std::size_t>(6 + m)] += con.cx * q[3];
                    out[static_cast<std::size_t>(8 + m)] += con.cy * q[3];
                    out[static_cast<std::size_t>(10 + m)] += q[4];
                }
            }
        }
        for (int c = 0; c < 6; ++c) {
            for (int m = 0; m < 2; ++m) {
                const auto idx = static_cast<std::size_t>(2 * c + m);
                float value = level[0][idx];
                if (wheeler) {
                    const std::array<float, 3> wt = level_weights(zs[static_cast<std::size_t>(m)], lv[0], lv[1], lv[2], lv[3]);
                    value = wt[0] * level[0][idx] + wt[1] * level[1][idx] + wt[2] * level[2][idx];
                }
                const bool horizontal = c == 0 || c == 1 || c == 3 || c == 4;
                if (horizontal && f > 0.0f) value *= f;
                values[static_cast<std::size_t>(2 * (c + 1) + m)] += value;
            }
        }
    }
}

}  // namespace tuvel
