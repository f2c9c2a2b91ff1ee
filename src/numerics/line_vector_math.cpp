// Vector-friendly exponential and sine/cosine for vectors of spectral lines.
//
// Both reduce the argument by a Cody-Waite step (the exponential in single precision, the phase
// in double precision, since k xi reaches thousands of radians) and evaluate short minimax
// polynomials (the classic single-precision coefficients), with selects instead of branches so
// that the loops vectorise. Each routine is built for AVX-512, AVX2 and the baseline instruction
// set, and the loader picks the one the processor runs; no fused multiply-add is used, so all give
// the same bits.
#include "numerics/line_vector_math.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tuvel {

namespace {

constexpr float ROUNDING = 12582912.0f;   // 1.5 x 2^23: adding and subtracting it rounds to an integer

}  // namespace

__attribute__((target_clones("avx512f", "avx2", "default"))) void LINE_EXP(const float* x, float* out, int n) {
    for (int j = 0; j < n; ++j) out[j] = LINE_EXP_VALUE(x[j]);
}

namespace {

// cos a and sin a of a = k xi for |a| up to 1e6 (beyond, the caller takes the library's).
// cos and sin of q pi/2 + r, |r| <= pi/4, by the minimax polynomials of r and the quadrant q.
[[gnu::always_inline]] inline void phase_in_quadrant(float r, std::uint32_t iq, float& cos_a, float& sin_a) {
    const float r2 = r * r;
    const float s = ((-1.9515295891e-4f * r2 + 8.3321608736e-3f) * r2 - 1.6666654611e-1f) * r2 * r + r;
    const float c = ((2.443315711809948e-5f * r2 - 1.388731625493765e-3f) * r2 + 4.166664568298827e-2f) * r2 * r2 -
                    0.5f * r2 + 1.0f;
    // Quadrant q: swap sine and cosine when odd, and set their signs, by bit operations
    // (selects the compiler keeps in vector registers).
    const std::uint32_t swap = 0u - (iq & 1u);
    const auto sb = std::bit_cast<std::uint32_t>(s);
    const auto cb = std::bit_cast<std::uint32_t>(c);
    cos_a = std::bit_cast<float>(((cb & ~swap) | (sb & swap)) ^ (((iq + 1u) & 2u) << 30));
    sin_a = std::bit_cast<float>(((sb & ~swap) | (cb & swap)) ^ ((iq & 2u) << 30));
}

// cos a and sin a of a = k xi for |a| up to 1e6 (beyond, the caller takes the library's).
[[gnu::always_inline]] inline void phase_of(float a, float& cos_a, float& sin_a) {
    // a = q pi/2 + r, |r| <= pi/4, in double precision with pi/2 in two parts (q pi/2 exact
    // for |q| < 2^20).
    const double ad = a;
    const double q = (ad * 0.636619772367581343 + 6755399441055744.0) - 6755399441055744.0;
    const auto r = static_cast<float>((ad - q * 1.57079632673412561417) - q * 6.07710050650619224932e-11);
    phase_in_quadrant(r, static_cast<std::uint32_t>(static_cast<std::int32_t>(q)), cos_a, sin_a);
}

constexpr float LARGE_PHASE = 1.0e6f;

// cos a and sin a for |a| up to 8192: the reduction in single precision, pi/2 in three parts
// (q pi/2 exact in the first for |q| < 2^16); its error, about 2e-7 radians at the largest a, is
// far below the rounding of a = k xi itself.
constexpr float SINGLE_PHASE = 8192.0f;

[[gnu::always_inline]] inline void phase_single(float a, float& cos_a, float& sin_a) {
    const float q = (a * 0.636619772f + ROUNDING) - ROUNDING;
    const float r = ((a - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    phase_in_quadrant(r, static_cast<std::uint32_t>(static_cast<std::int32_t>(q)), cos_a, sin_a);
}

// The largest |k[j]| |xi| of the lines (eight running maxima in vector registers; a NaN wave
// number goes unseen here and makes its own phase factor NaN either way).
typedef float Lanes __attribute__((vector_size(32)));

[[gnu::always_inline]] inline float largest_phase(const float* k, float xi, int n) {
    Lanes m{};
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        Lanes a;
        std::memcpy(&a, k + j, sizeof a);
        a = a < 0.0f ? -a : a;
        m = a > m ? a : m;
    }
    float top = 0.0f;
    for (int l = 0; l < 8; ++l) top = m[l] > top ? m[l] : top;
    for (; j < n; ++j) top = std::fabs(k[j]) > top ? std::fabs(k[j]) : top;
    return top * std::fabs(xi);
}

}  // namespace

__attribute__((target_clones("avx512f", "avx2", "default"))) void LINE_PHASE_FACTORS(const float* k, float xi,
                                                                                      const std::complex<float>* base,
                                                                                      std::complex<float>* out, int n) {
    const float* b = reinterpret_cast<const float*>(base);
    float* o = reinterpret_cast<float*>(out);
    if (largest_phase(k, xi, n) < SINGLE_PHASE) {
        for (int j = 0; j < n; ++j) {
            float cos_a, sin_a;
            phase_single(k[j] * xi, cos_a, sin_a);
            const float br = b[2 * j], bi = b[2 * j + 1];
            o[2 * j] = br * cos_a + bi * sin_a;
            o[2 * j + 1] = bi * cos_a - br * sin_a;
        }
        return;
    }
    int large = 0;
    for (int j = 0; j < n; ++j) {
        const float a = k[j] * xi;
        large |= static_cast<int>(std::fabs(a) > LARGE_PHASE);
        float cos_a, sin_a;
        phase_of(a, cos_a, sin_a);
        // base x (cos a - i sin a)
        const float br = b[2 * j], bi = b[2 * j + 1];
        o[2 * j] = br * cos_a + bi * sin_a;
        o[2 * j + 1] = bi * cos_a - br * sin_a;
    }
    if (large == 0) return;
    for (int j = 0; j < n; ++j) {
        const float a = k[j] * xi;
        if (!(std::fabs(a) > LARGE_PHASE)) continue;
        out[j] = base[j] * std::complex<float>(std::cos(a), -std::sin(a));
    }
}

namespace {

// Sixteen lanes of single-precision values and of their bits (GCC's generic vectors: one 512-bit
// register where there is one, two 256-bit ones or four 128-bit ones elsewhere, with the same
// arithmetic lane by lane).
typedef float Wide __attribute__((vector_size(64)));
typedef std::uint32_t WideBits __attribute__((vector_size(64)));
typedef std::int32_t WideInt __attribute__((vector_size(64)));
constexpr int WIDE = 16;

[[gnu::always_inline]] inline void load_wide(const float* p, Wide& v) { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void store_wide(float* p, const Wide& v) { std::memcpy(p, &v, sizeof v); }

// phase_single lane by lane (the same operations in the same order).
[[gnu::always_inline]] inline void phase_single_wide(const Wide& a, Wide& cos_a, Wide& sin_a) {
    const Wide q = (a * 0.636619772f + ROUNDING) - ROUNDING;
    const Wide r = ((a - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    const Wide r2 = r * r;
    const Wide s = ((-1.9515295891e-4f * r2 + 8.3321608736e-3f) * r2 - 1.6666654611e-1f) * r2 * r + r;
    const Wide c = ((2.443315711809948e-5f * r2 - 1.388731625493765e-3f) * r2 + 4.166664568298827e-2f) * r2 * r2 -
                   0.5f * r2 + 1.0f;
    const WideBits iq = __builtin_bit_cast(WideBits, __builtin_convertvector(q, WideInt));
    const WideBits swap = 0u - (iq & 1u);
    const WideBits sb = __builtin_bit_cast(WideBits, s);
    const WideBits cb = __builtin_bit_cast(WideBits, c);
    const WideBits cos_bits = ((cb & ~swap) | (sb & swap)) ^ (((iq + 1u) & 2u) << 30);
    const WideBits sin_bits = ((sb & ~swap) | (cb & swap)) ^ ((iq & 2u) << 30);
    cos_a = __builtin_bit_cast(Wide, cos_bits);
    sin_a = __builtin_bit_cast(Wide, sin_bits);
}

// The phase factor z = base e^(-i a) of one line added into the sums (directions: also cx z and
// cy z), with the cosine and sine given.
[[gnu::always_inline]] inline void add_line(float br, float bi, float cos_a, float sin_a, float cx, float cy,
                                            bool directions, float* const* sums, int j) {
    const float zr = br * cos_a + bi * sin_a;
    const float zi = bi * cos_a - br * sin_a;
    sums[0][j] += zr;
    sums[1][j] += zi;
    if (!directions) return;
    sums[2][j] += cx * zr;
    sums[3][j] += cx * zi;
    sums[4][j] += cy * zr;
    sums[5][j] += cy * zi;
}

}  // namespace

// Sixteen lines at a time through every contribution, the sums in registers; the lines from the
// returned one on are left to the caller.
template <bool DIRECTIONS>
[[gnu::always_inline]] inline int wide_phase_sums(const float* k, int n, int m, const float* xi,
                                                  const float* const* base_re, const float* const* base_im,
                                                  const float* cx, const float* cy, float* const* sums) {
    int j = 0;
    for (; j + WIDE <= n; j += WIDE) {
        Wide kj;
        load_wide(k + j, kj);
        Wide s0{}, s1{}, s2{}, s3{}, s4{}, s5{};
        for (int c = 0; c < m; ++c) {
            Wide cos_a, sin_a, br, bi;
            phase_single_wide(kj * xi[c], cos_a, sin_a);
            load_wide(base_re[c] + j, br);
            load_wide(base_im[c] + j, bi);
            const Wide zr = br * cos_a + bi * sin_a;
            const Wide zi = bi * cos_a - br * sin_a;
            s0 += zr;
            s1 += zi;
            if constexpr (DIRECTIONS) {
                s2 += cx[c] * zr;
                s3 += cx[c] * zi;
                s4 += cy[c] * zr;
                s5 += cy[c] * zi;
            }
        }
        store_wide(sums[0] + j, s0);
        store_wide(sums[1] + j, s1);
        if constexpr (DIRECTIONS) {
            store_wide(sums[2] + j, s2);
            store_wide(sums[3] + j, s3);
            store_wide(sums[4] + j, s4);
            store_wide(sums[5] + j, s5);
        }
    }
    return j;
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void LINE_PHASE_SUMS(
    const float* k, int n, int m, const float* xi, const float* const* base_re, const float* const* base_im,
    const float* cx, const float* cy, float* const* sums) {
    const bool directions = cx != nullptr && cy != nullptr;
    const int count = directions ? 6 : 2;
    float farthest = 0.0f;
    for (int c = 0; c < m; ++c) farthest = std::fabs(xi[c]) > farthest || xi[c] != xi[c] ? std::fabs(xi[c]) : farthest;
    if (largest_phase(k, farthest, n) < SINGLE_PHASE) {
        const int j = directions ? wide_phase_sums<true>(k, n, m, xi, base_re, base_im, cx, cy, sums)
                                 : wide_phase_sums<false>(k, n, m, xi, base_re, base_im, cx, cy, sums);
        for (int q = 0; q < count; ++q) std::fill(sums[q] + j, sums[q] + n, 0.0f);
        for (int c = 0; c < m; ++c)
            for (int l = j; l < n; ++l) {
                float cos_a, sin_a;
                phase_single(k[l] * xi[c], cos_a, sin_a);
                add_line(base_re[c][l], base_im[c][l], cos_a, sin_a, directions ? cx[c] : 0.0f,
                         directions ? cy[c] : 0.0f, directions, sums, l);
            }
        return;
    }
    // Phases beyond the single-precision reduction: contribution by contribution, reduced in double
    // precision, and beyond 1e6 radians by the library's sine and cosine.
    for (int q = 0; q < count; ++q) std::fill(sums[q], sums[q] + n, 0.0f);
    for (int c = 0; c < m; ++c)
        for (int l = 0; l < n; ++l) {
            const float a = k[l] * xi[c];
            float cos_a, sin_a;
            if (std::fabs(a) > LARGE_PHASE) {
                cos_a = std::cos(a);
                sin_a = std::sin(a);
            } else {
                phase_of(a, cos_a, sin_a);
            }
            add_line(base_re[c][l], base_im[c][l], cos_a, sin_a, directions ? cx[c] : 0.0f, directions ? cy[c] : 0.0f,
                     directions, sums, l);
        }
}

}  // namespace tuvel
