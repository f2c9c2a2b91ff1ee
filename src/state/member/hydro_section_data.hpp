#pragma once
// Hydrodynamic section data of the member being loaded, from its SPROHYDR record: for each code
// 500 to 506 (index 1 to 7) a presence flag and a value. Code 500 is the flooding value; codes 501
// to 506 are the coefficients CD2, CD1, CD3, CM2, CM1, CM3 of the FEM coefficient source.
#include "platform/table.hpp"

namespace tuvel {

struct HydroSectionDataBlock {
    Table1<int, 7> PRESENT{};   // 1 when the code was given, else 0
    Table1<float, 7> VALUE{};   // value of the code
};

inline HydroSectionDataBlock HYDRO_SECTION_DATA;

}  // namespace tuvel
