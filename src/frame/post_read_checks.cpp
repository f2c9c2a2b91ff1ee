/*
 * Checks and orders the card tables once they are read, and works out which sea states belong to
 * which depth. POST_READ_CHECKS drives it: each table is first tested against its storage, then
 * sorted in place through the RowTable view or SCDM81, and any failure becomes status -1 while the
 * remaining tables are still handled. DEPTH_MEMBERSHIP_SETUP comes last and fills the marks that
 * the depth loop reads to choose its depths. SUMM81 is separate and only calls the four summary
 * routines.
 */
#include "frame/post_read_checks.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/load_cards.hpp"
#include "state/run/depth_membership.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "runtime/unit_conversions.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "frame/card_interpreter.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// Counts exactly one line, so the text must not hold a line break of its own.
void line(int unit, std::string_view text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(unit, "(A)", text);
}

// A column-major table of nrows rows in use within a leading dimension ld.
struct RowTable {
    // A view, not a copy: swaps and assignments through it change the caller's table directly.
    std::span<float> v;
    int ld;
    int ncols;
    // Row and column both start at 1. With ld = 12, row 2 of column 3 is element 1 + 2 * 12 = 25
    // of the storage.
    float& at(int i, int c) const { return v[static_cast<std::size_t>(i - 1 + (c - 1) * ld)]; }
    // Moves the first ncols columns only; anything stored to the right of them stays with the old
    // row position.
    void swap_rows(int i, int j) const {
        if (i == j) return;
        for (int c = 1; c <= ncols; ++c) std::swap(at(i, c), at(j, c));
    }
};

// The table's rows must lie within its leading dimension and the columns within the storage.
bool rows_fit(std::string_view name, std::span<float> table, int nrows, int ld, int ncols) {
    // Zero rows are accepted and leave nothing to sort. The limit error written here is also
    // counted, and RUN_PHASES fails the run on that count.
    if (nrows < 0 || ld < 1 || nrows > ld) {
        runtime::write_limit_error(name, std::max(ld, 0), nrows);
        return false;
    }
    // Multiplied as long long so that a large ld cannot overflow before it is compared with the
    // storage size.
    if (static_cast<long long>(ld) * ncols > static_cast<long long>(table.size())) {
        runtime::write_limit_error(name, static_cast<int>(table.size()), ld * ncols);
        return false;
    }
    return true;
}

// Moves the rows up by the nearest integer of their column-`key` value, the smallest first; rows
// of one value keep the order in which a scan from the current position meets them.
void group_rows(const RowTable& t, int nrows, int key) {
    int next = 1;
    while (next <= nrows) {
        // Each round finds the smallest value from next on and brings all its rows forward. Keys
        // 3, 1, 2, 1 become 1, 3, 2, 1 and then 1, 1, 2, 3 in the first round, after which next is
        // 3. At least one row matches per round, so the loop ends.
        int smallest = card_int_round(t.at(next, key));
        for (int r = next + 1; r <= nrows; ++r) smallest = std::min(smallest, card_int_round(t.at(r, key)));
        for (int r = next; r <= nrows; ++r) {
            if (card_int_round(t.at(r, key)) == smallest) t.swap_rows(r, next++);
        }
    }
}

// Exchange sort of rows first..last by a key of the row.
template <class Key>
void exchange_sort(const RowTable& t, int first, int last, Key key) {
    // The key is read from the table anew at each comparison, so it follows the swaps. Equal rows
    // are not swapped with each other but can still change order: keys 2, 2, 1 end with the two
    // equal rows reversed.
    for (int i = first; i <= last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            if (key(i) > key(j)) t.swap_rows(i, j);
        }
    }
}

// Writes into a six-character field and drops the leading blanks, so that 12 reads as "12" inside
// a message.
std::string left_int(int n) {
    std::string s;
    fio::write_internal(s, 6, "(I6)", {n});
    return std::string(s.substr(s.find_first_not_of(' ') == std::string::npos ? 0 : s.find_first_not_of(' ')));
}

std::string left_real(float x) {
    std::string s;
    fio::write_internal(s, 12, "(E12.6)", {x});
    const std::size_t p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

void dump_coefficient_table(const Table2<float, 5, 20>& TAB, const Table1<int, 5>& NTAB, int NNTAB) {
    line(lu(), "    TAB :");
    for (int i = 1; i <= 5; ++i) {
        // Prints 19 of the 20 columns, which is all a full row can use: one leading value and nine
        // pairs.
        float first[10], rest[9];
        for (int j = 1; j <= 10; ++j) first[j - 1] = TAB(i, j);
        for (int j = 11; j <= 19; ++j) rest[j - 11] = TAB(i, j);
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(4X,10F12.4/4X,9F12.4)", std::span<const float>(first), std::span<const float>(rest));
    }
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A,5I5/A,I5)", "    NTAB : ", std::span<const int>(NTAB.data(), 5), "   NNTAB=", NNTAB);
}

// The coefficient table must hold its columns and points before it is sorted.
bool coefficient_table_fits(std::string_view name, const CoefficientTable& t) {
    // Checked before NTAB is read, because NNTAB is the upper bound of the loop below.
    if (t.NNTAB < 0 || t.NNTAB > 5) {
        runtime::write_limit_error(name, 5, t.NNTAB);
        return false;
    }
    for (int i = 1; i <= t.NNTAB; ++i) {
        // Nine points take 1 + 2 * 9 = 19 cells, the most that fit in a row of 20.
        if (t.NTAB(i) < 0 || t.NTAB(i) > 9) {
            runtime::write_limit_error(name, 9, t.NTAB(i));
            return false;
        }
    }
    return true;
}

// Rows of a two-rows-a-card table: 2c, or 2c - 1 when the last card gave one row.
bool paired_rows(std::string_view name, std::span<float> table, int ld, int cards, int& m) {
    // Both rows of every card need a place: a leading dimension of 12 allows 6 cards, one of 40
    // allows 20.
    if (cards < 0 || 2 * static_cast<long long>(cards) > ld) {
        runtime::write_limit_error(name, ld, 2 * cards);
        return false;
    }
    m = 2 * cards;
    // A zero in column 1 of the last row means that the card gave one row: 3 cards give 6 rows, or
    // 5 if row 6 starts with zero. Earlier rows are not looked at, and m > 0 keeps the index from
    // going below zero.
    if (m > 0 && table[static_cast<std::size_t>(m - 1)] == 0.0f) --m;
    return true;
}

}  // namespace

// Sorts the rows by their value in column 1, then the pairs within each row by their first member,
// and clears the unused tail. Row i holds its leading value in column 1 and pair p in columns 2p
// and 2p + 1.
void SCDM81(Table2<float, 5, 20>& TAB, Table1<int, 5>& NTAB, const int& NNTAB) {
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", " ENTERING SUBROUTINE SCDM81");
    }
    if (level() >= 6) {
        line(lu(), "    WITH INPUT PARAMETERS:");
        dump_coefficient_table(TAB, NTAB, NNTAB);
    }
    const int ncols = std::clamp(NNTAB, 0, 5);
    // Cells in use in a row: with NTAB = 3 that is 7, the leading value and three pairs. The clamp
    // keeps the result between 1 and 19.
    const auto used = [&](int i) { return 2 * std::clamp(NTAB(i), 0, 9) + 1; };

    for (int i = 1; i <= ncols; ++i) {
        for (int j = i + 1; j <= ncols; ++j) {
            if (TAB(i, 1) <= TAB(j, 1)) continue;
            // The buffers start at zero and only used cells are copied in, so the full 20 cells
            // written back carry nothing left over from the other row.
            float a[20] = {}, b[20] = {};
            for (int k = 1; k <= used(i); ++k) a[k - 1] = TAB(i, k);
            for (int k = 1; k <= used(j); ++k) b[k - 1] = TAB(j, k);
            for (int k = 1; k <= 20; ++k) {
                TAB(i, k) = b[k - 1];
                TAB(j, k) = a[k - 1];
            }
            // The point count has to move with its row; otherwise used() would give the wrong
            // length in later comparisons and in the loop below.
            std::swap(NTAB(i), NTAB(j));
        }
    }
    for (int i = 1; i <= ncols; ++i) {
        const int np = std::clamp(NTAB(i), 0, 9);
        for (int p = 1; p <= np; ++p) {
            for (int q = p + 1; q <= np; ++q) {
                // Both members of a pair are exchanged together, so a value stays with the point
                // it was given for.
                if (TAB(i, 2 * p) > TAB(i, 2 * q)) {
                    std::swap(TAB(i, 2 * p), TAB(i, 2 * q));
                    std::swap(TAB(i, 2 * p + 1), TAB(i, 2 * q + 1));
                }
            }
        }
        // Rows that were never swapped still hold whatever lay beyond their pairs, so the tail is
        // cleared here for them too.
        for (int k = used(i) + 1; k <= 20; ++k) TAB(i, k) = 0.0f;
    }

    if (level() >= 5) line(lu(), " LEAVING SUBROUTINE SCDM81");
    if (level() >= 7) {
        line(lu(), "    WITH OUTPUT PARAMETER:");
        dump_coefficient_table(TAB, NTAB, NNTAB);
    }
}

// Sorts whole rows in ascending order of column 1. Up to 9 columns are accepted; a wider table, or
// one that does not fit its storage, is left unchanged with status -1.
void SORT_TABLE_ROWS(std::span<float> table, const int& nrows, const int& ld, const int& ncols, int& status) {
    if (ncols >= 10) {
        status = -1;
        return;
    }
    if (!rows_fit("SORT_TABLE_ROWS", table, nrows, ld, ncols)) {
        status = -1;
        return;
    }
    status = 0;
    const RowTable t{table, ld, ncols};
    exchange_sort(t, 1, nrows, [&](int i) { return t.at(i, 1); });
}

// Orders the marine growth rows by definition, sorts each definition by height and reports
// conflicts. Status is -1 for a table that does not fit, -3 for repeated levels, -2 for
// overlapping zones and 0 otherwise.
void SRTMGR(const int& nrows, const int& ld, const int& unit, std::span<float> xmgrw, const int& ncols,
            int& status) {
    if (ncols > 7) {
        status = -1;
        return;
    }
    // Tested with 7 columns, not ncols, since column 6 is read whatever ncols says.
    if (!rows_fit("XMGRW", xmgrw, nrows, ld, 7)) {
        status = -1;
        return;
    }
    status = 0;
    // The tolerance is 1.0e-5 metres in the user's length unit, so touching zones are judged alike
    // in every unit system.
    const double tol = METRES_TO_USER_LENGTH(1.0e-5f);
    const RowTable t{xmgrw, ld, ncols};
    enum { Z1 = 1, Z2 = 2, IMEM = 6 };
    // Must come first: the scan below takes a definition to be a run of neighbouring rows, and one
    // split over the table would be found as several.
    group_rows(t, nrows, IMEM);

    // Definitions: consecutive rows of one truncated IMEM, and their form.
    struct Definition { int first, last, number; bool profile; };
    std::vector<Definition> defs;
    for (int r = 1; r <= nrows;) {
        const int d = card_int_trunc(t.at(r, IMEM));
        int last = r;
        while (last < nrows && card_int_trunc(t.at(last + 1, IMEM)) == d) ++last;
        // The sign of Z1 in the first row decides the form of the whole definition: negative means
        // a profile of levels in Z2, otherwise zones from Z1 to Z2.
        defs.push_back({r, last, d, t.at(r, Z1) < 0.0f});
        r = last + 1;
    }
    for (const Definition& d : defs) {
        if (d.profile) {
            exchange_sort(t, d.first, d.last, [&](int i) { return t.at(i, Z2); });
            // Gives all rows of the profile the same marker, also those whose own Z1 was not
            // negative.
            for (int i = d.first; i <= d.last; ++i) t.at(i, Z1) = -1.0f;
        } else {
            // Zones are ordered by their mid-height, so 0 to 10 (middle 5) comes before 8 to 15
            // (middle 11.5).
            exchange_sort(t, d.first, d.last, [&](int i) { return (t.at(i, Z1) + t.at(i, Z2)) / 2.0f; });
        }
    }

    // Overlapping zones, counted on a double-precision copy of the ordered rows.
    std::vector<std::pair<int, int>> overlaps;   // (definition number, pairs)
    for (const Definition& d : defs) {
        if (d.profile) continue;
        int n = 0;
        for (int j = d.first; j <= d.last; ++j) {
            const double z1j = t.at(j, Z1), z2j = t.at(j, Z2);
            for (int k = j + 1; k <= d.last; ++k) {
                const double z1k = t.at(k, Z1), z2k = t.at(k, Z2);
                // The span covering both zones less their two lengths. Zones 0 to 10 and 8 to 15
                // give 15 - 10 - 7 = -2, an overlap of 2; 0 to 10 and 10 to 15 give 0 and count as
                // touching.
                const double gap = std::max(z2j, z2k) - std::min(z1j, z1k) - std::abs(z2j - z1j) - std::abs(z2k - z1k);
                if (gap < -tol) ++n;
            }
        }
        if (n > 0) overlaps.emplace_back(d.number, n);
    }

    // Repeated levels of a profile: each repetition found is marked -1, -2, ... in its Z2.
    for (const Definition& d : defs) {
        if (!d.profile) continue;
        int c = 0;
        for (int i = d.first; i <= d.last; ++i) {
            int repeats = 0;
            for (int j = d.first; j <= d.last; ++j) {
                if (j == i || std::abs(t.at(j, Z2) - t.at(i, Z2)) >= 1.0e-8f) continue;
                ++repeats;
                // Marking a repetition keeps it from being reported again from its own row. Levels
                // 5, 5, 5 become 5, -1, -2 and give one message with 2 repetitions. The counter
                // runs on through the definition, so no two marks are equal.
                t.at(j, Z2) = static_cast<float>(-++c);
            }
            if (repeats == 0) continue;
            const std::string l1 = "Repeated vertical coordinate = " + left_real(t.at(i, Z2)) +
                                   " for marine growth definition no " + left_int(d.number);
            const std::string l2 = "Number of repetitions = " + left_int(repeats);
            WRITE_ERROR_LINES(2, {l1, l2}, "SRTMGR");
            status = -3;
        }
    }

    if (overlaps.empty()) return;
    // Replaces a -3 set above when both kinds of conflict occur; the messages for the repeated
    // levels have been written by then.
    status = -2;
    for (const auto& [number, n] : overlaps) {
        ADVANCE_LISTING_LINES(1);
        const std::string l2 = (n == 1 ? "There is " : "There are ") + left_int(n) +
                               (n == 1 ? " overlap" : " overlaps") + " in marine growth definition no " +
                               left_int(number);
        WRITE_ERROR_LINES(2, {"Overlapping intervals detected in marine growth definition.", l2}, "SRTMGR");
    }
    ADVANCE_LISTING_LINES(2);
    fio::write(unit, "(/5X,A)", std::string(80, '='));
}

// Brings rows with the same rounded value in column 6 together, lowest value first, without
// sorting inside a group. A table of more than 6 columns, or one that does not fit, is refused
// with -1.
void SRTSEG(const int& nrows, const int& ld, const int& unit, std::span<float> table, const int& ncols,
            int& status) {
    if (ncols > 6) {
        status = -1;
        ADVANCE_LISTING_LINES(2);
        fio::write(unit, "(A/A,I5)", " *** ERROR RETURN FROM SRTSEG", "     ERROR FLAG = ", status);
        return;
    }
    if (!rows_fit("SEGMENTATION_TABLE", table, nrows, ld, 6)) {
        status = -1;
        return;
    }
    status = 0;
    group_rows(RowTable{table, ld, ncols}, nrows, 6);
}

// Sets MEMBER(l, k) to 1 where sea state l belongs to depth k and to -1 elsewhere, and marks
// depths without sea states for skipping. It writes status only on failure, so the caller must
// clear it beforehand.
void DEPTH_MEMBERSHIP_SETUP(int& status) {
    DepthTableBlock& dp = DPTH;
    DepthMembershipBlock& dm = DEPTH_MEMBERSHIP;
    const int N = CARD_COUNTS.DPTH;
    const int S = WAVE_LIST_COUNTERS.NSEA;
    // These defaults are set before the LOADFS test, so for other kinds of load no identifiers are
    // in force and the last depth is simply N.
    dp.IDENTIFIER_FLAG = 0;
    dp.LAST_COMPUTED_DEPTH = N;
    dm.DPTH_CODE = 0;
    dm.SEA_CODE = 0;
    if (RUN_CONTROL.LOADFS != 1) return;
    // Both counts are loop bounds and table indices below, so they are checked before a table is
    // touched.
    if (N < 0 || N > MAX_DEPTHS) {
        runtime::write_limit_error("DPTH", MAX_DEPTHS, N);
        status = -1;
        return;
    }
    if (S < 0 || S > MAX_SEA_STATES) {
        runtime::write_limit_error("SEA", MAX_SEA_STATES, S);
        status = -1;
        return;
    }

    // The codes are written here at once: a failure here keeps the data check from running.
    const auto report = [&](std::initializer_list<std::string_view> lines) {
        for (std::string_view l : lines) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/)", l);
        }
    };
    const auto too_many_sea_states = [&] {
        status = -1;
        dm.SEA_CODE = -1;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A,I4,A/)", "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF ",
                   MAX_SEA_STATES_PER_DEPTH, " ***");
    };
    static constexpr std::string_view MIXED = "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*";
    static constexpr std::string_view REPEATED = "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*";

    dm.MEMBER.fill(-1);
    dp.SKIP.fill(1);

    int zeros = 0;
    for (int k = 1; k <= N; ++k) {
        // Zero means that no identifier was given, so zeros are counted and left out of the search
        // for repeats.
        if (dp.IDPTN(k) == 0) {
            ++zeros;
            continue;
        }
        for (int j = 1; j <= N; ++j) {
            if (j != k && dp.IDPTN(j) == dp.IDPTN(k)) {
                // Only noted here; the text is written later, when it is known whether zeros are
                // mixed in as well.
                dm.DPTH_CODE = -2;
                status = -1;
            }
        }
    }

    // Without identifiers every sea state is run at every depth, so the total must respect the
    // limit per depth. The test also holds for N = 0, where the loops do nothing.
    if (zeros == N) {
        if (S > MAX_SEA_STATES_PER_DEPTH) {
            too_many_sea_states();
            return;
        }
        for (int k = 1; k <= N; ++k)
            for (int l = 1; l <= S; ++l) dm.MEMBER(l, k) = 1;
    } else if (zeros > 0) {
        dp.IDENTIFIER_FLAG = 1;
        // The code adds up the two errors: -1 for mixed identifiers alone, -2 - 1 = -3 when there
        // are repeats too.
        dm.DPTH_CODE -= 1;
        status = -1;
        if (dm.DPTH_CODE == -1) report({MIXED});
        else report({MIXED, REPEATED});
        return;
    } else {
        dp.IDENTIFIER_FLAG = 1;
        if (dm.DPTH_CODE == -2) report({REPEATED});
        for (int l = 1; l <= S; ++l) {
            for (int k = 1; k <= N; ++k) {
                // Column 2 of the input list names the depth of the sea state by its identifier.
                // The position k, not the identifier, is what goes into column 20.
                if (dp.IDPTN(k) != WAVE_INPUT_LIST.COL.I(l, 2)) continue;
                dm.MEMBER(l, k) = 1;
                SEA_STATE_LIST.COL.I(l, 20) = k;
            }
        }
        for (int k = 1; k <= N; ++k) {
            int n = 0;
            for (int l = 1; l <= S; ++l) n += dm.MEMBER(l, k) > 0;
            // RUN_PHASES passes over such a depth completely, with no set-up, sea state or loads.
            if (n == 0) dp.SKIP(k) = -1;
            if (n > MAX_SEA_STATES_PER_DEPTH) {
                too_many_sea_states();
                break;
            }
        }
    }

    // DEPTH_SETUP clears the kinematics printout from the second depth on, so depth 1 has to be
    // run for it even without a sea state. The 0 keeps it apart from the usual 1.
    if (RUN_CONTROL.KINEMATICS_PRINT(1) > 0 && dp.SKIP(1) < 0) dp.SKIP(1) = 0;
    dp.LAST_COMPUTED_DEPTH = N;
    // Searches backwards for the last depth that will be run: with SKIP values 1, 1, -1 the result
    // is 2. If all are skipped, N stays.
    for (int k = N; k >= 1; --k) {
        if (dp.SKIP(k) >= 0) {
            dp.LAST_COMPUTED_DEPTH = k;
            break;
        }
    }
}

// Runs every check even after one has failed, so that one run reports as many card errors as
// possible. Status is set to -1 on failure and never cleared here.
void POST_READ_CHECKS(int& status) {
    const auto step = [&](int st) {
        if (st < 0) status = -1;
    };
    for (auto [name, table] : {std::pair{"CDRG", &COEFFICIENT_TABLES.CDRG}, std::pair{"CMAS", &COEFFICIENT_TABLES.CMAS}}) {
        if (table->NCARDS <= 0) continue;
        if (coefficient_table_fits(name, *table)) SCDM81(table->TAB, table->NTAB, table->NNTAB);
        else status = -1;
    }

    HydrodynamicCardsBlock& d = HYDRODYNAMIC_CARDS;
    int st = 0;
    int m = 0;
    if (d.NCDIA > 0) {
        const std::span<float> cdia(d.CDIA.data(), d.CDIA.v.size());
        // The sort and its step call are joined by a comma to form one statement; split apart,
        // step would fall outside the if and the else would no longer compile.
        if (paired_rows("CDIA", cdia, 12, d.NCDIA, m)) SORT_TABLE_ROWS(cdia, m, 12, 3, st), step(st);
        else status = -1;
    }
    // These cards give one row each, so the count is compared with 12 directly, without the
    // pairing used for the tables around it.
    if (d.NCDFN > 12) {
        runtime::write_limit_error("CDFN", 12, d.NCDFN);
        status = -1;
    } else if (d.NCDFN > 0) {
        SORT_TABLE_ROWS(std::span<float>(d.CDFN.data(), d.CDFN.v.size()), d.NCDFN, 12, 9, st);
        step(st);
    }
    if (d.NCDWR > 0) {
        const std::span<float> cdwr(d.CDWR.data(), d.CDWR.v.size());
        if (paired_rows("CDWR", cdwr, 40, d.NCDWR, m)) {
            SORT_TABLE_ROWS(cdwr, m, 40, 4, st);
            step(st);
            // Keeps the true number of rows, which can be one less than twice the cards; it is
            // stored only when the table passed the check.
            d.NCDWR_ROWS = m;
        } else {
            status = -1;
        }
    }
    if (CARD_COUNTS.MGRW > 0) {
        // The codes -2 and -3 both end as -1 in step; the messages written by SRTMGR tell them
        // apart.
        SRTMGR(CARD_COUNTS.MGRW, 100, lu(), std::span<float>(d.XMGRW.data(), d.XMGRW.v.size()), 7, st);
        step(st);
    }
    if (CARD_COUNTS.SEGM > 0) {
        Table2<float, 10, 6>& segm = SEGMENTATION_TABLE.SEGM;
        SRTSEG(CARD_COUNTS.SEGM, 10, lu(), std::span<float>(segm.data(), segm.v.size()), 6, st);
        step(st);
    }
    // The sorts set st themselves on every path, but DEPTH_MEMBERSHIP_SETUP leaves it alone on
    // success, so an old failure would be taken for a new one.
    st = 0;
    DEPTH_MEMBERSHIP_SETUP(st);
    step(st);
}

// Calls the four summary routines in a fixed order with the same two flags. LOGERR is not tested
// in between, so a later summary runs whatever an earlier one put there.
void SUMM81(int& LOGCHK, int& LOGERR) {
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SUMM81 ");
    }
    if (level() >= 4) {
        ADVANCE_LISTING_LINES(2);
        fio::write_fmt(lu(), "(A/A,L1)", {"    WITH INPUT PARAMETERS:,", "       LOGCHK = ", fio::Item::logical(LOGCHK)});
    }
    SUMMARY_CALLEES.SEXE81(LOGCHK, LOGERR);
    SUMMARY_CALLEES.SGEO81(LOGCHK, LOGERR);
    SUMMARY_CALLEES.SHYD81(LOGCHK, LOGERR);
    SUMMARY_CALLEES.SLOA81(LOGCHK, LOGERR);
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE SUMM81 ");
    }
    if (level() >= 4) {
        ADVANCE_LISTING_LINES(2);
        fio::write_fmt(lu(), "(A/A,L1)", {"    WITH OUTPUT PARAMETERS: ", "       LOGERR = ", fio::Item::logical(LOGERR)});
    }
}

}  // namespace tuvel
