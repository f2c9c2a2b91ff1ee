#pragma once
// Card modules of the kinematics printout (KPRT points, KPRP options) and the two listing routines
// of the MacCamy-Fuchs minimum diameter (MFPR card).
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

void KPRT_CARD_READ(const Table1<float, 20>& card, int& status);
void KPRP_CARD_READ(const Table1<float, 20>& card, int& status);
// Listing line of the members left out of the MacCamy-Fuchs modification (diameter > 0).
void PRINT_MFPR_EXCLUSION();
// Error lines of a negative MFPR diameter; the caller marks the input as failed.
void CHECK_MFPR_CARD();

}  // namespace tuvel
