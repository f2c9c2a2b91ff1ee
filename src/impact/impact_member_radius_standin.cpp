// Stand-in until the member impact data arrive: returns the radius and sets nothing else.
#include "impact/impact_member_radius.hpp"

namespace tuvel {

float IMPACT_MEMBER_RADIUS(const float& DIAMETER, int& status) {
    status = 0;
    return DIAMETER / 2.0f;
}

}  // namespace tuvel
