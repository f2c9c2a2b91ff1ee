// Stand-in of the sea-state spectrum until the spectral routines of the time simulation are built:
// the Pierson-Moskowitz (type 1) and JONSWAP (type 2) forms only; any other type gives status -1.
#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/gauss_rules.hpp"
#include "waves/table_limits.hpp"
#include "timesim/spectrum_values.hpp"

namespace tuvel {

namespace {

// Moments I5 = integral of u^-5 F(u) du and I3 = integral of u^-3 F(u) du of the normalised
// JONSWAP shape F, kept with the shape parameters they belong to.
struct JonswapMoments {
    bool valid = false;
    float gamma = 0.0f, sigmaa = 0.0f, sigmab = 0.0f;
    double i5 = 0.0, i3 = 0.0;
};
JonswapMoments moments;

double jonswap_shape(double u, double gamma, double sigmaa, double sigmab) {
    const double sigma = u < 1.0 ? sigmaa : sigmab;
    const double r = std::exp(-(u - 1.0) * (u - 1.0) / (2.0 * sigma * sigma));
    return std::pow(gamma, r) * std::exp(-1.25 / std::pow(u, 4));
}

// The 60-point Gauss-Legendre rule on u in [0.6, 4.0], plus the Pierson-Moskowitz shape's
// integrals beyond u = 4. false when the rule cannot be formed.
bool update_moments(float gamma, float sigmaa, float sigmab) {
    if (moments.valid && std::abs(gamma - moments.gamma) < 1.0e-5f &&
        std::abs(sigmaa - moments.sigmaa) < 1.0e-5f && std::abs(sigmab - moments.sigmab) < 1.0e-5f)
        return true;
    constexpr int N = 60;
    std::array<double, N> b{}, t{}, w{};
    const std::array<double, 2> ends{0.0, 0.0};
    int status = 0;
    GAUSS_QUADRATURE_RULE(1, N, 0.0, 0.0, 0, ends, b, t, w, status);
    if (status < 0) return false;
    double s5 = 0.0, s3 = 0.0;
    for (int i = 0; i < N; ++i) {
        const double u = 1.7 * t[static_cast<std::size_t>(i)] + 2.3;
        const double f = 1.7 * w[static_cast<std::size_t>(i)] * jonswap_shape(u, gamma, sigmaa, sigmab);
        s5 += f / std::pow(u, 5);
        s3 += f / std::pow(u, 3);
    }
    moments = {true, gamma, sigmaa, sigmab, s5 + 0.0009741822045038173, s3 + 0.031199211876810296};
    return true;
}

}  // namespace

void WAVESP(const int& type, const int& NOMG, std::span<const float> OMG, std::span<float> S, float& HS,
            float& TZ, float& ALPHA, float& OMEGAP, const float& /*U*/, const float& GAMMA,
            const float& SIGMAA, const float& SIGMAB, const float& GRAV, int& status) {
    if (type != 1 && type != 2) {
        status = -1;
        return;
    }
    const long room = static_cast<long>(std::min(OMG.size(), S.size()));
    if (NOMG < 0 || NOMG > room) {
        report_table_limit("OMG", static_cast<int>(room), NOMG);
        status = -1;
        return;
    }
    if (type == 1) {
        OMEGAP = 4.4610615f / TZ;
        const float a = 0.3125f * HS * HS / OMEGAP;
        for (int i = 0; i < NOMG; ++i) {
            const float u = OMG[static_cast<std::size_t>(i)] / OMEGAP;
            S[static_cast<std::size_t>(i)] = u < 0.1f ? 0.0f : a / std::pow(u, 5) * std::exp(-1.25f / std::pow(u, 4));
        }
        return;
    }
    if (!update_moments(GAMMA, SIGMAA, SIGMAB)) {
        status = -1;
        return;
    }
    const double i5 = moments.i5, i3 = moments.i3;
    OMEGAP = static_cast<float>(6.2831855f / TZ * std::sqrt(i5 / i3));
    const double b = 9.869605 * HS / (GRAV * TZ * TZ);
    ALPHA = static_cast<float>(b * b * i5 / (i3 * i3));
    for (int i = 0; i < NOMG; ++i) {
        const float w = OMG[static_cast<std::size_t>(i)];
        const float u = w / OMEGAP;
        S[static_cast<std::size_t>(i)] =
            u < 0.1f ? 0.0f
                     : static_cast<float>(ALPHA * GRAV * GRAV / std::pow(w, 5) * jonswap_shape(u, GAMMA, SIGMAA, SIGMAB));
    }
}

}  // namespace tuvel
