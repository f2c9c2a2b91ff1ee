#pragma once
// Automatic segmentation of a member part from its load curve sampled at 21 points, and the
// kinematics of a set of points at the member state's time.
#include <span>

#include "state/member/adaptive_points.hpp"
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int AUTO_SEGMENTATION_POINTS = 21;

// Load-point selection of the part in work. The mode and the marks of the sample points are
// ADAPTIVE_POINT_MODE and ADAPTIVE_POINT_FLAGS of ADAPTIVE_POINTS (point k at (k - 1)/20 of the
// part, 1 a boundary, -1 not); this block keeps the rest of the automatic segmentation's results.
struct LoadPointSelectionBlock {
    Table1<int, AUTO_SEGMENTATION_POINTS> BOUNDARIES{};  // boundary point numbers, increasing
    int NBOUNDARIES = 0;                         // entries of BOUNDARIES
    // Force intensity per unit length at the sample points, member axes: (point, local x y z).
    Table2<float, AUTO_SEGMENTATION_POINTS, 3> FORCE{};
};

inline LoadPointSelectionBlock LOAD_POINT_SELECTION;

// Number of segments NSEG (2..NSMAX) of the part XP1..XP2 from its sampled Morison load; H the
// wave height (kinematics only when positive). Uniform or distribution mode and the tolerance come
// from MSEG_SETTINGS. IERR carries the failures of the routines called.
void AUTO_SEGMENTATION(std::span<const float, 3> XP1, std::span<const float, 3> XP2, float H, int NSMAX,
                       int& NSEG, int& IERR);

// Steps of AUTO_SEGMENTATION after the sampling: NSEG (and in distribution mode the boundary
// marks) from the sampled intensities FORCE of LOAD_POINT_SELECTION, with the mode and tolerance
// of MSEG_SETTINGS and the largest count NSMAX.
void AUTO_SEGMENTATION_COUNT(int NSMAX, int& NSEG);

// WKIN84 at each of the N points (POINTS(3, N), column after column) at the time of MEMBER_STATE;
// velocities and accelerations (member axes) into VEL(3, N) and ACC(3, N). Goes on after a failure;
// a negative IERR after the loop gives the error-return lines.
void WKIN84_POINTS(int N, std::span<const float> POINTS, std::span<float> VEL, std::span<float> ACC, int& IERR);

}  // namespace tuvel
