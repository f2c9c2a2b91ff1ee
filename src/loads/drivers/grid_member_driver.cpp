// Time-simulation loads of one member on the grid-simulated sea: per load step the member is cut
// at the sea bed and at the instantaneous surface and loaded by MLOA84; its step totals go into the
// load history of the pass and, for a member named on an MPRT card, its step forces into the
// member-history area of the load-history MD-file.
#include <algorithm>
#include <array>
#include <climits>
#include <span>

#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "loads/drivers/grid_member_driver.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/time_driver_steps.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

namespace {

constexpr int HISTORY_AREA_MEMBERS = 20;   // members the load-history area of the set-up holds

int lu() { return LISTING_CONTROL.LU; }

// First word of the header of the m-th member in the member-history area; false after the bounds
// line when m lies beyond the area or the words beyond a pointer.
bool member_words(int m, int& first) {
    if (m < 1 || m > HISTORY_AREA_MEMBERS) {
        runtime::write_limit_error("MEMBER HISTORY AREA", HISTORY_AREA_MEMBERS, m);
        return false;
    }
    const long nstep = SEA_STEP_STATE.NSTEP;
    const long word = SEA_STEP_STATE.MEMBER_HISTORY_POINTER + 12L * m + 3L * nstep * (m - 1);
    if (word > INT_MAX - 12L - 3L * nstep) {
        runtime::write_limit_error("MEMBER HISTORY AREA", INT_MAX, m);
        return false;
    }
    first = static_cast<int>(word);
    return true;
}

// The file header (MAXMEM, NUMMEM) and the header of member NUMMEM; false after a database failure.
bool write_member_headers(int extid) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    int first = 0;
    if (!member_words(ms.NUMMEM, first)) return false;
    std::array<int, 12> record{};
    record[0] = ms.MAXMEM;
    record[1] = ms.NUMMEM;
    int p = ss.MEMBER_HISTORY_POINTER;
    MAWI02(ss.LOAD_HISTORY_MDF, p, 12, record);
    record = {};
    record[0] = ss.ISETYP;
    record[1] = ss.ISEL;
    record[2] = extid;
    p = first;
    MAWI02(ss.LOAD_HISTORY_MDF, p, 12, record);
    return SAFE.IERR >= 0;
}

// Force x, y, z of the step into the words of step ISTEP of member NUMMEM.
bool write_step_forces() {
    const MemberStateBlock& ms = MEMBER_STATE;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    int first = 0;
    if (!member_words(ms.NUMMEM, first)) return false;
    if (ss.ISTEP < 1 || ss.ISTEP > ss.NSTEP) {
        runtime::write_limit_error("MEMBER HISTORY AREA steps", ss.NSTEP, ss.ISTEP);
        return false;
    }
    const std::array<float, 3> force{ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3)};
    int p = first + 12 + 3 * (ss.ISTEP - 1);
    MAWT02(ss.LOAD_HISTORY_MDF, p, 3, force);
    return SAFE.IERR >= 0;
}

// Whether any of the member's entries of the N MPRT cards is not negative (the member flags set the
// entries of the cards read, nothing beyond them).
bool member_named(int N) {
    for (int j = 1; j <= N; ++j)
        if (MEMBER_STATE.IMPRT(1, j) >= 0) return true;
    return false;
}

}  // namespace

void DETL84_grid(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const float depth = WATER_DEPTH_STATE.DEPTH;
    const char* const name = "DETL84_grid";

    auto fail = [&](int flag) {
        IERR = flag;
        TIME_DRIVER_ERROR_LINES(IERR, false);
        TIME_DRIVER_LEAVING_TRACES(name);
    };

    // Start of the member.
    MISSING_COEFFICIENT_FLAG = 1;
    ss.ISTAT = 0;
    TIME_DRIVER_ENTRY_TRACES(name);

    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int extid = ms.IBELM >= 1 && ms.IBELM <= membex.rows ? membex(ms.IBELM) : ms.IBELM;
    const bool first_pass = rc.FIRST_PASS == 1;
    const int nprt = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, MAX_MPRT_SLOTS);
    const bool selectable = first_pass && nprt > 0 && member_named(nprt);
    const int cases = STEPS_PER_SEA_STATE;
    const int nsea = NUMBER_OF_SEA_STATES;

    for (int isea = 1; isea <= nsea; ++isea) {
        ss.ISEA = isea;
        // Still-water band of the first spectrum.
        const float hs1 = IRREGULAR_SEA_DATA.SPECTRUM(1).HS;
        const float zhi = depth + 1.5f * hs1, zlo = depth - 1.5f * hs1;
        const float z1 = ms.P1(3), z2 = ms.P2(3);
        const int band = z1 >= zhi && z2 >= zhi ? 1 : (z1 <= zlo && z2 <= zlo ? -1 : 0);
        ss.IMDRY = band;
        // The member's first selection in the sea state counts it and writes its headers.
        bool selected_before = false;

        // Steps.
        for (int istep = 1; istep <= ss.NSTEP; ++istep) {
            ss.ISTEP = istep;
            mk.XP1 = ms.P1;
            mk.XP2 = ms.P2;
            ++ss.ISTAT;
            MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
            for (int c = 1; c <= 3; ++c) {
                tot.FORCE_SUM(c) = tot.MOMENT_SUM(c) = 0.0f;
                ms.VLOAD(c) = ms.VMOMT(c) = 0.0f;
                mk.WVEL(c) = mk.WACC(c) = mk.CVEL(c) = 0.0f;
            }
            ms.EXPOSED_LENGTH = mk.LENGTH;
            ms.DIST1 = ms.DIST2 = 0.0f;
            int notexp = 0;
            ms.TIME = static_cast<float>(istep - 1) * ms.DELTAT + ms.T0;

            // Cuts and loads of the step.
            if (band == 1) {
                notexp = 1;
            } else {
                int st = 0;
                MEMBER_DRIVER_CALLEES.BINT84(st);
                if (st < 0) return fail(st);
                if (band == 0) {
                    GRID_DRIVER_CALLEES.SURINT(notexp, st);
                    if (st < 0) return fail(st);
                }
                if (notexp == 0) {
                    GRID_DRIVER_CALLEES.MLOA84(st);
                    if (st < 0) return fail(st);
                }
            }

            // Member-history selection.
            if (selectable) {
                for (int j = 1; j <= nprt; ++j) {
                    int& entry = ms.IMPRT(1, j);
                    if (rc.LOADFS == 3 && entry > 0) entry = ss.ISTAT;
                    if (entry < 0) continue;
                    if (entry != ss.ISTAT && entry != isea + cases && entry != cases + 1 + nsea &&
                        entry != istep + cases + 1 + nsea)
                        continue;
                    if (!selected_before) {
                        selected_before = true;
                        ADVANCE_LISTING_LINES(10);
                        fio::write(lu(), "(/A,I8,A,I4)", "    MEMBER        NO", extid, "  SEA-STATE NO", isea);
                        ADVANCE_LISTING_LINES(2);
                        ++ms.NUMMEM;
                        if (ms.NUMMEM > ms.MAXMEM) {
                            MEMBER_HISTORY_SPACE_WARNING(ms.NUMMEM, ms.MAXMEM);
                        } else {
                            ADVANCE_LISTING_LINES(3);
                            fio::write(lu(), "(/7X,A/)", "SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER");
                            if (!write_member_headers(extid)) return fail(-1);
                        }
                    }
                    if (rc.LOADFS == 3 && ms.NUMMEM <= ms.MAXMEM && !write_step_forces()) return fail(-1);
                }
            }

            // Default coefficients were used: the warning of the deterministic driver, its values in F7.3
            // (a scientific field of seven characters could show no value at all).
            const int opt13 = rc.OPTI(13);
            if (MISSING_COEFFICIENT_FLAG < 0 && first_pass && (opt13 == 0 || opt13 == 3)) {
                ADVANCE_LISTING_LINES(4);
                fio::write(lu(), "(/A/A,A,I5,A,I3,A,I3,A,I3/A,A,3F7.3,A,3F7.3)", " *** WARNING FROM DETL84",
                           "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR", " MEMBER NO.", extid, " STYPE=",
                           ss.ISETYP, " INDEX=", ss.ISEL, " ISEA=", isea, "     DEFAULT VALUES WERE USED,", " CD: ",
                           ms.CD1, ms.CD2, ms.CD3, " CM: ", ms.CM1, ms.CM2, ms.CM3);
                MISSING_COEFFICIENT_FLAG = 0;
            }

            // Sums.
            const std::array<float, 3> F{ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3)};
            const std::array<float, 3> M{ms.VMOMT(1), ms.VMOMT(2), ms.VMOMT(3)};
            if (!ADD_TO_TOTAL_LOAD_HISTORY(istep, F, M)) return fail(-1);
        }
    }
    TIME_DRIVER_LEAVING_TRACES(name);
}

}  // namespace tuvel
