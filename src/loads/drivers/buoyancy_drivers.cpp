// Buoyancy and marine-growth weight totals of a member at the still-water level: COBUOY (growth
// point by point along the wet part), COBUOY_NEWMGRW (growth interval by interval, the growth above
// the water weighed too) and the growth look-up above a wet part, MEMBER_MGRW_INTERVALS.
#include "loads/drivers/buoyancy_drivers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "runtime/unit_conversions.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "state/member/adaptive_points.hpp"
#include "state/deck/mseg_settings.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/marine_growth_tables.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"

namespace tuvel {

namespace {

constexpr float PI = 3.1415927f;

using Point = std::array<float, 3>;

int lu() { return LISTING_CONTROL.LU; }

Point point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

// Table1 counts from 1 and Point from 0, so t(1) takes p[0].
void set_point(Table1<float, 3>& t, const Point& p) {
    for (int k = 1; k <= 3; ++k) t(k) = p[static_cast<std::size_t>(k - 1)];
}

float distance(const Point& a, const Point& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void error_return(int IERR) {
    // The count has to match the lines the format below prints: a blank one, the heading and the
    // flag, which makes 3.
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM COBUOY", "     ERROR FLAG = ", IERR);
}

// The member's value of a per-member work array; false (bounds line) outside it.
bool member_value(const WorkArray<float>& a, const char* name, int column, float& value) {
    const int ibelm = MEMBER_STATE.IBELM;
    // The row is the member's IBELM, checked before the read; on false, value keeps what the
    // caller put in it.
    if (ibelm < 1 || ibelm > a.rows || column > a.cols) {
        runtime::write_limit_error(name, static_cast<int>(a.rows), ibelm);
        return false;
    }
    value = a(ibelm, column);
    return true;
}

// First moments of a quantity q at p (z measured from the structure's origin).
void add_moment(Table1<float, 3>& m, float q, const Point& p) {
    // The moments accumulate piece by piece, so dividing one by the matching volume or weight
    // total gives a centre. Only z is shifted, by MUDP.
    m(1) += q * p[0];
    m(2) += q * p[1];
    m(3) += q * (p[2] + GEOMETRY_CARDS.MUDP);
}

// The bare member's displaced volume on the wet part XP1..XP2 of length EXPOSED_LENGTH.
bool add_bare_member(float D) {
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    float cperm = 1.0f;
    // The factor is fetched before any total is touched, so a failure here leaves the totals as
    // they were.
    if (!member_value(SLOA84_WORK_ARRAYS.CPERM, "CPERM", 1, cperm)) return false;
    float A = 0.0f, steel = 0.0f, air = 0.0f;
    // A non-flooded member displaces its full section, split into steel and enclosed air: areas of
    // 0.5 and 0.1 give A = 0.5, steel = 0.1 and air = 0.4. A flooded member, or one with a
    // negative diameter, displaces its steel alone and has no air part; a nonzero OPTI(7) makes
    // that zero too.
    if (MEMBER_STATE.IFLOO != 1 && D >= 0.0f) {
        A = t.AREA_NON_FLOODED;
        steel = t.AREA_FLOODED;
        air = t.AREA_NON_FLOODED - t.AREA_FLOODED;
    } else {
        A = RUN_CONTROL.OPTI(7) != 0 ? 0.0f : t.AREA_FLOODED;
        steel = A;
    }
    const float L = MEMBER_STATE.EXPOSED_LENGTH;
    const float V = A * L * cperm;
    t.V0 += V;
    t.Vt += V;
    t.Vst += steel * L * cperm;
    t.Vair += air * L * cperm;
    const Point a = point_of(MEMBER_KINEMATICS.XP1), b = point_of(MEMBER_KINEMATICS.XP2);
    // The section is constant along the part, so its whole volume can act at the midpoint.
    const Point mid{0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2])};
    add_moment(t.V0_MOMENT, V, mid);
    add_moment(t.VT_MOMENT, V, mid);
    return true;
}

// Segments of the wet part from the SEGM table at the member midpoint (no wave length applies).
void segments(int& NSEG, int& IERR) {
    const Point a = point_of(MEMBER_KINEMATICS.XP1), b = point_of(MEMBER_KINEMATICS.XP2);
    const MemberStateBlock& ms = MEMBER_STATE;
    // The table is entered at the midpoint of the whole member P1..P2, while the length handed to
    // GETSEG is that of the part XP1..XP2.
    const Point mid{0.5f * (ms.P1(1) + ms.P2(1)), 0.5f * (ms.P1(2) + ms.P2(2)), 0.5f * (ms.P1(3) + ms.P2(3))};
    const auto& segm = SEGMENTATION_TABLE.SEGM;
    MEMBER_DRIVER_CALLEES.GETSEG(CARD_COUNTS.SEGM, 10, ms.IMEMSG, lu(), std::span<const float, 3>(mid),
                                 distance(a, b), MSEG_SETTINGS.SEG, std::span<const float>(segm.data(), 60), 1.0e8f,
                                 NSEG, IERR);
}

// Debug printout of one pass of COBUOY_NEWMGRW: the member, its cut ends and the exposed growth
// table of the pass.
void debug_pass(float D, int nrows) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const WorkArray<float>& tab = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    // An IBELM outside the array prints as 0 here instead of stopping the printout.
    const int ext = ms.IBELM >= 1 && ms.IBELM <= membex.rows ? membex(ms.IBELM) : 0;
    // The fixed lines, blank ones included, are 2+3+1+1+2+2+3+1+3 = 18, plus one for each table
    // row. Changing a format below means changing this count.
    ADVANCE_LISTING_LINES(18 + nrows);
    fio::write(lu(), "(/A)", std::string(123, '>'));
    fio::write(lu(), "(/5X,A/)", "Inside COBUOY_NEWMGRW()");
    fio::write(lu(), "(5X,4A7)", "ITYPE", "ISEL", "IBELM", "MEMBEX");
    fio::write(lu(), "(5X,4I7)", SEA_STEP_STATE.ISETYP, SEA_STEP_STATE.ISEL, ms.IBELM, ext);
    fio::write(lu(), "(/5X,5A14)", "ZXP1", "ZXP2", "ZP1", "ZP2", "DIAM");
    fio::write(lu(), "(5X,5E14.5/)", mk.XP1(3), mk.XP2(3), ms.P1(3), ms.P2(3), D);
    fio::write(lu(), "(/8X,A/)", "------------------------   MEMBER MGRW-DA   ---------------------------");
    fio::write(lu(), "(4X,A9,7A14,2A6)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
    for (int r = 1; r <= nrows; ++r) {
        // Two rows make one interval: rows 1 and 2 print as 1, rows 3 and 4 as 2. The last two
        // columns are held as floats and rounded for the integer fields.
        fio::write(lu(), "(4X,I9,1P,7E14.6,2I6)", (r + 1) / 2, tab(r, 1), tab(r, 2), tab(r, 3), tab(r, 4), tab(r, 5),
                   tab(r, 6), tab(r, 7), static_cast<int>(std::lround(tab(r, 8))),
                   static_cast<int>(std::lround(tab(r, 9))));
    }
    fio::write(lu(), "(/A/)", std::string(123, '_'));
}

// Puts the working ends back to the whole member, with its full length and no cut distances. Both
// drivers call it first, since the end cuts that follow work on XP1, XP2 and not on P1, P2.
void set_up_member() {
    MemberStateBlock& ms = MEMBER_STATE;
    set_point(MEMBER_KINEMATICS.XP1, point_of(ms.P1));
    set_point(MEMBER_KINEMATICS.XP2, point_of(ms.P2));
    ms.EXPOSED_LENGTH = ms.P1P2;
    ms.DIST1 = ms.DIST2 = 0.0f;
    SEA_STEP_STATE.IWTHE = 9;
}

}  // namespace

// Cuts the member at its ends and at still water, adds the bare volume of what is left, then
// integrates growth sampled at the segment points. AREA is not read; the sections come from
// MEMBER_LOAD_TOTALS. status is written only on failure, so the caller has to set it beforehand.
void COBUOY(const float& DIAM, const float& /*AREA*/, int& status) {
    const float D = DIAM;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    set_up_member();
    auto fail = [&]() {
        status = -1;
        error_return(status);
    };
    const float d = WATER_DEPTH_STATE.DEPTH;
    int notexp = 0;
    {
        const float z1 = mk.XP1(3), z2 = mk.XP2(3);
        // An end exactly at still water counts as wet. With d = 50, heights 60 and 55 are dry, 50
        // and 40 wet, and 60 and 50 a crossing, which goes on to WINT84.
        if (z1 > d && z2 > d)
            notexp = 1;
        else if (z1 <= d && z2 <= d)
            ss.IMDRY = -1;
        else
            ss.IMDRY = 0;
        if (notexp == 1) ss.IMDRY = 1;
    }
    int ierr = 0;
    MEMBER_DRIVER_CALLEES.BINT84(ierr);
    if (ierr < 0) return fail();
    if (ss.IMDRY == 0) {
        MEMBER_DRIVER_CALLEES.WINT84(-1, notexp, ierr);
        if (ierr < 0) return fail();
    }
    // Catches both the member found dry above and one for which WINT84 has set the flag; neither
    // adds to the totals.
    if (notexp == 1) return;
    if (!add_bare_member(D)) return fail();

    int nseg = 0;
    segments(nseg, ierr);
    if (ierr < 0 || nseg < 1) return fail();
    // Without growth cards, or with a negative diameter, the bare member's totals stand alone.
    if (CARD_COUNTS.MGRW < 1 || D < 0.0f) return;

    // Growth area and weight per length at the segment points.
    const Point a = point_of(mk.XP1), b = point_of(mk.XP2);
    const float rho = PHYSICAL_CONSTANTS.RHOW4, g = PHYSICAL_CONSTANTS.G4;
    const float zoff = -METRES_TO_USER_LENGTH(0.001f);
    const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
    // GETSEG gives at most 20 segments.
    if (nseg > 20) {
        // The arrays below hold 21 points, one more than the segments, so a larger count must not
        // reach the loop.
        runtime::write_limit_error("NSEG", 20, nseg);
        return fail();
    }
    std::array<float, 21> area{}, wpl{};
    for (int i = 1; i <= nseg + 1; ++i) {
        const float f = static_cast<float>(i - 1) / static_cast<float>(nseg);
        const float z = a[2] + f * (b[2] - a[2]);
        float off = 0.0f;
        // Applies only to the cut end of a crossing member. If end 1 is wet the cut is at XP2, the
        // last point; if end 2 is wet it is at XP1, the first. There GETMGR gets an offset of
        // minus one millimetre in user length units.
        if (ss.IMDRY == 0 && ((i == nseg + 1 && MEMBER_END_WET(1) != 0) || (i == 1 && MEMBER_END_WET(2) != 0)))
            off = zoff;
        int inert = 0;
        float thick = 0.0f, rough = 0.0f, densf = 0.0f;
        MEMBER_DRIVER_CALLEES.GETMGR(CARD_COUNTS.MGRW, 100, MEMBER_STATE.IMEMGR, lu(), z, off,
                                     std::span<const float>(table.data(), 700), inert, thick, rough, densf, ierr);
        if (ierr < 0) return fail();
        // Area of the ring of growth around the member, equal to PI/4 * ((D + 2t)^2 - D^2). D = 1
        // and t = 0.1 give about 0.346.
        area[static_cast<std::size_t>(i - 1)] = PI * (D + thick) * thick;
        // densf is the growth's density above that of water, as a fraction of it: 0.3 weighs 1.3
        // times the same volume of water.
        wpl[static_cast<std::size_t>(i - 1)] = (1.0f + densf) * rho * g * area[static_cast<std::size_t>(i - 1)];
    }
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    const float ell = MEMBER_STATE.EXPOSED_LENGTH / static_cast<float>(nseg);
    float vsum = 0.0f;
    for (int j = 1; j <= nseg; ++j) {
        const float f = (static_cast<float>(j) - 0.5f) / static_cast<float>(nseg);
        const Point mid{a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        const auto k = static_cast<std::size_t>(j - 1);
        // Trapezoidal rule over one segment: ell = 2 with end areas 0.1 and 0.2 gives 0.3. The
        // result acts at the segment's midpoint.
        const float v = 0.5f * ell * (area[k] + area[k + 1]);
        const float w = 0.5f * ell * (wpl[k] + wpl[k + 1]);
        vsum += v;
        add_moment(t.VT_MOMENT, v, mid);
        t.Wmg += w;
        add_moment(t.WMG_MOMENT, w, mid);
    }
    // Growth goes into Vmg and Vt but not into V0, which keeps the bare volume.
    t.Vmg += vsum;
    t.Vt += vsum;
}

// Adds the bare volume of the wet part, then the member's growth interval by interval. A crossing
// member with growth above water takes a second pass for the dry part, which adds weight but no
// volume. status is written only on failure: -100 from BINT84, -200 from WINT84, otherwise -1 or
// the code of the failing segmentation.
void COBUOY_NEWMGRW(const float& DIAM, const float& /*AREA*/, int& status) {
    const float D = DIAM;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    set_up_member();
    ss.IMDRY = 0;
    int debug = -1;
    MDBG_MEMBER_LOOKUP(20, debug);
    auto fail = [&](int code) {
        status = code;
        error_return(status);
    };
    int ierr = 0;
    // BINT84 is called only when an end lies below z = 0.
    if (mk.XP1(3) < 0.0f || mk.XP2(3) < 0.0f) {
        MEMBER_DRIVER_CALLEES.BINT84(ierr);
        if (ierr < 0) return fail(-100);
    }
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float z1 = mk.XP1(3), z2 = mk.XP2(3);
    bool dry = false;
    // Unlike in COBUOY, an end exactly at still water with the other above it makes the member
    // dry. Both ends exactly at still water fall to the next branch and count as wet.
    if ((z1 > d && z2 > d) || (z1 == d && z2 > d) || (z2 == d && z1 > d)) {
        dry = true;
        ss.IMDRY = 1;
    } else if (z1 <= d && z2 <= d) {
        ss.IMDRY = -1;
    } else {
        // The calm-sea cut at still water, by the flat-level mode (no surface query).
        int notexp = 0;
        MEMBER_DRIVER_CALLEES.WINT84(-1, notexp, ierr);
        if (ierr < 0) return fail(-200);
        dry = notexp == 1;
    }
    // A dry member skips the bare volume but goes on, because its growth still has weight.
    if (!dry && !add_bare_member(D)) return fail(-1);

    // Marine growth of the member's interval list.
    const int npts = ms.MEMBER_MGRW_POINTS;
    // One interval needs two rows; with fewer, the bare volume is the whole result.
    if (npts < 2) return;
    const MgrwModuleBlock& mg = MGRW_MODULE;
    const int gm = ms.STRUCTURE_MEMBER_NUMBER;
    // Both numbers index MGRW_MODULE below, so they are checked before its first read.
    if (gm < 1 || gm > mg.NUM_MEMBERS || npts > mg.NPT) {
        runtime::write_limit_error("MGRW_MODULE", mg.NUM_MEMBERS, gm);
        return fail(-1);
    }
    const bool horizontal = ms.P1(3) == ms.P2(3);
    // For a horizontal member the first two rows decide: with no thickness at either, no growth is
    // added. It also skips the search above water, so found stays 0 and there is a single pass.
    if (horizontal && !(mg.POINT(1, gm, 5) > 0.0f || mg.POINT(2, gm, 5) > 0.0f)) return;
    int nseg = 0;
    segments(nseg, ierr);
    if (ierr < 0) return fail(ierr);
    int found = 0;
    std::array<float, 3> ptop{-1.0f, -1.0f, -1.0f};
    if (!horizontal) MEMBER_MGRW_INTERVALS(mk.XP1(3), mk.XP2(3), found, ptop);
    const bool crossing = !dry && ss.IMDRY == 0;
    const int passes = crossing && found == -1 ? 2 : 1;

    float fb = 1.0f, fw = 1.0f;
    // Column 1 scales the growth's buoyant volume and column 2 its weight, independently of each
    // other.
    if (!member_value(SLOA84_WORK_ARRAYS.BAWMG_BUO, "BAWMG_BUO", 1, fb) ||
        !member_value(SLOA84_WORK_ARRAYS.BAWMG_BUO, "BAWMG_BUO", 2, fw))
        return fail(-1);
    const float rho = PHYSICAL_CONSTANTS.RHOW4, g = PHYSICAL_CONSTANTS.G4;
    // The second pass overwrites the shared ends and length, so they are saved here and put back
    // after the loop.
    const Point xp1 = point_of(mk.XP1), xp2 = point_of(mk.XP2);
    const float exposed = ms.EXPOSED_LENGTH, dist1 = ms.DIST1, dist2 = ms.DIST2;
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    for (int pass = 1; pass <= passes; ++pass) {
        // Zero for a dry member and for the pass above water: the displaced volume and its moment
        // vanish while the weight is still added.
        const float wet = !dry && pass == 1 ? 1.0f : 0.0f;
        if (pass == 2) {
            // From the still-water crossing (the upper end of the wet part) to P_TOP.
            const Point top = xp1[2] >= xp2[2] ? xp1 : xp2;
            set_point(mk.XP1, top);
            set_point(mk.XP2, ptop);
            ms.EXPOSED_LENGTH = distance(top, ptop);
        }
        ss.NSEG = nseg;
        ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
        int st = 0;
        MEMBER_DRIVER_CALLEES.MGRW_SEGMENTATION(st);
        if (st < 0) {
            set_point(mk.XP1, xp1);
            set_point(mk.XP2, xp2);
            ms.EXPOSED_LENGTH = exposed;
            return fail(st);
        }
        const WorkArray<float>& tab = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
        // Rows are used in pairs and never beyond the table; an odd last row is dropped, so 7 rows
        // give 3 intervals.
        const int nint = std::min<int>(MGRW_SEGMENT_STATE.NLCP, static_cast<int>(tab.rows)) / 2;
        bool carries = false;
        // Decides only whether the debug table is printed; intervals without growth add zero to
        // the sums anyway.
        for (int r = 1; r <= 2 * nint; ++r) carries = carries || tab(r, 5) > 0.0f;
        if (debug == 1 && carries) debug_pass(D, 2 * nint);
        float vsum = 0.0f;
        for (int i = 1; i <= nint && D >= 0.0f; ++i) {
            // Each interval has its own two end rows, so the thickness may jump where one interval
            // ends and the next begins.
            const int ra = 2 * i - 1, rb = 2 * i;
            const Point pa{tab(ra, 1), tab(ra, 2), tab(ra, 3)}, pb{tab(rb, 1), tab(rb, 2), tab(rb, 3)};
            const Point mid{0.5f * (pa[0] + pb[0]), 0.5f * (pa[1] + pb[1]), 0.5f * (pa[2] + pb[2])};
            const float ell = distance(pa, pb);
            const float ta = tab(ra, 5), tb = tab(rb, 5);
            const float Aa = PI * (D + ta) * ta, Ab = PI * (D + tb) * tb;
            const float v = wet * fb * 0.5f * ell * (Aa + Ab);
            // Each end's ring area is weighted by its own density before averaging, so thickness
            // and density may both vary along the interval.
            const float w = fw * 0.5f * rho * g * ell * ((1.0f + tab(ra, 7)) * Aa + (1.0f + tab(rb, 7)) * Ab);
            vsum += v;
            add_moment(t.VT_MOMENT, v, mid);
            t.Wmg += w;
            add_moment(t.WMG_MOMENT, w, mid);
        }
        t.Vmg += vsum;
        t.Vt += vsum;
    }
    set_point(mk.XP1, xp1);
    set_point(mk.XP2, xp2);
    ms.EXPOSED_LENGTH = exposed;
    ms.DIST1 = dist1;
    ms.DIST2 = dist2;
}

void MEMBER_MGRW_INTERVALS(float Z1, float Z2, int& FOUND, std::span<float, 3> P_TOP) {
    FOUND = 0;
    P_TOP[0] = P_TOP[1] = P_TOP[2] = -1.0f;
    const MgrwModuleBlock& mg = MGRW_MODULE;
    const int gm = MEMBER_STATE.STRUCTURE_MEMBER_NUMBER;
    const int n = MEMBER_STATE.MEMBER_MGRW_POINTS;
    // An unusable member number or list returns quietly with the "none found" values set above.
    if (n < 2 || gm < 1 || gm > mg.NUM_MEMBERS || n > mg.NPT) return;
    const bool upward = Z1 <= Z2;
    const float ztop = std::max(Z1, Z2);
    // Intervals are pairs of rows; the pair test does not depend on the reading order.
    for (int i = 1; 2 * i <= n; ++i) {
        // Height and thickness are tested over the pair, so an interval only partly above ztop
        // counts, even if its growth is at the lower row.
        const int ra = 2 * i - 1, rb = 2 * i;
        const bool above = mg.POINT(ra, gm, 3) > ztop || mg.POINT(rb, gm, 3) > ztop;
        const bool growth = mg.POINT(ra, gm, 5) > 0.0f || mg.POINT(rb, gm, 5) > 0.0f;
        if (above && growth) FOUND = -1;
    }
    if (FOUND == -1) {
        // Takes the end of the list on the side of the higher end: of 6 rows, row 6 when Z1 <= Z2,
        // otherwise row 1. That row need not carry growth itself.
        const int far = upward ? n : 1;
        for (int k = 0; k < 3; ++k) P_TOP[static_cast<std::size_t>(k)] = mg.POINT(far, gm, k + 1);
    }
}

}  // namespace tuvel
