#pragma once
// Whole numbers from card reals: rounded to nearest (halves away from zero) or truncated toward
// zero, held inside the int range (NaN gives 0).
#include <climits>
#include <cmath>

namespace tuvel::whole {

inline int clamp_to_int(double r) {
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

inline int nearest(float x) { return clamp_to_int(std::round(static_cast<double>(x))); }
inline int truncated(float x) { return clamp_to_int(std::trunc(static_cast<double>(x))); }

}  // namespace tuvel::whole
