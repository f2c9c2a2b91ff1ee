#pragma once
// State of the NewWave in use, kept by its set-up for the surface and kinematics queries, and the
// spectral moments of its wave motion at 101 levels from the sea bed to still water.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int NEWWAVE_MAX_FREQUENCIES = 201;   // MAXFP
inline constexpr int NEWWAVE_LEVELS = 101;

struct NewwaveStateBlock {
    int NF = 0;                   // frequencies in use
    float DELTA = 0.0f;           // stretching parameter
    float DS = 0.0f;              // stretching depth below still water, length unit
    int FREEZ = 0;                // 0: the profile travels unchanged with the celerity C
    float SPREAD = 0.0f;          // directional spreading factor of the horizontal components
    Table1<float, NEWWAVE_MAX_FREQUENCIES> F{};       // frequency f_i, Hz
    Table1<float, NEWWAVE_MAX_FREQUENCIES> OMEGA{};   // 2 pi f_i, rad/s
    Table1<float, NEWWAVE_MAX_FREQUENCIES> S{};       // spectral density S_i, length^2 s
    Table1<float, NEWWAVE_MAX_FREQUENCIES> SN{};      // weight S_i d_omega, length^2
    Table1<float, NEWWAVE_MAX_FREQUENCIES> K{};       // wave number k_i, rad per length unit
    Table1<float, NEWWAVE_MAX_FREQUENCIES> FI{};      // intrinsic frequency f'_i (f_i without current), Hz
    float DF = 0.0f;              // frequency step, Hz
    float DOMEGA = 0.0f;          // angular frequency step, rad/s
    float HS = 0.0f;              // significant wave height, length unit
    float M0 = 0.0f;              // zeroth spectral moment, length^2
    float OMEGAZ = 0.0f;          // zero-crossing angular frequency, rad/s
    float KZ = 0.0f;              // its wave number, rad per length unit
    float C = 0.0f;               // apparent celerity omega_z / k_z, length unit / s
};

inline NewwaveStateBlock NEWWAVE_STATE;

// Levels z(i) = -(101 - i) d / 100 relative to still water (i = 1 .. 101, z(101) = 0) and per
// level the moments m0, m1, m2 of the level spectrum S(omega') F(k, z)^2.
struct NewwaveLevelMomentsBlock {
    Table1<float, NEWWAVE_LEVELS> Z{};    // level, length unit (negative below still water)
    Table1<float, NEWWAVE_LEVELS> M0{};   // integral of the level spectrum
    Table1<float, NEWWAVE_LEVELS> M1{};   // first moment (|omega'|)
    Table1<float, NEWWAVE_LEVELS> M2{};   // second moment (omega'^2)
};

inline NewwaveLevelMomentsBlock NEWWAVE_LEVEL_MOMENTS;

}  // namespace tuvel
