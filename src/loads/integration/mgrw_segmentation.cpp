// Segment end points of a member part with their marine growth: the member's growth table cut to
// the part with the segment bounds inserted into it, or equal segments without growth; and the
// debug listing of the tables for the members chosen on MDBG cards with routine code 222.
#include "loads/integration/mgrw_segmentation.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "state/deck/control_tables.hpp"
#include "state/run/run_control.hpp"
#include "runtime/unit_conversions.hpp"
#include "state/member/member_state.hpp"
#include "state/member/adaptive_points.hpp"
#include "output/beam_load_records.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/marine_growth_tables.hpp"
#include "loads/integration/marine_growth_segments.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"

namespace tuvel {

namespace {

// Builds the table of load calculation points for the member part XP1..XP2. MGRW_SEGMENTATION
// checks the member's growth data against the sizes of MGRW_MODULE, settles the debug selection
// and then takes one of two paths, with or without growth. Both paths leave their rows in
// SEGMENTED_MGRW_TABLE and the row count in MGRW_SEGMENT_STATE. The selection is shared through
// debug_selection, so it has to be made before either path runs. Member, kinematics and step data
// are read from global blocks that must already describe the current part.
constexpr int DEBUG_CODE = 222;
constexpr int DEBUG_UNIT = 6;   // the debug listing goes straight to the listing unit

// Debug selection of the last call.
struct DebugSelection {
    bool selected = false;
    // Absolute value of card column 7; the sign has its own meaning during the selection.
    int mode = 0;
    // Stays 0 when no card has the routine code, because the load-case number is then not asked
    // for.
    int llc = 0;
};

DebugSelection debug_selection;

// The number MEMBEX holds for the internal index, or 0 when the index lies outside that array.
int external_number() {
    const int ibelm = MEMBER_STATE.IBELM;
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    return (ibelm >= 1 && ibelm <= membex.rows) ? membex(ibelm) : 0;
}

bool any_debug_card() {
    // COUNT may exceed the rows the table holds, so the scan is capped.
    const int rows = std::min(MDBG_TABLE.COUNT, MAX_MDBG_ROWS);
    for (int n = 1; n <= rows; ++n)
        if (MDBG_TABLE.VALUES(n, 8) == DEBUG_CODE) return true;
    return false;
}

// Whether an MDBG card with code 222 selects the member part in work; false with status -1 when
// the load-case number of the step cannot be had.
bool select_for_debug(int R, int& status) {
    DebugSelection& d = debug_selection;
    d = DebugSelection{};
    // True means carry on, not selected. Leaving here also keeps a failing load-case lookup from
    // stopping runs without such debug cards.
    if (!any_debug_card()) return true;
    LOAD_CASE_NUMBER(d.llc, status);
    if (status < 0) {
        status = -1;
        return false;
    }
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const int ibelm = MEMBER_STATE.IBELM;
    int ident = ibelm;
    const int rows = std::min(MDBG_TABLE.COUNT, MAX_MDBG_ROWS);
    for (int n = 1; n <= rows; ++n) {
        const auto v = [n](int k) { return MDBG_TABLE.VALUES(n, k); };
        if (v(8) != DEBUG_CODE) continue;
        const int mode = v(7);
        d.mode = std::abs(mode);
        // A negative column 4 is a load-case number with its sign turned: -12 selects load case
        // 12. Such a card does not end the scan.
        if (v(4) < 0) {
            // Selection by load case: only with a positive mode, by the internal member index.
            if (mode > 0 && -v(4) == d.llc && v(5) <= ibelm && ibelm <= v(6)) d.selected = true;
            continue;
        }
        // The sign of the mode picks the number that columns 5 and 6 are compared with: positive
        // the internal index, negative the external number.
        if (mode > 0) ident = ibelm;
        if (mode < 0) ident = external_number();
        // A 0 in columns 1 to 4 matches any value; columns 5 and 6 are an inclusive range.
        const bool match = (v(1) == 0 || v(1) == ss.ITYPE) && (v(2) == 0 || v(2) == ss.ISEL) &&
                           (v(3) == 0 || v(3) == ss.ISEA) && (v(4) == 0 || v(4) == ss.ISTEP) && v(5) <= ident &&
                           ident <= v(6);
        // The first full match ends the scan, which keeps d.mode at the value of that card.
        if (match) {
            d.selected = true;
            break;
        }
    }
    // The print mode narrows the selection.
    const MemberStateBlock& ms = MEMBER_STATE;
    // Mode 2 keeps partly exposed members, 3 those with at least three growth points, 4 exactly
    // horizontal and 5 exactly vertical ones; other modes do not narrow. A card with mode -3 thus
    // selects by external number and lists if R is 3 or more.
    switch (d.mode) {
    case 2: d.selected = d.selected && ms.EXPOSED_LENGTH != MEMBER_KINEMATICS.LENGTH; break;
    case 3: d.selected = d.selected && R >= 3; break;
    case 4: d.selected = d.selected && ms.P1(3) == ms.P2(3); break;
    case 5: d.selected = d.selected && ms.P1(1) == ms.P2(1) && ms.P1(2) == ms.P2(2); break;
    default: break;
    }
    return true;
}

void write_header() {
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const int u = DEBUG_UNIT;
    std::string separator;
    for (int i = 0; i < 18; ++i) separator += "[-][ ]";
    fio::write(u, "(/,/,A,/)", separator);
    fio::write(u, "(A,I5)", " IBELM  = ", ms.IBELM);
    fio::write(u, "(A,I5)", " IBELMEX= ", external_number());
    fio::write(u, "(A,I5)", " ITYPE  = ", ss.ITYPE);
    fio::write(u, "(A,I5)", " ISEL   = ", ss.ISEL);
    fio::write(u, "(A)", " xxxxxxxxxxxxxx");
    fio::write(u, "(A,I5)", " IBELMG = ", ms.MEMBER_ELEMENT_POSITION);
    fio::write(u, "(A,I5,/)", " IMEMBG = ", ms.STRUCTURE_MEMBER_NUMBER);
    fio::write(u, "(A)", " xxxxxxxxxxxxxx");
    fio::write(u, "(A,I5)", " INDx_of_load_calculation_pass = ", RUN_CONTROL.PASS_COUNTER);
    fio::write(u, "(A,I5)", " ISEA   = ", ss.ISEA);
    fio::write(u, "(A,I5)", " ISTEP  = ", ss.ISTEP);
    fio::write(u, "(A,I5,/)", " ISTAT  = ", ss.ISTAT);
    fio::write(u, "(A,2I5,/)", " LLC    = ", debug_selection.llc, RUN_CONTROL.LONO);
    fio::write(u, "(A,/,/)", " xxxxxxxxxxxxxx");
    fio::write(u, "(4X,A,3F12.5)", "XP1    : ", mk.XP1(1), mk.XP1(2), mk.XP1(3));
    fio::write(u, "(4X,A,3F12.5)", "XP2    : ", mk.XP2(1), mk.XP2(2), mk.XP2(3));
    fio::write(u, "(4X,A)", std::string(46, '-'));
    fio::write(u, "(4X,A,3F12.5)", "P1     : ", ms.P1(1), ms.P1(2), ms.P1(3));
    fio::write(u, "(4X,A,3F12.5,/,/)", "P2     : ", ms.P2(1), ms.P2(2), ms.P2(3));
    // The same exact comparison decides in with_growth whether the table is cut, so the note
    // agrees with what is done there.
    fio::write(u, "(4X,A,/)", ms.EXPOSED_LENGTH == mk.LENGTH ? "NOTE : this member is fully exposed."
                                                             : "NOTE : this member is only partially exposed.");
}

// Rows 1..n of a column-major table of ld rows; marked rows (marks[r-1] == 1) carry a '>'.
void write_table(const char* title, const std::vector<float>& t, int ld, int n, const std::vector<int>* marks) {
    const int u = DEBUG_UNIT;
    fio::write(u, "(/,8X,A,/)", title);
    fio::write(u, "(4X,A9,7A14,2A6)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
    // Column-major position: with ld = 10, row 3 of column 2 is element 2 + 10 = 12.
    const auto at = [&](int r, int c) {
        return t[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ld)];
    };
    for (int r = 1; r <= n; ++r) {
        const bool marked = marks && (*marks)[static_cast<std::size_t>(r - 1)] == 1;
        // Rows 2s-1 and 2s share the interval number s: rows 3 and 4 both give 2 by integer
        // division.
        fio::write(u, marked ? "(3X,'>',I9,7(1P,E14.6),2I6)" : "(4X,I9,7(1P,E14.6),2I6)", (r + 1) / 2, at(r, 1),
                   at(r, 2), at(r, 3), at(r, 4), at(r, 5), at(r, 6), at(r, 7), static_cast<int>(at(r, 8)),
                   static_cast<int>(at(r, 9)));
    }
}

// Position of a point along the member as a fraction of its length from end 1.
float relative_position(const Table1<float, 3>& X) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const float L = MEMBER_KINEMATICS.LENGTH;
    // A distance has no sign, so the result is not negative; a member of zero length gives 0.
    const float d = std::hypot(X(1) - ms.P1(1), X(2) - ms.P1(2), X(3) - ms.P1(3));
    return L > 0.0f ? d / L : 0.0f;
}

// Sizes SEGMENTED_MGRW_TABLE to at least rows x 9; false on an allocation failure.
bool size_segmented(long rows) {
    WorkArray<float>& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    try {
        // An array that is large enough is kept, so it may have more rows than asked for and still
        // hold values of an earlier member; callers clear it before filling.
        if (t.rows < rows || t.cols != MGRW_COLUMNS) t.allocate(rows, MGRW_COLUMNS);
    } catch (const std::bad_alloc&) {
        t.release();
        ALLOC_ERROR("SEGMENTED_MGRW_TABLE", "MGRW_SEGMENTATION");
        return false;
    }
    return true;
}

// Works on a private copy of the member's growth rows, in three steps: cut to the exposed part,
// insertion of the segment bounds, copy to the shared table. An error in any step ends the call
// with status -1 before NLCP is changed.
void with_growth(int R, int NSEG, int& status) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const bool listing = debug_selection.selected;
    // Row capacity for the growth points plus two rows per segment, 4 points and 5 segments giving
    // 14. It is also the leading dimension of work, so each routine handed work must be given this
    // ld.
    const int ld = R + 2 * std::max(NSEG, 0);
    std::vector<float> work;
    std::vector<int> marks;
    try {
        // The switch clears itself, so one request fails one allocation, and it goes through the
        // same handler as a real shortage.
        if (MGRW_SEGMENTATION_ALLOCATION_FAILS) {
            MGRW_SEGMENTATION_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        work.assign(static_cast<std::size_t>(ld) * MGRW_COLUMNS, 0.0f);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("MGRW_WORK", "MGRW_SEGMENTATION");
        status = -1;
        return;
    }
    const auto W = [&](int r, int c) -> float& {
        return work[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ld)];
    };
    const int g = ms.STRUCTURE_MEMBER_NUMBER;
    // Copied because the cut and the insertion change the rows in place, while POINT must keep the
    // whole member's growth for other parts and steps.
    for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= MGRW_COLUMNS; ++c) W(r, c) = MGRW_MODULE.POINT(r, g, c);
    if (listing) {
        write_table("------------------------   MEMBER MGRW-DATA   ---------------------------", work, ld, R, nullptr);
        fio::write(DEBUG_UNIT, "(/)");
    }

    // Cut to the part.
    int E = R;
    if (ms.EXPOSED_LENGTH != mk.LENGTH) {
        const float dz = std::abs(ms.P1(3) - ms.P2(3));
        // Above a height difference of 1 cm, converted to user units, the level z is distinct
        // enough along the member to serve as the cutting coordinate.
        if (dz > METRES_TO_USER_LENGTH(0.01f)) {
            MGRW_SUBDIVIDE_MEMBER(mk.XP1(3), mk.XP2(3), ld, MGRW_COLUMNS, MGRW_Z, work, E, status);
        } else if (ms.P1(3) == ms.P2(3)) {
            // A horizontal member has no usable level, so positions are measured along the
            // horizontal axis with the larger extent, which keeps span away from 0 for a member of
            // nonzero length. From (0, 0) to (3, 4) that is y with span 4, and a part starting at
            // y = 1 gets the relative position 0.25.
            const int k = std::abs(ms.P2(2) - ms.P1(2)) > std::abs(ms.P2(1) - ms.P1(1)) ? 2 : 1;
            const float span = ms.P2(k) - ms.P1(k);
            for (int c = 1; c <= 3; ++c) {
                W(1, c) = mk.XP1(c);
                W(2, c) = mk.XP2(c);
            }
            W(1, MGRW_RL) = (mk.XP1(k) - ms.P1(k)) / span;
            W(2, MGRW_RL) = (mk.XP2(k) - ms.P1(k)) / span;
        } else {
            // Nearly horizontal: the ends differ too little in height to cut by level, so the
            // table is cut by position along the member.
            MGRW_SUBDIVIDE_MEMBER(relative_position(mk.XP1), relative_position(mk.XP2), ld, MGRW_COLUMNS, MGRW_RL,
                                  work, E, status);
        }
        // Any negative code of the subdivision becomes -1, the one error value this routine hands
        // on.
        if (status < 0) {
            status = -1;
            return;
        }
    }
    if (listing) {
        fio::write(DEBUG_UNIT, "(/,4X,A,/)", "Characteristic points");
        fio::write(DEBUG_UNIT, "(4X,8X,A12,4X,A12)", "P1-Z", "P2-Z");
        fio::write(DEBUG_UNIT, "(4X,A8,F12.5,A4,F12.5)", "MEMBER : ", ms.P1(3), "   >", ms.P2(3));
        fio::write(DEBUG_UNIT, "(4X,A8,F12.5,A4,F12.5)", "EXPOSED: ", mk.XP1(3), "   >", mk.XP2(3));
        write_table("------------------------   EXPOSED MGRW-DATA    --------------------------", work, ld, E, nullptr);
        fio::write(DEBUG_UNIT, "(/)");
    }

    // Segment bounds into the table.
    try {
        // One mark per possible row, all 0 at first; rows that come back as 1 are listed with '>'.
        marks.assign(static_cast<std::size_t>(ld), 0);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("MGRW_MARKS", "MGRW_SEGMENTATION");
        status = -1;
        return;
    }
    int N = 0;
    // Changes work in place and returns the new row count in N; E is the count after the cut, not
    // the member's original R.
    MGRW_SEGMENT_TABLE(E, ld, MGRW_COLUMNS, work, NSEG, N, marks, status);
    if (status < 0) {
        status = -1;
        return;
    }
    if (!size_segmented(std::max(N, ld))) {
        status = -1;
        return;
    }
    WorkArray<float>& S = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    // Clears rows beyond N, which could otherwise hold points of the member handled before.
    std::fill(S.v.begin(), S.v.end(), 0.0f);
    for (int r = 1; r <= N; ++r)
        for (int c = 1; c <= MGRW_COLUMNS; ++c) S(r, c) = W(r, c);
    MGRW_SEGMENT_STATE.NLCP = N;
    if (listing) {
        const int u = DEBUG_UNIT;
        fio::write(u, "(4X,A,I5,A)", "Number of MGRW points exposed:", E, " (see data above)");
        fio::write(u, "(4X,A,I5)", "Number of segments           :", NSEG);
        fio::write(u, "(4X,A,I5,A,/)", "Number of total LCPs         :", N, " (see data below)");
        fio::write(u, "(4X,A)", "Intermediate segment points are marked with \">\"");
        fio::write(u, "(4X,A)",
                   "If there are no \">\" marks then it means that     segment points coincide with MGRW-points.");
        write_table("------------------------   SEGMENTED MGRW-DATA   ------------------------", work, ld, N, &marks);
    }
}

// Without growth the points depend on the segment count and the part ends alone. Columns other
// than position, relative position and MGRW_EQ stay at the 0 of the fill.
void without_growth(int NSEG, int& status) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    if (debug_selection.selected) {
        fio::write(DEBUG_UNIT, "(4X,A)", "NOTE: There is no MGRW defined for this       member");
        if (CARD_COUNTS.MGRW == 0) fio::write(DEBUG_UNIT, "(4X,A)", "NOTE: There is NO MGRW at all.");
    }
    const int nseg = std::max(NSEG, 0);
    // At least two rows even for no segments, so the table has a valid size although NLCP then
    // becomes 0.
    if (!size_segmented(std::max(2 * nseg, 2))) {
        status = -1;
        return;
    }
    WorkArray<float>& S = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    std::fill(S.v.begin(), S.v.end(), 0.0f);
    const float L = mk.LENGTH;
    const float d = std::hypot(mk.XP1(1) - ms.P1(1), mk.XP1(2) - ms.P1(2), mk.XP1(3) - ms.P1(3));
    // r0 is the relative position of XP1 on the whole member and q the exposed share, so f from 0
    // to 1 on the part maps to r0 + f * q. With L = 20, XP1 5 from end 1 and 10 exposed, r0 is
    // 0.25, q is 0.5 and the middle of the part lies at 0.5.
    const float r0 = L > 0.0f ? d / L : 0.0f;
    const float q = L > 0.0f ? ms.EXPOSED_LENGTH / L : 0.0f;
    const auto put = [&](int row, float f) {
        for (int c = 1; c <= 3; ++c) S(row, c) = mk.XP1(c) + f * (mk.XP2(c) - mk.XP1(c));
        S(row, MGRW_RL) = r0 + f * q;
    };
    if (nseg >= 1) {
        if (ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE == 0) {
            // Each inner bound is written twice, as the end of one segment and the start of the
            // next: with 4 segments, j = 2 fills rows 3 and 4 at 0.25 and 0.5, and j = 3 starts
            // again at 0.5 in row 5.
            for (int j = 1; j <= nseg; ++j) {
                put(2 * j - 1, static_cast<float>(j - 1) / static_cast<float>(nseg));
                put(2 * j, static_cast<float>(j) / static_cast<float>(nseg));
            }
        } else {
            put(1, 0.0f);
            put(2 * nseg, 1.0f);
            // Accepted twentieths become shared points, as many as the segment count has room for.
            int j = 0;
            // At most nseg - 1 inner points are taken, so the pairs stay clear of the last row.
            // With 3 segments and k = 5 and 10 accepted, rows 2 and 3 lie at 0.25, rows 4 and 5 at
            // 0.5, and rows 1 and 6 are the part ends.
            for (int k = 1; k <= 19 && j + 1 < nseg; ++k) {
                // The flags are offset by one, twentieth k being entry k + 1; a negative flag
                // rejects the point.
                if (ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(k + 1) < 0) continue;
                ++j;
                put(2 * j, static_cast<float>(k) / 20.0f);
                put(2 * j + 1, static_cast<float>(k) / 20.0f);
            }
        }
    }
    // Row 1 keeps 0; the loop runs over the full allocated size, not just the 2 * nseg rows in
    // use.
    for (long r = 2; r <= S.rows; ++r) S(r, MGRW_EQ) = 1.0f;
    MGRW_SEGMENT_STATE.NLCP = 2 * nseg;
    // The leading dimension passed is S.rows, since a reused array can be longer than 2 * nseg and
    // the columns would be misread otherwise.
    if (debug_selection.selected)
        write_table("------------------------   SEGMENTED         MGRW-DATA ------------------------", S.v,
                    static_cast<int>(S.rows), 2 * nseg, nullptr);
}

}  // namespace

void MGRW_SEGMENTATION(int& status) {
    status = 0;
    const MemberStateBlock& ms = MEMBER_STATE;
    int R = 0;
    // R stays 0 unless the deck has growth cards and this member has points, and that 0 selects
    // the path without growth.
    if (CARD_COUNTS.MGRW > 0 && ms.MEMBER_MGRW_POINTS > 0) {
        R = ms.MEMBER_MGRW_POINTS;
        const int g = ms.STRUCTURE_MEMBER_NUMBER;
        // Both subscripts of POINT are checked here, member number and point count, because
        // with_growth reads it without further tests.
        if (g < 1 || g > MGRW_MODULE.NUM_MEMBERS) {
            runtime::write_limit_error("MGRW_POINTS", MGRW_MODULE.NUM_MEMBERS, g);
            status = -1;
            return;
        }
        if (R > MGRW_MODULE.NPT) {
            runtime::write_limit_error("MGRW_POINTS", MGRW_MODULE.NPT, R);
            status = -1;
            return;
        }
    }
    // False comes with status already at -1, so nothing is built or listed in that case.
    if (!select_for_debug(R, status)) return;
    if (debug_selection.selected) write_header();
    const int NSEG = SEA_STEP_STATE.NSEG;
    if (R >= 1)
        with_growth(R, NSEG, status);
    else
        without_growth(NSEG, status);
    // Set after either path, even if it ended with an error; the early returns above leave the
    // earlier value.
    MGRW_SEGMENT_STATE.L = MEMBER_KINEMATICS.LENGTH;
}

}  // namespace tuvel
