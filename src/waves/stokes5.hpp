#pragma once
// Fifth-order Stokes waves with the coefficients of Skjelbreia and Hendrickson: surface and
// velocity potential are Fourier series of five harmonics in the phase theta = k (X - c t), with
// coefficients that are polynomials in the expansion parameter lambda and functions of k d.
// X is the distance along the wave direction, z the height above the sea bed, d the still-water
// depth. The set-up solves the height and dispersion equations for (k d, lambda) once per wave.
#include <array>
#include <span>

namespace tuvel {

// The wave being set up, read by the residual routine of the equation solver.
struct Stokes5StateBlock {
    float H = 0.0f;   // wave height
    float D = 0.0f;   // water depth
    float T = 0.0f;   // wave period, s
};

inline Stokes5StateBlock STOKES5_STATE;

// The coefficients of the theory at one k d.
struct Stokes5Coefficients {
    double A11, A13, A15, A22, A24, A33, A35, A44, A55;
    double B22, B24, B33, B35, B44, B55;
    double C1, C2;
};

// Coefficients at kd, evaluated through sech and tanh (e = exp(-kd)) so that deep water does not
// overflow.
Stokes5Coefficients stokes5_coefficients(double kd);

// Profile check of surface amplitudes F(1..5) (eta = sum F_n cos(n theta) / k): 0 when the
// slope falls steadily from crest to trough, -2 when it does not fall near the crest or the
// trough, -3 when it rises again in between.
int stokes5_profile_status(float k, const std::array<float, 5>& F);

// Residuals of the height and dispersion equations at X = (k d, lambda) for STOKES5_STATE; N is
// not used.
void STOKES5_RESIDUALS(int N, std::span<const double> X, std::span<double> F);

// z of the surface at distance X along the wave and time TIME, for distinct wave IW in depth d.
float STOKES5_SURFACE(const float& X, const float& TIME, const int& IW, const float& d);

// u, w and the local accelerations du/dt, dw/dt at XZ = (X, z), time TIME, into OUT(1..4).
// The series is used at any z: no clipping at the instantaneous surface.
void STOKES5_KINEMATICS(std::span<const float, 2> XZ, const float& TIME, const int& IW, const float& d,
                        std::span<float, 4> OUT);

// Set-up of distinct wave iwave (height column 4, period column 5, the water depth in use):
// columns 9, 11, 12, 13 and the Stokes coefficients. status unchanged on success; -1 (zero wave
// number), -2 or -3 (profile with extra bumps), -4 (no solution) on failure, nothing stored.
void STOK83(const int& iwave, int& status);

}  // namespace tuvel
