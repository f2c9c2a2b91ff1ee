#pragma once
// Loads of the wet part of one member for one load step of a time simulation on the FFT sea: end-cap
// pressures and buoyancy, marine growth, Morison intensities at evenly spaced load calculation
// points, the member's step totals and the step's records on the loads interface file(s).
#include <array>
#include <vector>

#include "loads/integration/time_step_member_loads.hpp"

namespace tuvel {

// Reads the member part XP1..XP2 of MEMBER_KINEMATICS (clipped at the sea bed and the surface by
// the driver) and its kinematics in FFT_STATION_KINEMATICS; adds the step's force and moment
// (global axes, moments about MOMENT_REFERENCE) into VLOAD and VMOMT of MEMBER_STATE. IERR 0;
// -1 a failing callee or allocation; -2 the current profile does not reach a point; -3 a record
// cannot be written; -4 a load intensity or total that is not a finite number (nothing is added
// and nothing written).
void MLOA84_FFT(int& IERR);

// Values of the member in work that do not change from step to step, kept over the steps of one
// member while `keep` is set: DETL84_FFT sets it, with nothing held yet (start_member), before the
// member's first step in a sea state and clears it when it leaves; every other caller reads them
// anew on each call.
// A value that depends on where the wet part lies is held with its inputs and used again only
// while they are the same (a member wholly under water has the same load points on every step, a
// member that crosses the surface moves them).
struct FftMemberConstantsBlock {
    bool keep = false;
    bool element_read = false;   // the element's external number and type below are held
    int external_number = 0;
    int element_type = 0;

    // Which routine results of a load calculation point the steps may reuse (decided on the
    // member's first step): the coefficients, the marine growth, the current.
    bool reuse_decided = false;
    bool reuse_coefficients = false, reuse_growth = false, reuse_current = false;

    // Segmentation of the wet part from its ends, length and the wave length.
    bool segments_held = false;
    std::array<float, 8> segments_key{};
    int nseg = 0;

    // Per load calculation point; its capacity is kept from member to member.
    std::vector<step_loads::PointConstants> points;

    // Nothing held, `keep` set: the start of a member's steps.
    void start_member() {
        std::vector<step_loads::PointConstants> kept = std::move(points);
        *this = FftMemberConstantsBlock{};
        kept.clear();
        points = std::move(kept);
        keep = true;
    }
};

inline FftMemberConstantsBlock FFT_MEMBER_CONSTANTS;

}  // namespace tuvel
