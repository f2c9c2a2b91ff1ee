#pragma once
// Grid model of the grid path of a time simulation as restored from the grid kinematics file, the
// rotation and time step of the grid look-ups, and the table state of the own radix-2 FFT.
#include <cstddef>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int GRID_MAX_LEVELS = 10;     // horizontal grid levels
inline constexpr int GRID_MAX_LINES = 15;      // grid lines of a level
inline constexpr int GRID_MAX_COLUMNS = 15;    // grid columns of a level
inline constexpr int GRID_MAX_CELLS = 1960;    // cells of the grid
inline constexpr int GRID_MAX_POINTS = 2250;   // grid points of all levels

struct GridSimulationHeaderBlock {
    Table1<int, GRID_MAX_LEVELS> NPOREF{};     // file pointer of each level's point-reference table
    // Grid file header, words 0..25 at entries 1..26: 0 LEV, 1 NORAN, 2 MPOINT, 3 IPSTA1, 4 IPSTA2,
    // 9-11 pointers of ZPOINT, DLEX, LREM, 15-17 of NPOLEV, NLINE, NCOUL, 18-20 of POINTX, POINTY,
    // POINTZ, 22 the kinematics area, 23 NTOT, 24 the cell table, 25 NCEL.
    Table1<int, 26> GRID_FILE_HEADER{};
    // Per level.
    Table1<int, GRID_MAX_LEVELS> NLINE{};      // grid lines
    Table1<int, GRID_MAX_LEVELS> NCOUL{};      // grid columns
    Table1<float, GRID_MAX_LEVELS> ZPOINT{};   // z below the still-water level (0 for level 1)
    Table1<float, GRID_MAX_LEVELS> DLEX{};     // horizontal grid spacing
    Table1<int, GRID_MAX_LEVELS> NPOLEV{};     // grid points
    Table1<int, GRID_MAX_LEVELS> LREM{};       // per-level integers (0)
    int LEV = 0;                               // copy of LEV
    int NCEL = 0;                              // copy of NCEL
    // Grid point number at each node, level index fastest, then line, then column.
    Table1<int, GRID_MAX_LEVELS * GRID_MAX_LINES * GRID_MAX_COLUMNS> POINT_REFERENCE{};
    Table1<int, 8 * GRID_MAX_CELLS> CELLS{};   // 8 point numbers per cell
    Table1<float, GRID_MAX_POINTS> POINTX{};
    Table1<float, GRID_MAX_POINTS> POINTY{};
    Table1<float, GRID_MAX_POINTS> POINTZ{};

    // Table state of the own radix-2 FFT.
    int FFT_M = -1;               // exponent m of the transform (-1: tables not made)
    int FFT_N4 = 0;               // 2^(m - 2)
    int FFT_N2 = 0;               // 2 N4
    int FFT_N = 0;                // 4 N4
    float FFT_RSQRTN = 0.0f;      // 1/sqrt(N)
    float FFT_ANGLE = 0.0f;       // angle step pi/N2
    float FFT_SQRT2 = 0.0f;       // sqrt(2)

    // Header word w (0..25).
    int header(long w) const { return GRID_FILE_HEADER(w + 1); }
    // Point reference of level i, line l, column c.
    int& point_reference(long i, long l, long c) {
        if (i < 1 || i > GRID_MAX_LEVELS) table_index_fault("POINT_REFERENCE level", i, GRID_MAX_LEVELS);
        if (l < 1 || l > GRID_MAX_LINES) table_index_fault("POINT_REFERENCE line", l, GRID_MAX_LINES);
        if (c < 1 || c > GRID_MAX_COLUMNS) table_index_fault("POINT_REFERENCE column", c, GRID_MAX_COLUMNS);
        return POINT_REFERENCE(i + GRID_MAX_LEVELS * ((l - 1) + GRID_MAX_LINES * (c - 1)));
    }
};

inline GridSimulationHeaderBlock GRID_SIMULATION_HEADER;

// Rotation between the structure axes and the simulation axes of the grid look-ups, with the depth,
// the grid file and its time axis.
struct GridTransformBlock {
    Table1<float, 4> ROT1{};    // global to wave axes (cos, -sin, sin, cos), column by column
    Table1<float, 4> ROT2{};    // its transpose (cos, sin, -sin, cos)
    float DEPTH = 0.0f;         // water depth
    int MDFILE = 0;             // MD-file of the grid kinematics
    int MPOINT = 0;             // time steps of one grid series
    float DELTAT = 0.0f;        // time step of the grid series, s
};

inline GridTransformBlock GRID_TRANSFORM;

}  // namespace tuvel
