#pragma once
// FFT time axis and wave-direction geometry of the constrained-wave set-up, the rotation between
// global and wave axes, the NewWave height iteration of a NewWave constrained wave, and the
// release of the constrained-wave arrays.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// FFT time axis of the constrained-wave code and the load time axis copied from SEASTS.
struct ConstrainedWaveFftAxisBlock {
    int n = 0;             // FFT exponent of the simulation
    int N_F = 0;           // 2^n samples
    int M = 0;             // N_F + 1 simulation times
    float dt = 0.0f;       // simulation time step, s
    float T_F = 0.0f;      // N_F dt, length of the FFT period, s
    float w_N = 0.0f;      // Nyquist circular frequency pi/dt, rad/s
    int K = 0;             // N_F/2 + 1 frequencies
    float dw = 0.0f;       // frequency step w_N/(N_F/2), rad/s
    float t_L = 0.0f;      // load start time, s
    float L_L = 0.0f;      // load length, s
    float dt_L = 0.0f;     // load time step, s
    int NSTEP_L = 0;       // load steps (the SEASTS value truncated)
    float beta_deg = 0.0f; // main wave direction of the irregular sea, degrees
    float beta = 0.0f;     // the same in radians
    int ndir = 1;          // direction count of the first spectrum (1 long-crested)
    int i_p = 0;           // simulation time index of the constrained peak time
};

inline ConstrainedWaveFftAxisBlock CONSTRAINED_WAVE_FFT_AXIS;

struct ConstrainedWaveGeometryBlock {
    Table1<float, 5> DIRECTION_ANGLES{};  // component directions relative to the main one, radians
    int NUMBER_OF_ANGLES = 1;             // 1 long-crested, else 5
    Table2<float, 2, 2> GLOBAL_TO_WAVE{}; // [[cos b, sin b], [-sin b, cos b]]
    Table2<float, 2, 2> WAVE_TO_GLOBAL{}; // its transpose
    Table1<float, 3> REFERENCE_POINT{};   // (x_c, y_c, 0)
};

inline ConstrainedWaveGeometryBlock CONSTRAINED_WAVE_GEOMETRY;

// Step 1 of the set-up: the FFT time axis of exponent n and step dt, the load axis of SEASTS,
// the direction of spectrum 1 of IRREGULAR_SEA_DATA (also into CONSTRAINED_WAVE_DIRECTION) and
// the component direction angles.
void CONSTRAINED_WAVE_FFT_AXIS_SETUP(const int& n, const float& dt);

// Step 3: the crest reference position x_0 and the two rotation matrices for the point (x_c, y_c).
void CONSTRAINED_WAVE_GEOMETRY_SETUP(const float& x_c, const float& y_c);

// point (x, y, z) to wave axes (x along the main wave direction), and back; status 0.
void ROTATE_TO_WAVE_AXES(std::span<const float, 3> point, std::span<float, 3> result, int& status);
void ROTATE_FROM_WAVE_AXES(std::span<const float, 3> point, std::span<float, 3> result, int& status);

// NewWave height iteration: corrects E (M values) with the shape profile a and the slope profile
// b so that its crest-to-trough height over i_p - m .. i_p + m (m = T_s/dt truncated) equals H,
// from the unit NewWave u and the reference elevation eta. Fills c_A and c_S. Status 0; -1 with
// " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN NEWWAVE_FROM_SPECTRUM" when the unit NewWave has
// no positive height in the window, the window holds no trough or a coefficient is not finite.
void NEWWAVE_HEIGHT_ITERATION(std::span<const float> u, std::span<const float> a, std::span<const float> b,
                              std::span<const float> eta, std::span<float> E, const int& i_p, const float& T_s,
                              const float& dt, const float& H, float& c_A, float& c_S, int& status);

// Writes " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN " + routine.
void CONSTRAINED_SETUP_FAILURE(const char* routine);

}  // namespace tuvel
