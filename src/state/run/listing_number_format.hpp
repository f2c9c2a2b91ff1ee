#pragma once
// Decimals of selected real values in the listing, chosen by the data check from OPTI(17): the
// member step tables of the deterministic load driver and the load summary tables take their field
// widths from them.

namespace tuvel {

struct ListingNumberFormatBlock {
    int DECIMALS = 4;        // digits after the point of the selected real values
    int TIME_DECIMALS = 1;   // digits after the point of the time or phase column
};

inline ListingNumberFormatBlock LISTING_NUMBER_FORMAT;

}  // namespace tuvel
