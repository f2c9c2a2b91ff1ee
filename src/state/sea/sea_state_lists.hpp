#pragma once
// Sea states of a deterministic run and the table of distinct deterministic waves.
#include <bit>
#include <cstdint>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_SEA_STATES = 60000;
inline constexpr int MAX_DISTINCT_WAVES = 3000;

// A table of 4-byte words whose columns hold integers or reals, as the column's meaning says.
template <std::size_t R, std::size_t C>
struct WordTable2 {
    Table2<std::int32_t, R, C> w{};

    std::int32_t& I(long i, long j) { return w(i, j); }
    std::int32_t I(long i, long j) const { return w(i, j); }
    float R4(long i, long j) const { return std::bit_cast<float>(w(i, j)); }
    void set_R4(long i, long j, float x) { w(i, j) = std::bit_cast<std::int32_t>(x); }
    static constexpr long rows() { return static_cast<long>(R); }
};

// Counters of the deterministic sea input (0 at program start).
struct WaveListCountersBlock {
    int NSEA = 0;     // SEA cards read: entries of WAVE_INPUT_LIST and SEA_STATE_LIST (<= 60000)
    int NSEAO = 0;    // SEAO cards read
    int NWAVES = 0;   // distinct waves: rows in use of DETERMINISTIC_WAVE_TABLE (<= 3000)
};

inline WaveListCountersBlock WAVE_LIST_COUNTERS;

// Logical (-1 true, 0 false): the second-layout SEA cards carry wave numbers of their own. True at
// program start; false for the rest of the run once a card repeats a number or gives 0.
inline int WAVE_NUMBERS_GIVEN = -1;

// WAVE_INPUT_LIST columns, one entry per SEA card as the SEA and SEAO cards give it (I integer,
// R real; all 0 at program start, never cleared):
//  1 R current-interaction code                  2 I water-depth identifier
//  3 I wind load calculation method              4 I wind index (number of a WIND card)
//  5 I design-loads option (0 none, 1..6)        6 I buoyancy flag
//  7 I current stretching option                 8 R current blockage factor
//  9 R wave kinematics factor                   10 I wave number (key of the SEAO cards)
// 11 R wave heading, degrees                    12 I number of steps
// 13 R increment of phase (degrees) or time     14 R initial phase (degrees) or time
// 15 I stepping kind: 1 phase, 2 time           16 R wave period T
// 17 R wave height H                            18 I current table number (0 none)
// 19 R theory code
struct WaveInputListBlock {
    WordTable2<MAX_SEA_STATES, 19> COL;
};

inline WaveInputListBlock WAVE_INPUT_LIST;

// SEA_STATE_LIST columns (I integer, R real):
//  1 I row of the wave in DETERMINISTIC_WAVE_TABLE   2 I theory sub-code
//  3 I current table index                            4 I stepping kind of the pass (1 phase, 2 time)
//  5 R initial phase or time of the pass              6 R increment of the pass
//  7 I number of steps of the pass                    8 R wave heading, degrees
//  9 I buoyancy flag                                 10 R wave kinematics factor
// 11 R current blockage factor                       12 I current stretching option
// 13 I design-loads option                        14-17 R characteristic phases or times
// 18 I wind table index                              19 I wind load calculation method
// 20 I water-depth index                             21 I current-interaction value
// 22 I actual-period marker                       23-26 saved copies of columns 4-7 (I, R, R, I)
struct SeaStateListBlock {
    WordTable2<MAX_SEA_STATES, 26> COL;
};

inline SeaStateListBlock SEA_STATE_LIST;

// DETERMINISTIC_WAVE_TABLE columns of WAVE (reals): 1 theory code, 2 current table index,
// 3 current-interaction value, 4 wave height, 5 period used by the theory set-up, 6 actual period,
// 7 apparent period, 8 period of the phase speed, 9 phase speed, 10 wave heading (degrees),
// 11 trough depth below still water, 12 crest height above still water, 13 wave length.
struct DeterministicWaveTableBlock {
    Table2<float, MAX_DISTINCT_WAVES, 13> WAVE{};
    Table1<int, MAX_DISTINCT_WAVES> PERIOD_FLAG{};          // 0 actual period given, else apparent
    Table1<float, MAX_DISTINCT_WAVES> ACTUAL_PERIOD_MARKER{};  // > 0: phase speed uses actual period
    Table1<int, MAX_DISTINCT_WAVES> CURRENT_APPLIED{};      // -1 when a current applies to the wave
    // Half-cycle durations, s, with the crest at the origin at time 0: the crest half-cycle is twice
    // the time until the surface there falls to still water, the trough half-cycle the rest.
    Table1<float, MAX_DISTINCT_WAVES> CREST_HALF_CYCLE{};
    Table1<float, MAX_DISTINCT_WAVES> TROUGH_HALF_CYCLE{};
};

inline DeterministicWaveTableBlock DETERMINISTIC_WAVE_TABLE;

}  // namespace tuvel
