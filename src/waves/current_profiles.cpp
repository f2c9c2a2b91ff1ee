/*
 * Clips a tabulated current to the water column and relates a wave's fixed-frame period to its
 * period relative to that current, in either direction. INLCUR builds the clipped profile the
 * other two work on: SOLVE_APPARENT_PERIOD takes it from its caller and searches for the wave
 * length, while MEAN_CURRENT_QP builds it itself and evaluates a closed-form integral for a known
 * length. The search hands its inputs to the residual through the shared DOPPLER_RESIDUAL_STATE,
 * which holds one wave at a time.
 */
#include "waves/current_profiles.hpp"

#include <quadmath.h>

#include <cmath>
#include <numbers>

#include "frame/current_profile_table.hpp"
#include "numerics/root_finder.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

using quad = __float128;

// Linear interpolation at z between two levels of the table.
double interpolate(double z, double za, double ua, double zb, double ub) {
    return ua + (ub - ua) * (z - za) / (zb - za);
}

}  // namespace

void INLCUR(const int& n, const float& direction, const float& d, int& N, ClippedCurrentProfile& profile,
            int& status) {
    const CurrentProfileTableBlock& table = CURRENT_PROFILE_TABLE;
    N = 0;
    const int ntables = std::min(table.NTABLES, MAX_CURRENT_TABLES);
    // Table 0 is no current: a profile of no levels.
    if (n == 0) {
        status = -1;
        return;
    }
    if (n < 0 || n > ntables) {
        runtime::write_limit_error("CURRENT_PROFILE_TABLE", ntables, n);
        status = -1;
        return;
    }
    const int nl = table.NLEVELS(n);
    if (nl > MAX_CURRENT_LEVELS) {
        runtime::write_limit_error("CURRENT_PROFILE_TABLE levels", MAX_CURRENT_LEVELS, nl);
        status = -1;
        return;
    }
    // Levels within a millionth of the depth of the bed or the surface count as lying on it.
    const float eps = 1.0e-6f * d;
    const float theta = direction * 0.017453292f;
    if (nl < 2) {
        N = nl;
        status = -1;
        return;
    }

    // Walk up to the first level at or above the still-water level.
    int at_bed = 0, below_bed = 0, first_inside = 0, top = 0;
    // Levels must be stored in rising z: the walk stops at the surface and never looks at what
    // lies higher.
    for (int j = 1; j <= nl; ++j) {
        const float z = table.Z(j, n);
        if (z >= d - eps) {
            top = j;
            break;
        }
        if (z <= -eps) below_bed = j;
        else if (z <= eps) at_bed = j;
        else if (first_inside == 0) first_inside = j;
    }
    // The walk only tested the lower side of the tolerance, so top may lie on the surface or well
    // above it; the second case needs interpolation.
    const bool top_at_surface = top > 0 && table.Z(top, n) < d + eps;
    // The first level above the bed: the first one inside the water column, else the top level.
    const int above_bed = first_inside > 0 ? first_inside : top;
    // The last level below the still-water level.
    const int below_surface = top > 1 ? top - 1 : 0;

    // Without a level on the bed, interpolation needs one level on each side of it.
    if (at_bed == 0 && (below_bed == 0 || above_bed == 0)) {
        N = nl;
        status = -2;
        return;
    }
    if (top == 0 || (!top_at_surface && below_surface == 0)) {
        N = nl;
        status = -3;
        return;
    }

    // Speeds are stored whenever the table's option is positive; else the x and y components.
    const bool speeds = table.OPTION(n) > 0.0f;
    const float c = std::cos(theta), s = std::sin(theta);
    auto component = [&](int j) -> double {
        if (speeds) return table.SPEED(j, n);
        return table.VX(j, n) * c + table.VY(j, n) * s;
    };
    auto z_of = [&](int j) -> double { return table.Z(j, n); };

    int m = 1;
    // Example with d = 100 and levels (-10, 0.2), (50, 0.8), (120, 1.5): the bed value is 0.2 +
    // 0.6 * 10 / 60 = 0.3, the surface value 0.8 + 0.7 * 50 / 70 = 1.3, and N = 3.
    profile(1, 1) = 0.0;
    profile(1, 2) = at_bed > 0 ? component(at_bed)
                               : interpolate(0.0, z_of(below_bed), component(below_bed), z_of(above_bed),
                                             component(above_bed));
    // Levels at or below the bed and the level top are left out, because the two end levels are
    // written separately.
    for (int j = 1; j < top; ++j) {
        if (table.Z(j, n) > eps) {
            ++m;
            profile(m, 1) = z_of(j);
            profile(m, 2) = component(j);
        }
    }
    ++m;
    profile(m, 1) = d;
    profile(m, 2) = top_at_surface ? component(top)
                                   : interpolate(d, z_of(below_surface), component(below_surface), z_of(top),
                                                 component(top));
    N = m;
    status = 0;
}

void SOLVE_APPARENT_PERIOD(const double& L0, const double& d, const double& g, const double& T, const int& N,
                           const ClippedCurrentProfile& profile, double& L, double& T_app, double& U,
                           int& status) {
    constexpr int MAX_WIDENINGS = 10;
    // The residual takes only a length, so the block must be filled before its first call.
    DOPPLER_RESIDUAL_STATE.DEPTH = d;
    DOPPLER_RESIDUAL_STATE.GRAV = g;
    DOPPLER_RESIDUAL_STATE.T = T;
    DOPPLER_RESIDUAL_STATE.NLEV = N;
    DOPPLER_RESIDUAL_STATE.PROFILE = profile;
    auto residual = [](double& x) { return DOPPLER_LENGTH_RESIDUAL(x); };

    double a = L0 / 2.0, b = 2.0 * L0;
    double fa = DOPPLER_LENGTH_RESIDUAL(a);
    double fb = fa == 0.0 ? 0.0 : DOPPLER_LENGTH_RESIDUAL(b);
    double root = 0.0;
    bool found = false;
    if (fa == 0.0) {
        root = a, found = true;
    } else if (fb == 0.0) {
        root = b, found = true;
    }
    // Zero counts as positive here; exact roots are caught separately at each evaluation.
    auto opposite = [](double x, double y) { return (x < 0.0) != (y < 0.0); };
    if (!found && !opposite(fa, fb)) {
        // The bracket moves to the side where the residual gets closer to zero. The direction is
        // chosen once, and each step keeps only the newly added interval: [50, 200] becomes [200,
        // 400] upwards or [25, 50] downwards.
        const bool upwards = (fa < 0.0 && fa < fb) || (fa > 0.0 && fa > fb);
        for (int w = 1; w <= MAX_WIDENINGS; ++w) {
            if (upwards) {
                a = b, fa = fb;
                b = 2.0 * b;
                fb = DOPPLER_LENGTH_RESIDUAL(b);
                if (fb == 0.0) {
                    root = b, found = true;
                    break;
                }
            } else {
                b = a, fb = fa;
                a = a / 2.0;
                fa = DOPPLER_LENGTH_RESIDUAL(a);
                if (fa == 0.0) {
                    root = a, found = true;
                    break;
                }
            }
            if (opposite(fa, fb)) break;
        }
        if (!found && !opposite(fa, fb)) {
            status = 1;
            return;
        }
    }
    if (!found) {
        int brent = 0;
        root = FIND_ROOT_BRENT(a, b, residual, 1.0e-5, brent);
        if (brent < 0 || !std::isfinite(root)) {
            status = 1;
            return;
        }
    }
    const double two_pi = 2.0 * std::numbers::pi;
    L = root;
    // Linear dispersion gives the relative period from the length, and the Doppler relation then
    // gives the current. With L = 100, T = 8 and T_app = 8.333, U = 100 * (0.125 - 0.12) = 0.5.
    T_app = std::sqrt(two_pi * L / (g * std::tanh(two_pi * d / L)));
    U = L * (1.0 / T - 1.0 / T_app);
    status = 0;
}

void MEAN_CURRENT_QP(const float& T_app, const int& n, const float& direction, const float& L, const float& d,
                     float& T, float& U, int& status) {
    ClippedCurrentProfile profile{};
    int N = 0;
    INLCUR(n, direction, d, N, profile, status);
    if (status < 0) {
        // No profile: no current.
        U = 0.0f;
        T = T_app;
        return;
    }
    status = 0;
    const quad two_pi = static_cast<quad>(2.0 * std::numbers::pi);
    const quad Lq = L;
    const quad dq = d;
    quad ueff = 0;
    // Above k d = 40, a depth of about 6.4 wave lengths, the weight is so concentrated at the
    // surface that the top level alone is used.
    if (two_pi * dq / Lq > 40) {
        ueff = profile(N, 2);
    } else if (N >= 2) {
        // The mean is 2k / sinh(2kd) times the integral of U(z) cosh(2kz) over the depth,
        // integrated by parts over each linear segment. For a uniform current the slopes vanish
        // and the sinh terms telescope, which gives back U.
        const quad k2 = 2 * (two_pi / Lq);   // 2k
        quad sum = 0;
        for (int i = 1; i < N; ++i) {
            const quad za = profile(i, 1), zb = profile(i + 1, 1);
            const quad ua = profile(i, 2), ub = profile(i + 1, 2);
            // The segment as U(z) = U_d + s (z - d), with its slope s and its value U_d extrapolated
            // to the still-water level each rounded to single precision.
            const quad slope = static_cast<float>((ub - ua) / (zb - za));
            const quad ud = static_cast<float>(ua + slope * (dq - za));
            const quad u_a = ud + slope * (za - dq);
            const quad u_b = ud + slope * (zb - dq);
            sum += u_b * sinhq(k2 * zb) - u_a * sinhq(k2 * za) - slope / k2 * (coshq(k2 * zb) - coshq(k2 * za));
        }
        ueff = sum / sinhq(k2 * dq);
    }
    // The frequency is rounded to single precision before the period is taken from it, so this
    // rounding is part of the result.
    const float omega = static_cast<float>(two_pi / static_cast<quad>(T_app) + two_pi / Lq * ueff);
    T = static_cast<float>(two_pi / static_cast<quad>(omega));
    U = static_cast<float>(ueff);
}

}  // namespace tuvel
