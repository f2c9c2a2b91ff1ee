#pragma once
// Flags of the member in work from the member-range cards of the command input, and its
// hydrodynamic section data from the structural concepts of the model.
#include "platform/table.hpp"

namespace tuvel {

// Whether member m lies in one of the ranges of set position s of MEMBER_SETS.
bool MEMBER_IN_SET(int s, int m);

// The member-range card kinds in the order MFLG84 looks at them; a kind's position names it in
// the range-error message.
inline constexpr int MEMBER_CARD_KINDS = 12;
inline const Table1<FText<6>, MEMBER_CARD_KINDS> MEMBER_CARD_TYPE_TABLE{{
    FText<6>("ELIM"), FText<6>("FLOO"), FText<6>("OVLP"), FText<6>("SPEC"), FText<6>("CDIR"),
    FText<6>("MPRT"), FText<6>("COND"), FText<6>("CDWN"), FText<6>("MEMGRW"), FText<6>("MEMSEG"),
    FText<6>("BUOA"), FText<6>("CIMP"),
}};

// Fills the card flags of MEMBER_STATE for the member IBELM of the superelement type and
// occurrence in work. status -1: a reversed member range on a card; -2: a last member above MMAX
// (or -1 when a card table exceeds its limit); otherwise not changed.
void MFLG84(int& status);

// Fills HYDRO_SECTION_DATA from the SPROHYDR records of the member's two structural concepts.
// status 0, or -1 when a record cannot be read.
void GETCON(const int& IBELM, int& status);

}  // namespace tuvel
