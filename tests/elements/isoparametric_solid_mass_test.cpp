// Quadratic solid masses (10-node tetrahedron, 15-node prism, 20-node hexahedron) against rho V on
// straight-edged shapes of known volume, the exactness of the tetrahedron rules, rotations, mirrored
// node orders, definiteness, the packed layout and the lumped diagonal, and the failure reports.
#include "elements/isoparametric_solid_mass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "print_unit_fixture.hpp"
#include "rotation_matrix.hpp"
#include "solid_elements.hpp"
#include "symmetric_eigen.hpp"

using namespace tuvel;
using namespace elements_test;

namespace {

using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so iw_ starts every test without lines
// from another one.
class IsoparametricSolidMass : public OnPrintUnit {};

enum class Kind { Tet, Prism, Hex };
int node_count(Kind k) { return k == Kind::Tet ? 10 : k == Kind::Prism ? 15 : 20; }

// 99 is a status that no test expects, so a routine that never sets IERR cannot pass as a success.
struct Result {
    Floats P, D;
    int IERR = 99;
};
// One call with the counts {INT} or {INTXI, INTET, INTZE}; outputs prefilled with 9.
Result run(Kind kind, const Nodes& e, std::array<int, 3> counts, int lump, int ipsw = -1, float ro = kRho,
           int iel = 5) {
    // P holds one 3 x 3 block per node pair of the upper triangle: 9 * 10 * 11 / 2 = 495 values
    // for the tetrahedron, 1080 for the prism and 1890 for the hexahedron. D has three values per
    // node. The 9s expose entries that a routine leaves untouched.
    const int n = node_count(kind);
    Result r{Floats(static_cast<std::size_t>(9 * n * (n + 1) / 2), 9.0f), Floats(static_cast<std::size_t>(3 * n), 9.0f)};
    const int IW = OnPrintUnit::kIW;
    // The tetrahedron and the prism read counts[0] only; the hexahedron alone uses all three.
    if (kind == Kind::Tet) ITET35(r.P, r.D, e.X, e.Y, e.Z, ro, counts[0], lump, iel, IW, ipsw, r.IERR);
    if (kind == Kind::Prism) IPRI35(r.P, r.D, e.X, e.Y, e.Z, ro, counts[0], lump, iel, IW, ipsw, r.IERR);
    if (kind == Kind::Hex)
        IHEX35(r.P, r.D, e.X, e.Y, e.Z, ro, counts[0], counts[1], counts[2], lump, iel, IW, ipsw, r.IERR);
    return r;
}

// The scalar masses m_JK from the packed blocks, checking that each block is m_JK times I.
std::vector<double> scalar_matrix(const Floats& P, int n) {
    std::vector<double> m(static_cast<std::size_t>(n * n));
    std::size_t b = 0;
    for (int J = 0; J < n; ++J)
        for (int K = J; K < n; ++K, b += 9) {
            // In a block of nine values, positions 0, 4 and 8 form the diagonal, which is what v %
            // 4 == 0 selects. The other six must be exactly zero.
            for (std::size_t v = 0; v < 9; ++v) {
                if (v % 4 == 0) {
                    EXPECT_EQ(P[b + v], P[b]);
                } else {
                    EXPECT_EQ(P[b + v], 0.0f);
                }
            }
            // The packed upper triangle is mirrored into a full matrix, so total() counts each
            // pair J, K twice, as a sum over all entries requires.
            m[static_cast<std::size_t>(J + n * K)] = m[static_cast<std::size_t>(K + n * J)] = P[b];
        }
    return m;
}
// The shape functions add up to 1 at every point, so the sum over all entries is the mass of the
// element.
double total(const std::vector<double>& m) {
    double s = 0;
    for (double v : m) s += v;
    return s;
}
double lumped_total(const Floats& D, int direction) {
    double s = 0;
    // D runs x, y, z node by node; starting at direction 0, 1 or 2 and stepping by 3 picks one
    // direction over all nodes.
    for (std::size_t k = static_cast<std::size_t>(direction); k < D.size(); k += 3) s += D[k];
    return s;
}

struct Element {
    std::string name;
    Kind kind;
    Nodes nodes;
    double volume;
};
// The order matters to the tests that index this list: each element is followed at once by its
// mirrored form, with tetrahedra at 0 to 3, prisms at 4 to 7 and hexahedra at 8 to 11.
std::vector<Element> elements() {
    const double s = std::sqrt(8.0 / 9), t = std::sqrt(2.0 / 9), u = std::sqrt(2.0 / 3);
    const std::array<Vec, 4> regular = {Vec{s, 0, -1.0 / 3}, {-t, u, -1.0 / 3}, {-t, -u, -1.0 / 3}, {0, 0, 1}};
    // The corners lie on the unit sphere. The squared edge from the first to the last is 8/9 +
    // 16/9 = 8/3, and the volume comes to about 0.5132.
    const double regular_volume = 8 * std::sqrt(3.0) / 27;  // edge sqrt(8/3): a^3 / (6 sqrt 2)
    const std::array<Vec, 4> skew = {Vec{0.3, -0.2, 0.1}, {2.1, 0.4, -0.3}, {0.7, 1.9, 0.2}, {0.5, 0.8, 1.6}};
    // |(b - a) . ((c - a) x (d - a))| / 6 of the skew corners
    const double ax = 1.8, ay = 0.6, az = -0.4, bx = 0.4, by = 2.1, bz = 0.1, cx = 0.2, cy = 1.0, cz = 1.5;
    const double skew_volume =
        std::fabs(ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6;
    std::vector<Element> v;
    auto both = [&](const std::string& name, Kind kind, const Nodes& e, double volume) {
        // Mirroring keeps the size, so both entries carry the same positive volume.
        v.push_back({name, kind, e, volume});
        v.push_back({name + " mirrored", kind, mirrored(e), volume});
    };
    both("regular tetrahedron", Kind::Tet, map_nodes(tet10_natural(), tetrahedron(regular)), regular_volume);
    both("skew tetrahedron", Kind::Tet, map_nodes(tet10_natural(), tetrahedron(skew)), skew_volume);
    for (const Shape& sh : {right_prism(), frustum_prism()})
        both(sh.name, Kind::Prism, map_nodes(prism15_natural(), sh.geometry), sh.volume);
    for (const Shape& sh : {side2_cube(), square_frustum()})
        both(sh.name, Kind::Hex, map_nodes(hex20_natural(), sh.geometry), sh.volume);
    return v;
}
// The last entry is the one with the highest counts, which the comparison of mirrored and rotated
// elements takes through back().
std::vector<std::array<int, 3>> legal_counts(Kind k) {
    if (k == Kind::Tet) return {{1, 0, 0}, {4, 0, 0}, {5, 0, 0}, {11, 0, 0}};
    if (k == Kind::Prism) return {{3, 0, 0}, {4, 0, 0}};
    std::vector<std::array<int, 3>> c;
    for (int a : {3, 4})
        for (int b : {3, 4})
            for (int d : {3, 4}) c.push_back({a, b, d});
    return c;
}

TEST(SolidRules, TetrahedronRulesAreExactToTheirDegree) {
    struct Point {
        double L1, L2, L3, w;
    };
    // The four-point values satisfy a + 3b = 1, so the fourth coordinate of each point, 1 - L1 -
    // L2 - L3, is again a or b. They carry seven digits, which limits the tolerance of the check
    // below.
    const double a = 0.5854102, b = 0.1381966, q = 0.25, h = 0.5, s = 1.0 / 6;
    struct Rule {
        int degree;
        std::vector<Point> p;
    };
    // The points and weights are written out here, so this test checks the tables themselves and
    // calls no mass routine. In each rule the weights add up to 1/6, the volume of the unit
    // tetrahedron: -2/15 + 4 * 0.075 = 1/6 for five points.
    const Rule rules[] = {
        {1, {{q, q, q, 1.0 / 6}}},
        {2, {{a, b, b, 1.0 / 24}, {b, a, b, 1.0 / 24}, {b, b, a, 1.0 / 24}, {b, b, b, 1.0 / 24}}},
        {3, {{q, q, q, -2.0 / 15}, {h, s, s, 0.075}, {s, h, s, 0.075}, {s, s, h, 0.075}, {s, s, s, 0.075}}},
        {3,
         {{1, 0, 0, 1.0 / 360}, {0, 1, 0, 1.0 / 360}, {0, 0, 1, 1.0 / 360}, {0, 0, 0, 1.0 / 360}, {h, 0, 0, 1.0 / 90},
          {0, h, 0, 1.0 / 90}, {0, 0, h, 1.0 / 90}, {0, h, h, 1.0 / 90}, {h, 0, h, 1.0 / 90}, {h, h, 0, 1.0 / 90},
          {q, q, q, 4.0 / 45}}}};
    for (const Rule& r : rules)
        for (int i = 0; i <= r.degree; ++i)
            for (int j = 0; i + j <= r.degree; ++j)
                for (int k = 0; i + j + k <= r.degree; ++k) {
                    double sum = 0;
                    // std::pow(0, 0) is 1, so points with a zero coordinate still count towards
                    // the constant and the lower terms.
                    for (const Point& p : r.p) sum += p.w * std::pow(p.L1, i) * std::pow(p.L2, j) * std::pow(p.L3, k);
                    // The exact integral is i! j! k! / (i + j + k + 3)!. For L1² this is 2/120 =
                    // 1/60, and the four-point rule gives (a² + 3b²) / 24 = 0.4 / 24, the same
                    // value.
                    EXPECT_NEAR(sum, factorial(i) * factorial(j) * factorial(k) / factorial(i + j + k + 3), 1e-7)
                        << r.p.size() << " points, " << i << j << k;
                }
}

TEST_F(IsoparametricSolidMass, ElementMassIsRhoTimesVolume) {
    for (const Element& e : elements())
        for (const auto& counts : legal_counts(e.kind)) {
            SCOPED_TRACE(e.name + " " + std::to_string(counts[0]) + std::to_string(counts[1]) +
                         std::to_string(counts[2]));
            const int n = node_count(e.kind);
            const double mass = kRho * e.volume;
            const Result c = run(e.kind, e.nodes, counts, 0);
            ASSERT_EQ(c.IERR, 0);
            EXPECT_NEAR(total(scalar_matrix(c.P, n)), mass, 1e-4 * mass);
            // The form that was not asked for must come back as zeros, not as the prefilled 9s: D
            // here, and P in the lumped run.
            EXPECT_EQ(c.D, Floats(c.D.size(), 0.0f));
            const Result l = run(e.kind, e.nodes, counts, 1);
            ASSERT_EQ(l.IERR, 0);
            // Each direction carries the full mass by itself; it is not shared among the three.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(lumped_total(l.D, k), mass, 1e-4 * mass);
            EXPECT_EQ(l.P, Floats(l.P.size(), 0.0f));
            for (std::size_t J = 0; J < l.D.size(); J += 3) {
                EXPECT_GT(l.D[J], 0.0f);
                EXPECT_EQ(l.D[J + 1], l.D[J]);
                EXPECT_EQ(l.D[J + 2], l.D[J]);
            }
        }
}

TEST_F(IsoparametricSolidMass, MirroredAndRotatedElementsGiveTheSameMatrix) {
    const auto Q = rotation_matrix({0.3, 1, -0.8}, 1.1);
    const std::vector<Element> all = elements();
    // The step of 2 visits the original elements, and k + 1 is the mirrored partner of each.
    for (std::size_t k = 0; k < all.size(); k += 2) {
        const Element& e = all[k];
        SCOPED_TRACE(e.name);
        const auto counts = legal_counts(e.kind).back();
        const Result a = run(e.kind, e.nodes, counts, 0);
        const Result m = run(e.kind, all[k + 1].nodes, counts, 0);
        // Each block is a scalar times the identity, so turning the element leaves the matrix
        // unchanged and P can be compared entry by entry without transforming it back.
        const Result r = run(e.kind, rotated(e.nodes, Q), counts, 0);
        const float big = *std::max_element(a.P.begin(), a.P.end());
        for (std::size_t v = 0; v < a.P.size(); ++v) {
            ASSERT_NEAR(m.P[v], a.P[v], 1e-5 * big) << v;
            ASSERT_NEAR(r.P[v], a.P[v], 1e-5 * big) << v;
        }
    }
}

TEST_F(IsoparametricSolidMass, ConsistentMatricesArePositiveSemiDefiniteExceptTheFivePointRule) {
    for (const Element& e : elements())
        for (const auto& counts : legal_counts(e.kind)) {
            if (e.kind == Kind::Tet && counts[0] == 5) continue;  // negative centroid weight: indefinite
            SCOPED_TRACE(e.name + " " + std::to_string(counts[0]));
            const int n = node_count(e.kind);
            const auto ev = symmetric_eigenvalues(scalar_matrix(run(e.kind, e.nodes, counts, 0).P, n), n);
            // A zero eigenvalue is expected for some rules: the one-point matrix is a single
            // product N N^T of rank 1, so nine of its ten eigenvalues vanish and may round to just
            // below zero.
            EXPECT_GT(ev.front(), -1e-6 * ev.back());
        }
}

TEST_F(IsoparametricSolidMass, Tet10OnePointRuleLumpsAndPacks) {
    const Nodes e = map_nodes(tet10_natural(), tetrahedron({Vec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    const float V = 6.0f;  // RO 36 on volume 1/6: element mass 6
    const Result l = run(Kind::Tet, e, {1, 0, 0}, 1, -1, 36.0f);
    ASSERT_EQ(l.IERR, 0);
    for (int J = 1; J <= 10; ++J) {
        // In this numbering the corners are nodes 1, 3, 5 and 10. At the centroid a corner
        // function is 0.25 * (2 * 0.25 - 1) = -1/8 and a midside function is 4 * 0.25 * 0.25 =
        // 1/4.
        const bool corner = J == 1 || J == 3 || J == 5 || J == 10;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(l.D[static_cast<std::size_t>(3 * (J - 1) + k)], V * (corner ? 1.0 / 28 : 1.0 / 7), 1e-5);
    }
    // Only 1 selects the lumped form; 2 and -1 must give the consistent matrix just as 0 does.
    for (int lump : {0, 2, -1}) {
        const Result c = run(Kind::Tet, e, {1, 0, 0}, lump, -1, 36.0f);
        ASSERT_EQ(c.P.size(), 495u);
        EXPECT_EQ(c.D, Floats(30, 0.0f));
        // Blocks in row order of the upper triangle; m_JK = V N_J N_K at the centroid.
        struct Block {
            int index;  // 1-based position among the 55 blocks
            float value;
        };
        // Row 1 fills blocks 1 to 10, so block 11 is the pair (2, 2) and block 12 the pair (2, 3).
        // Two corners give V/64, two midsides V/16, and a mixed pair is negative because the
        // corner function is -1/8.
        for (const Block& b : {Block{1, V / 64}, {2, -V / 32}, {10, V / 64}, {11, V / 16}, {12, -V / 32},
                               {55, V / 64}}) {
            // Block 11 starts at 9 * 10 = 90; offsets 4 and 8 are its other two diagonal entries.
            const auto at = static_cast<std::size_t>(9 * (b.index - 1));
            EXPECT_NEAR(c.P[at], b.value, 1e-6) << b.index;
            EXPECT_EQ(c.P[at + 4], c.P[at]);
            EXPECT_EQ(c.P[at + 8], c.P[at]);
        }
    }
}

TEST_F(IsoparametricSolidMass, IllegalCountsGiveMinusTwoAndZeroOutputs) {
    struct Case {
        Kind kind;
        std::array<int, 3> counts;
        const char* name;
    };
    const Element all[] = {elements()[0], elements()[4], elements()[8]};
    // The hexahedron cases put the illegal count in each of the three directions once, so every
    // argument is checked separately.
    const Case cases[] = {{Kind::Tet, {2, 0, 0}, "ITET35"},   {Kind::Tet, {0, 0, 0}, "ITET35"},
                          {Kind::Tet, {12, 0, 0}, "ITET35"},  {Kind::Prism, {2, 0, 0}, "IPRI35"},
                          {Kind::Prism, {0, 0, 0}, "IPRI35"}, {Kind::Prism, {12, 0, 0}, "IPRI35"},
                          {Kind::Hex, {2, 3, 3}, "IHEX35"},   {Kind::Hex, {3, 0, 3}, "IHEX35"},
                          {Kind::Hex, {3, 3, 12}, "IHEX35"}};
    Lines expected;
    for (const Case& c : cases) {
        const Nodes& e = all[c.kind == Kind::Tet ? 0 : c.kind == Kind::Prism ? 1 : 2].nodes;
        for (int lump : {0, 1}) {
            // Only the run with lump 0 prints, at switch 0; the lumped one is silent at -1. Each
            // case therefore adds one report of five lines.
            const Result r = run(c.kind, e, c.counts, lump, lump == 0 ? 0 : -1);
            EXPECT_EQ(r.IERR, -2) << c.name << " " << c.counts[0];
            EXPECT_EQ(r.P, Floats(r.P.size(), 0.0f));
            EXPECT_EQ(r.D, Floats(r.D.size(), 0.0f));
        }
        for (const char* l : {"", "", ""}) expected.push_back(l);
        expected.push_back(std::string(" *** ERROR RETURN FROM ") + c.name + " ***");
        expected.push_back(std::string(" LEAVING ") + c.name + " FOR ELEMENT     5");
    }
    // iw_ collects the reports of all nine cases, so the 45 lines are compared in one go and their
    // order is part of the check.
    EXPECT_EQ(iw_.lines(), expected);
}

TEST_F(IsoparametricSolidMass, FlatHex20FailsThroughJaci31) {
    Nodes flat = map_nodes(hex20_natural(), side2_cube().geometry);
    // With every z at zero the element has no thickness, so the Jacobian determinant vanishes at
    // the integration points.
    for (float& z : flat.Z) z = 0.0f;
    EXPECT_EQ(run(Kind::Hex, flat, {3, 3, 3}, 0).IERR, -1);
    EXPECT_EQ(iw_.lines(), Lines{});
    // The first run was silent, so the unit is opened on a new file and the failure repeated with
    // print switch 0 and element number 77.
    runtime_test::UnitOnFile again(kIW);
    EXPECT_EQ(run(Kind::Hex, flat, {3, 3, 3}, 0, 0, 1.0f, 77).IERR, -1);
    const Lines lines = again.lines();
    // The block compared at the end takes the last 11 lines, so there must be at least that many
    // before the iterator moves back.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "*ENTERING*JACI31  FOR ELEMENT    77 :");
    EXPECT_EQ(Lines(lines.end() - 11, lines.end()),
              (Lines{" *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO", "     ERROR FLAG= -1",
                     "     ELEMENT    77   IN ERROR", "", "     THE DETERMINANT HAS THE VALUE (DETJ):   0.000E+00",
                     "*LEAVING*JACI31* FOR ELEMENT:   77", "", "", "", " *** ERROR RETURN FROM IHEX35 ***",
                     " LEAVING IHEX35 FOR ELEMENT    77"}));
}

TEST_F(IsoparametricSolidMass, ShortArraysAreRejected) {
    const Nodes e = elements()[0].nodes;
    // One value short of the 495 that ten nodes need, while D has its proper length.
    Floats P(494, 9.0f), D(30, 9.0f);
    int IERR = 0;
    ITET35(P, D, e.X, e.Y, e.Z, 1.0f, 4, 0, 3, kIW, 0, IERR);
    EXPECT_EQ(IERR, -2);
    // The values that are present get cleared even though the call is refused, and D is cleared
    // along with them.
    EXPECT_EQ(P, Floats(494, 0.0f));
    EXPECT_EQ(D, Floats(30, 0.0f));
    EXPECT_EQ(iw_.lines(), (Lines{" *** ERROR: ITET35: PACKED_NODE_BLOCK_MASS needs 495 values, holds 494", "", "", "",
                                  " *** ERROR RETURN FROM ITET35 ***", " LEAVING ITET35 FOR ELEMENT     3"}));
}

TEST_F(IsoparametricSolidMass, EntryBlocksAtPrintSwitchTwo) {
    const std::vector<Element> all = elements();
    run(Kind::Tet, all[0].nodes, {4, 0, 0}, 0, 2, 2.5f, 12);
    const Lines tet = iw_.lines();
    ASSERT_GT(tet.size(), 30u);
    EXPECT_EQ(Lines(tet.begin(), tet.begin() + 7),
              (Lines{"", "", "", " ENTERING ITET35 FOR ELEMENT    12 :", "", "", "     NODAL POINT COORDINATES:"}));
    EXPECT_EQ(tet[8], "                     1           9.428E-01  0.000E+00 -3.333E-01");
    // The ten node lines occupy 8 to 17, so the parameter block starts at 18. Changing the number
    // of nodes would move these positions.
    EXPECT_EQ(Lines(tet.begin() + 18, tet.begin() + 27),
              (Lines{"", "     SPECIFIC MASS (RO)=   2.50000E+00", "",
                     "     NUMBER OF INTEGRATION POINTS IN THE TETRAHEDRON (INT)=  4, LEGAL VALUES 1, 4, 5 AND 11", "",
                     "     THE LUMP SWITCH IS:   0", "",
                     "     ELEMENT NUMBER (IEL)=  12   WRITE UNIT (IW)=  17   PRINT SWITCH (IPSW)=   2", ""}));
    EXPECT_EQ(tet[27], "     ELEMENT MASS MATRIX FOR ELEMENT NO:   12");
    EXPECT_EQ(tet.back(), " LEAVING ITET35 FOR ELEMENT    12");

    runtime_test::UnitOnFile prism(kIW);
    run(Kind::Prism, all[4].nodes, {3, 0, 0}, 1, 2, 1.0f, 7);
    const Lines p = prism.lines();
    // The lines are searched for by their text, because their position depends on the number of
    // node lines before them.
    const auto legal = std::find(p.begin(), p.end(), "     NUMBER OF INTEGRATION POINTS IN THE ZE-DIRECTION (INT)=  3, LEGAL");
    ASSERT_NE(legal, p.end());
    EXPECT_EQ(*(legal + 1), "     VALUES ARE 3 AND 4");
    EXPECT_NE(std::find(p.begin(), p.end(),
                        "     ELEMENT NUMSER (IEL)=   7   WRITE UNIT (IW)=  17   PRINT SWITCH (IPSW)=   2"),
              p.end());

    runtime_test::UnitOnFile hex(kIW);
    // The middle count differs from the other two, so a report that mixed up the ETA direction
    // with XI or ZETA would show.
    run(Kind::Hex, all[8].nodes, {3, 4, 3}, 0, 2, 1.0f, 8);
    const Lines x = hex.lines();
    EXPECT_EQ(x[8], "              1          -1.000E+00 -1.000E+00 -1.000E+00");
    const auto counts =
        std::find(x.begin(), x.end(), "     NUMBER OF INTEGRATION POINTS IN THE XI-DIRECTION (INTXI)=  3, IN THE");
    ASSERT_NE(counts, x.end());
    EXPECT_EQ(*(counts + 1), "     ETA-DIRECTION (INTET)=  4, IN THE ZETA-DIRECTION (INTZE)=  3. LEGAL");
    EXPECT_EQ(*(counts + 2), "     VALUES ARE 3 AND 4.");
}

}  // namespace
