#pragma once
// Working state of the stream-function wave in use (one wave at a time): solution controls, the
// current of the formulation, the coefficients and the harmonic tables of the phases. Shared by
// the stream-function routines, the stream-function set-ups and the point kinematics queries.
#include <array>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int SF_MAX_COEFFICIENT = 24;  // XCOEF(0..24)
inline constexpr int SF_MAX_PHASES = 39;       // rows of COSTAB and SINTAB
inline constexpr int SF_MAX_HARMONICS = 25;    // columns of COSTAB and SINTAB

struct StreamFunctionStateBlock {
    double DAMP = 0.0;                 // fraction of each correction applied
    int TOTAL_ERROR_TEST = 0;          // 1: the total-error convergence test is off
    int ITMAX = 0;                     // corrections per solution call
    int SF_CURRENT_TYPE = 0;           // 1 uniform current, 2 linear shear, other none
    double SF_CURRENT_BED = 0.0;       // current velocity at the sea bed (U0)
    double SF_CURRENT_SURFACE = 0.0;   // current velocity at the surface
    double DTHETA = 0.0;               // spacing of the collocation phases, radians
    double SF_SHEAR = 0.0;             // current shear dU/dz
    // Kinematics of the last point: vertical acceleration, horizontal acceleration, vertical
    // velocity, horizontal velocity (in this order).
    std::array<double, 4> SF_KINEMATICS{};
    int NN = 0;                        // coefficient count: order + 1
    float D = 0.0f;                    // water depth, length unit
    float T = 0.0f;                    // wave period, s
    float H = 0.0f;                    // wave height, length unit
    // XCOEF[0] wave length; XCOEF[1..NN-1] Fourier coefficients; XCOEF[NN] constant term.
    std::array<double, SF_MAX_COEFFICIENT + 1> XCOEF{};
    Table2<double, SF_MAX_PHASES, SF_MAX_HARMONICS> COSTAB{};  // cos(n theta_j), (j, n)
    Table2<double, SF_MAX_PHASES, SF_MAX_HARMONICS> SINTAB{};  // sine(n theta_j), (j, n)
};

inline StreamFunctionStateBlock STREAM_FUNCTION_STATE;

}  // namespace tuvel
