#pragma once
// The cnoidal wave in use: its height, period and depth, the constants of its set-up, and the
// Jacobi functions of the last phase evaluated. Loaded by the cnoidal set-up for the wave being
// set up and by the point kinematics queries on every query. Double precision unless stated.

namespace tuvel {

struct CnoidalStateBlock {
    int METHOD = 0;             // form of the period relation (the set-up uses 1)
    double H = 0.0;             // wave height, length unit
    double T = 0.0;             // wave period, s
    double D = 0.0;             // water depth, length unit
    float H4 = 0.0f;            // single-precision copy of H
    float T4 = 0.0f;            // single-precision copy of T
    float D4 = 0.0f;            // single-precision copy of D
    double ETA_T = 0.0;         // depth of the trough below still water (positive)
    double MP = 0.0;            // m' = k'^2, the complementary parameter
    double L = 0.0;             // wave length
    double K = 0.0;             // complete elliptic integral of the first kind at k
    double D_MINUS_ETA_T = 0.0; // height of the trough above the sea bed
    double SN = 0.0;            // Jacobi sn of the last phase of the surface routine
    double CN = 0.0;            // Jacobi cn of the last phase
    double DN = 0.0;            // Jacobi dn of the last phase
};

inline CnoidalStateBlock CNOIDAL_STATE;

// Particle kinematics of the last point evaluated by the cnoidal kinematics routine.
struct CnoidalKinematicsResultBlock {
    double U = 0.0;     // horizontal velocity along the wave direction
    double W = 0.0;     // vertical velocity
    double UDOT = 0.0;  // horizontal acceleration (total derivative along the particle path)
    double WDOT = 0.0;  // vertical acceleration (total derivative along the particle path)
};

inline CnoidalKinematicsResultBlock CNOIDAL_KINEMATICS_RESULT;

}  // namespace tuvel
