#pragma once
// Card values taken as whole numbers. The cards hold every value as a real; these conversions are
// safe for any value a card can hold.
#include <climits>
#include <cmath>

namespace tuvel {

// Whether a card value can be taken as a whole number of the int range (NaN cannot).
inline bool card_value_fits_int(float v) { return v > -2147483904.0f && v < 2147483648.0f; }
// Truncated toward zero; NaN gives 0, values past the int range its end.
inline int card_int_trunc(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}
// Rounded to the nearest whole number, halves away from zero.
inline int card_int_round(float v) { return card_int_trunc(std::isnan(v) ? v : std::round(v)); }
// (value + 0.1) truncated.
inline int card_int_plus_tenth(float v) { return card_int_trunc(v + 0.1f); }

}  // namespace tuvel
