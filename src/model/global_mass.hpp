#pragma once
// Global 6 x 6 mass matrix of all elements and point masses of all superelement occurrences about
// the global origin in global axes, and the centre of gravity.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// POINTS, DIRECTIONS: 6 values each; TOL: tolerance; CENTRE, MASS out; MODE in: -100 leaves out
// the point masses and the one-node mass elements, any other value takes them; out: the number
// of elements without a mass routine. STATUS: not cleared on entry, negative on failure.
void GEOMSC(std::span<const float> POINTS, std::span<const float> DIRECTIONS, float TOL, Table1<float, 3>& CENTRE,
            Table2<float, 6, 6>& MASS, int& MODE, int& STATUS);

}  // namespace tuvel
