#pragma once
// Time-index routines beside the constrained-wave set-up: a time located on the simulation time
// vector of CONSTRAINED_WAVE_ARRAYS or on a vector of its own, seven-channel kinematics series
// interpolated to located times, the NewWave window weight, the zero up-crossing to peak period
// conversion and the index on a periodic time vector.
#include <span>

namespace tuvel {

// Index of the simulation time nearest to t (halves to the later time); outside [t_1, t_M]
// index 0 and status -1.
void NEAREST_SIMULATION_TIME_INDEX(const float& t, int& index, int& status);

// The same on the equidistant vector v(1..n); outside it the index is left as it was, status -1.
void NEAREST_SAMPLE_INDEX(const float& t, const int& n, std::span<const float> v, int& index, int& status);

// For each of times(1..n), increasing, the interval j of the simulation time vector with
// t_j <= time <= t_(j+1) and the fraction of the way through it; a time no interval holds gets
// no result. Status 0, or -1 when n exceeds one of the arrays.
void LOCATE_LOAD_TIMES(std::span<const float> times, const int& n, std::span<int> indices,
                       std::span<float> fractions, int& status);

// values(i, c) (n x 7, column by column) = the series (M x 7, column by column) at located time i.
void INTERPOLATE_KINEMATICS_SERIES(std::span<const float> series, const int& n, std::span<const int> indices,
                                   std::span<const float> fractions, std::span<float> values);

// Weight of the NewWave correction at time t: 1 within b_1 T_nw of the peak time, a cosine taper
// over the next b_2 T_nw, 0 beyond (peak time and T_nw of CONSTRAINED_WAVE_SETTINGS).
float NEWWAVE_BLEND_WEIGHT(const float& t, const float& b_1, const float& b_2);

// Peak period of a spectrum of type 1 (Pierson-Moskowitz) or 2 (JONSWAP) from its zero
// up-crossing period; any other type leaves T_p untouched.
void CREST_RATIO_CONVERT(const float& T_z, const float& gamma, const int& spectrum_type, float& T_p);

// Index of time t on a periodic time vector of count values, period T_F, step dt. The second
// argument is not read.
void CYCLIC_TIME_INDEX(const float& t, const float& unused, const float& T_F, const float& dt, const int& count,
                       int& index);

}  // namespace tuvel
