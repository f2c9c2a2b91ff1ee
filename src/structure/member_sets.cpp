// Named element sets: keeping the sets of a superelement type, their member ranges, the card set
// names resolved to positions, and the membership look-up straight in the model records.
#include "structure/member_sets.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <new>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/deck/impact_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "model/element_sets.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/text_utils.hpp"

namespace tuvel {
namespace {

constexpr int NAME_FIELD = 30;     // characters of a model set name kept
constexpr int COMPARED = 8;        // characters of a set name that take part in a match
constexpr int NAME_LINES = 50;     // text lines of a "TDSETNAM" record read (not used)

[[noreturn]] void read_failure(std::string_view reader) {
    ERROR_EXIT(std::string("Error from PREPARE_SETS() > ") + std::string(reader) + "()", 30, 1);
}

[[noreturn]] void allocation_failure(std::string_view array, std::string_view routine) {
    ALLOC_ERROR(array, routine);
    ERROR_EXIT("Cannot allocate array", 100, 1);
}

// (Re)sizes v to n values of `fill`; a failure ends the run through the array's allocation error.
template <class T>
void allocate(std::vector<T>& v, int n, const T& fill, std::string_view array, std::string_view routine) {
    // The hook works once: it is cleared before the failure is raised, and it is matched against
    // the name passed in, not the vector itself.
    if (SET_ALLOCATION_FAILS == array) {
        SET_ALLOCATION_FAILS.clear();
        allocation_failure(array, routine);
    }
    try {
        // Swapping with an empty vector gives the old storage back before the new is requested, so
        // the two are not held together and a large earlier size is not kept. A negative n counts
        // as 0.
        std::vector<T>().swap(v);
        v.assign(static_cast<std::size_t>(std::max(n, 0)), fill);
    } catch (const std::bad_alloc&) {
        allocation_failure(array, routine);
    }
}

// The value at position p (from 1) of the record buffer as the nearest integer.
int value(int p) { return NEAREST_INTEGER(SET_LOOKUP_WORK.RECORD[static_cast<std::size_t>(p - 1)]); }

// The resolution order of the eleven tables.
constexpr std::array<int, SET_NAME_KINDS> RESOLVE_ORDER = {SET_FLOO, SET_SPEC, SET_BUOA, SET_CIMP,
                                                           SET_CDIR, SET_CDWN, SET_COND, SET_ELIM,
                                                           SET_MEMG, SET_MEMS, SET_MPRT};

// The members of set `id` sorted ascending in elements_in_set; the number of gaps between them,
// their positions in SET_LOOKUP_WORK.GAPS.
int sorted_members(int id) {
    // Each entry of GAPS is the 0-based index of the first member after a gap, which is also the
    // number of members before it. Members 3, 4, 5, 9, 10 give the single entry 3. Equal
    // neighbours differ by 0 and make no gap. Both the member list and GAPS hold one set at a
    // time.
    int n = 0;
    GetSetMemberCount(id, n);
    n = std::max(n, 0);
    allocate(MEMBER_SETS.elements_in_set, n, 0, "elements_in_set", "SET_MAX_MIN_MEM_IDS");
    if (n > 0) GetSetMembers(id, n, MEMBER_SETS.elements_in_set);
    std::vector<int>& m = MEMBER_SETS.elements_in_set;
    std::sort(m.begin(), m.end());
    SET_LOOKUP_WORK.GAPS.clear();
    for (int j = 1; j < n; ++j)
        if (m[static_cast<std::size_t>(j)] - m[static_cast<std::size_t>(j - 1)] > 1) SET_LOOKUP_WORK.GAPS.push_back(j);
    return static_cast<int>(SET_LOOKUP_WORK.GAPS.size());
}

}  // namespace

// The counts lie in three different blocks, and this switch is the one place here that knows
// which. An unknown kind gives 0, so nothing is resolved for it.
int SET_CARD_COUNT(int kind) {
    const MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    switch (kind) {
        case SET_ELIM: return mc.ELIM;
        case SET_FLOO: return mc.FLOO;
        case SET_COND: return mc.COND;
        case SET_SPEC: return mc.SPEC;
        case SET_CDIR: return HYDRODYNAMIC_CARDS.NCDIR;
        case SET_MEMG: return mc.MEMG;
        case SET_CDWN: return mc.CDWN;
        case SET_BUOA: return mc.BUOA;
        case SET_CIMP: return IMPACT_CARDS.NCIMP;
        case SET_MPRT: return mc.MPRT;
        case SET_MEMS: return mc.MEMS;
        default: return 0;
    }
}

// The order matters: the name and id lists are filled first, the card names are then resolved
// against them, and the member ranges are built last from the ids kept.
void PREPARE_SETS(int& status) {
    status = 0;
    std::array<int, 3> maxref{};
    int nt = 0, ng = 0, nref = 0, st = 0;
    GNRC73("TDSETNAM", nt, maxref, nref, st);
    // A negative status ends the run, while a positive one is taken as a group without records and
    // handled as a count of 0.
    if (st < 0) read_failure("GNRC73");
    if (st != 0) nt = 0;
    GNRC73("GSETMEMB", ng, maxref, nref, st);
    if (st < 0) read_failure("GNRC73");
    if (st != 0) ng = 0;

    allocate(MEMBER_SETS.SET_NAMES, nt, FText<64>(), "SET_NAMES", "PREPARE_SETS");
    allocate(MEMBER_SETS.SET_IDS, nt, 0, "SET_IDS", "PREPARE_SETS");

    // The status of this rewind is the one the caller gets back; the statuses of the later steps
    // are held in st and rst.
    REWIND_DATA_GROUP("GSETMEMB", 1, status);

    int last = 0;
    MEMBER_SETS.NSETS = 0;
    for (int rec = 1; rec <= ng; ++rec) {
        FText<8> group("GSETMEMB");
        int nw = 0, nwmax = SET_RECORD_BUFFER;
        GREC73(group, nw, SET_LOOKUP_WORK.RECORD, nwmax, st);
        if (st != 0) read_failure("GREC73");
        const int r = value(2), t = value(4);
        // A set can span several records, and only the first of a run makes an entry. Because last
        // changes only when a set is kept, records of another type in between do not split a run.
        // References 5, 5, 7, 5 give the entries 5, 7, 5.
        if (t != 2 || r == last) continue;
        // A set whose records are not consecutive is kept once per run of its records; the lists
        // grow past the name count for it.
        const int pos = ++MEMBER_SETS.NSETS;
        if (pos > static_cast<int>(MEMBER_SETS.SET_NAMES.size())) {
            try {
                MEMBER_SETS.SET_NAMES.emplace_back();
                MEMBER_SETS.SET_IDS.push_back(0);
            } catch (const std::bad_alloc&) {
                allocation_failure("SET_NAMES", "PREPARE_SETS");
            }
        }
        const int ref[1] = {r};
        FText<NAME_FIELD> name;
        std::vector<FText<72>> lines(NAME_LINES);
        int nname = 0, nlin = 0;
        GTXT73("TDSETNAM", ref, 1, name, nname, NAME_LINES, TextFields(lines), nlin, st);
        if (st != 0) read_failure("GTXT73");
        // Names are compared from their first character, so leading blanks would spoil every
        // match.
        JUSTIFY_TEXT(name, "Left");
        last = r;
        MEMBER_SETS.SET_NAMES[static_cast<std::size_t>(pos - 1)] = name.view();
        MEMBER_SETS.SET_IDS[static_cast<std::size_t>(pos - 1)] = r;
    }

    // This runs even when no set was kept, because the resolver then sets each used entry to -1
    // instead of leaving positions from an earlier superelement type.
    for (const int kind : RESOLVE_ORDER) {
        SET_INDEX_LISTS.COUNT(kind) = std::min(SET_CARD_COUNT(kind), MAX_SET_NAMES);
        const auto names = SET_NAME_TABLES.names(kind, SET_INDEX_LISTS.COUNT(kind));
        int rst = 0;
        RESOLVE_SET_NAMES(SET_INDEX_LISTS.COUNT(kind), names, SET_INDEX_LISTS.list(kind), 64, rst);
    }
    // The range arrays are not touched when there are no sets, so they may be read only for
    // positions up to NSETS.
    if (MEMBER_SETS.NSETS == 0) return;

    const int n = MEMBER_SETS.NSETS;
    allocate(MEMBER_SETS.SETmem_num_of_member_range_pairs, n, 0, "SETmem_num_of_member_range_pairs", "PREPARE_SETS");
    // The starting maximum lies below the starting minimum, which describes an empty range until
    // the members are read.
    allocate(MEMBER_SETS.MAX_MEMBER, n, INT_MIN, "SETmem_num_of_member_range_pairs", "PREPARE_SETS");
    allocate(MEMBER_SETS.MIN_MEMBER, n, INT_MAX, "SETmem_num_of_member_range_pairs", "PREPARE_SETS");
    SET_MAX_MIN_MEM_IDS();
}

void RESOLVE_SET_NAMES(int count, std::span<const FText<64>> names, std::span<int> list, int length, int& status) {
    status = 0;
    const int limit = static_cast<int>(std::min(names.size(), list.size()));
    if (count > limit || count > MAX_SET_NAMES) {
        runtime::write_limit_error("SET_NAME_TABLES", std::min(limit, MAX_SET_NAMES), count);
        status = -1;
        return;
    }
    // At most 8 characters of a card name count, so DECKLEGS01 and DECKLEGS02 both look for
    // DECKLEGS. A shorter length cuts the card name only; the set name keeps its first 8
    // characters.
    const int compared = std::clamp(length, 0, COMPARED);
    for (int c = 1; c <= count; ++c) {
        int& entry = list[static_cast<std::size_t>(c - 1)];
        entry = -1;
        SET_LOOKUP_WORK.NAME_A = names[static_cast<std::size_t>(c - 1)].view().substr(0, static_cast<std::size_t>(compared));
        if (SET_LOOKUP_WORK.NAME_A.trimmed().empty()) continue;   // an empty entry never matches
        // The first match wins, so a set kept more than once resolves to its lowest position.
        for (int e = 1; e <= MEMBER_SETS.NSETS; ++e) {
            SET_LOOKUP_WORK.NAME_B = MEMBER_SETS.SET_NAMES[static_cast<std::size_t>(e - 1)].view().substr(0, COMPARED);
            if (SET_LOOKUP_WORK.NAME_A == SET_LOOKUP_WORK.NAME_B) {
                entry = e;
                break;
            }
        }
    }
}

// Two passes are needed: the first finds the largest number of gaps, which fixes the row width of
// the range table, and the second reads each set again to fill its row.
void SET_MAX_MIN_MEM_IDS() {
    MemberSetsBlock& ms = MEMBER_SETS;
    int most_gaps = 0;
    for (int s = 1; s <= ms.NSETS; ++s)
        most_gaps = std::max(most_gaps, sorted_members(ms.SET_IDS[static_cast<std::size_t>(s - 1)]));
    // One gap more means one range more, and each range takes a first and a last member: 2 gaps
    // give 3 ranges and 6 columns. All rows share this width, so row s starts at (s - 1) *
    // RANGE_COLUMNS.
    ms.RANGE_COLUMNS = 2 * (most_gaps + 1);
    allocate(ms.PAIrs_of_member_ids_ranges, ms.NSETS * ms.RANGE_COLUMNS, 0, "PAIrs_of_member_ids_ranges",
             "PREPARE_SETS");
    for (int s = 1; s <= ms.NSETS; ++s) {
        const auto row = static_cast<std::size_t>(s - 1);
        const int gaps = sorted_members(ms.SET_IDS[row]);
        const std::vector<int>& m = ms.elements_in_set;
        const int n = static_cast<int>(m.size());
        ms.SETmem_num_of_member_range_pairs[row] = gaps + 1;
        // An empty set still has a range count of 1 with the pair 0, 0; it is the minimum above
        // the maximum that shows it has no members.
        if (n == 0) {
            ms.MIN_MEMBER[row] = INT_MAX;
            ms.MAX_MEMBER[row] = INT_MIN;
            continue;
        }
        ms.MIN_MEMBER[row] = m.front();
        ms.MAX_MEMBER[row] = m.back();
        int* pairs = ms.PAIrs_of_member_ids_ranges.data() + row * static_cast<std::size_t>(ms.RANGE_COLUMNS);
        pairs[0] = m.front();
        for (int k = 1; k <= gaps; ++k) {
            // Closes the range before the gap and opens the one after it. Members 3, 4, 5, 9, 10
            // with g = 3 give the row 3, 5, 9, 10.
            const int g = SET_LOOKUP_WORK.GAPS[static_cast<std::size_t>(k - 1)];
            pairs[2 * k - 1] = m[static_cast<std::size_t>(g - 1)];
            pairs[2 * k] = m[static_cast<std::size_t>(g)];
        }
        pairs[2 * gaps + 1] = m.back();
    }
}

// Needs nothing from PREPARE_SETS, but it rewinds the same record group and reuses the same record
// buffer, so it must not be called while another loop is reading that group.
void SET_MEMBERSHIP_LOOKUP(TextIn name, int m, int type, int& result, int length) {
    result = 0;
    const std::string_view given = name.view().substr(0, std::min<std::size_t>(name.size(), std::max(length, 0)));
    const std::string_view wanted = given.substr(0, static_cast<std::size_t>(LAST_NONBLANK(given)));

    std::array<int, 3> maxref{};
    int n = 0, nref = 0, st = 0;
    GNRC73("GSETMEMB", n, maxref, nref, st);
    // A missing set group is an answer, no such set, and not a failed read.
    if (st == 7309) {
        result = 2;
        return;
    }
    if (st != 0) {
        result = -1;
        return;
    }
    REWIND_DATA_GROUP("GSETMEMB", 1, st);
    if (st != 0) {
        result = -1;
        return;
    }
    bool found = false;
    int current = 0;
    for (int rec = 1; rec <= n; ++rec) {
        FText<8> group("GSETMEMB");
        int nw = 0, nwmax = SET_RECORD_BUFFER;
        GREC73(group, nw, SET_LOOKUP_WORK.RECORD, nwmax, st);
        if (st != 0) {
            result = -1;
            return;
        }
        const int r = value(2), t = value(4);
        if (t != type) continue;
        if (r != current) {
            // Only the first run of records with the wanted name is searched; result is still 0
            // here, meaning not in the set.
            if (found) return;   // the named set has been passed
            const int ref[1] = {r};
            FText<COMPARED> set_name;
            std::vector<FText<72>> none;
            int nname = 0, nlin = 0;
            GTXT73("TDSETNAM", ref, 1, set_name, nname, 0, TextFields(none), nlin, st);
            if (st != 0) {
                result = -1;
                return;
            }
            JUSTIFY_TEXT(set_name, "Left");
            // Noted before the names are compared, so further records of a set that does not match
            // are skipped without reading its name again.
            current = r;
            const std::string_view b = set_name.view().substr(0, static_cast<std::size_t>(LAST_NONBLANK(set_name)));
            if (b != wanted) continue;
            found = true;
        }
        if (!found) continue;
        // The members of this record, never past the values read.
        const int last = std::min({value(1), nw, SET_RECORD_BUFFER});
        for (int p = 6; p <= last; ++p)
            if (value(p) == m) {
                result = 1;
                return;
            }
    }
    // Reached when the records run out, which is also how a search ends when the named set is the
    // last one.
    result = found ? 0 : 2;
}

}  // namespace tuvel
