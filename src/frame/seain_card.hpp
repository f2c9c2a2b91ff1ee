#pragma once
// Values of the SEAI (measured sea) cards, the kinematics scale factor and the name prefix of the
// listing of the generated sea components.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_SEAIN_VALUES = 16;

struct SeainCardBlock {
    int NSEAIN = 0;                               // SEAI cards read
    FText<40> FILE_NAME;                          // measured-sea file, left-adjusted
    Table1<float, MAX_SEAIN_VALUES> VALUES{};     // 3 per card in card order (7 without a name)
    float KSCA = 1.0f;                            // kinematics scale factor (KSCA card)
    FText<40> FCOM;                               // name prefix of the component listing
};

inline SeainCardBlock SEAIN_CARD;

}  // namespace tuvel
