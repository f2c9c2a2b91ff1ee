// Rotations checked by known angles, orthogonality and the hand product.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "waves/coordinate_transforms.hpp"

using namespace tuvel;

TEST(CoordinateTransforms, KnownAngles) {
    std::array<float, 4> R{};
    int status = -1;
    std::array<float, 2> w{};
    ROTATION_MATRIX_2D(R, 0.0f);
    EXPECT_EQ(R, (std::array<float, 4>{1, 0, 0, 1}));

    // The axes turn by the angle while the vector stays put, so after a quarter turn the x unit
    // vector reads (0, -1) and not (0, 1).
    ROTATION_MATRIX_2D(R, std::numbers::pi_v<float> / 2.0f);
    ROTATE_VECTOR_2D(std::array<float, 2>{1, 0}, R, w, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(w[0], 0.0f, 1e-7);
    EXPECT_NEAR(w[1], -1.0f, 1e-7);
    ROTATE_VECTOR_2D(std::array<float, 2>{0, 1}, R, w, status);
    EXPECT_NEAR(w[0], 1.0f, 1e-7);
    EXPECT_NEAR(w[1], 0.0f, 1e-7);
}

TEST(CoordinateTransforms, ComponentsAlongAndAcrossTheDirection) {
    // The horizontal part is a 3-4-5 triangle, so its length must stay 5 at every angle, and the
    // height 7.5 must pass through unchanged. For theta = 0.3 the result is about (1.684, -4.708).
    const std::array<float, 3> p{3.0f, -4.0f, 7.5f};
    for (float theta : {0.3f, 1.7f, -2.4f, 3.1f}) {
        std::array<float, 4> R{};
        ROTATION_MATRIX_2D(R, theta);
        // Orthogonal with determinant 1.
        EXPECT_NEAR(R[0] * R[0] + R[1] * R[1], 1.0f, 1e-6);
        EXPECT_NEAR(R[0] * R[2] + R[1] * R[3], 0.0f, 1e-6);
        EXPECT_NEAR(R[0] * R[3] - R[2] * R[1], 1.0f, 1e-6);

        std::array<float, 3> q{};
        int status = -1;
        ROTATE_POINT_2D(p, R, q, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(q[0], p[0] * std::cos(theta) + p[1] * std::sin(theta), 1e-5) << theta;
        EXPECT_NEAR(q[1], -p[0] * std::sin(theta) + p[1] * std::cos(theta), 1e-5) << theta;
        EXPECT_NEAR(std::hypot(q[0], q[1]), 5.0f, 1e-5) << theta;
        EXPECT_EQ(q[2], 7.5f);

        std::array<float, 2> w{};
        ROTATE_VECTOR_2D(std::array<float, 2>{p[0], p[1]}, R, w, status);
        // Exact equality: the point and vector routines must give identical floats for the same
        // horizontal components.
        EXPECT_EQ(w[0], q[0]);
        EXPECT_EQ(w[1], q[1]);
    }
}

TEST(CoordinateTransforms, ThreeByThreeProductAlsoInPlace) {
    // Column-major storage: M(i, j) at index (j - 1) * 3 + (i - 1).
    const std::array<float, 9> M{1, 4, 7, 2, 5, 8, 3, 6, 10};
    std::array<float, 3> v{1.5f, -2.0f, 0.5f};
    // Comes to (-1, -1, -0.5), exact in single precision. M is not symmetric, so reading it by
    // rows would show: the first component would be 1.5 - 8 + 3.5 = -3.
    const std::array<float, 3> expected{1 * 1.5f + 2 * -2.0f + 3 * 0.5f, 4 * 1.5f + 5 * -2.0f + 6 * 0.5f,
                                        7 * 1.5f + 8 * -2.0f + 10 * 0.5f};
    std::array<float, 3> w{};
    TRANSFORM_3D(v, M, w);
    EXPECT_EQ(w, expected);
    // Input and output are the same array, so all three components must be read before one is
    // overwritten. Otherwise the second would use the new -1 for v[0] and give -11.
    TRANSFORM_3D(v, M, v);
    EXPECT_EQ(v, expected);

    const std::array<float, 9> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TRANSFORM_3D(v, identity, w);
    EXPECT_EQ(w, v);
}
