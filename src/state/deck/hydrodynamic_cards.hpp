#pragma once
// Tables of the hydrodynamic data set: coefficients by member, diameter, depth, direction or
// table, marine growth, air drag, buoyancy areas and the priority of the coefficient sources.
// One row per card, column j holding value j, unless stated. The member-range counts are in
// MEMBER_CARD_COUNTS; MASS, KSCA and API counts in CARD_COUNTS, the MGRW row count too.
#include "platform/heap_table.hpp"
#include "platform/table.hpp"
#include "state/deck/geometry_cards.hpp"

namespace tuvel {

inline constexpr int MAX_CGWD_CARDS = 720000;       // rows of CDCM_GWD
inline constexpr int MAX_CGWD_INDICES = 20000;      // rows of CGWD: distinct coefficient sets

struct HydrodynamicCardsBlock {
    int NCDIA = 0;
    Table2<float, 12, 3> CDIA{};                     // diameter, CDN, CMN; two rows per card
    int NCOEF = 0;
    Table2<float, 10, 5> COEF{};                     // Z1, Z2, CDN, CDL, CMN
    Table2<float, 100, 7> XMGRW{};                   // Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC
    CardTable<float, MAX_RANGE_CARDS, 11> SPEC;      // SPEC and SPEX cards
    int NCDIR = 0;                                   // CDIR with CDIX
    CardTable<float, MAX_RANGE_CARDS, 11> CDIR;      // CDIR and CDIX cards
    CardTable<float, 1000, 12> APIM;                 // values 2..12 (column 1 stays 0)
    CardTable<float, MAX_RANGE_CARDS, 6> MEMG;
    CardTable<float, MAX_RANGE_CARDS, 8> CDWN;       // member range, CDX, CDZ
    int NCDWR = 0;                                   // CDWR cards
    int NCDWR_ROWS = 0;                              // rows in use, written after reading
    Table2<float, 40, 4> CDWR{};                     // RN and three values; two rows per card
    int NCPRI = 0;
    Table1<FText<10>, 12> SET_KIND_LIST{};           // coefficient sources in order of priority
    CardTable<float, MAX_RANGE_CARDS, 7> BUOA;       // member range, non-flooded and flooded area
    int NCDFN = 0;
    Table2<float, 12, 9> CDFN{};                     // diameter, CDNF .. CMLNF
    int NCGWD = 0;                                   // CGWD cards: rows of CDCM_GWD in use
    int NCGWD_INDICES = 0;                           // distinct coefficient-set indices
    int CGWD_ALLOCATION_FAILED = 0;                  // logical: the CGWD tables could not be had
    float MFPR = 0.0f;                               // MacCamy-Fuchs minimum diameter

    HydrodynamicCardsBlock() {
        const char* kinds[] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR"};
        for (int i = 1; i <= 6; ++i) SET_KIND_LIST(i) = kinds[i - 1];
    }
};

inline HydrodynamicCardsBlock HYDRODYNAMIC_CARDS;

// Test hook: when set, the next allocation of the CGWD tables fails as if memory were short.
inline bool CGWD_ALLOCATION_FAILS = false;

}  // namespace tuvel
