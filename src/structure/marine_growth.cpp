// Marine-growth extraction: the MGRW definitions merged with the default, the definition and
// structure listings, and one point table per beam member of the structure from the MEMG
// assignment and the member's elevation range; the EQ column of constant intervals.
#include "structure/marine_growth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/control_tables.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/set_name_tables.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/marine_growth_profile.hpp"
#include "structure/member_sets.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "structure/structure_preparation.hpp"
#include "structure/structure_summary.hpp"

namespace tuvel {

namespace {

// The code turns the MGRW cards into one table of growth points per two-node beam. The cards are
// split into runs by definition number, and each run is merged with the default definition into an
// elevation profile. For each beam the MEMG cards choose a profile, which is clipped to the beam's
// elevation range and placed between its ends. The rows go to MGRW_MODULE under a running member
// number that counts beams by type, occurrence and element. FINISH_MGRW_TABLE reads those tables,
// so it must run after EXTRACT_MARINE_GROWTH.
constexpr int LISTING = 6;
constexpr const char* ROUTINE = "EXTRACT_MARINE_GROWTH";
constexpr const char* ERROR_LINE =
    "*** ERROR : Something went wrong during Marine-growth data     extraction. Please check the correctness of "
    "data. Error ID:";
constexpr int DUMP_CODE = 333;

using Row = std::array<float, 9>;           // one point of a member table, columns 1..9
using Profile = std::vector<MgrwProfilePoint>;

// The status values are grouped: -1 for allocations and size limits, -100 and -101 for the
// rotation and the beam ends, -201 to -205 for the MEMG scan, -301 and -302 for the chosen
// definition, -401 and -402 for placing the rows.
void error_line(int status) { fio::write(LISTING, "(4X,A,I10)", ERROR_LINE, status); }

// Allocation that reports instead of throwing: the test hook names an array whose allocation fails.
template <class Fill>
bool allocate(const char* name, Fill&& fill) {
    // The whole of fill runs inside the try, so a bad_alloc from deeper work, such as the profile
    // merge, is reported under the same array name. Exceptions of other types pass through to the
    // caller.
    try {
        if (MGRW_EXTRACTION_CALLEES.FAIL_ALLOCATION == name) {
            // Clearing the name before the throw makes the hook fire once, so a later allocation
            // under the same name goes ahead.
            MGRW_EXTRACTION_CALLEES.FAIL_ALLOCATION = {};
            throw std::bad_alloc();
        }
        fill();
        return true;
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR(name, ROUTINE);
        error_line(-1);
        return false;
    }
}

// A run of consecutive MGRW cards with the same definition number.
struct Run {
    int imem = 0;
    int first = 0;
    int last = 0;
};

// Only neighbouring cards are joined. Numbers 0, 0, 3, 3, 3, 5 give the runs 0 (cards 1 to 2), 3
// (cards 3 to 5) and 5 (card 6). A number that returns after another one starts a second run, and
// the look-up in extract finds the first of them.
std::vector<Run> split_runs(int ncards) {
    std::vector<Run> runs;
    const auto& x = HYDRODYNAMIC_CARDS.XMGRW;
    for (int c = 1; c <= ncards; ++c) {
        const int imem = card_int_round(x(c, 6));
        if (runs.empty() || runs.back().imem != imem) runs.push_back({imem, c, c});
        else runs.back().last = c;
    }
    return runs;
}

void list_definition(int imem, const Profile& points) {
    fio::write(LISTING, "(//4X,A)", std::string(75, '-'));
    fio::write(LISTING, "(4X,A,I5/)", "MARINE GROWTH DEFINITION", imem);
    fio::write(LISTING, "(4X,A5,5A12)", "INTID", "Z", "THICK", "ROUGH", "DENSFAC", "INERT");
    fio::write(LISTING, "(4X,A/)", std::string(75, '-'));
    for (std::size_t p = 1; p <= points.size(); ++p) {
        const MgrwProfilePoint& q = points[p - 1];
        // Points come in pairs that bound an interval, so points 1 and 2 print as interval 1 and
        // points 3 and 4 as interval 2. The blank line below closes each pair.
        fio::write(LISTING, "(4X,I5,5F12.5)", static_cast<int>((p + 1) / 2), q(1), q(2), q(3), q(4), q(5));
        if (p % 2 == 0) fio::write(LISTING, "(A)", "");
    }
}

// ntype indexes the type table directly, so the caller checks it against MAX_STRUCTURE_TYPES
// before this listing.
void list_structure(int ntype) {
    const StructureTypeTableBlock& tt = STRUCTURE_TYPE_TABLE;
    fio::write(LISTING, "(//4X,A)", std::string(95, '-'));
    fio::write(LISTING, "(4X,A)", "STRUCTURE DATA");
    fio::write(LISTING, "(/4X,8A11)", "SEIND", "SETYP", "NSEL", "NBELM", "NNODE", "HLC", "NMEMB", "MNUMMAX");
    for (int t = 1; t <= ntype; ++t) {
        fio::write(LISTING, "(4X,8I11)", t, tt.SETYP(t), tt.NSEL(t), tt.NBELM(t), tt.NNODE(t), tt.HLC(t),
                   tt.NMEMB(t), tt.MNUMMAX(t));
    }
    fio::write(LISTING, "(//4X,A)", std::string(95, '-'));
    fio::write(LISTING, "(4X,A)", "TOTAL NUMBER OF RELEVANT OBJECTS");
    fio::write(LISTING, "(/4X,A23,I11)", "NUM_MEMBERS_TOTAL    = ", STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL);
    fio::write(LISTING, "(4X,A23,I11)", "BASIC_ELEMENTS_TOTAL = ", STRUCTURE_TOTALS.BASIC_ELEMENTS_TOTAL);
    fio::write(LISTING, "(4X,A23,I11/)", "NODES_TOTAL          = ", STRUCTURE_TOTALS.NODES_TOTAL);
}

// Whether an MDBG row asks for the dump of this member.
bool dump_selected(int t, int o, int internal, int external) {
    // The clamp keeps the row index inside the table whatever the stored count says.
    const int rows = std::clamp(MDBG_TABLE.COUNT, 0, MAX_MDBG_ROWS);
    for (int r = 1; r <= rows; ++r) {
        const auto& v = MDBG_TABLE.VALUES;
        if (v(r, 8) != DUMP_CODE) continue;
        // A zero in column 1 or 2 matches every type or every occurrence.
        if (v(r, 1) != 0 && v(r, 1) != t) continue;
        if (v(r, 2) != 0 && v(r, 2) != o) continue;
        // The sign of column 7 chooses which number is held against the range in columns 5 and 6:
        // positive takes the internal number, negative the external one. With zero the row selects
        // nothing.
        const int number = v(r, 7) > 0 ? internal : v(r, 7) < 0 ? external : 0;
        if (v(r, 7) != 0 && number >= v(r, 5) && number <= v(r, 6)) return true;
    }
    return false;
}

// Whether the range card first, last, step names the external member number.
bool range_names(long first, long last, long step, long external) {
    if (step == 0) return false;
    // This is the number of values in a counted loop from first to last. For 10, 20, 3 it is 13 /
    // 3 = 4, meaning 10, 13, 16 and 19. Member 16 has k = 2 and is named; 22 has k = 4 and is not.
    const long count = (last + step - first) / step;
    if (count <= 0) return false;
    const long d = external - first;
    if (d % step != 0) return false;
    const long k = d / step;
    return k >= 0 && k < count;
}

// The definition number of a member from the MEMG cards of its type and occurrence; status 0, or
// the scan's negative status (-1, -2, -4, -5).
int assigned_definition(int t, int o, int internal, int external, int start, int& status) {
    // A status set by one card is never reset by a later one, only replaced by another negative
    // value. It is also set by cards that do not name this member, because the limits are checked
    // before the membership.
    status = 0;
    const auto& m = HYDRODYNAMIC_CARDS.MEMG;
    const int ncards = std::clamp(MEMBER_CARD_COUNTS.MEMG, 0, static_cast<int>(m.rows()));
    const int setyp = STRUCTURE_TYPE_TABLE.SETYP(t);
    int found = 0;
    for (int k = 1; k <= ncards; ++k) {
        if (card_int_round(m(k, 4)) != setyp || card_int_round(m(k, 5)) != o) continue;
        const int first = card_int_plus_tenth(m(k, 1));
        // A first number below 1 marks a card that names its members through a set. The set
        // look-up takes the internal number, while the range form below compares the external one.
        if (first < 1) {
            int result = 0;
            MGRW_EXTRACTION_CALLEES.SET_MEMBERSHIP_LOOKUP(SET_NAME_TABLES.copy(SET_MEMG, k), internal, 2, result, 8);
            if (result == 1) {
                found = card_int_round(m(k, 6));
                // A set match ends the scan. A range match does not, so among range cards the last
                // one that names the member decides, and a later set match still replaces it.
                break;
            }
            // Look-up result -1 becomes status -5 and result 2 becomes -4. Other results leave the
            // status alone, and the scan goes on.
            if (result == -1 || result == 2) status = std::abs(result) - 6;
            continue;
        }
        int last = card_int_plus_tenth(m(k, 2));
        // An empty last means a single member, and an empty step means 1, so the card 12, 0, 0
        // names member 12 alone.
        if (last == 0) last = first;
        int step = card_int_plus_tenth(m(k, 3));
        if (step == 0) step = 1;
        if (last < first) status = -1;
        if (last > STRUCTURE_TYPE_TABLE.MNUMMAX(t)) status = -2;
        if (range_names(first, last, step, external)) found = card_int_round(m(k, 6));
    }
    // A definition number of zero or less on the matching card counts as no assignment and falls
    // back to start, which is 0 with a default and -1 without one.
    return found > 0 ? found : start;
}

// A row without growth: only the elevation is set, and columns 5 to 8 stay zero. Such rows are
// added in pairs to cover the parts of a member that no interval covers.
Row zero_row(float z) {
    Row r{};
    r[2] = z;
    return r;
}

// Profile point as a row: Z in column 3, HMGRW, HROUGH, GRWFAC, INFLG in columns 5 to 8.
Row profile_row(const MgrwProfilePoint& q) {
    Row r{};
    r[2] = q(1);
    r[4] = q(2);
    r[5] = q(3);
    r[6] = q(4);
    r[7] = q(5);
    return r;
}

// The point at fraction f between profile points a and b, all five columns interpolated.
Row cut_row(const MgrwProfilePoint& a, const MgrwProfilePoint& b, float f) {
    MgrwProfilePoint q;
    for (int c = 1; c <= 5; ++c) q(c) = a(c) + f * (b(c) - a(c));
    return profile_row(q);
}

// An interval of zero height gives fraction 0, hence its start point, instead of a division by
// zero.
float fraction(float z, float lo, float hi) { return hi != lo ? (z - lo) / (hi - lo) : 0.0f; }

// Clipping of a horizontal member at z: two equal rows, count 0 outside, -1 in a gap.
int clip_horizontal(const Profile& B, float z, std::vector<Row>& rows) {
    // The profile must hold at least one pair of points, since the first and last are read at
    // once. The caller rejects smaller profiles with -302.
    const int n = static_cast<int>(B.size()) / 2;
    const auto b = [&](int p) -> const MgrwProfilePoint& { return B[static_cast<std::size_t>(p - 1)]; };
    if (z < b(1)(1) || z > b(2 * n)(1)) return 0;
    int i = 0;
    float f = 0.0f;
    for (int k = 1; k <= n && i == 0; ++k) {
        // Intervals are closed below and open above here, so an elevation shared by two intervals
        // goes to the upper one. The second loop catches an elevation that is only an upper bound,
        // such as the top of the definition.
        if (b(2 * k - 1)(1) <= z && z < b(2 * k)(1)) { i = k; f = fraction(z, b(2 * k - 1)(1), b(2 * k)(1)); }
    }
    for (int k = 1; k <= n && i == 0; ++k) {
        if (z == b(2 * k)(1)) { i = k; f = 1.0f; }
    }
    if (i == 0) return -1;
    Row r = cut_row(b(2 * i - 1), b(2 * i), f);
    // Where two intervals meet at z, the thicker side wins. With 0.10 ending at -10 and 0.05
    // starting there, the first loop picks the upper interval and this test swaps in the 0.10
    // point of the lower one.
    if (z == b(2 * i - 1)(1) && i > 1 && b(2 * i - 2)(1) == z && b(2 * i - 2)(2) > b(2 * i - 1)(2)) {
        r = profile_row(b(2 * i - 2));
    } else if (z == b(2 * i)(1) && i < n && b(2 * i + 1)(1) == z && b(2 * i + 1)(2) > b(2 * i)(2)) {
        r = profile_row(b(2 * i + 1));
    }
    r[2] = z;
    // The growth is constant along a horizontal member, so one interval with equal ends covers it.
    // place_rows then gives the two rows the coordinates of the two member ends.
    rows = {r, r};
    return 2;
}

// Clipping of an inclined or vertical member to zmin..zmax, in ascending elevation: count 0
// outside the definition, -1 wholly in one gap, else the number of rows.
int clip_range(const Profile& B, float zmin, float zmax, std::vector<Row>& rows) {
    const int n = static_cast<int>(B.size()) / 2;
    const auto z = [&](int p) { return B[static_cast<std::size_t>(p - 1)](1); };
    const auto b = [&](int p) -> const MgrwProfilePoint& { return B[static_cast<std::size_t>(p - 1)]; };
    // Mere contact counts as outside: a member whose top lies exactly on the lowest definition
    // point gets no rows.
    if (zmax <= z(1) || z(2 * n) <= zmin) return 0;

    int start = 0, end = 0;
    float fa = 0.0f, fb = 1.0f;
    bool lead = false, trail = false;
    for (int i = 1; i <= n && start == 0; ++i) {
        // The lower end is sought in intervals closed below, the upper end further down in
        // intervals closed above. A member that starts or ends on a shared bound therefore picks
        // up no interval of zero length.
        if (z(2 * i - 1) <= zmin && zmin < z(2 * i)) { start = i; fa = fraction(zmin, z(2 * i - 1), z(2 * i)); }
    }
    if (start == 0) {  // below the first interval or in the gap after interval i
        start = 1;
        for (int i = 1; i < n; ++i) {
            if (z(2 * i) <= zmin && zmin < z(2 * i + 1)) start = i + 1;
        }
        lead = true;
    }
    for (int i = n; i >= 1 && end == 0; --i) {
        if (z(2 * i - 1) < zmax && zmax <= z(2 * i)) { end = i; fb = fraction(zmax, z(2 * i - 1), z(2 * i)); }
    }
    if (end == 0) {  // above the last interval or in the gap below interval i
        end = n;
        for (int i = n; i >= 2; --i) {
            if (z(2 * i - 2) < zmax && zmax <= z(2 * i - 1)) end = i - 1;
        }
        trail = true;
    }
    // Both ends in the same gap cross over: between intervals 1 and 2, start becomes 2 and end
    // becomes 1.
    if (end < start) return -1;

    rows.clear();
    // A member that begins below the first interval, or in a gap, gets a bare stretch from its
    // lower end up to the start of the next interval.
    if (lead) {
        rows.push_back(zero_row(zmin));
        rows.push_back(zero_row(z(2 * start - 1)));
    }
    // With intervals -30 to -20 and -10 to 0 and a member from -25 to 5, the rows are -25, -20
    // with growth, -20, -10 bare, -10, 0 with growth and 0, 5 bare, eight in all. Rows are added
    // two at a time, so the count is even and each pair is one interval.
    for (int i = start; i <= end; ++i) {
        if (i > start && z(2 * i - 2) < z(2 * i - 1)) {
            rows.push_back(zero_row(z(2 * i - 2)));
            rows.push_back(zero_row(z(2 * i - 1)));
        }
        // Only the first interval is cut at fa and only the last at fb. If start and end are the
        // same interval, both cuts fall in it.
        rows.push_back(cut_row(b(2 * i - 1), b(2 * i), i == start ? fa : 0.0f));
        rows.push_back(cut_row(b(2 * i - 1), b(2 * i), i == end ? fb : 1.0f));
    }
    if (trail) {
        rows.push_back(zero_row(z(2 * end)));
        rows.push_back(zero_row(zmax));
    }
    return static_cast<int>(rows.size());
}

float distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

// Positions along the member from end 1 to end 2; status 0, -401 or -402.
int place_rows(const std::array<float, 3>& p1, const std::array<float, 3>& p2, bool horizontal,
               std::vector<Row>& rows) {
    // The clipping gives ascending elevations, so a member running downwards needs the order
    // turned. The even count keeps the interval pairs together. The rows must not be empty, as the
    // last index is taken from the size.
    if (p2[2] < p1[2]) std::reverse(rows.begin(), rows.end());
    const std::size_t last = rows.size() - 1;
    const float zmin = std::min(p1[2], p2[2]), zmax = std::max(p1[2], p2[2]);
    const float length = distance(p1, p2);
    for (std::size_t k = 0; k <= last; ++k) {
        Row& r = rows[k];
        // The outer rows take the end coordinates themselves and positions 0 and 1, which avoids
        // rounding from the interpolation.
        if (k == 0 || k == last) {
            const auto& p = k == 0 ? p1 : p2;
            r[0] = p[0];
            r[1] = p[1];
            r[2] = p[2];
            r[3] = k == 0 ? 0.0f : 1.0f;
            continue;
        }
        if (horizontal) continue;
        if (r[2] < zmin || r[2] > zmax) return -402;
        if (length == 0.0f) return -401;
        // The member is not horizontal here, so the divisor is not zero. From z 0 down to -40, a
        // row at -10 has t = 0.25, and column 4 is 0.25 as well.
        const float t = (r[2] - p1[2]) / (p2[2] - p1[2]);
        r[0] = p1[0] + t * (p2[0] - p1[0]);
        r[1] = p1[1] + t * (p2[1] - p1[1]);
        r[3] = distance(p1, {r[0], r[1], r[2]}) / length;
    }
    return 0;
}

void dump_member(int t, int o, int e, int external, int g, int imemgr, bool has_default, bool horizontal,
                 bool vertical, const std::array<float, 3>& p1, const std::array<float, 3>& p2, int count,
                 const std::vector<Row>& rows) {
    std::string hashes, dashes;
    while (hashes.size() < 105) hashes += "#####";
    while (dashes.size() < 105) dashes += "#-..-";
    fio::write(LISTING, "(//4X,A)", hashes);
    fio::write(LISTING, "(/20X,A,I8/)", "MGRW INFORMATION FOR MEMBER :", external);
    fio::write(LISTING, "(/4X,A/)", dashes);
    fio::write(LISTING, "(A44)", "      ITYPE       ISEL      IBELM     MEMBEX");
    fio::write(LISTING, "(5I11)", t, o, e, external, g);
    fio::write(LISTING, "(/4X,A,I5)", "IMEMGR   = ", imemgr);
    if (imemgr == 0) fio::write(LISTING, "(4X,A,A/)", "DEAFULT? :   YES", " (only DEFAULT used)");
    else if (has_default) fio::write(LISTING, "(4X,A/)", "DEAFULT? :   YES ");
    else if (imemgr < 0) fio::write(LISTING, "(4X,A/)", "NO MARINE GROWTH FOR THIS MEMBER");
    if (horizontal) fio::write(LISTING, "(/4X,A/)", "NOTE: This member is HORIZONTAL");
    else if (vertical) fio::write(LISTING, "(/4X,A/)", "NOTE: This member is VERTICAL");
    fio::write(LISTING, "(4X,A,3E14.6)", "MEMB-P1: ", p1[0], p1[1], p1[2]);
    fio::write(LISTING, "(4X,A)", std::string(125, '-'));
    fio::write(LISTING, "(4X,A9,8A14)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT");
    fio::write(LISTING, "(4X,A/)", std::string(125, '_'));
    // A negative number means no definition applies. A count below 1 covers both a member outside
    // the definition and one wholly in a gap, and these print the same line.
    if (imemgr < 0) {
        fio::write(LISTING, "(/14X,A/)", "NO MARINE GROWTH DEFINITION");
    } else if (count < 1) {
        fio::write(LISTING, "(/14X,A/)", "MEMBER OUTSIDE MGRW RANGE");
    } else {
        for (int p = 1; p <= count; ++p) {
            const Row& r = rows[static_cast<std::size_t>(p - 1)];
            fio::write(LISTING, "(4X,I9,7(1P,E14.6),I14)", (p + 1) / 2, r[0], r[1], r[2], r[3], r[4], r[5], r[6],
                       static_cast<int>(r[7]));
            if (p % 2 == 0) fio::write(LISTING, "(A)", "");
        }
    }
    fio::write(LISTING, "(4X,A)", std::string(125, '-'));
    fio::write(LISTING, "(4X,A,3E14.6//)", "MEMB-P2: ", p2[0], p2[1], p2[2]);
}

// The per-type member and node arrays, freed on every way out of the extraction.
struct TypeArrays {
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    bool make(int nbelm, int nnode) {
        // The chain stops at the first failure, so one array is reported. The destructor still
        // runs and releases all five.
        return allocate("MEMBEX", [&] { w.MEMBEX.allocate(nbelm); }) &&
               allocate("INOD1", [&] { w.INOD1.allocate(nbelm); }) &&
               allocate("INOD2", [&] { w.INOD2.allocate(nbelm); }) &&
               allocate("NODEX", [&] { w.NODEX.allocate(nnode); }) &&
               allocate("XYZNOD", [&] { w.XYZNOD.allocate(nnode, 3); });
    }
    void release() {
        w.MEMBEX.release();
        w.INOD1.release();
        w.INOD2.release();
        w.NODEX.release();
        w.XYZNOD.release();
    }
    ~TypeArrays() { release(); }
};

// The extraction proper; returns 0 or the failing status (its error line written).
int extract() {
    const int ncards = std::clamp(CARD_COUNTS.MGRW, 0, static_cast<int>(HYDRODYNAMIC_CARDS.XMGRW.rows()));
    // Without cards the extraction succeeds at once and leaves MGRW_MODULE as it was.
    if (ncards < 1) return 0;

    // Definitions.
    std::vector<Run> runs;
    if (!allocate("MGRW_PROFILE_RUNS", [&] { runs = split_runs(ncards); })) return -1;
    int maxn = 0;
    for (const Run& r : runs) maxn = std::max(maxn, r.last - r.first + 1);
    // Definition 0 is the default only when it comes first. Its run starts at card 1, so the
    // number of its last card is also its card count.
    const bool has_default = runs.front().imem == 0;
    const int ndef = has_default ? runs.front().last : 0;
    const int M = maxn + 2 + ndef;

    std::vector<Profile> profiles;
    if (!allocate("MGRW_PROFILE_POINTS", [&] { profiles.resize(runs.size()); })) return -1;
    int largest = 0;  // the most intervals of any merged profile
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Run& r = runs[k];
        // The default itself and numbers below 1 are not merged. The range -1, -1 yields no
        // default points, and so does 1, 0 when there is no default.
        const bool alone = (has_default && k == 0) || r.imem < 1;
        const std::array<int, 2> def = alone ? std::array<int, 2>{-1, -1} : std::array<int, 2>{1, ndef};
        int count = 0;
        if (!allocate("MGRW_PROFILE_POINTS", [&] { MERGE_MGRW_PROFILE({r.first, r.last}, def, profiles[k], count); }))
            return -1;
        largest = std::max(largest, count / 2);
        list_definition(r.imem, profiles[k]);
    }
    // The second term is the most that clip_range can return for n intervals: 2n growth rows, 2(n
    // - 1) gap rows and 4 for the two bare ends, which is 4n + 2. For three intervals that is 6 +
    // 4 + 4 = 14.
    const int NPT = std::max(2 * M, 4 * largest + 2);

    int ntype = 0;
    GEO_SUPERELEMENT_COUNT(ntype);
    if (ntype > MAX_STRUCTURE_TYPES) {
        runtime::write_limit_error("STRUCTURE_TYPE_TABLE", MAX_STRUCTURE_TYPES, ntype);
        error_line(-1);
        return -1;
    }
    list_structure(ntype);

    // The member tables.
    MgrwModuleBlock& mg = MGRW_MODULE;
    const int nmem = std::max(STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, 0);
    mg.NPT = NPT;
    mg.NUM_MEMBERS = nmem;
    const auto npt = static_cast<std::size_t>(NPT);
    // The zero fill matters: members without a definition are skipped later and keep count 0,
    // presence 0 and empty rows, and column 9 stays 0 until FINISH_MGRW_TABLE sets it.
    if (!allocate("MGRW_POINTS", [&] { mg.MGRW_POINTS.assign(npt * static_cast<std::size_t>(nmem) * 9, 0.0f); }) ||
        !allocate("MGRW_POINT_COUNT", [&] { mg.MGRW_POINT_COUNT.assign(static_cast<std::size_t>(nmem), 0); }) ||
        !allocate("MGRW_PRESENT", [&] { mg.MGRW_PRESENT.assign(static_cast<std::size_t>(nmem), 0); }) ||
        !allocate("MGRW_WORK_A", [&] { mg.MGRW_WORK_A.v.assign((npt + 40) * 9, 0.0f); }) ||
        !allocate("MGRW_WORK_B", [&] { mg.MGRW_WORK_B.v.assign((npt + 40) * 9, 0.0f); }) ||
        !allocate("MGRW_WORK_C", [&] { mg.MGRW_WORK_C.v.assign((2 * npt + 160) * 9, 0.0f); }))
        return -1;
    mg.MGRW_WORK_A.rows = mg.MGRW_WORK_B.rows = NPT + 40;
    mg.MGRW_WORK_C.rows = 2 * NPT + 160;
    mg.MGRW_WORK_A.cols = mg.MGRW_WORK_B.cols = mg.MGRW_WORK_C.cols = 9;

    const StructureTypeTableBlock& tt = STRUCTURE_TYPE_TABLE;
    const float zmud = GEOMETRY_CARDS.MUDP;
    const bool node_ends = RUN_CONTROL.OPTI(8) != 0;
    int g = 0;
    std::array<int, GEOELE_MAX_NODES> nodes{};
    for (int t = 1; t <= ntype; ++t) {
        TypeArrays arrays;
        // The arrays are sized for one type and live for one pass of this loop, so they are
        // released before the next type allocates its own.
        if (!arrays.make(tt.NBELM(t), tt.NNODE(t))) return -1;
        Sloa84WorkArraysBlock& w = arrays.w;
        for (int o = 1; o <= tt.NSEL(t); ++o) {
            // This must come before the rotation, node and element calls below, which are given no
            // type or occurrence of their own.
            GEOCUR(t, o);
            Table2<float, 3, 3> rot{};
            MGRW_EXTRACTION_CALLEES.GEOTRA(rot);
            std::array<float, 9> inverse{};
            std::array<float, 15> work{};
            std::array<int, 3> pivots{};
            int st = 0;
            MATRIX_INVERT(rot.v, 3, inverse, work, pivots, st);
            if (st != 0) {
                error_line(-100);
                return -100;
            }
            for (int n = 1; n <= tt.NNODE(t); ++n) {
                std::array<float, 3> xyz{};
                GEONOD(n, w.NODEX(n), xyz);
                for (int j = 1; j <= 3; ++j) w.XYZNOD(n, j) = xyz[static_cast<std::size_t>(j - 1)];
            }
            for (int e = 1; e <= tt.NBELM(t); ++e) {
                int type = 0, nnod = 0;
                GEOELE(e, w.MEMBEX(e), type, nnod, nodes);
                w.INOD1(e) = type == BEAM_2NODES ? nodes[0] : 0;
                w.INOD2(e) = type == BEAM_2NODES ? nodes[1] : 0;
                // Other elements are skipped before the counter moves, so g numbers two-node beams
                // only and can differ from the element index e.
                if (type != BEAM_2NODES) continue;
                ++g;
                // The tables hold nmem members, so a larger g would write past their end.
                if (g > nmem) {
                    runtime::write_limit_error("MGRW_POINTS", nmem, g);
                    error_line(-1);
                    return -1;
                }
                const int external = w.MEMBEX(e);
                const bool dump = dump_selected(t, o, e, external);

                std::array<float, 3> p1{}, p2{};
                // OPTI(8) chooses the source of the ends: zero takes the beam's own ends and
                // converts them to global coordinates, any other value takes the node coordinates
                // read above.
                if (!node_ends) {
                    float length = 0.0f;
                    Table2<float, 2, 3> ends{};
                    int ierr = 0;
                    MGRW_EXTRACTION_CALLEES.QIF_BEAM_LENGTH(e, length, ends, ierr);
                    if (ierr != 0) {
                        error_line(-101);
                        return -101;
                    }
                    for (int j = 1; j <= 3; ++j) {
                        p1[static_cast<std::size_t>(j - 1)] = ends(1, j);
                        p2[static_cast<std::size_t>(j - 1)] = ends(2, j);
                    }
                    MGRW_EXTRACTION_CALLEES.GEO_POINT_TO_GLOBAL(p1);
                    MGRW_EXTRACTION_CALLEES.GEO_POINT_TO_GLOBAL(p2);
                } else {
                    for (int j = 1; j <= 3; ++j) {
                        p1[static_cast<std::size_t>(j - 1)] = w.XYZNOD(w.INOD1(e), j);
                        p2[static_cast<std::size_t>(j - 1)] = w.XYZNOD(w.INOD2(e), j);
                    }
                }
                // Elevations are measured from MUDP from here on, in the clipping, the stored rows
                // and the dump. With MUDP at -50, an end at -10 becomes 40.
                p1[2] -= zmud;
                p2[2] -= zmud;
                const float zmin = std::min(p1[2], p2[2]), zmax = std::max(p1[2], p2[2]);
                // The comparison is exact, so even a slightly sloping member goes through
                // clip_range.
                const bool horizontal = zmin == zmax;
                const bool vertical = p1[0] == p2[0] && p1[1] == p2[1];

                int scan = 0;
                const int imemgr = assigned_definition(t, o, e, external, has_default ? 0 : -1, scan);
                if (scan < 0) {
                    // Scan statuses -1 to -5 are reported as -201 to -205.
                    error_line(scan - 200);
                    return scan - 200;
                }

                std::vector<Row> rows;
                int count = 0;
                if (imemgr >= 0) {
                    const auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.imem == imemgr; });
                    // Fewer than two points can occur when a definition in point mode has a single
                    // card, since one card bounds no interval there.
                    if (run == runs.end() || profiles[static_cast<std::size_t>(run - runs.begin())].size() < 2) {
                        error_line(-302);
                        return -302;
                    }
                    if (zmax < zmin) {
                        error_line(-301);
                        return -301;
                    }
                    const Profile& B = profiles[static_cast<std::size_t>(run - runs.begin())];
                    // Zero or a negative count leaves the rows empty. It is still stored below, so
                    // 0 (outside) and -1 (in a gap) can be told apart in the table.
                    count = horizontal ? clip_horizontal(B, zmin, rows) : clip_range(B, zmin, zmax, rows);
                    if (count > 0) {
                        if (count > NPT) {
                            runtime::write_limit_error("MGRW_POINTS", NPT, count);
                            error_line(-1);
                            return -1;
                        }
                        const int placed = place_rows(p1, p2, horizontal, rows);
                        if (placed != 0) {
                            error_line(placed);
                            return placed;
                        }
                        float sum = 0.0f;
                        for (int p = 1; p <= count; ++p) {
                            const Row& r = rows[static_cast<std::size_t>(p - 1)];
                            for (int c = 1; c <= 8; ++c) mg.POINT(p, g, c) = r[static_cast<std::size_t>(c - 1)];
                            sum += r[4];
                            // The member is flagged with -1 as soon as the summed thickness is
                            // positive. One made up of bare rows keeps its zero.
                            if (sum > 0.0f) mg.PRESENT(g) = -1;
                        }
                    }
                    mg.POINT_COUNT(g) = count;
                }
                if (dump) {
                    dump_member(t, o, e, external, g, imemgr, has_default, horizontal, vertical, p1, p2, count,
                                rows);
                }
            }
        }
    }
    return 0;
}

}  // namespace

void EXTRACT_MARINE_GROWTH(int& status) {
    status = extract();
}

void FINISH_MGRW_TABLE(int& status) {
    // A failed extraction may have left the tables partly filled, so its status is passed on and
    // nothing is touched.
    if (status < 0) return;
    MgrwModuleBlock& mg = MGRW_MODULE;
    for (int g = 1; g <= mg.NUM_MEMBERS; ++g) {
        const int count = std::min(mg.POINT_COUNT(g), mg.NPT);
        // Each even point closes an interval. Counts of 0 and -1 give no pass, and the limit NPT
        // keeps p inside the table.
        for (int p = 2; p <= count; p += 2) {
            bool equal = true;
            for (int c = 5; c <= 8; ++c) equal = equal && mg.POINT(p - 1, g, c) == mg.POINT(p, g, c);
            // Column 9 is set on the closing point when columns 5 to 8 agree exactly at both ends,
            // which includes the bare intervals.
            if (equal) mg.POINT(p, g, 9) = 1.0f;
        }
    }
    status = 0;
}

}  // namespace tuvel
