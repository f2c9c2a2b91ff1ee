// Linear solid masses (4-node tetrahedron, 6-node prism, 8-node hexahedron) against rho V on shapes
// of known volume, the exactness of their rules, rotations, definiteness, the documented element
// cases, and the failure reports.
#include "elements/linear_solid_mass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "elements/gauss_line_points.hpp"
#include "print_unit_fixture.hpp"
#include "rotation_matrix.hpp"
#include "solid_elements.hpp"
#include "symmetric_eigen.hpp"

using namespace tuvel;
using namespace elements_test;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

// The tests reach the print unit through iw_ and kIW, which come from the base fixture. The
// helpers below run an element routine into a prefilled matrix and return it with its flag.
class LinearSolidMass : public OnPrintUnit {};

// Volume of the 4-node tetrahedron as TETR35 counts it (positive for 1, 2, 3 clockwise seen from 4).
double tet_volume(const std::array<Vec, 4>& c) {
    Vec a{}, b{}, d{};
    for (int i = 0; i < 3; ++i) {
        a[i] = c[1][i] - c[0][i];
        b[i] = c[2][i] - c[0][i];
        d[i] = c[3][i] - c[0][i];
    }
    // This is minus the triple product a . (b x d) over 6. For the origin and the unit points on
    // x, y and z, in that order, the product is 1 and the result is -1/6.
    return -(a[0] * (b[1] * d[2] - b[2] * d[1]) + a[1] * (b[2] * d[0] - b[0] * d[2]) + a[2] * (b[0] * d[1] - b[1] * d[0])) /
           6;
}
// Corners in TETR35's orientation (nodes 2 and 3 exchanged when needed).
std::array<Vec, 4> oriented(std::array<Vec, 4> c) {
    // Exchanging two corners flips the sign of the volume and keeps its size, so one swap is
    // enough.
    if (tet_volume(c) < 0) std::swap(c[1], c[2]);
    return c;
}
std::vector<std::array<Vec, 4>> tetrahedra() {
    const double s = std::sqrt(8.0 / 9), t = std::sqrt(2.0 / 9), u = std::sqrt(2.0 / 3);
    // The three shapes are a right-angled corner of volume 1/6, a regular tetrahedron with its
    // corners on the unit sphere (8/9 + 1/9 = 1), and a skewed one without symmetry. The rotation
    // and definiteness tests pick the last by index 2.
    return {oriented({Vec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
            oriented({Vec{s, 0, -1.0 / 3}, {-t, u, -1.0 / 3}, {-t, -u, -1.0 / 3}, {0, 0, 1}}),
            oriented({Vec{0.3, -0.2, 0.1}, {2.1, 0.4, -0.3}, {0.7, 1.9, 0.2}, {0.5, 0.8, 1.6}})};
}

struct Result {
    Floats EM;
    // The start value 99 is none of the flags the tests expect, so a routine that fails to set
    // IERR is noticed.
    int IERR = 99;
};
Result tetr35(const Nodes& e, float rho, int lump, int ipsw = -1) {
    // The matrix is 12 x 12, three directions at four nodes, and is filled with 9 so that entries
    // the routine does not write cannot pass for zeros. The default switch of -1 keeps even error
    // returns silent.
    Result r{Floats(144, 9.0f)};
    TETR35(r.EM, e.X, e.Y, e.Z, rho, lump, 1, OnPrintUnit::kIW, ipsw, r.IERR);
    return r;
}
Result tpri35(const Nodes& e, int intl, int intz, float rho, int lump, int ipsw = -1) {
    Result r{Floats(324, 9.0f)};
    TPRI35(r.EM, e.X, e.Y, e.Z, intl, intz, rho, lump, 1, OnPrintUnit::kIW, ipsw, r.IERR);
    return r;
}
Result lhex35(const Nodes& e, int n, int lump, float rho = kRho, int ipsw = -1) {
    Result r{Floats(576, 9.0f)};
    LHEX35(r.EM, e.X, e.Y, e.Z, rho, n, lump, 1, OnPrintUnit::kIW, ipsw, r.IERR);
    return r;
}

// Row and column count from 1 and the storage is by columns, so in a matrix of order 12 entry (2,
// 3) lies at index 1 + 2 * 12 = 25.
float em(const Floats& EM, int order, int r, int c) { return EM[static_cast<std::size_t>((r - 1) + (c - 1) * order)]; }

// Sum over all entries of direction k and the largest entry coupling different directions.
double direction_sum(const Floats& EM, int order, int k) {
    double s = 0;
    // Degrees of freedom run x, y, z node by node, so direction k owns k, k + 3, k + 6 and so on.
    // Summing its block equals moving the whole body by one unit in that direction, which must
    // return the total mass for consistent and lumped matrices alike.
    for (int r = k; r <= order; r += 3)
        for (int c = k; c <= order; c += 3) s += em(EM, order, r, c);
    return s;
}
double cross_coupling(const Floats& EM, int order) {
    double m = 0;
    for (int r = 1; r <= order; ++r)
        for (int c = 1; c <= order; ++c)
            if ((r - c) % 3 != 0) m = std::max(m, std::fabs(static_cast<double>(em(EM, order, r, c))));
    return m;
}
void expect_mass(const Floats& EM, int order, double mass) {
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(direction_sum(EM, order, k), mass, 1e-4 * mass) << "direction " << k;
    // The coupling is compared with exact zero, without a tolerance: those entries must be zeros
    // and not small rounding residue.
    EXPECT_EQ(cross_coupling(EM, order), 0.0);
}
void expect_zero(const Floats& EM) { EXPECT_EQ(EM, Floats(EM.size(), 0.0f)); }

TEST(SolidRules, TriangleRulesAreExactToTheirDegree) {
    // The table is indexed by point count minus one; its zeros stand at counts the loop does not
    // use. The 4-point rule, for example, is tested up to degree 3.
    const int degree[] = {1, 0, 2, 3, 0, 0, 5};
    for (int n : {1, 3, 4, 7}) {
        SCOPED_TRACE(n);
        Floats L1(7), L2(7), W(7);
        int IERR = 9;
        TRIN30(L1, L2, W, n, 6, -1, IERR);
        ASSERT_EQ(IERR, 0);
        for (int a = 0; a <= degree[n - 1]; ++a)
            for (int b = 0; a + b <= degree[n - 1]; ++b) {
                double s = 0;
                for (int p = 0; p < n; ++p) s += W[p] * std::pow(L1[p], a) * std::pow(L2[p], b);
                // Over the unit right triangle the integral of L1^a L2^b is a! b! / (a + b + 2)!.
                // For a = b = 0 this is 1/2, so the weights must add up to the area and not to 1.
                EXPECT_NEAR(s, factorial(a) * factorial(b) / factorial(a + b + 2), 2e-7) << a << "," << b;
            }
    }
    for (int n : {2, 3, 4}) {
        Floats G(4), W(4);
        GAUSS_LINE_POINTS(G, W, n);
        // An n-point Gauss rule is exact up to degree 2n - 1. On [-1, 1] odd powers integrate to 0
        // and even ones to 2 / (k + 1), so two points must give 2/3 for degree 2.
        for (int k = 0; k <= 2 * n - 1; ++k) {
            double s = 0;
            for (int p = 0; p < n; ++p) s += W[p] * std::pow(G[p], k);
            EXPECT_NEAR(s, k % 2 ? 0.0 : 2.0 / (k + 1), 1e-6) << n << " points, degree " << k;
        }
    }
}

TEST_F(LinearSolidMass, Trin30RejectsOtherCountsAndLeavesItsArrays) {
    Floats L1(7, 2.0f), L2(7, 3.0f), W(7, 4.0f);
    int IERR = 0;
    TRIN30(L1, L2, W, 2, kIW, 0, IERR);
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(L1, Floats(7, 2.0f));
    EXPECT_EQ(W, Floats(7, 4.0f));
    // The flag does not depend on the print switch: this call fails like the first but adds
    // nothing to the expected lines.
    TRIN30(L1, L2, W, 5, kIW, -1, IERR);
    EXPECT_EQ(IERR, -1);
    // The report prints as many array entries as the rejected INT asks for, here two. They still
    // show the prefilled 2, 3 and 4, which also covers L2.
    EXPECT_EQ(iw_.lines(), (Lines{"", " *** ERROR RETURN FROM TRIN30", "     ERROR FLAG =  -1", "     WITH INPUT PARAMETERS:",
                                  "     INT    =     2", "", " LEAVING SUBROUTINE TRIN30", "     WITH OUTPUT PARAMETERS:",
                                  "     RL1    = 0.200000E+01 0.200000E+01", "     RL2    = 0.300000E+01 0.300000E+01",
                                  "     WTH    = 0.400000E+01 0.400000E+01", "     IERR   =     -1",
                                  " " + std::string(100, '-')}));
}

TEST_F(LinearSolidMass, ElementMassIsRhoTimesVolume) {
    for (const auto& c : tetrahedra()) {
        const Nodes e = map_nodes(tet4_natural(), tetrahedron(c));
        for (int lump : {0, 1}) {
            const Result r = tetr35(e, kRho, lump);
            ASSERT_EQ(r.IERR, 0);
            expect_mass(r.EM, 12, kRho * tet_volume(c));
        }
    }
    for (const Shape& s : {right_prism(), frustum_prism()}) {
        const Nodes e = map_nodes(prism6_natural(), s.geometry);
        // Each accepted pairing of triangle and thickness points must reproduce the same mass,
        // down to the coarsest, 3 x 2.
        for (int intl : {3, 4, 7})
            for (int intz : {2, 3, 4})
                for (int lump : {0, 1}) {
                    SCOPED_TRACE(std::string(s.name) + " " + std::to_string(intl) + "x" + std::to_string(intz));
                    const Result r = tpri35(e, intl, intz, kRho, lump);
                    ASSERT_EQ(r.IERR, 0);
                    expect_mass(r.EM, 18, kRho * s.volume);
                }
    }
    for (const Shape& s : {side2_cube(), square_frustum()}) {
        const Nodes e = map_nodes(hex8_natural(), s.geometry);
        for (int n : {2, 3})
            for (int lump : {0, 1}) {
                SCOPED_TRACE(std::string(s.name) + " " + std::to_string(n));
                const Result r = lhex35(e, n, lump);
                ASSERT_EQ(r.IERR, 0);
                expect_mass(r.EM, 24, kRho * s.volume);
            }
    }
}

TEST_F(LinearSolidMass, RotationLeavesTheMatricesUnchanged) {
    const auto Q = rotation_matrix({1, -2, 0.5}, 0.7);
    auto same = [](const Floats& a, const Floats& b) {
        // The tolerance follows the largest entry, so it is relative to the element's mass and not
        // tied to the size of the shape. ASSERT_NEAR leaves only this lambda, and the test goes on
        // with the next element.
        const float big = *std::max_element(a.begin(), a.end());
        for (std::size_t k = 0; k < a.size(); ++k) ASSERT_NEAR(a[k], b[k], 1e-5 * big) << k;
    };
    const Nodes t = map_nodes(tet4_natural(), tetrahedron(tetrahedra()[2]));
    // Each node pair contributes a scalar times the 3 x 3 identity, and a rotation leaves that
    // block as it is. The matrices can therefore be compared entry by entry without turning one
    // back.
    same(tetr35(t, kRho, 0).EM, tetr35(rotated(t, Q), kRho, 0).EM);
    const Nodes p = map_nodes(prism6_natural(), frustum_prism().geometry);
    same(tpri35(p, 7, 3, kRho, 0).EM, tpri35(rotated(p, Q), 7, 3, kRho, 0).EM);
    const Nodes h = map_nodes(hex8_natural(), square_frustum().geometry);
    for (int lump : {0, 2}) same(lhex35(h, 3, lump).EM, lhex35(rotated(h, Q), 3, lump).EM);
}

TEST_F(LinearSolidMass, ConsistentMatricesSymmetricPositiveAndLumpedDiagonalsPositive) {
    struct Case {
        const char* name;
        Result consistent, lumped;
        int order;
    };
    const Nodes t = map_nodes(tet4_natural(), tetrahedron(tetrahedra()[2]));
    const Nodes p = map_nodes(prism6_natural(), frustum_prism().geometry);
    const Nodes h = map_nodes(hex8_natural(), square_frustum().geometry);
    const Case cases[] = {{"TETR35", tetr35(t, kRho, 0), tetr35(t, kRho, 1), 12},
                          {"TPRI35 4x2", tpri35(p, 4, 2, kRho, 0), tpri35(p, 4, 2, kRho, 1), 18},
                          {"TPRI35 7x3", tpri35(p, 7, 3, kRho, 0), tpri35(p, 7, 3, kRho, 1), 18},
                          {"LHEX35 2", lhex35(h, 2, 0), lhex35(h, 2, 1), 24},
                          {"LHEX35 3", lhex35(h, 3, 0), lhex35(h, 3, 2), 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.order;
        std::vector<double> A(static_cast<std::size_t>(n * n));
        double big = 0;
        for (int r = 1; r <= n; ++r)
            for (int k = 1; k <= n; ++k) {
                // Symmetry is required to the last bit, not within a tolerance.
                EXPECT_EQ(em(c.consistent.EM, n, r, k), em(c.consistent.EM, n, k, r));
                A[static_cast<std::size_t>((r - 1) + (k - 1) * n)] = em(c.consistent.EM, n, r, k);
                big = std::max(big, std::fabs(A[static_cast<std::size_t>((r - 1) + (k - 1) * n)]));
            }
        const auto ev = symmetric_eigenvalues(A, n);
        // This reads the first eigenvalue as the smallest and the last as the largest. The bound
        // is relative, so a nearly singular matrix fails as well as an indefinite one.
        EXPECT_GT(ev.front(), 1e-4 * ev.back());  // positive definite, the negative-weight rule included
        for (int r = 1; r <= n; ++r) {
            EXPECT_GT(em(c.lumped.EM, n, r, r), 0.0f);
            for (int k = 1; k <= n; ++k) {
                if (k != r) { EXPECT_EQ(em(c.lumped.EM, n, r, k), 0.0f); }
            }
        }
    }
}

TEST_F(LinearSolidMass, Tetr35UnitTetrahedron) {
    // The initializers are the X, Y and Z lists over the nodes, not one point per brace. This
    // order gives a volume of -1/6, which TETR35 refuses.
    const Nodes right_handed{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const Result bad = tetr35(right_handed, 6.0f, 0, 0);
    EXPECT_EQ(bad.IERR, -1);
    expect_zero(bad.EM);
    // Nodes 2 and 3 are exchanged, so the volume is 1/6 and the mass 6 * 1/6 = 1. The consistent
    // entries are then 2/20 = 0.1 on the diagonal and 1/20 = 0.05 between nodes in the same
    // direction.
    const Nodes e{{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    const Result c = tetr35(e, 6.0f, 0);
    ASSERT_EQ(c.IERR, 0);
    for (int r = 1; r <= 12; ++r)
        for (int k = 1; k <= 12; ++k)
            EXPECT_FLOAT_EQ(em(c.EM, 12, r, k), r == k ? 0.1f : (r - k) % 3 == 0 ? 0.05f : 0.0f) << r << "," << k;
    // A lumping switch of 3 lumps just as 1 does, giving each node a quarter of the unit mass.
    const Result l = tetr35(e, 6.0f, 3);
    for (int r = 1; r <= 12; ++r)
        for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(em(l.EM, 12, r, k), r == k ? 0.25f : 0.0f);
    const Lines lines = iw_.lines();
    // Only the first call ran with print switch 0, so all 14 lines are its report.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM TETR35");
    EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
    EXPECT_EQ(lines[4], "     X-COORD  : 0.0000E+00    0.1000E+01    0.0000E+00    0.0000E+00");
    EXPECT_EQ(lines[8], "     IOLUMP   :     0");
    EXPECT_EQ(lines[13], " LEAVING SUBROUTINE TETR35");
}

TEST_F(LinearSolidMass, Tpri35CountsAndMirroredPrism) {
    const Nodes e = map_nodes(prism6_natural(), right_prism().geometry);
    // One triangle point is a rule TRIN30 accepts, yet TPRI35 refuses it. The last two pairs have
    // a valid triangle count and fail on the thickness count alone.
    for (auto [intl, intz] : {std::pair{1, 2}, {2, 2}, {3, 1}, {7, 5}}) {
        const Result r = tpri35(e, intl, intz, 1.0f, 0);
        EXPECT_EQ(r.IERR, -3) << intl << "x" << intz;
        expect_zero(r.EM);
    }
    const Result m = tpri35(mirrored(e), 4, 2, 1.0f, 0, 0);
    EXPECT_EQ(m.IERR, -2);
    expect_zero(m.EM);
    const Lines lines = iw_.lines();
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM TPJA30");
    // TPJA30 reports the bad mapping first and TPRI35 adds its own report after it, so the second
    // is searched for instead of being expected at a fixed line.
    const auto own = std::find(lines.begin(), lines.end(), " *** ERROR RETURN FROM TPRI35");
    ASSERT_NE(own, lines.end());
    EXPECT_EQ(*(own + 1), "     ERROR FLAG =  -2");
    EXPECT_EQ(*(own + 7), "     INTZ     :     2");
    EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE TPRI35");
}

TEST_F(LinearSolidMass, Lhex35SideTwoCube) {
    const Nodes cube = map_nodes(hex8_natural(), side2_cube().geometry);
    // With lumping 2 a count of 4 is accepted, while the consistent matrix at the end of this test
    // is refused for the same count. The mass 8 is shared equally by 8 nodes, hence 1 on the
    // diagonal.
    const Result centre = lhex35(cube, 4, 2, 1.0f);
    ASSERT_EQ(centre.IERR, 0);
    for (int r = 1; r <= 24; ++r)
        for (int k = 1; k <= 24; ++k) EXPECT_FLOAT_EQ(em(centre.EM, 24, r, k), r == k ? 1.0f : 0.0f);
    const Result c = lhex35(cube, 2, 0, 1.0f);
    ASSERT_EQ(c.IERR, 0);
    // At density 1 the diagonal is the cube of the integral of ((1 + x) / 2)^2 over [-1, 1], which
    // is (2/3)^3 = 8/27.
    for (int r = 1; r <= 24; ++r) EXPECT_NEAR(em(c.EM, 24, r, r), 8.0 / 27, 1e-6);
    expect_mass(c.EM, 24, 8.0);
    const Result l = lhex35(cube, 3, 1, 1.0f), full = lhex35(cube, 3, 0, 1.0f);
    for (int r = 1; r <= 24; ++r) {
        double s = 0;
        for (int k = 1; k <= 24; ++k) {
            s += em(full.EM, 24, r, k);
            if (k != r) { EXPECT_EQ(em(l.EM, 24, r, k), 0.0f); }
        }
        // Lumping 1 puts each row's sum on the diagonal. The row may be summed over all columns
        // because the other directions contribute zeros.
        EXPECT_NEAR(em(l.EM, 24, r, r), s, 1e-6);
    }
    EXPECT_EQ(iw_.lines(), Lines{});
    const Result bad = lhex35(cube, 4, 0, 1.0f, 0);
    EXPECT_EQ(bad.IERR, -1);
    expect_zero(bad.EM);
}

TEST_F(LinearSolidMass, Lhex35RejectsInvertedAndFlatHexahedra) {
    const Nodes cube = map_nodes(hex8_natural(), side2_cube().geometry);
    Nodes swapped;
    // Starting from node 5 exchanges the two opposite faces, which turns the element inside out
    // and makes its Jacobian negative. The flat copy below has a Jacobian of zero, and both must
    // return -2 under each lumping.
    for (int k = 0; k < 8; ++k) add_node(swapped, {cube.X[(k + 4) % 8], cube.Y[(k + 4) % 8], cube.Z[(k + 4) % 8]});
    Nodes flat = cube;
    for (float& z : flat.Z) z = 0.0f;
    for (const Nodes* e : {&swapped, &flat})
        for (int lump : {0, 1, 2}) {
            const Result r = lhex35(*e, 2, lump);
            EXPECT_EQ(r.IERR, -2) << lump;
            expect_zero(r.EM);
        }
    // A sound shape passes with lumping 2, so the refusals above come from the geometry and not
    // from the switch.
    EXPECT_EQ(lhex35(map_nodes(hex8_natural(), square_frustum().geometry), 2, 2).IERR, 0);
    EXPECT_EQ(iw_.lines(), Lines{});
    // The report at print switch 0: error lines, input block, leaving line, the zero matrix, IERR.
    runtime_test::UnitOnFile again(kIW);
    const Result r = lhex35(swapped, 3, 0, 1.0f, 0);
    const Lines lines = again.lines();
    // The printed zero matrix makes the report long; this also guards the fixed indices below.
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"", " *** ERROR RETURN FROM LHEX35", "     ERROR FLAG =  -2", "     WITH INPUT PARAMETERS:",
                     "     X-COORD= 0.1000E+01 -.1000E+01 -.1000E+01 0.1000E+01 0.1000E+01 -.1000E+01 -.1000E+01 "
                     "0.1000E+01"}));
    EXPECT_EQ(lines[7], "     RHO    = 0.1000E+01");
    EXPECT_EQ(lines[8], "     INT    =          3");
    EXPECT_EQ(lines[14], " LEAVING SUBROUTINE LHEX35");
    EXPECT_EQ(lines[15], "     WITH OUTPUT PARAMETERS:");
    EXPECT_EQ(lines[lines.size() - 2], "     IERR   =     -2");
}

TEST_F(LinearSolidMass, ShortArraysAreRejected) {
    const Nodes e = map_nodes(tet4_natural(), tetrahedron(tetrahedra()[0]));
    Floats EM(143, 9.0f);
    int IERR = 0;
    TETR35(EM, e.X, e.Y, e.Z, 1.0f, 0, 1, kIW, 0, IERR);
    EXPECT_EQ(IERR, -1);
    // The matrix is cleared over the length it has, even though it is one value short of 144.
    EXPECT_EQ(EM, Floats(143, 0.0f));
    Floats EM18(324), short_x(5);
    TPRI35(EM18, short_x, short_x, short_x, 4, 2, 1.0f, 0, 1, kIW, 0, IERR);
    EXPECT_EQ(IERR, -3);
    Floats EM24(576);
    // The tetrahedron's 4 coordinates are too few for 8 nodes, and at switch -1 the refusal sets
    // the flag without printing.
    LHEX35(EM24, e.X, e.Y, e.Z, 1.0f, 2, 0, 1, kIW, -1, IERR);
    EXPECT_EQ(IERR, -1);
    // A short array yields this single line in place of the full report, even at switch 0. X, Y
    // and Z are all short in the second call, but only the first is named.
    EXPECT_EQ(iw_.lines(), (Lines{" *** ERROR: TETR35: EM needs 144 values, holds 143",
                                  " *** ERROR: TPRI35: X-COORD needs 6 values, holds 5"}));
}

TEST_F(LinearSolidMass, EntryAndExitTraces) {
    const Nodes e{{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    // At switch 2 a successful call prints its inputs and the leaving line. ID 1 and IWR 17 come
    // from the helper, and the matrix itself is not listed.
    tetr35(e, 6.0f, 1, 2);
    const Lines lines = iw_.lines();
    EXPECT_EQ(lines, (Lines{"", " " + std::string(100, '-'), " ENTERING SUBROUTINE TETR35", "     WITH INPUT PARAMETERS:",
                            "     X-COORD  : 0.0000E+00    0.0000E+00    0.1000E+01    0.0000E+00",
                            "     Y-COORD  : 0.0000E+00    0.1000E+01    0.0000E+00    0.0000E+00",
                            "     Z-COORD  : 0.0000E+00    0.0000E+00    0.0000E+00    0.1000E+01",
                            "     RHO      : 0.6000E+01", "     IOLUMP   :     1", "     ID       :     1",
                            "     IWR      :    17", "     IPSW     :     2", "", " LEAVING SUBROUTINE TETR35"}));
}

}  // namespace
