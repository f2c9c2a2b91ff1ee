// The wave-direction dependent coefficients of the hydrodynamic data check: the CGWD cards listed
// in input order, their consistency checked in four ranked error groups, and the index table
// CGWD (one row per coefficient-set index) built for the member load calculation.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datacheck/hydrodynamic_data_check.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/cgwd_tables.hpp"
#include "platform/heap_table.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::hydro_check {

namespace {

using summary::block_heading;
using summary::info;
using summary::message;

// Compared exactly with column 19 of a wave-list entry; an equal value makes the card print CALM
// in place of a wave direction.
constexpr float CALM_SEA = 9.0f;

// Columns of the index table CGWD.
enum { IGWD = 1, FIRST, LAST, COUNT, GAP, ISEA_MARK, DIR_MARK };

// Element (i, j) of a column-major allocatable table, 1-based.
template <class T>
T& at(Allocatable2<T>& t, long i, long j) {
    // The offset runs down the columns, so it depends on the current row count: with rows = 5,
    // element (2, 3) sits at 1 + 2 * 5 = 11. The indices are not range-checked, so callers must
    // stay within 1..rows and 1..cols.
    return t.v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(t.rows)];
}

// Keeps the first rows of a table (all its columns), releasing the rest.
template <class T>
void trim_rows(Allocatable2<T>& t, long rows) {
    // Trimming never enlarges a table; a request for as many rows as it has, or more, leaves it
    // untouched.
    if (rows >= t.rows) return;
    std::vector<T> kept(static_cast<std::size_t>(rows * t.cols));
    for (long j = 1; j <= t.cols; ++j) {
        // The target uses the new row count as its stride while at() still reads with the old
        // t.rows, so t.rows may change only after this loop. Trimming a 3 x 2 table stored as a b
        // c d e f to 2 rows gives a b d e.
        for (long i = 1; i <= rows; ++i) kept[static_cast<std::size_t>((i - 1) + (j - 1) * rows)] = at(t, i, j);
    }
    // Data and row count must change together, because at() derives each offset from t.rows.
    // References taken from the table before this point no longer refer to its elements.
    t.v.swap(kept);
    t.rows = rows;
}

// One CGWD card as the checks see it.
struct Card {
    // Kept as the float from the card: cards are grouped by exact equality of this value, and it
    // is truncated to an integer just for the index table and the listings.
    float igwd = 0.0f;
    // Zero means that the card names no wave and is checked by its DIR alone; a nonzero value is
    // used directly as a position in the wave list.
    int isea = 0;
    // Direction from column 8 of the card, compared exactly both with the wave's direction and
    // with the DIR of other cards.
    float dir = 0.0f;
    bool listed_wave = false;   // ISEA names a wave of the SEA-card list
    bool calm = false;          // that wave is a calm sea
};

// The work marks of one card.
struct Marks {
    // Zero means not yet assigned to a set while grouping runs.
    int grouping = 0;    // -1 done, -11 cards of an IGWD that are not subsequent
    int sea = 0;         // -24 undefined sea state, -12 direction mismatch
    // Minus the ISEA that the card shares with another card of its set, or 0; cards with the same
    // mark form one branch of the listing.
    int repeated_isea = 0;
    // Tag of the group of cards sharing a DIR, counted up from -99999 within each set; it
    // identifies the group and does not hold the direction.
    int repeated_dir = 0;
    bool dir_marked = false;
};

// Working state handed through the passes in a fixed order: sea_state_directions fills the cards,
// grouping builds the index rows, and the two later checks read those rows and add marks. The
// listings come last and change neither cards nor marks.
struct Check {
    std::vector<Card> cards;     // index 0 is card 1
    // Parallel to cards: both vectors are sized to the same count before the first pass and share
    // their index.
    std::vector<Marks> marks;
    // Later passes loop over index rows 1 to this count, so table rows beyond it are not
    // interpreted.
    int rows = 0;                // rows of CGWD filled
};

// Column 10 of every card with a positive ISEA: the direction of that wave; a card whose ISEA lies
// beyond the wave list keeps 0 there and is reported as an undefined sea state.
void sea_state_directions(Allocatable2<float>& table, Check& c) {
    // The clamp keeps positions in the wave list within its capacity, whatever the counter holds.
    const int nsea = std::clamp(WAVE_LIST_COUNTERS.NSEA, 0, MAX_SEA_STATES);
    const long n = static_cast<long>(c.cards.size());
    for (long r = 1; r <= n; ++r) {
        Card& card = c.cards[static_cast<std::size_t>(r - 1)];
        card.igwd = at(table, r, 1);
        card.dir = at(table, r, 8);
        card.isea = card_int_plus_tenth(at(table, r, 9));
        // Without a positive ISEA column 10 is left as it was and listed_wave stays false. A
        // negative ISEA therefore ends up as an undefined sea state in references_and_directions,
        // while 0 is skipped there.
        if (card.isea <= 0) continue;
        card.listed_wave = card.isea <= nsea;
        // The list is read only when the position lies within it. Column 11 is the same value that
        // references_and_directions later compares with DIR.
        at(table, r, 10) = card.listed_wave ? WAVE_INPUT_LIST.COL.R4(card.isea, 11) : 0.0f;
        // The calm mark affects the printed row alone; the direction of a calm sea is still
        // compared with DIR.
        card.calm = card.listed_wave && WAVE_INPUT_LIST.COL.R4(card.isea, 19) == CALM_SEA;
    }
}

// Largest wave number of the SEA cards (0 without SEA cards).
int largest_wave_number() {
    const int nsea = std::clamp(WAVE_LIST_COUNTERS.NSEA, 0, MAX_SEA_STATES);
    int largest = 0;
    // Starting from 0 means that an empty list, or one without positive numbers, gives 0, and then
    // any positive ISEA exceeds the result.
    for (int i = 1; i <= nsea; ++i) largest = std::max(largest, WAVE_INPUT_LIST.COL.I(i, 10));
    return largest;
}

// Builds one index row per distinct IGWD, in the order of first appearance, by scanning forward
// from each card that no earlier row has claimed. IGWD values 1, 1, 2, 1 give a row for 1 with
// first 1, last 4, count 3, gap -1, and a row for 2 with first 3, last 3, count 1, gap 0.
void grouping(Allocatable2<int>& index, Check& c, int& LOGERR) {
    const int n = static_cast<int>(c.cards.size());
    for (int r = 1; r <= n; ++r) {
        if (c.marks[static_cast<std::size_t>(r - 1)].grouping != 0) continue;
        // The limit is tested before the row is claimed, so nothing is written past the table.
        // When it is full the loop stops, and the cards not yet grouped belong to no row and take
        // no part in the later checks.
        if (c.rows + 1 > index.rows) {
            summary::rows_within("CGWD", c.rows + 1, static_cast<int>(index.rows), LOGERR);
            break;
        }
        const int k = ++c.rows;
        const float igwd = c.cards[static_cast<std::size_t>(r - 1)].igwd;
        int last = r, count = 0;
        // The scan can start at r: an earlier card with the same IGWD would already have marked
        // card r, and it would have been skipped above.
        for (int s = r; s <= n; ++s) {
            if (c.cards[static_cast<std::size_t>(s - 1)].igwd != igwd) continue;
            last = s;
            ++count;
            // The mark keeps the outer loop from opening a second row for the same IGWD.
            c.marks[static_cast<std::size_t>(s - 1)].grouping = -1;
        }
        // Count minus span: 0 when the cards follow one another, otherwise minus the number of
        // cards of other sets between them. Cards 1, 2 and 4 give 3 - 4 = -1.
        const int gap = count - (last - r + 1);
        at(index, k, IGWD) = card_int_trunc(igwd);
        at(index, k, FIRST) = r;
        at(index, k, LAST) = last;
        at(index, k, COUNT) = count;
        at(index, k, GAP) = gap;
        if (gap < 0) {
            // Cards of other sets inside the span are left alone; they have, or will get, a row of
            // their own.
            for (int s = r; s <= last; ++s) {
                if (c.cards[static_cast<std::size_t>(s - 1)].igwd == igwd) c.marks[static_cast<std::size_t>(s - 1)].grouping = -11;
            }
            LOGERR = -1;
        }
    }
    // The mark -1 only served the scan and is cleared, so that a nonzero value now means an error.
    for (Marks& m : c.marks) {
        if (m.grouping == -1) m.grouping = 0;
    }
}

// Looks within each coefficient set for a nonzero ISEA carried by more than one card. It first
// compares the number of distinct values with the number of cards that have one, and marks cards
// only when the two differ. Sets without a finding keep the ISEA_MARK they came with, which the
// later tests take as clear when it is not negative.
void repeated_isea(Allocatable2<int>& index, Check& c, int& LOGERR) {
    for (int k = 1; k <= c.rows; ++k) {
        // A set broken up by other cards has a span that includes foreign cards, so the tests by
        // first and last card would mix sets. The mark -1 makes this and the next pass skip it,
        // yet stays above the -5 limit by which error_listing recognises repeated ISEA values.
        if (at(index, k, GAP) < 0) {
            at(index, k, ISEA_MARK) = -1;
            continue;
        }
        const int first = at(index, k, FIRST), last = at(index, k, LAST), count = at(index, k, COUNT);
        if (count < 2) continue;
        int zero = 0;
        std::vector<int> distinct;
        for (int s = first; s <= last; ++s) {
            const int isea = c.cards[static_cast<std::size_t>(s - 1)].isea;
            zero += isea == 0;
            if (std::find(distinct.begin(), distinct.end(), isea) == distinct.end()) distinct.push_back(isea);
        }
        // Zero is not a wave reference, so it is taken out of both sides of the comparison. ISEA
        // values 3, 3, 0, 0, 5 give 3 distinct values less 1, so 2, against 5 - 2 = 3 cards with a
        // wave: one value is repeated.
        const int d = static_cast<int>(distinct.size()) - (zero > 0 ? 1 : 0);
        if (d >= count - zero) continue;
        int repeated = 0;
        for (int s = first; s <= last; ++s) {
            const int isea = c.cards[static_cast<std::size_t>(s - 1)].isea;
            // Cards marked through an earlier card of the same value are passed over, so each
            // repeated value is counted once.
            if (isea == 0 || c.marks[static_cast<std::size_t>(s - 1)].repeated_isea != 0) continue;
            int same = 0;
            for (int t = first; t <= last; ++t) same += c.cards[static_cast<std::size_t>(t - 1)].isea == isea;
            if (same < 2) continue;
            for (int t = first; t <= last; ++t) {
                // The negated ISEA serves as group tag: two cards with ISEA 3 both get -3, which
                // value_tree uses to put them under one heading.
                if (c.cards[static_cast<std::size_t>(t - 1)].isea == isea) c.marks[static_cast<std::size_t>(t - 1)].repeated_isea = -isea;
            }
            ++repeated;
        }
        // Encodes the number of repeated values below -10: one gives -11, two give -12. This keeps
        // it apart from the -1 of a set that was skipped.
        at(index, k, ISEA_MARK) = -10 - repeated;
        LOGERR = -1;
    }
}

// Checks cards with an ISEA against the wave list, then cards without one against each other for
// repeated directions. Both parts rely on the set being contiguous, so that first to last holds
// its cards and no others.
void references_and_directions(Allocatable2<int>& index, Check& c, int& LOGERR) {
    const int largest = largest_wave_number();
    for (int k = 1; k <= c.rows; ++k) {
        // A set with an error of a lower group number is left out, so its reference and direction
        // errors appear only after those have been corrected.
        if (at(index, k, ISEA_MARK) < 0) continue;
        const int first = at(index, k, FIRST), last = at(index, k, LAST);
        for (int s = first; s <= last; ++s) {
            const Card& card = c.cards[static_cast<std::size_t>(s - 1)];
            if (card.isea == 0) continue;
            Marks& m = c.marks[static_cast<std::size_t>(s - 1)];
            // This test must come before the direction comparison: it keeps positions outside the
            // wave list, negative ones included, from being read there.
            if (card.isea > largest || !card.listed_wave) {
                m.sea = -24;
                LOGERR = -1;
            } else if (WAVE_INPUT_LIST.COL.R4(card.isea, 11) != card.dir) {
                // The directions must be equal as floats, with no tolerance: DIR 45.0 against a
                // wave direction of 45.5 is a mismatch.
                m.sea = -12;
                LOGERR = -1;
            }
        }
        int g = 0;
        for (int s = first; s <= last; ++s) {
            const Card& card = c.cards[static_cast<std::size_t>(s - 1)];
            // Cards that name a wave do not take part, so a DIR that occurs once with an ISEA and
            // once without is not a repetition.
            if (card.isea != 0 || c.marks[static_cast<std::size_t>(s - 1)].dir_marked) continue;
            int same = 0;
            for (int t = first; t <= last; ++t) {
                const Card& other = c.cards[static_cast<std::size_t>(t - 1)];
                same += other.isea == 0 && other.dir == card.dir;
            }
            if (same < 2) continue;
            for (int t = first; t <= last; ++t) {
                const Card& other = c.cards[static_cast<std::size_t>(t - 1)];
                if (other.isea != 0 || other.dir != card.dir) continue;
                // Each group gets its own tag: the first repeated direction of the set -99999, the
                // second -99998. The separate flag tells marked cards from unmarked ones without
                // relying on the tag's value.
                c.marks[static_cast<std::size_t>(t - 1)].repeated_dir = -99999 + g;
                c.marks[static_cast<std::size_t>(t - 1)].dir_marked = true;
            }
            ++g;
        }
        if (g > 0) {
            // Same encoding as for ISEA: two repeated directions give -12. error_listing needs
            // only the sign.
            at(index, k, DIR_MARK) = -10 - g;
            LOGERR = -1;
        }
    }
}

// Prints each checked card, with or without errors, in one of three layouts. Column 10 must
// already hold the wave directions set by sea_state_directions.
void card_rows(Allocatable2<float>& table, const Check& c) {
    info(0, "(A//A/A/)", "FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN       SPECIFIED ON CGWD CARD",
         "REC   - internal tracking number for CGWD related   cards", "IGWD  - index specified by user on CGWD card");
    info(0, "(/11A10/)", FText<10>("       REC"), FText<10>("      IGWD"), FText<10>("       CD1"),
         FText<10>("       CD2"), FText<10>("       CD3"), FText<10>("       CM1"), FText<10>("       CM2"),
         FText<10>("       CM3"), FText<10>("       DIR"), FText<10>("      ISEA"), FText<10>("  DIR-ISEA"));
    const long n = static_cast<long>(c.cards.size());
    for (long r = 1; r <= n; ++r) {
        const Card& card = c.cards[static_cast<std::size_t>(r - 1)];
        const int igwd = card_int_trunc(card.igwd);
        const auto v = [&](long j) { return at(table, r, j); };
        // A negative ISEA also takes this short form, so its value does not show in the row.
        if (card.isea <= 0) {
            info(0, "(2I10,7F10.2)", static_cast<int>(r), igwd, v(2), v(3), v(4), v(5), v(6), v(7), v(8));
        } else if (card.calm) {
            info(0, "(2I10,7F10.2,I10,A10)", static_cast<int>(r), igwd, v(2), v(3), v(4), v(5), v(6), v(7), v(8),
                 card.isea, FText<10>("      CALM"));
        } else {
            info(0, "(2I10,7F10.2,I10,F10.2)", static_cast<int>(r), igwd, v(2), v(3), v(4), v(5), v(6), v(7), v(8),
                 card.isea, v(10));
        }
    }
}

// A tree of the repeated values of one coefficient set: per value (in order of its first card) its
// line and the records that carry it.
template <class Same, class ValueLine>
void value_tree(Allocatable2<int>& index, int k, const Same& same, const ValueLine& value_line) {
    // The set's own span is enough here, because value_tree is called only for sets whose marks
    // were made within that span.
    const int first = at(index, k, FIRST), last = at(index, k, LAST);
    message(0, "(6X,A,I6)", "IGWD: ", at(index, k, IGWD));
    std::vector<int> heads;   // first card of each repeated value
    for (int s = first; s <= last; ++s) {
        bool seen = false;
        for (int h : heads) seen = seen || same(h, s);
        // same(s, s) is true only for a marked card, which keeps cards without a repeated value
        // from becoming headings.
        if (!seen && same(s, s)) heads.push_back(s);
    }
    for (std::size_t v = 0; v < heads.size(); ++v) {
        if (v > 0) message(0, "(6X,A)", "|");
        value_line(heads[v]);
        // While another value follows, the vertical bar is continued beside the records; for the
        // last value it is replaced by blanks. Both forms put the inner branch at the same column,
        // since 6X plus four characters equals 10X.
        const bool further = v + 1 < heads.size();
        for (int s = first; s <= last; ++s) {
            if (!same(heads[v], s)) continue;
            if (further) {
                message(0, "(6X,A,I7)", "|   |--REC = ", s);
            } else {
                message(0, "(10X,A,I7)", "|--REC = ", s);
            }
        }
    }
    message(0, "(A)", "");
}

// Lists the cards whose sea mark equals the code, with the 1-based card number that card_rows
// prints as REC.
void reference_errors(const Check& c, int code, std::string_view title) {
    message(0, "(/A)", title);
    message(0, "(6X,A,5X,A)", "REC    ", "  IGWD");
    for (std::size_t r = 0; r < c.cards.size(); ++r) {
        if (c.marks[r].sea == code) message(0, "(6X,I7,5X,I6)", static_cast<int>(r + 1), card_int_trunc(c.cards[r].igwd));
    }
}

// Reads the marks and the index table and prints the groups that occurred; LOGERR has already been
// set by the passes that found the errors. Groups 1, 2 and 4 are counted in coefficient sets,
// groups 3a and 3b in cards.
void error_listing(Allocatable2<int>& index, const Check& c) {
    int e1 = 0, e2 = 0, e3a = 0, e3b = 0, e4 = 0;
    for (int k = 1; k <= c.rows; ++k) {
        e1 += at(index, k, GAP) < 0;
        // The limit -5 lies between the skip mark -1 and the error marks from -11 downwards, so a
        // set already reported in group 1 is not counted again here.
        e2 += at(index, k, ISEA_MARK) < -5;
        e4 += at(index, k, DIR_MARK) < 0;
    }
    for (const Marks& m : c.marks) {
        e3a += m.sea == -24;
        e3b += m.sea == -12;
    }
    if (e1 + e2 + e3a + e3b + e4 == 0) return;
    message(0, "(//A/6X,A/6X,A/6X,A)", "  *** ERROR : ERRORS HAVE BEEN DETECTED.",
            "EACH ERROR GROUP IS NUMBERED IN ORDER OF THEIR PRIORITY.",
            "NOTE THAT ERRORS WITH HIGHER NUMBERS MAY APPEAR WHEN FIXING ", "ERRORS WITH LOWER NUMBERS.");
    if (e1 > 0) {
        message(0, "(/A)", "  *** ERROR (1): REPEATED IGWD INDICES FOUND");
        for (int k = 1; k <= c.rows; ++k) {
            if (at(index, k, GAP) >= 0) continue;
            message(0, "(6X,A,I5,A,I5,A)", "INDEX IGWD=", at(index, k, IGWD), " FOUND ON ", at(index, k, COUNT),
                    " NON-SUBSEQUENT   RECORDS");
        }
    }
    const auto card = [&c](int s) -> const Card& { return c.cards[static_cast<std::size_t>(s - 1)]; };
    const auto mark = [&c](int s) -> const Marks& { return c.marks[static_cast<std::size_t>(s - 1)]; };
    if (e2 > 0) {
        message(0, "(//A/)", "  *** ERROR (2)  : REPEATED ISEA FOUND FOR ");
        for (int k = 1; k <= c.rows; ++k) {
            if (at(index, k, ISEA_MARK) >= -5) continue;
            // The first function decides whether two cards share a tag and is false for an
            // unmarked first card; the second prints the value taken from the heading card.
            value_tree(
                index, k,
                [&](int a, int b) { return mark(a).repeated_isea != 0 && mark(b).repeated_isea == mark(a).repeated_isea; },
                [&](int h) { message(0, "(6X,A,I7,A)", "|---ISEA   = ", card(h).isea, " < isea"); });
        }
    }
    if (e3a > 0) reference_errors(c, -24, "  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE");
    if (e3b > 0) reference_errors(c, -12, "  *** ERROR (3b): DIR parameter and angle related to ISEA do not match ");
    if (e4 > 0) {
        message(0, "(//A/)", "  *** ERROR (4) : DIR PARAMETER REPEATED ON");
        for (int k = 1; k <= c.rows; ++k) {
            if (at(index, k, DIR_MARK) >= 0) continue;
            value_tree(
                index, k, [&](int a, int b) { return mark(a).dir_marked && mark(b).repeated_dir == mark(a).repeated_dir; },
                [&](int h) { message(0, "(6X,A,F7.2,A)", "|---DIR    = ", card(h).dir, " < dir"); });
        }
    }
}

}  // namespace

// Entry point of the CGWD check: it bounds and trims the shared tables, runs the passes on them
// and then prints cards and errors. LOGERR is passed on by reference, so a failure found early
// does not stop the later passes.
void wave_direction_coefficients(int& LOGERR) {
    block_heading(" WAVE-DIRECTION DEPENDENT COEFFICIENTS:", 45);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    CgwdTablesBlock& t = CGWD_TABLES;
    // The section heading is printed even when nothing is checked. The allocation flag must hold
    // before the row counts of the tables are used below.
    if (h.NCGWD < 1 || RUN_CONTROL.LOADFS != 1 || !t.ALLOCATED) return;
    // Only the cards the tables hold are checked (the card reader refuses any beyond them).
    const int n = summary::rows_within("CDCM_GWD", h.NCGWD, static_cast<int>(t.TABLE1.rows), LOGERR);
    const int sets = summary::rows_within("CGWD", h.NCGWD_INDICES, static_cast<int>(t.TABLE2.rows), LOGERR);
    // This shortens the shared tables themselves, so code that runs later sees them at their new
    // size.
    trim_rows(t.TABLE1, n);
    // At least one row is kept, so the index table does not become empty when no sets were
    // counted. The size left here is also the limit at which grouping stops opening rows.
    trim_rows(t.TABLE2, std::max(sets, 1));
    Check c;
    c.cards.resize(static_cast<std::size_t>(n));
    c.marks.resize(static_cast<std::size_t>(n));
    // The order matters: grouping needs the IGWD copied here, repeated_isea needs the gaps from
    // grouping, and references_and_directions needs the skip marks from repeated_isea.
    sea_state_directions(t.TABLE1, c);
    grouping(t.TABLE2, c, LOGERR);
    repeated_isea(t.TABLE2, c, LOGERR);
    references_and_directions(t.TABLE2, c, LOGERR);
    card_rows(t.TABLE1, c);
    error_listing(t.TABLE2, c);
    info(0, "(///A/13X,A/13X,A/13X,A//)",
         "  *** INFO : There may also be issues related to wrong             specification of SPEC/SPEX cards ",
         "in case one                  used IGWD index that has not been specified through CGWD card.",
         "If such issues are detected then will be printed under section:",
         "'MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES'");
}

}  // namespace tuvel::hydro_check
