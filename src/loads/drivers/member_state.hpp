#pragma once
// State of the member and step in work in the load drivers: the wave-query inputs that the point
// kinematics queries read (the sea-state set-up sets them too before its own queries).
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_MPRT_SLOTS = 20000;   // MPRT cards whose print values a member keeps

struct MemberStateBlock {
    float H = 0.0f;      // height of the wave in use, length unit
    float T = 0.0f;      // period of the wave in use, s
    float TIME = 0.0f;   // time of the current step, s
    float COSB = 1.0f;   // cosine of the sea state's wave heading
    float SINB = 0.0f;   // sine of the sea state's wave heading
    // Member rotation, stored by columns: ROTM(i, j) takes component j of a global vector into
    // component i in member axes.
    Table2<float, 3, 3> ROTM{};
    int NOSTRETCH = 0;   // 0: stretch the current profile to the instantaneous surface; -1 not
    // Time simulation (set by SETSIM).
    float T0 = 0.0f;       // load start time, s
    float DELTAT = 0.0f;   // load time step, s
    // Rotations of the main wave direction theta, 2 x 2 column by column: global to wave axes
    // (cos, -sin, sin, cos), then its transpose (cos, sin, -sin, cos).
    Table1<float, 4> ROT1{};
    Table1<float, 4> ROT2{};
    int MAXMEM = 0;        // most members whose load histories are kept (grid path)
    int NUMMEM = 0;        // members whose load histories are kept so far
    // Words of the load module's work array ARR (truncated after adding 0.1): its real dimension,
    // the one the listing's program limits print.
    float ARRDIM = 1800120.0f;
    float THETA = 0.0f;  // angle between the member and its horizontal projection, radians
    float PHI = 0.0f;    // angle between the normal to the horizontal projection and global x, radians
    float DIA = 0.0f;    // member diameter (a SPEC card diameter replaces it), length unit
    int ISPEC = 0;       // row of the SPEC/SPEX card that names the member; 0 none
    int ISDIR = 0;       // row of the CDIR/CDIX card that names the member; 0 none
    int ICOND = 0;       // row of the COND card that names the member; 0 none
    int IMEMGR = 0;      // marine-growth zone of the member (MEMGRW card value); 0 none
    int MEMBER_INDEX = 0;  // the member's index in STRUCTURE_MEMBER_ARRAYS
    int MACCAMY_FUCHS_FLAG = 0;  // logical: the member gets the MacCamy-Fuchs inertia (true -1)
    // The load calculation point in work.
    float THMG = 0.0f;   // marine-growth thickness at the point, length unit
    float ROUGH = 0.0f;  // roughness height at the point, length unit
    int ICREST = 0;      // 1: the point lies under the crest half of the wave (surface at or above
                         // still water at its horizontal position); 0 under the trough half
    float ETA = 0.0f;    // surface elevation above still water over the point
    // Coefficients of the load calculation point in member axes (2 along the member).
    float CD1 = 0.0f, CD2 = 0.0f, CD3 = 0.0f;   // drag
    float CM1 = 0.0f, CM2 = 0.0f, CM3 = 0.0f;   // inertia
    // The superelement type and occurrence in work (set by the load pass).
    int NBELM = 0;       // basic elements of the type
    int NMEMB = 0;       // two-node beam members of the type
    int NNOD = 0;        // nodes of the type
    int MMAX = 0;        // highest external element number of the occurrence
    int IBELM = 0;       // member in work (internal element number of the occurrence)
    Table2<float, 3, 3> TRANS{};          // rotation of the occurrence (from the model)
    Table2<float, 3, 3> TRANS_INVERSE{};  // its inverse
    int ADDED_MASS_HEADER_FLAG = 0;       // set once the added-mass table header is printed
    // Set by the member loop for the member in work.
    float IMPACT_DIAMETER = 0.0f;      // time simulation: diameter handed to the impact radius
    int MEMBER_ELEMENT_POSITION = 0;   // deterministic: position among the basic elements of the
                                       // whole structure
    int STRUCTURE_MEMBER_NUMBER = 0;   // deterministic: number among the structure's beam members
                                       // (the numbering of the marine-growth tables)
    int MEMBER_MGRW_POINTS = -1;       // deterministic: marine-growth points of the member; -1 none
    int LMEMB = 0;                     // members handled so far in the occurrence (traces)
    int NWBUF = 0;                     // traces
    // The member part still in the calculation: its length and the lengths cut off at end 1 (sea
    // bed or surface) and at end 2; the three add up to the member length.
    float EXPOSED_LENGTH = 0.0f;
    float DIST1 = 0.0f;
    float DIST2 = 0.0f;
    // The member in work: end points (global axes, length unit, z above the sea bed), length and
    // axes. ROTINV is the transpose of ROTM (member axes back to global).
    Table1<float, 3> P1{};
    Table1<float, 3> P2{};
    float P1P2 = 0.0f;                  // member length
    Table2<float, 3, 3> ROTINV{};
    // Member flags from the member-range cards.
    int NOLOAD = 0;            // 1: no wave, current or wind loads on the member in this pass
    int MEMBER_ACTIVE = 0;     // logical (true -1): rotation, added mass, driver and buoyancy run;
                               // false when eliminated or lying at or below the sea bed
    int MUD_PLANE_MEMBER = 0;  // 1: a member lying at the sea bed kept in the calculation (OPTI(12))
    int IFLOO = 0;             // 1: flooded member
    int IOVLP = -1;            // value of the OVLP card that names the member; -1 none
    int ICDWN = 0;             // row of the CDWN card that names the member; 0 none
    int IMEMSG = 0;            // segmentation zone of the member (MEMSEG card value); 0 none
    int BUOA_INDEX = 0;        // row of the BUOA card that names the member; 0 none
    int ICIMP = 0;             // row of the CIMP card that names the member; 0 none
    // Per MPRT card j: its two print values when card j names the member, else -1 and -1.
    Table2<int, 2, MAX_MPRT_SLOTS> IMPRT{};
    // Step totals of the member: force VLOAD and moment VMOMT (global axes, moments about
    // MOMENT_REFERENCE), cleared by the driver before each step and added to by the load routines.
    Table1<float, 3> VLOAD{};
    Table1<float, 3> VMOMT{};
    // Hydrostatic pressures at the two ends of the wet part loaded last (Morison loads).
    Table1<float, 2> HSPRES{};
    // The load vector handed to WRITE_BELOAD1, sized by each load routine to its use.
    std::vector<float> MEMBER_LOAD_VECTOR;
};

inline MemberStateBlock MEMBER_STATE;

// MacCamy-Fuchs inertia scaling of the current member, set by the FFT member driver before each
// call of the FFT point kinematics; the per-line factors are MACCAMY_FUCHS_COLUMN of
// IRREGULAR_SEA_ARRAYS.
struct MacCamyFuchsSwitchBlock {
    int SWITCH = 0;      // logical: scale the horizontal accelerations by the factors
    float CM = 0.0f;     // inertia coefficient C_M of the member (0 or less: 2.0)
};

inline MacCamyFuchsSwitchBlock MACCAMY_FUCHS_SWITCH;

// Particle kinematics of the point queries in member axes, and the member's end points.
struct MemberKinematicsBlock {
    Table1<float, 3> WVEL{};   // particle velocity
    Table1<float, 3> WACC{};   // particle acceleration
    Table1<float, 3> CVEL{};   // current velocity at the point
    Table1<float, 3> XP1{};    // member end 1
    Table1<float, 3> XP2{};    // member end 2
    float LENGTH = 0.0f;       // member length
    float TABLE_KIND = 0.0f;   // kind of the Reynolds/Keulegan-Carpenter table last used (1 RN, 2 KC)
    // Running sums over the member's points of the roughness number, the Reynolds and
    // Keulegan-Carpenter numbers of the drag look-up and those of the inertia look-up.
    Table1<float, 5> FLOW_NUMBER_SUMS{};
    // Means over the member's points of the point coefficients (member axes, 2 along the member)
    // and of the inertia and drag diameters, left by the added mass and the load routines.
    Table1<float, 3> CD_MEAN{};
    Table1<float, 3> CM_MEAN{};
    float DIAI_MEAN = 0.0f;
    float DIAD_MEAN = 0.0f;
    // Running integrals along the member's wet parts of CD1, CD2, CD3, CM1, CM2, CM3 and of the
    // inertia and drag diameters DIAI, DIAD (added to by the Morison loads).
    Table1<float, 8> COEFFICIENT_INTEGRALS{};
};

inline MemberKinematicsBlock MEMBER_KINEMATICS;

}  // namespace tuvel
