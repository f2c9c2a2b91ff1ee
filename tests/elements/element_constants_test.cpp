// The constant table against closed forms, the Legendre polynomials and the exactness of the
// triangle and tetrahedron rules.
#include "elements/element_constants.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using tuvel::ELEMENT_CONSTANTS;

namespace {

float C(int i) { return ELEMENT_CONSTANTS(i); }

// Units in the last place between a float and a double value.
double ulps(float stored, double truth) {
    const float nearest = static_cast<float>(truth);
    const double ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
    return std::fabs(static_cast<double>(stored) - truth) / (ulp == 0.0 ? 1.0 : ulp);
}

double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

// Legendre polynomial P_n and its derivative at x.
void legendre(int n, double x, double& p, double& dp) {
    double p0 = 1.0, p1 = x;
    for (int k = 2; k <= n; ++k) {
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    p = n == 0 ? 1.0 : p1;
    dp = n * (x * p - p0) / (x * x - 1.0);
}

// The positive roots of P_n from Newton iterations in double, largest first, and their weights.
void gauss_legendre(int n, std::vector<double>& roots, std::vector<double>& weights) {
    for (int i = 1; i <= (n + 1) / 2; ++i) {
        double x = std::cos(M_PI * (i - 0.25) / (n + 0.5)), p = 0, dp = 1;
        for (int it = 0; it < 100; ++it) {
            legendre(n, x, p, dp);
            x -= p / dp;
        }
        legendre(n, x, p, dp);
        roots.push_back(std::fabs(x) < 1e-15 ? 0.0 : x);
        weights.push_back(2.0 / ((1.0 - x * x) * dp * dp));
    }
}

struct TrianglePoint {
    double l1, l2, l3, w;
};

// The points of an orbit of (a, b, b) (three) or of (a, b, c) (six permutations).
void add_orbit(std::vector<TrianglePoint>& rule, double a, double b, double c, double w) {
    const std::array<std::array<double, 3>, 6> perms = {{{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}}};
    const int count = (b == c) ? 3 : 6;
    const std::array<int, 3> three = {0, 2, 5};  // (a,b,b), (b,a,b), (b,b,a)
    for (int k = 0; k < count; ++k) {
        const auto& p = perms[static_cast<std::size_t>(count == 3 ? three[static_cast<std::size_t>(k)] : k)];
        rule.push_back({p[0], p[1], p[2], w});
    }
}

// Highest degree d such that the rule integrates every L1^a L2^b with a + b <= d over the triangle
// of unit area exactly (2 a! b! / (a + b + 2)!) within tol.
int triangle_degree(const std::vector<TrianglePoint>& rule, double tol) {
    for (int d = 0; d <= 8; ++d)
        for (int a = 0; a <= d; ++a) {
            const int b = d - a;
            double sum = 0.0;
            for (const auto& p : rule) sum += p.w * std::pow(p.l1, a) * std::pow(p.l2, b);
            const double exact = 2.0 * factorial(a) * factorial(b) / factorial(a + b + 2);
            if (std::fabs(sum - exact) > tol) return d - 1;
        }
    return 8;
}

class ElementConstants : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= tuvel::ELEMENT_CONSTANT_COUNT; ++i) ELEMENT_CONSTANTS(i) = NAN;
        tuvel::INIT_ELEMENT_CONSTANTS();
    }
};

}  // namespace

TEST_F(ElementConstants, ClosedFormsAreTheNearestFloats) {
    const double s5 = std::sqrt(5.0);
    struct Case {
        int index;
        double truth;
    };
    std::vector<Case> cases = {{1, M_PI},          {12, 1.0 / 2},       {13, 1.0 / 3},       {14, 1.0 / 4},
                               {15, 1.0 / 5},      {16, 1.0 / 6},       {17, 1.0 / 8},       {18, 1.0 / 15},
                               {19, 1.0 / 20},     {20, 0.6},           {21, 1.5},           {22, 5.0 / 9},
                               {23, 8.0 / 9},      {24, 0.075},         {25, 0.225},         {26, 1.0 / 24},
                               {27, 0.4},          {28, 0.1},           {41, 10},            {42, 100},
                               {43, 1000},         {44, 100000},        {45, (5 + 3 * s5) / 20}, {46, (5 - s5) / 20},
                               {47, 1 / std::sqrt(3.0)}, {48, 1},       {49, std::sqrt(0.6)}, {50, 0},
                               {51, 5.0 / 9},      {52, 8.0 / 9},       {63, 25.0 / 81},     {64, 40.0 / 81},
                               {65, 64.0 / 81},    {66, 25.0 / 96},     {67, 27.0 / 96},     {68, -9.0 / 16},
                               {69, 25.0 / 48},    {73, 0.3},           {74, 1.0 / 30},      {81, 3.0 / 8},
                               {85, 5.0 / 48}};
    for (int k = 0; k <= 9; ++k) cases.push_back({2 + k, static_cast<double>(k)});
    const std::array<double, 12> powers = {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-10, 1e-12, 1e-15, 1e-17, 1e-20};
    for (std::size_t k = 0; k < powers.size(); ++k) cases.push_back({29 + static_cast<int>(k), powers[k]});
    for (const Case& c : cases) EXPECT_LE(ulps(C(c.index), c.truth), 1.0) << "entry " << c.index;
    // Entry 84 is the decimal as written, not the rule's more precise value.
    EXPECT_EQ(C(84), 0.02535513f);
}

TEST_F(ElementConstants, GaussLegendreEntriesAreRootsAndWeightsOfP4AndP5) {
    std::vector<double> r4, w4, r5, w5;
    gauss_legendre(4, r4, w4);
    gauss_legendre(5, r5, w5);
    EXPECT_LE(ulps(C(53), r4[0]), 2.0);
    EXPECT_LE(ulps(C(54), r4[1]), 2.0);
    EXPECT_LE(ulps(C(55), w4[0]), 2.0);
    EXPECT_LE(ulps(C(56), w4[1]), 2.0);
    EXPECT_LE(ulps(C(57), r5[0]), 2.0);
    EXPECT_LE(ulps(C(58), r5[1]), 2.0);
    EXPECT_EQ(C(59), 0.0f);
    EXPECT_LE(ulps(C(60), w5[0]), 2.0);
    EXPECT_LE(ulps(C(61), w5[1]), 2.0);
    EXPECT_LE(ulps(C(62), w5[2]), 2.0);
}

TEST_F(ElementConstants, TriangleRulesReachTheirDegrees) {
    const double tol = 2e-7;
    std::vector<TrianglePoint> four;  // centroid -9/16, (0.6, 0.2, 0.2) orbit 25/48
    four.push_back({1.0 / 3, 1.0 / 3, 1.0 / 3, C(68)});
    add_orbit(four, C(20), 0.2, 0.2, C(69));
    EXPECT_EQ(triangle_degree(four, tol), 3);

    std::vector<TrianglePoint> six;
    add_orbit(six, C(70), C(71), C(72), 1.0 / 6);
    EXPECT_GE(triangle_degree(six, tol), 3);

    std::vector<TrianglePoint> six4;
    add_orbit(six4, C(75), C(76), C(76), C(79));
    add_orbit(six4, C(77), C(78), C(78), C(80));
    EXPECT_GE(triangle_degree(six4, tol), 4);

    std::vector<TrianglePoint> seven4;
    seven4.push_back({1.0 / 3, 1.0 / 3, 1.0 / 3, C(81)});
    add_orbit(seven4, C(82), C(83), C(84), C(85));
    EXPECT_GE(triangle_degree(seven4, tol), 4);

    std::vector<TrianglePoint> seven5;
    seven5.push_back({1.0 / 3, 1.0 / 3, 1.0 / 3, C(25)});
    add_orbit(seven5, C(86), C(87), C(87), C(88));
    add_orbit(seven5, C(89), C(90), C(90), C(91));
    EXPECT_GE(triangle_degree(seven5, tol), 5);
}

TEST_F(ElementConstants, TetrahedronRuleIntegratesQuadratics) {
    // Four points, the permutations of (a, b, b, b), weight 1/4 each, against
    // 6 a! b! c! / (a + b + c + 3)! over the tetrahedron of unit volume.
    const double a = C(45), b = C(46);
    const std::array<std::array<double, 3>, 4> pts = {{{a, b, b}, {b, a, b}, {b, b, a}, {b, b, b}}};
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; i + j <= 2; ++j)
            for (int k = 0; i + j + k <= 2; ++k) {
                double sum = 0.0;
                for (const auto& p : pts) sum += 0.25 * std::pow(p[0], i) * std::pow(p[1], j) * std::pow(p[2], k);
                const double exact = 6.0 * factorial(i) * factorial(j) * factorial(k) / factorial(i + j + k + 3);
                EXPECT_NEAR(sum, exact, 2e-7) << i << j << k;
            }
}
