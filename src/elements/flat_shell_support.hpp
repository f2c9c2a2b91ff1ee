#pragma once
// What the flat membrane and shell routines share: the check of the caller's arrays against the
// orders a routine works with, and the area and area centroid of a quadrilateral.
#include <initializer_list>
#include <span>
#include <string_view>

namespace tuvel {

// One array a routine reads or writes: its name, the values it needs and the values it holds.
struct ElementArrayNeed {
    std::string_view name;
    long long needed;
    std::size_t given;
};

// True when every array holds what it needs. Otherwise false, and, at print switch 0 or more, the
// line " *** ERROR: <routine>: <array> needs <n> values, holds <m>" for the first short array.
bool element_arrays_fit(int IW, int IPSW, std::string_view routine, std::initializer_list<ElementArrayNeed> arrays);

// Area of the quadrilateral X(1..4), Y(1..4) (positive for counter-clockwise corners) from its
// diagonals, and its area centroid (x5, y5), which needs a non-zero area.
float quad_diagonal_area(std::span<const float> X, std::span<const float> Y);
void quad_area_centroid(std::span<const float> X, std::span<const float> Y, float AREA, float& x5, float& y5);

}  // namespace tuvel
