#pragma once
// Control values of a time simulation as the time-simulation sea input and the sea state of each
// water depth leave them.
#include "state/deck/load_cards.hpp"
#include "platform/table.hpp"

namespace tuvel {

// SEASTS words (reals), 1-based; the words not listed are not used:
//  1 rotation angle between simulation and structure axes, degrees
//  2 load start time (0 when not given)        5 load-simulation length
//  6 number of load steps                      7 load time step
//  8 current table: its position among the CRNT tables, or the number given when undefined
//  9 LOACON                                   10 MEMCON
// 11 global current blockage factor (-1.0: not given)
// 12 reduction factor of the horizontal irregular-sea kinematics (-1.0: not given)
// 13 the same factor for the constrained wave (-1.0: not given)
// 14-23 XYCORN: five corner points (x, y) of the simulation area
// 24 GRID value 2
inline Table1<float, 24> SEASTS{};

// Words of SEASTS.
enum SeastsWord {
    SEASTS_ROTATION = 1,         // rotation angle between simulation and structure axes, degrees
    SEASTS_START = 2,            // load start time
    SEASTS_LENGTH = 5,           // load-simulation length
    SEASTS_STEPS = 6,            // number of load steps (real)
    SEASTS_TIME_STEP = 7,        // load time step
    SEASTS_CURRENT_TABLE = 8,    // current table: its position among the CRNT tables (real)
    SEASTS_LOACON = 9,
    SEASTS_MEMCON = 10,
    SEASTS_BLOCKAGE = 11,        // global current blockage factor (-1.0: not given)
    SEASTS_KIN_REDUCTION = 12,   // reduction of the horizontal irregular-sea kinematics (-1.0)
    SEASTS_CW_REDUCTION = 13,    // the same for the constrained wave (-1.0)
    SEASTS_XYCORN = 14,          // 14-23: five corner points (x, y) of the simulation area
    SEASTS_GRID_VALUE = 24,      // GRID value 2
};


// First word of XYCORN in SEASTS.
inline constexpr int XYCORN_WORD = 14;

// SEASIM values 1 to 9 as handed to the grid simulation (8: cut-off wave period TCUT).
inline Table1<float, 9> SEASIM_PARAMETERS{};

// User spectrum: WAVFRQ words 1-3 the number of frequencies n, the lowest and the highest
// frequency, words 4..n+3 the frequencies; WAVAMP words 1..n the ordinates. Sized as the FRQ and
// AMP cards can fill them.
inline Table1<float, FRQ_ROOM> WAVFRQ{};
inline Table1<float, AMP_ROOM> WAVAMP{};
// Words of WAVFRQ and WAVAMP the traces show.
inline constexpr int WAVFRQ_TRACE = 33;
inline constexpr int WAVAMP_TRACE = 30;

// Linear wave length at the zero up-crossing period of the sea (mean over the spectra on the FFT
// path), set by the sea state of each water depth.
inline float REFERENCE_WAVE_LENGTH = 0.0f;

}  // namespace tuvel
