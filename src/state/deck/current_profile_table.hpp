#pragma once
// Current tables of the CRNT cards: up to 3000 tables of up to 30 levels, in card order.
#include <algorithm>

#include "platform/heap_table.hpp"
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_CURRENT_TABLES = 3000;
inline constexpr int MAX_CURRENT_LEVELS = 30;

struct CurrentProfileTableBlock {
    int NTABLES = 0;                                        // tables started
    Table1<float, MAX_CURRENT_TABLES> NUMBER{};             // table number written on the cards
    Table1<float, MAX_CURRENT_TABLES> OPTION{};             // value 8 of the first card; -1.0 when
                                                            // a level is given as speed and direction
    Table1<int, MAX_CURRENT_TABLES> NLEVELS{};              // levels stored
    Table1<float, MAX_CURRENT_TABLES> PREVIOUS_Z{};         // level of the last card, -1.0 at start
    // Per level (level, table): z above the sea bed, speed along the wave (option > 0) or the
    // components vx, vy, vz (user length unit per second).
    CardTable<float, MAX_CURRENT_LEVELS, MAX_CURRENT_TABLES> Z;
    CardTable<float, MAX_CURRENT_LEVELS, MAX_CURRENT_TABLES> SPEED;
    CardTable<float, MAX_CURRENT_LEVELS, MAX_CURRENT_TABLES> VX;
    CardTable<float, MAX_CURRENT_LEVELS, MAX_CURRENT_TABLES> VY;
    CardTable<float, MAX_CURRENT_LEVELS, MAX_CURRENT_TABLES> VZ;
};

inline CurrentProfileTableBlock CURRENT_PROFILE_TABLE;

// Position of the first CRNT table numbered c (compared as reals), 0 when there is none.
inline int current_table_position(float c) {
    const CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
    const int count = std::clamp(t.NTABLES, 0, static_cast<int>(t.NUMBER.size()));
    for (int k = 1; k <= count; ++k) {
        if (t.NUMBER(k) == c) return k;
    }
    return 0;
}

}  // namespace tuvel
