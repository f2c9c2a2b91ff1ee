// Look-up in the restored kinematics grid: coordinate transform and box test, cell search over the
// level tables and the cell table, and the two-step time window read from the final-format area.
#include "timesim/grid_lookup.hpp"

#include <span>

#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/grid_model.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

constexpr int CELL_STEP_WORDS = 56;   // 8 corners x 7 channels

// Corners 1..4 of the plan cell of (x, y) on level i: (m, h), (m, h + 1), (m - 1, h + 1), (m - 1, h)
// with m the lower-y line and h the left column; false when the walk finds no complete cell.
bool plan_cell(int i, float x, float y, int* corner) {
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    const int nline = g.NLINE(i);
    const int ncoul = g.NCOUL(i);
    if (nline < 2 || nline > GRID_MAX_LINES || ncoul < 2 || ncoul > GRID_MAX_COLUMNS) return false;
    const float d = g.DLEX(i);
    // x0: the first point down column 1; y0: the first point along the last line.
    int p = 0;
    for (int l = 1; l <= nline && p == 0; ++l) p = g.point_reference(i, l, 1);
    if (p < 1 || p > GRID_MAX_POINTS) return false;
    const float x0 = g.POINTX(p);
    p = 0;
    for (int c = 1; c <= ncoul && p == 0; ++c) p = g.point_reference(i, nline, c);
    if (p < 1 || p > GRID_MAX_POINTS) return false;
    const float y0 = g.POINTY(p);
    int k = 0;
    for (int kk = 1; kk <= nline; ++kk) {
        if (y < y0 + static_cast<float>(kk) * d) {
            k = kk;
            break;
        }
    }
    if (k == 0) return false;
    const int m = nline - k + 1;
    if (m < 2) return false;
    int h = 0;
    for (int hh = 1; hh <= ncoul; ++hh) {
        if (x < x0 + static_cast<float>(hh) * d) {
            h = hh;
            break;
        }
    }
    if (h == 0 || h + 1 > ncoul) return false;
    corner[0] = g.point_reference(i, m, h);
    corner[1] = g.point_reference(i, m, h + 1);
    corner[2] = g.point_reference(i, m - 1, h + 1);
    corner[3] = g.point_reference(i, m - 1, h);
    for (int c = 0; c < 4; ++c)
        if (corner[c] < 1 || corner[c] > GRID_MAX_POINTS) return false;
    return true;
}

// Reads step `step` (1..MPOINT + 1) of the current cell into half `half` (0, 1) of the window.
void read_step(int base, int step, int half) {
    int p = base + CELL_STEP_WORDS * (step - 1);
    MARD02(GRID_TRANSFORM.MDFILE, p, CELL_STEP_WORDS,
           std::span<float>(GRID_LOOKUP_STATE.WINDOW.data() + CELL_STEP_WORDS * half, CELL_STEP_WORDS));
}

}  // namespace

void GRID_LOOKUP_RESET() { GRID_LOOKUP_STATE = GridLookupStateBlock{}; }

void GRID_COORD_TRANSFORM(float& x, float& y, float& z, int& search) {
    const Table1<float, 4>& r = GRID_TRANSFORM.ROT1;   // column by column
    const float xs = r(1) * x + r(3) * y;
    const float ys = r(2) * x + r(4) * y;
    x = xs;
    y = ys;
    z -= GRID_TRANSFORM.DEPTH;
    GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    if (s.FIRST != 0) {
        s.FIRST = 0;
        search = -1;
        return;
    }
    const bool inside = s.ICELL > 0 && s.ZMIN <= z && z <= s.ZMAX && s.XMIN <= x && x <= s.XMAX &&
                        s.YMIN <= y && y <= s.YMAX;
    search = inside ? 0 : -1;
}

void GRID_CELL_SEARCH(const float& x, const float& y, const float& z, int& status) {
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    s.ICELL = 0;
    const int lev = g.LEV;
    const auto fail = [&] {
        s.ICELL = 0;
        s.LEVEL = 0;
        status = -1;
    };
    if (lev < 2 || lev > GRID_MAX_LEVELS) return fail();
    // The first level strictly below the point; a point on a level lies in the layer below it, a
    // point below the deepest level in the deepest layer.
    int i = lev;
    for (int l = 1; l <= lev; ++l) {
        if (g.ZPOINT(l) < z) {
            i = l;
            break;
        }
    }
    if (i < 2) i = 2;
    int corner[8] = {};
    if (!plan_cell(i, x, y, corner) || !plan_cell(i - 1, x, y, corner + 4)) return fail();
    const int ncel = g.NCEL;
    if (ncel < 0 || ncel > GRID_MAX_CELLS) {
        report_table_limit("NCEL", GRID_MAX_CELLS, ncel);
        return fail();
    }
    int found = 0;
    for (int c = 1; c <= ncel && found == 0; ++c) {
        bool same = true;
        for (int k = 0; k < 8 && same; ++k) same = g.CELLS(8L * (c - 1) + k + 1) == corner[k];
        if (same) found = c;
    }
    if (found == 0) return fail();
    s.ICELL = found;
    for (int k = 0; k < 8; ++k) s.CORNER(k + 1) = corner[k];
    s.LEVEL = i;
    s.XMIN = g.POINTX(corner[0]);
    s.XMAX = g.POINTX(corner[1]);
    s.YMIN = g.POINTY(corner[0]);
    s.YMAX = g.POINTY(corner[2]);
    s.ZMIN = g.ZPOINT(i);
    s.ZMAX = g.ZPOINT(i - 1);
}

void SWITCH(const float& t, const int& reload, int& status) {
    GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    const float dt = GRID_TRANSFORM.DELTAT;
    const int steps = GRID_TRANSFORM.MPOINT + 1;
    const auto end = [&] {
        if (status >= 0) return;
        ADVANCE_LISTING_LINES(3);
        fio::write(LISTING_CONTROL.LU, "(A/A,I5)", " *** ERROR RETURN FROM SWITCH", "     ERROR FLAG = ", status);
    };
    const bool full = reload != 0 || s.STEP == 0 || t < s.T0 || t > s.T1 + dt;
    const bool advance = !full && t > s.T1;
    if (!full && !advance) return end();
    if (s.ICELL < 1 || s.ICELL > GRID_MAX_CELLS || steps < 1 || !(dt > 0.0f)) {
        status = -1;
        return end();
    }
    const long base = static_cast<long>(GRID_SIMULATION_HEADER.header(22)) +
                      static_cast<long>(CELL_STEP_WORDS) * steps * (s.ICELL - 1);
    if (base < 1 || base + static_cast<long>(CELL_STEP_WORDS) * steps > 2147483647L) {
        status = -1;
        return end();
    }
    const int g = full ? static_cast<int>(t / dt + 1.0f) : s.STEP + 1;
    if (g < 1 || g > steps) {
        report_table_limit("GRID TIME STEP", steps, g);
        status = -1;
        return end();
    }
    s.STEP = g;
    s.T1 = static_cast<float>(g) * dt;
    s.T0 = s.T1 - dt;
    if (full) {
        read_step(static_cast<int>(base), g, 0);
    } else {
        for (int w = 1; w <= CELL_STEP_WORDS; ++w) s.WINDOW(w) = s.WINDOW(w + CELL_STEP_WORDS);
    }
    if (g + 1 <= steps) read_step(static_cast<int>(base), g + 1, 1);
    if (SAFE.IERR < 0) {
        status = -1;
        s.STEP = 0;   // nothing valid in the window: the next call reads again
    }
    end();
}

}  // namespace tuvel
