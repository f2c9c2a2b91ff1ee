#pragma once
// NewWave: the most probable shape of a large crest of a random sea, the autocorrelation of its
// spectrum scaled to the crest amplitude; set up and evaluated by one routine in three modes
// (1 set-up and evaluation, 2 surface, 3 surface and kinematics). Linear kinematics per component
// with delta stretching above the stretching depth.
#include <span>

#include "state/sea/newwave_state.hpp"

namespace tuvel {

// Arguments in order: mode, dump switch, spectrum type (1 Pierson-Moskowitz, 2 JONSWAP,
// 3 tabulated), FREEZ, IDOP (1: Doppler shift by US), gravity, crest amplitude, peak period, JONSWAP
// gamma, spreading angle (rad), phase shift (rad), depth, current, stretching depth, stretching
// parameter, number of frequencies (2..201), frequency range (Hz), position along the wave, time,
// crest position, elevation of the point above still water, the tabulated spectrum (count,
// angular frequencies, densities); out: TZ and the apparent wave length (mode 1), the elevation,
// horizontal velocity and acceleration, vertical velocity and acceleration; status -1 on failure,
// unchanged on success. Modes 2 and 3 take FREEZ, DS, DELTA and NF from the set-up and write them
// back.
void EVAKIN(const int& IOPT, const int& DUMP, const int& SPECTR, int& FREEZ, const int& IDOP,
            const float& GRAV, const float& ACREST, const float& TP, const float& GAMMA,
            const float& SALPHA, const float& THETA, const float& DEPTH, const float& US, float& DS,
            float& DELTA, int& NF, const float& FMIN, const float& FMAX, const float& XIN,
            const float& TIN, const float& OFFSET, const float& ZJ, const int& NTAB,
            std::span<const float> TABW, std::span<const float> TABS, float& TZ, float& L,
            float& ETAN, float& VELX, float& ACCX, float& VELZ, float& ACCZ, int& status);

// Linear interpolation of the table (TX, TY) of NT points onto the NG evenly spaced abscissas GX;
// points before or beyond the table get 0.
void SPECTRUM_TO_GRID(const int& NT, const int& NG, std::span<const float> TX, std::span<const float> TY,
                      std::span<const float> GX, std::span<float> GY);

}  // namespace tuvel
