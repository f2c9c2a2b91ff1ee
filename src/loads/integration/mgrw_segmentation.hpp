#pragma once
// Segment end points of the member part in work with the marine growth that holds at each: the
// load calculation points that the Morison loads, the buoyancy and weight drivers, the added mass
// and the wind loads share.
namespace tuvel {

// Columns of a marine-growth point table (rows in pairs: start and end of an interval).
enum MgrwColumn {
    MGRW_X = 1, MGRW_Y = 2, MGRW_Z = 3, MGRW_RL = 4, MGRW_THICK = 5, MGRW_ROUGH = 6, MGRW_DENSF = 7,
    MGRW_INERT = 8, MGRW_EQ = 9,
};
inline constexpr int MGRW_COLUMNS = 9;

struct MgrwSegmentStateBlock {
    int NLCP = 0;       // rows of SEGMENTED_MGRW_TABLE in use (two per segment)
    float L = 0.0f;     // member length of the call
};

inline MgrwSegmentStateBlock MGRW_SEGMENT_STATE;

// Test hook: when set, the next allocation of the growth work table fails as if memory were short.
inline bool MGRW_SEGMENTATION_ALLOCATION_FAILS = false;

// Fills SEGMENTED_MGRW_TABLE with NSEG (SEA_STEP_STATE) segments of the part XP1..XP2 of
// MEMBER_KINEMATICS, with the member's marine growth cut to the part and every growth boundary a
// segment point. status 0; -1 when the work storage cannot be had or a growth-table routine fails.
void MGRW_SEGMENTATION(int& status);

}  // namespace tuvel
