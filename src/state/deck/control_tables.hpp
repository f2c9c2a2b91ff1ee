#pragma once
// Tables of the control cards: the run title (TITL) and the marine-growth debug rows (MDBG).
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_TITLE_LINES = 5;
inline constexpr int TITLE_WORDS = 19;

struct RunTitleBlock {
    int COUNT = 0;                                        // TITL cards read (also refused ones)
    Table2<FText<4>, MAX_TITLE_LINES, TITLE_WORDS> WORDS{};  // word i of line n in (n, i)
};

inline RunTitleBlock RUN_TITLE;

inline constexpr int MAX_MDBG_ROWS = 10;

struct MarineGrowthDebugBlock {
    int COUNT = 0;                              // MDBG cards read (also refused ones)
    Table2<int, MAX_MDBG_ROWS, 8> VALUES{};     // value k of card n, truncated, in (n, k)
};

inline MarineGrowthDebugBlock MDBG_TABLE;

}  // namespace tuvel
