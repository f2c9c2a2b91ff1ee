// Membrane stiffness of the quadrilateral (incompatible modes) and of the drilling membrane, with
// their Gauss, Jacobian and triangle-rule helpers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "elements/gauss_line_points.hpp"
#include "flat_shell_fixtures.hpp"

using namespace tuvel;
using namespace flat_shell_test;
using runtime_test::UnitOnFile;

namespace {

// Checks the stiffness routines LQUA31, for the quadrilateral with incompatible modes, and DFQA31,
// for the drilling membrane assembled from four DFTA31 triangles. Their helpers for Gauss points,
// Jacobian, triangle quadrature and strain matrix are tested against closed formulas. The
// stiffness tests rest on mechanics: exact energy for constant strain, no force for rigid motion,
// and never more energy than a double-precision bilinear reference. The remaining tests feed bad
// shapes, a zero elasticity matrix or bad point counts, and check the flag, the captured messages
// and whether the outputs were touched.
constexpr int kIW = 17;
using Lines = std::vector<std::string>;

// Gives 1 for 0 and 1. The largest argument used here is 5 + 2 = 7, and 5040 is exact in a double.
double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

// The compatible (bilinear) stiffness Kee by a 3 x 3 Gauss rule in double precision: exact for
// rectangles and parallelograms, and far closer than the gap tested on the others.
std::vector<double> bilinear_stiffness(const Shape& s, const Floats& D, float t) {
    // Points and weights of the three-point Gauss rule on [-1, 1].
    const double g[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    // Stored by columns: entry (a, b), counted from 0, is at a + 8b. Freedoms alternate between x
    // and y at corners 1 to 4.
    std::vector<double> K(64, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double xi = g[i], et = g[j];
            const double dxi[4] = {-(1 - et) / 4, (1 - et) / 4, (1 + et) / 4, -(1 + et) / 4};
            const double det[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            double xx = 0, xe = 0, yx = 0, ye = 0;
            for (int k = 0; k < 4; ++k) {
                xx += dxi[k] * s.X[static_cast<std::size_t>(k)];
                xe += det[k] * s.X[static_cast<std::size_t>(k)];
                yx += dxi[k] * s.Y[static_cast<std::size_t>(k)];
                ye += det[k] * s.Y[static_cast<std::size_t>(k)];
            }
            // Here xx and xe are the derivatives of x by xi and eta, and yx and ye those of y. J
            // scales reference area to real area.
            const double J = xx * ye - xe * yx;
            double B[3][8] = {};
            for (int k = 0; k < 4; ++k) {
                // Chain rule with the inverse Jacobian: N,x = (y,eta N,xi - y,xi N,eta) / J, and
                // likewise for N,y.
                const double nx = (ye * dxi[k] - yx * det[k]) / J, ny = (-xe * dxi[k] + xx * det[k]) / J;
                // The rows of B are the strain in x, the strain in y and the engineering shear, so
                // the shear row takes both derivatives without a factor of one half. D must follow
                // the same order.
                B[0][2 * k] = nx;
                B[2][2 * k] = ny;
                B[1][2 * k + 1] = ny;
                B[2][2 * k + 1] = nx;
            }
            for (int a = 0; a < 8; ++a)
                for (int b = 0; b < 8; ++b) {
                    // One entry of the product B-transpose D B, with D also read by columns.
                    double e = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 3; ++c) e += B[r][a] * D[static_cast<std::size_t>(r + 3 * c)] * B[c][b];
                    K[static_cast<std::size_t>(a + 8 * b)] += w[i] * w[j] * J * t * e;
                }
        }
    return K;
}

int lqua31(Floats& EK, Floats& A1, const Floats& D, const Floats& X, const Floats& Y, int ipsw = -1, int nxi = 2,
           int neta = 2) {
    // The -7 fill and the flag 99 make unwritten outputs visible on each call, even when the
    // caller reuses its arrays. The 31 passed below is the element number that appears in the
    // messages, and the thickness is the same at all four corners.
    EK.assign(64, -7.0f);
    A1.assign(32, -7.0f);
    int ierr = 99;
    LQUA31(EK, A1, D, X, Y, Floats(4, kT), 31, nxi, neta, kIW, ipsw, ierr);
    return ierr;
}

}  // namespace

TEST(GaussLinePoints, ExactToDegreeTwoNMinusOne) {
    for (int n = 2; n <= 4; ++n) {
        // Room for the largest rule, filled with 5, so that entries beyond n can be seen to stay
        // untouched.
        Floats g(4, 5.0f), w(4, 5.0f);
        GAUSS_LINE_POINTS(g, w, n);
        // The points start from the positive end.
        EXPECT_GT(g[0], 0.0f);
        for (int k = 0; k <= 2 * n - 1; ++k) {
            // The integral of x^k over [-1, 1] is 2 / (k + 1) for even k and 0 for odd k. For n =
            // 2 this covers degrees 0 to 3; degree 0 says that the weights add up to 2.
            double sum = 0;
            for (int i = 0; i < n; ++i) sum += w[static_cast<std::size_t>(i)] * std::pow(g[static_cast<std::size_t>(i)], k);
            EXPECT_NEAR(sum, k % 2 ? 0.0 : 2.0 / (k + 1), 1e-6) << "n " << n << " degree " << k;
        }
        for (std::size_t i = static_cast<std::size_t>(n); i < 4; ++i) EXPECT_EQ(g[i], 5.0f);
    }
    // Unsupported counts leave both arrays as they were, and no flag reports it, so callers have
    // to check n themselves.
    for (int n : {1, 5, 0, -3}) {
        Floats g(5, 5.0f), w(5, 5.0f);
        GAUSS_LINE_POINTS(g, w, n);
        EXPECT_EQ(g, Floats(5, 5.0f));
        EXPECT_EQ(w, Floats(5, 5.0f));
    }
}

TEST(QuadJacobian, HandDerivativeAndInverse) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        for (int trial = 0; trial < 5; ++trial) {
            const float xi = u(gen), et = u(gen);
            // Derivatives of x = sum N_k x_k term by term.
            const double dN_xi[4] = {-(1 - et) / 4.0, (1 - et) / 4.0, (1 + et) / 4.0, -(1 + et) / 4.0};
            const double dN_et[4] = {-(1 - xi) / 4.0, -(1 + xi) / 4.0, (1 + xi) / 4.0, (1 - xi) / 4.0};
            // The row is the reference direction and the column is x or y; the expected
            // determinant and the inverse check both use this layout.
            double J[2][2] = {};
            for (std::size_t k = 0; k < 4; ++k) {
                J[0][0] += dN_xi[k] * s.X[k];
                J[0][1] += dN_xi[k] * s.Y[k];
                J[1][0] += dN_et[k] * s.X[k];
                J[1][1] += dN_et[k] * s.Y[k];
            }
            Floats JI(4, 3.0f);
            float detj = 0;
            // The final argument 1 asks for the inverse as well as the determinant.
            QUAD_JACOBIAN(JI, s.X, s.Y, xi, et, detj, 1);
            EXPECT_NEAR(detj, J[0][0] * J[1][1] - J[0][1] * J[1][0], 1e-6);
            // (N,xi N,eta) = J (N,x N,y) with J = [x_xi y_xi; x_eta y_eta], and JI J is the unit matrix.
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) {
                    // JI is stored by columns, so row r takes entries r and r + 2.
                    const double v = JI[static_cast<std::size_t>(r)] * J[0][c] + JI[static_cast<std::size_t>(r + 2)] * J[1][c];
                    EXPECT_NEAR(v, r == c ? 1.0 : 0.0, 1e-5);
                }
            // With 0 the inverse is not formed and JI, which still held the one from the call
            // above, is set to zero.
            QUAD_JACOBIAN(JI, s.X, s.Y, xi, et, detj, 0);
            EXPECT_EQ(JI, Floats(4, 0.0f));
        }
    }
    // A rectangle has a constant determinant, equal to the centre value.
    const Shape rect = quadrilaterals()[1];
    Floats JI(4);
    float det0 = 0, det = 0;
    QUAD_JACOBIAN(JI, rect.X, rect.Y, 0, 0, det0, 1);
    // A quarter of the rectangle's area of 3, since the reference square has area 4.
    EXPECT_FLOAT_EQ(det0, 0.75f);
    for (float xi : {-1.0f, -0.3f, 0.57735026f, 1.0f}) {
        QUAD_JACOBIAN(JI, rect.X, rect.Y, xi, -xi / 2, det, 1);
        // Exact equality on purpose: the float determinant must not pick up rounding that varies
        // with the point.
        EXPECT_EQ(det, det0);
    }
}

// A patch test. Linear displacement fields must give the exact constant-strain energy, and must do
// so without help from the incompatible modes.
TEST(QuadMembraneStiffness, ConstantStrainPatchAndRigidMotions) {
    const Floats D = plane_stress();
    std::mt19937 gen(31);
    std::uniform_real_distribution<double> u(-1e-3, 1e-3);
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        Floats EK, A1;
        ASSERT_EQ(lqua31(EK, A1, D, s.X, s.Y), 0);
        // No tolerance: both halves of the matrix must hold identical floats.
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j < i; ++j) EXPECT_EQ(at(EK, 8, i, j), at(EK, 8, j, i));
        const double A = moments(s).A;
        for (int trial = 0; trial < 3; ++trial) {
            const double a = u(gen), b = u(gen), c = u(gen), d = u(gen);
            std::vector<double> q(8);
            for (std::size_t k = 0; k < 4; ++k) {
                // Corner displacements of the field u = a x + b y, v = c x + d y.
                q[2 * k] = a * s.X[k] + b * s.Y[k];
                q[2 * k + 1] = c * s.X[k] + d * s.Y[k];
            }
            // The strains of that field: a in x, d in y, and the engineering shear b + c. They are
            // the same at every point, so the energy form is just thickness times area times e D
            // e.
            const double e[3] = {a, d, b + c};
            double energy = 0;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) energy += e[r] * D[static_cast<std::size_t>(r + 3 * k)] * e[k];
            EXPECT_NEAR(quadratic(EK, 8, q), kT * A * energy, 1e-4 * kT * A * energy);
            // The incompatible freedoms of a constant-strain state vanish.
            for (int m = 1; m <= 4; ++m) {
                // The incompatible freedoms are recovered as minus A1-transposed times q. The sum
                // of absolute terms measures how much cancels, so the tolerance follows the
                // rounding error; 1e-12 covers a vanishing scale.
                double inc = 0, scale = 0;
                for (int k = 1; k <= 8; ++k) {
                    inc -= at(A1, 8, k, m) * q[static_cast<std::size_t>(k - 1)];
                    scale += std::fabs(at(A1, 8, k, m) * q[static_cast<std::size_t>(k - 1)]);
                }
                EXPECT_NEAR(inc, 0.0, 1e-5 * scale + 1e-12);
            }
        }
        // Rigid translations and the rotation give no forces.
        float largest = 0;
        // The largest entry sets the scale for the force tolerance, as forces that should be zero
        // have no size of their own.
        for (float v : EK) largest = std::max(largest, std::fabs(v));
        for (int mode = 0; mode < 3; ++mode)
            for (int i = 1; i <= 8; ++i) {
                double f = 0;
                for (std::size_t k = 0; k < 4; ++k) {
                    // Mode 0 moves the element along x, mode 1 along y, and mode 2 is the small
                    // rotation u = -y, v = x.
                    const double uu = mode == 0 ? 1 : mode == 1 ? 0 : -s.Y[k];
                    const double vv = mode == 0 ? 0 : mode == 1 ? 1 : s.X[k];
                    f += at(EK, 8, i, static_cast<int>(2 * k + 1)) * uu + at(EK, 8, i, static_cast<int>(2 * k + 2)) * vv;
                }
                EXPECT_NEAR(f, 0.0, 1e-5 * largest) << "mode " << mode << " row " << i;
            }
    }
}

// Eliminating the extra modes minimises the energy over them, so for given corner displacements
// the result can equal the bilinear energy or fall below it, but not exceed it.
TEST(QuadMembraneStiffness, NeverStifferThanTheCompatibleField) {
    const Floats D = plane_stress();
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        Floats EK, A1;
        ASSERT_EQ(lqua31(EK, A1, D, s.X, s.Y), 0);
        const std::vector<double> Kee = bilinear_stiffness(s, D, kT);
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<double> d(8);
            // Arbitrary displacement vectors are used because the inequality has to hold for the
            // whole quadratic form, not just entry by entry.
            for (double& v : d) v = u(gen);
            double kee = 0;
            for (std::size_t i = 0; i < 8; ++i)
                for (std::size_t j = 0; j < 8; ++j) kee += d[i] * Kee[i + 8 * j] * d[j];
            // The factor 1 + 1e-5 leaves room for the single-precision stiffness where both
            // energies coincide.
            EXPECT_LE(quadratic(EK, 8, d), kee * (1 + 1e-5));
        }
    }
}

TEST(QuadMembraneStiffness, DiagonalRatioAndCornerTests) {
    const Floats D = plane_stress();
    Floats EK, A1;
    {
        // Diagonals exactly 25 ((0,0)-(24,7)) and 1 ((1,0)-(1,1)) pass.
        UnitOnFile iw(kIW);
        // The limit itself is accepted, since 24^2 + 7^2 = 625 gives exactly 25 against 1. No
        // message appears even though the print switch allows errors.
        EXPECT_EQ(lqua31(EK, A1, D, {0, 1, 24, 1}, {0, 0, 7, 1}, 0), 0);
        EXPECT_EQ(iw.lines(), Lines{});
    }
    {
        // Slightly more: -1 with the message, the matrices filled all the same.
        UnitOnFile iw(kIW);
        // The long diagonal is now about 25.01. This flag is a warning in effect: the caller gets
        // -1 together with usable matrices.
        EXPECT_EQ(lqua31(EK, A1, D, {0, 1, 24.01f, 1}, {0, 0, 7, 1}, 0), -1);
        EXPECT_EQ(iw.lines(), (Lines{"", "     ILLEGAL ELEMENT SHAPE ",
                                     "     THE LONGEST DIAGONAL > 25 TIMES THE SHORTEST ONE"}));
        EXPECT_NE(EK[0], -7.0f);
        EXPECT_NE(A1[0], -7.0f);
    }
    {
        // Corners 1, 2, 3 on a line: DETJ 0 at corner 2.
        UnitOnFile iw(kIW);
        // The edges at corner 2 both run along y = 0, so the determinant there vanishes. Unlike
        // the -1 case, the routine stops and leaves both outputs as they were.
        EXPECT_EQ(lqua31(EK, A1, D, {0, 1, 2, 0}, {0, 0, 0, 1}, 0), -2);
        EXPECT_EQ(iw.lines(), (Lines{"", "     ILLEGAL ELEMENT SHAPE ", "     DETJ =< 0 AT A NODE ", "", "", "",
                                     " *** ERROR RETURN FROM LQUA31 ***", "", "     ERROR FLAG = -2", "",
                                     "     ELEMENT    31   IN ERROR"}));
        EXPECT_EQ(EK, Floats(64, -7.0f));
        EXPECT_EQ(A1, Floats(32, -7.0f));
    }
}

TEST(QuadMembraneStiffness, FailedCondensationAndPointCounts) {
    const Shape square = quadrilaterals()[0];
    Floats EK, A1;
    {
        // D = 0: the incompatible block is not positive definite.
        UnitOnFile iw(kIW);
        // The flag -3 comes from the factorisation needed to eliminate the incompatible modes. It
        // is raised before anything is copied to EK or A1.
        EXPECT_EQ(lqua31(EK, A1, Floats(9, 0.0f), square.X, square.Y, 0), -3);
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM LQUA31 ***", "     ERROR FLAG = -3",
                                     "     ELEMENT    31   IN ERROR"}));
        EXPECT_EQ(EK, Floats(64, -7.0f));
        EXPECT_EQ(A1, Floats(32, -7.0f));
    }
    // One bad direction is enough: (1, 2) fails in the first, (2, 5) in the second. This message
    // has no element line, unlike those for -2 and -3.
    for (const auto& [nxi, neta] : {std::pair{1, 2}, std::pair{2, 5}, std::pair{0, 0}}) {
        UnitOnFile iw(kIW);
        EXPECT_EQ(lqua31(EK, A1, plane_stress(), square.X, square.Y, 0, nxi, neta), -4);
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM LQUA31 ***", "     ERROR FLAG = -4"}));
        EXPECT_EQ(EK, Floats(64, -7.0f));
    }
    // Three or four points per direction integrate the same constant-strain energy.
    Floats EK3, EK2;
    // On the square the integrand is at most quadratic in each direction, which two points already
    // integrate exactly. Higher and mixed counts may therefore differ by rounding alone.
    ASSERT_EQ(lqua31(EK2, A1, plane_stress(), square.X, square.Y, -1, 2, 2), 0);
    ASSERT_EQ(lqua31(EK3, A1, plane_stress(), square.X, square.Y, -1, 3, 4), 0);
    for (std::size_t k = 0; k < 64; ++k) EXPECT_NEAR(EK3[k], EK2[k], 1e-4f * std::fabs(EK2[0]));
    // Silent at print switch -1.
    UnitOnFile iw(kIW);
    // The same failure as above: the switch suppresses the message but not the flag.
    EXPECT_EQ(lqua31(EK, A1, Floats(9, 0.0f), square.X, square.Y, -1), -3);
    EXPECT_EQ(iw.lines(), Lines{});
}

TEST(QuadMembraneStiffness, TraceAtPrintSwitchTwo) {
    const Shape square = quadrilaterals()[0];
    UnitOnFile iw(kIW);
    Floats EK, A1;
    // An elasticity matrix with short exact entries makes the printed block predictable. At this
    // level the trace shows the inputs and the leaving record, not the computed matrices.
    ASSERT_EQ(lqua31(EK, A1, {1, 0.5f, 0, 0.5f, 1, 0, 0, 0, 0.25f}, square.X, square.Y, 2), 0);
    EXPECT_EQ(iw.lines(),
              (Lines{"", "", "", " ENTERING LQUA31 FOR ELEMENT    31 :", "", "     ELEMENT THICKNESS   :",
                     "       TH1 = 2.0000E-02    TH2 = 2.0000E-02    TH3 = 2.0000E-02    TH4 = 2.0000E-02", "",
                     "     NODAL POINT COORDINATES  :",
                     "       X1 = 0.0000E+00    X2 = 1.0000E+00    X3 = 1.0000E+00    X4 = 0.0000E+00",
                     "       Y1 = 0.0000E+00    Y2 = 0.0000E+00    Y3 = 1.0000E+00    Y4 = 1.0000E+00", "",
                     "     ELASTICITY MATRIX   :", "      0.1000000E+01  0.5000000E+00  0.0000000E+00",
                     "      0.5000000E+00  0.1000000E+01  0.0000000E+00",
                     "      0.0000000E+00  0.0000000E+00  0.2500000E+00", "", "", "",
                     " LEAVING LQUA31 FOR ELEMENT    31 :"}));
}

TEST(TriangleQuadraturePoints, OrdersClampAndIntegrateExactly) {
    // One quadrature request with its expected outcome: the order asked for, the order after
    // clamping, the number of points, and the highest polynomial degree integrated exactly.
    struct Case {
        int order, clamped, points, degree;
    };
    for (const Case c : {Case{0, 1, 1, 1}, Case{1, 1, 1, 1}, Case{2, 2, 3, 2}, Case{3, 3, 4, 3}, Case{4, 4, 7, 5},
                         Case{9, 4, 7, 5}}) {
        SCOPED_TRACE("order " + std::to_string(c.order));
        // Filled with 9, so that the zeros expected past the last point must come from the
        // routine.
        Floats AL(14, 9.0f), W(7, 9.0f);
        int npt = 0, order = c.order;
        // The order is passed by reference and corrected in place: 0 comes back as 1, and 9 comes
        // back as 4.
        TRIANGLE_QUADRATURE_POINTS(AL, W, npt, order);
        EXPECT_EQ(order, c.clamped);
        EXPECT_EQ(npt, c.points);
        for (std::size_t k = static_cast<std::size_t>(npt); k < 7; ++k) {
            EXPECT_EQ(W[k], 0.0f);
            EXPECT_EQ(AL[k], 0.0f);
            EXPECT_EQ(AL[k + 7], 0.0f);
        }
        // (1/A) ∫ L1^a L2^b L3^e dA = 2 a! b! e! / (a + b + e + 2)!
        for (int a = 0; a <= c.degree; ++a)
            for (int b = 0; a + b <= c.degree; ++b)
                for (int e = 0; a + b + e <= c.degree; ++e) {
                    // Exponents 0, 0, 0 give 2 / 2! = 1, so the weights add up to 1 and the caller
                    // supplies the area. Exponents 1, 0, 0 give 2 / 3! = 1/3.
                    double sum = 0;
                    for (std::size_t k = 0; k < static_cast<std::size_t>(npt); ++k) {
                        // AL holds all seven L1 values before the L2 values. L3 is not stored and
                        // follows from the sum being 1.
                        const double l1 = AL[k], l2 = AL[k + 7], l3 = 1 - l1 - l2;
                        sum += W[k] * std::pow(l1, a) * std::pow(l2, b) * std::pow(l3, e);
                    }
                    EXPECT_NEAR(sum, 2 * factorial(a) * factorial(b) * factorial(e) / factorial(a + b + e + 2), 2e-7)
                        << a << " " << b << " " << e;
                }
    }
}

TEST(DrillingTriangleStrain, CentroidAndRigidTranslations) {
    // On the unit right triangle the x derivatives of the three area coordinates are -1, 1 and 0.
    // These appear in columns 1, 4 and 7, as each corner has two translations and a rotation.
    const Floats X = {0, 1, 0}, Y = {0, 0, 1};
    Floats B(27), V(9, 5.0f);
    const float third = 1.0f / 3.0f;
    DRILLING_TRIANGLE_STRAIN(B, V, X, Y, third, third, third, 0);
    EXPECT_NEAR(at(B, 3, 1, 1), -1.0f, 1e-6);
    EXPECT_NEAR(at(B, 3, 1, 4), 1.0f, 1e-6);
    EXPECT_NEAR(at(B, 3, 1, 7), 0.0f, 1e-6);
    // Variant 0 leaves nothing in V, and the initial 5s must be cleared.
    EXPECT_EQ(V, Floats(9, 0.0f));
    // Corner 1 has an obtuse angle: its edges (2, 0) and (-0.5, 1) have the scalar product -1.
    const Floats obtuse_x = {0, 2, -0.5f}, obtuse_y = {0, 0, 1};
    for (int variant = 0; variant <= 3; ++variant)
        for (const auto& [l1, l2] : {std::pair{0.2f, 0.5f}, std::pair{0.7f, 0.1f}}) {
            DRILLING_TRIANGLE_STRAIN(B, V, obtuse_x, obtuse_y, l1, l2, 1 - l1 - l2, variant);
            // Moving all corners by the same amount must cause no strain, so the three columns of
            // a direction cancel in each row, at any point and in any variant.
            for (int dir = 1; dir <= 2; ++dir)
                for (int r = 1; r <= 3; ++r)
                    EXPECT_NEAR(at(B, 3, r, dir) + at(B, 3, r, dir + 3) + at(B, 3, r, dir + 6), 0.0f, 1e-5)
                        << "variant " << variant << " direction " << dir << " row " << r;
            if (variant == 3) {
                // In variant 3 the rotation of corner 1 adds no strain at all.
                for (int r = 1; r <= 3; ++r) EXPECT_EQ(at(B, 3, r, 3), 0.0f);
            }
            if (variant >= 1) {
                // The same value is expected at both sample points, so this entry does not depend
                // on the position.
                EXPECT_FLOAT_EQ(V[2], third);
            }
        }
}

TEST(DrillingMembrane, UnitSquareCentreAndCondensation) {
    const Shape square = quadrilaterals()[0];
    Floats EK(144, -7.0f), GC(36, -7.0f);
    int ierr = 99;
    {
        UnitOnFile iw(kIW);
        // The triangles receive the element number 60 and the print switch, so their records can
        // be read here.
        DFQA31(EK, GC, plane_stress(), square.X, square.Y, kT, 1000, 60, kIW, 2, ierr);
        EXPECT_EQ(ierr, 0);
        const Lines lines = iw.lines();
        // The first triangle's trace: corners 1, 2 and the centre (0.5, 0.5).
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[3], " ENTERING DFTA31 FOR ELEMENT    60 :");
        EXPECT_EQ(lines[5], "     ELEMENT THICKNESS  :  2.0000E-02");
        EXPECT_EQ(lines[8], "     X1 = 0.0000E+00    X2 = 1.0000E+00    X3 = 5.0000E-01");
        EXPECT_EQ(lines[9], "     Y1 = 0.0000E+00    Y2 = 0.0000E+00    Y3 = 5.0000E-01");
        EXPECT_EQ(lines.back(), " LEAVING DFTA31 FOR ELEMENT    60");
    }
    float largest = 0;
    for (float v : EK) largest = std::max(largest, std::fabs(v));
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j < i; ++j) EXPECT_NEAR(at(EK, 12, i, j), at(EK, 12, j, i), 1e-5f * largest);
    // Each row expresses one centre freedom through the corners; a row of zeros would mean that
    // the freedom was lost in the condensation.
    for (int r = 1; r <= 3; ++r) {
        float row = 0;
        for (int c = 1; c <= 12; ++c) row += std::fabs(at(GC, 3, r, c));
        EXPECT_GT(row, 0.0f) << "row " << r;
    }
    // The constant-strain variant leaves the centre rotation out.
    DFQA31(EK, GC, plane_stress(), square.X, square.Y, kT, 1300, 60, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(at(GC, 3, 3, c), 0.0f);
    // The centre translation is still tied to the corners, so the zeros above are not just an
    // empty GC.
    EXPECT_NE(at(GC, 3, 1, 1), 0.0f);
}

TEST(DrillingMembrane, ShapeWarningsAndRejections) {
    Floats EK(144), GC(36);
    int ierr = 99;
    {
        UnitOnFile iw(kIW);
        // The expected ratios are the longest side squared over the area. The centre is (5, 0.5),
        // so a long triangle gives 100 / 2.5 = 40 and a short one 25.25 / 2.5 = 10.1. Both are
        // past the warning level but accepted.
        DFQA31(EK, GC, plane_stress(), Floats{0, 10, 10, 0}, Floats{0, 0, 1, 1}, kT, 1000, 7, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        const Lines warning = {"", " *** WARNING FROM DFTA31 ***", "     THE SHAPE MAY BE CRITICAL FOR ELEMENT      7"};
        Lines four;
        // One warning per triangle, all with the number of the quadrilateral.
        for (int k = 0; k < 4; ++k) four.insert(four.end(), warning.begin(), warning.end());
        EXPECT_EQ(iw.lines(), four);  // long triangles of ratio 40, short ones of ratio 10.1
    }
    {
        // A copy of the valid stiffness, to show that a rejected shape leaves EK unchanged.
        Floats before = EK;
        UnitOnFile iw(kIW);
        // Now the first triangle has the ratio 625 / 6.25 = 100 and is refused. It prints both its
        // error and its warning, then DFQA31 adds its own error and passes the flag on; no records
        // of the other triangles follow.
        DFQA31(EK, GC, plane_stress(), Floats{0, 25, 25, 0}, Floats{0, 0, 1, 1}, kT, 1000, 7, kIW, 0, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM DFTA31 ***", "     ERROR FLAG = -1",
                                     "     ELEMENT      7 IN ERROR", "     THE SHAPE OF THE ELEMENT IS UNACCEPTABLE", "",
                                     " *** WARNING FROM DFTA31 ***", "     THE SHAPE MAY BE CRITICAL FOR ELEMENT      7",
                                     "", " *** ERROR RETURN FROM DFQA31 ***", "     ERROR FLAG = -1",
                                     "     ELEMENT      7   IN ERROR"}));
        EXPECT_EQ(EK, before);
    }
    {
        // A clockwise triangle is rejected, its stiffness computed all the same.
        Floats EKT(81, -7.0f);
        UnitOnFile iw(kIW);
        // DFTA31 itself reports -1 yet fills its output, so callers must look at the flag and not
        // at the matrix. The switch -1 keeps it silent.
        DFTA31(EKT, plane_stress(), Floats{0, 0, 1}, Floats{0, 1, 0}, kT, 1000, 3, kIW, -1, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(iw.lines(), Lines{});
        EXPECT_NE(EKT[0], -7.0f);
    }
    {
        // D = 0: a centre block of determinant 0.
        Floats EK0(144, -7.0f), GC0(36, -7.0f);
        UnitOnFile iw(kIW);
        // The centre freedoms cannot be eliminated from a zero block, hence the separate flag -2.
        // EK0 and GC0 keep their fill because the check precedes the writing of results.
        DFQA31(EK0, GC0, Floats(9, 0.0f), Floats{0, 1, 1, 0}, Floats{0, 0, 1, 1}, kT, 1000, 7, kIW, 0, ierr);
        EXPECT_EQ(ierr, -2);
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM DFQA31 ***", "     ERROR FLAG = -2",
                                     "     ELEMENT      7   IN ERROR"}));
        EXPECT_EQ(EK0, Floats(144, -7.0f));
        EXPECT_EQ(GC0, Floats(36, -7.0f));
    }
}
