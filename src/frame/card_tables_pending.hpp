#pragma once
// The card tables that the processing after reading, the deterministic sea input, the structure
// from cards and the card-file writer read, as far as they read them. The card interpreter owns
// and fills them; these declarations give way to its own headers when they are joined.
#include "platform/table.hpp"

namespace tuvel {

// Drag (CDRG) and inertia (CMAS) coefficient tables: per roughness column i value 1 its
// roughness, values 2..2p+1 its p points as (argument, coefficient) pairs.
struct CoefficientTableBlock {
    Table2<float, 5, 20> TAB{};   // (column, value)
    Table1<int, 5> NTAB{};        // points per roughness column (1..9)
    int NNTAB = 0;                // roughness columns (1..5)
    int TYPE = 0;                 // type code
    int NCARDS = 0;               // cards read
};

inline CoefficientTableBlock CDRG;
inline CoefficientTableBlock CMAS;

// Diameter tables of the CDIA, CDFN and CDWR cards (rows of values, value 1 first).
struct DiameterTablesBlock {
    Table2<float, 12, 3> CDIA{};   // diameter, CDN, CMN; two rows per card
    int NCDIA = 0;                 // CDIA cards
    Table2<float, 12, 9> CDFN{};   // one row per card, diameter first
    int NCDFN = 0;                 // CDFN cards
    Table2<float, 40, 4> CDWR{};   // Reynolds number, then three values; two rows per card
    int NCDWR = 0;                 // CDWR cards
    int NCDWR_ROWS = 0;            // rows of the CDWR table in use
};

inline DiameterTablesBlock DIAMETER_TABLES;

// Marine-growth rows of the MGRW cards: Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC (count in
// CARD_COUNTS.MGRW).
inline Table2<float, 100, 7> XMGRW{};

// SEGM rows: Z1, Z2, SEG, SLMIN, SLMAX, IMEM (count in CARD_COUNTS.SEGM).
inline Table2<float, 10, 6> SEGMENTATION_TABLE{};

// Structure cards of batch mode.
struct StructureCardsBlock {
    Table2<int, 400, 4> MEMB{};    // member, node 1, node 2, diameter number (each + 0.1 truncated)
    int NMEMB = 0;
    Table2<float, 300, 4> NODE{};  // node number, x, y, z
    int NNODE = 0;
    Table2<float, 200, 2> DIAM{};  // diameter number, diameter
    int NDIAM = 0;
};

inline StructureCardsBlock STRUCTURE_CARDS;

// Current tables: the table number written on the CRNT cards of each table.
struct CurrentProfileTableBlock {
    Table1<float, 3000> NUMBER{};
    int NTABLES = 0;
};

inline CurrentProfileTableBlock CURRENT_PROFILE_TABLE;

// Wind profiles of the WIND and WINX cards (count in CARD_COUNTS.WIND): index, mean velocity,
// angle, gust factor, mean velocity level, height exponent, mean period ratio, profile formula,
// force calculation method. IN_USE is 1 when some sea state names a wind profile.
struct WindTableBlock {
    int IN_USE = 0;
    Table2<float, 3000, 9> ROW{};
};

inline WindTableBlock WIND_TABLE;

// Member loads to print (MPRT cards): member, through member, step, superelement type and index,
// sea state, step.
struct MemberPrintTableBlock {
    Table2<float, 20000, 7> XMPRT{};
    int NMPRT = 0;
};

inline MemberPrintTableBlock MEMBER_PRINT_TABLE;

// TANK card: word 1 is the large-cylinder flag.
struct TankParametersBlock {
    int ACTIVE = 0;
    float X = 0.0f, Y = 0.0f, DIAM = 0.0f;
    int PRSW = 0, MAXQ = 0, WAVOPT = 0, CUROPT = 0;
};

inline TankParametersBlock TANK_PARAMETERS;

}  // namespace tuvel
