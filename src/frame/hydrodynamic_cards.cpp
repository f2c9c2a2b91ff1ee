// Cases of the hydrodynamic cards.
#include "frame/hydrodynamic_cards.hpp"

#include <new>
#include <set>

#include "frame/card_cases.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/impact_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/seain_card.hpp"
#include "frame/set_name_tables.hpp"
#include "frame/work_arrays.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/text_utils.hpp"

namespace tuvel {

namespace {

// Stores one card of the hydrodynamic data set per call, from the values in CARD_INPUT_AREA. Most
// cases count the card first and use the new count as the row to fill; the cards that may name a
// set share range_card, and CDRG, CMAS and CIMP hand their values to routines of their own. CGWD
// cards differ: their tables are allocated when the first one arrives, and each later card may
// depend on the row before it, so they must come in deck order. The enumerators are the row
// numbers of the card group.
enum HydrodynamicCardRow {
    CDRG = 1, CMAS, CDIA, COEF, MGRW, SPEC, CDIR, MASS, KSCA, API, APIM, MEMG, SPEX, CDIX, CDWN,
    CDWR, CPRI, BUOA, CDFN, CGWD, MFPR, CIMP,
};

// A range card of n values that may name a set.
template <std::size_t C>
void range_card(CardTable<float, MAX_RANGE_CARDS, C>& table, int& count, int kind, long n,
                int card_number, int& error_status) {
    if (!COUNT_CARD(count, MAX_RANGE_CARDS, card_number, error_status)) return;
    Table1<float, 20> v = CARD_INPUT_AREA.VALUES;
    APPLY_MEMBER_RANGE(v, true, card_number, error_status);
    STORE_CARD_ROW(table, count, v, n);
    STORE_SET_NAME(kind, count, CARD_INPUT_AREA.SET_NAME);
}

// Coefficient-set indices met so far, so that a new index is found without a scan of all rows.
std::set<float>& cgwd_indices() {
    // Lives from call to call, so the first CGWD card has to clear it before a new set of cards is
    // collected.
    static std::set<float> seen;
    return seen;
}

// Sizes both CGWD tables to their full limits at once and fills them with zeros, so later cards
// never move them. If either allocation throws, both tables are released and ALLOCATED is not set,
// so a half-built pair is not left behind.
bool allocate_cgwd_tables() {
    CgwdTablesBlock& t = CGWD_TABLES;
    if (CGWD_ALLOCATION_FAILS) {
        // The flag is used up by one call: this allocation reports failure, and the next one is
        // tried normally.
        CGWD_ALLOCATION_FAILS = false;
        return false;
    }
    try {
        t.TABLE1.v.assign(static_cast<std::size_t>(MAX_CGWD_CARDS) * 10, 0.0f);
        t.TABLE1.rows = MAX_CGWD_CARDS;
        t.TABLE1.cols = 10;
        t.TABLE2.v.assign(static_cast<std::size_t>(MAX_CGWD_INDICES) * 7, 0);
        t.TABLE2.rows = MAX_CGWD_INDICES;
        t.TABLE2.cols = 7;
    } catch (const std::bad_alloc&) {
        t.TABLE1.release();
        t.TABLE2.release();
        return false;
    }
    t.ALLOCATED = true;
    return true;
}

// Element (i, j) of TABLE1, both counted from 1 and stored column by column: (2, 3) lies at offset
// 1 + 2 * MAX_CGWD_CARDS. The caller must keep i within 1 to MAX_CGWD_CARDS and j within 1 to 10.
float& cdcm_gwd(long i, long j) {
    return CGWD_TABLES.TABLE1.v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * MAX_CGWD_CARDS];
}

// Adds one row to the CGWD table and keeps NCGWD_INDICES equal to the number of different indices
// met. The card is counted before any check, so only card 1 tries the allocation and later cards
// do not repeat it after a failure.
void cgwd_card(int card_number, int& error_status) {
    HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    h.NCGWD += 1;
    const int n = h.NCGWD;
    if (n == 1) {
        cgwd_indices().clear();
        if (!allocate_cgwd_tables()) {
            fio::write(6, "(A)", " *** ERROR : Cannot allocate CGWD-related           arrays, CDCM_GWD or CGWD."
                                 " SUBROUTINE: CARD81.");
            ADVANCE_LISTING_LINES(1);
            h.CGWD_ALLOCATION_FAILED = -1;
            error_status = -1;
            return;
        }
        h.NCGWD_INDICES = 1;
    }
    // Without the tables nothing of a CGWD card can be kept.
    if (!CGWD_TABLES.ALLOCATED) {
        error_status = -1;
        return;
    }
    // Must come before the row is written, because cdcm_gwd does not check its row number.
    if (n > MAX_CGWD_CARDS) {
        CARD_COUNT_ERROR(card_number, MAX_CGWD_CARDS, CARD_INPUT_AREA.KEYWORD, error_status);
        return;
    }
    Table1<float, 20> v = CARD_INPUT_AREA.VALUES;
    if (n > 1) {
        // A zero index means the same set as the card before. Cards with indices 3, 0, 0, 5, 3 are
        // stored as 3, 3, 3, 5, 3 and give NCGWD_INDICES = 2, since the last 3 has been met
        // already.
        if (v(1) != 0.0f) {
            if (cgwd_indices().count(v(1)) == 0) h.NCGWD_INDICES += 1;
        } else {
            v(1) = cdcm_gwd(n - 1, 1);
        }
    }
    // Has to follow the test above, otherwise a new index would find itself and never be counted.
    cgwd_indices().insert(v(1));
    for (long j = 1; j <= 9; ++j) cdcm_gwd(n, j) = v(j);
    // Checked after the row is stored, so a card that brings one index too many is reported but
    // its row stays in the table.
    if (h.NCGWD_INDICES > MAX_CGWD_INDICES) {
        CARD_COUNT_ERROR(card_number, MAX_CGWD_INDICES, CARD_INPUT_AREA.KEYWORD, error_status);
    }
}

}  // namespace

void HYDRODYNAMIC_CARD(int row, const int& card_number, const CardImage& /*card*/, int& error_status) {
    HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    const Table1<float, 20>& v = CARD_INPUT_AREA.VALUES;
    switch (row) {
        case CDRG: CTAB81(v, FText<4>("CDRG"), card_number, error_status); break;
        case CMAS: CTAB81(v, FText<4>("CMAS"), card_number, error_status); break;
        case CDIA:
            if (!COUNT_CARD(h.NCDIA, 6, card_number, error_status)) return;
            for (long j = 1; j <= 3; ++j) {
                // Each card fills two rows of three: card 2 puts values 1 to 3 in row 3 and values
                // 4 to 6 in row 4.
                h.CDIA(2 * h.NCDIA - 1, j) = v(j);
                h.CDIA(2 * h.NCDIA, j) = v(j + 3);
            }
            break;
        case COEF:
            if (!COUNT_CARD(h.NCOEF, 10, card_number, error_status)) return;
            for (long j = 1; j <= 5; ++j) h.COEF(h.NCOEF, j) = v(j);
            break;
        case MGRW:
            if (!COUNT_CARD(CARD_COUNTS.MGRW, 100, card_number, error_status)) return;
            // Value 1 must be below value 2, equality included in the error. The row is stored
            // even after the error is reported.
            if (v(1) >= v(2)) MEMBER_RANGE_ERROR(card_number, FText<4>("MGRW"), error_status);
            for (long j = 1; j <= 7; ++j) h.XMGRW(CARD_COUNTS.MGRW, j) = v(j);
            break;
        case SPEC:
        // SPEX shares table and count with SPEC, so mixed cards form one sequence of rows in deck
        // order; CDIX and CDIR do the same.
        case SPEX: range_card(h.SPEC, mc.SPEC, SET_SPEC, 11, card_number, error_status); break;
        case CDIR:
        case CDIX: range_card(h.CDIR, h.NCDIR, SET_CDIR, 11, card_number, error_status); break;
        case MEMG: range_card(h.MEMG, mc.MEMG, SET_MEMG, 6, card_number, error_status); break;
        case CDWN: range_card(h.CDWN, mc.CDWN, SET_CDWN, 8, card_number, error_status); break;
        case BUOA: range_card(h.BUOA, mc.BUOA, SET_BUOA, 7, card_number, error_status); break;
        case MASS:
            if (!COUNT_CARD(CARD_COUNTS.MASS, 1, card_number, error_status)) return;
            RUN_CONTROL.IMASS = card_int_trunc(v(1));
            RUN_CONTROL.IMASS_SECOND = card_int_trunc(v(2));
            RUN_CONTROL.IMASS_MET = card_int_trunc(v(3));
            break;
        case KSCA:
            if (!COUNT_CARD(CARD_COUNTS.KSCA, 1, card_number, error_status)) return;
            SEAIN_CARD.KINSCA = v(1);
            break;
        case API: {
            if (!COUNT_CARD(CARD_COUNTS.API, 1, card_number, error_status)) return;
            RunControlBlock& rc = RUN_CONTROL;
            rc.API_FLAG = 1;
            rc.API_VALUES(1) = card_int_round(v(1));
            rc.API_VALUES(2) = card_int_round(v(2));
            // The sign of the rounded value 2 decides API_REAL: from zero upwards it is value 3,
            // or 15 when value 3 is within 1e-6 of zero; below zero it is -1 and value 3 is
            // ignored.
            if (rc.API_VALUES(2) >= 0) {
                rc.API_REAL = std::fabs(v(3)) <= 1.0e-6f ? 15.0f : v(3);
            } else {
                rc.API_REAL = -1.0f;
            }
            rc.API_VALUES(3) = card_int_round(v(4));
            break;
        }
        case APIM:
            if (!COUNT_CARD(mc.APIM, 1000, card_number, error_status)) return;
            // Value 1 is not kept, and column 1 of the row is not written here.
            for (long j = 2; j <= 12; ++j) h.APIM(mc.APIM, j) = v(j);
            break;
        case CDWR:
            if (!COUNT_CARD(h.NCDWR, 20, card_number, error_status)) return;
            for (long j = 1; j <= 4; ++j) {
                // Two rows of four for each card: card 3 fills row 5 with values 1 to 4 and row 6
                // with values 5 to 8.
                h.CDWR(2 * h.NCDWR - 1, j) = v(j);
                h.CDWR(2 * h.NCDWR, j) = v(j + 4);
            }
            break;
        case CPRI: {
            if (!COUNT_CARD(h.NCPRI, 6, card_number, error_status)) return;
            int status = 0;
            // Cards 1 to 6 use entries 7 to 12 of the list, so the first six entries are left
            // alone.
            SPLIT_FIELDS(CARD_INPUT_AREA.CPRI_TEXT, 1, " ", h.SET_KIND_LIST(6 + h.NCPRI), status);
            break;
        }
        case CDFN:
            if (!COUNT_CARD(h.NCDFN, 12, card_number, error_status)) return;
            for (long j = 1; j <= 9; ++j) h.CDFN(h.NCDFN, j) = v(j);
            break;
        case CGWD: cgwd_card(card_number, error_status); break;
        // Not counted, so a later MFPR card replaces the value of an earlier one.
        case MFPR: h.MFPR = v(1); break;
        case CIMP: {
            int status = 0;
            // The routine starts by setting its status to 0, so it gets a local one; passing
            // error_status would wipe out an error from an earlier card. MODULE_STATUS keeps the
            // detailed code.
            CIMP_CARD_READ(v, CARD_INPUT_AREA.SET_NAME, status);
            CARD_INPUT_AREA.MODULE_STATUS = status;
            if (status < 0) error_status = -1;
            break;
        }
        default: break;
    }
}

}  // namespace tuvel
