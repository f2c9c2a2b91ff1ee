#pragma once
// Codes of the coefficient sources in order of priority, filled by the hydrodynamic data check from
// the priority list: position i (1..6) holds the code of the source at priority i, 1 FEM, 2 API,
// 3 COEF, 4 FUNC, 5 SPEC, 6 CDIR. Until the check has run they follow the list's initial order.
#include "platform/table.hpp"

namespace tuvel {

struct CoefficientSourceCodesBlock {
    Table1<int, 6> CODE{};
    CoefficientSourceCodesBlock() {
        for (int i = 1; i <= 6; ++i) CODE(i) = i;
    }
};

inline CoefficientSourceCodesBlock COEFFICIENT_SOURCE_CODES;

}  // namespace tuvel
