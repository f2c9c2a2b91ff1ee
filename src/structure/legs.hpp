#pragma once
// Legs: the line of beam members that a LEG card names by its bottom and top node gets the card's
// soil permeability factor and marine-growth factors.

namespace tuvel {

struct LegStateBlock {
    int NCPERM = 0;      // LEG cards that name the current occurrence (traces only)
};

inline LegStateBlock LEG_STATE;

// For each LEG card of the current occurrence (ISETYP, ISEL) walks from the bottom node upward,
// at each node along the member least inclined from the vertical (below 67.5 degrees), and sets
// CPERM and BAWMG_BUO of every member of the line. status is left unchanged on success; -1 a
// card's node is missing (or a member end outside the node table), -2 top below bottom, -4 no
// line of members reaches the top node, -5 the flexible-end query failed.
void MLEG84(int& status);

}  // namespace tuvel
