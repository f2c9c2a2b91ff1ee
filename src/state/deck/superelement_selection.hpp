#pragma once
// Superelement types of the run and the elimination list of the SELI cards.
#include "platform/table.hpp"

namespace tuvel {

struct SuperelementSelectionBlock {
    int NTYPE = 0;                 // number of superelement types
    int NSELI = 0;                 // SELI cards (at most 100)
    Table1<float, 100> SELI{};     // superelement type numbers to leave out
};

inline SuperelementSelectionBlock SELI_LIST;

}  // namespace tuvel
