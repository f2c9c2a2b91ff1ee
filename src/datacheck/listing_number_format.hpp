#pragma once
// Decimals of selected real values in the listing: the member step tables of the deterministic
// load driver and the load summary tables ask here for their field widths.

namespace tuvel {

struct ListingNumberFormatBlock {
    int DECIMALS = 4;        // digits after the point of the selected real values
    int TIME_DECIMALS = 1;   // digits after the point of the time or phase column
};

inline ListingNumberFormatBlock LISTING_NUMBER_FORMAT;

// Takes OPTI(17): units digit the decimals (4, 5 or 6), tens digit the time/phase decimals (1 to
// 6); lists the choice and a warning for a meaningless digit. Leaves the line counter alone.
void SET_LISTING_ACCURACY(const int& v);
// Width of a real column with the listing decimals: decimals + 8.
int LISTING_REAL_WIDTH();
// Width of a field of n decimals: n + 7.
int LISTING_FIELD_WIDTH(const int& n);

}  // namespace tuvel
