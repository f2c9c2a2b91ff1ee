#pragma once
// The element library's table of constants: pi, small integers and fractions, powers of ten, and
// the abscissae and weights of the Gauss-Legendre, triangle and tetrahedron rules. It is filled
// once before the first element matrix of a run and never changed afterwards. The element
// routines carry the constants they use as literals of their own and do not read it.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int ELEMENT_CONSTANT_COUNT = 91;

// ELEMENT_CONSTANTS(i), i = 1..91, single precision (see INIT_ELEMENT_CONSTANTS for the entries).
inline Table1<float, ELEMENT_CONSTANT_COUNT> ELEMENT_CONSTANTS{};

// Stores the 91 values of ELEMENT_CONSTANTS.
void INIT_ELEMENT_CONSTANTS();

}  // namespace tuvel
