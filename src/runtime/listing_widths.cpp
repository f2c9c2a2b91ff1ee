/*
 * Derives column widths from decimals: 4 give 12 and 11.
 */
#include "runtime/listing_widths.hpp"

namespace tuvel {

int LISTING_REAL_WIDTH() { return LISTING_NUMBER_FORMAT.DECIMALS + 8; }

int LISTING_FIELD_WIDTH(const int& n) { return n + 7; }

}  // namespace tuvel
