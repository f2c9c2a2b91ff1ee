#pragma once
// Cnoidal waves: the periodic long waves of shallow water, whose surface is H cn^2 of the phase
// above the trough level. z is measured up from the sea bed; the still-water level is z = d.
// The set-up finds the complementary modulus k' of a wave by a damped Newton iteration on the
// dispersion relation; the surface and kinematics routines work on the wave in CNOIDAL_STATE.
#include "waves/cnoidal_state.hpp"

namespace tuvel {

// Residual of the dispersion relation c^2 = g d [1 + (H / (m d)) (2 - m - 3E/K)], times d, with
// c = L / T and L^2 = 16 d^3 m K^2 / (3H), at the trial complementary modulus KP for the wave of
// CNOIDAL_STATE; DR the difference quotient between KP and 0.9999 KP.
void CNOIDAL_MODULUS_EQUATION(const double& KP, double& R, double& DR);

// Elevation above still water at phase THETA: H cn^2(K THETA / pi) - eta_t. Leaves sn, cn, dn
// of the phase in CNOIDAL_STATE for the kinematics.
void CNOIDAL_SURFACE(const float& THETA, float& ETA);

// Particle velocity and total acceleration at height ZC (at most the surface ZW) of the phase of
// the preceding CNOIDAL_SURFACE call, into CNOIDAL_KINEMATICS_RESULT.
void CNOIDAL_KINEMATICS(const float& ZC, const float& ZW);

// Set-up of distinct wave iwave (height column 4, period column 5, the water depth in use):
// writes columns 9, 11, 12, 13 and the cnoidal coefficients; status unchanged on success, -1
// (elliptic integrals), -2 (no such wave) or -3 (no convergence in 20 steps) on failure.
void CNOD83(const int& iwave, int& status);

}  // namespace tuvel
