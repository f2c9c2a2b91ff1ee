// Point queries of the grid-simulated sea: the cell and window of the look-up, trilinear (surface:
// bilinear) interpolation in the cell, linear in time, then structure and member axes.
#include "timesim/grid_point_kinematics.hpp"

#include <algorithm>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/grid_lookup.hpp"
#include "state/sea/grid_model.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

void outside_message(const char* edit, float x, float y, float z) {
    ADVANCE_LISTING_LINES(3);
    const std::string fmt = std::string("(/A/A,") + edit + ",A," + edit + ",A," + edit + "/A/A/)";
    fio::write(lu(), fmt, "     THE POINT ON THE STRUCTURE WITH COORDINATES:", "     X =", x, "   Y =", y, "   Z =", z,
               "     IS OUTSIDE THE GENERATED SIMULATION GRID.  ", "     PARAMETER RADMAX ON THE GRID CARD TOO SMALL");
}

// Value of channel ch at corner k (1..8) in half h (0: t0, 1: t1) of the window.
float corner_value(int h, int k, int ch) { return GRID_LOOKUP_STATE.WINDOW(56 * h + 7 * (k - 1) + ch + 1); }

}  // namespace

void ACCVEL(std::span<const float, 3> P, int& IERR) {
    const float d = GRID_TRANSFORM.DEPTH;
    float x = P[0];
    float y = P[1];
    float z = std::min(P[2], d);
    int search = 0;
    GRID_COORD_TRANSFORM(x, y, z, search);
    int status = 0;
    int ierr = 0;
    if (search == 0) {
        if (SEA_STEP_STATE.ISEG == 1) search = -1;   // the first point of a member refreshes the window
    } else {
        GRID_CELL_SEARCH(x, y, z, status);
        if (status < 0) ierr = -2;
    }
    if (ierr == 0) {
        SWITCH(MEMBER_STATE.TIME, search, status);
        if (status < 0) ierr = -1;
    }
    if (ierr < 0) {
        IERR = ierr;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM ACCVEL", "     ERROR FLAG = ", IERR);
        if (ierr == -2) outside_message("ES12.3", x, y, z);
        return;
    }

    const GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    const GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    const int i = s.LEVEL;
    const int j = i - 1;
    const float h = g.DLEX(i);
    const float xi = (x - s.XMIN) / h;
    const float eta = (y - s.YMIN) / h;
    const float zeta = (z - g.ZPOINT(i)) / (g.ZPOINT(j) - g.ZPOINT(i));
    // Plan weights of corners 1..4 in cell-record order: (x0, y0), (x0 + h, y0), (x0 + h, y0 + h),
    // (x0, y0 + h); the lower level by 1 - zeta, the upper by zeta.
    const float plan[4] = {(1.0f - xi) * (1.0f - eta), xi * (1.0f - eta), xi * eta, (1.0f - xi) * eta};
    float q[2][6] = {};
    for (int half = 0; half < 2; ++half)
        for (int k = 1; k <= 8; ++k) {
            const float w = plan[(k - 1) % 4] * (k <= 4 ? 1.0f - zeta : zeta);
            for (int ch = 1; ch <= 6; ++ch) q[half][ch - 1] += w * corner_value(half, k, ch);
        }
    const float r = (MEMBER_STATE.TIME - s.T0) / GRID_TRANSFORM.DELTAT;
    float v[6];
    for (int c = 0; c < 6; ++c) v[c] = q[0][c] + (q[1][c] - q[0][c]) * r;
    // Grid to structure axes, then to member axes.
    const Table1<float, 4>& R = MEMBER_STATE.ROT2;
    const float vel[3] = {R(1) * v[0] + R(3) * v[1], R(2) * v[0] + R(4) * v[1], v[2]};
    const float acc[3] = {R(1) * v[3] + R(3) * v[4], R(2) * v[3] + R(4) * v[4], v[5]};
    const Table2<float, 3, 3>& M = MEMBER_STATE.ROTM;
    for (int a = 1; a <= 3; ++a) {
        MEMBER_KINEMATICS.WVEL(a) = M(a, 1) * vel[0] + M(a, 2) * vel[1] + M(a, 3) * vel[2];
        MEMBER_KINEMATICS.WACC(a) = M(a, 1) * acc[0] + M(a, 2) * acc[1] + M(a, 3) * acc[2];
    }
}

void SURFEL(std::span<const float, 3> point, float& Z, int& status) {
    const float d = GRID_TRANSFORM.DEPTH;
    float x = point[0];
    float y = point[1];
    float z = d;
    int search = 0;
    status = 0;
    GRID_COORD_TRANSFORM(x, y, z, search);
    if (search != 0) {
        GRID_CELL_SEARCH(x, y, z, status);
        if (status < 0) status = -2;
    }
    if (status == 0) {
        SWITCH(MEMBER_STATE.TIME, search, status);
        if (status < 0) status = -1;
    }
    if (status < 0) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM SURFEL", "     ERROR FLAG = ", status);
        if (status == -2) outside_message("F12.3", point[0], point[1], point[2]);
        return;
    }
    const GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    const float D = GRID_SIMULATION_HEADER.DLEX(s.LEVEL);
    const float h = (x - s.XMIN) / D;
    const float sy = (y - s.YMIN) / D;
    // The surface elevations are those of the upper corners 5..8; (x0, y0 + D) is corner 8 and
    // (x0 + D, y0 + D) corner 7 of the cell record.
    const float w[4] = {(1.0f - h) * (1.0f - sy), h * (1.0f - sy), (1.0f - h) * sy, h * sy};
    const int corner[4] = {5, 6, 8, 7};
    float e[2] = {};
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 4; ++k) e[half] += w[k] * corner_value(half, corner[k], 0);
    Z = d + e[0] + (MEMBER_STATE.TIME - s.T0) * (e[1] - e[0]) / GRID_TRANSFORM.DELTAT;
}

}  // namespace tuvel
