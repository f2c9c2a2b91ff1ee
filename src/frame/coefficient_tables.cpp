// Drag and inertia coefficient tables of the CDRG and CMAS cards.
#include "frame/coefficient_tables.hpp"

#include "frame/card_case_rules.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// Builds the drag and inertia coefficient tables from cards that arrive one per call. CTAB81 picks
// the table by keyword, raises its card count and passes the card to store_card, which appends
// points to the current roughness column or opens a new one. The tables keep their state between
// calls, so card order matters: a card without its own roughness continues the column opened last.
void card_error(int card_number, const char* text, int& status) {
    fio::write(6, "(6X,'*** ERROR CARD NO',I4,A)", card_number, text);
    ADVANCE_LISTING_LINES(1);
    status = -1;
}

// Stores the card's values in its table; false after an error line.
bool store_card(const Table1<float, 20>& card, CoefficientTable& t, bool inertia, int card_number,
                int& status) {
    // The first card opens column 1 even when its roughness is zero; a negative roughness is
    // stored as 0.
    if (t.NCARDS == 1) {
        t.NNTAB = 1;
        t.TAB(1, 1) = card(2) > 0.0f ? card(2) : 0.0f;
        t.TYPE = card_int_plus_tenth(card(1));
        t.NTAB(1) = 0;
    } else {
        const int c = card_int_plus_tenth(card(1));
        // A differing positive type code turns the table's type into 3, which then sticks: codes 1
        // and 2 give 3.
        if (c > 0 && c != t.TYPE && t.TYPE != 3) t.TYPE = 3;
        // Only the current column is compared, so returning to an earlier roughness opens another
        // column.
        if (card(2) != 0.0f && card(2) != t.TAB(t.NNTAB, 1)) {
            if (t.NNTAB >= MAX_ROUGHNESS_COLUMNS) {
                card_error(card_number, ": ALREADY 5 VALUES OF THE ROUGHNESS COEFFICIENT HAVE BEEN INPUT  ", status);
                return false;
            }
            t.NNTAB += 1;
            t.TAB(t.NNTAB, 1) = card(2);
            t.NTAB(t.NNTAB) = 0;
        }
    }
    const int col = t.NNTAB;
    int points = t.NTAB(col);
    for (long p = 3; p <= 7; p += 2) {
        // An incomplete pair is skipped without ending the scan, so later pairs still count.
        if (!(card(p) > 0.0f && card(p + 1) > 0.0f)) continue;
        if (points >= MAX_COLUMN_POINTS) {
            card_error(card_number, inertia ? ": ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CM"
                                            : ": ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CD", status);
            return false;
        }
        points += 1;
        // Value 1 holds the roughness, so point 3 goes to values 6 and 7.
        t.TAB(col, 2 * points) = card(p);
        t.TAB(col, 2 * points + 1) = card(p + 1);
    }
    // Points from earlier cards count here too.
    if (points == 0) {
        card_error(card_number, inertia ? ": NO VALUES HAVE BEEN GIVEN FOR CM" : ": NO VALUES HAVE BEEN GIVEN FOR CD",
                   status);
        return false;
    }
    // Stored last, so points of a card refused midway stay uncounted.
    t.NTAB(col) = points;
    return true;
}

}  // namespace

void CTAB81(const Table1<float, 20>& card, const FText<4>& keyword, int card_number, int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        fio::write(6, "(/' ENTERING SUBROUTINE CTAB81')");
        ADVANCE_LISTING_LINES(2);
    }
    if (level >= 6) {
        fio::write(6, "('    WITH INPUT PARAMETERS:'/'    CARD: ',10F11.4/10X,10F11.4/'    CID: ',A4,' NCARD=',I5)",
                   std::span<const float>(card.data(), 20), keyword, card_number);
        ADVANCE_LISTING_LINES(4);
    }
    const bool inertia = keyword == "CMAS";
    CoefficientTable& t = inertia ? COEFFICIENT_TABLES.CMAS : COEFFICIENT_TABLES.CDRG;
    t.NCARDS += 1;
    if (t.NCARDS > MAX_COEFFICIENT_CARDS) {
        CARD_COUNT_ERROR(card_number, MAX_COEFFICIENT_CARDS, keyword, status);
    } else {
        store_card(card, t, inertia, card_number, status);
    }
    if (level >= 5) {
        fio::write(6, "(' LEAVING SUBROUTINE CTAB81')");
        ADVANCE_LISTING_LINES(1);
    }
    if (level >= 7) {
        fio::write(6, "('    WITH OUTPUT PARAMETER:'/'    LOGERR=',I5)", status);
        ADVANCE_LISTING_LINES(2);
    }
}

}  // namespace tuvel
