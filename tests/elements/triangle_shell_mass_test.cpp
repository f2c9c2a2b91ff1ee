// Mass of the flat shell triangle: the stated cases, the membrane routines against exact
// integrals, the bending rule and polynomial, and the reports.
#include "elements/triangle_shell_mass.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "flat_shell_fixtures.hpp"

using namespace tuvel;
using namespace flat_shell_test;
using runtime_test::UnitOnFile;

namespace {

constexpr int kIW = 17;
using Lines = std::vector<std::string>;

// Runs FTRS35 on a triangle with node 1 at the origin and node 2 on the x axis, as element 25. The
// -7 filling of the 18 x 18 matrix and the starting status of 99 make an entry or status the
// routine fails to write show up in the checks.
int ftrs35(Floats& EM, float xl2, float xl3, float yl3, int iop, int lump, float th = 1.0f, float rho = 1.0f,
           int ipsw = -1) {
    EM.assign(324, -7.0f);
    int ierr = 99;
    FTRS35(EM, xl2, xl3, yl3, th, iop, 25, rho, lump, kIW, ipsw, ierr);
    return ierr;
}

double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

}  // namespace

TEST(TriangleShellMass, RightTriangleConsistentAndLumped) {
    Floats EM;
    ASSERT_EQ(ftrs35(EM, 1, 0, 1, 0, 0), 0);
    // Area 1/2 with unit thickness and density gives mass 0.5; the consistent diagonal is a sixth
    // of it, 1/12.
    for (int k : {1, 2, 7, 8, 13, 14}) EXPECT_NEAR(at(EM, 18, k, k), 1.0f / 12, 1e-7) << k;
    double uu = 0;
    for (int i : {1, 7, 13})
        for (int j : {1, 7, 13}) uu += at(EM, 18, i, j);
    // The nine u-u entries together are the quadratic form of a unit rigid translation, so they
    // must add up to the whole mass.
    EXPECT_NEAR(uu, 0.5, 1e-6);

    ASSERT_EQ(ftrs35(EM, 1, 0, 1, 0, 1), 0);
    // Rows 3, 9 and 15 are the w deflections of the three nodes; lumping must keep their total
    // mass.
    EXPECT_NEAR(at(EM, 18, 3, 3) + at(EM, 18, 9, 9) + at(EM, 18, 15, 15), 0.5, 1e-6);
    for (int k : {6, 12, 18}) EXPECT_EQ(at(EM, 18, k, k), 0.0f);
    for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j)
            if (i != j) {
                EXPECT_EQ(at(EM, 18, i, j), 0.0f);
            }

    // The drilling membrane keeps its unscaled drilling sums.
    ASSERT_EQ(ftrs35(EM, 1, 0, 1, 3000, 1), 0);
    // The 9 x 9 membrane matrix is computed directly for the same triangle as a reference. It has
    // three freedoms per node where the shell has six, so its rows 3, 6 and 9 match shell rows 6,
    // 12 and 18.
    Floats EMM(81);
    int ierr = 42;
    DFTA35(EMM, Floats{0, 1, 0}, Floats{0, 0, 1}, 1, 1, 1, 3000, 25, kIW, -1, ierr);
    EXPECT_EQ(ierr, 42);  // not touched
    EXPECT_EQ(at(EM, 18, 6, 6), at(EMM, 9, 3, 3));
    EXPECT_EQ(at(EM, 18, 12, 12), at(EMM, 9, 6, 6));
    EXPECT_EQ(at(EM, 18, 18, 18), at(EMM, 9, 9, 9));
    EXPECT_NE(at(EMM, 9, 3, 3), 0.0f);
    EXPECT_NEAR(at(EM, 18, 1, 1) + at(EM, 18, 7, 7) + at(EM, 18, 13, 13), 0.5, 1e-6);
}

TEST(TriangleShellMass, ClockwiseNodesFail) {
    struct Case {
        int iop, status;
        Lines lines;
    };
    // Both cases put node 3 at y = -1, which turns the node order clockwise. The status tells
    // which membrane was asked for: -1 for IOP 0, -2 for IOP 3000.
    const Case cases[] = {
        {0, -1, {"", " *** ERROR FROM SUBROUTINE FTRS35 ***", "     ERROR FLAG =  -1  ELEMENT ID =     25"}},
        {3000, -2, {"", " *** ERROR FROM SUBROUTINE FTRS35 ***", "     ERROR FLAG =  -2  ELEMENT ID =     25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("IOP " + std::to_string(c.iop));
        Floats EM;
        {
            // A print switch of -1 silences the message but not the failure: the status is still
            // set and the matrix still comes back zeroed.
            UnitOnFile iw(kIW);
            EXPECT_EQ(ftrs35(EM, 1, 0, -1, c.iop, 0, 1, 1, -1), c.status);
            EXPECT_EQ(iw.lines(), Lines{});
        }
        EXPECT_EQ(EM, Floats(324, 0.0f));
        UnitOnFile iw(kIW);
        EXPECT_EQ(ftrs35(EM, 1, 0, -1, c.iop, 0, 1, 1, 0), c.status);
        Lines lines = iw.lines();
        if (c.iop == 0) {  // the constant-strain membrane's own block comes first
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], " *** ERROR RETURN FROM CSTA35");
            EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
            // Keeps just the last three lines, FTRS35's own block, so the length of the membrane's
            // dump does not matter. The size check above keeps end() - 3 inside the vector.
            lines.erase(lines.begin(), lines.end() - 3);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TriangleShellMass, ConstantStrainMembraneIsTheExactIntegral) {
    for (const Shape& s : triangles()) {
        SCOPED_TRACE(s.name);
        Floats EM(36, -7.0f);
        int ierr = 99;
        CSTA35(EM, s.X, s.Y, kT, kRho, 0, kIW, -1, ierr);
        ASSERT_EQ(ierr, 0);
        const double m = kRho * kT * moments(s).A;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                // Indices of different parity pair a u with a v and have no coupling. Otherwise
                // the exact integral gives m / 6 on the diagonal and m / 12 between two nodes.
                const double want = (i - j) % 2 ? 0.0 : m * (i == j ? 2 : 1) / 12;
                EXPECT_NEAR(at(EM, 6, i, j), want, 1e-6 * m) << i << "," << j;
            }
        CSTA35(EM, s.X, s.Y, kT, kRho, 1, kIW, -1, ierr);
        // Lumping puts a third of the mass at each node and leaves no coupling between nodes.
        EXPECT_NEAR(at(EM, 6, 1, 1), m / 3, 1e-6 * m);
        EXPECT_EQ(at(EM, 6, 1, 3), 0.0f);
    }
    // No area: the failure block with the full dumps at print switch 0.
    Floats EM(36, -7.0f);
    int ierr = 99;
    UnitOnFile iw(kIW);
    // The three points lie on the x axis, so the area is zero.
    CSTA35(EM, Floats{0, 1, 2}, Floats{0, 0, 0}, 1, 1, 0, kIW, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(EM, Floats(36, 0.0f));
    const Lines lines = iw.lines();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 12),
              (Lines{"", " *** ERROR RETURN FROM CSTA35", "     ERROR FLAG =  -1", "     WITH INPUT PARAMETERS:",
                     "     X-COORD= 0.0000E+00 0.1000E+01 0.2000E+01", "     Y-COORD= 0.0000E+00 0.0000E+00 0.0000E+00",
                     "     TH     = 0.1000E+01", "     RHO    = 0.1000E+01", "     LUMP   =      0", "",
                     " LEAVING SUBROUTINE CSTA35", "     WITH OUTPUT PARAMETERS:"}));
    EXPECT_EQ(lines[lines.size() - 2], "     IERR   =     -1");
}

TEST(TriangleShellMass, BendingRuleAndPolynomial) {
    // The seven-point table integrates exactly to degree 5: ∫ L1^a L2^b dA = a! b! / (a + b + 2)!
    // over the unit triangle of area 1/2.
    double weights = 0;
    for (const auto& [w, l1, l2] : FTRS35_BENDING_RULE) weights += w;
    // The weights add up to the area 1/2 rather than to 1, so the sums below need no further area
    // factor.
    EXPECT_NEAR(weights, 0.5, 1e-7);
    for (int a = 0; a <= 5; ++a)
        for (int b = 0; a + b <= 5; ++b) {
            double sum = 0;
            for (const auto& [w, l1, l2] : FTRS35_BENDING_RULE) sum += w * std::pow(l1, a) * std::pow(l2, b);
            // For a = b = 1 the exact value is 1 · 1 / 4! = 1/24; for a = b = 0 it is 1 / 2! =
            // 1/2, the area.
            EXPECT_NEAR(sum, factorial(a) * factorial(b) / factorial(a + b + 2), 1e-7) << a << " " << b;
        }
    Floats ANP(9, 5.0f);
    int ierr = 99;
    TRPS30(1.0f, 0.0f, ANP, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ANP, (Floats{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    TRPS30(0.5f, 0.5f, ANP, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    // At the middle of the side where L3 = 0, terms with L3 vanish and so do those with L1 - L2,
    // which leaves L1, L2 and L1 L2 = 0.25.
    EXPECT_EQ(ANP, (Floats{0.5f, 0.5f, 0, 0.25f, 0, 0, 0, 0, 0}));
    TRPS30(0.2f, 0.3f, ANP, 1, kIW, -1, ierr);
    // L3 = 1 - 0.2 - 0.3 = 0.5, so the expected value is 0.5 · 0.2 · (-0.3) = -0.03.
    EXPECT_NEAR(ANP[8], 0.5f * 0.2f * (0.2f - 0.5f), 1e-7);  // L3 L1 (L1 - L3)
    {
        UnitOnFile iw(kIW);
        // L1 + L2 = 1.1 would make L3 = -0.1, a point outside the triangle. The values left by the
        // previous call must be cleared too.
        TRPS30(0.6f, 0.5f, ANP, 33, kIW, 0, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(ANP, Floats(9, 0.0f));
        EXPECT_EQ(iw.lines(), (Lines{"*** ERROR RETURN FROM TRPS30 ***", "    ERROR FLAG =    -1", "    ELEMENT ID =    33"}));
    }
}

TEST(TriangleShellMass, LinearDeflectionsOfBothTypes) {
    for (int iop : {0, 3000})
        for (const Shape& s : triangles()) {
            SCOPED_TRACE(s.name + " IOP " + std::to_string(iop));
            Floats EM;
            // Just three coordinates are passed, so the fixture triangles must have node 1 at the
            // origin and node 2 on the x axis for the moments to describe the same element.
            ASSERT_EQ(ftrs35(EM, s.X[1], s.X[2], s.Y[2], iop, 0, kT, kRho), 0);
            const Moments m = moments(s);
            // w = x with ry = -1, and w = 1 + x + y.
            std::vector<double> dx(18, 0.0), d1(18, 0.0);
            for (std::size_t k = 0; k < 3; ++k) {
                // Each node holds six freedoms, and offsets 2, 3 and 4 are w, rx and ry. The
                // rotations follow rx = dw/dy and ry = -dw/dx; a wrong sign here would describe a
                // bent plate instead of a plane.
                dx[6 * k + 2] = s.X[k];
                dx[6 * k + 4] = -1;
                d1[6 * k + 2] = 1 + s.X[k] + s.Y[k];
                d1[6 * k + 3] = 1;
                d1[6 * k + 4] = -1;
            }
            // For a deflection that the element represents exactly, the quadratic form equals rho
            // t ∫w² dA, which for w = x is rho t times Ixx.
            EXPECT_NEAR(quadratic(EM, 18, dx), kRho * kT * m.Ixx, 1e-4 * kRho * kT * m.Ixx);
            // ∫(1 + x + y)²
            const double want = m.A + m.Ixx + m.Iyy + 2 * m.Sx + 2 * m.Sy + 2 * m.Ixy;
            EXPECT_NEAR(quadratic(EM, 18, d1), kRho * kT * want, 1e-4 * kRho * kT * want);
        }
}

TEST(TriangleShellMass, DrillingVariants) {
    const Floats X = {0, 2, -0.5f}, Y = {0, 0, 1};
    const float L1 = 0.2f, L2 = 0.3f, L3 = 0.5f;
    Floats N(18);
    // The shared buffer N is overwritten by each call, but the lambda returns a copy, so the four
    // variants below stay independent.
    const auto shape = [&](int ivar) {
        DRILLING_TRIANGLE_SHAPE_FUNCTIONS(N, X, Y, L1, L2, L3, ivar);
        return N;
    };
    const Floats full = shape(0), no_correction = shape(1), quadratic_only = shape(2), linear = shape(3);
    // Translations: the plain area coordinates without the correction.
    for (const Floats* n : {&no_correction, &quadratic_only, &linear}) {
        EXPECT_FLOAT_EQ(at(*n, 2, 1, 1), L1);
        EXPECT_FLOAT_EQ(at(*n, 2, 2, 5), L2);
        EXPECT_EQ(at(*n, 2, 2, 1), 0.0f);
    }
    EXPECT_NE(at(full, 2, 1, 1), L1);
    // Variant 2: the quadratic drilling terms alone (v of node 1: L1 L2 / 2 a3 - L1 L3 / 2 a2).
    const float a2 = X[0] - X[2], a3 = X[1] - X[0];
    // Here a2 = 0.5 and a3 = 2, so the expected value is 0.06 - 0.025 = 0.035.
    EXPECT_FLOAT_EQ(at(quadratic_only, 2, 2, 3), L1 * L2 / 2 * a3 - L1 * L3 / 2 * a2);
    EXPECT_NE(at(no_correction, 2, 2, 3), at(quadratic_only, 2, 2, 3));
    // Columns 3, 6 and 9 are the drilling rotations; the linear variant gives them no
    // displacement.
    for (int r = 1; r <= 2; ++r)
        for (int c : {3, 6, 9}) EXPECT_EQ(at(linear, 2, r, c), 0.0f);

    // Through the shell: 3003 is the constant-strain membrane inside the 9 x 9 matrix.
    Floats cst, drill;
    ASSERT_EQ(ftrs35(cst, 2, -0.5f, 1, 0, 0, kT, kRho), 0);
    ASSERT_EQ(ftrs35(drill, 2, -0.5f, 1, 3003, 0, kT, kRho), 0);
    // The tolerance is scaled by a translational diagonal entry because many of the compared
    // entries are zero and have no relative error.
    for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j) EXPECT_NEAR(at(drill, 18, i, j), at(cst, 18, i, j), 1e-5 * at(cst, 18, 1, 1));
    for (int iop : {3001, 3002}) {
        Floats em;
        ASSERT_EQ(ftrs35(em, 2, -0.5f, 1, iop, 0, kT, kRho), 0);
        // With 3001 and 3002 the rotation terms stay in the shape functions, so the drilling
        // diagonal must carry mass, unlike with 3003.
        EXPECT_NE(at(em, 18, 6, 6), 0.0f);
        EXPECT_NE(em, drill);
    }
}

TEST(TriangleShellMass, TracesAndCoefficientFailure) {
    const std::string dashes = " " + std::string(100, '-');
    {
        UnitOnFile iw(kIW);
        Floats EM;
        ASSERT_EQ(ftrs35(EM, 1, 0, 1, 0, 0, 1, 1, 1), 0);
        // Switch 1 traces entry and exit alone; the parameter dump starts at switch 2.
        EXPECT_EQ(iw.lines(), (Lines{"", dashes, " ENTERING SUBROUTINE FTRS35", "", " LEAVING SUBROUTINE FTRS35"}));
    }
    {
        UnitOnFile iw(kIW);
        Floats EM;
        ASSERT_EQ(ftrs35(EM, 1, 0, 1, 0, 0, 1, 1, 2), 0);
        const Lines lines = iw.lines();
        ASSERT_GE(lines.size(), 12u);
        // Skips the blank, the dashes and the entry line. IERR = 99 is the helper's starting
        // value, which shows that the dump is written before the status is set. XL2 and XL3 print
        // without a gap.
        EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 12),
                  (Lines{"     WITH INPUT PARAMETERS:", "     XL2, XL3 = 0.1000E+010.0000E+00",
                         "          YL3 = 0.1000E+01", "           TH = 0.1000E+01", "          RHO = 0.1000E+01",
                         "         LUMP =   0", "          IWR =  17", "         IPSW =   2", "         IERR =  99"}));
    }
    UnitOnFile iw(kIW);
    Floats HC(27, 5.0f), HH(27, 5.0f);
    int ierr = 99;
    // CU2X = 0 is what makes the coefficients fail; print switch 0 is enough to get the error
    // block.
    TRPH30(0.0f, 1.0f, 1.0f, HC, HH, 0, kIW, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines lines = iw.lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8),
              (Lines{"", " *** ERROR RETURN FROM TRPH30", "     ERROR FLAG =  -1", "     WITH INPUT PARAMETERS:",
                     "     CU2X   =   0.0000000E+00", "     CU3X   =   0.1000000E+01", "     CU3Y   =   0.1000000E+01",
                     ""}));
    EXPECT_EQ(lines[8], " LEAVING SUBROUTINE TRPH30");
    EXPECT_EQ(lines.back(), "     IERR   =     -1");
}
