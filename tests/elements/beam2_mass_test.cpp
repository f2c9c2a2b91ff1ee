// Two-node beam mass against the rigid-body mass of a thin rod, the invariance under rotation, the
// local matrix's own closed form, and the failure statuses.
#include "elements/beam2_mass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"

using namespace tuvel;
using runtime_test::UnitOnFile;

// Builds 12 x 12 beam mass matrices in single precision and compares them with results worked out
// separately in double. Most physical checks follow one path: three points become coordinate
// arrays in beam(), global_mass() runs the routine and demands status 0, and rigid_modes() with
// rigid_mass() reduce the result to 6 x 6 for comparison with rod_mass(). Further tests call the
// local and hydrodynamic routines directly, or provoke failures. Matrices are flat arrays stored
// by columns, and at() reads them with 1-based indices. Tests that examine printed output open a
// UnitOnFile on kIW before the call and read its lines afterwards.
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace {

// ITOR enters only the torsional terms. With these values RO ITOR L is 29.4375, far below the
// bending terms of order MASS L^2.
constexpr float RO = 7850.0f, AREA = 0.02f, ITOR = 3e-4f, L = 12.5f;
// Written out in double, so that the reference does not inherit the rounding of the float
// constants. The value is 1962.5, and it holds only for beams of length 12.5.
constexpr double MASS = 7850.0 * 0.02 * 12.5;
constexpr int kIW = 17;

using V3 = std::array<double, 3>;
using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 scale(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 unit(const V3& a) { return scale(a, 1.0 / std::sqrt(dot(a, a))); }

// One array per coordinate, with the entries ordered end 1, end 2, guide point, as the routines
// under test take them.
struct Beam {
    Floats X, Y, Z;
};
// The points are rounded to float only here, so the reference formulas keep using the double
// coordinates.
Beam beam(const V3& p1, const V3& p2, const V3& p3) {
    return {{float(p1[0]), float(p2[0]), float(p3[0])},
            {float(p1[1]), float(p2[1]), float(p3[1])},
            {float(p1[2]), float(p2[2]), float(p3[2])}};
}

// Global mass of a beam; the status must be 0.
Floats global_mass(const Beam& b, const Floats& ecc = Floats(6, 0.0f), int iax = 0, float ro = RO) {
    // The fill of -7 makes an entry the routine failed to set stand out, and 99 does the same for
    // the status. The four zeros in hyd give a point count of zero, so no hydrodynamic mass is
    // added.
    Floats em(144, -7.0f), hyd(4, 0.0f);
    int ierr = 99;
    BEAM_GLOBAL_MASS(em, hyd, b.X, b.Y, b.Z, AREA, ITOR, ro, ecc, iax, 1, kIW, 0, ierr);
    EXPECT_EQ(ierr, 0);
    return em;
}

// Takes 1-based row and column like the matrix formulas. With n = 12, entry (2, 6) is element 1 +
// 12 * 5 = 61.
double at(const Floats& m, int n, int i, int j) { return m[static_cast<std::size_t>(i - 1 + n * (j - 1))]; }

// 12 x 6 rigid-body modes about O for nodes n1, n2: translations, then rotations (u = w x (P - O)).
std::vector<double> rigid_modes(const V3& n1, const V3& n2, const V3& O) {
    std::vector<double> phi(72, 0.0);
    const std::array<V3, 2> nodes = {n1, n2};
    for (int n = 0; n < 2; ++n)
        for (int k = 0; k < 3; ++k) {
            // Element (row, column) sits at row + 12 * column. Columns 0 to 2 are the
            // translations, and each gives both nodes the same unit displacement.
            phi[static_cast<std::size_t>(6 * n + k + 12 * k)] = 1.0;
            V3 w{};
            w[static_cast<std::size_t>(k)] = 1.0;
            // A unit rotation about axis k also displaces a node that lies away from O. For O at
            // end 1 of the beam along x, rotation about z moves end 2 by 12.5 in y.
            const V3 u = cross(w, sub(nodes[static_cast<std::size_t>(n)], O));
            for (int i = 0; i < 3; ++i) phi[static_cast<std::size_t>(6 * n + i + 12 * (3 + k))] = u[static_cast<std::size_t>(i)];
            // The node's own rotation equals that of the body, so this entry is 1 wherever O lies.
            phi[static_cast<std::size_t>(6 * n + 3 + k + 12 * (3 + k))] = 1.0;
        }
    return phi;
}

// PHI^T EM PHI (6 x 6, by columns).
std::vector<double> rigid_mass(const Floats& em, const std::vector<double>& phi) {
    // Must start at zero because the loops below accumulate. The sum runs in double, so the float
    // entries of EM are the main source of rounding.
    std::vector<double> r(36, 0.0);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int i = 1; i <= 12; ++i)
                for (int j = 1; j <= 12; ++j)
                    r[static_cast<std::size_t>(a + 6 * b)] +=
                        phi[static_cast<std::size_t>(i - 1 + 12 * a)] * at(em, 12, i, j) * phi[static_cast<std::size_t>(j - 1 + 12 * b)];
    return r;
}

// Rigid-body mass about O of a thin rod from A to B of mass MASS, with the torsional inertia
// RO ITOR L about its own axis.
std::vector<double> rod_mass(const V3& A, const V3& B, const V3& O) {
    const V3 d = sub(B, A);
    const double len = std::sqrt(dot(d, d));
    // Divides by the length, so A and B must be distinct points.
    const V3 e = scale(d, 1.0 / len);
    const V3 a = sub(A, O);
    // Centre of mass relative to O: the vector to A plus half the rod.
    const V3 c = add(a, scale(d, 0.5));
    std::vector<double> r(36, 0.0);
    auto R = [&](int i, int j) -> double& { return r[static_cast<std::size_t>(i + 6 * j)]; };
    // Translation block: the same mass in each direction, and no coupling between directions.
    for (int i = 0; i < 3; ++i) R(i, i) = MASS;
    // Translation-rotation coupling: -m S(c) (translation rows), m S(c) (rotation rows).
    const double S[3][3] = {{0, -c[2], c[1]}, {c[2], 0, -c[0]}, {-c[1], c[0], 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The two coupling blocks have opposite signs because S is skew-symmetric, which makes
            // the 6 x 6 matrix symmetric as a whole. They vanish when O is the centre of mass.
            R(i, 3 + j) = -MASS * S[i][j];
            R(3 + i, j) = MASS * S[i][j];
        }
    // J = int (|r|^2 I - r r^T) dm with r = a + s e, s from 0 to len.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Mean of r r^T along the rod: the means of s and s^2 over 0 to len are len / 2 and
            // len^2 / 3. The factor MASS is applied below.
            const double outer = a[i] * a[j] + (a[i] * e[j] + e[i] * a[j]) * len / 2 + e[i] * e[j] * len * len / 3;
            const double r2 = dot(a, a) + dot(a, e) * len + len * len / 3;
            // For a rod along x about its own end, a is zero, so the y entry is MASS L^2 / 3,
            // about 102214. The x entry loses its rod part entirely and keeps the torsional
            // 29.4375.
            R(3 + i, 3 + j) = MASS * ((i == j ? r2 : 0.0) - outer) + double(RO) * ITOR * len * e[i] * e[j];
        }
    return r;
}

// Entry labels in the message assume 6 x 6 matrices stored by columns.
void expect_close(const std::vector<double>& got, const std::vector<double>& want, double rel, const char* what) {
    // One absolute tolerance for the whole matrix, taken from the largest expected entry. A purely
    // relative bound would demand exact zeros where the expected entry is zero and rounding leaves
    // a small remainder.
    double scale_ = 0.0;
    for (double w : want) scale_ = std::max(scale_, std::fabs(w));
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], want[k], rel * scale_) << what << " entry " << k % 6 + 1 << "," << k / 6 + 1;
}

double smallest_over_largest_eigenvalue(const Floats& em) {
    // Works on a double copy because dsyev_ overwrites its matrix. The workspace of 200 exceeds
    // the minimum of 3n - 1 = 35.
    std::vector<double> a(em.begin(), em.end()), w(12), work(200);
    const int n = 12, lwork = 200;
    int info = 0;
    // "N" asks for eigenvalues only and "U" reads just the upper triangle, so symmetry has to be
    // checked separately. The two trailing ones are the lengths of the character arguments in the
    // Fortran calling convention.
    dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
    EXPECT_EQ(info, 0);
    // LAPACK returns the eigenvalues in ascending order. A ratio at or just below zero means the
    // matrix is positive semidefinite up to rounding.
    return w.front() / w.back();
}

// Demands exact equality, not closeness: both triangles must hold the same float values.
void expect_symmetric(const Floats& em) {
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j < i; ++j) EXPECT_EQ(at(em, 12, i, j), at(em, 12, j, i)) << i << "," << j;
}

// The test beams: along x, along z (a jacket leg), and skew with a skew guide point.
struct Geometry {
    const char* name;
    V3 p1, p2, guide;
};
// Each beam must be 12.5 long because MASS contains that length. The skew direction (0.48, 0.6,
// 0.64) has squares 0.2304 + 0.36 + 0.4096 = 1, so it is a unit vector. The guide points lie off
// the beam lines, otherwise the local axes would be undefined.
const std::array<Geometry, 3> kBeams = {{
    {"along x", {1, 2, 3}, {1 + 12.5, 2, 3}, {4, 2, 8}},
    {"along z", {-3, 5, -40}, {-3, 5, -40 + 12.5}, {2, 7, -40}},
    {"skew", {0.5, -1, 2}, {0.5 + 12.5 * 0.48, -1 + 12.5 * 0.6, 2 + 12.5 * 0.64}, {4, -3, 9}},
}};

}  // namespace

TEST(BeamMass, RigidBodyMassIsTheThinRods) {
    UnitOnFile iw(kIW);
    for (const Geometry& g : kBeams) {
        SCOPED_TRACE(g.name);
        const Floats em = global_mass(beam(g.p1, g.p2, g.guide));
        expect_symmetric(em);
        // A mass matrix may have no negative eigenvalue, since kinetic energy cannot be negative.
        // The small allowance covers single-precision rounding.
        EXPECT_GE(smallest_over_largest_eigenvalue(em), -1e-5);
        expect_close(rigid_mass(em, rigid_modes(g.p1, g.p2, g.p1)), rod_mass(g.p1, g.p2, g.p1), 1e-5, "about end 1");
        // Translation mass along any direction, and the sum of one translation's rows and columns.
        const V3 d = unit({0.3, -0.7, 0.2});
        double dmd = 0.0, row_sum = 0.0;
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 12; ++j) {
                // Picks the translational freedoms: i % 6 is 1 to 3 for rows 1 to 3 and 7 to 9.
                // Rows 6 and 12 give 0 and count as rotations. Since d has unit length, the
                // quadratic form must equal the total mass.
                const double di = i % 6 >= 1 && i % 6 <= 3 ? d[static_cast<std::size_t>(i % 6 - 1)] : 0.0;
                const double dj = j % 6 >= 1 && j % 6 <= 3 ? d[static_cast<std::size_t>(j % 6 - 1)] : 0.0;
                dmd += di * at(em, 12, i, j) * dj;
                // Freedoms 2 and 8 are the y translations of the two ends, so these four entries
                // add up to the mass moved by a unit shift in y.
                if ((i == 2 || i == 8) && (j == 2 || j == 8)) row_sum += at(em, 12, i, j);
            }
        EXPECT_NEAR(dmd, MASS, 1e-5 * MASS);
        EXPECT_NEAR(row_sum, MASS, 1e-5 * MASS);
        // About the centre a transverse rotation gives m L^2 / 12 (no rotary inertia in bending).
        const V3 centre = scale(add(g.p1, g.p2), 0.5);
        expect_close(rigid_mass(em, rigid_modes(g.p1, g.p2, centre)), rod_mass(g.p1, g.p2, centre), 1e-5, "about the centre");
    }
    // With print switch 0 a successful call writes nothing to the unit.
    EXPECT_EQ(iw.lines(), Lines{});
}

TEST(BeamMass, RotatingTheBeamRotatesTheMatrix) {
    // Q: a rotation by 0.7 rad about (1, 2, 2)/3.
    const V3 axis = unit({1, 2, 2});
    const double ang = 0.7, c = std::cos(ang), s = std::sin(ang);
    double Q[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double K[3][3] = {{0, -axis[2], axis[1]}, {axis[2], 0, -axis[0]}, {-axis[1], axis[0], 0}};
            // Rodrigues' formula: cos I + (1 - cos) a a^T + sin K, where K v is the cross product
            // of the axis with v. The axis must have unit length for Q to be orthogonal.
            Q[i][j] = (i == j ? c : 0.0) + (1 - c) * axis[i] * axis[j] + s * K[i][j];
        }
    auto rotate = [&](const V3& p) {
        V3 r{};
        for (int i = 0; i < 3; ++i) r[i] = Q[i][0] * p[0] + Q[i][1] * p[1] + Q[i][2] * p[2];
        return r;
    };
    const Geometry& g = kBeams[2];
    // Different offsets at the two ends, large enough to take effect. They are given in local
    // axes, so the same values go to both calls below and are not rotated.
    const Floats ecc = {0.1f, -0.2f, 0.3f, 0.0f, 0.25f, -0.1f};
    for (int iax : {0, 1}) {
        SCOPED_TRACE(iax);
        const Floats em = global_mass(beam(g.p1, g.p2, g.guide), ecc, iax);
        const Floats rotated = global_mass(beam(rotate(g.p1), rotate(g.p2), rotate(g.guide)), ecc, iax);
        double biggest = 0.0;
        for (float v : em) biggest = std::max(biggest, double(std::fabs(v)));
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 12; ++j) {
                double want = 0.0;
                // The matrix is treated as 4 x 4 blocks of size 3, one for each end's translations
                // and rotations. Row 8 gives block 2 and component 1, the y translation of end 2.
                const int bi = (i - 1) / 3, bj = (j - 1) / 3, ri = (i - 1) % 3, rj = (j - 1) % 3;
                for (int p = 0; p < 3; ++p)
                    for (int q = 0; q < 3; ++q) want += Q[ri][p] * at(em, 12, 3 * bi + p + 1, 3 * bj + q + 1) * Q[rj][q];
                // Each block must transform as Q B Q^T. The tolerance comes from the largest entry
                // because the rotation mixes large and small terms within a block.
                EXPECT_NEAR(at(rotated, 12, i, j), want, 1e-5 * biggest) << i << "," << j;
            }
        EXPECT_GE(smallest_over_largest_eigenvalue(em), -1e-5);
        expect_symmetric(em);
    }
}

TEST(BeamMass, BeamAlongXIsTheLocalMatrix) {
    UnitOnFile iw(kIW);
    // The guide point lies in the x-z plane on the positive z side, which makes the local axes
    // coincide with the global ones. T is then exactly the identity and the global matrix can be
    // compared directly with the local one.
    const Beam b = beam({0, 0, 0}, {L, 0, 0}, {3, 0, 5});
    Floats T(9, -1.0f);
    BEAM_LOCAL_AXES(T, b.X, b.Y, b.Z);
    EXPECT_EQ(T, (Floats{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    Floats local(144);
    BELS35(local, L, RO, AREA, ITOR, 1, kIW, 0);
    const Floats em = global_mass(b);
    // The tolerance is relative to each entry, so where the local matrix holds zero the global one
    // must hold exactly zero.
    for (std::size_t k = 0; k < 144; ++k) EXPECT_NEAR(em[k], local[k], 1e-6f * std::fabs(local[k])) << k;

    // The local matrix's own entries.
    const double m = MASS, mL = MASS * L;
    struct Entry {
        int i, j;
        double v;
    };
    // The translational terms conserve mass: 2 (1/3 + 1/6) = 1 along the axis and 2 (13/35 + 9/70)
    // = 1 across it. Entries (2, 6) and (3, 5) have opposite signs because a positive rotation
    // about y moves the axis towards negative z.
    const Entry entries[] = {{1, 1, m / 3},           {1, 7, m / 6},           {2, 2, 13 * m / 35},     {2, 8, 9 * m / 70},
                             {2, 6, 11 * mL / 210},   {3, 5, -11 * mL / 210},  {2, 12, -13 * mL / 420}, {6, 8, 13 * mL / 420},
                             {4, 4, RO * ITOR * L / 3.0}, {4, 10, RO * ITOR * L / 6.0}, {5, 5, mL * L / 105}, {5, 11, -mL * L / 140}};
    for (const Entry& e : entries) EXPECT_NEAR(at(local, 12, e.i, e.j), e.v, 1e-6 * std::fabs(e.v)) << e.i << "," << e.j;

    // IAX = 1: rows and columns 1 and 7 are zero, every other term stays.
    const Floats noaxial = global_mass(b, Floats(6, 0.0f), 1);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) {
            const bool axial = i == 1 || i == 7 || j == 1 || j == 7;
            EXPECT_EQ(at(noaxial, 12, i, j), axial ? 0.0f : at(em, 12, i, j)) << i << "," << j;
        }
    EXPECT_EQ(iw.lines(), Lines{});
}

TEST(BeamMass, WithoutAxialTermsTheSkewBeamMovesOnlyAcross) {
    const Geometry& g = kBeams[2];
    const Floats em = global_mass(beam(g.p1, g.p2, g.guide), Floats(6, 0.0f), 1);
    const V3 along = unit(sub(g.p2, g.p1));
    // The skew beam is not parallel to global z, so this cross product is not zero. It gives a
    // horizontal direction at right angles to the beam.
    const V3 across = unit(cross(along, {0, 0, 1}));
    // Without axial terms a rigid shift along the beam carries no mass, while a shift across it
    // still carries the full MASS.
    for (const auto& [d, want] : {std::pair{along, 0.0}, std::pair{across, MASS}}) {
        double dmd = 0.0;
        for (int n1 = 0; n1 < 2; ++n1)
            for (int n2 = 0; n2 < 2; ++n2)
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j)
                        dmd += d[static_cast<std::size_t>(i - 1)] * at(em, 12, 6 * n1 + i, 6 * n2 + j) * d[static_cast<std::size_t>(j - 1)];
        EXPECT_NEAR(dmd, want, 1e-5 * MASS);
    }
}

TEST(BeamMass, EccentricityMovesTheAxis) {
    // The beam axis lies at the nodes + (0, 0, h) in local axes; the ends passed are the moved
    // ones and ECC points back from each end to its node.
    const float h = 0.5f;
    for (const Geometry& g : kBeams) {
        SCOPED_TRACE(g.name);
        const Beam nodes = beam(g.p1, g.p2, g.guide);
        Floats T(9);
        BEAM_LOCAL_AXES(T, nodes.X, nodes.Y, nodes.Z);
        const V3 r = {h * T[2], h * T[5], h * T[8]};  // local z in global components, times h
        const V3 a1 = add(g.p1, r), a2 = add(g.p2, r);
        const Floats ecc = {0, 0, -h, 0, 0, -h};
        // The guide point moves by the same r as the ends, so the local axes stay those of the
        // unmoved beam, and r and ECC refer to the same local z.
        const Floats em = global_mass(beam(a1, a2, add(g.guide, r)), ecc);
        // The modes use the original nodes, not the moved ends, because ECC refers the matrix back
        // to the nodes. The reference rod lies on the moved axis and is taken about the same
        // point.
        const std::vector<double> rigid = rigid_mass(em, rigid_modes(g.p1, g.p2, g.p1));
        expect_close(rigid, rod_mass(a1, a2, g.p1), 1e-5, "offset axis");
        // Row 5, column 1 couples rotation about y with translation in x and equals m times the z
        // offset of the centre of mass. For the beam along x that is 1962.5 * 0.5 = 981.25.
        EXPECT_NEAR(rigid[4 + 6 * 0], MASS * (a1[2] + a2[2] - 2 * g.p1[2]) / 2, 1e-5 * MASS * L);
        EXPECT_GE(smallest_over_largest_eigenvalue(em), -1e-5);
    }
}

TEST(BeamMass, EccentricityThreshold) {
    const Geometry& g = kBeams[1];
    const Beam b = beam(g.p1, g.p2, g.guide);
    const Floats plain = global_mass(b);
    const Floats tiny = {2e-5f, 0, 1e-5f, 0, -1e-5f, 0};  // absolute sum 4e-5 <= 1e-5 L
    const Floats small = global_mass(b, tiny);
    // The limit is 1e-5 * 12.5 = 1.25e-4. Offsets below it must be ignored altogether, so the
    // matrices are compared exactly.
    EXPECT_EQ(small, plain);
    Floats larger = tiny;
    // Scales the offsets to 0.2, 0.1 and -0.1, with an absolute sum of 0.4, well above the limit.
    for (float& v : larger) v *= 1e4f;
    const Floats moved = global_mass(b, larger);
    int changed_rotational = 0;
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) {
            const bool rotational = (i - 1) % 6 >= 3 || (j - 1) % 6 >= 3;
            if (!rotational) {
                // A rigid arm between node and beam end leaves pure translations alone, so an
                // offset may alter only terms that involve a rotation.
                EXPECT_NEAR(at(moved, 12, i, j), at(plain, 12, i, j), 1e-3);
            }
            if (rotational && std::fabs(at(moved, 12, i, j) - at(plain, 12, i, j)) > 1.0) ++changed_rotational;
        }
    EXPECT_GT(changed_rotational, 10);
}

TEST(BeamMass, HydrodynamicMassFollowsTheLocalPattern) {
    const float q = 3.5f;
    Floats em(144, 0.0f), W(9), T = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Two end points with three intensities each, one subelement between relative positions 0 and
    // 1. The routine adds to em, so em starts at zero to show the contribution alone.
    BHYC35(em, Floats(6, q), W, Floats{0, 1}, T, L, 1, 1, kIW, 0);
    // The local matrix with m replaced by q L (no torsional term).
    Floats pattern(144);
    // Density q with unit area gives a mass per length of q, so q L = 43.75 takes the place of m.
    // Entry (1, 1) is then 43.75 / 3, about 14.58.
    BELS35(pattern, L, q, 1.0f, 0.0f, 1, kIW, 0);
    for (std::size_t k = 0; k < 144; ++k) EXPECT_NEAR(em[k], pattern[k], 2e-5f * std::fabs(pattern[k]) + 1e-4f) << k;
    EXPECT_NEAR(at(em, 12, 1, 1), q * L / 3, 1e-5 * q * L);
    EXPECT_NEAR(at(em, 12, 1, 7), q * L / 6, 1e-5 * q * L);
    EXPECT_NEAR(at(em, 12, 2, 2), 13 * q * L / 35, 1e-5 * q * L);
    EXPECT_NEAR(at(em, 12, 2, 6), 11 * q * L * L / 210, 1e-5 * q * L * L);
    EXPECT_NEAR(at(em, 12, 3, 5), -11 * q * L * L / 210, 1e-5 * q * L * L);

    // Three end points with equal intensities give the same.
    Floats em3(144, 0.0f), W3(9);
    BHYC35(em3, Floats(9, q), W3, Floats{0, 0.5f, 1}, T, L, 2, 1, kIW, 0);
    for (std::size_t k = 0; k < 144; ++k) EXPECT_NEAR(em3[k], em[k], 1e-5f * std::fabs(pattern[k]) + 1e-4f) << k;

    // Linear intensities q1 to q2: a rigid translation carries (q1 + q2) L / 2.
    const float q1 = 1.0f, q2 = 4.0f;
    Floats lin(144, 0.0f), W2(6);
    BHYC35(lin, Floats{q1, q1, q1, q2, q2, q2}, W2, Floats{0, 1}, T, L, 1, 1, kIW, 0);
    for (int dof : {1, 2, 3}) {
        // The quadratic form for a unit shift of both ends in one direction, with the symmetric
        // off-diagonal term counted twice. Here it must be 5 * 12.5 / 2 = 31.25.
        const double t = at(lin, 12, dof, dof) + at(lin, 12, dof + 6, dof + 6) + 2 * at(lin, 12, dof, dof + 6);
        EXPECT_NEAR(t, (q1 + q2) * L / 2, 1e-5 * (q1 + q2) * L) << dof;
    }

    // One end point (no subelement) adds nothing.
    Floats none(144, 0.0f), W1(3);
    BHYC35(none, Floats(3, q), W1, Floats{0}, T, L, 0, 1, kIW, 0);
    EXPECT_EQ(none, Floats(144, 0.0f));
}

TEST(BeamMass, HydrodynamicDataThroughTheGlobalRoutine) {
    // NP = 2 in HYD: positions, intensities and work area; the beam along x keeps local axes.
    const Beam b = beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1});
    const float q = 2.0f;
    // The fourth value is NP. After it come NP positions, 3 NP intensities and 3 NP work entries,
    // so 4 + 7 * 2 = 18 values. The -1 entries make it visible that the work area was written.
    Floats hyd = {0, 0, 0, 2.0f, 0, 1, q, q, q, q, q, q, -1, -1, -1, -1, -1, -1};
    Floats em(144);
    int ierr = 99;
    BEAM_GLOBAL_MASS(em, hyd, b.X, b.Y, b.Z, AREA, ITOR, RO, Floats(6, 0.0f), 0, 1, kIW, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // Structural and added mass sum in the same entry: 654.17 + 8.33 = 662.5.
    EXPECT_NEAR(at(em, 12, 1, 1), MASS / 3 + q * L / 3, 1e-5 * MASS);
    EXPECT_EQ(hyd[12], q) << "the work area holds the copy of the intensities";
}

TEST(BeamMass, FailureStatuses) {
    struct Case {
        const char* what;
        Beam b;
        Floats hyd;
        float area;
        int status;
    };
    const Floats none(4, 0.0f);
    // Status -1 stands for geometry without local axes, -2 for unusable HYD data and -3 for a
    // section value that is not a number. The short HYD has 17 values where NP = 2 needs 18.
    const Case cases[] = {
        {"coincident ends", beam({1, 1, 1}, {1, 1, 1}, {0, 0, 5}), none, AREA, -1},
        {"guide on the beam line", beam({0, 0, 0}, {L, 0, 0}, {2 * L, 0, 0}), none, AREA, -1},
        {"HYD too short for NP", beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1}), Floats{0, 0, 0, 2, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, AREA, -2},
        {"positions not increasing", beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1}),
         Floats{0, 0, 0, 2, 0.5f, 0.5f, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, AREA, -2},
        {"NaN section", beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1}), none, NAN, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int ipsw : {0, -1}) {
            UnitOnFile iw(kIW);
            // em starts at 5 so that the zeros expected after a failure must come from the
            // routine. hyd is a fresh copy because the routine may write into its work area.
            Floats em(144, 5.0f), hyd = c.hyd;
            int ierr = 0;
            BEAM_GLOBAL_MASS(em, hyd, c.b.X, c.b.Y, c.b.Z, c.area, ITOR, RO, Floats(6, 0.0f), 0, 42, kIW, ipsw, ierr);
            EXPECT_EQ(ierr, c.status);
            EXPECT_EQ(em, Floats(144, 0.0f));
            // Print switch 0 still reports errors, while -1 silences them. The status and the
            // zeroed matrix are the same either way.
            const Lines want = ipsw < 0 ? Lines{}
                                        : Lines{"", " *** ERROR RETURN FROM BEAM_GLOBAL_MASS ***",
                                                "     ERROR FLAG =" + std::string(c.status == -1 ? " -1" : c.status == -2 ? " -2" : " -3"),
                                                "     ELEMENT     42 IN ERROR"};
            EXPECT_EQ(iw.lines(), want);
        }
    }
}

TEST(BeamMass, ArraysTooShortGiveStatusMinusTwo) {
    const Beam b = beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1});
    Floats em(143, 5.0f), hyd(4, 0.0f);
    int ierr = 0;
    BEAM_GLOBAL_MASS(em, hyd, b.X, b.Y, b.Z, AREA, ITOR, RO, Floats(6, 0.0f), 0, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
    // Even a matrix one entry too short is cleared over the length it has.
    EXPECT_EQ(em, Floats(143, 0.0f));
    // HYD needs at least four values, since the fourth is the point count. The last call passes
    // five ECC values where two ends need six.
    Floats em144(144), short_hyd(3, 0.0f);
    BEAM_GLOBAL_MASS(em144, short_hyd, b.X, b.Y, b.Z, AREA, ITOR, RO, Floats(6, 0.0f), 0, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
    BEAM_GLOBAL_MASS(em144, hyd, b.X, b.Y, b.Z, AREA, ITOR, RO, Floats(5, 0.0f), 0, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
}

TEST(BeamMass, TracesByPrintSwitch) {
    const Beam b = beam({0, 0, 0}, {L, 0, 0}, {0, 0, 1});
    auto run = [&](int ipsw) {
        UnitOnFile iw(kIW);
        Floats em(144), hyd(4, 0.0f);
        int ierr = 0;
        BEAM_GLOBAL_MASS(em, hyd, b.X, b.Y, b.Z, AREA, ITOR, RO, Floats(6, 0.0f), 0, 7, kIW, ipsw, ierr);
        return iw.lines();
    };
    // Tracing starts at switch 2, and each higher level keeps the earlier messages and adds more.
    EXPECT_EQ(run(1), Lines{});
    EXPECT_EQ(run(2), (Lines{"", " LEAVING BELS35 FOR ELEMENT     7"}));
    const Lines three = run(3);
    // The length is asserted first because the fixed indices below would otherwise read past the
    // end. A printed 12 x 12 matrix takes 28 lines.
    ASSERT_EQ(three.size(), 4u + 5u + 3u + 28u + 2u);
    EXPECT_EQ(three[3], " ENTERING BELS35 FOR ELEMENT     7 :");
    EXPECT_EQ(three[5], "       ITOR =  0.30000E-03");
    EXPECT_EQ(three[6], "       AREA =  0.20000E-01");
    EXPECT_EQ(three[7], "       RO   =  0.78500E+04");
    EXPECT_EQ(three[8], "       L    =  0.12500E+02");
    EXPECT_EQ(three[11], "   LOCAL ELEMENT MASS MATRIX (BEFORE TRANSFORMATION):");
    EXPECT_EQ(three.back(), " LEAVING BELS35 FOR ELEMENT     7");
    const Lines four = run(4);
    ASSERT_EQ(four.size(), three.size() + 3u + 28u);
    // The global matrix is printed after the local routine has finished, so its heading comes
    // three lines after the level 3 output.
    EXPECT_EQ(four[three.size() + 2], "   GLOBAL MASS MATRIX FOR ELEMENT NO    7");
}

TEST(BeamMass, HydrodynamicMassTraces) {
    auto run = [](int ipsw) {
        UnitOnFile iw(kIW);
        Floats em(144, 0.0f), W(6), T = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        BHYC35(em, Floats(6, 1.0f), W, Floats{0, 1}, T, L, 1, 9, kIW, ipsw);
        return iw.lines();
    };
    // This routine stays silent at 2, where the local mass routine already reports leaving.
    EXPECT_EQ(run(2), Lines{});
    EXPECT_EQ(run(3), (Lines{"", "", " ENTRING SUBROUTINE BHYC35", "", "", " LEAVING SUBROUTINE BHYC35"}));
    EXPECT_EQ(run(4), (Lines{"", "", " ENTRING SUBROUTINE BHYC35", " WITH INPUT PARAMETERS", " BL     = 0.125E+02",
                             " NSE    =       1", " ID     =       9", " IW     =      17", " IPSW   =       4", "", "",
                             " LEAVING SUBROUTINE BHYC35"}));
    // 5 adds the four input matrices and the updated matrix, each after two empty lines.
    const Lines five = run(5);
    ASSERT_EQ(five.size(), 12u + 6u * 3u + 28u + 8u + 4u + 5u + 28u);
    // Index 11 is where the leaving message stands at switch 4, so the matrix output starts
    // directly after the parameters and two empty lines.
    EXPECT_EQ(five[11], " EXISTING MASSMATRIX IN LOCAL COORDINATE SYSTEM");
    // The updated matrix comes last: its heading is followed by 28 lines, which puts it 29 from
    // the end.
    EXPECT_EQ(five[five.size() - 29], " UPDATED MASSMATRIX IN LOCAL COORDINATE SYSTEM");
}
