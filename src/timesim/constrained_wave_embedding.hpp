#pragma once
// Embedding of the constrained wave in the irregular-sea series of a point: the time windows
// (CONSTRAINED_WAVE_WINDOW), a time on the simulation grid (LOCATE_SIMULATION_TIME), the NewWave
// correction (INSERT_NEWWAVE) and the three-constraint correction with the stream-function
// replacement (INSERT_CONSTRAINED_SF). Times are those of CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME.
#include <span>

namespace tuvel {

// Single-instant mode of the windows. It stays off: the member driver's search of the surface
// crossing takes its instants through IRREGULAR_KINEMATICS_FFT_INSTANT, which embeds the wave over
// the whole series and interpolates between the two samples around the instant.
struct ConstrainedWaveInstantBlock {
    int SINGLE_INSTANT = 0;   // logical: the windows are the one sample of INSTANT, or empty
    float INSTANT = 0.0f;     // the evaluation time, s
};

inline ConstrainedWaveInstantBlock CONSTRAINED_WAVE_INSTANT;

// First and last index of the NewWave window and of the stream-function window for the point at
// xr along the wave direction; 0 .. 0 for none; 1 .. M for both when the wave is not active.
void CONSTRAINED_WAVE_WINDOW(const float& xr, int& nw_first, int& nw_last, int& sf_first, int& sf_last);

// Index j (t_j <= t <= t_(j+1), j < M) and fraction f of the time t; outside the vector j = 0 and
// status -1 (f unchanged).
void LOCATE_SIMULATION_TIME(const float& t, int& j, float& f, int& status);

// NewWave correction (two constraints) of the series (M x 7, channel-major; channel 1 only when
// kinematics are not requested) of the npts points xyz (x, y, z from still water). mode 0: the
// horizontal corrections along the constrained-wave direction, otherwise along x. status 0, or
// negative when the NewWave evaluation fails or an array does not fit.
void INSERT_NEWWAVE(const int& npts, const int& M, std::span<const float> xyz, std::span<const float> t,
                    std::span<float> series, const int& mode, int& status);

// Three-constraint NewWave correction and stream-function replacement (three constraints), with
// the arguments of INSERT_NEWWAVE.
void INSERT_CONSTRAINED_SF(const int& npts, const int& M, std::span<const float> xyz, std::span<const float> t,
                           std::span<float> series, const int& mode, int& status);

}  // namespace tuvel
