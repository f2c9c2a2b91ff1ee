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

// Eight single-precision lanes (GCC's generic vectors: one 256-bit register where there is one,
// the same arithmetic lane by lane everywhere).
typedef float Lanes __attribute__((vector_size(32)));

// (Values in and out through references: a vector returned by value would change the calling
// convention between the variants of a routine.)
[[gnu::always_inline]] inline void load_lanes(const float* p, Lanes& v) { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void store_lanes(const Lanes& v, float* p) { std::memcpy(p, &v, sizeof v); }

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

// From this many points the complex inverse transform of the series is split into eight
// transforms of an eighth of the points, taking every eighth point, and a radix-8 pass that joins
// them (see join_eighths). The library plans its transforms here without measuring them, so that
// a run's series are the same from run to run; so planned, a single transform of 2^14 points or
// more works beyond the processor's cache and takes about twice as long per point as eight
// transforms of an eighth and the pass that joins them. Shorter series keep the single transform.
constexpr int SPLIT_TRANSFORM_FROM = 1 << 14;
// The eight transforms and the rows of their twiddle factors lie this many complex values (one
// cache line) more apart than their length: rows a power of two apart would all fall in the same
// sets of the processor's first-level cache, which the joining pass reads together.
constexpr int EIGHTH_PAD = 8;

struct Work {
    int N = 0;
    int NF = 0;
    fftwf_plan plan = nullptr;              // complex inverse transform of N/2 points, or ...
    fftwf_plan eighths_plan = nullptr;      // ... its eight transforms of N/16 points
    std::size_t in_row = 0;                 // with them: the input's rows (0: one array)
    std::unique_ptr<cf, FftwFree> in;       // the transform's input
    std::vector<cf> twiddle;                // e^(2 pi i k / N), k = 0 .. N/4 (see half_pairs)
    std::unique_ptr<float, FftwFree> out;
    std::unique_ptr<cf, FftwFree> eighths;  // the eight transforms, N/16 each, rows N/16 + EIGHTH_PAD apart
    std::vector<cf> eighth_twiddle;         // e^(2 pi i r k / (N/2)), r = 1 .. 7, k = 0 .. N/16 - 1, in rows as eighths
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
    bool eta_held = false;                     // eta is the elevation at (eta_x, eta_y) ...
    int eta_meta = 0;                          // ... over this many lines
    float eta_x = 0.0f, eta_y = 0.0f;
    std::vector<float> pass;                   // 7 x (N + 1): contribution of a second pass
    bool synthesis_failed = false;             // the own transform failed during this call
    std::vector<cf> roots;                     // e^(2 pi i m / N), m = 0 .. N - 1
    std::array<std::vector<float>, 2> Tr, Ti;  // time factors of the two samples, NF each
    std::array<int, 2> time_k{};               // the samples they hold (0: none)
    // Time factors of an instant between two samples, (1 - f) T(k) + f T(k + 1), kept while the
    // instant stays (blend_k 0: none), and those of one stretching level, NF each.
    std::vector<float> Br, Bi, Lr, Li;
    int blend_k = 0;
    float blend_f = 0.0f;
    // Per-line sums of the phase factors over the contributions of an instant (plain, times the x
    // and the y components of their directions), made at (combined_x, combined_y) for the spectra
    // in combined_spectra and the sea combined_sea (see combined_phase_sums).
    std::vector<float> combined;               // 6 x NF: the three sums' real and imaginary parts
    std::vector<float> base_re, base_im;       // the factors of base as real and imaginary parts
    // The contributions of an instant: distance factors, bases and direction components.
    std::vector<float> instant_xi, instant_cx, instant_cy;
    std::vector<const float*> instant_re, instant_im, block_re, block_im;
    long sea_generation = 0;                   // counts the seas taken
    bool combined_valid = false;
    float combined_x = 0.0f, combined_y = 0.0f;
    unsigned combined_spectra = 0;
    long combined_sea = -1;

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
    // The elevation of the last instant asked for without kinematics, and where and when: a
    // crossing search asks for it at its last trial point, whose kinematics come next.
    struct LastElevation {
        bool valid = false;
        float x = 0.0f, y = 0.0f, f = 0.0f;
        int k = 0, N = 0, meta = 0;
        unsigned spectra = 0;
        long sea = 0;
        float eta = 0.0f;
    } last_elevation;
    // The factors of the still-water level (lines still_from .. still_mkin - 1, depth still_d) kept
    // apart for single instants, which take them at every crossing point above still water.
    std::vector<float> still_H, still_V, still_HA, still_VA;
    bool still_valid = false;
    float still_d = 0.0f;
    int still_from = 0, still_mkin = 0;
    float tf_ze = 0.0f, tf_d = 0.0f;
    int tf_from = 0, tf_mkin = 0;
    // The channel coefficients of a single contribution are not stored: each transform makes its
    // channel's from the contribution's phase factors (see channel_source), while single_held.
    bool single_held = false;
    std::size_t single_only = 0;
    int single_mkin = 0;

    void drop_plans() {
        if (plan != nullptr) fftwf_destroy_plan(plan);
        if (eighths_plan != nullptr) fftwf_destroy_plan(eighths_plan);
        plan = eighths_plan = nullptr;
    }
    ~Work() { drop_plans(); }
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
            w.drop_plans();
            w.N = 0;
            const std::size_t lines = sizeof(cf) * static_cast<std::size_t>(N / 2 + 1);
            // (Split, the input is eight rows of N/16 points and the pad.)
            const bool split = N / 2 >= SPLIT_TRANSFORM_FROM;
            const std::size_t in_bytes =
                split ? sizeof(cf) * 8 * static_cast<std::size_t>(N / 16 + EIGHTH_PAD) : lines;
            w.in.reset(static_cast<cf*>(fftwf_malloc(in_bytes)));
            w.in_row = 0;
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
            const int h = N / 2;
            if (split) {
                // Transform r (r = 0 .. 7) takes the points r, r + 8, r + 16, ... of the series'
                // coefficients, row r of the input.
                const int eighth = h / 8, row = eighth + EIGHTH_PAD;
                w.eighths.reset(static_cast<cf*>(fftwf_malloc(sizeof(cf) * 8 * static_cast<std::size_t>(row))));
                w.eighth_twiddle.resize(static_cast<std::size_t>(7 * row));
                if (!w.eighths) throw std::bad_alloc();
                w.eighths_plan = fftwf_plan_many_dft(1, &eighth, 8, reinterpret_cast<fftwf_complex*>(w.in.get()),
                                                     nullptr, 1, row, reinterpret_cast<fftwf_complex*>(w.eighths.get()),
                                                     nullptr, 1, row, FFTW_BACKWARD, FFTW_ESTIMATE);
                if (w.eighths_plan == nullptr) throw std::bad_alloc();
                w.in_row = static_cast<std::size_t>(row);
                const double turn = 6.283185307179586 / h;
                for (int r = 1; r < 8; ++r)
                    for (int k = 0; k < eighth; ++k)
                        w.eighth_twiddle[static_cast<std::size_t>((r - 1) * row + k)] =
                            cf(static_cast<float>(std::cos(turn * r * k)), static_cast<float>(std::sin(turn * r * k)));
            } else {
                w.eighths.reset();
                w.eighth_twiddle.clear();
                w.plan = fftwf_plan_dft_1d(h, reinterpret_cast<fftwf_complex*>(w.in.get()),
                                           reinterpret_cast<fftwf_complex*>(w.out.get()), FFTW_BACKWARD, FFTW_ESTIMATE);
                if (w.plan == nullptr) throw std::bad_alloc();
            }
            w.twiddle.resize(static_cast<std::size_t>(N / 4 + 1));
            const double turn = 6.283185307179586 / N;
            for (int k = 0; k <= N / 4; ++k)
                w.twiddle[static_cast<std::size_t>(k)] =
                    cf(static_cast<float>(std::cos(turn * k)), static_cast<float>(std::sin(turn * k)));
            w.N = N;
            w.roots.clear();
            w.eta_held = false;
        }
        const auto nf = static_cast<std::size_t>(NF);
        const auto m = static_cast<std::size_t>(N + 1);
        w.NF = NF;
        if (w.H.size() != nf) w.tf_valid = w.still_valid = false;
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
        if (roots) {
            if (w.Br.size() != nf || w.time_k[0] == 0) w.blend_k = 0;
            for (std::vector<float>* t : {&w.Br, &w.Bi, &w.Lr, &w.Li}) t->resize(nf);
            if (w.combined.size() != 6 * nf) {
                w.combined.resize(6 * nf);
                w.combined_valid = false;
                w.combined_sea = -1;
            }
        }
        if (roots && w.roots.size() != static_cast<std::size_t>(N)) {
            w.roots.resize(static_cast<std::size_t>(N));
            const double step = 6.283185307179586 / N;
            for (int i = 0; i < N; ++i)
                w.roots[static_cast<std::size_t>(i)] = cf(static_cast<float>(std::cos(step * i)), static_cast<float>(std::sin(step * i)));
        }
    } catch (const std::bad_alloc&) {
        w.drop_plans();
        w.N = 0;
        w.NF = 0;
        w.time_k = {};
        w.blend_k = 0;
        w.eta_held = false;
        allocation_error();
        return false;
    }
    return true;
}


// i b for four complex values b in the lanes (real and imaginary parts in turn).
[[gnu::always_inline]] inline void times_i(const Lanes& b, Lanes& r) {
    r = __builtin_shufflevector(b, b, 1, 0, 3, 2, 5, 4, 7, 6) * Lanes{-1, 1, -1, 1, -1, 1, -1, 1};
}

// a t for four complex values a and t in the lanes.
[[gnu::always_inline]] inline void complex_product(const Lanes& a, const Lanes& t, Lanes& r) {
    const Lanes tr = __builtin_shufflevector(t, t, 0, 0, 2, 2, 4, 4, 6, 6);
    const Lanes ti = __builtin_shufflevector(t, t, 1, 1, 3, 3, 5, 5, 7, 7);
    Lanes ia;
    times_i(a, ia);
    r = a * tr + ia * ti;
}

// The line coefficients of one channel for its transform: stored ones, X, or those of a single
// contribution made as they are read, X_j = u Z_j F_j from its phase factors Z and the channel's
// transfer factors F, turned by u = 1 (kind 0), i (kind 1) or -1 (kind 2) on the interior lines, and
// Z_j F_j on the end lines in use (lines 0 .. mkin - 1; lines from mkin on are 0).
struct ChannelSource {
    const cf* X = nullptr;
    const cf* Z = nullptr;
    const float* F = nullptr;
    int kind = 0;
    int mkin = 0;
    ChannelSource(const cf* stored) : X(stored) {}
    ChannelSource(const cf* z, const float* f, int k, int m) : Z(z), F(f), kind(k), mkin(m) {}
};

// The N/2 complex coefficients whose inverse transform is the real series of the line
// coefficients X (k = 0 .. N/2): Z_k = E_k + i O_k, E_k = X_k + X_(k+N/2), O_k = (X_k -
// X_(k+N/2)) e^(2 pi i k / N), where X_(k+N/2) = conj(X_(N/2-k)); the imaginary parts of the
// zero-frequency and the Nyquist line do not count.
// Made from the real parts x0 and xh of the end lines and the interior lines that line(j, re, im)
// gives (lines(j, v): lines j .. j + 3 as the lanes of v), lines k and h - k (h = N/2) together: as
// e^(2 pi i (h - k) / N) = -conj(e^(2 pi i k / N)), Z_(h-k) = (E_k + Im O_k) + i (Re O_k - Im E_k),
// from one read of each line and the factors t of k = 0 .. h/2. (Rounded to single precision, the
// two sides of that symmetry agree bit for bit on every k of every length up to 2^20 points: the
// pairs give what one line at a time with factors of every k gives.)
// With `row` (not 0) coefficient j goes to place j / 8 of row j % 8, rows `row` apart, as the
// eight transforms of a split transform read them (each its own row, in order, which a transform
// of large N reads much faster than every eighth coefficient of one array).
template <class Line, class Lines>
[[gnu::always_inline]] inline void half_pairs(float x0, float xh, Line line, Lines lines, const float* __restrict t,
                                              int h, std::size_t row, float* __restrict z) {
    // Where coefficient j's real part goes.
    const auto at = [row](int j) {
        const auto u = static_cast<std::size_t>(j);
        return 2 * (row == 0 ? u : (u & 7) * row + (u >> 3));
    };
    // Four coefficients j .. j + 3 from the lanes of v.
    const auto store_four = [&](const Lanes& v, int j) {
        if (row == 0) {
            store_lanes(v, z + 2 * j);
            return;
        }
        float lane[8];
        std::memcpy(lane, &v, sizeof lane);
        for (int q = 0; q < 4; ++q) std::memcpy(z + at(j + q), lane + 2 * q, 2 * sizeof(float));
    };
    z[0] = x0 + xh;   // O_0 = (X_0 - X_N/2) e^0 is real: it goes to the imaginary part
    z[1] = x0 - xh;
    const int m = h / 2;
    int k = 1;
    const Lanes conj{1, -1, 1, -1, 1, -1, 1, -1};
    for (; k + 3 < m; k += 4) {
        Lanes a, c, tk;
        lines(k, a);
        lines(h - k - 3, c);
        load_lanes(t + 2 * k, tk);
        // b_j = conj(X_(h-k-j)), j = 0 .. 3
        const Lanes b = __builtin_shufflevector(c, c, 6, 7, 4, 5, 2, 3, 0, 1) * conj;
        const Lanes e = a + b, d = a - b;
        Lanes o, io;
        complex_product(d, tk, o);   // (Re O, Im O)
        times_i(o, io);              // (-Im O, Re O)
        store_four(e + io, k);
        const Lanes swapped = __builtin_shufflevector(o, o, 1, 0, 3, 2, 5, 4, 7, 6);   // (Im O, Re O)
        const Lanes back = e * conj + swapped;
        store_four(__builtin_shufflevector(back, back, 6, 7, 4, 5, 2, 3, 0, 1), h - k - 3);
    }
    for (; k <= m; ++k) {
        float ar, ai, cr, ci;
        line(k, ar, ai);
        line(h - k, cr, ci);
        const float br = cr, bi = -ci;
        const float er = ar + br, ei = ai + bi;
        const float dr = ar - br, di = ai - bi;
        const float tr = t[2 * k], ti = t[2 * k + 1];
        const float orr = dr * tr - di * ti, oi = dr * ti + di * tr;
        z[at(k)] = er - oi;
        z[at(k) + 1] = ei + orr;
        if (k == m) break;   // (line h/2 is its own partner)
        z[at(h - k)] = er + oi;
        z[at(h - k) + 1] = orr - ei;
    }
}

// half_pairs on stored coefficients X.
__attribute__((target_clones("avx2", "default"))) void half_pairs_stored(const cf* __restrict X,
                                                                        const cf* __restrict tw, int h,
                                                                        std::size_t row, cf* __restrict Z) {
    const float* x = reinterpret_cast<const float*>(X);
    half_pairs(
        x[0], x[2 * h],
        [x](int j, float& re, float& im) {
            re = x[2 * j];
            im = x[2 * j + 1];
        },
        [x](int j, Lanes& v) { load_lanes(x + 2 * j, v); }, reinterpret_cast<const float*>(tw), h, row,
        reinterpret_cast<float*>(Z));
}

typedef float Quad __attribute__((vector_size(16)));

// half_pairs on the coefficients of a single contribution's channel, every interior line in use.
__attribute__((target_clones("avx2", "default"))) void half_pairs_made(const cf* __restrict Zc,
                                                                      const float* __restrict F, int kind,
                                                                      bool first_in_use, bool last_in_use,
                                                                      const cf* __restrict tw, int h,
                                                                      std::size_t row, cf* __restrict Z) {
    const float* z = reinterpret_cast<const float*>(Zc);
    const float* t = reinterpret_cast<const float*>(tw);
    float* out = reinterpret_cast<float*>(Z);
    const float x0 = first_in_use ? z[0] * F[0] : 0.0f, xh = last_in_use ? z[2 * h] * F[h] : 0.0f;
    // The factors of lines j .. j + 3, each twice.
    auto factors = [F](int j, Lanes& f) {
        Quad q;
        std::memcpy(&q, F + j, sizeof q);
        f = __builtin_shufflevector(q, q, 0, 0, 1, 1, 2, 2, 3, 3);
    };
    switch (kind) {
        case 0:
            half_pairs(
                x0, xh, [z, F](int j, float& re, float& im) { re = z[2 * j] * F[j]; im = z[2 * j + 1] * F[j]; },
                [z, factors](int j, Lanes& v) {
                    Lanes a, f;
                    load_lanes(z + 2 * j, a);
                    factors(j, f);
                    v = a * f;
                },
                t, h, row, out);
            break;
        case 1:
            half_pairs(
                x0, xh, [z, F](int j, float& re, float& im) { re = -z[2 * j + 1] * F[j]; im = z[2 * j] * F[j]; },
                [z, factors](int j, Lanes& v) {
                    Lanes a, ia, f;
                    load_lanes(z + 2 * j, a);
                    times_i(a, ia);
                    factors(j, f);
                    v = ia * f;
                },
                t, h, row, out);
            break;
        default:
            half_pairs(
                x0, xh, [z, F](int j, float& re, float& im) { re = -z[2 * j] * F[j]; im = -z[2 * j + 1] * F[j]; },
                [z, factors](int j, Lanes& v) {
                    Lanes a, f;
                    load_lanes(z + 2 * j, a);
                    factors(j, f);
                    v = -a * f;
                },
                t, h, row, out);
            break;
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

// The inverse transform X of n = 8 L points from the inverse transforms Y_r (r = 0 .. 7, in rows of
// L + EIGHTH_PAD points, L of them used) of its points r, r + 8, r + 16, ...: with a_r = Y_r(k)
// e^(2 pi i r k / n) (T holds these factors for r = 1 .. 7, in rows as Y), X(k + q L) = sum over r
// of a_r e^(2 pi i r q / 8), q = 0 .. 7, as three radix-2 stages; here for k = k0 .. k0 + 3 (L is a
// multiple of four).
[[gnu::always_inline]] inline void join_four(const float* __restrict y, const float* __restrict t, std::size_t l,
                                             std::size_t k0, float* __restrict X) {
    const std::size_t row = l + EIGHTH_PAD;
    const float s = 0.70710678118654752f;   // cos(pi/4)
    Lanes a[8];
    load_lanes(y + 2 * k0, a[0]);
    for (std::size_t r = 1; r < 8; ++r) {
        Lanes v, f;
        load_lanes(y + 2 * (r * row + k0), v);
        load_lanes(t + 2 * ((r - 1) * row + k0), f);
        complex_product(v, f, a[r]);
    }
    // Stage one: the pairs r, r + 4; the differences turned by e^(i pi r / 4).
    Lanes b[8];
    for (std::size_t r = 0; r < 4; ++r) {
        b[r] = a[r] + a[r + 4];
        b[r + 4] = a[r] - a[r + 4];
    }
    Lanes turned;
    times_i(b[5], turned);
    b[5] = (b[5] + turned) * s;
    times_i(b[6], turned);
    b[6] = turned;
    times_i(b[7], turned);
    turned = (b[7] + turned) * s;
    times_i(turned, b[7]);
    // Stages two and three: a 4-point transform of each half, the even and the odd outputs.
    for (std::size_t half = 0; half < 2; ++half) {
        const Lanes* p = b + 4 * half;
        const Lanes c0 = p[0] + p[2], c1 = p[0] - p[2], c2 = p[1] + p[3];
        Lanes c3;
        times_i(p[1] - p[3], c3);
        store_lanes(c0 + c2, X + 2 * (k0 + l * half));
        store_lanes(c1 + c3, X + 2 * (k0 + l * (2 + half)));
        store_lanes(c0 - c2, X + 2 * (k0 + l * (4 + half)));
        store_lanes(c1 - c3, X + 2 * (k0 + l * (6 + half)));
    }
}

// The whole transform X (as real and imaginary parts).
__attribute__((target_clones("avx2", "default"))) void join_eighths(const cf* __restrict Y,
                                                                   const cf* __restrict T, int L,
                                                                   float* __restrict X) {
    const std::size_t l = static_cast<std::size_t>(L);
    for (std::size_t k = 0; k < l; k += 4)
        join_four(reinterpret_cast<const float*>(Y), reinterpret_cast<const float*>(T), l, k, X);
}

// Only the values of X that hold the samples `picks` of the real series (sample j in the real
// part of X(j / 2) for even j, the imaginary part for odd j; sample n, of 2 n samples, is sample 0),
// each as the whole transform has it, with the values beside it (the rest of X is left).
__attribute__((target_clones("avx2", "default"))) void join_eighths_at(const cf* __restrict Y,
                                                                      const cf* __restrict T, int L,
                                                                      std::span<const std::size_t> picks,
                                                                      float* __restrict X) {
    const std::size_t l = static_cast<std::size_t>(L), samples = 16 * l;
    std::size_t last = samples;   // the group of four last made (none)
    for (std::size_t j : picks) {
        if (j >= samples) j = 0;
        const std::size_t k0 = (j / 2 % l) & ~std::size_t{3};
        if (k0 == last) continue;
        join_four(reinterpret_cast<const float*>(Y), reinterpret_cast<const float*>(T), l, k0, X);
        last = k0;
    }
}

// The half coefficients of a channel into the transform's input.
void half_of(const ChannelSource& s) {
    Work& w = work();
    const int h = w.N / 2;
    if (s.X == nullptr)
        half_pairs_made(s.Z, s.F, s.kind, 0 < s.mkin, h < s.mkin, w.twiddle.data(), h, w.in_row, w.in.get());
    else
        half_pairs_stored(s.X, w.twiddle.data(), h, w.in_row, w.in.get());
}

// The real series of N samples of the line coefficients X into `out` (N floats), by default the
// work output: the library transform, or the own one with special option 14 (which, like the
// single transform, writes the work output, copied to `out`).
void inverse_real(const ChannelSource& X, float* out = nullptr) {
    Work& w = work();
    if (SEAIN_FFT_STATE.OWN_TRANSFORM != 0) {
        own_inverse_real(X.X);
    } else {
        half_of(X);
        if (w.eighths_plan != nullptr) {
            fftwf_execute(w.eighths_plan);
            join_eighths(w.eighths.get(), w.eighth_twiddle.data(), w.N / 16, out != nullptr ? out : w.out.get());
            return;
        }
        fftwf_execute(w.plan);
    }
    if (out != nullptr) std::copy(w.out.get(), w.out.get() + w.N, out);
}

// The real series of N samples of the line coefficients X into the work output at the samples
// `picks`: a transform made in eighths is joined only where they lie (with the values of the whole
// series; the rest of the output is left), unless they fall in most of its groups of four; the
// single transform and the own one make the whole series.
void inverse_real_at(const ChannelSource& X, std::span<const std::size_t> picks) {
    Work& w = work();
    if (SEAIN_FFT_STATE.OWN_TRANSFORM != 0 || w.eighths_plan == nullptr ||
        picks.size() >= static_cast<std::size_t>(w.N / 64))
        return inverse_real(X);
    half_of(X);
    fftwf_execute(w.eighths_plan);
    join_eighths_at(w.eighths.get(), w.eighth_twiddle.data(), w.N / 16, picks, w.out.get());
}

// Series of N + 1 samples from NF line coefficients.
void synthesise(const ChannelSource& X, float* dest) {
    const Work& w = work();
    inverse_real(X, dest);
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
    w.tf_valid = w.still_valid = false;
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

// The contributions of the sea in work: taken again unless the caller holds the sea and they are there.
void hold_sea(int ndir, std::span<const float> offsets, int NF, float dw) {
    const Work& w = work();
    const bool held = FFT_KINEMATICS_SWITCHES.SEA_HELD != 0 && !w.contributions.empty() &&
                      w.Z.size() == w.contributions.size() * static_cast<std::size_t>(NF);
    if (!held) sea_contributions(ndir, offsets, NF, dw);
}

void phase_factors(float x, float y, int ndir, std::span<const float> offsets, int NF, float dw, bool band_only) {
    Work& w = work();
    const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const auto nf = static_cast<std::size_t>(NF);
    hold_sea(ndir, offsets, NF, dw);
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
        w.base_re.resize(w.base.size());
        w.base_im.resize(w.base.size());
        for (std::size_t j = 0; j < w.base.size(); ++j) {
            w.base_re[j] = w.base[j].real();
            w.base_im[j] = w.base[j].imag();
        }
        w.Z.assign(w.contributions.size() * nf, cf(0.0f, 0.0f));
        ++w.sea_generation;
        w.combined_valid = false;
        w.eta_held = false;
        w.band_from = NF;
        w.band_end = 0;
        for (std::size_t j = 0; j < w.base.size(); ++j) {
            if (w.base[j] == cf(0.0f, 0.0f)) continue;
            const int line = static_cast<int>(j % nf);
            w.band_from = std::min(w.band_from, line);
            w.band_end = std::max(w.band_end, line + 1);
        }
        w.tf_valid = w.still_valid = false;
    }
}

// Velocity and acceleration factors of lines 1 .. mkin at the level ze below still water (see
// transfer_factors); magnitudes when `magnitudes` (a generated sea). Lines from deep_from on are
// in deep water (deep_from above mkin: each line decides for itself). Every value is computed and
// then selected, so that the loops vectorise.
__attribute__((target_clones("avx512f", "avx2", "default"))) void velocity_factors(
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void set_interior_lines(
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void accumulate_sums(const cf* __restrict Z, float cx, float cy,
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void channels_from_sums(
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

// The transfer factors of the level zl for a single instant: those of the still-water level from
// their own store (made once per depth and sea), any other level's (or any level's with
// MacCamy-Fuchs factors) by transfer_factors in work. H, V, HA, VA.
std::array<const float*, 4> instant_transfer_factors(float zl, float d, int mkin, int from) {
    Work& w = work();
    const bool still = (zl > 1e-6f || zl == 0.0f) && MACCAMY_FUCHS_SWITCH.SWITCH == 0;   // the level taken is 0
    if (!still) {
        transfer_factors(zl, d, mkin, from);
        return {w.H.data(), w.V.data(), w.HA.data(), w.VA.data()};
    }
    if (!(w.still_valid && w.still_d == d && w.still_mkin == mkin && w.still_from <= from)) {
        transfer_factors(0.0f, d, mkin, from);
        const std::size_t nf = w.H.size();
        for (std::vector<float>* v : {&w.still_H, &w.still_V, &w.still_HA, &w.still_VA}) v->resize(nf);
        std::copy(w.H.begin(), w.H.end(), w.still_H.begin());
        std::copy(w.V.begin(), w.V.end(), w.still_V.begin());
        std::copy(w.HA.begin(), w.HA.end(), w.still_HA.begin());
        std::copy(w.VA.begin(), w.VA.end(), w.still_VA.begin());
        w.still_valid = true;
        w.still_d = d;
        w.still_mkin = mkin;
        w.still_from = std::clamp(from, 0, std::max(mkin, 0));
    }
    return {w.still_H.data(), w.still_V.data(), w.still_HA.data(), w.still_VA.data()};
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
    // One contribution, every interior line in use, the library's transform: each channel's
    // coefficients are made by its transform's first pass (channel_source).
    w.single_held = single && interior_end == NF - 1 && SEAIN_FFT_STATE.OWN_TRANSFORM == 0 && NF - 1 == w.N / 2;
    if (w.single_held) {
        w.single_only = only;
        w.single_mkin = mkin;
        return std::array<float, 2>{w.contributions[only].cx, w.contributions[only].cy};
    }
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

// The line coefficients of kinematic channel c (0 .. 5) as level_coefficients left them: stored,
// or for a single contribution made from its phase factors by the transform (channels 0, 2, 3 and
// 5: the velocity along its direction H Z, the vertical velocity i V Z, the acceleration along its
// direction i HA Z and the vertical acceleration -VA Z).
ChannelSource channel_source(std::size_t c) {
    const Work& w = work();
    if (!w.single_held) return ChannelSource(w.level.C[c].get());
    const cf* Z = w.Z.data() + w.single_only * static_cast<std::size_t>(w.NF);
    const int mkin = w.single_mkin;
    switch (c) {
        case 0: return ChannelSource(Z, w.H.data(), 0, mkin);
        case 2: return ChannelSource(Z, w.V.data(), 1, mkin);
        case 3: return ChannelSource(Z, w.HA.data(), 1, mkin);
        default: return ChannelSource(Z, w.VA.data(), 2, mkin);
    }
}

// The six kinematic channels of the coefficients in work into dest + c m, c = 0 .. 5. With a
// series along one direction, its global x and y components are written from the transform's
// output at once.
void synthesise_level(const std::optional<std::array<float, 2>>& along, float* dest, std::size_t m) {
    Work& w = work();
    for (std::size_t c = 0; c < 6; ++c) {
        if (along && (c == 1 || c == 4)) continue;   // made from the series along the direction
        if (!along || (c != 0 && c != 3)) {
            synthesise(channel_source(c), dest + c * m);
            continue;
        }
        const auto [cx, cy] = *along;
        inverse_real(channel_source(c));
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

// The smallest and the largest of the samples below lo and above hi: eight running extremes (lane
// by lane, in vector registers), then the last samples.
__attribute__((target_clones("avx512f", "avx2", "default"))) void series_extremes(const float* __restrict eta,
                                                                                   int samples, float& lo_out,
                                                                                   float& hi_out) {
    Lanes lo, hi;
    for (int l = 0; l < 8; ++l) {
        lo[l] = lo_out;
        hi[l] = hi_out;
    }
    int i = 0;
    for (; i + 8 <= samples; i += 8) {
        Lanes e;
        load_lanes(eta + i, e);
        lo = e < lo ? e : lo;
        hi = e > hi ? e : hi;
    }
    float eta_min = lo_out, eta_max = hi_out;
    for (int l = 0; l < 8; ++l) {
        eta_min = lo[l] < eta_min ? lo[l] : eta_min;
        eta_max = hi[l] > eta_max ? hi[l] : eta_max;
    }
    for (; i < samples; ++i) {
        eta_min = eta[i] < eta_min ? eta[i] : eta_min;
        eta_max = eta[i] > eta_max ? eta[i] : eta_max;
    }
    lo_out = eta_min;
    hi_out = eta_max;
}

// The stretched height of a point zl above still water under the elevation e.
float stretched_height(float d, float zl, float e) { return d * (zl - e) / (d + e); }

// The three stretching levels of a point zl above still water whose elevation series lies
// between eta_min and eta_max: z1, z2, z3, h.
std::array<float, 4> levels_between(float eta_min, float eta_max, float d, float zl) {
    const float z1 = stretched_height(d, zl, eta_max);
    const float z3s = std::min(0.0f, stretched_height(d, zl, eta_min));
    const float h = (z3s - z1) / 2.0f;
    return {z1, z1 + h, z1 + 2.0f * h, h};
}

// The three stretching levels from the total elevation series (N + 1 samples): z1, z2, z3, h; the
// stretched heights of the samples first .. end - 1 into zs (0-based).
std::array<float, 4> stretching_levels(const float* eta, int samples, float d, float zl, float* zs, int first, int end) {
    // A series with no value above -1e6 (below 1e6) takes its first sample, as a search for the
    // extreme's position would.
    float eta_min = 1e6f, eta_max = -1e6f;
    series_extremes(eta, samples, eta_min, eta_max);
    if (samples > 0 && !(eta_min < 1e6f)) eta_min = eta[0];
    if (samples > 0 && !(eta_max > -1e6f)) eta_max = eta[0];
    for (int j = first; j < end; ++j) zs[j] = stretched_height(d, zl, eta[j]);
    return levels_between(eta_min, eta_max, d, zl);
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void level_weight_table(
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void blend_levels(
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
__attribute__((target_clones("avx512f", "avx2", "default"))) void channel_lines(int k, const cf* __restrict Z,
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

// The per-line sums at (x, y) of the phase factors of the contributions of `spectra`, plain and,
// with several contributions, times the x and y components of their directions, in work
// (combined, real and imaginary parts apart), on the interior lines of the band in use and the two
// end lines (every other line holds 0); kept while the point, the spectra and the sea stay. The
// lines go in blocks, each through every contribution.
void combined_phase_sums(float x, float y, unsigned spectra, int NF) {
    Work& w = work();
    if (w.combined_valid && w.combined_x == x && w.combined_y == y && w.combined_spectra == spectra &&
        w.combined_sea == w.sea_generation)
        return;
    const auto nf = static_cast<std::size_t>(NF);
    float* const sums[6] = {w.combined.data(),          w.combined.data() + nf,     w.combined.data() + 2 * nf,
                            w.combined.data() + 3 * nf, w.combined.data() + 4 * nf, w.combined.data() + 5 * nf};
    w.instant_xi.clear();
    w.instant_cx.clear();
    w.instant_cy.clear();
    w.instant_re.clear();
    w.instant_im.clear();
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        const Contribution& con = w.contributions[c];
        if ((spectra & (1u << (con.spectrum - 1))) == 0) continue;
        w.instant_xi.push_back(w.xi_x[c] * x + w.xi_y[c] * y);
        w.instant_cx.push_back(con.cx);
        w.instant_cy.push_back(con.cy);
        w.instant_re.push_back(w.base_re.data() + c * nf);
        w.instant_im.push_back(w.base_im.data() + c * nf);
    }
    const int m = static_cast<int>(w.instant_xi.size());
    const bool directions = m > 1;
    const float* k = IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS.data();
    const int from = std::clamp(w.band_from, 1, NF);
    const int end = std::max(std::min({w.band_end, line_count(NF), NF - 1}), from);
    if (w.combined_sea != w.sea_generation) std::fill(w.combined.begin(), w.combined.end(), 0.0f);
    constexpr int BLOCK = 1024;
    w.block_re.resize(static_cast<std::size_t>(m));
    w.block_im.resize(static_cast<std::size_t>(m));
    for (int b = from; b < end; b += BLOCK) {
        const int n = std::min(BLOCK, end - b);
        float* const at[6] = {sums[0] + b, sums[1] + b, sums[2] + b, sums[3] + b, sums[4] + b, sums[5] + b};
        for (std::size_t c = 0; c < static_cast<std::size_t>(m); ++c) {
            w.block_re[c] = w.instant_re[c] + b;
            w.block_im[c] = w.instant_im[c] + b;
        }
        LINE_PHASE_SUMS(k + b, n, m, w.instant_xi.data(), w.block_re.data(), w.block_im.data(),
                        directions ? w.instant_cx.data() : nullptr, directions ? w.instant_cy.data() : nullptr, at);
    }
    for (std::size_t j : {std::size_t{0}, nf - 1}) {   // the end lines keep phase 0
        for (float* q : sums) q[j] = 0.0f;
        for (int c = 0; c < m; ++c) {
            const auto u = static_cast<std::size_t>(c);
            const float zr = w.instant_re[u][j], zi = w.instant_im[u][j];
            sums[0][j] += zr;
            sums[1][j] += zi;
            if (!directions) continue;
            sums[2][j] += w.instant_cx[u] * zr;
            sums[3][j] += w.instant_cx[u] * zi;
            sums[4][j] += w.instant_cy[u] * zr;
            sums[5][j] += w.instant_cy[u] * zi;
        }
    }
    w.combined_valid = true;
    w.combined_x = x;
    w.combined_y = y;
    w.combined_spectra = spectra;
    w.combined_sea = w.sea_generation;
}

// With a sample k (1-based), only the stretched heights of samples k and k + 1 are made. With
// `combined` (the spectra of a single instant) the phase factors are made as their per-line sums
// (combined_phase_sums) instead of one by one.
// With `given` (a single instant under Wheeler stretching: the smallest and the largest value of
// the point's total elevation series and its samples `sample` and `sample` + 1), the levels and
// the stretched heights come from those instead of the point's own series.
PointSetup prepare_point(float x, float y, float z, int ndir, std::span<const float> offsets, int NF, float dw,
                         bool kinematics, bool band_only, int sample = 0, unsigned combined = 0,
                         const std::array<float, 4>* given = nullptr) {
    Work& w = work();
    PointSetup p;
    p.d = WATER_DEPTH_STATE.DEPTH;
    p.meta = line_count(NF);
    p.mkin = line_count(NF);
    depth_factors(p.d, NF);
    p.wheeler = kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0;
    // The elevation of the stretching sums every spectrum: from the combined sums when they cover
    // every spectrum, else from the phase factors of every line.
    const unsigned all = IRREGULAR_SEA_DATA.NSPEC >= 2 ? 3u : 1u;
    const bool from_sums = combined != 0 && (combined & all) == all;
    if (combined != 0) combined_phase_sums(x, y, combined, NF);
    if (combined == 0 || (p.wheeler && !from_sums)) phase_factors(x, y, ndir, offsets, NF, dw, band_only && !p.wheeler);
    p.zl = z - p.d;
    if (p.wheeler && given != nullptr && sample > 0) {
        // (The samples written here are no longer those of the kept series.)
        w.eta_held = false;
        const auto k0 = static_cast<std::size_t>(std::min(sample, w.N + 1) - 1);
        const std::size_t k1 = std::min(k0 + 1, static_cast<std::size_t>(w.N));
        w.eta[k0] = (*given)[2];
        w.eta[k1] = (*given)[3];
        w.zs[k0] = stretched_height(p.d, p.zl, w.eta[k0]);
        w.zs[k1] = stretched_height(p.d, p.zl, w.eta[k1]);
        p.lv = levels_between((*given)[0], (*given)[1], p.d, p.zl);
        return p;
    }
    if (p.wheeler) {
        // The elevation series of the point is kept while the point and the sea stay (the
        // single-instant entry is asked at one point for several levels).
        if (!w.eta_held || w.eta_meta != p.meta || w.eta_x != x || w.eta_y != y) {
            if (from_sums) {
                cf* X = w.eta_coefficients.get();
                const float* re = w.combined.data();
                const float* im = re + NF;
                for (int j = 0; j < NF; ++j) X[j] = j < p.meta ? cf(re[j], im[j]) : cf(0.0f, 0.0f);
            } else {
                elevation_coefficients(3u, NF, p.meta);
            }
            synthesise(w.eta_coefficients.get(), w.eta.data());
            w.eta_held = !w.synthesis_failed;
            w.eta_meta = p.meta;
            w.eta_x = x;
            w.eta_y = y;
        }
        // The whole series needs every stretched height, a single instant those of its samples.
        const int first = sample > 0 ? std::min(sample, w.N + 1) - 1 : 0;
        const int end = sample > 0 ? std::min(sample + 1, w.N + 1) : w.N + 1;
        p.lv = stretching_levels(w.eta.data(), w.N + 1, p.d, p.zl, w.zs.data(), first, end);
    }
    return p;
}

// ---- Single instants ------------------------------------------------------------------------------

// The phase factors of an instant summed per line, real and imaginary parts apart: their sum and,
// with several directions, their sums times the x and the y components of the directions.
struct InstantFactors {
    const float* re = nullptr;    // the sum of the phase factors
    const float* im = nullptr;
    const float* xre = nullptr;   // null: a single direction (cx, cy)
    const float* xim = nullptr;
    const float* yre = nullptr;
    const float* yim = nullptr;
    float cx = 1.0f, cy = 0.0f;
};

// Sums over the lines first .. end - 1 of the phase factors Y times the time factors (tr, ti) of an
// instant, with eight running sums each (line first + 8 m + l in sum l, in a fixed order, so that
// they give the same bits on every processor): s[0] the elevation, sum Re(Y T); with KIN and the
// transfer factors the velocity along the direction sum H Re(Y T) (s[1]), the vertical velocity
// -sum V Im(Y T) (s[3]), the acceleration along the direction -sum HA Im(Y T) (s[4]) and the
// vertical acceleration -sum VA Re(Y T) (s[6]); with DIRS the horizontal channels come from the
// sums Yx and Yy of the phase factors times the x and y components of their directions instead: x
// in s[1] and s[4], y in s[2] and s[5].
template <bool KIN, bool DIRS>
[[gnu::always_inline]] inline void instant_sums_body(const InstantFactors& Y, const float* __restrict tr,
                                                     const float* __restrict ti, const float* __restrict H,
                                                     const float* __restrict V, const float* __restrict HA,
                                                     const float* __restrict VA, int first, int end, float* s) {
    constexpr int L = 8;
    Lanes e{}, hx{}, hy{}, v{}, gx{}, gy{}, a{};
    const float* __restrict yr = Y.re;
    const float* __restrict yi = Y.im;
    const float* __restrict xr = Y.xre;
    const float* __restrict xi = Y.xim;
    const float* __restrict wr = Y.yre;
    const float* __restrict wi = Y.yim;
    int j = first;
    for (; j + L <= end; j += L) {
        Lanes r, i, pr, pi;
        load_lanes(tr + j, r);
        load_lanes(ti + j, i);
        load_lanes(yr + j, pr);
        load_lanes(yi + j, pi);
        const Lanes re = pr * r - pi * i;
        e += re;
        if constexpr (KIN) {
            const Lanes im = pr * i + pi * r;
            Lanes vf, va, h, g;
            load_lanes(V + j, vf);
            load_lanes(VA + j, va);
            load_lanes(H + j, h);
            load_lanes(HA + j, g);
            v -= vf * im;
            a -= va * re;
            if constexpr (DIRS) {
                Lanes qr, qi, ur, ui;
                load_lanes(xr + j, qr);
                load_lanes(xi + j, qi);
                load_lanes(wr + j, ur);
                load_lanes(wi + j, ui);
                hx += h * (qr * r - qi * i);
                hy += h * (ur * r - ui * i);
                gx -= g * (qr * i + qi * r);
                gy -= g * (ur * i + ui * r);
            } else {
                hx += h * re;
                gx -= g * im;
            }
        }
    }
    float lane[7][L];
    const Lanes* sums[7] = {&e, &hx, &hy, &v, &gx, &gy, &a};
    for (int q = 0; q < 7; ++q) std::memcpy(lane[q], sums[q], sizeof(Lanes));
    for (int l = 0; j < end; ++j, ++l) {   // the last lines, one to a sum
        const float re = yr[j] * tr[j] - yi[j] * ti[j];
        lane[0][l] += re;
        if constexpr (KIN) {
            const float im = yr[j] * ti[j] + yi[j] * tr[j];
            lane[3][l] -= V[j] * im;
            lane[6][l] -= VA[j] * re;
            if constexpr (DIRS) {
                lane[1][l] += H[j] * (xr[j] * tr[j] - xi[j] * ti[j]);
                lane[2][l] += H[j] * (wr[j] * tr[j] - wi[j] * ti[j]);
                lane[4][l] -= HA[j] * (xr[j] * ti[j] + xi[j] * tr[j]);
                lane[5][l] -= HA[j] * (wr[j] * ti[j] + wi[j] * tr[j]);
            } else {
                lane[1][l] += H[j] * re;
                lane[4][l] -= HA[j] * im;
            }
        }
    }
    for (int q = 0; q < 7; ++q) {
        float total = 0.0f;
        for (int l = 0; l < L; ++l) total += lane[q][l];
        s[q] += total;
    }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void instant_elevation_sums(
    const InstantFactors& Y, const float* __restrict tr, const float* __restrict ti, int first, int end, float* s) {
    instant_sums_body<false, false>(Y, tr, ti, nullptr, nullptr, nullptr, nullptr, first, end, s);
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void instant_kinematic_sums(
    const InstantFactors& Y, const float* __restrict tr, const float* __restrict ti, const float* __restrict H,
    const float* __restrict V, const float* __restrict HA, const float* __restrict VA, int first, int end, float* s) {
    if (Y.xre == nullptr)
        instant_sums_body<true, false>(Y, tr, ti, H, V, HA, VA, first, end, s);
    else
        instant_sums_body<true, true>(Y, tr, ti, H, V, HA, VA, first, end, s);
}

// r = a tr0 + b tr1 and i = a ti0 + b ti1 on the lines first .. end - 1.
__attribute__((target_clones("avx512f", "avx2", "default"))) void blend_time_factors(
    const float* __restrict tr0, const float* __restrict ti0, const float* __restrict tr1,
    const float* __restrict ti1, float a, float b, int first, int end, float* __restrict r, float* __restrict i) {
    for (int j = first; j < end; ++j) {
        r[j] = a * tr0[j] + b * tr1[j];
        i[j] = a * ti0[j] + b * ti1[j];
    }
}

// Time factors a T(k) + b T(k + 1) on the lines first .. end - 1 and on the two end lines, of the
// samples held in work (the first one alone when b is 0): the held factors themselves when a is 1
// and b is 0, else blended into (r, i). Returns the arrays to read.
std::array<const float*, 2> instant_time_factors(float a, float b, int first, int end, float* r, float* i) {
    const Work& w = work();
    if (a == 1.0f && b == 0.0f) return {w.Tr[0].data(), w.Ti[0].data()};
    const std::size_t second = b != 0.0f ? 1 : 0;
    const float* tr0 = w.Tr[0].data();
    const float* ti0 = w.Ti[0].data();
    const float* tr1 = w.Tr[second].data();
    const float* ti1 = w.Ti[second].data();
    blend_time_factors(tr0, ti0, tr1, ti1, a, b, first, end, r, i);
    for (int j : {0, w.NF - 1}) {
        r[j] = a * tr0[j] + b * tr1[j];
        i[j] = a * ti0[j] + b * ti1[j];
    }
    return {r, i};
}

// The phase factors of the instant's contributions (those of the spectra in `spectra`) summed per
// line, as the point's preparation left them in work (combined_phase_sums): a single contribution
// with its direction's global components, several with the sums times their components.
InstantFactors instant_factors(unsigned spectra, int NF) {
    const Work& w = work();
    const auto nf = static_cast<std::size_t>(NF);
    const float* S = w.combined.data();
    std::size_t only = 0;
    if (contributions_in_pass(spectra, only) == 1)
        return {S, S + nf, nullptr, nullptr, nullptr, nullptr, w.contributions[only].cx, w.contributions[only].cy};
    return {S, S + nf, S + 2 * nf, S + 3 * nf, S + 4 * nf, S + 5 * nf, 1.0f, 0.0f};
}

// The seven channels at the instant (1 - f) t_k + f t_(k+1) (t_k alone when f is 0) of the point
// prepared in work, from the time factors of samples k and k + 1 held in work: the linear
// interpolation of the two samples' values, formed on the lines (the time factors of the instant
// blended first, with Wheeler stretching per level with the levels' weights at the two samples).
// out[0] the elevation above still water, out[1..6] the velocity and acceleration along global x,
// y, z (the elevation alone, the others 0, without kinematics).
void instant_channels(const PointSetup& p, int k, float f, bool kinematics, int NF, unsigned spectra,
                      std::array<float, 7>& out) {
    Work& w = work();
    out = {};
    const float f0 = 1.0f - f;
    const int meta = p.meta, mkin = p.mkin;
    // The interior lines of the band that the sums take, the end lines apart.
    const int from = std::max(w.band_from, 1);
    const int band_end = std::min(w.band_end, NF - 1);
    // The instant's plain time factors, kept while the instant stays.
    std::array<const float*, 2> T{w.Tr[0].data(), w.Ti[0].data()};
    if (f != 0.0f) {
        if (w.blend_k != k || w.blend_f != f) {
            instant_time_factors(f0, f, 0, NF, w.Br.data(), w.Bi.data());
            w.blend_k = k;
            w.blend_f = f;
        }
        T = {w.Br.data(), w.Bi.data()};
    }
    const InstantFactors Y = instant_factors(spectra, NF);
    const auto end_line = [&](int j, const float* tr, const float* ti, const float* re, const float* im) {
        return re[j] * tr[j] - im[j] * ti[j];
    };

    // The elevation: from the point's elevation series with Wheeler stretching over every spectrum,
    // else on the lines.
    const bool own_elevation = !kinematics || meta != mkin || p.wheeler;
    if (p.wheeler && kinematics && (spectra | (IRREGULAR_SEA_DATA.NSPEC >= 2 ? 0u : 2u)) == 3u) {
        const float e0 = w.eta[static_cast<std::size_t>(k - 1)];
        out[0] = f == 0.0f ? e0 : f0 * e0 + f * w.eta[static_cast<std::size_t>(k)];
    } else if (own_elevation) {
        std::array<float, 7> s{};
        instant_elevation_sums(Y, T[0], T[1], std::max(w.band_from, 1), std::min({w.band_end, meta, NF - 1}), s.data());
        for (int j : {0, NF - 1})
            if (j < meta) s[0] += end_line(j, T[0], T[1], Y.re, Y.im);
        out[0] = s[0];
    }
    if (!kinematics) return;

    // The levels of the kinematics and the weight of each at the instant: one level at the point's
    // height, or the three stretching levels with their interpolation weights at the two samples.
    std::array<float, 3> weight{1.0f, 0.0f, 0.0f};
    std::array<float, 3> second{f, 0.0f, 0.0f};
    std::array<float, 3> level{p.zl, 0.0f, 0.0f};
    if (p.wheeler) {
        const std::array<float, 3> w0 = level_weights(w.zs[static_cast<std::size_t>(k - 1)], p.lv[0], p.lv[1], p.lv[2], p.lv[3]);
        const std::array<float, 3> w1 =
            f == 0.0f ? std::array<float, 3>{} : level_weights(w.zs[static_cast<std::size_t>(k)], p.lv[0], p.lv[1], p.lv[2], p.lv[3]);
        for (std::size_t L = 0; L < 3; ++L) {
            weight[L] = w0[L];
            second[L] = w1[L];
            level[L] = p.lv[L];
        }
    }
    const int interior_end = std::min(band_end, mkin);
    for (std::size_t L = 0; L < 3; ++L) {
        // The level's time factors: (1 - f) w_k T(k) + f w_(k+1) T(k + 1).
        const float a = p.wheeler ? f0 * weight[L] : 1.0f;
        const float b = p.wheeler ? f * second[L] : 0.0f;
        if (!p.wheeler && L > 0) break;
        if (a == 0.0f && b == 0.0f) continue;   // a level of no weight adds nothing
        const std::array<const float*, 4> factors = instant_transfer_factors(level[L], p.d, mkin, from);
        // (A level of full weight at both samples takes the instant's own time factors; at a
        // sample the level's sums are scaled by its weight afterwards instead.)
        const bool plain = !p.wheeler || (weight[L] == 1.0f && (f == 0.0f || second[L] == 1.0f));
        const bool scaled = !plain && f == 0.0f;
        const std::array<const float*, 2> TL =
            plain || scaled ? T : instant_time_factors(a, b, from, interior_end, w.Lr.data(), w.Li.data());
        std::array<float, 7> s{};
        const float* H = factors[0];
        const float* V = factors[1];
        const float* HA = factors[2];
        const float* VA = factors[3];
        instant_kinematic_sums(Y, TL[0], TL[1], H, V, HA, VA, from, interior_end, s.data());
        for (int j : {0, NF - 1}) {   // the end lines keep phase 0
            if (j >= mkin) continue;
            const float re = end_line(j, TL[0], TL[1], Y.re, Y.im);
            s[0] += re;
            s[3] += V[j] * re;
            s[6] += VA[j] * re;
            if (Y.xre == nullptr) {
                s[1] += H[j] * re;
                s[4] += HA[j] * re;
            } else {
                const float rx = end_line(j, TL[0], TL[1], Y.xre, Y.xim), ry = end_line(j, TL[0], TL[1], Y.yre, Y.yim);
                s[1] += H[j] * rx;
                s[2] += H[j] * ry;
                s[4] += HA[j] * rx;
                s[5] += HA[j] * ry;
            }
        }
        if (scaled)
            for (float& v : s) v *= a;
        if (!own_elevation) out[0] = s[0];
        if (Y.xre == nullptr) {
            out[1] += Y.cx * s[1];
            out[2] += Y.cy * s[1];
            out[4] += Y.cx * s[4];
            out[5] += Y.cy * s[4];
        } else {
            out[1] += s[1];
            out[2] += s[2];
            out[4] += s[4];
            out[5] += s[5];
        }
        out[3] += s[3];
        out[6] += s[6];
    }
    const float reduction = SEASTS(SEASTS_KIN_REDUCTION);
    if (reduction > 0.0f)
        for (int c : {1, 2, 4, 5}) out[static_cast<std::size_t>(c)] *= reduction;
}

// The time factors of sample k and, with `pair`, of sample k + 1 in work (kept while the samples
// stay: a crossing search asks for one instant at several points; those of the next sample take
// over the later one's).
void hold_time_factors(int k, bool pair) {
    Work& w = work();
    if (w.time_k[0] != k && w.time_k[1] == k) {
        std::swap(w.Tr[0], w.Tr[1]);
        std::swap(w.Ti[0], w.Ti[1]);
        std::swap(w.time_k[0], w.time_k[1]);
        w.blend_k = 0;
    }
    for (int m = 0; m < (pair ? 2 : 1); ++m) {
        const auto u = static_cast<std::size_t>(m);
        if (w.time_k[u] == k + m) continue;
        time_factors(k + m, w.Tr[u].data(), w.Ti[u].data());
        w.time_k[u] = k + m;
        w.blend_k = 0;
    }
}
}  // namespace

FftDirections FFT_SEA_DIRECTIONS() {
    FftDirections d;
    if (IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR == 1) return d;
    d.ndir = 5;
    for (int k = 0; k < 5; ++k) d.offsets[static_cast<std::size_t>(k)] = -1.5707964f + static_cast<float>(k) * 0.7853982f;
    return d;
}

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

namespace {

// What both single-instant entries check and prepare: the sea against the grid, the sample, and
// with the constrained wave active the whole series of the point (the embedding works on the
// whole series: the instant is read from it). status 0, or -1 after the failure's lines.
int check_instant(const int& ndir, std::span<const float> offsets, const int& NF, const int& n, const int& N, int k,
                  std::size_t values_size, std::size_t needed) {
    if (!sea_fits(ndir, offsets, NF, n, N, values_size, static_cast<long>(needed))) return -1;
    if (k < 1 || k > N) {
        report_table_limit("KINEMATICS SERIES", N, k);
        return -1;
    }
    return 0;
}

bool constrained_instant() { return CONSTRAINED_WAVE_SETTINGS.ACTIVE != 0 && CONSTRAINED_WAVE_SETTINGS.OPT > 0; }

// The elevation at the instant (1 - f) t_k + f t_(k+1) of the point prepared in q (at x, y), on the
// lines; kept for the next call at the same point and instant.
float instant_elevation(const PointSetup& q, float x, float y, int NF, int k, float f, unsigned spectra) {
    Work& w = work();
    Work::LastElevation& last = w.last_elevation;
    if (last.valid && last.x == x && last.y == y && last.k == k && last.f == f && last.spectra == spectra &&
        last.sea == w.sea_generation && last.N == w.N && last.meta == q.meta)
        return last.eta;
    hold_time_factors(k, f != 0.0f);
    std::array<float, 7> out{};
    instant_channels(q, k, f, false, NF, spectra, out);
    last = {true, x, y, f, k, w.N, q.meta, spectra, w.sea_generation, out[0]};
    return out[0];
}

// The seven channels (the elevation alone without kinematics) at the instant (1 - f) t_k + f t_(k+1)
// of the point, on the lines. status 0, or -1 after a failure's lines.
int instant_at(float x, float y, float z, int ndir, std::span<const float> offsets, int NF, int N, float dw, int k,
               float f, std::array<float, 7>& out, const std::array<float, 4>* given = nullptr) {
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    if (!ensure_work(N, NF, true, kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0, false)) return -1;
    Work& w = work();
    w.synthesis_failed = false;
    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    const unsigned spectra = passes[0] | passes[1];
    hold_sea(ndir, offsets, NF, dw);
    if (!kinematics) {
        const PointSetup q = prepare_point(x, y, z, ndir, offsets, NF, dw, false, true, k, spectra);
        out = {};
        out[0] = instant_elevation(q, x, y, NF, k, f, spectra);
        return 0;
    }
    const unsigned all = IRREGULAR_SEA_DATA.NSPEC >= 2 ? 3u : 1u;
    if (given != nullptr && LOAD_LOGICALS.WHEELER_STRETCHING != 0 && (spectra & all) == all) {
        // The point's elevation given: its levels take the place of the still-water shortcut
        // below (a stretched height of 0 or more takes the still-water level through them).
        const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, true, true, k, spectra, given);
        hold_time_factors(k, f != 0.0f);
        instant_channels(p, k, f, true, NF, spectra, out);
        return 0;
    }
    if (LOAD_LOGICALS.WHEELER_STRETCHING != 0 && f == 0.0f && (spectra & all) == all) {
        // At a sample, a point at or above the surface has a stretched height of 0 or more, which
        // takes the still-water level whatever the stretching levels are: its elevation summed on
        // the lines decides, and only a point under the surface needs its elevation series.
        PointSetup q = prepare_point(x, y, z, ndir, offsets, NF, dw, false, true, k, spectra);
        const float eta = instant_elevation(q, x, y, NF, k, 0.0f, spectra);
        if (q.d + eta > 0.0f && q.zl >= eta) {
            q.zl = 0.0f;
            // (A kept elevation may have come before other samples' time factors.)
            hold_time_factors(k, false);
            instant_channels(q, k, 0.0f, true, NF, spectra, out);
            out[0] = eta;
            return 0;
        }
    }
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, kinematics, true, k, spectra);
    if (w.synthesis_failed) return -1;
    hold_time_factors(k, f != 0.0f);
    instant_channels(p, k, f, kinematics, NF, spectra, out);
    return 0;
}

}  // namespace

namespace {

// With the constrained wave active the embedding works on the whole series of the point: its
// samples k and k + 1 of each channel asked for into pair (2 (c - 1) + m for channel c and sample
// k + m). The series is kept in work storage between calls. status 0, or -1 after a failure's
// lines.
int constrained_samples(float x, float y, float z, int ndir, std::span<const float> offsets, int NF, int n, int N,
                        float dw, int k, std::array<float, 14>& pair) {
    static std::vector<float> whole;
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    const auto m = static_cast<std::size_t>(N) + 1;
    try {
        whole.resize((kinematics ? 7 : 1) * m);
    } catch (const std::bad_alloc&) {
        allocation_error();
        return -1;
    }
    int status = 0;
    IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, offsets, NF, n, N, dw, whole, status);
    if (status != 0) return -1;
    pair.fill(0.0f);
    for (std::size_t c = 0; c < (kinematics ? 7u : 1u); ++c)
        for (std::size_t j = 0; j < 2; ++j) pair[2 * c + j] = whole[static_cast<std::size_t>(k - 1) + j + c * m];
    return 0;
}

}  // namespace

void IRREGULAR_KINEMATICS_FFT_AT(const float& x, const float& y, const float& z, const int& ndir,
                                 std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                 const float& dw, const int& k, std::span<float> values, int& status) {
    status = check_instant(ndir, offsets, NF, n, N, k, values.size(), 14);
    if (status != 0) return;
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    std::fill(values.begin(), values.begin() + 14, 0.0f);
    if (constrained_instant()) {
        std::array<float, 14> pair{};
        status = constrained_samples(x, y, z, ndir, offsets, NF, n, N, dw, k, pair);
        if (status == 0) std::copy(pair.begin(), pair.end(), values.begin());
        return;
    }
    for (int m = 0; m < 2; ++m) {
        std::array<float, 7> out{};
        if (instant_at(x, y, z, ndir, offsets, NF, N, dw, k + m, 0.0f, out) != 0) {
            status = -1;
            return;
        }
        for (std::size_t c = 0; c < (kinematics ? 7u : 1u); ++c) values[2 * c + static_cast<std::size_t>(m)] = out[c];
    }
}

void IRREGULAR_KINEMATICS_FFT_INSTANT(const float& x, const float& y, const float& z, const int& ndir,
                                      std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                      const float& dw, const int& k, const float& f, std::span<float> values,
                                      int& status, const std::array<float, 4>* elevation) {
    status = check_instant(ndir, offsets, NF, n, N, k, values.size(), 7);
    if (status != 0) return;
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    std::fill(values.begin(), values.begin() + 7, 0.0f);
    std::array<float, 7> out{};
    if (constrained_instant()) {
        // The two samples of the whole series, interpolated as the load steps interpolate them
        // (equal neighbours give the first).
        std::array<float, 14> pair{};
        status = constrained_samples(x, y, z, ndir, offsets, NF, n, N, dw, k, pair);
        if (status != 0) return;
        for (std::size_t c = 0; c < 7; ++c) {
            const float a = pair[2 * c], b = pair[2 * c + 1];
            out[c] = f == 0.0f || std::fabs(b - a) < 1e-6f ? a : a + f * (b - a);
        }
    } else if (instant_at(x, y, z, ndir, offsets, NF, N, dw, k, f, out, elevation) != 0) {
        status = -1;
        return;
    }
    for (std::size_t c = 0; c < (kinematics ? 7u : 1u); ++c) values[c] = out[c];
}

void IRREGULAR_KINEMATICS_FFT_SAMPLES(const float& x, const float& y, const float& z, const int& ndir,
                                      std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                      const float& dw, std::span<const std::size_t> picks, int channels,
                                      std::span<float> values, std::size_t stride, int& status) {
    status = 0;
    const std::size_t m = static_cast<std::size_t>(N) + 1;
    const std::size_t width = channels == 1 ? 1 : 7;
    const std::size_t from = channels == 6 ? 1 : 0;   // the first channel written
    const std::size_t needed = picks.empty() ? 0 : (picks.size() - 1) * stride + width;
    for (const std::size_t q : picks) {
        if (q >= m || stride < width) {
            report_table_limit("KINEMATICS SERIES", static_cast<int>(m), static_cast<int>(std::min<std::size_t>(q + 1, 2147483647)));
            status = -1;
            return;
        }
    }
    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    const bool stretching = LOAD_LOGICALS.WHEELER_STRETCHING != 0;
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = width == 7 ? -1 : 0;
    if ((stretching && width == 7) || passes[1] != 0 || constrained_wave_option() > 0) {
        // The whole series, read at the picks.
        static std::vector<float> whole;
        try {
            whole.resize(width * m);
        } catch (const std::bad_alloc&) {
            allocation_error();
            status = -1;
            return;
        }
        IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, offsets, NF, n, N, dw, whole, status);
        if (status != 0) return;
        if (values.size() < needed) {
            report_table_limit("KINEMATICS SERIES", static_cast<int>(values.size()), static_cast<int>(needed));
            status = -1;
            return;
        }
        for (std::size_t i = 0; i < picks.size(); ++i)
            for (std::size_t c = from; c < width; ++c) values[i * stride + c] = whole[c * m + picks[i]];
        return;
    }
    if (!sea_fits(ndir, offsets, NF, n, N, values.size(), static_cast<long>(needed)) ||
        !ensure_work(N, NF, false, false, false)) {
        status = -1;
        return;
    }
    Work& w = work();
    w.synthesis_failed = false;
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, width == 7, false);
    const unsigned spectra = passes[0];
    // Channel `c` (0-based) at the picks from the series o, times `scale`.
    auto gather = [&](const float* o, std::size_t c, float scale, bool scaled) {
        for (std::size_t i = 0; i < picks.size(); ++i) {
            const std::size_t q = picks[i] == static_cast<std::size_t>(w.N) ? 0 : picks[i];
            values[i * stride + c] = scaled ? scale * o[q] : o[q];
        }
    };
    if (from == 0) {
        elevation_coefficients(spectra, NF, p.meta);
        inverse_real_at(w.eta_coefficients.get(), picks);
        gather(w.out.get(), 0, 1.0f, false);
    }
    if (width == 1) {
        if (w.synthesis_failed) status = -1;
        return;
    }
    transfer_factors(p.zl, p.d, p.mkin);
    const std::optional<std::array<float, 2>> along = level_coefficients(spectra, NF, p.mkin);
    for (std::size_t c = 0; c < 6; ++c) {
        if (along && (c == 1 || c == 4)) continue;   // made from the series along the direction
        inverse_real_at(channel_source(c), picks);
        const float* o = w.out.get();
        if (along && (c == 0 || c == 3)) {
            gather(o, c + 1, (*along)[0], true);
            gather(o, c + 2, (*along)[1], true);
        } else {
            gather(o, c + 1, 1.0f, false);
        }
    }
    if (w.synthesis_failed) {
        status = -1;
        return;
    }
    const float f = SEASTS(SEASTS_KIN_REDUCTION);
    if (f > 0.0f)
        for (std::size_t i = 0; i < picks.size(); ++i)
            for (const std::size_t c : {1u, 2u, 4u, 5u}) values[i * stride + c] *= f;
}

float FFT_SEA_WAVE_NUMBER_LIMIT(int ndir, std::span<const float> offsets, int NF, float dw) {
    if (NF < 1 || ndir < 1 || offsets.size() < static_cast<std::size_t>(ndir)) return 0.0f;
    hold_sea(ndir, offsets, NF, dw);
    const Work& w = work();
    const std::vector<float>& k = IRREGULAR_SEA_ARRAYS.WAVE_NUMBERS;
    if (w.band_end < 1 || static_cast<std::size_t>(w.band_end) > k.size()) return 0.0f;
    float top = 0.0f;
    for (int j = w.band_from; j < w.band_end; ++j) top = std::max(top, k[static_cast<std::size_t>(j)]);
    return top;
}

}  // namespace tuvel
