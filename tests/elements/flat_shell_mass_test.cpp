// The four flat shell types end to end (membrane stiffness for the condensation matrix, then the
// mass) against polygon integrals, and the quadrilateral shell's own cases and reports.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "elements/plane_axes.hpp"
#include "flat_shell_fixtures.hpp"

using namespace tuvel;
using namespace flat_shell_test;
using runtime_test::UnitOnFile;

namespace {

// The same number has to reach UnitOnFile and the routine under test, or the report would not land
// in the file that iw.lines() reads back.
constexpr int kIW = 17;
using Lines = std::vector<std::string>;

// quad picks the shapes, and through them the matrix size: four nodes give 24 rows, three give 18.
// element_mass branches on type by itself, so the two fields must agree; for types 25 and 59 it
// reads only X[1], X[2] and Y[2].
struct TypeCase {
    int type;
    bool quad;
};
constexpr std::array<TypeCase, 4> kTypes = {{{24, true}, {60, true}, {25, false}, {59, false}}};

std::vector<Shape> shapes_of(const TypeCase& c) { return c.quad ? quadrilaterals() : triangles(); }

// Nodal displacement vector of six freedoms per node from the values per node.
template <class F>
std::vector<double> nodal(const Shape& s, F value) {
    // Node k owns entries 6k to 6k + 5, three translations followed by three rotations. The
    // rotation about x at the third node (k = 2, p = 3) therefore sits at index 15.
    std::vector<double> d(static_cast<std::size_t>(6 * s.n()), 0.0);
    for (int k = 0; k < s.n(); ++k) {
        const std::array<double, 6> v = value(s.X[static_cast<std::size_t>(k)], s.Y[static_cast<std::size_t>(k)]);
        for (std::size_t p = 0; p < 6; ++p) d[static_cast<std::size_t>(6 * k) + p] = v[p];
    }
    return d;
}

}  // namespace

TEST(FlatShellMass, RigidTranslationsCarryTheElementMass) {
    for (const TypeCase& c : kTypes)
        for (const Shape& s : shapes_of(c)) {
            SCOPED_TRACE("type " + std::to_string(c.type) + ", " + s.name);
            Floats EM;
            ASSERT_EQ(element_mass(c.type, s, EM), 0);
            const int n = 6 * s.n();
            // A unit translation turns d^T M d into the sum of the mass coefficients of that
            // direction, which must be rho t A whatever the shape. The unit square gives 7850 *
            // 0.02 * 1 = 157.
            const double mass = kRho * kT * moments(s).A;
            for (int dir = 0; dir < 3; ++dir) {
                const auto d = nodal(s, [&](float, float) {
                    // The braces zero the other five values, rotations included, so one
                    // translation acts alone.
                    std::array<double, 6> v{};
                    v[static_cast<std::size_t>(dir)] = 1.0;
                    return v;
                });
                EXPECT_NEAR(quadratic(EM, n, d), mass, 1e-4 * mass) << "direction " << dir + 1;
            }
        }
}

TEST(FlatShellMass, TranslationsExciteNoIncompatibleOrCentreMotion) {
    const Floats D = plane_stress();
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        // EK serves both calls below: LQUA31 needs 8 x 8 = 64 of its values, DFQA31 all 12 x 12 =
        // 144. A1 is 8 x 4, one column per incompatible mode, and GC is 3 x 12, one row per centre
        // freedom.
        Floats EK(144), A1(32), GC(36);
        int ierr = 0;
        LQUA31(EK, A1, D, s.X, s.Y, Floats(4, kT), 1, 2, 2, kIW, -1, ierr);
        ASSERT_EQ(ierr, 0);
        for (int dir = 1; dir <= 2; ++dir)
            for (int m = 1; m <= 4; ++m) {
                double incompatible = 0, scale = 0;
                for (int k = 0; k < 4; ++k) {
                    // The mode amplitude is minus A1^T times the nodal displacements. With two
                    // freedoms per node, direction 1 of the third node (k = 2) is row 5, so this
                    // adds up the rows that a unit translation moves.
                    incompatible -= at(A1, 8, 2 * k + dir, m);
                    scale += std::fabs(at(A1, 8, 2 * k + dir, m));
                }
                // The sum should cancel, so it is judged against the size of its terms. The floor
                // of 1.0 keeps the tolerance above zero when those terms are tiny or vanish.
                EXPECT_NEAR(incompatible, 0.0, 1e-5 * std::max(scale, 1.0)) << "direction " << dir << " mode " << m;
            }
        DFQA31(EK, GC, D, s.X, s.Y, kT, 1000, 1, kIW, -1, ierr);
        ASSERT_EQ(ierr, 0);
        for (int dir = 1; dir <= 2; ++dir)
            for (int r = 1; r <= 3; ++r) {
                double centre = 0;
                // GC has three freedoms per node, hence the stride of 3: direction 2 of the fourth
                // node (k = 3) is column 11.
                for (int k = 0; k < 4; ++k) centre -= at(GC, 3, r, 3 * k + dir);
                // The centre has to follow the translation with the same unit amount. The other
                // in-plane row and row 3 must stay at zero.
                EXPECT_NEAR(centre, r == dir ? 1.0 : 0.0, 1e-4) << "direction " << dir << " row " << r;
            }
    }
}

TEST(FlatShellMass, RigidRotationsOfThePlainTypes) {
    for (const TypeCase& c : kTypes) {
        // The in-plane field below leaves the sixth freedom at zero. Type 24 does not notice,
        // because its drilling rows are empty, but type 60 has filled drilling rows, so the same
        // vector would not be a rigid rotation there.
        if (c.type != 24 && c.type != 25) continue;
        for (const Shape& s : shapes_of(c)) {
            SCOPED_TRACE("type " + std::to_string(c.type) + ", " + s.name);
            Floats EM;
            ASSERT_EQ(element_mass(c.type, s, EM), 0);
            const int n = 6 * s.n();
            const Moments m = moments(s);
            // A unit rotation about the z axis through the origin, which is node 1 and not the
            // centroid. The squared displacement is x² + y², so the moments from moments() apply
            // without a shift to the centre.
            const auto normal = nodal(s, [](float x, float y) { return std::array<double, 6>{-y, x, 0, 0, 0, 0}; });
            const double in_plane = kRho * kT * (m.Ixx + m.Iyy);
            EXPECT_NEAR(quadratic(EM, n, normal), in_plane, 1e-4 * in_plane);
            // The deflection y and the unit rotation about x belong together: the slope of w along
            // y is 1 at every node. Dropping either of them would bend the plate instead of
            // turning it.
            const auto about_x = nodal(s, [](float, float y) { return std::array<double, 6>{0, 0, y, 1, 0, 0}; });
            const double bending = kRho * kT * m.Iyy;
            EXPECT_NEAR(quadratic(EM, n, about_x), bending, 1e-4 * bending);
            // The hand values test moments() itself, which the checks above take as truth.
            if (s.name == "3 x 1 rectangle") {  // by hand: ∫(x² + y²) = 9 + 1, ∫y² = 1
                EXPECT_NEAR(in_plane, 10.0 * kRho * kT, 1e-6 * in_plane);
                EXPECT_NEAR(bending, kRho * kT, 1e-6 * bending);
            }
        }
    }
}

TEST(FlatShellMass, SymmetricAndPositiveSemiDefinite) {
    for (const TypeCase& c : kTypes)
        for (const Shape& s : shapes_of(c)) {
            SCOPED_TRACE("type " + std::to_string(c.type) + ", " + s.name);
            Floats EM;
            ASSERT_EQ(element_mass(c.type, s, EM), 0);
            const int n = 6 * s.n();
            // Entries of translations and rotations differ widely in size, so the symmetry
            // tolerance is tied to the largest entry and not to each pair.
            float largest = 0;
            for (float v : EM) largest = std::max(largest, std::fabs(v));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j < i; ++j) EXPECT_NEAR(at(EM, n, i, j), at(EM, n, j, i), 1e-6f * largest) << i << "," << j;
            // Type 59's four-point membrane rule has a negative centroid weight: symmetric only.
            if (c.type == 59) continue;
            // The solver reads only the upper triangle, so its result speaks for the whole matrix
            // only because symmetry was checked first.
            const auto w = eigenvalues(EM, n);
            // Eigenvalues come in ascending order. Zero is a legitimate value, since type 24 has
            // empty drilling rows, and single precision can push it slightly below zero; hence a
            // small negative bound relative to the largest one.
            EXPECT_GE(w.front(), -1e-5 * w.back());
        }
}

TEST(FlatShellMass, InSpaceTheMatrixRotatesWithTheElement) {
    // The fixed seed makes the run repeatable. One generator serves all cases in turn, so adding
    // or reordering a type or shape changes the rotations of those that follow.
    std::mt19937 gen(28);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const TypeCase& c : kTypes)
        for (const Shape& s : shapes_of(c)) {
            SCOPED_TRACE("type " + std::to_string(c.type) + ", " + s.name);
            // A random rotation Q (Gram-Schmidt of random columns) and shift.
            std::array<std::array<double, 3>, 3> Q{};
            for (int col = 0; col < 3; ++col) {
                // Initialisation in braces evaluates from left to right, so the three draws enter
                // the column in a fixed order.
                std::array<double, 3> v = {u(gen), u(gen), u(gen)};
                // Each earlier column is already a unit vector, so subtracting dot times that
                // column leaves v perpendicular to it. Column 1 has no predecessor and is only
                // scaled to length 1.
                for (int p = 0; p < col; ++p) {
                    double dot = 0;
                    for (int r = 0; r < 3; ++r) dot += v[static_cast<std::size_t>(r)] * Q[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)];
                    for (int r = 0; r < 3; ++r) v[static_cast<std::size_t>(r)] -= dot * Q[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)];
                }
                const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                for (int r = 0; r < 3; ++r) Q[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = v[static_cast<std::size_t>(r)] / len;
            }
            // Orthonormal columns may still form a reflection with determinant -1. Reversing the
            // third column makes it a rotation; the node positions do not depend on that column
            // because the shapes have z = 0, but qb does.
            if (Q[0][0] * (Q[1][1] * Q[2][2] - Q[1][2] * Q[2][1]) - Q[0][1] * (Q[1][0] * Q[2][2] - Q[1][2] * Q[2][0]) +
                    Q[0][2] * (Q[1][0] * Q[2][1] - Q[1][1] * Q[2][0]) < 0)
                for (auto& row : Q) row[2] = -row[2];
            const std::array<double, 3> shift = {10 * u(gen), 10 * u(gen), 10 * u(gen)};
            const int nn = s.n(), n = 6 * nn;
            Floats X(static_cast<std::size_t>(nn)), Y(X), Z(X);
            for (std::size_t k = 0; k < X.size(); ++k) {
                X[k] = static_cast<float>(Q[0][0] * s.X[k] + Q[0][1] * s.Y[k] + shift[0]);
                Y[k] = static_cast<float>(Q[1][0] * s.X[k] + Q[1][1] * s.Y[k] + shift[1]);
                Z[k] = static_cast<float>(Q[2][0] * s.X[k] + Q[2][1] * s.Y[k] + shift[2]);
            }
            Floats T(static_cast<std::size_t>(n * n));
            int ierr = 0;
            // COPL80 replaces the space coordinates by those in the element plane and fills T. X
            // and Y therefore hold plane values from here on.
            COPL80(nn, X, Y, Z, n, T, kIW, -1, ierr);
            ASSERT_EQ(ierr, 0);
            for (std::size_t k = 0; k < X.size(); ++k) {
                // The original shape comes back, with rotation and shift removed, because it was
                // defined with node 1 at the origin and node 2 on the x axis.
                EXPECT_NEAR(X[k], s.X[k], 1e-5);
                EXPECT_NEAR(Y[k], s.Y[k], 1e-5);
            }
            Floats EM;
            ASSERT_EQ(element_mass(c.type, Shape{s.name, X, Y}, EM), 0);
            float largest = 0;
            for (float v : EM) largest = std::max(largest, std::fabs(v));
            // T^T EM T against Qb EM Qb^T, Qb the block diagonal of Q.
            const auto qb = [&](int i, int j) {
                // Freedoms form groups of three, and entries between different groups are zero.
                // For i = 8 the group is 7 / 3 = 2 and the row of Q is 7 % 3 = 1, so only j = 7, 8
                // and 9 give a value.
                if ((i - 1) / 3 != (j - 1) / 3) return 0.0;
                return Q[static_cast<std::size_t>((i - 1) % 3)][static_cast<std::size_t>((j - 1) % 3)];
            };
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    double global = 0, rotated = 0;
                    for (int k = 1; k <= n; ++k)
                        for (int l = 1; l <= n; ++l) {
                            const double m = at(EM, n, k, l);
                            // Skipping zeros saves much of the work: a 24 x 24 matrix takes 331776
                            // inner steps per shape.
                            if (m == 0) continue;
                            global += at(T, n, k, i) * m * at(T, n, l, j);
                            rotated += qb(i, k) * m * qb(j, l);
                        }
                    // ASSERT stops at the first mismatch, where EXPECT could report up to 576
                    // entries for one shape.
                    ASSERT_NEAR(global, rotated, 1e-4 * largest) << i << "," << j;
                }
        }
}

TEST(QuadShellMass, SquareConsistentAndLumped) {
    const float a = 2.0f;
    const Shape square{"square", {0, a, a, 0}, {0, 0, a, a}};
    for (int type : {24, 60}) {
        SCOPED_TRACE("type " + std::to_string(type));
        Floats EM;
        ASSERT_EQ(element_mass(type, square, EM), 0);
        const double mass = a * a * kT * kRho;
        for (int dir : {1, 2, 3}) {
            // Adding the coefficient of one direction over all 16 node pairs is the same as
            // applying a unit translation. The target is 2 * 2 * 0.02 * 7850 = 628.
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) sum += at(EM, 24, 6 * k + dir, 6 * l + dir);
            EXPECT_NEAR(sum, mass, 1e-5 * mass) << "direction " << dir;
        }
        // Drilling rows: zero for the plain membrane, filled for the drilling one.
        for (int k = 1; k <= 4; ++k) {
            float row = 0;
            // Row and column 6k are both summed by absolute value, so entries of opposite sign
            // cannot cancel and pass as zero.
            for (int j = 1; j <= 24; ++j) row += std::fabs(at(EM, 24, 6 * k, j)) + std::fabs(at(EM, 24, j, 6 * k));
            if (type == 24) {
                EXPECT_EQ(row, 0.0f);
            } else {
                EXPECT_GT(row, 0.0f);
            }
        }
        // element_mass refills EM with zeros before the call, so no consistent value is left to
        // disturb the exact zero check off the diagonal.
        ASSERT_EQ(element_mass(type, square, EM, kT, kRho, 1), 0);
        double w = 0;
        for (int k = 0; k < 4; ++k) w += at(EM, 24, 6 * k + 3, 6 * k + 3);
        EXPECT_NEAR(w, a * a * kT * kRho, 1e-5 * mass);
        for (int i = 1; i <= 24; ++i)
            for (int j = 1; j <= 24; ++j)
                if (i != j) {
                    EXPECT_EQ(at(EM, 24, i, j), 0.0f) << i << "," << j;
                }
    }
}

TEST(QuadShellMass, FailuresAndTheirReports) {
    const Floats A1(32, 0.0f), GC(36, 0.0f);
    struct Case {
        const char* what;
        Floats X, Y;
        int iop, status;
    };
    const Case cases[] = {
        // Clockwise corners: the area test fails before any Gauss point.
        {"clockwise", {0, 0, 1, 1}, {0, 1, 1, 0}, 0, -2},
        // Diagonals of exactly 25 ((0,0) to (24,7)) and 1 ((1,0) to (1,1)): the membrane mass
        // rejects them, reported as +1.
        {"diagonal ratio 25", {0, 1, 24, 1}, {0, 0, 7, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floats EM(576, 9.0f);
        int ierr = 0;
        // A new unit for each case keeps lines() down to the report of that case alone.
        UnitOnFile iw(kIW);
        FQUS35(EM, A1, GC, c.X, c.Y, 0, kNu, kT, c.iop, 42, kRho, 0, kIW, 0, ierr);
        EXPECT_EQ(ierr, c.status);
        // The flag takes at least two columns: -2 fills them, while 1 needs one more blank in
        // front.
        EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM FQUS35 ***", "     ELEMENT ID =     42",
                                     "     ERROR FLAG =     " + std::string(c.status < 0 ? "" : " ") +
                                         std::to_string(c.status)}));
    }
    // Silent at print switch -1.
    Floats EM(576);
    int ierr = 0;
    UnitOnFile iw(kIW);
    FQUS35(EM, A1, GC, Floats{0, 0, 1, 1}, Floats{0, 1, 1, 0}, 0, kNu, kT, 0, 42, kRho, 0, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(iw.lines(), Lines{});
}

TEST(QuadShellMass, TracesByPrintSwitch) {
    const Shape square = quadrilaterals()[0];
    Floats EK(144), A1(32), EM(576);
    int ierr = 0;
    LQUA31(EK, A1, plane_stress(), square.X, square.Y, Floats(4, kT), 1, 2, 2, kIW, -1, ierr);
    const std::string rule = " " + std::string(100, '-');
    {
        // The inner block ends this unit before the same number is opened again for print switch
        // 2.
        UnitOnFile iw(kIW);
        FQUS35(EM, A1, Floats(36), square.X, square.Y, 0, kNu, kT, 0, 7, kRho, 0, kIW, 1, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(iw.lines(), (Lines{"", rule, " ENTERING SUBROUTINE FQUS35", "", " LEAVING SUBROUTINE FQUS35"}));
    }
    UnitOnFile iw(kIW);
    FQUS35(EM, A1, Floats(36), square.X, square.Y, 0, kNu, kT, 0, 7, kRho, 0, kIW, 2, ierr);
    const Lines lines = iw.lines();
    // The fixed indices below reach up to 11, so a shorter trace has to end the test here.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[3], "     WITH INPUT PARAMETERS:");
    // The mantissa lies between 0.1 and 1, so the coordinate 1 prints as 0.1000E+01 and the
    // thickness 0.02 as 0.2000E-01.
    EXPECT_EQ(lines[4], "X(2),X(3),X(4) = 0.1000E+01  0.1000E+01  0.0000E+00");
    EXPECT_EQ(lines[5], "     Y(3),Y(4) = 0.1000E+01  0.1000E+01");
    EXPECT_EQ(lines[6], "            TH = 0.2000E-01");
    EXPECT_EQ(lines[11], "          IERR =   0");
}

TEST(QuadShellMass, NegativeJacobianAtAGaussPoint) {
    // A dart: positive area, but the re-entrant corner 3 turns the determinant negative near it.
    const Floats X = {0, 4, 1, 0}, Y = {0, 0, 1, 4};
    Floats EM(576);
    int ierr = 0;
    UnitOnFile iw(kIW);
    FQUS35(EM, Floats(32, 0.0f), Floats(36, 0.0f), X, Y, 0, kNu, kT, 0, 42, kRho, 0, kIW, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines lines = iw.lines();
    // Two reports follow each other: the determinant block of QJAC30 comes first, and the last
    // four lines belong to FQUS35.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], " ERROR FROM SUBROUTINE QJAC30, THE DETERMINANT IS:");
    EXPECT_EQ(lines[3], "       DETJ = ");
    EXPECT_EQ(Lines(lines.begin() + 7, lines.end()),
              (Lines{"", " *** ERROR RETURN FROM FQUS35 ***", "     ELEMENT ID =     42", "     ERROR FLAG =     -1"}));
}

TEST(FlatShellMass, ArraysShorterThanTheirMatricesAreRefused) {
    const Shape square = quadrilaterals()[0];
    const Floats D = plane_stress();
    struct Case {
        const char* what;
        int status;
        std::string line;
        // Lambdas without captures convert to this pointer, so the shape and the matrix D arrive
        // as arguments. Each returns its own ierr.
        int (*run)(const Shape&, const Floats&);
    };
    const Case cases[] = {
        {"LQUA31", -4, " *** ERROR: LQUA31: A1 needs 32 values, holds 31",
         [](const Shape& s, const Floats& d) {
             Floats EK(64), A1(31);
             int ierr = 0;
             LQUA31(EK, A1, d, s.X, s.Y, Floats(4, kT), 1, 2, 2, kIW, 0, ierr);
             return ierr;
         }},
        {"DFQA31", -1, " *** ERROR: DFQA31: GC needs 36 values, holds 35",
         [](const Shape& s, const Floats& d) {
             Floats EK(144), GC(35);
             int ierr = 0;
             DFQA31(EK, GC, d, s.X, s.Y, kT, 1000, 1, kIW, 0, ierr);
             return ierr;
         }},
        {"FQUS35", -1, " *** ERROR: FQUS35: EM needs 576 values, holds 575",
         [](const Shape& s, const Floats&) {
             Floats EM(575);
             int ierr = 0;
             FQUS35(EM, Floats(32), Floats(36), s.X, s.Y, 0, kNu, kT, 0, 1, kRho, 0, kIW, 0, ierr);
             return ierr;
         }},
        {"FTRS35", -1, " *** ERROR: FTRS35: EM needs 324 values, holds 323",
         [](const Shape&, const Floats&) {
             Floats EM(323);
             int ierr = 0;
             // FTRS35 takes x2, x3 and y3 as plain numbers, so 1, 0, 1 is the right triangle and
             // the square passed in goes unused.
             FTRS35(EM, 1, 0, 1, kT, 0, 1, kRho, 0, kIW, 0, ierr);
             return ierr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitOnFile iw(kIW);
        EXPECT_EQ(c.run(square, D), c.status);
        EXPECT_EQ(iw.lines(), Lines{c.line});
    }
}

TEST(QuadShellMass, FailedPlateCoefficientsSurviveToTheReturn) {
    // RNY 1 with the shear terms: QUPH30 fails, the integration and the merge go on, and only
    // QUPH30's own block is written.
    const Shape square = quadrilaterals()[0];
    Floats EK(64), A1(32), EM(576, 0.0f);
    int ierr = 0;
    LQUA31(EK, A1, plane_stress(), square.X, square.Y, Floats(4, kT), 1, 2, 2, kIW, -1, ierr);
    // A reference run that differs only in the two plate arguments, 0 and kNu instead of 1 and
    // 1.0f. It must succeed, or the comparison of the membrane entries would mean nothing.
    Floats plain(576);
    FQUS35(plain, A1, Floats(36), square.X, square.Y, 0, kNu, kT, 0, 42, kRho, 0, kIW, -1, ierr);
    ASSERT_EQ(ierr, 0);
    UnitOnFile iw(kIW);
    FQUS35(EM, A1, Floats(36), square.X, square.Y, 1, 1.0f, kT, 0, 42, kRho, 0, kIW, 0, ierr);
    EXPECT_EQ(ierr, -1);
    // Column 7 is the first freedom of node 2, and rows 1 and 2 are the in-plane freedoms of node
    // 1. Equality is exact because both runs get the same membrane input.
    for (int i : {1, 2}) EXPECT_EQ(at(EM, 24, i, 7), at(plain, 24, i, 7));  // the membrane part is merged
    const Lines lines = iw.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM QUPH30");
    EXPECT_EQ(lines.back(), " " + std::string(100, '-'));
    for (const std::string& l : lines) EXPECT_EQ(l.find("FQUS35"), std::string::npos) << l;
}
