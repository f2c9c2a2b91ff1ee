#pragma once
// Number of member-range cards read per card type, counted for every card of the type before it is
// stored (also for a card that is then refused).

namespace tuvel {

struct MemberCardCountsBlock {
    int ELIM = 0;
    int FLOO = 0;
    int OVLP = 0;
    int LEG = 0;
    int SPEC = 0;   // hydrodynamic SPEC with SPEX
    int MPRT = 0;
    int APIM = 0;
    int MEMG = 0;
    int COND = 0;
    int CDWN = 0;
    int MEMS = 0;
    int BUOA = 0;
};

inline MemberCardCountsBlock MEMBER_CARD_COUNTS;

}  // namespace tuvel
