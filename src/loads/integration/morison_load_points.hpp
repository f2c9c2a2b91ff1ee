#pragma once
// Load calculation points of the member part handed to the Morison loads of deterministic waves:
// the first stage of MorisonLoads.
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

// The part's load calculation points, rebuilt at every call of MORISON_LOAD_POINTS.
struct LcpTableBlock {
    WorkArray<float> TABLE;            // (2 NS rows, 9 columns of MgrwColumn): rows 2s-1, 2s the
                                       // ends of segment s; sub-part 1's segments first
    int NS = 0;                        // segments in TABLE
    int NS1 = 0;                       // segments of sub-part 1
    int NSA = 0;                       // segment count chosen for a loaded sub-part
    WorkArray<float> SEGMENT_LENGTH;   // (NS): |end point - start point| of each segment
    int LOADED_SUBPART = 1;            // the sub-part that carries the Morison loads (1 or 2)
};

inline LcpTableBlock LCP_TABLE;

// Builds LCP_TABLE for the part XP1..XP2 of MEMBER_KINEMATICS: sub-parts, segment counts (automatic
// segmentation, GETSEG or 2), marine-growth segmentation of each sub-part, points at the current
// levels. XP1, XP2 and EXPOSED_LENGTH are restored before return. status 0; -1 when GETSEG or
// MGRW_SEGMENTATION fails; otherwise the automatic segmentation's status.
void MORISON_LOAD_POINTS(int& status);

}  // namespace tuvel
