#pragma once
// Print-switch rows of the DBUG cards: per card the phase key ISUB, the print level IPRSW and the
// database switches IPRSW00..IPRSW03, stored as reals, value k of card n in (n, k).
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_DBUG_ROWS = 10;

enum DbugColumn { DBUG_ISUB = 1, DBUG_IPRSW, DBUG_IPRSW00, DBUG_IPRSW01, DBUG_IPRSW02, DBUG_IPRSW03 };

struct DebugTableBlock {
    int NDBUG = 0;                           // DBUG cards read (may exceed the rows when refused)
    Table2<float, MAX_DBUG_ROWS, 6> VALUES{};
};

inline DebugTableBlock DBUG;

}  // namespace tuvel
