#pragma once
// The routines outside the structure folder that the load pass and its leg and member routines
// call, reached through one table so that a test can put a scripted or failing routine in place
// of any of them. The table starts with the program's own routines.
#include <span>

#include "model/element_references.hpp"
#include "model/model_access.hpp"
#include "platform/table.hpp"

namespace tuvel {

struct LoadPassCallees {
    // Model access.
    void (*QIF_BEAM_LENGTH)(int, float&, Table2<float, 2, 3>&, int&) = ::QIF_BEAM_LENGTH;
    void (*GEO_POINT_TO_GLOBAL)(std::span<float>) = tuvel::GEO_POINT_TO_GLOBAL;
};

inline LoadPassCallees LOAD_PASS_CALLEES;

}  // namespace tuvel
