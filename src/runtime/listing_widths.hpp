#pragma once
// Field widths of the selected real values in the listing (LISTING_NUMBER_FORMAT).
#include "state/run/listing_number_format.hpp"

namespace tuvel {

// Width of a real column with the listing decimals: decimals + 8.
int LISTING_REAL_WIDTH();

// Width of a field of n decimals: n + 7.
int LISTING_FIELD_WIDTH(const int& n);

}  // namespace tuvel
