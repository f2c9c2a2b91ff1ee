#pragma once
// Point queries of the deterministic sea: surface height at a horizontal position.
#include <span>

namespace tuvel {

// z of the sea surface (water depth plus elevation) at the point's x and y, for the wave in use
// (SEA_STEP_STATE IW and IWTHE; MEMBER_STATE H, T, TIME and direction terms). status is left as
// it is on success and set negative on failure.
void WSUR84(std::span<const float, 3> xp, float& zw, int& status);

}  // namespace tuvel
