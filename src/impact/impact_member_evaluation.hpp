#pragma once
// Member impact evaluation: whether the breaking wave of an impact sea state hits a member, where
// (the impact zone in height and the member segment inside it) and when (the instant the crest
// reaches the segment), with the curling factor, the slamming coefficients and the durations.
// The results stay in the per-member part of IMPACT_FORCE_DATA for the force time function and
// the member printout, which must run before the next member is evaluated.
#include <span>

namespace tuvel {

// Returns D / 2 and sets MEMber_radius, MEMber_impact_coef and MEMber_print_flag from the CIMP row
// MEMber_cimp_row (coefficient 1 and flag 0 for a row below 1). status 0; -1 for a row beyond the
// CIMP cards read (bounds error; coefficient 1 and flag 0).
float IMPACT_MEMBER_RADIUS(const float& diameter, int& status);

// Evaluates the member of ends P1, P2 (global coordinates, z from the sea bed) for sea-state row
// `row`. status 0; -1 for a row outside IMPact_seastates (bounds error, nothing set).
void IMPACT_MEMBER_EVALUATE(std::span<const float, 3> P1, std::span<const float, 3> P2, const int& row,
                            int& status);

// Horizontal (x cos beta + y sin beta) and vertical (z) coordinates of both ends in the vertical
// plane of the wave direction beta (degrees). status 0.
void COORDINATES_IN_VERTICAL_WAVE_PLANE(std::span<const float, 3> P1, std::span<const float, 3> P2,
                                        const float& beta_deg, float& hor1, float& vert1, float& hor2,
                                        float& vert2, int& status);

// atan((hor2 - hor1) / (vert2 - vert1)) in degrees (plus or minus 90 for a horizontal member).
float ANGLE_FROM_WAVE_AND_VERTICAL_COORDINATES(const float& hor1, const float& vert1, const float& hor2,
                                               const float& vert2);

// Angle between u and v in degrees: 0 when the cosine is within 1e-6 of 1, 180 within 1e-6 of -1,
// otherwise its arc cosine.
float ANGLE_BETWEEN_VECTORS(std::span<const float, 3> u, std::span<const float, 3> v);

// The segment of the member P1-P2 between the levels lower and upper: Q1 on end 1's side, Q2 on
// end 2's side (an end itself when it lies inside the levels).
void IMPACT_SEGMENT_POINTS(std::span<const float, 3> P1, std::span<const float, 3> P2, const float& lower,
                           const float& upper, std::span<float, 3> Q1, std::span<float, 3> Q2);

}  // namespace tuvel
