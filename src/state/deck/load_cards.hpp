#pragma once
// Tables of the load data set. One row per card, column j holding value j, unless stated. Counts
// named in CARD_COUNTS or MEMBER_CARD_COUNTS are kept there; the others beside their table.
#include "platform/heap_table.hpp"
#include "platform/table.hpp"
#include "state/deck/geometry_cards.hpp"

namespace tuvel {

// Moment reference point of the summaries (user length unit).
struct MomentReferenceBlock {
    float XM = 0.0f;
    float YM = 0.0f;
    float ZM = 0.0f;
};
inline MomentReferenceBlock MOMENT_REFERENCE;

// Member loads to be printed: member, through, step, type, index, sea state, step or frequency.
struct MemberPrintTableBlock {
    CardTable<float, MAX_RANGE_CARDS, 7> XMPRT;
};
inline MemberPrintTableBlock MEMBER_PRINT_TABLE;

// Conductor loads to be printed (CPRT cards).
struct ConductorPrintTableBlock {
    int NCPRT = 0;
    Table2<float, 5, 5> CPRT{};
};
inline ConductorPrintTableBlock CONDUCTOR_PRINT_TABLE;

inline constexpr int FRQ_ROOM = 199;
inline constexpr int AMP_ROOM = 196;
inline constexpr int NEWWAVE_LIST_ROOM = 198;   // OMEG and DENS lists
// Values an OMEG or DENS list holds after its count (position 1): positions 2 to 198.
inline constexpr int NEWWAVE_LIST_VALUES = NEWWAVE_LIST_ROOM - 1;

// Sea parameters of the frequency domain and the time simulation. The list positions are the
// running positions of the appended lists (values stored so far).
struct FrequencySeaParametersBlock {
    Table1<float, 9> SEASIM{};              // SEAS card
    Table1<float, 10> GRID{};               // 6 from the first GRID card, 4 from the second
    Table1<float, FRQ_ROOM> FRQ{};          // NOMG and two leading values, then frequencies
    int FRQ_POSITION = 0;
    Table1<float, AMP_ROOM> AMP{};
    int AMP_POSITION = 0;
    Table2<float, 30, 3> SEAFRQ{};          // linearisation method, current table, heading
};
inline FrequencySeaParametersBlock FREQUENCY_SEA_PARAMETERS;

// SEGM rows: Z1, Z2, SEG, SLMIN, SLMAX, IMEM (count in CARD_COUNTS.SEGM).
struct SegmentationTableBlock {
    Table2<float, 10, 6> SEGM{};
};
inline SegmentationTableBlock SEGMENTATION_TABLE;

// NewWave cards and the OMEG and DENS lists: the count in position 1, then the values (the first
// card gives the count and one value, each later card seven values).
struct NewwaveCardBlock {
    int NCARDS = 0;                             // NEWW cards read (pairs in CARD_COUNTS.NEWW)
    Table1<float, 14> NEWWAVE{};
    int NOMEG = 0;
    Table1<float, NEWWAVE_LIST_ROOM> OMEG{};
    int OMEG_POSITION = 0;
    int NDENS = 0;
    Table1<float, NEWWAVE_LIST_ROOM> DENS{};
    int DENS_POSITION = 0;
};
inline NewwaveCardBlock NEWWAVE_CARD;

// The large vertical cylinder of the TANK card.
struct TankParametersBlock {
    int ACTIVE = 0;
    float X = 0.0f;
    float Y = 0.0f;
    float DIAM = 0.0f;
    int PRSW = 0;       // debug print switch
    int MAXQ = 0;       // Bessel expansion order
    int WAVOPT = 0;     // 2: scattering not included
    int CUROPT = 0;     // 2: modified flow not included
};
inline TankParametersBlock TANK_PARAMETERS;

// Wind profiles of the WIND and WINX cards (count in CARD_COUNTS.WIND).
struct WindTableBlock {
    Table2<float, 3000, 9> WIND{};
};
inline WindTableBlock WIND_TABLE;

// MEMS cards: member, through, step, type, index, IMEM.
struct MemberSegmentTableBlock {
    CardTable<float, MAX_RANGE_CARDS, 6> MEMSEG;
};
inline MemberSegmentTableBlock MEMBER_SEGMENT_TABLE;

}  // namespace tuvel
