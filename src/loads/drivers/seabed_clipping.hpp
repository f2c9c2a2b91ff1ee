#pragma once
// Clipping of the member in work at the sea bed, and the look-up of the member debug cards (MDBG).

namespace tuvel {

// Moves a buried end of the working end points XP1, XP2 of MEMBER_KINEMATICS to the sea bed (z = 0),
// stores the cut length in DIST1 or DIST2 of MEMBER_STATE and takes it off EXPOSED_LENGTH; sets the
// sea-bed contact flag and the clipped end of LOAD_LOGICALS. The caller first sets XP1, XP2,
// DIST1 = DIST2 = 0 and EXPOSED_LENGTH = member length. IERR is not changed.
void BINT84(int& IERR);

// Identifier of the previous look-up, kept for rows of mode 0 (0 before the first look-up).
struct MdbgLookupStateBlock {
    int IDENT = 0;
};

inline MdbgLookupStateBlock MDBG_LOOKUP_STATE;

// FOUND = 1 when an MDBG row with routine code CODE selects the member in work of the superelement
// occurrence in work, -1 otherwise.
void MDBG_MEMBER_LOOKUP(int CODE, int& FOUND);

}  // namespace tuvel
