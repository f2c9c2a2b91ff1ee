#pragma once
// Kinematics series of the grid points summed line by line: for each direction the points of a
// line perpendicular to it share one synthesised series per channel.
#include <span>

namespace tuvel {

// Adds the series of direction `index` (1..D) at line distance p to the channels of the npoints
// points of `points` in the generated kinematics area at `area`. The highest pointer reached by a
// write-back comes back in highest (kept when larger). status 0, or -1 after a database or
// synthesis failure.
void GRID_LINE_KINEMATICS(const float& p, const int& level, const int& index, const int& D, const int& K, const int& file,
                          const int& n, const int& MPOINT, const float& DELOM, const int& npoints, const float& cosine,
                          const float& sine, const int& IPSTA1, const int& area, std::span<const int> points,
                          const int& P1, int& highest, int& status);
// All lines of all directions of one level: the point coordinates are read from pointx (NTOT x,
// then NTOT y) and the level's point-reference table (NLINE rows of NCOUL) from npor.
void GRID_KINEMATICS_ROWS(const int& level, const int& NLINE, const int& NCOUL, const int& D, const int& K,
                          const int& file, const int& n, const int& MPOINT, const float& DELOM, const int& IPSTA1,
                          const int& area, const int& P1, const int& NTOT, const int& pointx, const int& npor,
                          int& highest, int& status);

}  // namespace tuvel
