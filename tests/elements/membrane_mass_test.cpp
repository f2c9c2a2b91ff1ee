// Membrane mass of the quadrilateral shell: the plain membrane with its incompatible modes, the
// drilling membrane of four triangles, and the bilinear thickness interpolation.
#include "elements/quad_membrane_mass.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "elements/flat_shell_support.hpp"
#include "flat_shell_fixtures.hpp"

using namespace tuvel;
using namespace flat_shell_test;
using runtime_test::UnitOnFile;

namespace {

// Checks the mass matrices of LQUA35 and DFQA35, and the interpolation of BILINEAR_INTERPOLATE,
// against masses worked out separately from the corner coordinates. The mass routines take a
// condensation matrix as input, so helpers first run the matching stiffness routine: LQUA31
// supplies A1 for LQUA35, and DFQA31 supplies GC for DFQA35. The main measure is the sum of matrix
// entries in one direction, which must equal density times thickness times area. Failure tests
// look at the return flag, at what is left in the output arrays, and at the records captured on
// unit 17.
constexpr int kIW = 17;
using Lines = std::vector<std::string>;

// Runs the stiffness routine just for its second output, an 8 x 4 matrix with one column per
// incompatible freedom; the stiffness itself is dropped. A failure here is reported by the EXPECT
// but does not stop the caller.
Floats condensation(const Shape& s) {
    Floats EK(64), A1(32);
    int ierr = 0;
    LQUA31(EK, A1, plane_stress(), s.X, s.Y, Floats(4, kT), 1, 2, 2, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    return A1;
}

// Counterpart for the drilling membrane: GC is 3 x 12 and ties the three freedoms of the centre
// point to the twelve at the corners. The variant code 1000 matches the one the tests pass to
// DFQA35.
Floats centre_condensation(const Shape& s) {
    Floats EK(144), GC(36);
    int ierr = 0;
    DFQA31(EK, GC, plane_stress(), s.X, s.Y, kT, 1000, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    return GC;
}

int lqua35(Floats& EKM, Floats& EMO, const Floats& A1, const Shape& s, const Floats& th, int lump, int ipsw = -1,
           int nint = 2) {
    // The value -7 marks entries the routine has not written, and the flag 99 shows whether it was
    // set. Both are renewed on each call, so results of an earlier call cannot pass for new ones.
    EKM.assign(64, -7.0f);
    EMO.assign(16, -7.0f);
    int ierr = 99;
    LQUA35(EKM, EMO, A1, s.X, s.Y, th, kRho, nint, lump, kIW, ipsw, ierr);
    return ierr;
}

// Sum of the entries (i, j) of an n x n matrix with i and j in the same direction d of period p.
double direction_sum(const Floats& M, int n, int p, int d) {
    // This is the quadratic form of a unit translation in direction d, which for a mass matrix is
    // the total mass. Indices are 1-based: n = 8, p = 2, d = 1 picks rows and columns 1, 3, 5 and
    // 7.
    double s = 0;
    for (int i = d; i <= n; i += p)
        for (int j = d; j <= n; j += p) s += at(M, n, i, j);
    return s;
}

// ρ ∫ t dA of the bilinear thickness field by a 3 x 3 Gauss rule (exact for it).
double bilinear_mass(const Shape& s, const Floats& th) {
    // Three-point rule on [-1, 1], exact to degree 5 in each direction. Thickness times Jacobian
    // determinant is at most quadratic in xi and in eta, so no integration error enters.
    const double g[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    double m = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double xi = g[i], et = g[j];
            const double N[4] = {(1 - xi) * (1 - et) / 4, (1 + xi) * (1 - et) / 4, (1 + xi) * (1 + et) / 4,
                                 (1 - xi) * (1 + et) / 4};
            // Derivatives of the shape functions by xi and by eta, for corners in the order
            // (-1,-1), (1,-1), (1,1), (-1,1).
            const double dxi[4] = {-(1 - et) / 4, (1 - et) / 4, (1 + et) / 4, -(1 + et) / 4};
            const double det[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            double xx = 0, xe = 0, yx = 0, ye = 0, t = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                xx += dxi[k] * s.X[k];
                xe += det[k] * s.X[k];
                yx += dxi[k] * s.Y[k];
                ye += det[k] * s.Y[k];
                t += N[k] * th[k];
            }
            // The bracket is the Jacobian determinant, positive for corners listed anticlockwise.
            // It turns the reference weights into area.
            m += w[i] * w[j] * (xx * ye - xe * yx) * t * kRho;
        }
    return m;
}

}  // namespace

TEST(QuadMembraneMass, ConsistentAndRowSumMassesOfEveryShape) {
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        const Floats A1 = condensation(s);
        const double mass = kRho * kT * moments(s).A;
        Floats EKM, EMO;
        // Lumping code 0 gives the consistent mass. The 8 x 8 matrix interleaves the two in-plane
        // directions, while EMO has one freedom per node and so uses period 1.
        ASSERT_EQ(lqua35(EKM, EMO, A1, s, Floats(4, kT), 0), 0);
        EXPECT_NEAR(direction_sum(EKM, 8, 2, 1), mass, 1e-5 * mass);
        EXPECT_NEAR(direction_sum(EKM, 8, 2, 2), mass, 1e-5 * mass);
        EXPECT_NEAR(direction_sum(EMO, 4, 1, 1), mass, 1e-5 * mass);

        ASSERT_EQ(lqua35(EKM, EMO, A1, s, Floats(4, kT), 1), 0);
        // With code 1 the mass sits on the diagonal. Odd entries of EKM, even entries of EKM and
        // the diagonal of EMO must each add up to the full mass.
        double u = 0, v = 0, o = 0;
        for (int k = 1; k <= 4; ++k) {
            u += at(EKM, 8, 2 * k - 1, 2 * k - 1);
            v += at(EKM, 8, 2 * k, 2 * k);
            o += at(EMO, 4, k, k);
        }
        for (double sum : {u, v, o}) EXPECT_NEAR(sum, mass, 1e-5 * mass);
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j)
                if (i != j) {
                    // Compared without tolerance: the -7 put there by the helper has to be
                    // replaced by a true zero.
                    EXPECT_EQ(at(EKM, 8, i, j), 0.0f);
                }
    }
}

// Code 2 gives the four nodes equal shares. It works with a zero A1, and it accepts a point count
// of 9, although the consistent mass rejects 5.
TEST(QuadMembraneMass, EqualLumping) {
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        Floats EKM, EMO;
        // Equal thicknesses: 4 DETJ0 is the area of every bilinear quadrilateral.
        ASSERT_EQ(lqua35(EKM, EMO, Floats(32, 0.0f), s, Floats(4, kT), 2, -1, 9), 0);
        const double mass = kRho * kT * moments(s).A;
        for (int k = 1; k <= 8; ++k) EXPECT_NEAR(at(EKM, 8, k, k), mass / 4, 1e-6 * mass) << k;
        for (int k = 1; k <= 4; ++k) EXPECT_NEAR(at(EMO, 4, k, k), mass / 4, 1e-6 * mass) << k;
        EXPECT_EQ(at(EKM, 8, 2, 1), 0.0f);
        // Unequal thicknesses: the terms sum to the mass only on a parallelogram.
        const Floats th = {0.01f, 0.02f, 0.04f, 0.03f};
        ASSERT_EQ(lqua35(EKM, EMO, Floats(32, 0.0f), s, th, 2), 0);
        // The four shares are equal, so four times the first is the total the routine distributes.
        const double sum = 4.0 * at(EMO, 4, 1, 1), truth = bilinear_mass(s, th);
        // On a parallelogram the determinant is constant, and the mean thickness, here 0.025,
        // gives the exact mass. On the other two shapes the determinant varies along with the
        // thickness, and their product does not average out.
        const bool parallel = s.name != "general quadrilateral" && s.name != "trapezoid";
        if (parallel) {
            EXPECT_NEAR(sum, truth, 1e-5 * truth);
        } else {
            // Asserts that the gap is real, over 0.1 percent. If the lumping were made exact on
            // these shapes, this line would fail.
            EXPECT_GT(std::fabs(sum - truth), 1e-3 * truth);
        }
    }
}

TEST(QuadMembraneMass, DiagonalRatioAndPointCount) {
    // The diagonals are (0,0)-(24,7), length 25, and (1,0)-(1,1), length 1. LQUA35 flags a ratio
    // of exactly 25, whereas LQUA31 accepts it.
    const Shape ratio{"ratio 25", {0, 1, 24, 1}, {0, 0, 7, 1}};
    Floats EKM, EMO;
    {
        UnitOnFile iw(kIW);
        EXPECT_EQ(lqua35(EKM, EMO, Floats(32, 0.0f), ratio, Floats(4, kT), 0, 0), -1);
        EXPECT_EQ(iw.lines(), Lines{});
        EXPECT_NE(EKM[0], -7.0f);  // computed all the same
    }
    const Shape square = quadrilaterals()[0];
    // The counts just outside the accepted range 2 to 4. This error stops the routine before it
    // writes any output, unlike the -1 above.
    for (int nint : {1, 5}) {
        UnitOnFile iw(kIW);
        EXPECT_EQ(lqua35(EKM, EMO, Floats(32, 0.0f), square, Floats(4, kT), 0, 0, nint), -2);
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM LQUA35 ***", "     ERROR FLAG = -2"}));
        EXPECT_EQ(EKM, Floats(64, -7.0f));
        EXPECT_EQ(EMO, Floats(16, -7.0f));
    }
    // Three and four points integrate the same consistent mass on a rectangle.
    Floats EKM2, EKM4;
    // The condensation depends on shape, material and thickness but not on the mass integration,
    // so one A1 serves both point counts.
    const Floats A1 = condensation(quadrilaterals()[1]);
    ASSERT_EQ(lqua35(EKM2, EMO, A1, quadrilaterals()[1], Floats(4, kT), 0, -1, 2), 0);
    ASSERT_EQ(lqua35(EKM4, EMO, A1, quadrilaterals()[1], Floats(4, kT), 0, -1, 4), 0);
    EXPECT_NEAR(direction_sum(EKM4, 8, 2, 1), direction_sum(EKM2, 8, 2, 1), 1e-5 * direction_sum(EKM2, 8, 2, 1));
}

TEST(QuadMembraneMass, TraceAtPrintSwitchTwo) {
    const Shape square = quadrilaterals()[0];
    Floats EKM, EMO;
    UnitOnFile iw(kIW);
    // Unit thickness on the unit square keeps the printed numbers short and free of rounding.
    ASSERT_EQ(lqua35(EKM, EMO, Floats(32, 0.0f), square, Floats(4, 1.0f), 2, 2), 0);
    const Lines lines = iw.lines();
    const Lines head = {"", " " + std::string(100, '-'), " ENTERING SUBROUTINE LQUA35", "     WITH INPUT PARAMETERS:",
                        "     X-COORD= 0.0000E+00 0.1000E+01 0.1000E+01 0.0000E+00",
                        "     Y-COORD= 0.0000E+00 0.0000E+00 0.1000E+01 0.1000E+01",
                        "     THICKN = 0.1000E+01 0.1000E+01 0.1000E+01 0.1000E+01", "     RHO    = 0.7850E+04",
                        "     INT    =      2", "     LUMP   =      2", "     A1-MATRIX : "};
    // The head and the closing record are pinned; the matrix values between them are not compared.
    ASSERT_GE(lines.size(), head.size() + 2);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE LQUA35");
}

TEST(DrillingMembraneMass, CentroidAndMassOfEveryShape) {
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        const Moments m = moments(s);
        const float area = quad_diagonal_area(s.X, s.Y);
        // The centroid routine takes the area as input, so the area must be computed first.
        float x5 = 0, y5 = 0;
        quad_area_centroid(s.X, s.Y, area, x5, y5);
        EXPECT_NEAR(area, m.A, 1e-6 * m.A);
        EXPECT_NEAR(x5, m.cx(), 1e-6);
        EXPECT_NEAR(y5, m.cy(), 1e-6);
        if (s.name == "general quadrilateral") {
            // Fixed numbers for one shape guard against an error shared by the routines and the
            // moments fixture.
            EXPECT_NEAR(m.A, 4.375, 1e-12);
            EXPECT_NEAR(x5, 1.5714286f, 1e-6);
            EXPECT_NEAR(y5, 0.8238095f, 1e-6);
        }
        Floats EKM(144, -7.0f);
        int ierr = 99;
        // The 0 after the density asks for the consistent mass and the 1000 is the variant code.
        // Nodes have three freedoms, so the sums below use period 3 and cover the two
        // translations.
        DFQA35(EKM, centre_condensation(s), s.X, s.Y, Floats(4, kT), kRho, 0, 1000, 1, kIW, -1, ierr);
        EXPECT_EQ(ierr, 0);
        const double mass = kRho * kT * m.A;
        EXPECT_NEAR(direction_sum(EKM, 12, 3, 1), mass, 1e-5 * mass);
        EXPECT_NEAR(direction_sum(EKM, 12, 3, 2), mass, 1e-5 * mass);
    }
}

TEST(DrillingMembraneMass, LumpedSquareIsSymmetricOverItsNodes) {
    const Shape square = quadrilaterals()[0];
    Floats EKM(144);
    int ierr = 0;
    DFQA35(EKM, centre_condensation(square), square.X, square.Y, Floats(4, kT), kRho, 1, 1000, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    // The unit square has area 1, so the area factor drops out.
    const double mass = kRho * kT;
    // The third direction, the rotation, is compared between nodes as well, though no absolute
    // value is asserted for it. Diagonal index 3k - 3 + d gives 4 for k = 2, d = 1.
    for (int d = 1; d <= 3; ++d)
        for (int k = 2; k <= 4; ++k)
            EXPECT_NEAR(at(EKM, 12, 3 * k - 3 + d, 3 * k - 3 + d), at(EKM, 12, d, d), 1e-5 * mass) << d << " " << k;
    // Each node carries a quarter of the translational mass.
    EXPECT_NEAR(at(EKM, 12, 1, 1), mass / 4, 1e-5 * mass);
    EXPECT_NEAR(at(EKM, 12, 2, 2), mass / 4, 1e-5 * mass);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            if (i != j) {
                EXPECT_EQ(at(EKM, 12, i, j), 0.0f);
            }
}

TEST(DrillingMembraneMass, SingularInterpolationSystem) {
    // A convex quadrilateral whose rows (1, x, y, xy) at the corners are linearly dependent.
    const Shape s{"singular", {0, 1, 2, 2}, {0, 0, 1, 3}};
    float F = -1;
    int ierr = 99;
    // Equal corner values are returned as they are, exactly and with flag 0, even though the
    // system cannot be solved.
    BILINEAR_INTERPOLATE(F, 1.3f, 0.9f, Floats(4, kT), s.X, s.Y, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(F, kT);
    Floats EKM(144, -7.0f);
    DFQA35(EKM, centre_condensation(s), s.X, s.Y, Floats(4, kT), kRho, 0, 1000, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    // The shoelace sum over the corners is 0 + 1 + 4 + 0 = 5, hence the area 2.5.
    EXPECT_NEAR(direction_sum(EKM, 12, 3, 1), kRho * kT * 2.5, 1e-5 * kRho * kT * 2.5);

    F = -1;
    // With unequal values the singular system matters: the flag is -1 and F keeps its old value.
    BILINEAR_INTERPOLATE(F, 1.3f, 0.9f, Floats{1, 2, 3, 4}, s.X, s.Y, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(F, -1.0f);
    // EKM still holds the mass computed above, so the zeros expected below show that DFQA35 clears
    // it on failure. LQUA35 differs: on its point-count error it leaves its outputs alone.
    DFQA35(EKM, centre_condensation(s), s.X, s.Y, Floats{1, 2, 3, 4}, kRho, 0, 1000, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(EKM, Floats(144, 0.0f));
    // Clockwise corners: no area to divide by.
    DFQA35(EKM, Floats(36, 0.0f), Floats{0, 0, 1, 1}, Floats{0, 1, 1, 0}, Floats(4, kT), kRho, 0, 1000, 1, kIW, -1, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(EKM, Floats(144, 0.0f));
}

TEST(DrillingMembraneMass, TraceAtPrintSwitchEight) {
    const Shape square = quadrilaterals()[0];
    Floats EKM(144);
    int ierr = 0;
    UnitOnFile iw(kIW);
    DFQA35(EKM, centre_condensation(square), square.X, square.Y, Floats(4, kT), kRho, 0, 1000, 1, kIW, 8, ierr);
    const Lines lines = iw.lines();
    const std::string rule = " " + std::string(100, '_');
    ASSERT_GE(lines.size(), 8u);
    // The records ahead of the PX values are compared in full.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
              (Lines{"", rule, "          ENTERING SUBROUTINE DFQA35", "          WITH INPUT PARAMETERS:",
                     "          X(1)...X(3)=   0.0000000E+00     0.1000000E+01     0.1000000E+01",
                     "          Y(1)...Y(3)=   0.0000000E+00     0.0000000E+00     0.1000000E+01",
                     "                  PX = "}));
    EXPECT_EQ(lines.back(), "          LEAVING SUBROUTINE DFQA35");
    // The four triangles' traces between (their level is 7 as well).
    EXPECT_EQ(lines[9], "          ENTERING SUBROUTINE DFTA35");
}

TEST(BilinearInterpolate, ReproducesBilinearFunctions) {
    // A fixed seed keeps the trials repeatable.
    std::mt19937 gen(109);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const Shape s = quadrilaterals()[3];
    for (int trial = 0; trial < 10; ++trial) {
        const std::array<float, 4> c = {u(gen), u(gen), u(gen), u(gen)};
        // Four corner values determine the coefficients of 1, p, q and pq, so any such function
        // has to come back unchanged, up to float rounding.
        const auto f = [&](float p, float q) { return c[0] + c[1] * p + c[2] * q + c[3] * p * q; };
        Floats V(4);
        for (std::size_t k = 0; k < 4; ++k) V[k] = f(s.X[k], s.Y[k]);
        // The point is drawn from p in [0.5, 2.5] and q in [0, 2], without a test that it lies
        // inside the quadrilateral.
        const float p = 1.5f + u(gen), q = 1.0f + u(gen);
        float F = 0;
        int ierr = 99;
        BILINEAR_INTERPOLATE(F, p, q, V, s.X, s.Y, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(F, f(p, q), 1e-5);
    }
}
