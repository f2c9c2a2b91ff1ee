#pragma once
// Code of the coefficient source in each priority slot, fixed by the hydrodynamic data check and
// walked by the member coefficient look-up.
#include "platform/table.hpp"

namespace tuvel {

// Code of the coefficient source in each priority slot 1 to 6 of HYDRODYNAMIC_CARDS.SET_KIND_LIST
// (slot 6 has the highest priority): 1 "FEM", 2 "API", 3 "COEF", 4 "FUNC", 5 "SPEC", 6 "CDIR".
// SHYD81 is the only writer; the number of CPRI cards is HYDRODYNAMIC_CARDS.NCPRI.
inline Table1<int, 6> COEFFICIENT_SOURCE_CODES{{1, 2, 3, 4, 5, 6}};

}  // namespace tuvel
