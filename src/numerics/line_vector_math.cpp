// Vector-friendly exponential and sine/cosine for vectors of spectral lines.
//
// Both reduce the argument by a Cody-Waite step (the exponential in single precision, the phase
// in double precision, since k xi reaches thousands of radians) and evaluate short minimax
// polynomials (the classic single-precision coefficients), with selects instead of branches so
// that the loops vectorise. Each routine is built twice, for AVX2 and for the baseline instruction set, and the
// loader picks the one the processor runs; no fused multiply-add is used, so both give the same
// bits.
#include "numerics/line_vector_math.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace tuvel {

namespace {

constexpr float ROUNDING = 12582912.0f;   // 1.5 x 2^23: adding and subtracting it rounds to an integer

}  // namespace

__attribute__((target_clones("avx2", "default"))) void LINE_EXP(const float* x, float* out, int n) {
    for (int j = 0; j < n; ++j) out[j] = LINE_EXP_VALUE(x[j]);
}

__attribute__((target_clones("avx2", "default"))) void LINE_PHASE_FACTORS(const float* k, float xi,
                                                                           const std::complex<float>* base,
                                                                           std::complex<float>* out, int n) {
    const float* b = reinterpret_cast<const float*>(base);
    float* o = reinterpret_cast<float*>(out);
    int large = 0;
    for (int j = 0; j < n; ++j) {
        const float a = k[j] * xi;
        large |= static_cast<int>(std::fabs(a) > 1.0e6f);
        // a = q pi/2 + r, |r| <= pi/4, in double precision with pi/2 in two parts (q pi/2 exact
        // for |q| < 2^20).
        const double ad = a;
        const double q = (ad * 0.636619772367581343 + 6755399441055744.0) - 6755399441055744.0;
        const auto r = static_cast<float>((ad - q * 1.57079632673412561417) - q * 6.07710050650619224932e-11);
        const float r2 = r * r;
        const float s = ((-1.9515295891e-4f * r2 + 8.3321608736e-3f) * r2 - 1.6666654611e-1f) * r2 * r + r;
        const float c = ((2.443315711809948e-5f * r2 - 1.388731625493765e-3f) * r2 + 4.166664568298827e-2f) * r2 * r2 -
                        0.5f * r2 + 1.0f;
        // Quadrant q: swap sine and cosine when odd, and set their signs, by bit operations
        // (selects the compiler keeps in vector registers).
        const auto iq = static_cast<std::uint32_t>(static_cast<std::int32_t>(q));
        const std::uint32_t swap = 0u - (iq & 1u);
        const auto sb = std::bit_cast<std::uint32_t>(s);
        const auto cb = std::bit_cast<std::uint32_t>(c);
        const float cos_a = std::bit_cast<float>(((cb & ~swap) | (sb & swap)) ^ (((iq + 1u) & 2u) << 30));
        const float sin_a = std::bit_cast<float>(((sb & ~swap) | (cb & swap)) ^ ((iq & 2u) << 30));
        // base x (cos a - i sin a)
        const float br = b[2 * j], bi = b[2 * j + 1];
        o[2 * j] = br * cos_a + bi * sin_a;
        o[2 * j + 1] = bi * cos_a - br * sin_a;
    }
    if (large == 0) return;
    for (int j = 0; j < n; ++j) {
        const float a = k[j] * xi;
        if (!(std::fabs(a) > 1.0e6f)) continue;
        out[j] = base[j] * std::complex<float>(std::cos(a), -std::sin(a));
    }
}

}  // namespace tuvel
