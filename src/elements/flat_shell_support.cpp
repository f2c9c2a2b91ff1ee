/*
 * Checks a routine's arrays one by one, and computes the area and centroid of a plane
 * quadrilateral from its corner coordinates; the centroid takes the area from its caller.
 */
#include "elements/flat_shell_support.hpp"

#include "elements/element_arrays.hpp"

namespace tuvel {

bool element_arrays_fit(int IW, int IPSW, std::string_view routine, std::initializer_list<ElementArrayNeed> arrays) {
    for (const ElementArrayNeed& a : arrays) {
        if (a.needed <= static_cast<long long>(a.given)) continue;
        // A negative IPSW silences only the line; the result is false either way.
        if (IPSW >= 0) element_array_fits(IW, routine, a.name, a.needed, a.given);
        return false;
    }
    return true;
}

float quad_diagonal_area(std::span<const float> X, std::span<const float> Y) {
    // Half the cross product of the diagonals 1-3 and 2-4: the unit square gives (1 * 1 - 1 *
    // (-1)) / 2 = 1.
    return ((X[2] - X[0]) * (Y[3] - Y[1]) - (X[1] - X[3]) * (Y[0] - Y[2])) / 2.0f;
}

void quad_area_centroid(std::span<const float> X, std::span<const float> Y, float AREA, float& x5, float& y5) {
    const float O = Y[1] * X[1] - Y[3] * X[3];
    const float P = X[0] * Y[0] - X[2] * Y[2];
    x5 = ((X[0] * X[0] - X[2] * X[2]) * (Y[1] - Y[3]) - (X[2] - X[0]) * O - (X[1] - X[3]) * P +
          (X[1] * X[1] - X[3] * X[3]) * (Y[2] - Y[0])) /
         (6.0f * AREA);
    y5 = ((X[2] - X[0]) * (Y[3] * Y[3] - Y[1] * Y[1]) + (X[1] - X[3]) * (Y[2] * Y[2] - Y[0] * Y[0]) -
          (Y[3] - Y[1]) * P - (Y[0] - Y[2]) * O) /
         (6.0f * AREA);
}

}  // namespace tuvel
