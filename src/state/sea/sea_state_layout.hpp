#pragma once
// Sea states of the run, their load steps per pass and the layout of their load cases over the
// water depths, as the sea input of the load type leaves them.
#include "state/run/depth_table.hpp"
#include "platform/table.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

inline int NUMBER_OF_SEA_STATES = 0;   // sea states of the load type
inline int STEPS_PER_SEA_STATE = 0;    // load steps of a sea state (frequency domain, time simulation)

// Deterministic sea states one run may compute.
inline constexpr int MAX_DETERMINISTIC_SEA_STATES = 3000;

// Load steps per deterministic sea state: first and second pass (two more for a gust-wind case).
struct SeaStateStepCountsBlock {
    Table1<int, MAX_DETERMINISTIC_SEA_STATES> FIRST{};
    Table1<int, MAX_DETERMINISTIC_SEA_STATES> SECOND{};
};

inline SeaStateStepCountsBlock SEA_STATE_STEP_COUNTS;

// Characteristic phase and phase increment of the second pass per (depth, sea state), kept by the
// choice of the characteristic step for the card-file writer.
struct CharacteristicPhasesBlock {
    Table2<float, MAX_DEPTHS, MAX_SEA_STATES> PHASE{};
    Table2<float, MAX_DEPTHS, MAX_SEA_STATES> INCREMENT{};
};

inline CharacteristicPhasesBlock CHARACTERISTIC_PHASES;

// Load cases per (depth, sea state) pair among the pairs that produce load cases.
struct LoadCaseLayoutBlock {
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> RUNNING{};      // running number of the pair (0 none)
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> OFFSET1{};      // first-pass load cases of earlier pairs
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> OFFSET2{};      // second-pass load cases of earlier pairs
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> CASES1{};       // first-pass load cases of the pair
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> CASES2{};       // second-pass load cases of the pair
    Table2<int, MAX_DEPTHS, MAX_SEA_STATES> WAVE_NUMBER{};  // wave number of the sea state
    Table1<int, MAX_DEPTHS> DEPTH_SECOND_PASS{};            // second-pass steps of the depth's sea states
    int TOTAL1 = 0;                                         // first-pass load cases of all pairs
    int TOTAL2 = 0;                                         // second-pass load cases of all pairs
};

inline LoadCaseLayoutBlock LOAD_CASE_LAYOUT;

// Entries of the per-step load totals of one pass.
inline constexpr long STEP_LOAD_TOTALS_LIMIT = 200000;

}  // namespace tuvel
