#pragma once
// NewWave of the sea spectrum for the constrained wave: the spectral tables of the components
// (EVAKIN_CONSTRAINED_SPECTRUM) and the NewWave elevation, profiles and kinematic families at a
// point over the simulation times of the NewWave window (NEWWAVE_FROM_SPECTRUM).
#include <span>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAXFP = 201;             // most spectral components
inline constexpr int VELOCITY_LEVELS = 101;   // levels of the velocity-moment table

struct ConstrainedSpectrumTablesBlock {
    int NF = 0;                                  // components in use
    Table1<float, MAXFP> FREQUENCY{};            // f_n, Hz
    Table1<float, MAXFP> OMEGA{};                // 2 pi f_n, rad/s (the kinematics frequency)
    Table1<float, MAXFP> PHASE_FREQUENCY{};      // frequency of the time phase, Hz
    Table1<float, MAXFP> WAVE_NUMBER{};          // k_n
    Table1<float, MAXFP> DENSITY{};              // S(w_n)
    Table1<float, MAXFP> WEIGHT{};               // a_n = S(w_n) dw
    float SPECTRAL_PERIOD = 0.0f;                // T_s, s
    float PEAK_LENGTH = 0.0f;                    // L_p = 2 pi / k_p
    float PEAK_CELERITY = 0.0f;                  // c_p
    float HORIZONTAL_FACTOR = 1.0f;              // sqrt(s^4 - s^2 + 1)
    Table1<float, VELOCITY_LEVELS> LEVEL{};      // z_j from -d to 0 in steps of d / 100
    Table2<float, VELOCITY_LEVELS, 3> VELOCITY_MOMENTS{};  // moments 0, 1, 2 of the velocity spectrum
};

inline ConstrainedSpectrumTablesBlock CONSTRAINED_SPECTRUM_TABLES;

// Tabulates the spectrum of type 1 (Pierson-Moskowitz), 2 (JONSWAP), 3 (no density: the densities
// are cleared) or 4 (two-peak form with shape values of spectrum row 1) on NF equidistant
// frequencies f_min .. f_max (Hz) for the crest A, period T_p (the spectrum row's period value),
// gamma, spreading s, depth d and uniform current U. mode 1 takes the wave numbers on the current.
// Outputs T_s, L_p and c_p. status 0, or -1 for NF above MAXFP (or below 2), an unknown type or a
// failing spectrum routine.
void EVAKIN_CONSTRAINED_SPECTRUM(const int& type, const int& mode, const float& g, const float& A,
                                 const float& Tp, const float& gamma, const float& s, const float& d,
                                 const float& U, const int& NF, const float& fmin, const float& fmax,
                                 float& Ts, float& Lp, float& cp, int& status);

// NewWave of crest A peaking at t0 at the point x (along the wave direction, reference x0) and z
// (from still water), for the N times t, inside the NewWave window: elevation eta, profiles r and
// s, the amplitude family Q (written into Q and Q2) and the slope family P, each family four
// columns of N values (horizontal velocity, vertical velocity, horizontal acceleration, vertical
// acceleration). profile 1 evolving, 0 frozen; D and Delta the stretching constants. Outputs T_s
// and L_p. status 0, or -1 for a zero spectral sum or arrays shorter than N.
void NEWWAVE_FROM_SPECTRUM(const int& print, const int& profile, const float& A, const float& t0, const int& count,
                           const float& d, const float& D, const float& Delta, const float& x,
                           std::span<const float> t, const int& N, const float& x0, const float& z, float& Ts,
                           float& Lp, std::span<float> eta, std::span<float> r, std::span<float> s,
                           std::span<float> Q, std::span<float> Q2, std::span<float> P, int& status);

}  // namespace tuvel
