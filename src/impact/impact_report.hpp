#pragma once
// Impact listings: the report "IMPACT LOADS DUE TO BREAKING WAVE :" of the impact settings
// (IMPACT_LOADS_REPORT, declared in impact_services.hpp) and the printout of one member.
#include <span>

namespace tuvel {

// The block "IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID =" of the member last evaluated (ends P1
// and P2, global coordinates) on unit `unit`.
void IMPACT_MEMBER_PRINT(const int& unit, const int& extid, std::span<const float, 3> P1,
                         std::span<const float, 3> P2);

}  // namespace tuvel
