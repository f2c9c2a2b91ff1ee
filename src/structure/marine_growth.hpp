#pragma once
// The routines the marine-growth extraction calls, reached through one table; the tables it fills
// are state/member/marine_growth_tables.hpp.
#include <span>
#include <string>
#include <vector>

#include "model/element_references.hpp"
#include "model/model_access.hpp"
#include "platform/table.hpp"
#include "state/member/marine_growth_tables.hpp"
#include "structure/member_sets.hpp"

namespace tuvel {

// The routines the extraction calls for the occurrence rotation, the beam ends and the set
// look-up, reached through one table so that a test can put a failing one in their place.
struct MgrwExtractionCallees {
    void (*GEOTRA)(Table2<float, 3, 3>&) = tuvel::GEOTRA;
    void (*QIF_BEAM_LENGTH)(int, float&, Table2<float, 2, 3>&, int&) = ::QIF_BEAM_LENGTH;
    void (*GEO_POINT_TO_GLOBAL)(std::span<float>) = tuvel::GEO_POINT_TO_GLOBAL;
    void (*SET_MEMBERSHIP_LOOKUP)(TextIn, int, int, int&, int) = tuvel::SET_MEMBERSHIP_LOOKUP;
    std::string FAIL_ALLOCATION;   // test hook: the next allocation of the array of this name fails
};

inline MgrwExtractionCallees MGRW_EXTRACTION_CALLEES;

}  // namespace tuvel
