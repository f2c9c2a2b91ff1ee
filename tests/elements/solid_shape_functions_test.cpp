// Solid shape functions against their defining properties (partition of unity, Kronecker delta at
// the nodes, derivatives against central differences) and the Jacobian routines against affine maps,
// the reference elements, mirrored node orders and the determinant threshold.
#include "elements/solid_shape_functions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "elements/solid_jacobians.hpp"
#include "print_unit_fixture.hpp"
#include "solid_elements.hpp"

using namespace tuvel;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;
using elements_test::Nat;
using elements_test::Nodes;
using elements_test::Vec;

// Puts five solid element families through one set of checks, and then the Jacobian routines
// JACI31, TPJA30 and HEX8_JACOBIAN through elements whose determinants are known by hand.
// families() hides the different argument lists behind common callbacks, random_points supplies
// points inside each reference element, and affine and tet10 turn natural node positions into
// coordinates. Points are kept in double and narrowed to float at the routine calls. Derivatives
// have to be evaluated at a point before JACI31 or TPJA30 can use them.
float f(double v) { return static_cast<float>(v); }

// One family: functions and derivatives at independent natural coordinates, the node positions.
struct Family {
    const char* name;
    int nodes;
    std::function<void(const Nat&, Floats&)> shape;
    // The three outputs are the derivatives by the three independent coordinates; a dependent one,
    // such as L4 = 1 - L1 - L2 - L3, moves along with them. The vectors must already hold one
    // value per node.
    std::function<void(const Nat&, Floats&, Floats&, Floats&)> derivatives;
    // Must follow the order of the shape functions: the delta test expects function b to be 1 at
    // position b, and the Jacobian tests build coordinates from this list.
    std::vector<Nat> node_positions;
    bool simplex;   // tetrahedron: all three coordinates and their sum in 0..1
    bool triangle;  // prism: the first two and their sum in 0..1, the third in -1..1
};

std::vector<Family> families() {
    // The order matters: later tests take TET10 as entry 0 and HEX8 as entry 4.
    return {
        {"TET10", 10,
         [](const Nat& p, Floats& N) { TET10_SHAPE_FUNCTIONS(N, f(p[0]), f(p[1]), f(p[2]), f(1 - p[0] - p[1] - p[2])); },
         [](const Nat& p, Floats& a, Floats& b, Floats& c) {
             TET10_SHAPE_DERIVATIVES(a, b, c, f(p[0]), f(p[1]), f(p[2]), f(1 - p[0] - p[1] - p[2]));
         },
         elements_test::tet10_natural(), true, false},
        {"PRISM15", 15,
         [](const Nat& p, Floats& N) { PRISM15_SHAPE_FUNCTIONS(N, f(p[0]), f(p[1]), f(1 - p[0] - p[1]), f(p[2])); },
         [](const Nat& p, Floats& a, Floats& b, Floats& c) {
             // The routine wants L3 before zeta, while Nat keeps zeta in third place and has no
             // L3.
             PRISM15_SHAPE_DERIVATIVES(a, b, c, f(p[0]), f(p[1]), f(1 - p[0] - p[1]), f(p[2]));
         },
         elements_test::prism15_natural(), false, true},
        {"HEX20", 20, [](const Nat& p, Floats& N) { HEX20_SHAPE_FUNCTIONS(N, f(p[0]), f(p[1]), f(p[2])); },
         [](const Nat& p, Floats& a, Floats& b, Floats& c) {
             HEX20_SHAPE_DERIVATIVES(a, b, c, f(p[0]), f(p[1]), f(p[2]));
         },
         elements_test::hex20_natural(), false, false},
        {"PRISM6", 6, [](const Nat& p, Floats& N) { prism6_shape_functions(N, f(p[0]), f(p[1]), f(p[2])); },
         [](const Nat& p, Floats& a, Floats& b, Floats& c) {
             // TPDE30 returns one array of three blocks of six: by L1 at 0 to 5, by L2 at 6 to 11,
             // by zeta at 12 to 17. They are split here to match the other families.
             Floats D(18);
             TPDE30(D, f(p[0]), f(p[1]), f(p[2]), 1, 6, -1);
             for (std::size_t k = 0; k < 6; ++k) {
                 a[k] = D[k];
                 b[k] = D[k + 6];
                 c[k] = D[k + 12];
             }
         },
         elements_test::prism6_natural(), false, true},
        {"HEX8", 8, [](const Nat& p, Floats& N) { hex8_shape_functions(N, f(p[0]), f(p[1]), f(p[2])); },
         [](const Nat& p, Floats& a, Floats& b, Floats& c) { hex8_shape_derivatives(a, b, c, f(p[0]), f(p[1]), f(p[2])); },
         elements_test::hex8_natural(), false, false},
    };
}

// Random points inside the family's reference element.
std::vector<Nat> random_points(const Family& fam, int count) {
    // The fixed seed gives the same points on each call and each run, so a failure can be
    // repeated.
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> u(0.0, 1.0), s(-1.0, 1.0);
    std::vector<Nat> pts;
    while (static_cast<int>(pts.size()) < count) {
        Nat p{};
        if (fam.simplex) {
            p = {u(gen), u(gen), u(gen)};
            // Points outside the tetrahedron are thrown away and drawn again: (0.6, 0.5, 0.1) sums
            // to 1.2 and does not count. The loop therefore runs on until enough points are
            // accepted.
            if (p[0] + p[1] + p[2] > 1) continue;
        } else if (fam.triangle) {
            p = {u(gen), u(gen), s(gen)};
            if (p[0] + p[1] > 1) continue;
        } else {
            p = {s(gen), s(gen), s(gen)};
        }
        pts.push_back(p);
    }
    return pts;
}

TEST(SolidShapeFunctions, PartitionOfUnityAndZeroDerivativeSums) {
    for (const Family& fam : families()) {
        SCOPED_TRACE(fam.name);
        Floats N(fam.nodes), a(fam.nodes), b(fam.nodes), c(fam.nodes);
        for (const Nat& p : random_points(fam, 50)) {
            fam.shape(p, N);
            fam.derivatives(p, a, b, c);
            // The functions sum to the constant 1, so each set of derivatives must sum to 0.
            // Adding in double keeps the summation from contributing float rounding of its own.
            double sn = 0, sa = 0, sb = 0, sc = 0;
            for (int k = 0; k < fam.nodes; ++k) {
                sn += N[k];
                sa += a[k];
                sb += b[k];
                sc += c[k];
            }
            EXPECT_NEAR(sn, 1.0, 1e-5);
            EXPECT_NEAR(sa, 0.0, 1e-5);
            EXPECT_NEAR(sb, 0.0, 1e-5);
            EXPECT_NEAR(sc, 0.0, 1e-5);
        }
    }
}

TEST(SolidShapeFunctions, KroneckerDeltaAtTheNodes) {
    for (const Family& fam : families()) {
        SCOPED_TRACE(fam.name);
        // Stops the test before the loop below could index past a list that is too short.
        ASSERT_EQ(static_cast<int>(fam.node_positions.size()), fam.nodes);
        Floats N(fam.nodes);
        for (int b = 0; b < fam.nodes; ++b) {
            fam.shape(fam.node_positions[b], N);
            for (int a = 0; a < fam.nodes; ++a) EXPECT_NEAR(N[a], a == b ? 1.0 : 0.0, 1e-6) << "N" << a + 1 << " at " << b + 1;
        }
    }
}

TEST(SolidShapeFunctions, DerivativesMatchCentralDifferences) {
    // A compromise: float values carry errors near 1e-7, which division by 2h = 2e-3 turns into
    // about 5e-5, still well under the tolerance of 1e-3. A much smaller step would let rounding
    // swamp the comparison.
    const double h = 1e-3;
    for (const Family& fam : families()) {
        SCOPED_TRACE(fam.name);
        Floats N1(fam.nodes), N2(fam.nodes), a(fam.nodes), b(fam.nodes), c(fam.nodes);
        for (const Nat& p : random_points(fam, 20)) {
            fam.derivatives(p, a, b, c);
            const Floats* d[3] = {&a, &b, &c};
            for (int i = 0; i < 3; ++i) {
                Nat up = p, down = p;
                // Only one independent coordinate moves; the callbacks work out the dependent one
                // again from the shifted point, which is the convention the derivatives follow. A
                // step may leave the element slightly, where the polynomials still hold.
                up[i] += h;
                down[i] -= h;
                fam.shape(up, N1);
                fam.shape(down, N2);
                for (int k = 0; k < fam.nodes; ++k)
                    EXPECT_NEAR((*d[i])[k], (static_cast<double>(N1[k]) - N2[k]) / (2 * h), 1e-3)
                        << "node " << k + 1 << " coordinate " << i + 1;
            }
        }
    }
}

TEST(SolidShapeFunctions, Tet10CentroidValues) {
    Floats N(10);
    TET10_SHAPE_FUNCTIONS(N, 0.25f, 0.25f, 0.25f, 0.25f);
    // Corner functions are L (2L - 1) = 0.25 * (-0.5) = -0.125 and mid-edge functions 4 La Lb =
    // 0.25. Together 4 * (-0.125) + 6 * 0.25 = 1.
    for (int k : {1, 3, 5, 10}) EXPECT_FLOAT_EQ(N[k - 1], -0.125f);
    for (int k : {2, 4, 6, 7, 8, 9}) EXPECT_FLOAT_EQ(N[k - 1], 0.25f);
    // The routines use the L4 they are given.
    TET10_SHAPE_FUNCTIONS(N, 0.25f, 0.25f, 0.25f, 1.0f);
    // 1 * (2 * 1 - 1) = 1. An L4 worked out again from the other three would be 0.25 and give
    // -0.125.
    EXPECT_FLOAT_EQ(N[9], 1.0f);
}

// ---- Jacobians ----

void add(Nodes& e, const Vec& p) { elements_test::add_node(e, p); }

// A straight-edged 10-node tetrahedron from its corners (nodes 1, 3, 5, 10).
Nodes tet10(const Vec& c1, const Vec& c3, const Vec& c5, const Vec& c10) {
    // The corners go with L1, L2, L3 and L4 in this order, so node 10 is the one where the first
    // three coordinates are 0.
    return elements_test::map_nodes(elements_test::tet10_natural(), elements_test::tetrahedron({c1, c3, c5, c10}));
}

// Nodes of a family mapped by x = A p + t (A row-major).
Nodes affine(const std::vector<Nat>& nat, const std::array<double, 9>& A, const Vec& t) {
    // The shift t must drop out of the Jacobian, since the derivatives of the shape functions sum
    // to 0.
    return elements_test::map_nodes(nat, [&](const Nat& p) {
        Vec x{};
        for (int i = 0; i < 3; ++i) x[i] = A[3 * i] * p[0] + A[3 * i + 1] * p[1] + A[3 * i + 2] * p[2] + t[i];
        return x;
    });
}

// Keeps its sign, so tests can tell the orientation of the nodes from the value a routine returns.
double det3(const Floats& J) {  // by columns
    return J[0] * (J[4] * J[8] - J[5] * J[7]) - J[3] * (J[1] * J[8] - J[2] * J[7]) + J[6] * (J[1] * J[5] - J[2] * J[4]);
}

class SolidJacobian : public elements_test::OnPrintUnit {};

TEST_F(SolidJacobian, AffineElementsGiveTheHandMatrixAndItsInverse) {
    // Its determinant is 2 * 1.72 - 0.3 * 0.18 - 0.4 * 0.49 = 3.19. It has to be positive, because
    // TPJA30 refuses negative determinants and HEX8_JACOBIAN then gives no inverse.
    const std::array<double, 9> A = {2.0, 0.3, -0.4, 0.1, 1.5, 0.2, -0.3, 0.4, 1.2};
    const Vec t = {10, -4, 3};
    for (const Family& fam : families()) {
        SCOPED_TRACE(fam.name);
        const Nodes e = affine(fam.node_positions, A, t);
        Floats a(fam.nodes), b(fam.nodes), c(fam.nodes);
        for (const Nat& p : random_points(fam, 5)) {
            fam.derivatives(p, a, b, c);
            Floats J(9), JI(9);
            float DETJ = 0;
            int IERR = 0;
            // Of the three routines only JACI31 hands back J itself, so the 6- and 8-node families
            // need it summed by hand.
            if (fam.nodes >= 10) {
                JACI31(J, JI, DETJ, a, b, c, e.X, e.Y, e.Z, 1, fam.nodes, kIW, 0, IERR);
            } else {
                // J from the derivatives by hand; the routines give DETJ and the inverse.
                for (int k = 0; k < fam.nodes; ++k)
                    for (int j = 0; j < 3; ++j) {
                        const float x = j == 0 ? e.X[k] : j == 1 ? e.Y[k] : e.Z[k];
                        // J is stored by columns: column j belongs to coordinate x, y or z, and
                        // the three rows to the natural directions.
                        J[3 * j] += a[k] * x;
                        J[3 * j + 1] += b[k] * x;
                        J[3 * j + 2] += c[k] * x;
                    }
                if (fam.nodes == 6) {
                    Floats D(18);
                    TPDE30(D, f(p[0]), f(p[1]), f(p[2]), 1, kIW, 0);
                    // Reads the derivatives that TPDE30 has just put into D, so the two calls
                    // cannot change places.
                    TPJA30(e.X, e.Y, e.Z, D, 1, DETJ, JI, 1, kIW, 0, IERR);
                } else {
                    // Has no status argument; IERR simply keeps the 0 it was given.
                    HEX8_JACOBIAN(JI, e.X, e.Y, e.Z, f(p[0]), f(p[1]), f(p[2]), DETJ, 1);
                }
            }
            ASSERT_EQ(IERR, 0);
            // J(i, j) = d x_j / d p_i = A(j, i).
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) EXPECT_NEAR(J[i + 3 * j], A[3 * j + i], 1e-4);
            // JACI31 returns the size of the determinant without its sign, hence the absolute
            // value.
            EXPECT_NEAR(DETJ, std::fabs(det3(J)), 1e-4);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double s = 0;
                    for (int k = 0; k < 3; ++k) s += JI[i + 3 * k] * J[k + 3 * j];
                    EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5);
                }
        }
    }
}

TEST_F(SolidJacobian, UnitTet10IsAcceptedInBothNodeOrders) {
    const Vec o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
    struct Case {
        Nodes e;
        double det;
    };
    // The rows of J are the corners minus the last corner. For the first order these are (0, 0,
    // -1), (1, 0, -1) and (0, 1, -1), with determinant -1; exchanging two corners turns it into
    // +1. JACI31 must accept both and return 1.
    const Case cases[] = {{tet10(o, ex, ey, ez), -1.0}, {tet10(o, ey, ex, ez), 1.0}};
    Floats a(10), b(10), c(10), J(9), JI(9);
    for (const Case& k : cases)
        for (const Nat& p : random_points(families()[0], 10)) {
            TET10_SHAPE_DERIVATIVES(a, b, c, f(p[0]), f(p[1]), f(p[2]), f(1 - p[0] - p[1] - p[2]));
            float DETJ = 0;
            int IERR = 0;
            JACI31(J, JI, DETJ, a, b, c, k.e.X, k.e.Y, k.e.Z, 7, 10, kIW, 0, IERR);
            EXPECT_EQ(IERR, 0);
            EXPECT_NEAR(det3(J), k.det, 1e-5);
            EXPECT_NEAR(DETJ, 1.0, 1e-5);
        }
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(SolidJacobian, FlatHex20FailsWithItsReport) {
    Nodes e;
    // All z are 0, so the third column of J is zero and the determinant is exactly 0 although x
    // and y still vary.
    for (int k = 0; k < 20; ++k) add(e, {HEX20_XI[k] * 2.0, HEX20_ETA[k] + 0.5 * HEX20_ZETA[k], 0.0});
    Floats a(20), b(20), c(20), J(9), JI(9, 7.0f);
    HEX20_SHAPE_DERIVATIVES(a, b, c, 0.1f, 0.2f, 0.3f);
    // The 5 shows that DETJ is overwritten on failure as well.
    float DETJ = 5;
    int IERR = 0;
    JACI31(J, JI, DETJ, a, b, c, e.X, e.Y, e.Z, 42, 20, kIW, 0, IERR);
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(DETJ, 0.0f);
    EXPECT_EQ(JI, Floats(9, 7.0f));  // the inverse is not formed
    const Lines lines = iw_.lines();
    // Protects the fixed line numbers and the step back of 11 lines below.
    ASSERT_GE(lines.size(), 30u);
    EXPECT_EQ(lines[0], "*ENTERING*JACI31  FOR ELEMENT    42 :");
    EXPECT_EQ(lines[3], "     NODAL POINT COORDINATES:");
    EXPECT_EQ(lines[4], "         NODE         XG         YG         ZG    ");
    EXPECT_EQ(lines[5], "           1          -2.000E+00 -1.500E+00  0.000E+00");
    EXPECT_EQ(lines[26], "THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO XI (DNXI):");
    // Taken from the end, so the length of the derivative tables in between does not matter.
    const Lines tail(lines.end() - 11, lines.end());
    EXPECT_EQ(tail, (Lines{"NUMBER OF NODES (MEK):   20", "  PRINT SWITCH (IPSW):    0", "", "", "",
                           " *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO",
                           "     ERROR FLAG= -1", "     ELEMENT    42   IN ERROR",
                           "", "     THE DETERMINANT HAS THE VALUE (DETJ):   0.000E+00", "*LEAVING*JACI31* FOR ELEMENT:   42"}));
}

TEST_F(SolidJacobian, SilentAtPrintSwitchMinusOne) {
    Nodes e;
    for (int k = 0; k < 20; ++k) add(e, {HEX20_XI[k], HEX20_ETA[k], 0.0});
    Floats a(20), b(20), c(20), J(9), JI(9);
    HEX20_SHAPE_DERIVATIVES(a, b, c, 0.0f, 0.0f, 0.0f);
    float DETJ = 0;
    int IERR = 0;
    JACI31(J, JI, DETJ, a, b, c, e.X, e.Y, e.Z, 1, 20, kIW, -1, IERR);
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(SolidJacobian, Jaci31ChecksMekAgainstTheArrays) {
    Floats a(10), b(10), c(10), J(9), JI(9), X(10, 1.0f), Y(10), Z(10);
    float DETJ = 3;
    int IERR = 0;
    // 15 nodes are asked of arrays holding 10. The size check comes first: one line names the
    // first array that is too short, DETJ goes to 0 and the usual report is not printed.
    JACI31(J, JI, DETJ, a, b, c, X, Y, Z, 1, 15, kIW, 0, IERR);
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(DETJ, 0.0f);
    EXPECT_EQ(iw_.lines(), Lines{" *** ERROR: JACI31: DNXI needs 15 values, holds 10"});
}

TEST_F(SolidJacobian, Tpja30RightAndMirroredPrism) {
    Floats D(18), JI(9);
    TPDE30(D, 1.0f / 3, 1.0f / 3, 0.0f, 1, kIW, 0);
    const Nodes right{{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 1, 1}};
    // Nodes 2 and 3, and 5 and 6 above them, change places, which reverses the orientation and the
    // sign of the determinant.
    const Nodes mirrored{{0, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 1}};
    float DETJ = 0;
    // Starts at 5 to show that TPJA30 writes the 0 itself on success.
    int IERR = 5;
    TPJA30(right.X, right.Y, right.Z, D, 0, DETJ, JI, 1, kIW, 0, IERR);
    EXPECT_EQ(IERR, 0);
    // The in-plane part is 1 and half the height is 0.5.
    EXPECT_NEAR(DETJ, 0.5f, 1e-6);
    TPJA30(mirrored.X, mirrored.Y, mirrored.Z, D, 0, DETJ, JI, 9, kIW, 0, IERR);
    EXPECT_EQ(IERR, -1);
    // Unlike JACI31, TPJA30 keeps the sign and still returns the value when it fails.
    EXPECT_NEAR(DETJ, -0.5f, 1e-6);
    const Lines lines = iw_.lines();
    ASSERT_GE(lines.size(), 6u);
    // The first line already belongs to the mirrored prism, so the successful call before it
    // printed nothing.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM TPJA30");
    EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
    EXPECT_EQ(lines[3], "     WITH INPUT PARAMETERS:");
    EXPECT_EQ(lines[4], "     X-COORD   : 0.0000E+00 0.0000E+00 0.1000E+01 0.0000E+00 0.0000E+00 0.1000E+01");
    EXPECT_EQ(lines.back(), "     IPSW      :     0");
}

TEST_F(SolidJacobian, Hex8ReferenceCubeAndExchangedFaces) {
    Nodes cube, swapped;
    for (int k = 0; k < 8; ++k) add(cube, {HEX8_XI[k], HEX8_ETA[k], HEX8_ZETA[k]});
    // Shifting by four exchanges the faces at zeta = -1 and +1, so zeta runs backwards and the
    // determinant becomes -1.
    for (int k = 0; k < 8; ++k) add(swapped, {HEX8_XI[(k + 4) % 8], HEX8_ETA[(k + 4) % 8], HEX8_ZETA[(k + 4) % 8]});
    Floats JI(9, 3.0f);
    for (const Nat& p : random_points(families()[4], 10)) {
        float DETJ = 0;
        HEX8_JACOBIAN(JI, cube.X, cube.Y, cube.Z, f(p[0]), f(p[1]), f(p[2]), DETJ, 0);
        EXPECT_NEAR(DETJ, 1.0f, 1e-6);
        HEX8_JACOBIAN(JI, swapped.X, swapped.Y, swapped.Z, f(p[0]), f(p[1]), f(p[2]), DETJ, 0);
        EXPECT_NEAR(DETJ, -1.0f, 1e-6);
    }
    EXPECT_EQ(JI, Floats(9, 3.0f));  // IOPT 0 leaves the inverse alone
    float DETJ = 0;
    // With IOPT 1 the threes left in JI must give way to zeros: a caller has to look at DETJ,
    // since this routine reports no failure.
    HEX8_JACOBIAN(JI, swapped.X, swapped.Y, swapped.Z, 0, 0, 0, DETJ, 1);
    EXPECT_EQ(JI, Floats(9, 0.0f));  // cleared, not filled for det <= 0
}

TEST_F(SolidJacobian, ThresholdPassesTpja30AndFailsJaci31) {
    const float t = SOLID_DETERMINANT_LIMIT;
    EXPECT_EQ(t, 1.1920929E-5f);
    // Prism: rows p1 - p3, p2 - p3 and half the height; the height 2t makes det J exactly t.
    const Nodes prism{{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 2 * t, 2 * t, 2 * t}};
    Floats D(18), JI(9);
    // These coordinates, with L3 = 0.25, are exact binary fractions, so no rounding pushes the
    // determinant off the limit and equality can be tested.
    TPDE30(D, 0.5f, 0.25f, 0.0f, 1, kIW, -1);
    float DETJ = 0;
    int IERR = 0;
    TPJA30(prism.X, prism.Y, prism.Z, D, 0, DETJ, JI, 1, kIW, 0, IERR);
    EXPECT_EQ(DETJ, t);
    // At the limit itself TPJA30 still accepts, while JACI31 below refuses the same value.
    // Exchanging a strict for a non-strict comparison in either would show here.
    EXPECT_EQ(IERR, 0);
    // Tetrahedron with J = diag(t, 1, 1) at the centroid.
    const Nodes e = tet10({t, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
    Floats a(10), b(10), c(10), J(9);
    TET10_SHAPE_DERIVATIVES(a, b, c, 0.25f, 0.25f, 0.25f, 0.25f);
    JACI31(J, JI, DETJ, a, b, c, e.X, e.Y, e.Z, 1, 10, kIW, -1, IERR);
    // A non-zero determinant is returned even though the element is refused.
    EXPECT_EQ(DETJ, t);
    EXPECT_EQ(IERR, -1);
}

TEST_F(SolidJacobian, Tpde30TraceAtPrintSwitchEight) {
    Floats D(18);
    TPDE30(D, 0.5f, 0.25f, 0.0f, 3, kIW, 8);
    const Lines lines = iw_.lines();
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[2], " ENTERING SUBROUTINE TPDE30");
    EXPECT_EQ(lines[4], "     AL1    : 0.5000E+00");
    EXPECT_EQ(lines[11], " LEAVING SUBROUTINE TPDE30");
    EXPECT_EQ(lines[15], "               L1          L2        ZETA");
    // First node: L1 (1 - zeta) / 2 has the derivatives 0.5 by L1, 0 by L2 and -L1 / 2 = -0.25 by
    // zeta.
    EXPECT_EQ(lines[16], "       0.5000E+00  0.0000E+00 -0.2500E+00");
    EXPECT_EQ(lines[22], std::string(" ") + std::string(100, '-'));
}

}  // namespace
