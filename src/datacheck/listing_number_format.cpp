/*
 * Splits one option value into two digits that set the decimals of listed values and of the
 * time/phase column, and lists the outcome.
 */
#include "datacheck/listing_number_format.hpp"

#include "datacheck/summary_listing.hpp"

namespace tuvel {

void SET_LISTING_ACCURACY(const int& v) {
    ListingNumberFormatBlock& f = LISTING_NUMBER_FORMAT;
    if (v == 0) {
        f.DECIMALS = 4;
        return;
    }
    int units = v;
    int tens = 0;
    // A value of 15 gives tens 1 and units 5; 10 is not split, so it fails the units test and
    // falls back to 4. A tens digit above 6 leaves TIME_DECIMALS as it was.
    if (v >= 11) {
        tens = v / 10;
        units = v % 10;
        if (tens >= 1 && tens <= 6) f.TIME_DECIMALS = tens;
    }
    const bool units_valid = units >= 4 && units <= 6;
    f.DECIMALS = units_valid ? units : 4;

    // These lines are not counted.
    summary::info(0, "(A,I1/)",
                  "(17) FOR PRINTOUT OF SELECTED DATA IN TUVEL.LIS FILE, TUVEL WILL USE DECIMAL PLACE ACCURACY EQUAL ",
                  f.DECIMALS);
    if (!units_valid) {
        summary::message(0, "(4X,A,I2,A/18X,A/)", "*** WARNING : Value of OPTI(17) = ", v, " is meaningless.",
                         " Default value of 4 has been assumed for decimal place accuracy. ");
    }
    if (v >= 11 && tens > 6) {
        summary::message(0, "(4X,A,I2,A/18X,A/)", "*** WARNING : Value of OPTI(17) = ", v, " is meaningless.",
                         " Default value of 1 has been assumed for decimal place accuracy for time/phase column. ");
    }
}

}  // namespace tuvel
