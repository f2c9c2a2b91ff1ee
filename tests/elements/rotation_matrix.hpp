#pragma once
// An orthogonal 3 x 3 matrix (row-major) turning by `angle` about `axis` (Rodrigues' formula).
#include <array>
#include <cmath>

namespace elements_test {

inline std::array<double, 9> rotation_matrix(std::array<double, 3> a, double angle) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& v : a) v /= n;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    return {t * a[0] * a[0] + c,        t * a[0] * a[1] - s * a[2], t * a[0] * a[2] + s * a[1],
            t * a[0] * a[1] + s * a[2], t * a[1] * a[1] + c,        t * a[1] * a[2] - s * a[0],
            t * a[0] * a[2] - s * a[1], t * a[1] * a[2] + s * a[0], t * a[2] * a[2] + c};
}

}  // namespace elements_test
