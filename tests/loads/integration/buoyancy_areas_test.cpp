/*
 * Pins the total, steel and air areas that BUOYANCY_AREAS hands back for a pipe, case by case over
 * its four switches, and the component order and sign of the two vector products. Results come
 * back through reference arguments, so the tests also cover outputs that must be overwritten.
 */
#include <gtest/gtest.h>

#include <array>

#include "loads/integration/buoyancy_areas.hpp"

using namespace tuvel;

namespace {

// Pipe of outer diameter 2 and wall 0.1: gross area 0.7853982 D^2 = 3.1415928, steel area
// 0.7853982 (D^2 - d^2) = 0.7853982 * (4 - 3.24) = 0.5969026.
constexpr float A_NF = 3.1415928f;
constexpr float A_F = 0.5969026f;

// The first three switches are 0 for off and -1 for on, while opti7 takes 0 or 1.
struct AreaCase {
    const char* name;
    int steel, dummy, flooded, opti7;
    float tot, steel_area, air;
};

TEST(BuoyancyAreas, TableOfCases) {
    const AreaCase cases[] = {
        {"steel buoyancy off", 0, 0, 0, 0, 0.0f, 0.0f, 0.0f},
        {"steel off, flooded", 0, 0, -1, 0, 0.0f, 0.0f, 0.0f},
        {"steel off, dummy diameter", 0, -1, 0, 1, 0.0f, 0.0f, 0.0f},
        {"flooded, OPTI(7) 0", -1, 0, -1, 0, A_F, A_F, 0.0f},
        {"flooded, OPTI(7) 1", -1, 0, -1, 1, 0.0f, 0.0f, 0.0f},
        {"dummy diameter as flooded", -1, -1, 0, 0, A_F, A_F, 0.0f},
        {"dummy diameter, OPTI(7) 1", -1, -1, 0, 1, 0.0f, 0.0f, 0.0f},
        {"not flooded", -1, 0, 0, 0, A_NF, A_F, A_NF - A_F},
        {"not flooded, OPTI(7) 1", -1, 0, 0, 1, A_NF, A_F, A_NF - A_F},
    };
    for (const AreaCase& c : cases) {
        // Starting at -9 makes an output that the call leaves unwritten fail, even where 0 is
        // expected.
        float tot = -9.0f, st = -9.0f, air = -9.0f;
        BUOYANCY_AREAS(A_F, A_NF, c.steel, c.dummy, c.flooded, c.opti7, tot, st, air);
        EXPECT_FLOAT_EQ(tot, c.tot) << c.name;
        EXPECT_FLOAT_EQ(st, c.steel_area) << c.name;
        EXPECT_FLOAT_EQ(air, c.air) << c.name;
    }
    // The enclosed air is the bore, 0.7853982 * 3.24 = 2.54469.
    EXPECT_NEAR(A_NF - A_F, 0.7853982f * 3.24f, 1e-6f);
}

TEST(VectorProducts, CrossFollowsRightHandRuleAndVanishesOnParallels) {
    const std::array<float, 3> x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    std::array<float, 3> c{};
    VECTOR_CROSS_PRODUCT(x, y, c);
    EXPECT_EQ(c, z);
    VECTOR_CROSS_PRODUCT(y, z, c);
    EXPECT_EQ(c, x);
    VECTOR_CROSS_PRODUCT(z, x, c);
    EXPECT_EQ(c, y);
    VECTOR_CROSS_PRODUCT(y, x, c);
    EXPECT_EQ(c, (std::array<float, 3>{0, 0, -1}));

    // b is -2a, and the products are exact in float, so the components cancel to a true 0:
    // (-2)(-6) - 3 * 4 = 0.
    const std::array<float, 3> a{1.5f, -2.0f, 3.0f}, b{-3.0f, 4.0f, -6.0f};
    VECTOR_CROSS_PRODUCT(a, b, c);
    EXPECT_EQ(c, (std::array<float, 3>{0, 0, 0}));

    // General case against the determinant expansion, with the result in place of an operand.
    std::array<float, 3> p{2, 3, 4};
    const std::array<float, 3> q{5, 6, 7};
    // Expected is (-3, 6, -3). Storing x before computing y would give 4 * 5 + 3 * 7 = 41 for y.
    VECTOR_CROSS_PRODUCT(p, q, p);
    EXPECT_EQ(p, (std::array<float, 3>{3 * 7 - 4 * 6, 4 * 5 - 2 * 7, 2 * 6 - 3 * 5}));
}

TEST(VectorProducts, Dot) {
    const std::array<float, 3> a{1, 2, 3}, b{4, -5, 6};
    float s = 0;
    VECTOR_DOT_PRODUCT(a, b, s);
    EXPECT_FLOAT_EQ(s, 12.0f);
    const std::array<float, 3> x{1, 0, 0}, y{0, 1, 0};
    VECTOR_DOT_PRODUCT(x, y, s);
    EXPECT_EQ(s, 0.0f);
}

}  // namespace
