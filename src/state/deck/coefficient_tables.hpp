#pragma once
// Drag (CDRG) and inertia (CMAS) coefficient tables against roughness and the Keulegan-Carpenter
// or Reynolds number, filled card by card by the card input (CTAB81).
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_ROUGHNESS_COLUMNS = 5;
inline constexpr int MAX_COLUMN_POINTS = 9;
inline constexpr int MAX_COEFFICIENT_CARDS = 15;

struct CoefficientTable {
    int NCARDS = 0;
    int TYPE = 0;                 // type code of the first card; 3 when later cards differ
    int NNTAB = 0;                // roughness columns in use
    Table1<int, MAX_ROUGHNESS_COLUMNS> NTAB{};   // points per column
    // (i, j): value j of column i: 1 the roughness, then (argument, coefficient) pairs.
    Table2<float, MAX_ROUGHNESS_COLUMNS, 20> TAB{};
};

struct CoefficientTablesBlock {
    CoefficientTable CDRG;
    CoefficientTable CMAS;
};

inline CoefficientTablesBlock COEFFICIENT_TABLES;

}  // namespace tuvel
