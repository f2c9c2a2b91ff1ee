#pragma once
// Simulation area of the grid path: the sides of the simulation pentagon, the grid of lines and
// columns of a level with its node mask, and the numbering of a level's points.
#include "platform/table.hpp"
#include "state/sea/grid_model.hpp"

namespace tuvel {

// Grid of the level in work: node coordinates and the node mask (1 marked).
struct GridContourTablesBlock {
    Table1<float, GRID_MAX_COLUMNS> XCOORD{};
    Table1<float, GRID_MAX_LINES> YCOORD{};
    Table2<int, GRID_MAX_LINES, GRID_MAX_COLUMNS> INDARR{};
    int FLAG = 0;   // 0, or -3 / -4 when the last contour walk stopped
};

inline GridContourTablesBlock GRID_CONTOUR_TABLES;

// Slopes and intercepts of the five sides (side i from corner i to corner i + 1, side 5 back to
// corner 1), the corners of largest and smallest y, the corner of largest x among 2..5, the side
// chains. A side of slope outside [1e-6, 1e6] is reported; the corner indices are then 0.
void PENTA(const Table1<float, 5>& xc, const Table1<float, 5>& yc, Table1<float, 5>& RCOEFF, Table1<float, 5>& BCUTY,
           int& IYMAX, int& IYMIN, int& IXMAX, Table1<int, 5>& IUPLOW, int& ISTOP);
// Grid of one level of spacing G over the pentagon: XCOORD, YCOORD and the node mask of
// GRID_CONTOUR_TABLES, the numbers of lines and columns.
void CNTOUR(const Table1<float, 5>& RCOEFF, const Table1<float, 5>& BCUTY, const int& IYMAX, const int& IYMIN,
            const int& IXMAX, const float& G, const Table1<float, 5>& xc, const Table1<float, 5>& yc, const int& ISTOP,
            int& NLINE, int& NCOUL);
// Numbers the marked nodes of a level (every node between the first and last marked column of a
// line) after the points_before points of the higher levels: the level's point-reference table and
// the point coordinates of GRID_SIMULATION_HEADER; the level's points come back.
void GRID_TABLE_RESET(const float& ZPOINT, const int& level, const int& NLINE, const int& NCOUL, const int& points_before,
                      int& points);
// Grid of a lower level of spacing G: the surface pentagon interpolated to z between the pentagon
// scaled by scale_100 / 100 at the depth -depth_110 / 100 d and the surface one, its corner 1 moved
// to the node of the level above (XCOORD, YCOORD of GRID_CONTOUR_TABLES, nline_above x
// ncoul_above) nearest to it, then PENTA and CNTOUR: the level's mask, NLINE and NCOUL.
void PENLOW(const float& z, const Table1<float, 5>& xc, const Table1<float, 5>& yc, const float& depth_110,
            const float& scale_100, const float& depth, const float& G, const int& nline_above, const int& ncoul_above,
            Table1<float, 5>& RCOEFF, int& NLINE, int& NCOUL);

}  // namespace tuvel
