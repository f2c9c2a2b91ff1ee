#pragma once
// Complex (harmonic) loads of the wet part of one member for one frequency-domain load step: the
// linearised drag and inertia intensities at evenly spaced load calculation points, MacCamy-Fuchs
// inertia for large cylinders, the step's buoyancy, current and marine-growth totals, and the
// step's complex record on the loads interface file.
#include <span>

#include "model/model_access.hpp"
#include "output/beam_load_records.hpp"
#include "waves/large_cylinder.hpp"

namespace tuvel {

// Reads the member in work (MEMBER_STATE, MEMBER_KINEMATICS: the wet part XP1..XP2 after the
// driver's cuts) and the step in work (FREQUENCY_STEP_STATE, SEA_STEP_STATE). Leaves the step's
// results in FREQUENCY_STEP_STATE (CWLOAD, CWMOMT, VBLOAD ... VGMOMT; global axes, moments about
// MOMENT_REFERENCE) for the driver to sum, and for the step listing the member means of the
// coefficients and diameters (MEMBER_KINEMATICS CD_MEAN, CM_MEAN, DIAI_MEAN, DIAD_MEAN) and of
// the flow numbers (FLOW_NUMBER_SUMS divided by the number of points). Writes the step's complex
// load record when the pass writes loads. status is left as it is on success; -1 a failing
// callee; -2 the current profile does not reach a point; -3 the record cannot be written; -4 a
// MacCamy-Fuchs member inclined more than 30 degrees; -9 a load intensity or total that is not a
// finite number (no record written, no results left).
void MLOF84(int& status);

// The routines MLOF84 calls outside the member load integration, reached through one table so
// that a test can put a failing or recording routine in place of any of them.
struct FrequencyMemberLoadCallees {
    void (*GEOELE)(int, int&, int&, int&, std::span<int>) = tuvel::GEOELE;
    void (*WACYLS)(const int&, const float&, const float&, const float&, const float&, const float&, const float&,
                   const float&, const float&, const float&, const float&, const int&, float&, float&,
                   int&) = tuvel::WACYLS;
    void (*WRITE_BELOAD1)(const int&, const int&, const int&, std::span<const float>, int&, const int&,
                          const int&) = tuvel::WRITE_BELOAD1;
};

inline FrequencyMemberLoadCallees FREQUENCY_MEMBER_LOAD_CALLEES;

}  // namespace tuvel
