/*
 * Builds a two-peak sea spectrum in steps that a caller runs in order. One of the two parameter
 * functions splits HS into a primary and a secondary peak, depending on whether TP lies above the
 * fully developed period that follows from HS. TORSETHAUGEN_PEAK then adds the density of one peak
 * to a buffer, and NORMALISE_PEAK rescales a sampled density to a wanted height. An unscaled peak
 * is a bare shape, so it gets its height from NORMALISE_PEAK alone. No state is kept between
 * calls.
 */
#include "waves/torsethaugen.hpp"

#include <cmath>
#include <vector>

#include "numerics/incomplete_gamma.hpp"
#include "waves/wave_spectra.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;

// Shape normalisation M (N/M)^((N-1)/M) / Gamma((N-1)/M).
float g0(float n, float m) {
    // For n = m = 4, a is 0.75 and the result is 4 / 1.2254 = 3.26, the constant of the simplified
    // form.
    const float a = (n - 1.0f) / m;
    return static_cast<float>(m * std::pow(n / m, a) / DGAMIC(a, 0.0));
}

struct Common {
    float tpf, eps_l, eps_u;
    bool swell;
};

// Peak period of a fully developed wind sea and the relative position of TP (not limited to 0..1).
Common common(float hs, float tp) {
    const float tpf = 6.6f * std::cbrt(hs);
    const float tl = 2.0f * std::sqrt(hs);
    // The callers use only the eps of the side that swell selects. HS = 8 gives tpf = 13.2, so TP
    // = 16 is swell with eps_u = 2.8 / 11.8 = 0.24.
    return {tpf, (tpf - tp) / (tpf - tl), (tp - tpf) / (25.0f - tpf), tp > tpf};
}

}  // namespace

void TORSETHAUGEN_PARAMETERS(const float& HS, const float& TP, const float& GRAV, float& H1, float& TP1,
                             float& GAMMA1, float& N1, float& M1, float& G01, float& H2, float& TP2,
                             float& GAMMA2, float& N2, float& M2, float& G02, int& STATUS) {
    const Common c = common(HS, TP);
    const float n = 3.2f + 0.5f * std::sqrt(HS);
    const float kg = 35.0f * (1.0f + 3.5f * std::exp(-HS));
    TP1 = TP;
    N1 = n;
    M1 = 4.0f;
    G01 = g0(n, 4.0f);
    GAMMA2 = 1.0f;
    N2 = n;
    if (c.swell) {
        const float r = 0.6f + 0.39999998f * std::exp(-(c.eps_u / 0.3f) * (c.eps_u / 0.3f));
        H1 = r * HS;
        GAMMA1 = kg * std::pow(TWO_PI * HS / (GRAV * c.tpf * c.tpf), 0.857f) * (1.0f + 6.0f * c.eps_u);
        // Energy goes with height squared, so H1^2 + H2^2 = HS^2; r = 0.8 gives H2 = 0.6 HS.
        H2 = std::sqrt(1.0f - r * r) * HS;
        M2 = 4.0f * (1.0f - 0.7f * std::exp(-HS / 3.0f));
        G02 = g0(n, M2);
        const float s4 = 0.08f * (1.0f - std::exp(-HS / 3.0f));
        // Needs H2 and G02, and G02 needs M2, so the order of these steps must stay.
        TP2 = std::pow(16.0f * s4 * std::pow(0.4f, n) / (G02 * H2 * H2), -1.0f / (n - 1.0f));
    } else {
        // TP = tpf gives eps_l = 0, r = 1 and H2 = 0, a sea with one peak only.
        const float r = 0.7f + 0.3f * std::exp(-(c.eps_l / 0.5f) * (c.eps_l / 0.5f));
        H1 = r * HS;
        GAMMA1 = kg * std::pow(TWO_PI * H1 / (GRAV * TP * TP), 0.857f);
        H2 = std::sqrt(1.0f - r * r) * HS;
        TP2 = c.tpf + 2.0f;
        M2 = 4.0f;
        G02 = g0(n, 4.0f);
    }
    STATUS = 0;
}

void TORSETHAUGEN_SIMPLIFIED_PARAMETERS(const float& HS, const float& TP, const float& GRAV, float& H1, float& TP1,
                                        float& GAMMA1, float& N1, float& M1, float& G01, float& H2, float& TP2,
                                        float& GAMMA2, float& N2, float& M2, float& G02, int& STATUS) {
    const Common c = common(HS, TP);
    TP1 = TP;
    N1 = M1 = N2 = M2 = 4.0f;
    G01 = G02 = 3.26f;
    GAMMA2 = 1.0f;
    if (c.swell) {
        const float r = 0.6f + 0.39999998f * std::exp(-(c.eps_u / 0.3f) * (c.eps_u / 0.3f));
        H1 = r * HS;
        GAMMA1 = 35.0f * std::pow(TWO_PI * HS / (GRAV * c.tpf * c.tpf), 0.857f) * (1.0f + 6.0f * c.eps_u);
        H2 = std::sqrt(1.0f - r * r) * HS;
        // The fully developed period of a sea of height H2, so H2 must be set first.
        TP2 = 6.6f * std::cbrt(H2);
    } else {
        const float r = 0.7f + 0.3f * std::exp(-(c.eps_l / 0.5f) * (c.eps_l / 0.5f));
        H1 = r * HS;
        GAMMA1 = 35.0f * std::pow(TWO_PI * H1 / (GRAV * TP * TP), 0.857f);
        H2 = std::sqrt(1.0f - r * r) * HS;
        TP2 = c.tpf + 2.0f;
    }
    STATUS = 0;
}

void TORSETHAUGEN_PEAK(const bool& SCALED, const float& H, const float& TP, const float& GAMMA, const float& N,
                       const float& M, const float& G0, const int& NF, std::span<const float> OMEGA,
                       std::span<float> S, int& STATUS) {
    const float lng = std::log(GAMMA);
    // A negative logarithm has no real power 1.19, hence the second branch; at GAMMA = 1 it gives
    // 1.
    const float a_gamma = GAMMA > 1.0f ? (1.0f + 1.1f * std::pow(lng, 1.19f)) / GAMMA : 1.0f / GAMMA;
    // H^2 / 16 divided by the peak frequency 2 pi / TP; the unscaled form ignores H.
    const float e = SCALED ? 0.0625f * H * H * TP / TWO_PI : 1.0f;
    const float c = SCALED ? a_gamma : 1.0f;
    for (int k = 0; k < NF; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const float x = OMEGA[i] * TP / TWO_PI;
        if (!(x > 0.0f)) continue;
        const float sigma = x < 1.0f ? 0.07f : 0.09f;
        const float u = std::pow(x, -N) *
                        std::exp(lng * std::exp(-(x - 1.0f) * (x - 1.0f) / (2.0f * sigma * sigma)) -
                                 (N / M) * std::pow(x, -M));
        S[i] += c * e * G0 * u;
    }
    STATUS = 0;
}

void NORMALISE_PEAK(const int& NF, std::span<const float> OMEGA, const float& H, const float& TP, std::span<float> S,
                    float& TZ, int& STATUS) {
    const float omega_p = TWO_PI / TP;
    std::vector<float> x(static_cast<std::size_t>(NF));
    for (int k = 0; k < NF; ++k) x[static_cast<std::size_t>(k)] = OMEGA[static_cast<std::size_t>(k)] / omega_p;
    float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f, hs = 0.0f, tz = 0.0f, eps = 0.0f;
    SPECTRAL_MOMENTS(NF, x, x, S, m0, m1, m2, m4, hs, tz, eps);
    // These two floors keep the divisions finite when the density is empty: S stays 0 and TZ
    // becomes 0.
    if (m2 <= 0.0f) m2 = 1.0e-6f;
    if (hs <= 0.0f) hs = 1.0f;
    TZ = TP * std::sqrt(m0 / m2);
    // The moments were taken over omega / omega_p, so the density per rad/s needs the extra
    // division by omega_p.
    const float scale = (H / hs) * (H / hs) / omega_p;
    for (int k = 0; k < NF; ++k) S[static_cast<std::size_t>(k)] *= scale;
    STATUS = 0;
}

}  // namespace tuvel
