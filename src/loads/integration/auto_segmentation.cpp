// Automatic segmentation: the Morison load of the member part sampled at 21 equidistant points
// decides how many equal segments integrate it well enough (uniform mode) or where the segment
// boundaries lie (distribution mode).
#include "loads/integration/auto_segmentation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/buoyancy_areas.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/morison_point.hpp"
#include "state/deck/mseg_settings.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

namespace {

constexpr int NP = AUTO_SEGMENTATION_POINTS;
// Equals 1 / (NP - 1). The factors 0.025 (half of it) and 20 further down rest on the same 20
// intervals, so a new number of points means changing all of them together.
constexpr float DS = 0.05f;   // spacing of the normalized sample positions

using Samples = std::array<float, NP>;

// Buoyancy per unit length of the member in member axes: rho g A CPERM times the local
// components of the global vertical (the axial one only with OPTI(11)). false when the member's
// permeability factor is not there.
bool buoyancy_components(std::array<float, 3>& B) {
    const MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    float a_tot = 0.0f, a_steel = 0.0f, a_air = 0.0f;
    const int dummy = LOAD_LOGICALS.GENERAL_BEAM_FLAG;
    // The steel and air parts are returned too, but the force below needs just the total displaced
    // area.
    BUOYANCY_AREAS(t.AREA_FLOODED, t.AREA_NON_FLOODED, LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY, dummy,
                   LOAD_LOGICALS.FLOODED_FLAG, RUN_CONTROL.OPTI(7), a_tot, a_steel, a_air);
    const int ibelm = MEMBER_STATE.IBELM;
    const WorkArray<float>& cperm = SLOA84_WORK_ARRAYS.CPERM;
    if (ibelm < 1 || ibelm > cperm.rows) {
        runtime::write_limit_error("CPERM", static_cast<int>(cperm.rows), ibelm);
        return false;
    }
    const float bq = PHYSICAL_CONSTANTS.RHOW4 * PHYSICAL_CONSTANTS.G4 * a_tot * cperm(ibelm);
    const Table2<float, 3, 3>& R = MEMBER_STATE.ROTM;
    B = {bq * R(1, 3), RUN_CONTROL.OPTI(11) != 0 ? bq * R(2, 3) : 0.0f, bq * R(3, 3)};
    return true;
}

// Integral of f between the points p and q, numbered from 1, over the normalized length, so the
// whole part has length 1. For p = 1 and q = 3 it is 0.05 (f1 / 2 + f2 + f3 / 2); p = q gives 0.
float trapezoid(const Samples& f, int p, int q) {
    float sum = 0.0f;
    for (int i = p; i < q; ++i) sum += 0.5f * (f[i - 1] + f[i]) * DS;
    return sum;
}

// Segments of equal length that integrate the load curve c within TOL percent.
int uniform_count(const Samples& c, float TOL) {
    float total = 0.0f;
    for (float v : c) total += v;
    // A curve that sums to nearly nothing has no useful relative error. The negated comparison
    // also catches a NaN; the caller raises the 0 returned here to its minimum of two segments.
    if (!(std::abs(total) > 1.0e-6f)) return 0;
    const float Iref = trapezoid(c, 1, NP);
    int nseg = 0;
    float e_prev = 100.0f;
    // m points make m - 1 segments, so the trial runs from 2 to 20 segments.
    for (int m = 3; m <= NP; ++m) {
        // c resampled at m equally spaced positions by linear interpolation.
        float Im = 0.0f, prev = c[0];
        const float h = 1.0f / static_cast<float>(m - 1);
        for (int j = 2; j <= m; ++j) {
            // For m = 4 and j = 2, h is 1/3 and x is about 6.67: the value lies two thirds of the
            // way from c[6] to c[7].
            const float x = static_cast<float>(j - 1) * h / DS;   // position in sample spacings
            // At the far end x reaches 20; the cap gives i = 19 and r = 1, which yields c[20]
            // without reading past the array.
            const int i = std::min(static_cast<int>(x), NP - 2);
            const float r = x - static_cast<float>(i);
            const float v = c[static_cast<std::size_t>(i)] + r * (c[static_cast<std::size_t>(i + 1)] - c[static_cast<std::size_t>(i)]);
            Im += 0.5f * (prev + v) * h;
            prev = v;
        }
        const float e = std::abs((Im - Iref) / Iref) * 100.0f;
        // A count is taken where the error falls from above TOL to below it, and a later fall
        // replaces an earlier one. With TOL = 2 and errors 5, 1, 3, 1.5 for m = 3 to 6, the result
        // first becomes 3 and then 5. Starting e_prev at 100 lets m = 3 qualify for usual
        // tolerances.
        if (e < TOL && e_prev > TOL) nseg = m - 1;
        e_prev = e;
    }
    return nseg;
}

// Boundaries of the segments along the load curve f (component k), its absolute values a.
void distribution_boundaries(const Samples& f, const Samples& a, float TOL, std::vector<int>& list) {
    list.clear();
    const float Itot = trapezoid(f, 1, NP);
    const float Atot = trapezoid(a, 1, NP);
    const float two_point = 0.5f * (f[0] + f[NP - 1]);
    // If a straight line between the end values already integrates the curve within TOL, the part
    // is just halved at point 11. The zero test comes first because the error divides by Itot.
    if (Itot == 0.0f || std::abs((two_point - Itot) / Itot) * 100.0f < TOL) {
        list = {1, 11, NP};
        return;
    }
    list.push_back(1);
    int p = 1;
    // Point p starts the open segment and q is its trial end. The loop starts at 3, and after a
    // cut p is q - 1 before q advances, so a trial spans at least two intervals.
    for (int q = 3; q <= NP; ++q) {
        const int n = q - p;
        // One trapezoid across n intervals of 0.05, compared below with the sum over all sample
        // points in between.
        const float estimate = (f[static_cast<std::size_t>(p - 1)] + f[static_cast<std::size_t>(q - 1)]) * 0.025f *
                               static_cast<float>(n);
        const float exact = trapezoid(f, p, q);
        // With a nearly zero integral the relative error means nothing, so the segment grows by
        // another point before it is judged.
        if (q != NP && !(std::abs(exact) >= 1.0e-6f)) continue;
        if (q == NP && exact == 0.0f) {
            list.push_back(NP);
            break;
        }
        const float share = trapezoid(a, p, q) / Atot;
        // The tolerance is scaled by the length share over the load share, so a heavily loaded
        // stretch must fit better. Four intervals carrying 0.4 of the absolute load at TOL = 5 may
        // err by 4 * 5 / 20 / 0.4 = 2.5 percent.
        const float allowed = static_cast<float>(n) * TOL / 20.0f / share;
        const float e = std::abs((estimate - exact) / exact) * 100.0f;
        if (e <= allowed) {
            if (q == NP) {
                list.push_back(NP);
                break;
            }
            continue;
        }
        if (q == NP) {
            // At the last point a moderate excess is accepted; from twice TOL upwards, point 20
            // becomes an extra boundary, leaving one short interval at the end.
            if (e >= 2.0f * TOL) list.push_back(NP - 1);
            list.push_back(NP);
            break;
        }
        // The segment closes one point before the failing end: failure at q = 8 makes 7 a
        // boundary, and the next trial is 7 to 9.
        list.push_back(q - 1);
        p = q - 1;
    }
    // Just the two ends would mean a single segment, so the middle point is added to keep at least
    // two.
    if (list.size() == 2) list.insert(list.begin() + 1, 11);
}

}  // namespace

void WKIN84_POINTS(int N, std::span<const float> POINTS, std::span<float> VEL, std::span<float> ACC, int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(/A)", " ENTERING SUBROUTINE WKIN84");
    }
    const std::size_t need = 3 * static_cast<std::size_t>(std::max(N, 0));
    // When a span is too short no point is computed, yet control runs on so that the error lines
    // and the leaving trace are still written.
    if (need > POINTS.size() || need > VEL.size() || need > ACC.size()) {
        const std::size_t room = std::min({POINTS.size(), VEL.size(), ACC.size()}) / 3;
        runtime::write_limit_error("WKIN84_POINTS POINTS", static_cast<int>(room), N);
        IERR = -1;
        N = 0;
    }
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    for (int i = 0; i < N; ++i) {
        const std::size_t o = 3 * static_cast<std::size_t>(i);
        const std::array<float, 3> xp{POINTS[o], POINTS[o + 1], POINTS[o + 2]};
        // WKIN84 leaves its result in MEMBER_KINEMATICS, where the next point overwrites it, hence
        // the copy straight after each call.
        WKIN84(xp, MEMBER_STATE.TIME, IERR);
        for (int k = 0; k < 3; ++k) {
            VEL[o + static_cast<std::size_t>(k)] = mk.WVEL(k + 1);
            ACC[o + static_cast<std::size_t>(k)] = mk.WACC(k + 1);
        }
    }
    if (level >= 9) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,3G10.4,A,3G10.4)", "    WVEL: ", std::span<const float>(mk.WVEL.v), " WACC: ",
                   std::span<const float>(mk.WACC.v));
    }
    if (IERR < 0) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(/A/A,I5)", " *** ERROR RETURN FROM WKIN84", "     ERROR FLAG = ", IERR);
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE WKIN84");
    }
}

void AUTO_SEGMENTATION(std::span<const float, 3> XP1, std::span<const float, 3> XP2, float H, int NSMAX, int& NSEG,
                       int& IERR) {
    LoadPointSelectionBlock& sel = LOAD_POINT_SELECTION;
    // Set before the early exits, so a caller that meets a failure still finds a usable count.
    NSEG = 2;
    std::array<float, 3> bq{};
    const bool buoyancy_on = LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY != 0;
    if (buoyancy_on && !buoyancy_components(bq)) {
        IERR = -1;
        return;
    }

    // 21 points from end 1 to end 2 of the part; their kinematics when there is a wave.
    std::array<float, 3 * NP> points{}, vel{}, acc{};
    for (int i = 0; i < NP; ++i)
        for (int k = 0; k < 3; ++k)
            points[static_cast<std::size_t>(3 * i + k)] =
                XP1[static_cast<std::size_t>(k)] +
                static_cast<float>(i) / 20.0f * (XP2[static_cast<std::size_t>(k)] - XP1[static_cast<std::size_t>(k)]);
    // Without a wave the arrays keep their zeros, and the curve then comes from current and
    // buoyancy alone. A failure is carried in IERR but does not stop the sampling.
    if (H > 0.0f) WKIN84_POINTS(NP, points, vel, acc, IERR);

    sel.FORCE.fill(0.0f);
    if (LOAD_LOGICALS.WAVE_CURRENT_OFF != 0) {
        ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
        NSEG = 2;
        return;
    }

    // Force intensity per unit length at each point, member axes.
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const int icur = SEA_STEP_STATE.ICUR;
    for (int i = 0; i < NP; ++i) {
        const std::size_t o = 3 * static_cast<std::size_t>(i);
        const std::array<float, 3> xp{points[o], points[o + 1], points[o + 2]};
        // Neither CHYD84 nor MORD84 receives velocities as arguments, so the point's values are
        // put into MEMBER_KINEMATICS first. CVEL is cleared so that no current from an earlier
        // call stays in. After the loop the block, like the coefficients in MEMBER_STATE, belongs
        // to point 21.
        for (int k = 1; k <= 3; ++k) {
            mk.WVEL(k) = vel[o + static_cast<std::size_t>(k - 1)];
            mk.WACC(k) = acc[o + static_cast<std::size_t>(k - 1)];
            mk.CVEL(k) = 0.0f;
        }
        if (icur > 0) {
            // zw starts at the still water depth, so eta is the surface elevation above still
            // water at this point.
            float zw = WATER_DEPTH_STATE.DEPTH;
            WSUR84(xp, zw, IERR);
            const float eta = zw - WATER_DEPTH_STATE.DEPTH;
            std::array<float, 3> v{};
            CURRENT_VELOCITY_AT_POINT(eta, xp, icur, MEMBER_STATE.NOSTRETCH, v, IERR);
            std::array<float, 3> local{};
            // The current comes in global axes, while CVEL has to be in member axes like WVEL and
            // WACC.
            TRANSFORM_3D(v, std::span<const float, 9>(MEMBER_STATE.ROTM.v), local);
            for (int k = 1; k <= 3; ++k) mk.CVEL(k) = local[static_cast<std::size_t>(k - 1)];
        }
        int iscd = 0, iscm = 0;
        float diai = 0.0f, diad = 0.0f;
        CHYD84(xp, iscd, iscm, diai, diad, IERR);
        std::array<float, 3> fi{}, fd{};
        MORD84(diai, diad, fi, fd);
        for (int k = 1; k <= 3; ++k) {
            const std::size_t c = static_cast<std::size_t>(k - 1);
            sel.FORCE(i + 1, k) = fi[c] + fd[c] + (buoyancy_on ? bq[c] : 0.0f);
        }
    }
    AUTO_SEGMENTATION_COUNT(NSMAX, NSEG);
}

void AUTO_SEGMENTATION_COUNT(int NSMAX, int& NSEG) {
    LoadPointSelectionBlock& sel = LOAD_POINT_SELECTION;
    Samples fx{}, fz{};
    for (int i = 0; i < NP; ++i) {
        fx[static_cast<std::size_t>(i)] = sel.FORCE(i + 1, 1);
        fz[static_cast<std::size_t>(i)] = sel.FORCE(i + 1, 3);
    }
    const float TOL = MSEG_SETTINGS.FACTOR;
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = MSEG_SETTINGS.VALUE6_FLAG != 0 ? -1 : 0;
    if (ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE != 0) {
        Samples ax{}, az{};
        for (int i = 0; i < NP; ++i) {
            ax[static_cast<std::size_t>(i)] = std::abs(fx[static_cast<std::size_t>(i)]);
            az[static_cast<std::size_t>(i)] = std::abs(fz[static_cast<std::size_t>(i)]);
        }
        // The transverse component with the larger integral of absolute load decides; a tie goes
        // to x. The axial component of FORCE plays no part in the count.
        const bool use_z = trapezoid(az, 1, NP) > trapezoid(ax, 1, NP);
        std::vector<int> list;
        distribution_boundaries(use_z ? fz : fx, use_z ? az : ax, TOL, list);
        // Marks and boundaries of an earlier part are wiped first, since the new list may be
        // shorter.
        ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS.fill(-1);
        sel.BOUNDARIES.fill(0);
        sel.NBOUNDARIES = static_cast<int>(list.size());
        for (std::size_t b = 0; b < list.size(); ++b) {
            sel.BOUNDARIES(static_cast<long>(b + 1)) = list[b];
            ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(list[b]) = 1;
        }
        // The boundaries are the load points: their number fixes the count.
        NSEG = sel.NBOUNDARIES - 1;
        return;
    }
    float mx = 0.0f, mz = 0.0f;
    for (int i = 0; i < NP; ++i) {
        mx = std::max(mx, std::abs(fx[static_cast<std::size_t>(i)]));
        mz = std::max(mz, std::abs(fz[static_cast<std::size_t>(i)]));
    }
    // Here the component is chosen by its largest single value, unlike the integral used in
    // distribution mode.
    const int computed = uniform_count(mz > mx ? fz : fx, TOL);
    // With NSMAX = 8, a computed 12 becomes 8, and a computed 0, meaning no fitting count was
    // found, becomes 2.
    NSEG = computed > NSMAX ? NSMAX : std::max(2, computed);
}

}  // namespace tuvel
