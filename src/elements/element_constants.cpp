#include "elements/element_constants.hpp"

#include <array>

namespace tuvel {

namespace {

// Every decimal is the value written in the table, rounded to single precision by the compiler.
constexpr std::array<float, ELEMENT_CONSTANT_COUNT> kElementConstants = {
    3.14159265f,                                                      // 1: pi
    0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f,       // 2-11
    1.0f / 2.0f, 1.0f / 3.0f, 1.0f / 4.0f, 1.0f / 5.0f, 1.0f / 6.0f,  // 12-16
    1.0f / 8.0f, 1.0f / 15.0f, 1.0f / 20.0f,                          // 17-19
    0.6f, 1.5f,                                                       // 20-21
    5.0f / 9.0f, 8.0f / 9.0f,                                         // 22-23
    0.075f, 0.225f,                                                   // 24-25
    1.0f / 24.0f,                                                     // 26
    0.4f, 0.1f,                                                       // 27-28
    1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f,                         // 29-34
    1e-8f, 1e-10f, 1e-12f, 1e-15f, 1e-17f, 1e-20f,                    // 35-40
    10.0f, 100.0f, 1000.0f, 100000.0f,                                // 41-44
    // 45-46: four-point tetrahedron rule, (5 + 3 sqrt 5)/20 and (5 - sqrt 5)/20
    0.585410197f, 0.138196601f,
    // 47-48: two-point Gauss-Legendre abscissa 1/sqrt 3 and weight
    0.577350269f, 1.0f,
    // 49-52: three-point Gauss-Legendre: sqrt(3/5), 0, weights 5/9, 8/9
    0.774596669f, 0.0f, 5.0f / 9.0f, 8.0f / 9.0f,
    // 53-56: four-point Gauss-Legendre abscissae, then weights
    0.861136312f, 0.339981044f, 0.347854845f, 0.652145155f,
    // 57-62: five-point Gauss-Legendre abscissae, then weights
    0.906179846f, 0.538469310f, 0.0f, 0.236926885f, 0.478628670f, 0.568888889f,
    // 63-65: products of three-point weights
    25.0f / 81.0f, 40.0f / 81.0f, 64.0f / 81.0f,
    // 66-69: four-point triangle rule
    25.0f / 96.0f, 27.0f / 96.0f, -9.0f / 16.0f, 25.0f / 48.0f,
    // 70-72: six-point triangle rule, every permutation with weight 1/6
    0.659027622f, 0.231933369f, 0.109039009f,
    // 73-74
    0.3f, 1.0f / 30.0f,
    // 75-80: six-point triangle rule of degree four: two orbits of points, then their weights
    0.816847573f, 0.091576214f, 0.108103018f, 0.445948491f, 0.109951744f, 0.223381590f,
    // 81-85: seven-point triangle rule: centroid weight, the coordinates of the six permuted
    // points, their weight (0.02535513 as written)
    3.0f / 8.0f, 0.736712499f, 0.237932366f, 0.02535513f, 5.0f / 48.0f,
    // 86-91: seven-point triangle rule of degree five (the centroid weight is entry 25)
    0.797426985f, 0.101286507f, 0.125939181f, 0.059715872f, 0.470142064f, 0.132394153f,
};

}  // namespace

void INIT_ELEMENT_CONSTANTS() {
    for (int i = 1; i <= ELEMENT_CONSTANT_COUNT; ++i) ELEMENT_CONSTANTS(i) = kElementConstants[static_cast<std::size_t>(i - 1)];
}

}  // namespace tuvel
