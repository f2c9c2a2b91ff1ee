// Three-node beam mass against the rigid-body mass of the straight beam formed in double (mass,
// first moments, inertia with the section's rotary terms, eccentric axes by the parallel-axis
// rule), rotations of the beam, the lumped forms and the failure reports.
#include "elements/beam3_mass.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "print_unit_fixture.hpp"
#include "rotation_matrix.hpp"
#include "symmetric_eigen.hpp"

using namespace tuvel;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;
using Vec = std::array<double, 3>;

// Checks an 18 x 18 three-node beam mass matrix by reducing it to the 6 x 6 mass of a rigid body
// and comparing that with a reference integrated in double. straight() lays out a beam, mass()
// runs BTSS35 on it, and rigid_from_element() and rigid_closed_form() give the two sides for
// expect_rigid(). A curved beam, which the closed form does not cover, is compared with its own
// rotated copy instead. The remaining tests cover the storage options, argument checks, printed
// reports and shape functions. The fixture supplies the print unit kIW and its captured lines in
// iw_.
class Beam3Mass : public elements_test::OnPrintUnit {};

// Iy and Iz differ so that swapping the two section axes would change the result.
constexpr double kA = 0.02, kIy = 2e-4, kIz = 3e-4, kRho = 7850;

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec unit(const Vec& a) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / n, a[1] / n, a[2] / n};
}

// One eccentricity and one guide vector serve all three nodes. Both are in global components, as
// the closed form adds ecc straight to the node coordinates.
struct Beam {
    std::array<Vec, 3> nodes;
    Vec ecc, dpv;
};

struct Result {
    // The fill of -7 shows whether a call wrote to the matrix, which the argument checks rely on.
    // The status 99 shows whether it was set.
    Floats M = Floats(324, -7.0f);
    int ierr = 99;
    // 1-based row and column into storage by columns. Entry (7, 13) is element 6 + 18 * 12 = 222.
    double m(int i, int j) const { return M[static_cast<std::size_t>(i - 1 + 18 * (j - 1))]; }
};

// Area first, then Iy and Iz in the third and fourth places. The other section values stay zero.
Floats section() { return {static_cast<float>(kA), 0, static_cast<float>(kIy), static_cast<float>(kIz), 0, 0, 0, 0, 0}; }
// The density is the third value. E and G before it are zero, as the mass does not depend on
// stiffness.
Floats material() { return {0, 0, static_cast<float>(kRho), 0}; }

// The defaults ask for the full matrix by the three-point rule, without printing. nwarr is the
// claimed work length and can differ from the real size of WORK, which lets a test provoke the
// length check.
Result mass(const Beam& b, int iop = 0, int INT = 3, int nwarr = 1024, int ipsw = -1) {
    Result r;
    Floats XG, ECC, DPV;
    for (const Vec& p : b.nodes)
        for (std::size_t c = 0; c < 3; ++c) {
            // Coordinates are stored node by node, three to a node, with the shared ecc and dpv
            // repeated in step.
            XG.push_back(static_cast<float>(p[c]));
            ECC.push_back(static_cast<float>(b.ecc[c]));
            DPV.push_back(static_cast<float>(b.dpv[c]));
        }
    // Filled with 5 rather than zero, so a result that relied on a cleared work array would come
    // out wrong.
    Floats WORK(1024, 5.0f);
    BTSS35(iop, r.M, material(), section(), XG, ECC, INT, DPV, WORK, nwarr, 42, elements_test::OnPrintUnit::kIW,
           ipsw, r.ierr);
    return r;
}

using Matrix6 = std::array<std::array<double, 6>, 6>;

// PHI^T M PHI for the rigid motions (u, theta) about the origin: node translation u + theta x x_n,
// node rotation theta.
Matrix6 rigid_from_element(const Result& r, const Beam& b) {
    std::array<std::array<double, 6>, 18> phi{};
    for (int n = 0; n < 3; ++n) {
        const Vec& x = b.nodes[static_cast<std::size_t>(n)];
        for (int c = 0; c < 3; ++c) {
            phi[static_cast<std::size_t>(6 * n + c)][static_cast<std::size_t>(c)] = 1;
            phi[static_cast<std::size_t>(6 * n + 3 + c)][static_cast<std::size_t>(3 + c)] = 1;
            for (int k = 0; k < 3; ++k) {
                Vec ek{};
                ek[static_cast<std::size_t>(k)] = 1;
                // Column 3 + k holds the displacement of the node under a unit rotation about axis
                // k through the origin. The moments are therefore about the global origin, not
                // about a node, and the closed form uses the same point.
                phi[static_cast<std::size_t>(6 * n + c)][static_cast<std::size_t>(3 + k)] =
                    cross(ek, x)[static_cast<std::size_t>(c)];
            }
        }
    }
    Matrix6 out{};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double s = 0;
            // The full double sum reads both triangles, so this reduction is meant for the full
            // matrix of IOP 0.
            for (int p = 1; p <= 18; ++p)
                for (int q = 1; q <= 18; ++q)
                    s += phi[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(i)] * r.m(p, q) *
                         phi[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(j)];
            out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = s;
        }
    return out;
}

// The rigid-body mass of the straight beam whose axis runs from node 1 + ECC to node 3 + ECC:
// rho A times the integral of G^T G along the axis, G = [I, -[r x]], plus the section's rotary
// inertia rho L ((Iy + Iz) e e^T + Iy y y^T + Iz z z^T).
Matrix6 rigid_closed_form(const Beam& b) {
    Vec p{}, q{};
    for (std::size_t c = 0; c < 3; ++c) {
        p[c] = b.nodes[0][c] + b.ecc[c];
        q[c] = b.nodes[2][c] + b.ecc[c];
    }
    const Vec d = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // e runs along the beam, y is at right angles to both dpv and e, and z completes the
    // right-handed set. dpv must not be parallel to e, or y would have no direction. For e along x
    // and dpv along z this gives the global axes.
    const Vec e = unit(d), y = unit(cross(b.dpv, e)), z = cross(e, y);
    Matrix6 out{};
    // Three Gauss points integrate the quadratic integrand exactly.
    const double gp[] = {-std::sqrt(0.6), 0, std::sqrt(0.6)}, gw[] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int g = 0; g < 3; ++g) {
        // Maps the Gauss point from -1..1 to a fraction 0..1 of the axis. The matching factor L /
        // 2 appears in the sum below, and since the weights add to 2 the translational mass is rho
        // A L.
        const double s = (gp[g] + 1) / 2;
        const Vec r = {p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]};
        std::array<std::array<double, 6>, 3> G{};
        for (int c = 0; c < 3; ++c) {
            G[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)] = 1;
            for (int k = 0; k < 3; ++k) {
                Vec ek{};
                ek[static_cast<std::size_t>(k)] = 1;
                // The same rotation columns as in the element reduction, taken at the point on the
                // offset axis instead of at a node.
                G[static_cast<std::size_t>(c)][static_cast<std::size_t>(3 + k)] = cross(ek, r)[static_cast<std::size_t>(c)];
            }
        }
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j)
                for (std::size_t c = 0; c < 3; ++c) out[i][j] += kRho * kA * L / 2 * gw[g] * G[c][i] * G[c][j];
    }
    // The line integral treats the beam as a thin rod, so the inertia of the cross-section is
    // added here. Rotation about e gets the polar sum Iy + Iz, and rotation about y or z gets its
    // own term.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            out[3 + i][3 + j] += kRho * L * ((kIy + kIz) * e[i] * e[j] + kIy * y[i] * y[j] + kIz * z[i] * z[j]);
    return out;
}

// The tolerance adds the geometric mean of the two diagonal terms to the entry itself. A coupling
// term that should be zero may then carry rounding in proportion to the diagonals, while small
// diagonals keep a tight bound of their own.
void expect_rigid(const Matrix6& got, const Matrix6& want) {
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(got[i][j], want[i][j],
                        1e-5 * (std::fabs(want[i][j]) + std::sqrt(std::fabs(want[i][i] * want[j][j]))))
                << "(" << i + 1 << ", " << j + 1 << ")";
}

// dir may have any nonzero length, and mid places the middle node as a fraction of L. L = 0 is
// allowed and puts the three nodes at one point, which the degenerate case uses.
Beam straight(const Vec& a, const Vec& dir, double L, double mid, const Vec& dpv, const Vec& ecc = {0, 0, 0}) {
    const Vec e = unit(dir);
    Beam b;
    for (int n = 0; n < 3; ++n) {
        const double s = n == 0 ? 0 : n == 1 ? mid * L : L;
        b.nodes[static_cast<std::size_t>(n)] = {a[0] + s * e[0], a[1] + s * e[1], a[2] + s * e[2]};
    }
    b.dpv = dpv;
    b.ecc = ecc;
    return b;
}

}  // namespace

TEST_F(Beam3Mass, RigidBodyMassOfStraightBeams) {
    struct Case {
        const char* name;
        Beam b;
    };
    // Moving the middle node to 0.4 makes the mapping along the axis uneven but does not move the
    // beam, so the same closed form applies.
    const Case cases[] = {
        {"x, middle", straight({0, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1})},
        {"x, off-centre", straight({1, 2, 3}, {1, 0, 0}, 4.0, 0.4, {0, 1, 1})},
        {"z", straight({0.5, -1, 0}, {0, 0, 1}, 3.0, 0.5, {1, 0, 0})},
        {"z, off-centre", straight({0.5, -1, 0}, {0, 0, 1}, 3.0, 0.4, {0.3, 1, 0})},
        {"skew", straight({1, -2, 0.5}, {1, 2, -2}, 6.0, 0.5, {2, -1, 0})},
        {"skew, off-centre, eccentric", straight({1, -2, 0.5}, {1, 2, -2}, 6.0, 0.4, {0, 1, 1}, {0.2, -0.1, 0.3})},
        {"x, offset axis", straight({0, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1}, {0, 0, 0.25})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = mass(c.b);
        ASSERT_EQ(r.ierr, 0);
        const Matrix6 got = rigid_from_element(r, c.b);
        expect_rigid(got, rigid_closed_form(c.b));
        const double L = std::sqrt(std::pow(c.b.nodes[2][0] - c.b.nodes[0][0], 2) +
                                   std::pow(c.b.nodes[2][1] - c.b.nodes[0][1], 2) +
                                   std::pow(c.b.nodes[2][2] - c.b.nodes[0][2], 2));
        // Translational mass rho A L, independent of direction and of eccentricity. For L = 4 it
        // is 7850 * 0.02 * 4 = 628.
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k][k], kRho * kA * L, 1e-5 * kRho * kA * L);
        for (int i = 1; i <= 18; ++i)
            for (int j = 1; j < i; ++j) ASSERT_EQ(r.m(i, j), r.m(j, i));
        const auto ev = elements_test::symmetric_eigenvalues(std::vector<double>(r.M.begin(), r.M.end()), 18);
        // The matrix should have no negative eigenvalue. The margin, relative to the back entry of
        // the list, absorbs rounding in the float matrix.
        EXPECT_GT(ev.front(), -1e-6 * ev.back());
    }
    // The stated cases of the beam along x through the middle: rotation about the axis, and about
    // local y through the middle; an offset axis gives M(5,1) = m h.
    const Beam b = straight({-2, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1});
    const Matrix6 got = rigid_from_element(mass(b), b);
    // About its own axis only the section counts: 7850 * 5e-4 * 4 = 15.7.
    EXPECT_NEAR(got[3][3], kRho * (kIy + kIz) * 4.0, 1e-5 * got[3][3]);
    // m L^2 / 12 plus the section's share about y: 837.33 + 6.28 = 843.61.
    EXPECT_NEAR(got[4][4], kRho * (kA * 64.0 / 12 + kIy * 4.0), 1e-5 * got[4][4]);
    const Beam off = straight({-2, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1}, {0, 0, 0.25});
    // Rotation about y couples with translation in x through the axis height: 628 * 0.25 = 157.
    EXPECT_NEAR(rigid_from_element(mass(off), off)[4][0], kRho * kA * 4.0 * 0.25, 1e-5 * kRho * kA * 4.0);
}

TEST_F(Beam3Mass, RotatedBeam) {
    const std::array<double, 9> Q = elements_test::rotation_matrix({0.48, -0.6, 0.64}, 0.7);
    // Q is stored by rows, so its entry (i, m) is Q[3 * i + m] here and in the block transform
    // below.
    auto rotate = [&](const Vec& v) {
        return Vec{Q[0] * v[0] + Q[1] * v[1] + Q[2] * v[2], Q[3] * v[0] + Q[4] * v[1] + Q[5] * v[2],
                   Q[6] * v[0] + Q[7] * v[1] + Q[8] * v[2]};
    };
    // A curved beam: the middle node off the chord.
    Beam b;
    b.nodes = {Vec{0, 0, 0}, Vec{1.6, 0.4, 0.1}, Vec{3, 0, 0}};
    b.dpv = {0, 0.2, 1};
    b.ecc = {0.05, 0, -0.1};
    Beam q = b;
    for (Vec& p : q.nodes) p = rotate(p);
    q.dpv = rotate(b.dpv);
    // The eccentricity has to turn with the beam because its components are global. Leaving it
    // fixed would describe a different body.
    q.ecc = rotate(b.ecc);
    const Result r0 = mass(b), r1 = mass(q);
    ASSERT_EQ(r0.ierr, 0);
    ASSERT_EQ(r1.ierr, 0);
    double scale = 0;
    // The largest entry sets the tolerance, as the rotation mixes terms of different size.
    for (float v : r0.M) scale = std::max(scale, static_cast<double>(std::fabs(v)));
    for (int bi = 0; bi < 6; ++bi)
        for (int bj = 0; bj < 6; ++bj)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double want = 0;
                    for (int m = 0; m < 3; ++m)
                        for (int n = 0; n < 3; ++n)
                            want += Q[static_cast<std::size_t>(3 * i + m)] * r0.m(3 * bi + m + 1, 3 * bj + n + 1) *
                                    Q[static_cast<std::size_t>(3 * j + n)];
                    EXPECT_NEAR(r1.m(3 * bi + i + 1, 3 * bj + j + 1), want, 1e-5 * scale);
                }
}

TEST_F(Beam3Mass, LumpedAndUpperTriangleForms) {
    const Beam b = straight({0, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1});
    // IOP 0 gives the full symmetric matrix, 1 puts the lumped masses in column 1, 2 does the same
    // with the rotational ones scaled by 0.001, and 7 leaves just the upper triangle.
    const Result full = mass(b, 0), lumped = mass(b, 1), scaled = mass(b, 2), upper = mass(b, 7);
    ASSERT_EQ(lumped.ierr, 0);
    double x = 0;
    for (int k = 1; k <= 18; ++k) EXPECT_GT(lumped.m(k, 1), 0.0) << k;
    // Rows 1, 7 and 13 are the x translations of the three nodes. Lumping may redistribute mass
    // between nodes but must keep the total of 628.
    for (const int k : {1, 7, 13}) x += lumped.m(k, 1);
    EXPECT_NEAR(x, kRho * kA * 4.0, 1e-5 * kRho * kA * 4.0);
    for (int k = 1; k <= 18; ++k) {
        // Rows 4 to 6 of each group of six are rotations. Row 10 gives 9 % 6 = 3, the first
        // rotation of node 2.
        const bool rotation = (k - 1) % 6 >= 3;
        EXPECT_FLOAT_EQ(static_cast<float>(scaled.m(k, 1)), static_cast<float>(lumped.m(k, 1) * (rotation ? 0.001 : 1.0)));
    }
    // The rest keeps the accumulated upper triangle; only IOP 0 fills the lower one.
    for (int j = 2; j <= 18; ++j)
        for (int i = 1; i <= 18; ++i) {
            const double want = i <= j ? full.m(i, j) : 0.0;
            EXPECT_EQ(lumped.m(i, j), want);
            EXPECT_EQ(upper.m(i, j), want);
        }
    EXPECT_EQ(upper.m(1, 1), full.m(1, 1));
    for (int i = 2; i <= 18; ++i) EXPECT_EQ(upper.m(i, 1), 0.0);
    // Every rule integrates the straight beam's translational mass.
    for (const int INT : {1, 2}) {
        const Result r = mass(b, 0, INT);
        ASSERT_EQ(r.ierr, 0);
        double sx = 0;
        for (const int i : {1, 7, 13})
            for (const int j : {1, 7, 13}) sx += r.m(i, j);
        EXPECT_NEAR(sx, kRho * kA * 4.0, 1e-5 * kRho * kA * 4.0);
    }
}

TEST_F(Beam3Mass, WorkArrayAndRuleChecks) {
    const Beam b = straight({0, 0, 0}, {1, 0, 0}, 4.0, 0.5, {0, 0, 1});
    struct Case {
        int INT, nwarr, status;
    };
    // The work length needed is 21 INT + 216, giving 279 for three points and 237 for one. Each
    // limit is tried exactly and one below. INT outside 1 to 3 gives -1 before any length matters.
    const Case cases[] = {{3, 21 * 3 + 215, -4}, {3, 21 * 3 + 216, 0}, {1, 21 + 215, -4}, {1, 21 + 216, 0},
                          {3, 1025, -4},  // more than WORK holds
                          {0, 1024, -1},  {4, 1024, -1}, {-2, 1024, -1}};
    for (const Case& c : cases) {
        const Result r = mass(b, 0, c.INT, c.nwarr);
        EXPECT_EQ(r.ierr, c.status) << c.INT << " " << c.nwarr;
        if (c.status != 0) {
            // These checks come before any output, so a rejected call leaves the caller's matrix
            // untouched.
            EXPECT_EQ(r.M, Floats(324, -7.0f));
        }
    }
    // The calls so far used print switch -1, which suppresses error reports too.
    EXPECT_EQ(iw_.lines(), Lines{});
    // Values that are not numbers fail instead of filling ELMASS with them.
    Floats M(324, -7.0f), XG = {0, 0, 0, 1, 0, 0, 2, 0, 0}, ECC(9), DPV = {0, 0, 1, 0, 0, 1, 0, 0, 1}, WORK(300);
    Floats nan_epm = material(), nan_epc = section();
    nan_epm[2] = std::nanf("");
    // This entry is otherwise zero, which shows that section values besides the area and inertias
    // are checked as well.
    nan_epc[4] = std::nanf("");
    int ierr = 0;
    BTSS35(0, M, nan_epm, section(), XG, ECC, 3, DPV, WORK, 300, 42, kIW, -1, ierr);
    EXPECT_EQ(ierr, -1);
    BTSS35(0, M, material(), nan_epc, XG, ECC, 3, DPV, WORK, 300, 42, kIW, -1, ierr);
    EXPECT_EQ(ierr, -1);
    XG[4] = std::nanf("");
    BTSS35(0, M, material(), section(), XG, ECC, 3, DPV, WORK, 300, 42, kIW, -1, ierr);
    // A bad coordinate counts as a geometry failure, -2, unlike the -1 for bad material or section
    // values.
    EXPECT_EQ(ierr, -2);
    runtime_test::UnitOnFile again(kIW);
    // 278 is one below the 279 needed. This call and the next use print switch 0, so each writes a
    // report.
    mass(b, 0, 3, 278, 0);
    mass(b, 0, 0, 1024, 0);
    std::string epc = "     EPC =";
    for (const char* v : {"0.200E-01", "0.000E+00", "0.200E-03", "0.300E-03", "0.000E+00", "0.000E+00", "0.000E+00",
                          "0.000E+00", "0.000E+00"})
        epc += std::string(" ") + v + "   ";
    epc.resize(epc.size() - 3);  // a final 3X writes nothing (as gfortran)
    // The material array has four values and the format takes three to a line. The fourth starts a
    // second line, which prints text up to the next missing value and so ends at "G =".
    const Lines report = {"     EPM : E = 0.000E+00 G = 0.000E+00 RHO = 0.785E+04", "     EPM : E = 0.000E+00 G =",
                          epc};
    // The two reports follow in call order and differ in the error flag, INT and NWARR. The
    // material and section lines are the same in both.
    Lines want = {"", " *** ERROR RETURN FROM BTSS35", "     ERROR FLAG =   -4", "     WITH INPUT PARAMETERS: ",
                  "     INT =     3 NWARR =   278 IEL =      42 IWR = 17 IOP =  0 IPSWIN =  0"};
    want.insert(want.end(), report.begin(), report.end());
    for (const std::string& l : Lines{"", " *** ERROR RETURN FROM BTSS35", "     ERROR FLAG =   -1",
                                      "     WITH INPUT PARAMETERS: ",
                                      "     INT =     0 NWARR =  1024 IEL =      42 IWR = 17 IOP =  0 IPSWIN =  0"})
        want.push_back(l);
    want.insert(want.end(), report.begin(), report.end());
    EXPECT_EQ(again.lines(), want);
}

TEST_F(Beam3Mass, DegenerateGeometry) {
    // The guide vector is parallel to the beam, so no local y axis can be formed.
    Beam along = straight({0, 0, 0}, {1, 0, 0}, 4.0, 0.5, {1, 0, 0});
    // Zero length puts the nodes at one point, which makes the determinant of the mapping zero.
    Beam point = straight({1, 1, 1}, {1, 0, 0}, 0.0, 0.5, {0, 0, 1});
    const Result r1 = mass(along, 0, 3, 1024, 0);
    const Result r2 = mass(point, 0, 3, 1024, 0);
    EXPECT_EQ(r1.ierr, -2);
    EXPECT_EQ(r2.ierr, -2);
    // Unlike a rejected argument, a geometry failure clears the matrix.
    EXPECT_EQ(r1.M, Floats(324, 0.0f));
    EXPECT_EQ(r2.M, Floats(324, 0.0f));
    const Lines lines = iw_.lines();
    // Each failure writes ten lines, two from BTSSHG naming the cause and eight from BTSS35. The
    // second report therefore starts at index 10.
    ASSERT_EQ(lines.size(), 2u * (2u + 8u));
    EXPECT_EQ(lines[0], " *** ERROR RETURN FROM BTSSHG");
    EXPECT_EQ(lines[1], "     CHECK GUIDING POINT FOR LOCAL COORDINATE SYSTEM OF ELEMENT NUMBER     42");
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM BTSS35");
    EXPECT_EQ(lines[4], "     ERROR FLAG =   -2");
    EXPECT_EQ(lines[10], " *** ERROR RETURN FROM BTSSHG");
    EXPECT_EQ(lines[11], "     NON-POSITIVE DETERMINANT IN ELEMENT NUMBER     42");
    // Silent at print switch -1.
    runtime_test::UnitOnFile again(kIW);
    EXPECT_EQ(mass(along).ierr, -2);
    EXPECT_EQ(again.lines(), Lines{});
}

TEST(Beam3Functions, ShapeFunctionsAndRules) {
    for (const int n : {1, 2, 3}) {
        Floats SHL(18, 9.0f), W(3, 9.0f);
        BEAM3_SHAPE_FUNCTIONS(SHL, W, n, 3);
        double ws = 0;
        for (int k = 0; k < n; ++k) {
            ws += W[static_cast<std::size_t>(k)];
            // Each point has six values: derivative and value for node 1, then for the middle
            // node, then for node 3.
            const auto v = [&](int j) { return SHL[static_cast<std::size_t>(6 * k + j)]; };
            // Values summing to 1 and derivatives to 0 are what let the element reproduce a
            // constant field, and with it a rigid shift.
            EXPECT_NEAR(v(1) + v(3) + v(5), 1.0, 1e-6);  // values sum to 1
            EXPECT_NEAR(v(0) + v(2) + v(4), 0.0, 1e-6);  // derivatives to 0
        }
        // The weights must add to the length of the interval from -1 to 1.
        EXPECT_NEAR(ws, 2.0, 1e-6);
        // The rule integrates xi^(2n-1) and xi^(2n-2) exactly.
        for (const int p : {2 * n - 2, 2 * n - 1}) {
            double s = 0;
            for (int k = 0; k < n; ++k) {
                // Recovers the position of the point from the middle node's function 1 - xi^2,
                // whose derivative is -2 xi.
                const double xi = -SHL[static_cast<std::size_t>(6 * k + 2)] / 2;
                s += W[static_cast<std::size_t>(k)] * std::pow(xi, p);
            }
            // Odd powers integrate to zero over -1 to 1 and even ones to 2 / (p + 1). For three
            // points and p = 4 that is 0.4.
            EXPECT_NEAR(s, p % 2 ? 0.0 : 2.0 / (p + 1), 1e-6);
        }
    }
    Floats SHL(24, 9.0f), W(3, 9.0f);
    // A point count of 4 has no rule. The weights stay as they were, and the functions are those
    // of the centre xi = 0, where the middle node has value 1 and the end slopes are -0.5 and 0.5.
    BEAM3_SHAPE_FUNCTIONS(SHL, W, 4, 3);
    EXPECT_EQ(W, Floats(3, 9.0f));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Floats(SHL.begin() + 6 * k, SHL.begin() + 6 * k + 6), (Floats{-0.5f, 0, 0, 1, 0.5f, 0}));
    Floats untouched(18, 9.0f);
    // Zero points means nothing to fill, so the array keeps its contents.
    BEAM3_SHAPE_FUNCTIONS(untouched, W, 0, 3);
    EXPECT_EQ(untouched, Floats(18, 9.0f));
}
