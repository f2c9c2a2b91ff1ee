#pragma once
// Pages of the listing: every routine that writes listing lines reserves them here first, and a
// full page starts a new one under the page header of LISTING_CONTROL.
#include "state/run/listing_control.hpp"

namespace tuvel {

// Reserves n lines (n >= 0 counts them; n < 0 asks for |n| free lines without counting them).
void ADVANCE_LISTING_LINES(const int& n);
void NEW_LISTING_PAGE();

}  // namespace tuvel
