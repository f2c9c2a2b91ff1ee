/*
 * Evaluates, for a trial wave length, how far the Doppler-shifted dispersion relation is from
 * being met, reading depth, gravity, period and profile from DOPPLER_RESIDUAL_STATE, which must be
 * filled before the call.
 */
#include "waves/doppler_residual.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tuvel {

double DOPPLER_LENGTH_RESIDUAL(const double& L) {
    const DopplerResidualStateBlock& s = DOPPLER_RESIDUAL_STATE;
    const double two_pi = 2.0 * std::numbers::pi;
    const double K = two_pi / L;
    const double d = s.DEPTH;
    double uw = 0.0;
    if (s.NLEV >= 2) {
        // sinh(2Kz) / sinh(2Kd) and cosh(2Kz) / sinh(2Kd) scaled by exp(-2Kd), so that deep water
        // does not overflow.
        const double denominator = 1.0 - std::exp(-4.0 * K * d);
        auto sinh_ratio = [&](double z) { return (std::exp(2.0 * K * (z - d)) - std::exp(-2.0 * K * (z + d))) / denominator; };
        auto cosh_ratio = [&](double z) { return (std::exp(2.0 * K * (z - d)) + std::exp(-2.0 * K * (z + d))) / denominator; };
        // Never reads beyond the 30 rows the profile table holds.
        const int n = std::min(s.NLEV, MAX_PROFILE_LEVELS);
        for (int i = 1; i < n; ++i) {
            const double za = s.PROFILE(i, 1), zb = s.PROFILE(i + 1, 1);
            const double ua = s.PROFILE(i, 2), ub = s.PROFILE(i + 1, 2);
            // The current is linear between levels, so each layer is integrated exactly by parts:
            // the sinh terms are the end values, the cosh terms the slope's share. Levels must
            // differ, as their distance is the divisor.
            const double slope = (ub - ua) / (zb - za);
            uw += (ua + slope * (zb - za)) * sinh_ratio(zb) - ua * sinh_ratio(za) -
                  slope / (2.0 * K) * (cosh_ratio(zb) - cosh_ratio(za));
        }
    }
    return L * (1.0 / s.T - std::sqrt(std::tanh(K * d) * s.GRAV / (two_pi * L))) - uw;
}

}  // namespace tuvel
