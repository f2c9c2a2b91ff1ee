#pragma once
// Marine-growth intervals of the member in work above a wet part (the buoyancy drivers COBUOY and
// COBUOY_NEWMGRW themselves are declared with the other member drivers in member_drivers.hpp).
#include <span>

namespace tuvel {

// Z1, Z2 the end heights of the wet part. FOUND -1 when an interval of the member's growth list
// has a row above the higher of Z1, Z2 and a positive thickness at one of its rows, else 0; P_TOP
// the far end of the list (read from the lower end of the part) when FOUND is -1, else
// (-1, -1, -1).
void MEMBER_MGRW_INTERVALS(float Z1, float Z2, int& FOUND, std::span<float, 3> P_TOP);

}  // namespace tuvel
