// Cases of the geometry cards.
#include "frame/geometry_cards.hpp"

#include "frame/card_cases.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/member_card_counts.hpp"
#include "frame/set_name_tables.hpp"
#include "state/deck/superelement_selection.hpp"

namespace tuvel {

namespace {

// Stores one card of the geometry data set per call. The row number picks a case, the case counts
// the card against its limit, and the values waiting in CARD_INPUT_AREA go to the table row that
// the new count points to. CARD_INPUT_AREA must therefore be filled before the call, and a card
// refused by the count leaves its table untouched. The enumerators are the row numbers of the card
// group, so their order must match it.
enum GeometryCardRow { ELIM = 1, MEMB, FLOO, LEG, NODE, OVLP, XXXX, ATCH, MUDP, SELI, DIAM, COND };

// ELIM and FLOO: range cards of five values that may name a set.
void range_card(CardTable<float, MAX_RANGE_CARDS, 5>& table, int& count, int kind,
                int card_number, int& error_status) {
    if (!COUNT_CARD(count, MAX_RANGE_CARDS, card_number, error_status)) return;
    // A copy, so that whatever the range step does to the values stays out of the shared
    // CARD_INPUT_AREA.
    Table1<float, 20> v = CARD_INPUT_AREA.VALUES;
    APPLY_MEMBER_RANGE(v, true, card_number, error_status);
    STORE_CARD_ROW(table, count, v, 5);
    STORE_SET_NAME(kind, count, CARD_INPUT_AREA.SET_NAME);
}

}  // namespace

void GEOMETRY_CARD(int row, const int& card_number, const CardImage& /*card*/, int& error_status) {
    GeometryCardsBlock& g = GEOMETRY_CARDS;
    MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    const Table1<float, 20>& v = CARD_INPUT_AREA.VALUES;
    switch (row) {
        case ELIM: range_card(g.ELIM, mc.ELIM, SET_ELIM, card_number, error_status); break;
        case FLOO: range_card(g.FLOO, mc.FLOO, SET_FLOO, card_number, error_status); break;
        case MEMB:
            if (!COUNT_CARD(g.NMEMB, 400, card_number, error_status)) return;
            for (long j = 1; j <= 4; ++j) g.MEMB(g.NMEMB, j) = card_int_plus_tenth(v(j));
            break;
        case LEG: {
            if (!COUNT_CARD(mc.LEG, 50, card_number, error_status)) return;
            Table1<float, 20> w = v;
            // A card marked LEG_BLANK gets 1 as value 1 whatever was read, while value 5 falls
            // back to 1 only when it is exactly zero.
            if (CARD_INPUT_AREA.LEG_BLANK) w(1) = 1.0f;
            if (w(5) == 0.0f) w(5) = 1.0f;
            STORE_CARD_ROW(g.LEG, mc.LEG, w, 6);
            break;
        }
        case NODE:
            if (!COUNT_CARD(g.NNODE, 300, card_number, error_status)) return;
            STORE_CARD_ROW(g.NODE, g.NNODE, v, 4);
            break;
        case OVLP:
            if (!COUNT_CARD(mc.OVLP, 50, card_number, error_status)) return;
            STORE_CARD_ROW(g.OVLP, mc.OVLP, v, 4);
            break;
        case XXXX:
            if (!COUNT_CARD(CARD_COUNTS.XXXX, 20, card_number, error_status)) return;
            STORE_CARD_ROW(g.XXXX, CARD_COUNTS.XXXX, v, 9);
            break;
        case ATCH:
            // Only the number of ATCH cards is kept here, so nothing depends on the result of the
            // count.
            COUNT_CARD(g.NATCH, 5, card_number, error_status);
            break;
        case MUDP:
            if (!COUNT_CARD(g.NMUDP, 1, card_number, error_status)) return;
            g.MUDP = v(1);
            break;
        case SELI:
            if (!COUNT_CARD(SELI_LIST.NSELI, 100, card_number, error_status)) return;
            SELI_LIST.SELI(SELI_LIST.NSELI) = v(1);
            break;
        case DIAM:
            if (!COUNT_CARD(g.NDIAM, 200, card_number, error_status)) return;
            STORE_CARD_ROW(g.DIAM, g.NDIAM, v, 2);
            break;
        case COND: {
            if (!COUNT_CARD(mc.COND, MAX_RANGE_CARDS, card_number, error_status)) return;
            Table1<float, 20> w = v;
            // Values 0 or 0.5 both become 1; from 1 upwards the value is kept.
            if (w(1) < 1.0f) w(1) = 1.0f;
            w(2) = 0.0f;   // value 2 is not kept
            STORE_CARD_ROW(g.COND, mc.COND, w, 10);
            // The set name counts only when value 3 is zero; otherwise no name is stored for this
            // row.
            if (v(3) == 0.0f) STORE_SET_NAME(SET_COND, mc.COND, CARD_INPUT_AREA.SET_NAME);
            break;
        }
        default: break;
    }
}

}  // namespace tuvel
