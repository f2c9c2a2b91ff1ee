#pragma once
// Sea definition and simulation control of a time simulation, filled by the time-simulation sea
// input: the spectrum records of the irregular sea (IRREGULAR_SEA_DATA) and the 24-word control
// block SEASTS.
#include "platform/table.hpp"

namespace tuvel {

// One spectrum record: 30 four-byte words (word numbers in the comments).
struct IrregularSeaSpectrumRecord {
    int NUMBER = 0;              // 1: spectrum number (1 or 2)
    int TYPE = 0;                // 2: spectrum type (1 PM, 2 JONSWAP, 3 user, 4 Ochi-Hubble,
                                 //    5, 6 Torsethaugen, 11 PM from HS and TZ, 12 JONSWAP full range)
    float DIRECTION = 0.0f;      // 3: main wave direction, degrees
    Table1<float, 8> SPARE{};    // 4-11: not set by the sea input
    int NELDIR = 1;              // 12: component wave directions (1 = long-crested)
    Table1<float, 5> EPART{};    // 13-17: energy part of each component direction
    int SEED = 0;                // 18: random-phase seed
    float HS = 0.0f;             // 19: significant wave height
    float TZ = 0.0f;             // 20: zero up-crossing period, s
    float SIGMAA = 0.07f;        // 21: JONSWAP width below the peak
    float SIGMAB = 0.09f;        // 22: JONSWAP width above the peak
    float GAMMA = 3.3f;          // 23: JONSWAP peak enhancement
    float ALPHA = 0.0081f;       // 24: Phillips constant
    float HS1 = 0.0f;            // 25: two-peak height 1 (Torsethaugen: HS)
    float TP1 = 0.0f;            // 26: two-peak peak period 1, s (Torsethaugen: TP)
    float SP1 = 3.0f;            // 27: two-peak shape 1
    float HS2 = 0.0f;            // 28: two-peak height 2
    float TP2 = 0.0f;            // 29: two-peak peak period 2, s
    float SP2 = 3.0f;            // 30: two-peak shape 2
};

static_assert(sizeof(IrregularSeaSpectrumRecord) == 30 * 4, "a spectrum record is 30 four-byte words");

struct IrregularSeaDataBlock {
    Table1<IrregularSeaSpectrumRecord, 2> SPECTRUM{};  // one record per spectrum
    int NSPEC = 1;               // number of spectra (2 only for a bi-directional sea)
    int MAXMEM = 600000;         // bound of the member histories of the FFT path
};

inline IrregularSeaDataBlock IRREGULAR_SEA_DATA;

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

struct SeastsBlock {
    Table1<float, 24> WORD{};
};

inline SeastsBlock SEASTS;

}  // namespace tuvel
