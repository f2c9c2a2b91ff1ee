// Curved shell and composite mass against the layer mass rho t A of flat and curved shapes, the
// rotary inertia of a flat square, rotations of the element, the shape checks and the failure
// reports; shape functions and triangle rules against their defining properties.
#include "elements/curved_shell_mass.hpp"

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

// Builds small eight-node quadrilaterals and six-node triangles, runs them through the mass
// routines SCQS35 and SCTS35, and compares the results with closed-form masses, rotary inertias
// and rotated copies of the same element. The builders fill an Element, mass() picks the routine
// from the node count and returns a Result, and the tests read that through em and block_sum.
// Tests of the failure reports compare the lines written to unit kIW, which pile up over the calls
// of one test. The last two tests call the shape functions and the triangle rule table directly
// and need no print unit.
class CurvedShellMass : public elements_test::OnPrintUnit {};

// Index k means the same node in all four arrays, so they must have equal length when handed to
// mass().
struct Element {
    Floats X, Y, Z, TH;
    int nnode() const { return static_cast<int>(X.size()); }
};

// Geometry is worked out in double and narrowed to float only here. TH is left alone, so each
// builder assigns the thicknesses after its last node.
void add_node(Element& e, const Vec& p) {
    e.X.push_back(static_cast<float>(p[0]));
    e.Y.push_back(static_cast<float>(p[1]));
    e.Z.push_back(static_cast<float>(p[2]));
}

// Corners in order with a mid-side node after each at fraction f of its edge (0.5: the middle).
Element straight_edged(const std::vector<Vec>& corners, const std::vector<double>& f, float t, bool corners_first) {
    Element e;
    const std::size_t n = corners.size();
    std::vector<Vec> mids;
    for (std::size_t k = 0; k < n; ++k) {
        const Vec& p = corners[k];
        // The modulo closes the outline: the last edge runs from corner n-1 back to corner 0.
        const Vec& q = corners[(k + 1) % n];
        // For the trapezoid edge from (3, 0) to (2, 1.5), f = 1/3 puts the node at (2.667, 0.5).
        // It stays on the straight edge, so moving it leaves the area unchanged.
        mids.push_back({p[0] + f[k] * (q[0] - p[0]), p[1] + f[k] * (q[1] - p[1]), p[2] + f[k] * (q[2] - p[2])});
    }
    if (corners_first) {  // six-node numbering: corners, then mid-sides
        for (const Vec& c : corners) add_node(e, c);
        for (const Vec& m : mids) add_node(e, m);
    } else {  // eight-node numbering: corner and mid-side alternate
        for (std::size_t k = 0; k < n; ++k) {
            add_node(e, corners[k]);
            add_node(e, mids[k]);
        }
    }
    e.TH.assign(e.X.size(), t);
    return e;
}
// f needs one entry per corner, since straight_edged reads f[k] without a bounds check.
Element quad8(const std::vector<Vec>& c, float t, std::vector<double> f = {0.5, 0.5, 0.5, 0.5}) {
    return straight_edged(c, f, t, false);
}
Element tri6(const std::vector<Vec>& c, float t, std::vector<double> f = {0.5, 0.5, 0.5}) {
    return straight_edged(c, f, t, true);
}

// A panel of a cylinder of radius r about the x axis: angle a, length l.
Element cylinder_panel(double r, double a, double l, float t) {
    // Natural coordinates in the order straight_edged uses for eight nodes: corner, mid-side,
    // corner, and so on round the outline.
    const double xi[] = {-1, 0, 1, 1, 1, 0, -1, -1}, eta[] = {-1, -1, -1, 0, 1, 1, 1, 0};
    Element e;
    for (int k = 0; k < 8; ++k) {
        // With a = pi/6 the nodes lie at -15, 0 and +15 degrees. Those at eta = 0 sit on the arc
        // itself, not on the chord, and this is what makes the element curved.
        const double phi = a / 2 * eta[k];
        add_node(e, {l / 2 * (xi[k] + 1), r * std::sin(phi), r * std::cos(phi)});
    }
    e.TH.assign(8, t);
    return e;
}

struct Result {
    Floats EM, EMD, V;
    // 99 matches no flag the tests expect, so a routine that never wrote ierr would not pass as a
    // success.
    int ierr = 99, ngp = 0;
    int nf() const { return static_cast<int>(EMD.size()); }
    // One-based row and column over column-major storage: with 40 freedoms, em(2, 3) reads index 1
    // + 40 * 2 = 81.
    float em(int i, int j) const { return EM[static_cast<std::size_t>(i - 1 + nf() * (j - 1))]; }
    // Sum of all entries between freedoms t of every node pair (1 u, 2 v, 3 w, 4 alpha, 5 beta).
    double block_sum(int t) const {
        // The shape functions sum to 1 at every point, so adding the entries of all node pairs
        // cancels them out and leaves the integral of density times thickness. For t = 1 to 3 that
        // is the mass of the whole element.
        double s = 0;
        for (int k = 0; k < nf() / 5; ++k)
            for (int l = 0; l < nf() / 5; ++l) s += em(5 * k + t, 5 * l + t);
        return s;
    }
};

// The value must differ from every number a test passes on purpose; 0 and -3 are used as real,
// wrong rule numbers and have to reach the routine unchanged.
constexpr int kDefault = -1000;  // the callers' rule: 4 x 4 points, or triangle code 7

// Element 42 and layer 3 are fixed here and come back in the expected report texts. Print switch
// -1 keeps failures silent, while 0 prints them.
Result mass(const Element& e, float ro, int ngp = kDefault, int lump = 0, int ipsw = -1, int iopt = 0,
            int ngp2 = kDefault) {
    Result r;
    const int nnode = e.nnode();
    const auto nf = static_cast<std::size_t>(5 * nnode);
    // The matrices start at 9 instead of zero, so a test that expects zeros shows that the routine
    // cleared them.
    r.EM.assign(nf * nf, 9.0f);
    r.EMD.assign(nf, 9.0f);
    // Nine values per node: three directions with three components each.
    r.V.assign(static_cast<std::size_t>(9 * nnode), 0.0f);
    if (nnode == 8) {
        r.ngp = ngp == kDefault ? 4 : ngp;
        // Without ngp2 the second direction repeats the first, so giving ngp alone selects a
        // square rule.
        SCQS35(r.EM, r.EMD, e.X, e.Y, e.Z, e.TH, 42, 3, ro, r.ngp, ngp2 == kDefault ? r.ngp : ngp2, r.V, iopt, lump,
               elements_test::OnPrintUnit::kIW, ipsw, r.ierr);
    } else {
        r.ngp = ngp == kDefault ? 7 : ngp;
        // r.ngp goes in as a rule code and, after a successful call, holds the number of points. A
        // rejected code stays as it was.
        SCTS35(r.EM, r.EMD, e.X, e.Y, e.Z, e.TH, 42, 3, ro, r.ngp, r.V, iopt, lump, elements_test::OnPrintUnit::kIW,
               ipsw, r.ierr);
    }
    return r;
}

// Uses x and y only, so the outline must lie in a plane of constant z. The trapezoid gives (4.5 +
// 2.25) / 2 = 3.375; the absolute value makes the sense of rotation irrelevant.
double shoelace(const std::vector<Vec>& c) {
    double s = 0;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const Vec& p = c[k];
        const Vec& q = c[(k + 1) % c.size()];
        s += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(s) / 2;
}

const std::vector<Vec> kTrapezoid = {{0, 0, 0}, {3, 0, 0}, {2, 1.5, 0}, {0.5, 1.5, 0}};
const std::vector<Vec> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Vec> kRightTriangle = {{0, 0, 0}, {2, 0, 0}, {0, 1.5, 0}};
const std::vector<Vec> kTriangle = {{0.2, 0.1, 0}, {2.5, 0.4, 0}, {0.9, 1.8, 0}};

// The tolerance shrinks with the expected value, and for want = 0 only an exact match would pass.
// Zero expectations therefore use EXPECT_NEAR with their own bound.
void expect_relative(double got, double want, double tol) { EXPECT_NEAR(got, want, tol * std::fabs(want)); }

// Compares for equality without a tolerance, so both halves must hold the same floats. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void expect_symmetric(const Result& r) {
    for (int i = 1; i <= r.nf(); ++i)
        for (int j = 1; j < i; ++j) ASSERT_EQ(r.em(i, j), r.em(j, i));
}

// Takes front as the smallest and back as the largest, so it relies on eigenvalues in ascending
// order. Dividing by the largest makes the bound independent of density and size.
double smallest_eigenvalue_ratio(const Result& r) {
    std::vector<double> a(r.EM.begin(), r.EM.end());
    const auto ev = elements_test::symmetric_eigenvalues(a, r.nf());
    return ev.front() / ev.back();
}

}  // namespace

TEST_F(CurvedShellMass, LayerMassOfFlatAndCurvedShells) {
    struct Case {
        const char* name;
        Element e;
        float ro;
        double mass;  // rho times the layer volume
        double tol;
    };
    Element tapered = quad8(kUnitSquare, 0.1f);
    // Thickness runs linearly from 0.1 at x = 0 to 0.2 at x = 1. The mean over the unit square is
    // 0.15, hence the expected mass 7850 * 0.15.
    for (std::size_t k = 0; k < 8; ++k) tapered.TH[k] = 0.1f + 0.1f * tapered.X[k];
    // The cylinder's expected area is the true one, r a l = 5 * pi/6 * 2 = 5.236. The eight-node
    // shape only approximates the arc, so its tolerance is the loosest, 1e-3.
    const Case cases[] = {
        {"square", quad8(kUnitSquare, 0.1f), 1.0f, 0.1, 1e-5},
        {"trapezoid", quad8(kTrapezoid, 0.02f, {0.5, 1.0 / 3.0, 0.5, 0.5}), 7850.0f, 7850 * 0.02 * shoelace(kTrapezoid),
         1e-4},
        {"tapered", tapered, 7850.0f, 7850 * 0.15, 1e-4},
        {"right triangle", tri6(kRightTriangle, 0.02f), 7850.0f, 7850 * 0.02 * shoelace(kRightTriangle), 1e-4},
        {"triangle", tri6(kTriangle, 0.02f, {0.5, 0.5, 1.0 / 3.0}), 7850.0f, 7850 * 0.02 * shoelace(kTriangle), 1e-4},
        {"cylinder", cylinder_panel(5.0, M_PI / 6, 2.0, 0.05f), 7850.0f, 7850 * 0.05 * (5.0 * M_PI / 6) * 2.0, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = mass(c.e, c.ro);
        ASSERT_EQ(r.ierr, 0);
        // Each of the directions u, v and w carries the full mass on its own.
        for (int t = 1; t <= 3; ++t) expect_relative(r.block_sum(t), c.mass, c.tol);
        expect_symmetric(r);
        // Looks only at translational rows against rotational columns; the symmetry check just
        // above covers the mirrored half.
        for (int i = 1; i <= r.nf(); ++i)
            for (int j = 1; j <= r.nf(); ++j)
                if ((i - 1) % 5 < 3 && (j - 1) % 5 >= 3) {
                    ASSERT_EQ(r.em(i, j), 0.0f);  // no coupling
                }
        // Only elements lying in z = 0 get the eigenvalue check, which leaves out the cylinder.
        // The small negative bound allows for float rounding around zero eigenvalues.
        if (c.e.Z == Floats(c.e.Z.size(), 0.0f)) {
            EXPECT_GT(smallest_eigenvalue_ratio(r), -1e-6);
        }
        // With LUMP 0 no lumped masses are formed, and EMD must be cleared from its starting value
        // of 9.
        EXPECT_EQ(r.EMD, Floats(r.EMD.size(), 0.0f));
    }
}

TEST_F(CurvedShellMass, RotaryInertiaOfTheFlatSquare) {
    // IOPT 0 on a square: V1 along x and V2 along y at every node, so the alpha-alpha and beta-beta
    // sums are rho t^3 A / 12 and alpha-beta is zero.
    const Result r = mass(quad8(kUnitSquare, 0.1f), 7850.0f);
    ASSERT_EQ(r.ierr, 0);
    // t^3 = 1e-3 and A = 1, so the expected sum is 7850 * 1e-3 / 12 = 0.654.
    expect_relative(r.block_sum(4), 7850 * 1e-3 / 12, 1e-5);
    expect_relative(r.block_sum(5), 7850 * 1e-3 / 12, 1e-5);
    // Tests every node pair and not just the block sum, where entries of opposite sign could
    // cancel.
    for (int k = 0; k < 8; ++k)
        for (int l = 0; l < 8; ++l) EXPECT_NEAR(r.em(5 * k + 4, 5 * l + 5), 0.0f, 1e-9);
}

TEST_F(CurvedShellMass, RotatedElement) {
    // The axis has unit length: 0.2304 + 0.36 + 0.4096 = 1. Q is read row by row, Q[3 * i + m]
    // being row i, column m.
    const std::array<double, 9> Q = elements_test::rotation_matrix({0.48, -0.6, 0.64}, 1.1);
    Element tapered = quad8(kTrapezoid, 0.02f, {0.5, 1.0 / 3.0, 0.5, 0.5});
    // Each node gets its own thickness, from 0.02 to 0.09, so thicknesses assigned to the wrong
    // nodes would change the result.
    for (std::size_t k = 0; k < 8; ++k) tapered.TH[k] += 0.01f * static_cast<float>(k);
    for (const Element& e : {cylinder_panel(5.0, M_PI / 6, 2.0, 0.05f), tapered, tri6(kTriangle, 0.02f)}) {
        Element q = e;
        for (std::size_t k = 0; k < e.X.size(); ++k) {
            q.X[k] = static_cast<float>(Q[0] * e.X[k] + Q[1] * e.Y[k] + Q[2] * e.Z[k]);
            q.Y[k] = static_cast<float>(Q[3] * e.X[k] + Q[4] * e.Y[k] + Q[5] * e.Z[k]);
            q.Z[k] = static_cast<float>(Q[6] * e.X[k] + Q[7] * e.Y[k] + Q[8] * e.Z[k]);
        }
        const Result r0 = mass(e, 7850.0f), r1 = mass(q, 7850.0f);
        ASSERT_EQ(r0.ierr, 0);
        ASSERT_EQ(r1.ierr, 0);
        const int nnode = e.nnode();
        double scale = 0;
        // The tolerance is tied to the largest entry, because entries near zero would make a
        // relative comparison meaningless.
        for (float v : r0.EM) scale = std::max(scale, static_cast<double>(std::fabs(v)));
        for (int k = 0; k < nnode; ++k)
            for (int l = 0; l < nnode; ++l) {
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) {
                        double want = 0;  // (Q B Q^T)(i, j)
                        for (int m = 0; m < 3; ++m)
                            for (int n = 0; n < 3; ++n)
                                want += Q[static_cast<std::size_t>(3 * i + m)] * r0.em(5 * k + m + 1, 5 * l + n + 1) *
                                        Q[static_cast<std::size_t>(3 * j + n)];
                        EXPECT_NEAR(r1.em(5 * k + i + 1, 5 * l + j + 1), want, 1e-4 * scale);
                    }
                // The rotational entries must not change at all: alpha and beta refer to the node
                // directions in V, which turn with the element, as the next loop checks.
                for (int i = 4; i <= 5; ++i)
                    for (int j = 4; j <= 5; ++j)
                        EXPECT_NEAR(r1.em(5 * k + i, 5 * l + j), r0.em(5 * k + i, 5 * l + j), 1e-4 * scale);
            }
        for (int k = 0; k < nnode; ++k)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double want = 0;
                    // V is stored with the node running fastest, then the direction i, then the
                    // component m. With eight nodes, component 2 of direction 1 at node 0 is at 8
                    // * (1 + 3 * 2) = 56. Q acts on the components, so the sum runs over m.
                    for (int m = 0; m < 3; ++m)
                        want += Q[static_cast<std::size_t>(3 * j + m)] *
                                r0.V[static_cast<std::size_t>(k + nnode * (i + 3 * m))];
                    EXPECT_NEAR(r1.V[static_cast<std::size_t>(k + nnode * (i + 3 * j))], want, 1e-5);
                }
    }
}

TEST_F(CurvedShellMass, ShortAndFullPath) {
    // JACO30's input dump (print switch 4) prints zeta as matrix number 9 once per call: 16 calls on
    // the short path, 32 on the full one.
    const auto jacobian_calls = [&](const Element& e) {
        // A new capture for each call, so that the count starts from zero every time.
        runtime_test::UnitOnFile trace(kIW);
        const Result r = mass(e, 1.0f, kDefault, 0, 4);
        EXPECT_EQ(r.ierr, 0);
        int calls = 0;
        for (const std::string& l : trace.lines()) calls += l == "    MATRIX NUMBER       9";
        return calls;
    };
    Element e = quad8(kUnitSquare, 0.1f);
    EXPECT_EQ(jacobian_calls(e), 16);
    // A relative difference of about 5e-7 still counts as constant thickness, while 1e-3 below
    // does not.
    e.TH[4] = 0.10000005f;
    EXPECT_EQ(jacobian_calls(e), 16);
    e.TH[4] = 0.1001f;
    EXPECT_EQ(jacobian_calls(e), 32);
    // Constant thickness is not enough for the short path; this panel has it, but is curved.
    EXPECT_EQ(jacobian_calls(cylinder_panel(5.0, M_PI / 6, 2.0, 0.05f)), 32);
}

TEST_F(CurvedShellMass, SideChecks) {
    struct Case {
        double f;  // mid-side node at this fraction of its edge
        int quad, triangle;
    };
    // A node at fraction f splits its edge in the ratio f / (1 - f): 1/3 gives 0.5 and passes, 0.2
    // gives 0.25 and 0.8 gives 4, both outside 1/3 to 3. At 0 and 1 the node falls on a corner.
    const Case cases[] = {
        {0.5, 0, 0}, {1.0 / 3.0, 0, 0}, {2.0 / 3.0, 0, 0}, {0.2, -1, -1}, {0.8, -1, -1}, {0.0, -1, -1}, {1.0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const Element q = quad8(kUnitSquare, 0.1f, {0.5, 0.5, c.f, 0.5});
        const Element t = tri6(kRightTriangle, 0.1f, {0.5, c.f, 0.5});
        int ierr = 0;
        QUAD8_SIDE_CHECK(q.X, q.Y, q.Z, ierr);
        EXPECT_EQ(ierr, c.quad);
        // Reset before the second check, so a failure of the quadrilateral cannot carry over into
        // the triangle's result.
        ierr = 0;
        TRIANGLE6_SIDE_CHECK(t.X, t.Y, t.Z, ierr);
        EXPECT_EQ(ierr, c.triangle);
    }
    // a = 1, b = 3: a/b is 0.33333334 exactly; the quadrilateral edge fails, the triangle edge passes.
    const Element q = quad8({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 0.1f, {0.25, 0.5, 0.5, 0.5});
    const Element t = tri6({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, 0.1f, {0.25, 0.5, 0.5});
    int ierr = 0;
    QUAD8_SIDE_CHECK(q.X, q.Y, q.Z, ierr);
    // The two checks treat the limit itself differently, and both outcomes are fixed here. Giving
    // them one shared comparison would break one of these expectations.
    EXPECT_EQ(ierr, -1);
    ierr = 0;
    TRIANGLE6_SIDE_CHECK(t.X, t.Y, t.Z, ierr);
    EXPECT_EQ(ierr, 0);
}

TEST_F(CurvedShellMass, BadShapeReports) {
    const Result q = mass(quad8(kUnitSquare, 0.1f, {0.2, 0.5, 0.5, 0.5}), 1.0f, kDefault, 0, 0);
    EXPECT_EQ(q.ierr, -1);
    EXPECT_EQ(q.EM, Floats(q.EM.size(), 0.0f));
    EXPECT_EQ(q.EMD, Floats(q.EMD.size(), 0.0f));
    int ngp = 7;
    Element t = tri6(kRightTriangle, 0.1f, {0.5, 0.5, 0.2});
    Floats EM(900), EMD(30), V(54);
    int ierr = 0;
    // Called directly, not through mass(), to use another element and layer number and to see what
    // happens to ngp. The sizes are 30 * 30, 30 and 9 * 6.
    SCTS35(EM, EMD, t.X, t.Y, t.Z, t.TH, 43, 1, 1.0f, ngp, V, 0, 0, kIW, 0, ierr);
    EXPECT_EQ(ierr, -1);
    // On success code 7 would have been replaced by its 6 points; a failed shape check leaves the
    // code in place.
    EXPECT_EQ(ngp, 7);
    // Both failures are in one capture, in call order. The shape message appears for the
    // quadrilateral only; the triangle's section holds just the error return.
    EXPECT_EQ(iw_.lines(), (Lines{"",
                                  " *** ERROR *** BAD ELEMENT SHAPE",
                                  "     THE DISTANCE BETWEEN TWO NODES IS LESS THAN 1.E-6",
                                  "     OR THE DISTANCES FROM A MIDSIDE NODE TO THE CORNER NODES, A AND B,",
                                  "     DO NOT FULFILL 1/3 < A/B < 3.",
                                  "",
                                  "",
                                  "",
                                  " *** ERROR RETURN FROM SCQS35 ***",
                                  "",
                                  "     ERROR FLAG = -1",
                                  "",
                                  "     ELEMENT    42, LAYER NO. 3   IN ERROR",
                                  "",
                                  " LEAVING SCQS35 FOR ELEMENT    42, LAYER NO. 3",
                                  "",
                                  "",
                                  "",
                                  " *** ERROR RETURN FROM SCTS35 ***",
                                  "",
                                  "     ERROR FLAG = -1",
                                  "",
                                  "     ELEMENT    43, LAYER NO. 1   IN ERROR",
                                  "",
                                  " LEAVING SCTS35 FOR ELEMENT    43, LAYER NO. 1"}));
}

TEST_F(CurvedShellMass, IntegrationNumbersOutsideTheTables) {
    struct Case {
        bool quad;
        int ngp1, ngp2;
    };
    // Quadrilaterals take 1 to 4 points in each direction, triangles codes 1 to 9. Code 10 is a
    // case of its own: the table has points for it but no weights, so the mass routine must refuse
    // it.
    const Case cases[] = {{true, 0, 4}, {true, 5, 4}, {true, 4, 0}, {true, 2, 5},
                          {false, 0, kDefault}, {false, 10, kDefault}, {false, 11, kDefault}, {false, -3, kDefault}};
    for (const Case& c : cases) {
        const Element e = c.quad ? quad8(kUnitSquare, 0.1f) : tri6(kRightTriangle, 0.1f);
        const Result r = mass(e, 1.0f, c.ngp1, 0, -1, 0, c.ngp2);
        EXPECT_EQ(r.ierr, -2) << c.ngp1 << " " << c.ngp2;
        EXPECT_EQ(r.EM, Floats(r.EM.size(), 0.0f));
        EXPECT_EQ(r.EMD, Floats(r.EMD.size(), 0.0f));
        if (!c.quad) {
            EXPECT_EQ(r.ngp, c.ngp1);
        }
    }
    // A density, thickness or coordinate that is not a number fails.
    EXPECT_EQ(mass(quad8(kUnitSquare, 0.1f), std::nanf("")).ierr, -2);
    EXPECT_EQ(mass(tri6(kRightTriangle, 0.1f), std::nanf("")).ierr, -2);
    Element e = quad8(kUnitSquare, 0.1f);
    e.TH[3] = std::nanf("");
    // A bad thickness is reported as -3, unlike a bad density, which gives -2. For a bad
    // coordinate the test below asks only for some negative flag.
    EXPECT_EQ(mass(e, 1.0f).ierr, -3);
    e = quad8(kUnitSquare, 0.1f);
    e.Z[5] = std::nanf("");
    EXPECT_LT(mass(e, 1.0f).ierr, 0);
    // All the failures so far ran with print switch -1 and must have written nothing.
    EXPECT_EQ(iw_.lines(), Lines{});
    // Print switch 0: the failure lines with flag -2.
    runtime_test::UnitOnFile again(kIW);
    mass(quad8(kUnitSquare, 0.1f), 1.0f, 5, 0, 0);
    EXPECT_EQ(again.lines(), (Lines{"", "", "", " *** ERROR RETURN FROM SCQS35 ***", "", "     ERROR FLAG = -2", "",
                                    "     ELEMENT    42, LAYER NO. 3   IN ERROR", "",
                                    " LEAVING SCQS35 FOR ELEMENT    42, LAYER NO. 3"}));
}

TEST_F(CurvedShellMass, AllRulesAndLumping) {
    // Every Gauss rule and every triangle code gives the flat layer's mass.
    for (int n1 = 1; n1 <= 4; ++n1)
        for (int n2 = 1; n2 <= 4; ++n2) {
            // Even a single point gives 2 * 0.1 * 1 = 0.2, because the summed integrand is
            // constant over a flat square of even thickness.
            const Result r = mass(quad8(kUnitSquare, 0.1f), 2.0f, n1, 0, -1, 0, n2);
            ASSERT_EQ(r.ierr, 0);
            expect_relative(r.block_sum(1), 0.2, 1e-5);
        }
    // Points per rule code, starting with code 1; code 4, for example, has 4 points and code 9 has
    // 7.
    const int counts[] = {1, 3, 3, 4, 6, 6, 6, 7, 7};
    for (int code = 1; code <= 9; ++code) {
        const Result r = mass(tri6(kRightTriangle, 0.1f), 2.0f, code);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_EQ(r.ngp, counts[code - 1]);
        expect_relative(r.block_sum(2), 2.0 * 0.1 * 1.5, 1e-5);
    }
    // LUMP 1: the translational masses sum to the element mass per direction; LUMP 2: none.
    for (const Element& e : {quad8(kTrapezoid, 0.02f), tri6(kTriangle, 0.02f)}) {
        const Result r = mass(e, 7850.0f, kDefault, 1);
        ASSERT_EQ(r.ierr, 0);
        for (int t = 1; t <= 3; ++t) {
            double s = 0;
            for (int k = 0; k < e.nnode(); ++k) s += r.EMD[static_cast<std::size_t>(5 * k + t - 1)];
            expect_relative(s, r.block_sum(t), 1e-5);
        }
        double rot = 0;
        // The alpha and beta shares are compared as one total, so how the lumping divides them
        // between the two is not tested.
        for (int k = 0; k < e.nnode(); ++k)
            rot += r.EMD[static_cast<std::size_t>(5 * k + 3)] + r.EMD[static_cast<std::size_t>(5 * k + 4)];
        expect_relative(rot, r.block_sum(4) + r.block_sum(5), 1e-5);
        const Result r2 = mass(e, 7850.0f, kDefault, 2);
        EXPECT_EQ(r2.EMD, Floats(r2.EMD.size(), 0.0f));
        // Lumping only affects EMD; the consistent matrix must be equal entry by entry whatever
        // LUMP is.
        EXPECT_EQ(r2.EM, r.EM);
    }
}

// The small square has the same shape as the unit square and the same thickness, but a volume of
// 5e-5 instead of 5e-3. Only the small one fails, so the limit depends on the units of length, not
// on the shape.
TEST_F(CurvedShellMass, JacobianThresholdIsAbsolute) {
    const std::vector<Vec> small = {{0, 0, 0}, {0.1, 0, 0}, {0.1, 0.1, 0}, {0, 0.1, 0}};
    const Result r = mass(quad8(small, 0.005f), 7850.0f, kDefault, 0, 0);
    EXPECT_EQ(r.ierr, -3);
    const Lines lines = iw_.lines();
    // Guards the indexing below. Each report has ten lines, the first three blank, so the
    // headlines are at 3 and 13, with JACO30 reporting before its caller.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM JACO30 ***");
    EXPECT_EQ(lines[13], " *** ERROR RETURN FROM SCQS35 ***");
    EXPECT_EQ(lines[15], "     ERROR FLAG = -3");
    EXPECT_EQ(mass(quad8(kUnitSquare, 0.005f), 7850.0f).ierr, 0);
}

TEST_F(CurvedShellMass, ArraysTooShort) {
    const Element e = quad8(kUnitSquare, 0.1f);
    // Eight nodes with five freedoms need 40 * 40 = 1600 values, so EM is one short. The routine
    // must still clear all it was given.
    Floats EM(1599, 3.0f), EMD(40, 3.0f), V(72);
    int ierr = 0;
    SCQS35(EM, EMD, e.X, e.Y, e.Z, e.TH, 42, 1, 1.0f, 4, 4, V, 0, 0, kIW, 0, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(EM, Floats(1599, 0.0f));
    EXPECT_EQ(EMD, Floats(40, 0.0f));
    const Lines lines = iw_.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " *** ERROR: SCQS35: EM needs 1600 values, holds 1599");
}

TEST(CurvedShellFunctions, ShapeFunctionsPartitionAndKronecker) {
    const Floats xi = {-1, 0, 1, 1, 1, 0, -1, -1}, eta = {-1, -1, -1, 0, 1, 1, 1, 0};
    // Corners first, then mid-sides. The third area coordinate is 1 - l1 - l2, so (0, 0.5) is the
    // middle of the edge between the second and third corners.
    const Floats l1 = {1, 0, 0, 0.5f, 0, 0.5f}, l2 = {0, 1, 0, 0.5f, 0.5f, 0};
    // At the nodes: N(k) is 1 at node k and 0 at the others.
    for (int k = 0; k < 8; ++k) {
        Floats d1(8), d2(8), n(8);
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, xi[static_cast<std::size_t>(k)], eta[static_cast<std::size_t>(k)], xi, eta);
        for (int m = 0; m < 8; ++m) EXPECT_FLOAT_EQ(n[static_cast<std::size_t>(m)], m == k ? 1.0f : 0.0f);
    }
    for (int k = 0; k < 6; ++k) {
        Floats d1(6), d2(6), n(6);
        TRIANGLE6_SHAPE_FUNCTIONS(d1, d2, n, l1[static_cast<std::size_t>(k)], l2[static_cast<std::size_t>(k)]);
        for (int m = 0; m < 6; ++m) EXPECT_FLOAT_EQ(n[static_cast<std::size_t>(m)], m == k ? 1.0f : 0.0f);
    }
    // Anywhere: the values sum to 1, the derivatives to 0, and the derivatives are those of the values.
    const float h = 1e-3f;
    for (const auto& [a, b] : {std::array<float, 2>{0.3f, -0.6f}, {-0.8f, 0.1f}, {0.15f, 0.25f}}) {
        Floats d1(8), d2(8), n(8), np(8), nm(8), w1(8), w2(8);
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, a, b, xi, eta);
        double s = 0, s1 = 0, s2 = 0;
        for (int m = 0; m < 8; ++m) {
            s += n[static_cast<std::size_t>(m)];
            s1 += d1[static_cast<std::size_t>(m)];
            s2 += d2[static_cast<std::size_t>(m)];
        }
        EXPECT_NEAR(s, 1.0, 1e-6);
        EXPECT_NEAR(s1, 0.0, 1e-6);
        EXPECT_NEAR(s2, 0.0, 1e-6);
        QUAD8_SHAPE_FUNCTIONS(w1, w2, np, a + h, b, xi, eta);
        QUAD8_SHAPE_FUNCTIONS(w1, w2, nm, a - h, b, xi, eta);
        for (std::size_t m = 0; m < 8; ++m) EXPECT_NEAR((np[m] - nm[m]) / (2 * h), d1[m], 2e-3);
        QUAD8_SHAPE_FUNCTIONS(w1, w2, np, a, b + h, xi, eta);
        QUAD8_SHAPE_FUNCTIONS(w1, w2, nm, a, b - h, xi, eta);
        for (std::size_t m = 0; m < 8; ++m) EXPECT_NEAR((np[m] - nm[m]) / (2 * h), d2[m], 2e-3);

        Floats t1(6), t2(6), tn(6), tp(6), tm(6), u1(6), u2(6);
        // Taking absolute values and halving keeps the point inside the triangle: (-0.8, 0.1)
        // becomes (0.4, 0.05), which leaves 0.55 for the third coordinate.
        TRIANGLE6_SHAPE_FUNCTIONS(t1, t2, tn, std::fabs(a) / 2, std::fabs(b) / 2);
        s = s1 = s2 = 0;
        for (std::size_t m = 0; m < 6; ++m) {
            s += tn[m];
            s1 += t1[m];
            s2 += t2[m];
        }
        EXPECT_NEAR(s, 1.0, 1e-6);
        EXPECT_NEAR(s1, 0.0, 1e-5);
        EXPECT_NEAR(s2, 0.0, 1e-5);
        TRIANGLE6_SHAPE_FUNCTIONS(u1, u2, tp, std::fabs(a) / 2 + h, std::fabs(b) / 2);
        TRIANGLE6_SHAPE_FUNCTIONS(u1, u2, tm, std::fabs(a) / 2 - h, std::fabs(b) / 2);
        for (std::size_t m = 0; m < 6; ++m) EXPECT_NEAR((tp[m] - tm[m]) / (2 * h), t1[m], 2e-3);
        TRIANGLE6_SHAPE_FUNCTIONS(u1, u2, tp, std::fabs(a) / 2, std::fabs(b) / 2 + h);
        TRIANGLE6_SHAPE_FUNCTIONS(u1, u2, tm, std::fabs(a) / 2, std::fabs(b) / 2 - h);
        for (std::size_t m = 0; m < 6; ++m) EXPECT_NEAR((tp[m] - tm[m]) / (2 * h), t2[m], 2e-3);
    }
}

TEST(CurvedShellFunctions, TriangleRulesIntegrateTheirDegree) {
    // The integral of L1^p L2^q over the triangle is p! q! / (p + q + 2)!.
    const auto exact = [](int p, int q) { return std::tgamma(p + 1) * std::tgamma(q + 1) / std::tgamma(p + q + 3); };
    const int degree[] = {1, 2, 2, 3, 3, 3, 4, 4, 5};
    const int counts[] = {1, 3, 3, 4, 6, 6, 6, 7, 7};
    for (int code = 1; code <= 9; ++code) {
        SCOPED_TRACE(code);
        Floats L1(7), L2(7), W(7);
        // ngp is the code on entry and the number of points on return, so it has to be set again
        // for each rule.
        int ngp = code, iflag = 0;
        TRIANGLE_RULE_TABLE(ngp, L1, L2, W, iflag);
        EXPECT_EQ(iflag, 0);
        ASSERT_EQ(ngp, counts[code - 1]);
        for (int p = 0; p <= degree[code - 1]; ++p)
            for (int q = 0; p + q <= degree[code - 1]; ++q) {
                double s = 0;
                // Only the first ngp of the seven slots belong to the rule; the rest must stay out
                // of the sum.
                for (std::size_t i = 0; i < static_cast<std::size_t>(ngp); ++i)
                    s += W[i] * std::pow(L1[i], p) * std::pow(L2[i], q);
                EXPECT_NEAR(s, exact(p, q), 2e-7) << "L1^" << p << " L2^" << q;
            }
    }
    // Code 10: seven points, no weights.
    Floats L1(7), L2(7), W(7, -1.0f);
    int ngp = 10, iflag = 0;
    TRIANGLE_RULE_TABLE(ngp, L1, L2, W, iflag);
    EXPECT_EQ(ngp, 7);
    EXPECT_EQ(W, Floats(7, -1.0f));
    EXPECT_FLOAT_EQ(L1[0], 0.28867513f);
    // Outside 1 to 10: flag 2, rule 1's point and weight, NGP kept.
    for (const int bad : {0, 11, -4}) {
        ngp = bad;
        iflag = 0;
        // On the first pass W still holds the -1 left over from code 10, so the 0.5 expected below
        // can only come from this call.
        TRIANGLE_RULE_TABLE(ngp, L1, L2, W, iflag);
        EXPECT_EQ(iflag, 2);
        EXPECT_EQ(ngp, bad);
        EXPECT_FLOAT_EQ(L1[0], 1.0f / 3.0f);
        EXPECT_FLOAT_EQ(W[0], 0.5f);
    }
}
