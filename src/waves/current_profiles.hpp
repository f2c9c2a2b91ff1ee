#pragma once
// Current profiles along a wave direction, and the Doppler shift of a wave by such a profile.
#include "waves/doppler_residual.hpp"

namespace tuvel {

// The current profile of CRNT table n (its position among the tables) for a wave heading of
// direction degrees, clipped to the water column [0, d]: level 1 at the sea bed, level N at the
// still-water level, the table's levels strictly inside between them; end values interpolated
// linearly when the table reaches beyond them. Components along the wave: the table's speeds when
// its option is above 0, else vx cos + vy sin of the heading.
// status 0; -1 fewer than 2 levels (N = that count) or a table index or level count outside the
// tables; -2 the profile does not reach down to the sea bed; -3 not up to the still-water level
// (N = the table's level count and the profile is not written).
void INLCUR(const int& n, const float& direction, const float& d, int& N, ClippedCurrentProfile& profile,
            int& status);

// Wave length L, period relative to the current T_app and mean current U of a wave of fixed-frame
// period T on the profile (N levels), from the Doppler relation 2 pi / T = 2 pi / T_app + k U_eff
// with linear dispersion for T_app. L0 is the deep-water length of T; the root is bracketed from
// [L0/2, 2 L0]. status 0, or 1 when no bracket is found in 10 widenings (outputs not written).
void SOLVE_APPARENT_PERIOD(const double& L0, const double& d, const double& g, const double& T, const int& N,
                           const ClippedCurrentProfile& profile, double& L, double& T_app, double& U,
                           int& status);

// For a wave of period T_app relative to the current and length L on CRNT table n at the heading
// direction (degrees): the depth-weighted mean current U along the wave and the fixed-frame period
// T = 2 pi / (2 pi / T_app + 2 pi U / L), evaluated in 128-bit arithmetic. When the profile cannot
// be built, U = 0, T = T_app and status is the status of INLCUR; else status 0.
void MEAN_CURRENT_QP(const float& T_app, const int& n, const float& direction, const float& L, const float& d,
                     float& T, float& U, int& status);

}  // namespace tuvel
