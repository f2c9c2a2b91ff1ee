#pragma once
// The impact routines that the time-simulation member driver on the FFT sea calls, reached through
// one table so that a test can put a scripted routine in place of any of them. The table starts
// with the program's own routines.
#include <span>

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

}  // namespace tuvel
