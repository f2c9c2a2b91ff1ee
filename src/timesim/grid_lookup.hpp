#pragma once
// Look-up in the restored kinematics grid of the grid path: the point in simulation axes, the cell
// that holds it and the two time steps of that cell around the current time.
#include "platform/table.hpp"

namespace tuvel {

// State of the look-ups, kept between calls for the whole run and reset whenever a grid is
// installed.
struct GridLookupStateBlock {
    int FIRST = -1;                 // logical: no look-up since the grid was installed
    int ICELL = 0;                  // current cell (0: none)
    Table1<int, 8> CORNER{};        // the 8 corner point numbers of the last search
    int LEVEL = 0;                  // level index i of the lower level of the cell (upper: i - 1)
    float XMIN = 0.0f, XMAX = 0.0f; // cell box in simulation axes
    float YMIN = 0.0f, YMAX = 0.0f;
    float ZMIN = 0.0f, ZMAX = 0.0f;
    // Time window: step g, its bounds t0 = (g - 1) DELTAT and t1 = g DELTAT, and the 56 words of
    // the current cell at t0 followed by the 56 words at t1 (8 corners in cell-record order,
    // 7 channels each: elevation, velocity x, y, z, acceleration x, y, z).
    int STEP = 0;
    float T0 = 0.0f;
    float T1 = 0.0f;
    Table1<float, 112> WINDOW{};
};

inline GridLookupStateBlock GRID_LOOKUP_STATE;

// Back to the state of program start: the next look-up searches its cell and reads its window.
void GRID_LOOKUP_RESET();

// Turns x, y (structure axes) and z (from the sea bed) into simulation axes and z below the
// still-water level; search is 0 when the point lies in the current cell box, -1 when a search is
// needed.
void GRID_COORD_TRANSFORM(float& x, float& y, float& z, int& search);
// Finds the cell of the point (simulation axes); status -1 when no cell of the cell table matches.
void GRID_CELL_SEARCH(const float& x, const float& y, const float& z, int& status);
// Makes the window hold the current cell at the two steps around time t; reload (logical) forces a
// fresh read. status -1 after a database failure (or when entered negative), with the error return.
void SWITCH(const float& t, const int& reload, int& status);

}  // namespace tuvel
