#pragma once
// Impact radius of the member in work.

namespace tuvel {

// Sets the member's impact radius (DIAMETER / 2), impact coefficient and print flag from its CIMP
// row and returns the radius. status 0.
float IMPACT_MEMBER_RADIUS(const float& DIAMETER, int& status);

}  // namespace tuvel
