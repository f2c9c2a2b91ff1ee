/*
 * Cuts the buried length off the member in work, with z = 0 as the sea bed, and finds whether a
 * debug card selects that member. Both routines pass data through shared state: BINT84 moves XP1
 * or XP2 in place and takes the cut off EXPOSED_LENGTH, so a second call needs fresh end points.
 * The card look-up walks the rows in table order and carries an identifier from row to row and
 * from call to call, so its answer can depend on earlier look-ups.
 */
#include "loads/drivers/seabed_clipping.hpp"

#include <cmath>

#include "state/deck/control_tables.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

namespace {

void trace_line(const char* text) {
    ADVANCE_LISTING_LINES(2);
    fio::write(LISTING_CONTROL.LU, "(A)", "");
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

void write_ends(const MemberKinematicsBlock& mk) {
    fio::write(LISTING_CONTROL.LU, "(A,3G10.4,A,3G10.4)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3),
               " XP2: ", mk.XP2(1), mk.XP2(2), mk.XP2(3));
}

}  // namespace

void BINT84(int& /*IERR*/) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int lu = LISTING_CONTROL.LU;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MemberStateBlock& ms = MEMBER_STATE;
    if (level >= 6) trace_line(" ENTERING SUBROUTINE BINT84");
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        write_ends(mk);
    }

    const float z1 = mk.XP1(3), z2 = mk.XP2(3);
    if (z1 >= 0.0f && z2 >= 0.0f) {
        LOAD_LOGICALS.SEABED_CONTACT = 0;
        LOAD_LOGICALS.SEABED_CLIPPED_END = 0;
    } else {
        LOAD_LOGICALS.SEABED_CONTACT = -1;
        LOAD_LOGICALS.SEABED_CLIPPED_END = 0;
        // Both ends at or below the bed leave the points and EXPOSED_LENGTH as they are, and the
        // contact flag alone records it. Opposite signs also keep z2 - z1 from being zero below:
        // z1 = -2 and z2 = 6 give f = 0.25.
        if (z1 > 0.0f || z2 > 0.0f) {
            // One end above, the other below: the member crosses the sea bed at P.
            const float f = -z1 / (z2 - z1);
            const float px = mk.XP1(1) + (mk.XP2(1) - mk.XP1(1)) * f;
            const float py = mk.XP1(2) + (mk.XP2(2) - mk.XP1(2)) * f;
            Table1<float, 3>& moved = z1 > 0.0f ? mk.XP2 : mk.XP1;
            // The cut is measured before the buried end is overwritten; P has z = 0, hence dz =
            // -moved(3).
            const float dx = px - moved(1), dy = py - moved(2), dz = -moved(3);
            const float cut = std::sqrt(dx * dx + dy * dy + dz * dz);
            moved(1) = px;
            moved(2) = py;
            moved(3) = 0.0f;
            if (z1 > 0.0f) {
                ms.DIST2 = cut;
                LOAD_LOGICALS.SEABED_CLIPPED_END = 2;
            } else {
                ms.DIST1 = cut;
                LOAD_LOGICALS.SEABED_CLIPPED_END = 1;
            }
            ms.EXPOSED_LENGTH -= cut;
        }
    }

    if (level >= 8) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,3G10.4,A,3G10.4,A,G10.4,A,G10.4)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3),
                   " XP2: ", mk.XP2(1), mk.XP2(2), mk.XP2(3), " DIST1=", ms.DIST1, " DIST2=", ms.DIST2);
    }
    if (level >= 6) trace_line(" LEAVING SUBROUTINE BINT84");
}

void MDBG_MEMBER_LOOKUP(int CODE, int& FOUND) {
    FOUND = -1;
    const int rows = MDBG_TABLE.COUNT;
    if (rows > MAX_MDBG_ROWS) {
        runtime::write_limit_error("MDBG_TABLE", MAX_MDBG_ROWS, rows);
        return;
    }
    const int type = SEA_STEP_STATE.ISETYP;
    const int occurrence = SEA_STEP_STATE.ISEL;
    const int ibelm = MEMBER_STATE.IBELM;
    // A reference, so a row of mode 0 tests the identifier left by an earlier row or call.
    int& ident = MDBG_LOOKUP_STATE.IDENT;
    for (int n = 1; n <= rows; ++n) {
        const auto v = [n](int k) { return MDBG_TABLE.VALUES(n, k); };
        if (v(8) != CODE) continue;
        const int mode = v(7);
        if (mode > 0) {
            ident = ibelm;
        } else if (mode < 0) {
            const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
            if (ibelm < 1 || ibelm > membex.rows) {
                runtime::write_limit_error("MEMBEX", static_cast<int>(membex.rows), ibelm);
                return;
            }
            ident = membex(ibelm);
        }
        const bool type_ok = v(1) == 0 || v(1) == type;
        const bool occurrence_ok = v(2) == 0 || v(2) == occurrence;
        // Zero in column 1 or 2 matches any type or occurrence, and the range ends are included:
        // 0, 2 with range 10 to 20 takes identifiers 10 to 20 in occurrence 2 of any type.
        if (type_ok && occurrence_ok && v(5) <= ident && ident <= v(6)) {
            FOUND = 1;
            return;
        }
    }
}

}  // namespace tuvel
