#pragma once
// Sea states and spectrum of a frequency-domain run as its sea input leaves them. The frequency
// table WAVFRQ and the amplitude table WAVAMP are shared with the time simulation
// (frame/simulation_control.hpp).
#include "platform/table.hpp"

namespace tuvel {

// Sea states a frequency-domain run may hold (rows of SEASTF) and the rows the sea input clears.
inline constexpr int MAX_FREQUENCY_SEA_STATES = 3000;
inline constexpr int SEASTF_CLEARED_ROWS = 100;

// Regular load cases (sea states x frequencies) of one water depth.
inline constexpr int MAX_REGULAR_LOAD_CASES = 960;

// One row per sea state (SEAF card), eight real columns:
//  3 current table: its position among the CRNT tables, the number given when undefined, 0 none
//  7 NOMG, the FRQ value 1 as given       8 wave heading, degrees
// Columns 1, 2 and 4 to 6 are left 0.
inline Table2<float, MAX_FREQUENCY_SEA_STATES, 8> SEASTF{};

// Spectrum of the spectral linearisation method (SPECTR card 1), 20 real words:
//  3 ISPECT (1 Pierson-Moskowitz, 2 JONSWAP)    8 HS     9 TZ
// 10 SIGMAA   11 SIGMAB   12 fourth JONSWAP value (Phillips constant)   13 GAMMA
inline Table1<float, 20> WAVGEN_freq{};

}  // namespace tuvel
