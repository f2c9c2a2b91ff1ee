// Node systems of the curved shells against orthonormality, plane normals and rotations of the
// element, the tangent-axis options, and the Jacobian against the in-plane area times t/2.
#include "elements/shell_node_systems.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "elements/curved_shell_mass.hpp"
#include "print_unit_fixture.hpp"
#include "rotation_matrix.hpp"

using namespace tuvel;
using runtime_test::UnitOnFile;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;
using Vec = std::array<double, 3>;

// Builds eight-node shell elements as coordinate arrays, lets RCOS30 write three unit vectors per
// node into V, and checks these against geometry known in advance. node_systems evaluates the
// shape functions at each node before its RCOS30 call, and vec reads single vectors back out of V.
// JACO30 takes the same V, so the Jacobian tests fill it first. LNCS30, which picks the tangent
// axes, is also tested alone on a single normal. The base fixture points SAFE.IW at unit 17 and
// captures that unit in iw_.
class ShellNodeSystems : public elements_test::OnPrintUnit {};

// Nodes run round the edge from corner (-1, -1), corner and mid-side in turn: node 1 is a corner,
// node 2 at (0, -1) a mid-side. The builders below must add nodes in this order.
const Floats kXi = {-1, 0, 1, 1, 1, 0, -1, -1};
const Floats kEta = {-1, -1, -1, 0, 1, 1, 1, 0};

struct Element {
    Floats X, Y, Z;
};

// Eight-node element with straight edges through four corners (mid-side nodes at the middles).
Element quad(const std::array<Vec, 4>& c) {
    Element e;
    for (int k = 0; k < 4; ++k) {
        const Vec& p = c[static_cast<std::size_t>(k)];
        // The modulo closes the loop: for k = 3 the next corner is the first, which puts node 8
        // between the last and first corners.
        const Vec& q = c[static_cast<std::size_t>((k + 1) % 4)];
        for (const Vec& v : {p, Vec{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2}}) {
            e.X.push_back(static_cast<float>(v[0]));
            e.Y.push_back(static_cast<float>(v[1]));
            e.Z.push_back(static_cast<float>(v[2]));
        }
    }
    return e;
}

// A panel of a cylinder of radius r about the x axis: angle a, length l.
Element cylinder_panel(double r, double a, double l) {
    Element e;
    for (int k = 0; k < 8; ++k) {
        const double x = l / 2 * (kXi[static_cast<std::size_t>(k)] + 1);
        // eta from -1 to 1 becomes an angle from -a/2 to a/2, so mid-side nodes lie on the arc
        // itself and not on its chord.
        const double phi = a / 2 * kEta[static_cast<std::size_t>(k)];
        e.X.push_back(static_cast<float>(x));
        e.Y.push_back(static_cast<float>(r * std::sin(phi)));
        e.Z.push_back(static_cast<float>(r * std::cos(phi)));
    }
    return e;
}

// Node systems of all nodes; status of the last failing node (0 when none).
int node_systems(const Element& e, Floats& V, int iopt, int ipsw = -1) {
    // 8 nodes times 3 vectors times 3 components; clearing V keeps values of an earlier call from
    // passing as results.
    V.assign(72, 0.0f);
    int status = 0;
    for (int k = 1; k <= 8; ++k) {
        Floats d1(8), d2(8), n(8);
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, kXi[static_cast<std::size_t>(k - 1)], kEta[static_cast<std::size_t>(k - 1)],
                              kXi, kEta);
        // 99 counts as a failure, so a call that left ierr unset would show in the status.
        int ierr = 99;
        RCOS30(e.X, e.Y, e.Z, d1, d2, n, V, 42, k, 8, iopt, 17, ipsw, ierr);
        if (ierr != 0) status = ierr;
    }
    return status;
}

Vec vec(const Floats& V, int nnode, int k, int i) {
    Vec v{};
    // The node index runs fastest, then the vector, then the component. With nnode = 8, component
    // 1 of vector 3 at node 2 is at 1 + 8 * 2 = 17.
    for (int j = 1; j <= 3; ++j)
        v[static_cast<std::size_t>(j - 1)] = V[static_cast<std::size_t>((k - 1) + nnode * ((i - 1) + 3 * (j - 1)))];
    return v;
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec rotate(const std::array<double, 9>& Q, const Vec& v) {
    return {Q[0] * v[0] + Q[1] * v[1] + Q[2] * v[2], Q[3] * v[0] + Q[4] * v[1] + Q[5] * v[2],
            Q[6] * v[0] + Q[7] * v[1] + Q[8] * v[2]};
}
void expect_vec(const Vec& got, const Vec& want, double tol = 1e-5) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "component " << c;
}

void expect_orthonormal_right_handed(const Floats& V, int nnode) {
    for (int k = 1; k <= nnode; ++k) {
        const Vec v1 = vec(V, nnode, k, 1), v2 = vec(V, nnode, k, 2), v3 = vec(V, nnode, k, 3);
        EXPECT_NEAR(dot(v1, v1), 1.0, 1e-6);
        EXPECT_NEAR(dot(v2, v2), 1.0, 1e-6);
        EXPECT_NEAR(dot(v3, v3), 1.0, 1e-6);
        EXPECT_NEAR(dot(v1, v2), 0.0, 1e-6);
        // This also settles that V3 is normal to V1 and V2, which is why those two dot products
        // are not tested separately.
        expect_vec(cross(v1, v2), v3);
    }
}

// A rotation about a skew axis (row-major).
const std::array<double, 9> kQ = elements_test::rotation_matrix({0.48, -0.6, 0.64}, 0.9);

}  // namespace

TEST_F(ShellNodeSystems, FlatElementNormalsAndRotation) {
    const Element e = quad({Vec{0, 0, 0}, Vec{2, 0.3, 0}, Vec{1.8, 1.5, 0}, Vec{-0.2, 1.1, 0}});
    Floats V;
    ASSERT_EQ(node_systems(e, V, 0), 0);
    expect_orthonormal_right_handed(V, 8);
    for (int k = 1; k <= 8; ++k) {
        const Vec v3 = vec(V, 8, k, 3);
        // Only the line of the normal is tested here; its sign is settled by the right-handed
        // check together with V1.
        EXPECT_NEAR(std::fabs(v3[2]), 1.0, 1e-6);
        // V1 along the first natural direction at the node.
        Floats d1(8), d2(8), n(8);
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, kXi[static_cast<std::size_t>(k - 1)], kEta[static_cast<std::size_t>(k - 1)],
                              kXi, kEta);
        // The tangent is the sum of the xi derivatives times the coordinates. Its z component
        // stays 0 because the element lies in the plane z = 0.
        Vec t1{};
        for (std::size_t m = 0; m < 8; ++m) {
            t1[0] += d1[m] * e.X[m];
            t1[1] += d1[m] * e.Y[m];
        }
        const double len = std::sqrt(dot(t1, t1));
        expect_vec(vec(V, 8, k, 1), {t1[0] / len, t1[1] / len, 0.0});
    }

    // The element turned by Q: every vector turns with it.
    Element r = e;
    for (std::size_t m = 0; m < 8; ++m) {
        const Vec p = rotate(kQ, {e.X[m], e.Y[m], e.Z[m]});
        r.X[m] = static_cast<float>(p[0]);
        r.Y[m] = static_cast<float>(p[1]);
        r.Z[m] = static_cast<float>(p[2]);
    }
    Floats VR;
    // Option 0 has to follow the element, so the turned element must give the turned vectors. A V1
    // taken from a global axis would fail this comparison.
    ASSERT_EQ(node_systems(r, VR, 0), 0);
    for (int k = 1; k <= 8; ++k)
        for (int i = 1; i <= 3; ++i) expect_vec(vec(VR, 8, k, i), rotate(kQ, vec(V, 8, k, i)));
}

TEST_F(ShellNodeSystems, CylindricalPanelSystems) {
    const Element e = cylinder_panel(5.0, 30.0 * M_PI / 180.0, 2.0);
    // At nodes 4 and 8 the angle is 0 and the normal lies along z, the very axis option 3
    // projects. The status must still be 0 there.
    for (const int iopt : {0, 1, 2, 3}) {
        Floats V;
        ASSERT_EQ(node_systems(e, V, iopt), 0);
        expect_orthonormal_right_handed(V, 8);
        // The normal is radial at every node.
        for (std::size_t k = 0; k < 8; ++k) {
            const Vec v3 = vec(V, 8, static_cast<int>(k + 1), 3);
            // The tolerance is nearly used up: the quadratic edge only approximates the arc. At
            // the corners its slope is 2 tan 7.5 deg = 0.2633 against tan 15 deg = 0.2679, an
            // error of about 0.0043 rad that takes 9.4e-6 off the cosine. A wider panel would need
            // a looser bound.
            EXPECT_NEAR(std::fabs(dot(v3, {0, e.Y[k] / 5.0, e.Z[k] / 5.0})), 1.0, 1e-5);
        }
    }
}

TEST_F(ShellNodeSystems, TangentAxisOptions) {
    struct Case {
        Vec n;
        int iopt, flag;
        Vec v1, v2;
    };
    const double s = std::sqrt(0.5);
    // In each row v2 is n x v1. For n = (s, 0, s) and v1 = (0, 1, 0) that gives (-s, 0, s).
    const Case cases[] = {
        {{1, 0, 0}, 1, 3, {0, 1, 0}, {0, 0, 1}},     // x unusable: the projected y axis
        {{0, 0, 1}, 3, 3, {1, 0, 0}, {0, 1, 0}},     // z unusable: x
        {{0, 1, 0}, 2, 3, {0, 0, 1}, {1, 0, 0}},     // y unusable: z
        {{0, 0, 1}, 1, 0, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, 2, 0, {0, 1, 0}, {-1, 0, 0}},
        {{s, 0, s}, 2, 0, {0, 1, 0}, {-s, 0, s}},
        {{0, 0, 1}, 0, 3, {1, 0, 0}, {0, 1, 0}},     // option 0 takes x and says so
        {{0, 0, 1}, 4, 3, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, -2, 0, {1, 0, 0}, {0, 1, 0}},    // negative: x, flag untouched
    };
    for (const Case& c : cases) {
        // VS holds V1, V2 and V3 one after the other. Only the normal in the last three places is
        // input; the nines must be overwritten.
        Floats VS = {9, 9, 9, 9, 9, 9, static_cast<float>(c.n[0]), static_cast<float>(c.n[1]),
                     static_cast<float>(c.n[2])};
        int flag = 0;
        LNCS30(VS, c.iopt, -1, flag);
        EXPECT_EQ(flag, c.flag) << "IOPT " << c.iopt;
        expect_vec({VS[0], VS[1], VS[2]}, c.v1);
        expect_vec({VS[3], VS[4], VS[5]}, c.v2);
        expect_vec({VS[6], VS[7], VS[8]}, c.n);
    }
}

TEST_F(ShellNodeSystems, ReplacedAxisIsReportedOnUnitSix) {
    // LNCS30 reports on unit 6, which the fixture does not capture, so it needs a file of its own
    // before the first call.
    UnitOnFile unit6(6, "unit6.lis");
    // An element in the y-z plane: the normal lies along x, so IOPT 1 cannot use x.
    const Element e = quad({Vec{0, 0, 0}, Vec{0, 1, 0}, Vec{0, 1, 1}, Vec{0, 0, 1}});
    Floats V;
    ASSERT_EQ(node_systems(e, V, 1, 0), 0);  // flag 3 is no failure
    expect_orthonormal_right_handed(V, 8);
    for (int k = 1; k <= 8; ++k) expect_vec(vec(V, 8, k, 1), {0, 1, 0});
    const Lines lines = unit6.lines();
    // Option 1 meets the same unusable x axis at all eight nodes, and each report takes six lines.
    ASSERT_EQ(lines.size(), 8u * 6u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
              (Lines{"", "", "", " *** ERROR RETURN FROM LNCS30 ***", "", "     ERROR FLAG=  3"}));
    EXPECT_EQ(iw_.lines(), Lines{});
}

TEST_F(ShellNodeSystems, CollinearNodesFail) {
    // All nodes lie on the line y = 2x, so both tangents are parallel, their cross product
    // vanishes and there is no normal to build on.
    Element e;
    for (int k = 0; k < 8; ++k) {
        e.X.push_back(static_cast<float>(k));
        e.Y.push_back(2.0f * static_cast<float>(k));
        e.Z.push_back(0.0f);
    }
    Floats d1(8), d2(8), n(8);
    QUAD8_SHAPE_FUNCTIONS(d1, d2, n, -1, -1, kXi, kEta);
    Floats V(72, 5.0f);
    int ierr = 0;
    RCOS30(e.X, e.Y, e.Z, d1, d2, n, V, 42, 1, 8, 0, 17, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(V, Floats(72, 5.0f));
    const Lines lines = iw_.lines();
    ASSERT_EQ(lines.size(), 3u + 1 + 2 + 3 + 24 + 3 + 24 + 4);
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM RCOS30 ***");
    EXPECT_EQ(lines[5], "     ERROR FLAG = -1");
    EXPECT_EQ(lines[9], "     XG1  =  0.00000E+00");
    EXPECT_EQ(lines[13], "     YG2  =  2.00000E+00");
    // Along the edge the first function is xi (xi - 1) / 2, whose slope xi - 1/2 is -1.5 at xi =
    // -1.
    EXPECT_EQ(lines[36], "  DNDL11  = -1.50000E+00");
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
              (Lines{"", "     ELEMENT    42   IN ERROR", "", " LEAVING RCOS30 FOR ELEMENT    42"}));

    // Counts that do not fit the arrays: -1 as well.
    RCOS30(e.X, e.Y, e.Z, d1, d2, n, V, 42, 9, 8, 0, 17, -1, ierr);
    EXPECT_EQ(ierr, -1);
    // One value short of the 72 that eight nodes need.
    Floats short_v(71);
    RCOS30(e.X, e.Y, e.Z, d1, d2, n, short_v, 42, 1, 8, 0, 17, -1, ierr);
    EXPECT_EQ(ierr, -1);
    RCOS30(e.X, e.Y, e.Z, d1, d2, n, V, 42, 1, 9, 0, 17, -1, ierr);
    EXPECT_EQ(ierr, -1);
}

TEST_F(ShellNodeSystems, JacobianOfFlatElements) {
    // A parallelogram: the in-plane Jacobian is its area / 4 everywhere; det = that times t/2.
    const Element e = quad({Vec{0, 0, 0}, Vec{2, 0.5, 0}, Vec{2.6, 2.5, 0}, Vec{0.6, 2, 0}});
    // Cross product of the sides (2, 0.5) and (0.6, 2): 3.7. With t = 0.05 the determinant is 3.7
    // / 4 * 0.025 = 0.023125.
    const double area = 2 * 2 - 0.5 * 0.6;
    Floats V;
    ASSERT_EQ(node_systems(e, V, 0), 0);
    const Floats TH(8, 0.05f);
    for (const auto& [xi, eta, zeta] : {std::array<float, 3>{0.3f, -0.7f, 0.0f}, {-0.9f, 0.2f, 0.57735026f}}) {
        Floats d1(8), d2(8), n(8), XJ(9), XJI(9);
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, xi, eta, kXi, kEta);
        float DETJ = 0;
        // The 5 must survive: JACO30 leaves ierr alone on success, so a caller has to clear it
        // beforehand.
        int ierr = 5;
        JACO30(XJ, XJI, DETJ, d1, d2, n, e.X, e.Y, e.Z, TH, V, zeta, 42, 8, 17, 0, ierr);
        EXPECT_EQ(ierr, 5);
        EXPECT_NEAR(DETJ, area / 4 * 0.05 / 2, 1e-6);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double s = 0;
                // Both matrices are stored by columns; the inverse times the Jacobian must give
                // the identity.
                for (int k = 0; k < 3; ++k) s += XJI[static_cast<std::size_t>(i + 3 * k)] * XJ[static_cast<std::size_t>(k + 3 * j)];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5);
            }
    }
}

TEST_F(ShellNodeSystems, JacobianThresholdIsAbsolute) {
    // Unit square: det = t / 8.
    const Element e = quad({Vec{0, 0, 0}, Vec{1, 0, 0}, Vec{1, 1, 0}, Vec{0, 1, 0}});
    Floats V;
    ASSERT_EQ(node_systems(e, V, 0), 0);
    Floats d1(8), d2(8), n(8), XJ(9), XJI(9, 7.0f);
    QUAD8_SHAPE_FUNCTIONS(d1, d2, n, 0.1f, 0.2f, kXi, kEta);
    float DETJ = 0;
    int ierr = 0;
    // 1.04e-4 / 8 = 1.3e-5 passes, while 8e-5 / 8 = 1.0e-5 below fails, so the limit lies between
    // the two. It is not scaled by the element size: a well-shaped but very thin element is
    // refused as well.
    JACO30(XJ, XJI, DETJ, d1, d2, n, e.X, e.Y, e.Z, Floats(8, 1.04e-4f), V, 0.0f, 42, 8, 17, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(DETJ, 1.3e-5, 1e-10);
    JACO30(XJ, XJI, DETJ, d1, d2, n, e.X, e.Y, e.Z, Floats(8, 8e-5f), V, 0.0f, 42, 8, 17, 0, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_NEAR(std::fabs(DETJ), 1.0e-5, 1e-10);
    // NNODE beyond the arrays.
    ierr = 0;
    // Seven thicknesses for eight nodes. ierr is cleared first because the -3 of the previous call
    // would otherwise satisfy the check. Switch -1 keeps this failure out of the report compared
    // below.
    JACO30(XJ, XJI, DETJ, d1, d2, n, e.X, e.Y, e.Z, Floats(7, 1.0f), V, 0.0f, 42, 8, 17, -1, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(iw_.lines(), (Lines{"", "", "", " *** ERROR RETURN FROM JACO30 ***", "", "     ERROR FLAG = -3", "",
                                  "     ELEMENT    42   IN ERROR", "", " LEAVING JACO30 FOR ELEMENT    42"}));
}

TEST_F(ShellNodeSystems, PrintNumberedMatrix) {
    Floats a(20);
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = 0.5f * static_cast<float>(k + 1);
    // Values run down the columns: row 1, column 2 is the third value, 1.5. Nine columns fit one
    // block, so column 10 gets a second block with its own heading; each block takes four lines.
    PRINT_NUMBERED_MATRIX(a, 2, 10, 3);
    // 3 x 7 needs 21 values and only 20 are there, so a single error line appears and no part of
    // the matrix.
    PRINT_NUMBERED_MATRIX(a, 3, 7, 4);
    const Lines lines = iw_.lines();
    ASSERT_EQ(lines.size(), 1u + 4u + 4u + 1u);
    // gfortran: ('    MATRIX NUMBER   ',I5), ('0',/,5X,9I13), (I6,3X,1P9E13.5).
    EXPECT_EQ(lines[0], "    MATRIX NUMBER       3");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[2].substr(0, 31), "                 1            2");
    EXPECT_EQ(lines[3].substr(0, 35), "     1     5.00000E-01  1.50000E+00");
    EXPECT_EQ(lines[5], "0");
    EXPECT_EQ(lines[6], "                10");
    EXPECT_EQ(lines[8], "     2     1.00000E+01");
    EXPECT_EQ(lines[9], " *** ERROR: PRINT_NUMBERED_MATRIX: A needs 21 values, holds 20");
}
