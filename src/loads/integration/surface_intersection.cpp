// Cutting the member in work at the water surface by bisection along the member.
#include "loads/integration/surface_intersection.hpp"

#include <array>
#include <cmath>
#include <string>

#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/member/member_state.hpp"
#include "timesim/grid_point_kinematics.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

namespace {

constexpr int ITERATION_LIMIT = 30;
constexpr float TOLERANCE = 1.0e-4f;

using Point = std::array<float, 3>;

int lu() { return LISTING_CONTROL.LU; }

// The leading slash in the format writes a blank line, hence the two lines counted.
void empty_and(const std::string& text) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(/A)", text);
}

void write_ends(const char* title) {
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A)", title);
    fio::write(lu(), "(A,3G10.4,A,3G10.4)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3), " XP2: ", mk.XP2(1),
               mk.XP2(2), mk.XP2(3));
}

void write_output(int NOTEXP) {
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    fio::write(lu(), "(A,3G10.4,A,3G10.4,A,G10.4,A,G10.4,A,I3)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3),
               " XP2: ", mk.XP2(1), mk.XP2(2), mk.XP2(3), " DIST1=", MEMBER_STATE.DIST1, " DIST2=",
               MEMBER_STATE.DIST2, " NOTEXP=", NOTEXP);
}

// Prints the flag but does not set it. Callers put the value into their own IERR first, so the
// listing and the returned flag agree.
void error_return(const std::string& routine, int IERR) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM " + routine, "     ERROR FLAG = ", IERR);
}

// External number of the member in work, for the messages; 0 when the member index is outside
// the member table.
int external_member_number() {
    const int ibelm = MEMBER_STATE.IBELM;
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    if (ibelm < 1 || ibelm > membex.rows) {
        runtime::write_limit_error("MEMBEX", static_cast<int>(membex.rows), ibelm);
        return 0;
    }
    return membex(ibelm);
}

Point end_point(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

float distance(const Point& a, const Point& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// What the two routines share once the crossing is known to exist.
struct Crossing {
    Point P{};
    float DIFF = 0.0f;
    bool converged = true;
};

// Bisection from XP1 towards the crossing: P = P + s D / 2^ITER, DIFF = (ZW(P) - P.z) / L.
// surface(P, ZW) returns false on a failed query.
template <class Surface>
bool bisect(int wet_end, Surface surface, Crossing& c) {
    // The ends are copied here and the state is left alone, so a query that fails half-way leaves
    // the member as it was.
    const Point X1 = end_point(MEMBER_KINEMATICS.XP1);
    const Point X2 = end_point(MEMBER_KINEMATICS.XP2);
    const Point D{X2[0] - X1[0], X2[1] - X1[1], X2[2] - X1[2]};
    const float L = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
    c.P = X1;
    float sign = 1.0f;
    float step = 1.0f;
    c.converged = false;
    // Each step is half of the one before and its direction comes from the last point. With end 1
    // wet and the crossing at 0.7 of the length, P goes to 0.5, 0.75, 0.625, 0.6875 and so on.
    for (int ITER = 1; ITER <= ITERATION_LIMIT; ++ITER) {
        step *= 0.5f;
        for (int k = 0; k < 3; ++k) c.P[k] += sign * D[k] * step;
        float ZW = 0.0f;
        if (!surface(c.P, ZW)) return false;
        // Dividing by the length makes the tolerance relative: on a part 50 long, 1.0e-4 accepts a
        // vertical gap of 0.005. A positive DIFF means that P is under the surface.
        c.DIFF = (ZW - c.P[2]) / L;
        if (LISTING_CONTROL.PRINT_LEVEL >= 9) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,I3,A,3G10.4,A,G10.4)", "    ITER=", ITER, " P: ", c.P[0], c.P[1], c.P[2], " DIFF=",
                       c.DIFF);
        }
        if (std::abs(c.DIFF) <= TOLERANCE) {
            c.converged = true;
            break;
        }
        // P at or above the surface has to go back towards the wet end, P below it on towards the
        // dry end. Steps are measured along D, from end 1 to end 2, so the sign flips when end 2
        // is the wet one.
        if (c.DIFF <= 0.0f)
            sign = wet_end == 1 ? -1.0f : 1.0f;
        else
            sign = wet_end == 1 ? 1.0f : -1.0f;
    }
    // True means that every query worked, not that the crossing was found; callers must look at
    // converged as well.
    return true;
}

// Straight cut at the level ZWP1 between the two ends.
Point straight_cut(float ZWP1) {
    const Point X1 = end_point(MEMBER_KINEMATICS.XP1);
    const Point X2 = end_point(MEMBER_KINEMATICS.XP2);
    // Ends at z 10 and 30 with the level at 15 give f = 0.25. The divisor is not zero for a
    // crossing member under one flat level, because its ends then lie on opposite sides of that
    // level. The returned z is the level itself, free of rounding.
    const float f = (ZWP1 - X1[2]) / (X2[2] - X1[2]);
    return {X1[0] + (X2[0] - X1[0]) * f, X1[1] + (X2[1] - X1[1]) * f, ZWP1};
}

// Moves the dry end onto P and records the length cut off there.
void cut_at(int wet_end, const Point& P) {
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MemberStateBlock& ms = MEMBER_STATE;
    Table1<float, 3>& moved = wet_end == 1 ? mk.XP2 : mk.XP1;
    // The length has to be taken before the loop below overwrites the dry end, or it would come
    // out as zero.
    const float cut = distance(P, end_point(moved));
    for (int k = 1; k <= 3; ++k) moved(k) = P[static_cast<std::size_t>(k - 1)];
    (wet_end == 1 ? ms.DIST2 : ms.DIST1) = cut;
    ms.EXPOSED_LENGTH -= cut;
}

void internal_levels(const std::string& routine, float ZWP1, float ZWP2) {
    if (LISTING_CONTROL.PRINT_LEVEL < 9) return;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A)", "    INTERNAL PARAMETERS " + routine + ":");
    fio::write(lu(), "(A,G10.4,A,G10.4)", "    ZWP1=", ZWP1, " ZWP2=", ZWP2);
}

void leave(const std::string& routine, int NOTEXP) {
    if (LISTING_CONTROL.PRINT_LEVEL >= 8) write_output(NOTEXP);
    if (LISTING_CONTROL.PRINT_LEVEL >= 6) empty_and(" LEAVING SUBROUTINE " + routine);
}

void enter(const std::string& routine) {
    if (LISTING_CONTROL.PRINT_LEVEL >= 6) empty_and(" ENTERING SUBROUTINE " + routine);
    if (LISTING_CONTROL.PRINT_LEVEL >= 7) write_ends("    WITH COMMON INPUT PARAMETERS:");
}

// Exposure of the member from the surface levels above its ends: 1 wholly at or above the
// surface, -1 wholly at or below it (an end exactly at the surface follows the other end), 0
// crossing, with the wet end (1 or 2).
int exposure(float ZWP1, float ZWP2, int& wet_end) {
    const float z1 = MEMBER_KINEMATICS.XP1(3), z2 = MEMBER_KINEMATICS.XP2(3);
    wet_end = 0;
    // This test comes first, so a member with both ends exactly at the surface counts as dry,
    // although it would pass the next test too.
    if (z1 >= ZWP1 && z2 >= ZWP2) return 1;
    if (ZWP1 >= z1 && ZWP2 >= z2) return -1;
    // Past both tests, one end is strictly below its level and the other strictly above, so
    // looking at end 1 is enough to name the wet end.
    wet_end = ZWP1 > z1 ? 1 : 2;
    return 0;
}

// A surface query of the routine: false, with IERR -1 and the error-return lines, on a failure.
template <class Query>
auto checked_query(const std::string& routine, int& IERR, Query query) {
    // The closure holds routine and IERR by reference and must not outlive the calling routine.
    // IERR is written on failure alone, so a good query does not clear an earlier value; positive
    // flags from the query count as success.
    return [&routine, &IERR, query](const Point& p, float& zw) {
        int e = 0;
        query(p, zw, e);
        if (e >= 0) return true;
        IERR = -1;
        error_return(routine, IERR);
        return false;
    };
}

}  // namespace

// Takes the surface level over both ends, settles the dry and wet cases from these, and searches
// for the crossing only when the ends disagree. Each failed query returns at once, without the
// closing trace.
void WINT84(int MODE, int& NOTEXP, int& IERR) {
    const std::string routine = "WINT84";
    NOTEXP = 0;
    enter(routine);
    const auto surface = checked_query(routine, IERR, [](const Point& p, float& zw, int& e) { WSUR84(p, zw, e); });

    // With MODE -1 these depths stand as the levels at both ends and the wave is not queried at
    // all.
    float ZWP1 = WATER_DEPTH_STATE.DEPTH, ZWP2 = WATER_DEPTH_STATE.DEPTH;
    if (MODE != -1) {
        if (!surface(end_point(MEMBER_KINEMATICS.XP1), ZWP1)) return;
        if (!surface(end_point(MEMBER_KINEMATICS.XP2), ZWP2)) return;
    }
    internal_levels(routine, ZWP1, ZWP2);

    int wet_end = 0;
    const int state = exposure(ZWP1, ZWP2, wet_end);
    if (state != 0) {
        NOTEXP = state == 1 ? 1 : 0;
        SEA_STEP_STATE.IMDRY = state;
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = state == 1 ? 0 : -1;
        leave(routine, NOTEXP);
        return;
    }
    // Set before the search, so these flags already describe the crossing when a query fails
    // inside the bisection, while the end points are still the old ones.
    MEMBER_END_WET(1) = wet_end == 1 ? -1 : 0;
    MEMBER_END_WET(2) = wet_end == 2 ? -1 : 0;

    Crossing c;
    // Without wave height the surface is level, so one division gives the cut and no iteration is
    // needed. The level found over end 1 then serves for the whole member.
    if (MEMBER_STATE.H <= 0.0f || MODE == -1) {
        c.P = straight_cut(ZWP1);
    } else {
        if (!bisect(wet_end, surface, c)) return;
        // A search that ran out of steps is reported, but its last point is still used for the cut
        // below and IERR is not set.
        if (!c.converged) {
            ADVANCE_LISTING_LINES(4);
            fio::write(lu(), "(A/2A/A,I6,A,G10.4,A,3G10.4/)", " *** WARNING FROM WINT84",
                       "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING", " WAVE/MEMBER INTERSECTION",
                       "     MEMBER NO", external_member_number(), " DIFF=", c.DIFF, " P: ", c.P[0], c.P[1], c.P[2]);
        }
    }
    cut_at(wet_end, c.P);
    leave(routine, NOTEXP);
}

// Follows the same path as WINT84 but has no still-water mode: both end levels come from SURFEL. A
// caller that needs the wet-end flags or IMDRY has to get them elsewhere.
void SURINT(int& NOTEXP, int& IERR) {
    const std::string routine = "SURINT";
    NOTEXP = 0;
    enter(routine);
    const auto surface = checked_query(routine, IERR, [](const Point& p, float& zw, int& e) { SURFEL(p, zw, e); });

    float ZWP1 = 0.0f, ZWP2 = 0.0f;
    if (!surface(end_point(MEMBER_KINEMATICS.XP1), ZWP1)) return;
    if (!surface(end_point(MEMBER_KINEMATICS.XP2), ZWP2)) return;
    internal_levels(routine, ZWP1, ZWP2);

    int wet_end = 0;
    const int state = exposure(ZWP1, ZWP2, wet_end);
    if (state != 0) {
        NOTEXP = state == 1 ? 1 : 0;
        leave(routine, NOTEXP);
        return;
    }

    Crossing c;
    // A first spectrum without wave height is taken as a calm sea, where the straight cut at the
    // end-1 level replaces the search.
    if (IRREGULAR_SEA_DATA.SPECTRUM(1).HS <= 0.0f) {
        c.P = straight_cut(ZWP1);
    } else {
        if (!bisect(wet_end, surface, c)) return;
        if (!c.converged) {
            // Returning ahead of cut_at is what keeps the end points, DIST1, DIST2 and
            // EXPOSED_LENGTH as they were.
            IERR = -2;
            error_return(routine, IERR);
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(A,I6/A,G10.4,A,3G10.4)", "     CONVERGENCE NOT ACHIVED, MEMBER NO",
                       external_member_number(), "     DIFF=", c.DIFF, " P: ", c.P[0], c.P[1], c.P[2]);
            return;
        }
    }
    cut_at(wet_end, c.P);
    leave(routine, NOTEXP);
}

}  // namespace tuvel
