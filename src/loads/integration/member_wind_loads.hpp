#pragma once
// Wind loads on the part of a member above still water, for one deterministic step: the drag
// coefficients of air, the force intensity at a point, the two extra intensities of the calm-sea
// method and the records of a member and step.
#include <span>
#include <vector>

#include "platform/heap_table.hpp"
#include "state/deck/geometry_cards.hpp"
#include "platform/table.hpp"

namespace tuvel {

// The across-wind and vertical vectors of the calm-sea method (the member load vector's layout),
// sized with the member load vector of MEMBER_STATE at every call of MWINLO.
struct WindLoadVectorsBlock {
    std::vector<float> ACROSS;
    std::vector<float> VERTICAL;
};

inline WindLoadVectorsBlock WIND_LOAD_VECTORS;

// Routines the member load integration calls, replaceable by the tests.
struct MemberLoadCallees {
    void (*MGRW_SEGMENTATION)(int&) = nullptr;   // nullptr: the system's own
    // Coefficient selection of a load calculation point (nullptr: the system's own CHYD84).
    void (*CHYD84)(std::span<const float, 3>, int&, int&, float&, float&, int&) = nullptr;
    bool ALLOCATION_FAILS = false;               // the next work-array allocation fails
};

inline MemberLoadCallees MEMBER_LOAD_CALLEES;

// Wind load of the part XP1..XP2 of MEMBER_KINEMATICS (XLENG = EXPOSED_LENGTH of MEMBER_STATE):
// fills the wind totals of MEMBER_LOAD_TOTALS, adds them to the member's step totals and writes
// the records when the pass writes loads. status 0, or -1 after an error (with its trace).
void MWINLO(int& status);

// Air drag coefficients (CDX, 0, CDZ) for the Reynolds number RE: the Reynolds table CDWR (NRN
// rows in use of LDRN; columns RN, CDX, -, CDZ), then the CDWN card ICDWN (of LDCDWN; columns 6
// to 8 CDX, -, CDZ, a negative value gives nothing), then the default curve for what is not set.
// status 0, or -1 on a negative or NaN RE or a table whose abscissae do not rise.
void WINCOF(const int& ICDWN, const int& LDCDWN, const CardTable<float, MAX_RANGE_CARDS, 8>& CDWN, const int& NRN,
            const int& LDRN, const int& LUN, const Table2<float, 40, 4>& CDWR, const float& RE,
            std::span<float, 3> COEF, int& status);

// Wind force intensity FSDR (member axes, y component 0) at a point of wind diameter WINDIA with
// the velocity WIVEL in member axes; WLMETH 0 standard (FMETH 0 normal speed, 1 full speed), 1
// the calm-sea method (directions from the reference velocity VREF). status 0, or -1 for another
// WLMETH.
void WINFRC(const int& WLMETH, const int& LUN, const float& WINDIA, const float& ROAIR, std::span<const float, 3> COEF,
            std::span<const float, 3> WIVEL, std::span<const float, 3> VREF, std::span<float, 3> FSDR, int& status,
            const int& FMETH);

// Across-wind and vertical intensities (global axes) of the calm-sea method at a point with global
// wind velocity WIVELG, for the member XP1..XP2, wind angle ANGLE (degrees) and reference speed
// UREF. status 0, or -1 for a member of zero length (message with warning severity).
void WINL23(std::span<const float, 3> XP1, std::span<const float, 3> XP2, const float& ANGLE, const float& UREF,
            std::span<const float, 3> WIVELG, const float& ROAIR, std::span<const float, 3> COEF, const float& WINDIA,
            std::span<float, 3> ACROSS, std::span<float, 3> VERTICAL, int& status);

// Writes the wind vectors of the current member and step (the calm-sea method: three load cases).
// status 0, or -1 after a failed write.
void WINWRT(int& status);

}  // namespace tuvel
