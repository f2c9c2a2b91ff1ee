#pragma once
// Load summary of a water depth: the total load per step with base shear and overturning moment,
// their extremes and transfer functions, the frequency-domain summary, the total added mass and
// the weight and buoyancy of the structure. The routines SUML84 and SELECT_CHARACTERISTIC_STEP are
// declared in structure/load_pass.hpp.
#include <string>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int TRANSFER_FUNCTION_ENTRIES = 3000;   // sea states of TRANSFER_FUNCTION_TABLE
inline constexpr int SEA_STATE_EXTREME_ENTRIES = 60000;  // sea states of SEA_STATE_EXTREMES

// Listing number format and the values SUML84 keeps from one call to the next.
struct Suml84CommonBlock {
    int D = 4;             // decimals of listing values
    int W = 11;            // field width of listing values (D + 7)
    int DT = 1;            // decimals of the time or phase column
    int WT = 8;            // field width of the time or phase column (DT + 7)
    float T0 = 0.0f;       // time of the first step of the last deterministic sea state, s
    float DTSTEP = 0.0f;   // step length of the last deterministic sea state, s
    // Extremes of the sea state in work (deterministic): magnitudes, signed values and phases.
    float BMAX = 0.0f;     // largest base-shear magnitude
    float BMAXS = 0.0f;    // largest signed base shear
    float BMIN = 0.0f;     // smallest signed base shear
    float OMAX = 0.0f;     // largest overturning-moment magnitude
    float OMAXS = 0.0f;    // largest signed overturning moment
    float OMIN = 0.0f;     // smallest signed overturning moment
    float PBMAX = 0.0f;    // phase of BMAX, degrees
    float POMAX = 0.0f;    // phase of OMAX
    float PBMIN = 0.0f;    // phase of BMIN
    float POMIN = 0.0f;    // phase of OMIN
    // Time simulation: largest magnitudes and their times.
    float FMAX = 0.0f;
    float MMAX = 0.0f;
    float TFMAX = 0.0f;
    float TMMAX = 0.0f;
    int DEBUG_FILE_STARTED = 0;   // 1 once "__seastate_debug.lis" was begun in this run
    std::string REFERENCE_ROW;    // listing row of step 1 of the sea state (periodicity check)
};
inline Suml84CommonBlock SUML84_COMMON;

// Transfer-function values per deterministic sea state, cleared at every call of SUML84:
// 1 sea-state number, 2 wave direction (degrees), 3 angular frequency, 4 base-shear range / H,
// 5 overturning-moment range / H, 6 smallest base shear / H, 7 smallest moment / H, 8 steps.
struct TransferFunctionTableBlock {
    Table2<float, TRANSFER_FUNCTION_ENTRIES, 8> T{};
};
inline TransferFunctionTableBlock TRANSFER_FUNCTION_TABLE;

// Extremes per deterministic sea state: 1 phase of the largest base-shear magnitude, 2 phase of
// the largest moment magnitude, 3 phase of the smallest base shear, 4 phase of the smallest
// moment (degrees), 5 largest moment magnitude, 6 largest base-shear magnitude, 7 smallest
// signed moment, 8 smallest signed base shear.
struct SeaStateExtremesBlock {
    Table2<float, SEA_STATE_EXTREME_ENTRIES, 8> X{};
};
inline SeaStateExtremesBlock SEA_STATE_EXTREMES;

// Per step of the sea state in work: signed base shear, its angle from the wave direction
// (degrees), signed overturning moment and its angle. Exist only while the sea state is processed.
struct Suml84StepArraysBlock {
    std::vector<float> BASE_SHEAR;
    std::vector<float> BASE_SHEAR_ANGLE;
    std::vector<float> MOMENT;
    std::vector<float> MOMENT_ANGLE;
};
inline Suml84StepArraysBlock SUML84_STEP_ARRAYS;

// Test hook: the next allocation of the step arrays fails (then the hook resets itself).
inline bool SUML84_ALLOCATION_FAILS = false;

// Previous selection of SELECT_CHARACTERISTIC_STEP, kept from one call to the next.
struct CharacteristicStepStateBlock {
    int OPTION = 0;
    Table1<float, 4> P{};     // the four extreme phases last read
    float VALUE = 0.0f;       // selected first phase
    float DIFFERENCE = 0.0f;  // selected phase increment
    int I = 0;                // sea state last looked at
};
inline CharacteristicStepStateBlock CHARACTERISTIC_STEP_STATE;

// Sections of SUML84 (one file each).
namespace suml84 {
// Step tables, base shear and overturning moment of a deterministic or time-simulation sea.
// Returns 0, or -1 after a failed allocation or a table limit (the lines are written).
int total_load_summary();
// Maximum and minimum tables of the deterministic sea states of the depth.
void extreme_summary_tables();
// Deterministic transfer functions on "TRF.out".
void deterministic_transfer_functions();
// Frequency-domain summary on the listing and transfer functions on "TRF.out". Returns 0 or -1.
int frequency_domain_summary();
// Periodicity check of the DEBUG option: the period lines of a sea state before its steps, and
// the marks after the listing row of a step.
void periodicity_header(int k, int iw);
void periodicity_step(int i, float t, float dt, int iw, const std::string& row);
// Column titles "LX" ... "MZ" of a step table and their underlines.
std::string component_titles();
std::string component_rules();
// Format of a real value field of the listing: 1PEw.d with w = W + extra.
std::string efield(int extra = 0);
}  // namespace suml84

}  // namespace tuvel
