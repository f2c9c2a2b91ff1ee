#pragma once
// State of the current load pass and the per-superelement pointers of the load module.
#include "platform/table.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

struct SeaStepStateBlock {
    int IW = 0;            // row of the wave in use in DETERMINISTIC_WAVE_TABLE
    int IWTHE = 0;         // theory code of the wave in use (nearest integer of its column 1)
    int AIRY_KINEMATICS_OPTION = 0;  // continuation of an Airy wave above still water (0..3)
    int LOACON = 0;        // value 6 of the LOASIM card: 2 or more writes the surface series first
    int MEMCON = 0;        // member-load option of the LOASIM card
    int LOAD_HISTORY_MDF = 0;  // MD-file of the load histories (7)
    int NSTEP = 0;         // time simulation: load steps of a pass
    int ISTEP = 0;         // time simulation: step in work
    int ISEG = 0;          // load calculation point in work of the member (1: its first)
    int TOTAL_HISTORY_POINTER = 0;   // grid path: first word of the load-history area on the MD-file
    int MEMBER_HISTORY_POINTER = 0;  // grid path: first word of the member histories (area + 6 NSTEP)
    int ISEL = 0;          // occurrence of the superelement type in work, 1..NSEL
    int NSEL = 0;          // occurrences of the superelement type
    int ISEA = 0;          // sea state in work (column of LOAD_CASE_LAYOUT)
    int ISTAT = 0;         // step load-record counter of the sea state (0 at its start)
    int ISETYP = 0;        // superelement type in work
    int ITYPE = 0;         // index of the superelement type in work, 1..NTYPE
    int NSEG = 0;          // segments of the member part
    int INERT = 0;         // marine-growth inertia flag of the point (> 0: the growth adds inertia)
    int IWFLG = 0;         // wave flag of the sea state (column 2 of its row)
    int ICUR = 0;          // current table in use (ICTAB): of the sea state, or of the LOASIM card in a
                           // time simulation (its position among the CRNT tables); 0 or less: no current
    int WIND_PROFILE_INDEX = 0;  // wind profile of the sea state; 0 none
    int WIND_METHOD = 0;   // wind load calculation method of the sea state (1 gust-wind fatigue)
    int IMDRY = 0;         // exposure of the member part: 1 wholly dry, -1 wholly wet, 0 crossing
    int IWBUOY = 0;        // load-component option of the sea state (0 to 6)
    int NLLC = 0;          // load cases of a pass (traces only)
    // The superelement type in work (set by the load pass).
    int HLC = 0;           // highest load-case number on the model file of the type
    int NLC = 0;           // load cases of the type on the loads interface file
    int NDOF = 6;          // degrees of freedom of a nodal load: 3 with OPTI(8) non-zero, else 6
    int ICMPLX = 0;        // 1: complex loads (frequency domain), else 0
};

inline SeaStepStateBlock SEA_STEP_STATE;

struct SuperelementPointersBlock {
    int IPCD1 = 0;
    int IACD2 = 0;
    int IPCD2 = 0;
    int IPGEOM = 0;
    int IFLOAD = 0;        // loads-file switch handed to the loads-file writers (4 in a load phase)
    int IPEL1 = 0;
    int IPEL = 0;
    int IDM1 = 0;
    int IDN1 = 0;
    int START1 = 0;        // set to 1 by the load phase
    int START3 = 0;        // set to 3 by the load phase
};

inline SuperelementPointersBlock SUPERELEMENT_POINTERS;

// Coordinates of the two end nodes of the member in work, z from the mud plane: NODE(axis, end),
// end 1 the member's first node. The moments of node loads are taken about them.
struct MemberNodeCoordsBlock {
    Table2<float, 3, 2> NODE{};
};

inline MemberNodeCoordsBlock MEMBER_NODE_COORDS;

// One logical (true = -1) per load-record entry of the current water depth, cleared by the member
// loop of a deterministic pass that writes loads and alive for one occurrence: the load-record
// writers set an entry once they have written a record for it, so that each entry is written once.
// Unallocated (rows 0) in every other pass.
struct DepthRecordMarksBlock {
    WorkArray<int> MARK;
    int CURRENT = 0;       // entry of the step in work (the driver's load-record counter)
};

inline DepthRecordMarksBlock DEPTH_RECORD_MARKS;

}  // namespace tuvel
