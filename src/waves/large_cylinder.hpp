#pragma once
// Horizontal wave force on a large vertical cylinder standing on the sea bed and piercing the
// surface, from the linear diffraction (MacCamy-Fuchs) pressure around its circumference. All
// values single precision; z upward from the still-water level, the sea bed at z = -DEPTH; the
// pressure angles in degrees from the direction of wave travel.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int BES906_ORDERS = 21;        // orders a Bessel table of one region holds
inline constexpr int BES906_REGIONS = 2;        // outside the cylinder, above a submerged top
inline constexpr int BES906_FILLED_ORDERS = 10; // NORD: orders 0..9 are filled
inline constexpr int PRESSURE_ANGLES = 19;      // 0, 10, ..., 180 degrees

// Input of the diffraction procedure, filled by WACYLS on every call.
struct DiffractionInputBlock {
    int M1 = 0;               // 3: forces, then pressures
    float DEPTH = 0.0f;       // water depth
    float RAD = 0.0f;         // cylinder radius
    float Z1 = 0.0f;          // z of the cylinder bottom
    float Z2 = 0.0f;          // z of the cylinder top
    float CYLLEN = 0.0f;      // cylinder length Z2 - Z1
    float WH = 0.0f;          // wave height (twice the amplitude)
    float PERMIN = 0.0f;      // first wave period (s)
    float PERSTP = 0.0f;      // period step (s)
    float ANP = 0.0f;         // number of periods
    float PZ = 0.0f;          // z of the level of the pressure distribution
    float ANGSTP = 0.0f;      // angular step of the pressure distribution (degrees)
    int NTERMS = 0;           // Fourier terms of the pressure series
    int INPUT_KIND = 0;       // 1: periods given
    int REPORT = 0;           // report mode: 0 no report pages
    int IPRSW = 0;            // debug print switch
};
inline DiffractionInputBlock DIFFRACTION_INPUT;

// Results of the diffraction procedure: the twelve totals (real and imaginary parts) and the
// pressure distribution at level PZ in pressure head (pressure / (RHO GRAV)). Kept between calls.
struct DiffractionResultsBlock {
    float HORFRE = 0.0f, HORFIM = 0.0f;  // horizontal force
    float VFRE = 0.0f, VFIM = 0.0f;      // vertical force on the top plane
    float BOTFRE = 0.0f, BOTFIM = 0.0f;  // vertical force on the bottom plane
    float HORMRE = 0.0f, HORMIM = 0.0f;  // moment of the horizontal force
    float VMRE = 0.0f, VMIM = 0.0f;      // moment of the top-plane force
    float BOTMRE = 0.0f, BOTMIM = 0.0f;  // moment of the bottom-plane force
    Table1<float, PRESSURE_ANGLES> PRE{}; // real part of the pressure at 0, 10, ..., 180 degrees
    Table1<float, PRESSURE_ANGLES> PIM{}; // imaginary part
};
inline DiffractionResultsBlock DIFFRACTION_RESULTS;

// BES(1, n, I) = J_(n-1)(x_I), BES(2, n, I) = Y_(n-1)(x_I).
struct Bes906Table {
    Table2<float, 2, BES906_ORDERS> region[BES906_REGIONS]{};
    float& operator()(int kind, int n, int i) { return region[checked(i)](kind, n); }
    const float& operator()(int kind, int n, int i) const { return region[checked(i)](kind, n); }

private:
    static int checked(int i) {
        if (i < 1 || i > BES906_REGIONS) table_index_fault("BES region", i, BES906_REGIONS);
        return i - 1;
    }
};

// Horizontal force per unit length at level ZF of a cylinder of diameter D from ZB to ZT in a
// wave of amplitude A and period WPER: FIREW + i FIIMW in the program's phase convention (the
// acceleration phase in the imaginary part). status: 0; -1 no wave number (more than 199
// iterations) or a result that is not a number; -2 a cylinder or run kind not computed here
// (IRUN not 1, ZB not -DEPTH, ZT below the still-water level, CP not 0). Zero force on failure.
void WACYLS(const int& IRUN, const float& A, const float& WPER, const float& DEPTH, const float& D,
            const float& ZB, const float& ZT, const float& ZF, const float& CP, const float& RHO,
            const float& GRAV, const int& IPRSW, float& FIREW, float& FIIMW, int& status);

// One period of the diffraction procedure: wave number, Bessel tables, totals and pressures.
// status: 0; -1 when the wave number took more than 199 iterations (results cleared).
void WA906(DiffractionInputBlock& input, const float& RHO, const float& GRAV, const int& REPORT,
           const int& IPRSW, DiffractionResultsBlock& results, int& status);
// J_n and Y_n, n = 0..NORD-1, at x_I for the regions I = 1..NDOM.
void BES906(const int& NDOM, std::span<const float> X, Bes906Table& BES);
// Totals of force and moment on the cylinder (debug values).
void FRC906(const float& DEPTH, const float& RAD, const float& HFAC, const float& WK, const float& WKIN,
            const float& WKD, const float& WKINH, const float& Z1, const float& Z2, const Bes906Table& BES,
            const float& WH, const float& RHO, const float& GRAV, const int& REPORT,
            DiffractionResultsBlock& results);
// Pressure distribution around the wall at level PZ, in pressure head. NTERMS is lowered to 10.
void PRS906(const float& PZ, const float& DEPTH, const float& WK, const float& WKD, const float& WKINH,
            const float& PAMP, const float& ANP, const float& ANGSTP, const float& VSTEP, const float& WH,
            int& NTERMS, const Bes906Table& BES, Table1<float, PRESSURE_ANGLES>& PRE,
            Table1<float, PRESSURE_ANGLES>& PIM, const int& REPORT);
// Diffraction coefficient of order m: (c1, c2) outside the cylinder, (c3, c4) above it, each pair
// J_m'/(J_m' + i Y_m') at k a times FACTOR, and times 2 i^m for m >= 1.
void DIFFRACTION_COEFFICIENT(const int& m, float& c1, float& c2, float& c3, float& c4, const float& WKD,
                             const float& WKINH, const float& FACTOR, const Bes906Table& BES);
// Mode 2: modulus and angle to real and imaginary part; any other mode the reverse (angle 0 for
// (0, 0)).
void POLAR_RECT(const int& mode, float& modulus, float& angle, float& re, float& im);
// Mode 1: I1 = integral of cosh(k(z + depth)) / cosh(k depth) from z1 to z2 (e^(kz) in deep water,
// k depth > 20 or depth 0), I2 its first moment about z1, arm = I2 / I1 (0 when I1 is 0). flag: 1
// finite depth, 0 deep water, 2 overflow (zeros); other modes give flag 2 and zeros.
void CYLINDER_DEPTH_INTEGRALS(const int& mode, const float& z1, const float& z2, const float& depth,
                              const float& k, float& I1, float& I2, float& arm, int& flag);

}  // namespace tuvel
