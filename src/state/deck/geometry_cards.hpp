#pragma once
// Tables of the geometry data set: the structure on cards (members, nodes, diameters) and the
// member ranges that are eliminated, flooded, overlapping or conductors, the legs, the mud plane.
// One row per card, column j holding value j. The member-range counts are in MEMBER_CARD_COUNTS,
// the XXXX count in CARD_COUNTS and the SELI list in SELI_LIST.
#include "platform/heap_table.hpp"

namespace tuvel {

inline constexpr int MAX_RANGE_CARDS = 20000;   // ELIM, FLOO, COND and the other range cards

struct GeometryCardsBlock {
    CardTable<float, MAX_RANGE_CARDS, 5> ELIM;   // member, through, step, type, index
    int NMEMB = 0;
    CardTable<int, 400, 4> MEMB;                 // member, node 1, node 2, diameter category
    CardTable<float, MAX_RANGE_CARDS, 5> FLOO;   // as ELIM
    CardTable<float, 50, 6> LEG;                 // BAWMG and the further leg values
    int NNODE = 0;
    CardTable<float, 300, 4> NODE;               // node number, x, y, z
    CardTable<float, 50, 4> OVLP;                // member, intersecting end, type, index
    CardTable<float, 20, 9> XXXX;
    int NATCH = 0;                               // ATCH cards (counted only)
    int NMUDP = 0;
    float MUDP = 0.0f;                           // mud-plane elevation, structure axes
    int NDIAM = 0;
    CardTable<float, 200, 2> DIAM;               // diameter category, diameter
    CardTable<float, MAX_RANGE_CARDS, 10> COND;  // value 2 is not stored (column 2 stays 0)
};

inline GeometryCardsBlock GEOMETRY_CARDS;

}  // namespace tuvel
