// Simulation area of the grid path: pentagon sides, the contour walk of a level's grid and the
// numbering of its points.
#include "timesim/grid_area.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/grid_simulation.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

// Upper bound on the steps of one walk, four times the number of grid nodes; a walk that has not
// ended by then is stopped with flag -3 instead of looping on.
constexpr int WALK_HOP_LIMIT = 4 * GRID_MAX_LINES * GRID_MAX_COLUMNS;

}  // namespace

// Describes the five sides as lines y = RCOEFF x + BCUTY and splits them into an upper and a lower
// chain, both running from corner 1 to the rightmost corner. CNTOUR walks along these chains.
void PENTA(const Table1<float, 5>& xc, const Table1<float, 5>& yc, Table1<float, 5>& RCOEFF, Table1<float, 5>& BCUTY,
           int& IYMAX, int& IYMIN, int& IXMAX, Table1<int, 5>& IUPLOW, int& ISTOP) {
    // The corner numbers stay 0 when a side is refused. CNTOUR takes such numbers as invalid and
    // returns flag -4, so a failure here is noticed there without a status argument.
    IYMAX = IYMIN = IXMAX = ISTOP = 0;
    for (long i = 1; i <= 5; ++i) {
        // Side i runs from corner i to the next one, and side 5 closes the pentagon back to corner
        // 1.
        const long j = i % 5 + 1;
        const float dx = xc(j) - xc(i);
        // An upright side gets an infinite slope, which the range check below refuses; its
        // intercept is set to 0 to keep infinity out of the table.
        const float a = dx != 0.0f ? (yc(j) - yc(i)) / dx : INFINITY;
        RCOEFF(i) = a;
        BCUTY(i) = std::isfinite(a) ? yc(i) - a * xc(i) : 0.0f;
    }
    for (long i = 1; i <= 5; ++i) {
        const float a = std::fabs(RCOEFF(i));
        // Written as a negated range so that a slope that is not a number, as from two equal
        // corners times an invalid coordinate, is refused too.
        if (!(a >= 1e-6f && a <= 1e6f)) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(A/A/A,A)", "INPUT-ERROR IN SUBROUTINE \"PENTA\"",
                       "AT LEAST TWO OF THE PENTAGON SIDES ARE ALMOST PARALELL",
                       "NOTE THAT NONE OF THE SIDES ARE ALLOWED TO HAVE", "SLOPES .GT. 10**6 OR .LT.10**-6");
            return;
        }
    }
    IYMAX = IYMIN = 1;
    for (int i = 1; i <= 5; ++i) {
        // With >= and <= the higher corner number wins when two corners are level.
        if (yc(i) >= yc(IYMAX)) IYMAX = i;
        if (yc(i) <= yc(IYMIN)) IYMIN = i;
    }
    // The search leaves out corner 1, the common start of both chains, so ISTOP lies between 1 and
    // 4 and each chain has at least one side.
    IXMAX = 2;
    for (int i = 2; i <= 5; ++i)
        if (xc(i) >= xc(IXMAX)) IXMAX = i;
    // With corner 4 rightmost, sides 1 to 3 form the upper chain and sides 4 and 5 the lower one.
    ISTOP = IXMAX - 1;
    for (int i = 1; i <= 5; ++i) IUPLOW(i) = i <= ISTOP ? 1 : 2;
}

// Marks in INDARR the grid nodes just outside the pentagon, or on it, by two walks from corner 1
// to the right, then closes the contour in the last column and sets the line and column
// coordinates. GRID_TABLE_RESET fills the area between the marks. The corners and ISTOP must come
// from PENTA for the same pentagon.
void CNTOUR(const Table1<float, 5>& RCOEFF, const Table1<float, 5>& BCUTY, const int& IYMAX, const int& IYMIN,
            const int& IXMAX, const float& G, const Table1<float, 5>& xc, const Table1<float, 5>& yc, const int& ISTOP,
            int& NLINE, int& NCOUL) {
    GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
    // The shared tables are cleared at once, so whatever is needed of the previous level must be
    // read before the call, as PENLOW does.
    t = GridContourTablesBlock{};
    NLINE = NCOUL = 0;
    const auto corner_ok = [](int c) { return c >= 1 && c <= 5; };
    if (!corner_ok(IYMAX) || !corner_ok(IYMIN) || !corner_ok(IXMAX) || ISTOP < 1 || ISTOP > 4 || !(G > 0.0f)) {
        t.FLAG = -4;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM CNTOUR", "     ERROR FLAG = ", t.FLAG);
        return;
    }
    const float x1 = xc(1), y1 = yc(1);
    const int L1 = RCOEFF(1) <= 0.0f ? 1 : static_cast<int>((yc(IYMAX) - y1) / G) + 2;
    const float K = y1 + static_cast<float>(L1 - 1) * G;
    // Column 1 lies on corner 1 and x grows with the column; lines count downward, so y falls as
    // the line number grows.
    const auto X = [&](int col) { return x1 + static_cast<float>(col - 1) * G; };
    const auto Y = [&](int l) { return K - static_cast<float>(l - 1) * G; };

    // Position of the walk, shared by reference with all the helpers below; the error listing
    // prints these values as they stand when the walk stops.
    int side = 0, line = 0, col = 0;
    // Returns false so that a caller can report the error and clear ok in one statement.
    const auto stop = [&](int flag) {
        t.FLAG = flag;
        ADVANCE_LISTING_LINES(10);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM CNTOUR", "     ERROR FLAG = ", flag);
        fio::write(lu(), "(A/A,I5,A,I5/A,I5,A,I5/A,I5)", "     SUBSCRIPT OUT OF RANGE:", "        JNDEX=", side, "   MNL  =",
                   GRID_MAX_LINES, "        INDEXL=", line, "   MNC  =", GRID_MAX_COLUMNS, "        ILINE=", col);
        fio::write(lu(), "(A,A/A,A/A,A/A,A)", "     NUMBER OF COLUMNS OR LINES IN SIMULATION GRID", " TOO LARGE. ",
                   "     PROBLEM MAY POSSIBLY BE SOLVED BY EITHER", " INCREACE THE CUTOFF PERIOD,",
                   "     REDUCE THE HORIZONTAL", " GRID SIZE OR INCREACE THE SPACE BETWEEN GRIDCELLS.",
                   "     IF THIS IS UNSATISFACTORY", " PLEASE CONTACT MAINTENACE DEPARTMENT.");
        return false;
    };
    // Must hold before a mark, because mark writes to the table without a check of its own.
    const auto in_range = [&] { return line >= 1 && line <= GRID_MAX_LINES && col >= 1 && col <= GRID_MAX_COLUMNS; };
    const auto mark = [&] { t.INDARR(line, col) = 1; };
    // After a mark the walk passes every side whose end corner lies left of the current column.
    // upper: sides run 1 upward (side s ends at corner s + 1); lower: 5 downward (side s ends at s).
    const auto pass_sides = [&](bool upper) {
        // A while loop, since one column step can pass more than one short side. Passing the last
        // side of a chain takes side beyond ISTOP (upper) or down to ISTOP (lower), which ends the
        // walk.
        while (upper ? side <= ISTOP : side >= ISTOP + 1) {
            const int end = upper ? side % 5 + 1 : side;
            if (!corner_ok(end)) return stop(-4);
            if (!(X(col) > xc(end))) break;
            side += upper ? 1 : -1;
        }
        return true;
    };

    if (L1 < 1 || L1 > GRID_MAX_LINES) {
        // Line and column are set only for the listing that stop writes.
        line = L1;
        col = 1;
        stop(-3);
        return;
    }
    t.INDARR(L1, 1) = 1;
    int upper_last = L1, lower_last = L1, last_col = 1;
    bool ok = true;

    // Upper walk: nodes on or above the sides of the first chain.
    side = 1;
    // The first step leaves corner 1 outward: one line up beside a rising side, one column right
    // above a falling one.
    line = RCOEFF(1) > 0.0f ? L1 - 1 : L1;
    col = RCOEFF(1) < 0.0f ? 2 : 1;
    if (!in_range()) ok = stop(-3);
    if (ok) {
        mark();
        ok = pass_sides(true);
    }
    for (int hops = 0; ok && side <= ISTOP; ++hops) {
        if (hops > WALK_HOP_LIMIT) {
            ok = stop(-3);
            break;
        }
        const float a = RCOEFF(side), b = BCUTY(side);
        // True for a node on or above the current side. It reads line and col by reference and so
        // follows each trial step below.
        const auto accept = [&] { return Y(line) - b - a * X(col) >= 0.0f; };
        if (a < 0.0f) {
            ++line;   // falling side: down while acceptable, else right and up
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
            // For the side y = -0.5 x and spacing 1, the step from (1, 0) down to (1, -1) falls
            // below the side, so the walk goes to (2, 0) and marks it; the next step down to (2,
            // -1) meets the side exactly and is accepted.
            while (!accept()) {
                ++col;
                --line;
                if (!in_range()) break;
            }
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
        } else {
            ++col;   // rising side: right while acceptable, else up and back left
            if (col > GRID_MAX_COLUMNS) {
                ok = stop(-3);
                break;
            }
            bool top = false;
            // For the side y = 0.5 x and spacing 1, the step from (2, 1) to (3, 1) ends below the
            // side, so the walk goes back left and up to (2, 2), which is accepted.
            while (!accept()) {
                --col;
                if (line - 1 < 1) {
                    line = 1;
                    top = true;
                    break;
                }
                --line;
            }
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
            // On the top line the walk can climb no further. The node is marked and the side left
            // explicitly, because pass_sides moves on only when the column is right of the corner
            // and the walk could otherwise repeat the same step.
            if (top) {
                mark();
                ++side;
                if (!(ok = pass_sides(true))) break;
                continue;
            }
        }
        mark();
        ok = pass_sides(true);
    }
    // Where the upper walk ended; the closing column below needs it after line and col have been
    // reused.
    upper_last = line;
    last_col = col;

    // Lower walk: nodes on or below the sides of the second chain, from corner 1 along side 5.
    if (ok) {
        side = 5;
        // Mirror of the upper start: one line down beside a falling side 5, otherwise one column
        // right.
        line = RCOEFF(5) < 0.0f ? L1 + 1 : L1;
        col = RCOEFF(5) < 0.0f ? 1 : 2;
        if (!in_range()) ok = stop(-3);
        if (ok) {
            mark();
            ok = pass_sides(false);
        }
    }
    for (int hops = 0; ok && side >= ISTOP + 1; ++hops) {
        if (hops > WALK_HOP_LIMIT) {
            ok = stop(-3);
            break;
        }
        const float a = RCOEFF(side), b = BCUTY(side);
        // The lower chain accepts nodes on or below the side, so its marks lie outside the
        // pentagon on the other edge.
        const auto accept = [&] { return Y(line) - b - a * X(col) <= 0.0f; };
        if (a >= 0.0f) {
            --line;   // rising side: up while acceptable, else right and down
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
            // The steps mirror those of a falling upper side: a node above the side sends the walk
            // right and down until it is on or below it.
            while (!accept()) {
                ++col;
                ++line;
                if (!in_range()) break;
            }
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
        } else {
            ++col;   // falling side: right while acceptable, else down and back left
            if (col > GRID_MAX_COLUMNS) {
                ok = stop(-3);
                break;
            }
            while (!accept()) {
                --col;
                ++line;
                // Leaves the loop before accept is tried on a line outside the table; the range
                // check after it reports the error.
                if (line > GRID_MAX_LINES) break;
            }
            if (!in_range()) {
                ok = stop(-3);
                break;
            }
        }
        mark();
        ok = pass_sides(false);
    }
    lower_last = line;
    if (ok) {
        // Close the contour in the last column reached.
        last_col = std::max(last_col, col);
        // The two walks may end on different lines, so all nodes between them are marked in the
        // last column reached by either.
        for (int l = std::min(upper_last, lower_last); l <= std::max(upper_last, lower_last); ++l)
            if (l >= 1 && l <= GRID_MAX_LINES && last_col <= GRID_MAX_COLUMNS) t.INDARR(l, last_col) = 1;
    }

    // Lines and columns of the level.
    const int a = IYMAX == 1 ? -1 : static_cast<int>((yc(IYMAX) - y1) / G);
    // The -1 for a corner 1 that is itself lowest or highest cancels the extra line on that side.
    const int bb = IYMIN == 1 ? -1 : static_cast<int>((y1 - yc(IYMIN)) / G);
    NLINE = std::min(a + bb + 3, GRID_MAX_LINES);
    NCOUL = std::min(static_cast<int>((xc(IXMAX) - x1) / G) + 2, GRID_MAX_COLUMNS);
    // The coordinates are filled in even when a walk was stopped; FLAG tells such a grid from a
    // complete one.
    for (int l = 1; l <= NLINE; ++l) t.YCOORD(l) = Y(l);
    for (int c = 1; c <= NCOUL; ++c) t.XCOORD(c) = X(c);
}

// Gives the nodes of one level their point numbers and coordinates from the contour that CNTOUR
// left in the shared tables. Numbers go on from points_before, line by line, so each level owns
// one unbroken range; CELNUM relies on that when it searches the level above.
void GRID_TABLE_RESET(const float& ZPOINT, const int& level, const int& NLINE, const int& NCOUL, const int& points_before,
                      int& points) {
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    const GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
    points = 0;
    if (level < 1 || level > GRID_MAX_LEVELS) return report_table_limit("GRID LEVEL", GRID_MAX_LEVELS, level);
    // The whole table of the level is cleared, not just the lines in use, so that no number of an
    // earlier, larger grid remains.
    for (int l = 1; l <= GRID_MAX_LINES; ++l)
        for (int c = 1; c <= GRID_MAX_COLUMNS; ++c) g.point_reference(level, l, c) = 0;
    const int nline = std::min(NLINE, GRID_MAX_LINES);
    const int ncoul = std::min(NCOUL, GRID_MAX_COLUMNS);
    for (int l = 1; l <= nline; ++l) {
        int first = 0, last = 0;
        for (int c = 1; c <= ncoul; ++c) {
            if (t.INDARR(l, c) == 0) continue;
            if (first == 0) first = c;
            last = c;
        }
        if (first == 0) continue;
        // Every node from the first to the last marked column becomes a point: marks in columns 2
        // and 5 alone give points in 2, 3, 4 and 5.
        for (int c = first; c <= last; ++c) {
            const int p = points_before + points + 1;
            // The numbering stops at the limit; points then holds the count reached, and the
            // points already entered keep their numbers.
            if (p > GRID_MAX_POINTS) return report_table_limit("NTOT", GRID_MAX_POINTS, p);
            ++points;
            g.point_reference(level, l, c) = p;
            g.POINTX(p) = t.XCOORD(c);
            g.POINTY(p) = t.YCOORD(l);
            g.POINTZ(p) = ZPOINT;
        }
    }
}

// Builds the grid of a deeper level. On entry the shared contour tables must still hold the level
// above, whose node coordinates are read before CNTOUR overwrites them with the new level.
void PENLOW(const float& z, const Table1<float, 5>& xc, const Table1<float, 5>& yc, const float& depth_110,
            const float& scale_100, const float& depth, const float& G, const int& nline_above, const int& ncoul_above,
            Table1<float, 5>& RCOEFF, int& NLINE, int& NCOUL) {
    GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
    const bool print = LISTING_CONTROL.PRINT_LEVEL >= 2;
    // 1. The level's pentagon, interpolated in z between the surface and the scaled deep pentagon.
    const float bottom = -depth_110 / 100.0f * depth;
    // Share of the way down to the deep pentagon, 0 at the surface; a depth of zero counts as the
    // surface instead of dividing by 0.
    const float part = bottom != 0.0f ? z / bottom : 0.0f;
    // With depth_110 = 50, a depth of 200 and z = -50 the share is 0.5; scale_100 = 60 then gives
    // 1 + (0.6 - 1) * 0.5 = 0.8. The corners shrink towards the coordinate origin.
    const float scale = 1.0f + (scale_100 / 100.0f - 1.0f) * part;
    Table1<float, 5> xl{}, yl{};
    for (long i = 1; i <= 5; ++i) {
        xl(i) = xc(i) * scale;
        yl(i) = yc(i) * scale;
    }
    // 2. Corner 1 onto the node of the level above: the last column not right of it, the nearest line.
    const int ncoul = std::min(std::max(ncoul_above, 0), GRID_MAX_COLUMNS);
    const int nline = std::min(std::max(nline_above, 0), GRID_MAX_LINES);
    // 0 means that no node was found; corner 1 then keeps its interpolated coordinate.
    int column = 0, line = 0;
    for (int c = 1; c <= ncoul; ++c)
        if (t.XCOORD(c) <= xl(1)) column = c;
    float nearest = INFINITY;
    for (int l = 1; l <= nline; ++l) {
        // Strictly smaller, so of two equally near lines the upper one is kept.
        const float gap = std::fabs(t.YCOORD(l) - yl(1));
        if (gap < nearest) {
            nearest = gap;
            line = l;
        }
    }
    if (print) {
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(A,5E11.3)", " PENLOW XCUT  :", std::span<const float>(xl.data(), 5));
        fio::write(lu(), "(A,5E11.3)", " PENLOW YCUT  :", std::span<const float>(yl.data(), 5));
        fio::write(lu(), "(A,I5,A,I5)", " PENLOW JNDEX =", column, " LINE  =", line);
    }
    // CNTOUR puts column 1 and line L1 on corner 1. Moving that corner onto a node above lets the
    // nodes of both levels coincide in plan when G is the same, and CELNUM finds cells only
    // between coinciding nodes.
    if (column > 0) xl(1) = t.XCOORD(column);
    if (line > 0) yl(1) = t.YCOORD(line);
    // 3. Sides and grid of the level.
    int IYMAX = 0, IYMIN = 0, IXMAX = 0, ISTOP = 0;
    Table1<float, 5> BCUTY{};
    Table1<int, 5> IUPLOW{};
    // An error of PENTA needs no test here: its zeros make CNTOUR return at once with NLINE =
    // NCOUL = 0, and the listing loops below print no rows.
    PENTA(xl, yl, RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, IUPLOW, ISTOP);
    CNTOUR(RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, G, xl, yl, ISTOP, NLINE, NCOUL);
    if (print) {
        for (int l = 1; l <= NLINE; ++l) {
            Table1<int, GRID_MAX_COLUMNS> row{};
            for (int c = 1; c <= NCOUL; ++c) row(c) = t.INDARR(l, c);
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,15I3)", " PENLOW INDARR:", std::span<const int>(row.data(), static_cast<std::size_t>(NCOUL)));
        }
        ADVANCE_LISTING_LINES(2 * ((GRID_MAX_COLUMNS + 9) / 10));
        fio::write(lu(), "(A,10E11.3:/(15X,10E11.3))", " PENLOW XCOORD:",
                   std::span<const float>(t.XCOORD.data(), static_cast<std::size_t>(NCOUL)));
        fio::write(lu(), "(A,10E11.3:/(15X,10E11.3))", " PENLOW YCOORD:",
                   std::span<const float>(t.YCOORD.data(), static_cast<std::size_t>(NLINE)));
    }
}

// Reads the level grids and point coordinates back from the file, joins nodes of neighbouring
// levels into eight-cornered cells and writes the cell table with its pointer and count. The
// levels must already be stored, with their points numbered in level order.
void CELNUM(const int& mdfile, int& status) {
    status = 0;
    const auto fail = [&] {
        status = -1;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM CELNUM", "     ERROR FLAG = ", status);
    };
    // Counts read from the file pass through here before they serve as loop limits or indices; a
    // negative value is refused like one that is too large.
    const auto bounded = [&](const char* table, int limit, int value) {
        if (value >= 0 && value <= limit) return true;
        report_table_limit(table, limit, value);
        return false;
    };
    // 1. Header, level tables, point-reference tables and point coordinates.
    Table1<int, 24> h{};
    Table1<int, GRID_MAX_LEVELS> NPOREF{}, NPOLEV{}, NLINE{}, NCOUL{};
    int p = 110;
    MARI02(mdfile, p, 24, std::span<int>(h.data(), 24));
    p = 100;
    MARI02(mdfile, p, GRID_MAX_LEVELS, std::span<int>(NPOREF.data(), GRID_MAX_LEVELS));
    if (SAFE.IERR < 0) return fail();
    const int LEV = h(1), NTOT = h(24);
    if (!bounded("LEV", GRID_MAX_LEVELS, LEV) || !bounded("NTOT", GRID_MAX_POINTS, NTOT)) return fail();
    // Header words 16 to 20 are themselves positions in the file: points per level, lines,
    // columns, and the x and y coordinates.
    p = h(16);
    MARI02(mdfile, p, GRID_MAX_LEVELS, std::span<int>(NPOLEV.data(), GRID_MAX_LEVELS));
    p = h(17);
    MARI02(mdfile, p, GRID_MAX_LEVELS, std::span<int>(NLINE.data(), GRID_MAX_LEVELS));
    p = h(18);
    MARI02(mdfile, p, GRID_MAX_LEVELS, std::span<int>(NCOUL.data(), GRID_MAX_LEVELS));
    if (SAFE.IERR < 0) return fail();
    // Point numbers of level i, line l, column c (0: none).
    std::vector<int> ref(static_cast<std::size_t>(GRID_MAX_LEVELS * GRID_MAX_LINES * GRID_MAX_COLUMNS), 0);
    const auto at = [&](int i, int l, int c) -> int& {
        // The column runs fastest, so one grid line is contiguous and can be read straight into
        // the table from its first column.
        return ref[static_cast<std::size_t>(((i - 1) * GRID_MAX_LINES + (l - 1)) * GRID_MAX_COLUMNS + (c - 1))];
    };
    for (int i = 1; i <= LEV; ++i) {
        if (!bounded("NLINE", GRID_MAX_LINES, NLINE(i)) || !bounded("NCOUL", GRID_MAX_COLUMNS, NCOUL(i)) ||
            !bounded("NPOLEV", GRID_MAX_POINTS, NPOLEV(i)))
            return fail();
        p = NPOREF(i);
        for (int l = 1; l <= NLINE(i) && NCOUL(i) > 0; ++l) {
            MARI02(mdfile, p, NCOUL(i), std::span<int>(&at(i, l, 1), static_cast<std::size_t>(NCOUL(i))));
            if (SAFE.IERR < 0) return fail();
            // Each number later indexes the coordinates, so it must lie between 0 and NTOT.
            for (int c = 1; c <= NCOUL(i); ++c)
                if (!bounded("NTOT", NTOT, at(i, l, c))) return fail();
        }
    }
    // One element more than there are points, so that point numbers starting at 1 index directly;
    // element 0 is never filled from the file.
    std::vector<float> x(static_cast<std::size_t>(NTOT) + 1), y(x.size());
    p = h(19);
    MARD02(mdfile, p, NTOT, std::span<float>(x).subspan(1));
    p = h(20);
    MARD02(mdfile, p, NTOT, std::span<float>(y).subspan(1));
    if (SAFE.IERR < 0) return fail();
    // 2. Cells between each level and the level above.
    std::vector<int> cells;
    int first_above = 1;   // first point of level F - 1
    for (int F = 2; F <= LEV; ++F) {
        const int last_above = first_above + NPOLEV(F - 1) - 1;
        for (int k = 2; k <= NLINE(F); ++k)
            for (int j = 1; j + 1 <= NCOUL(F); ++j) {
                // The corners go round the cell in one direction, and the upper four below are
                // found in the same order, so corner q of one face lies over corner q of the
                // other.
                const int lower[4] = {at(F, k, j), at(F, k, j + 1), at(F, k - 1, j + 1), at(F, k - 1, j)};
                if (lower[0] == 0 || lower[1] == 0 || lower[2] == 0 || lower[3] == 0) continue;
                int upper[4] = {0, 0, 0, 0};
                for (int q = 0; q < 4; ++q) {
                    const auto u = static_cast<std::size_t>(lower[q]);
                    for (int m = first_above; m <= last_above && m <= NTOT; ++m) {
                        const auto v = static_cast<std::size_t>(m);
                        // Nodes match when x and y both agree within 0.01; the lines and columns
                        // of two levels may be numbered differently, so equal indices would not
                        // do.
                        if (std::fabs(x[v] - x[u]) < 0.01f && std::fabs(y[v] - y[u]) < 0.01f) upper[q] = m;
                    }
                }
                // A cell needs all four nodes above as well, so squares reaching beyond the level
                // above are left out.
                if (upper[0] == 0 || upper[1] == 0 || upper[2] == 0 || upper[3] == 0) continue;
                if (static_cast<int>(cells.size()) / 8 + 1 > GRID_MAX_CELLS) {
                    report_table_limit("NCEL", GRID_MAX_CELLS, static_cast<int>(cells.size()) / 8 + 1);
                    return fail();
                }
                cells.insert(cells.end(), lower, lower + 4);
                cells.insert(cells.end(), upper, upper + 4);
            }
        // The next level searches the points of the one just handled, which start right after the
        // range used here; this also holds when no cell was found.
        first_above = last_above + 1;
    }
    const int NCEL = static_cast<int>(cells.size()) / 8;
    // 3. The cell table and its pointer and count at header words 24 and 25.
    int file = mdfile;
    int table = 0;
    // Without cells no space is reserved, and the pointer and count are both written as 0.
    if (NCEL > 0) {
        table = IAMD03(file, 8 * NCEL);
        if (SAFE.IERR < 0) return fail();
        p = table;
        MAWI02(mdfile, p, 8 * NCEL, cells);
    }
    const int words[2] = {table, NCEL};
    // The header was read from 110 on with 24 values, so 134 is the first position after them.
    p = 134;
    MAWI02(mdfile, p, 2, words);
    if (SAFE.IERR < 0) return fail();
    // 4. Listing.
    if (LISTING_CONTROL.PRINT_LEVEL >= 2) {
        // One line for each cell, plus the heading and the count.
        ADVANCE_LISTING_LINES(NCEL + 2);
        fio::write(lu(), "(A)", " CELNUM NUMCEL:");
        for (int c = 0; c < NCEL; ++c)
            fio::write(lu(), "(15X,8I6)", std::span<const int>(cells).subspan(static_cast<std::size_t>(8 * c), 8));
        fio::write(lu(), "(A,I6)", " CELNUM NCEL  =", NCEL);
    }
}

}  // namespace tuvel
