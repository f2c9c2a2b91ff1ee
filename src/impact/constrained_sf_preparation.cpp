#include "impact/constrained_sf_preparation.hpp"

#include <cmath>

#include "frame/impact_cards.hpp"
#include "frame/irregular_sea_data.hpp"
#include "impact/constrained_wave_arrays.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_switches.hpp"
#include "impact/time_index.hpp"
#include "numerics/matrix_utils.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/constrained_stream_function.hpp"

namespace tuvel {

void CONSTRAINED_PEAK_PERIOD(float& T_p, int& status) {
    status = 0;
    const IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    switch (sea.TYPE) {
    case 1:
    case 2:
        CREST_RATIO_CONVERT(sea.TZ, sea.GAMMA, sea.TYPE, T_p);
        break;
    case 4:
        T_p = std::sqrt(sea.TP1 * sea.TP1 + sea.TP2 * sea.TP2);
        break;
    case 5:
    case 6:
        T_p = sea.TP1;
        break;
    default:
        CONSTRAINED_SETUP_FAILURE("CONSTRAINED_WAVE_SETUP");
        status = -1;
        break;
    }
}

void IMPACT_TIME_SHIFT(const float& T_a) {
    if (IMPACT_SWITCHES.IMPACT_FLAG == 0 || IMPACT_CARDS.NIMPS < 1) return;
    if (IMPACT_FORCE_DATA.IMPact_seastates.empty()) return;  // the impact set-up made no row
    float shift = IMPACT_CARDS.SPAR;
    if (IMPACT_CARDS.IMPS_FLAG == 1 && IMPACT_CARDS.SPAR > 1e-5f) {
        float level = -IMPACT_CARDS.SPAR;
        float duration = 0.0f, rest = 0.0f, residual = 0.0f;
        int status = 0;
        CREST_DURATION_SF(T_a, level, duration, rest, residual, status);
        if (status < 0) WRITE_ERROR_LINES(1, {"Error when trying to find duration of crest."}, "PREPARE3CDATA");
        shift = 0.5f * duration;
    }
    IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift = shift;
}

void CONSTRAINED_SF_SYSTEM(const std::array<std::span<const float>, 6>& profiles, std::span<const float> eta,
                           const int& i_a, const int& i_b, const int& i_p, const float& dt, const float& C_sf,
                           const float& T_sf, int& status) {
    status = 0;
    const int instants[3] = {i_a, i_b, i_p};
    for (const int i : instants) {
        bool inside = i >= 2 && static_cast<std::size_t>(i) < eta.size();
        for (const std::span<const float>& p : profiles) inside = inside && static_cast<std::size_t>(i) < p.size();
        if (!inside) {
            CONSTRAINED_SETUP_FAILURE("PREPARE3CDATA");
            status = -1;
            return;
        }
    }
    const auto value = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
    const auto slope = [&](std::span<const float> v, int i) { return (value(v, i + 1) - value(v, i - 1)) / (2.0f * dt); };

    // A(row, column), column by column; rows: value and slope at i_a, i_b, i_p.
    std::array<float, 36> A{};
    for (int col = 1; col <= 6; ++col) {
        const std::span<const float> p = profiles[static_cast<std::size_t>(col - 1)];
        const int own = (col - 1) / 2;     // the instant of the profile's own centre (0 i_a, 1 i_b, 2 i_p)
        const bool is_r = (col % 2) == 1;  // odd columns are the shape profiles r
        for (int k = 0; k < 3; ++k) {
            float v = value(p, instants[k]);
            float d = slope(p, instants[k]);
            if (k == own) {
                v = is_r ? 1.0f : 0.0f;
                d = is_r ? 0.0f : 1.0f;
            }
            A[static_cast<std::size_t>((col - 1) * 6 + 2 * k)] = v;
            A[static_cast<std::size_t>((col - 1) * 6 + 2 * k + 1)] = d;
        }
    }
    const std::array<float, 6> rhs{T_sf - value(eta, i_a), -slope(eta, i_a), T_sf - value(eta, i_b),
                                   -slope(eta, i_b),        C_sf - value(eta, i_p), -slope(eta, i_p)};
    std::array<float, 36> inverse{};
    std::array<float, 6 * 8> work{};
    std::array<int, 6> pivots{};
    MATRIX_INVERT(A, 6, inverse, work, pivots, status);
    if (status < 0) return;
    std::array<float, 6> c{};
    MATRIX_MULTIPLY(inverse, rhs, c, 6, 6, 1);
    for (int k = 1; k <= 6; ++k) CONSTRAINED_SF_COEFFICIENTS(k) = c[static_cast<std::size_t>(k - 1)];
}

}  // namespace tuvel
