#pragma once
// Cards of the kinematics printout: the KPRT points and the KPRP options, as the card input stores
// them.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_KPRT_POINTS = 100;

enum KprpOption { KPRP_PRILOC = 1, KPRP_ORDER, KPRP_SPLIT, KPRP_MISVAL, KPRP_WAVKIN, KPRP_CURKIN,
                  KPRP_WINKIN, KPRP_TORP };

struct KinematicsPrintCardsBlock {
    int NKPRT = 0;
    Table2<float, MAX_KPRT_POINTS, 5> KPRT{};   // x, y, z; words 4 and 5 belong to the printout
    int NKPRP = 0;
    Table1<int, 8> KPRP{};                      // PRILOC, ORDER, SPLIT, MISVAL, WAVKIN, CURKIN,
                                                // WINKIN, TORP
};

inline KinematicsPrintCardsBlock KINEMATICS_PRINT_CARDS;

}  // namespace tuvel
