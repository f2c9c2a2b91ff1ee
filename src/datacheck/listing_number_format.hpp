#pragma once
// The data check's choice of the decimals of selected real values in the listing
// (LISTING_NUMBER_FORMAT); their field widths are runtime/listing_widths.hpp.
#include "runtime/listing_widths.hpp"
#include "state/run/listing_number_format.hpp"

namespace tuvel {

// Takes OPTI(17): units digit the decimals (4, 5 or 6), tens digit the time/phase decimals (1 to
// 6); lists the choice and a warning for a meaningless digit. Leaves the line counter alone.
void SET_LISTING_ACCURACY(const int& v);

}  // namespace tuvel
