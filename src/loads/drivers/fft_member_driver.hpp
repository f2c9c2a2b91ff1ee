#pragma once
// The impact routines that the time-simulation member driver on the FFT sea calls, reached through
// one table so that a test can put a scripted routine in place of any of them. The table starts
// with the program's own routines.
#include <span>
#include <vector>

#include "impact/impact_force.hpp"
#include "impact/impact_member_evaluation.hpp"
#include "impact/impact_report.hpp"

namespace tuvel {

struct FftDriverImpactCallees {
    void (*IMPACT_MEMBER_EVALUATE)(std::span<const float, 3>, std::span<const float, 3>, const int&,
                                   int&) = tuvel::IMPACT_MEMBER_EVALUATE;
    void (*IMPACT_STEP_RANGE)(const float&, const float&, const int&, int&, int&, int&) = tuvel::IMPACT_STEP_RANGE;
    void (*IMPACT_FORCE_AT_TIME)(const int&, const float&, std::span<const float, 9>, std::span<const float, 9>,
                                 std::span<const float, 3>, std::span<float, 3>, std::span<float, 3>,
                                 std::span<float, 3>, int&, int&) = tuvel::IMPACT_FORCE_AT_TIME;
    void (*IMPACT_LOAD_RECORD)(std::span<const float, 3>, const int&, const float&, std::span<const float, 9>,
                               int&) = tuvel::IMPACT_LOAD_RECORD;
    void (*IMPACT_MEMBER_PRINT)(const int&, const int&, std::span<const float, 3>,
                                std::span<const float, 3>) = tuvel::IMPACT_MEMBER_PRINT;
};

inline FftDriverImpactCallees FFT_DRIVER_IMPACT_CALLEES;

// Where the driver's time goes, summed over the run: the clock is read only when a benchmark sets
// `enabled` (per member and per crossing step, not per step, so that the reading costs little);
// the count of surface-crossing member-steps is kept always.
struct FftDriverPhaseTimes {
    bool enabled = false;
    double station_series = 0.0;   // seconds of the three station series of the members
    double crossing = 0.0;         // seconds of the crossing steps: search, kinematics at P and midpoint
    double integration = 0.0;      // seconds of the steps but their crossings: mostly the member loads
    long long crossing_steps = 0;  // member-steps on which a member crosses the surface
};

inline FftDriverPhaseTimes FFT_DRIVER_PHASE_TIMES;

// How the crossing steps of a member get their kinematics: 0 by cost (stations along the member
// where interpolating between them costs less than summing every wave line at the crossing
// points), 1 stations wherever they serve, -1 never. Only tests set other than the defaults.
struct FftCrossingMethod {
    int choice = 0;
    // Floats of the stations' values kept at once (24 MiB): a member whose crossing steps read
    // more samples keeps at each sample only the stations around the points its crossing search
    // visits there (its windows) or, where those do not fit either, makes its stations' values
    // again for each block of samples that fits.
    std::size_t value_limit = std::size_t{6} << 20;
    // The times a member kept its elevations in windows, and the times its windows did not fit
    // and it made them in blocks, counted.
    long windowed_members = 0;
    long unwindowed_members = 0;
    // The times a member under Wheeler stretching kept its elevation stations whole, counted.
    long whole_members = 0;
    // Where set, each member's loads of the steps are appended to it: the member's external number,
    // then its force components 1 to 3 and moment components 1 to 3, each over all steps.
    std::vector<float>* histories = nullptr;
};

inline FftCrossingMethod FFT_CROSSING_METHOD;

}  // namespace tuvel
