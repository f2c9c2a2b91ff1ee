#pragma once
// Morison, buoyancy, hydrostatic-pressure and marine-growth loads of one wet member part in one
// step of a deterministic wave.
#include <utility>
#include <vector>

#include "loads/integration/coefficient_selection.hpp"

namespace tuvel {

// What the steps of one member in one sea state may take over from an earlier step, kept while
// `keep` is set: DETL84 starts it afresh (start_sea_state) before the steps of every sea state of
// a member and clears `keep` when it leaves; every other caller computes everything anew.
struct DeterministicMemberConstantsBlock {
    bool keep = false;
    // Whether the coefficients of the points may be reused (decided at the first call): only the
    // program's own CHYD84, and only where its result depends on the point state alone.
    bool reuse_decided = false;
    bool reuse_coefficients = false;
    // By row of the load calculation point table; its capacity is kept from member to member.
    std::vector<KeptCoefficients> points;

    void start_sea_state() {
        std::vector<KeptCoefficients> kept = std::move(points);
        *this = DeterministicMemberConstantsBlock{};
        kept.clear();
        points = std::move(kept);
        keep = true;
    }
};

inline DeterministicMemberConstantsBlock DETERMINISTIC_MEMBER_CONSTANTS;

// Loads of the wet part XP1..XP2 of MEMBER_KINEMATICS for the step set in MEMBER_STATE and
// SEA_STEP_STATE: adds them to the member's step totals and writes its BELOAD1 records. status 0
// on success; negative on failure (-1 segmentation or work arrays, -2 no current at a point, -3 a
// loads-file write, -4 a load that is not a number, -101 a surface query at the member ends, or
// the failing routine's own status), after the error-return lines.
void MorisonLoads(int& status);

}  // namespace tuvel
