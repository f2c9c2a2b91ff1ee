// The twelve-term plate field of the quadrilateral shell: coefficients against polynomials, the
// field functions, the Jacobian modes and the reports.
#include "elements/plate_field.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"
#include "flat_shell_fixtures.hpp"

using namespace tuvel;
using namespace flat_shell_test;
using runtime_test::UnitOnFile;

namespace {

// Shared by the routines' reports and by the UnitOnFile objects that read them.
constexpr int kIW = 17;
using Lines = std::vector<std::string>;
// x and y of the corners in turn, counter-clockwise. The square is centred on the origin with side
// 2 and area 4, which is the form that normalised() brings other shapes to.
const Floats kSquare = {-1, -1, 1, -1, 1, 1, -1, 1};

// Gathers what QUPH30 returns. ierr starts at 99, so a 0 seen by a test was written by the call.
struct Field {
    float A1 = 0, A2 = 0, B1 = 0, B2 = 0, C1 = 0, C2 = 0, SI = 0, P = 0;
    Floats H = Floats(144);
    int ierr = 99;
};

// The defaults are no shear terms and a silent print switch, so a test names just what it varies.
Field quph30(const Floats& AXY, float area, int ishear = 0, float th = kT, float rny = kNu, int ipsw = -1) {
    Field f;
    QUPH30(ishear, area, AXY, th, rny, f.A1, f.A2, f.B1, f.B2, f.C1, f.C2, f.SI, f.P, f.H, kIW, ipsw, f.ierr);
    return f;
}

// AXY of a plane quadrilateral as the quadrilateral shell forms it.
Floats normalised(const Shape& s, float& area) {
    // Half the cross product of the diagonals, with the terms of X[0], Y[0] and Y[1] left out:
    // corner 1 must be at the origin and corner 2 on the x axis. For corners (0,0), (2,0), (2,2),
    // (0,2) it gives (2 * 2 + 2 * 2) / 2 = 4.
    area = ((s.X[1] - s.X[3]) * s.Y[2] + s.X[2] * s.Y[3]) / 2.0f;
    // Scaling lengths by 2 / sqrt(area) makes the scaled area 4, and the mean of the corners
    // becomes the origin. The zero coordinates are left out of the means as well.
    const float si = 2.0f / std::sqrt(area), xc = (s.X[1] + s.X[2] + s.X[3]) / 4.0f, yc = (s.Y[2] + s.Y[3]) / 4.0f;
    Floats axy(8);
    for (std::size_t k = 0; k < 4; ++k) {
        axy[2 * k] = (s.X[k] - xc) * si;
        axy[2 * k + 1] = (s.Y[k] - yc) * si;
    }
    return axy;
}

}  // namespace

TEST(PlateField, NormalisedSquareAndRigidMotion) {
    const Field f = quph30(kSquare, 4.0f);
    ASSERT_EQ(f.ierr, 0);
    // On this square x = XSI and y = ETA, so A1 and B2 are 1 and the four other geometry terms
    // vanish; area 4 gives SI = 2 / sqrt(4) = 1.
    EXPECT_FLOAT_EQ(f.A1, 1.0f);
    EXPECT_FLOAT_EQ(f.B2, 1.0f);
    for (float v : {f.A2, f.B1, f.C1, f.C2}) EXPECT_EQ(v, 0.0f);
    EXPECT_FLOAT_EQ(f.SI, 1.0f);
    // w = 1, rx = ry = 0 at every node.
    for (int r = 1; r <= 12; ++r) {
        // Adds columns 1, 4, 7 and 10 of H, the ones that multiply w at the corners. A constant
        // field must give 1 for the constant term and 0 for the other eleven.
        float c = 0;
        for (int k = 0; k < 4; ++k) c += at(f.H, 12, r, 3 * k + 1);
        EXPECT_NEAR(c, r == 1 ? 1.0f : 0.0f, 1e-5) << r;
    }
    // Without shear H does not depend on TH or RNY; P is returned all the same.
    const Field g = quph30(kSquare, 4.0f, 0, 0.3f, 0.1f);
    EXPECT_EQ(g.H, f.H);
    // With TH = 0.3 and RNY = 0.1 this is 0.2 * 0.09 / 0.9 = 0.02.
    EXPECT_FLOAT_EQ(g.P, 0.2f * 0.3f * 0.3f / 0.9f);
    EXPECT_FLOAT_EQ(f.P, 0.2f * kT * kT / (1 - kNu));
    // With shear it does.
    const Field s = quph30(kSquare, 4.0f, 1, 0.3f, 0.1f);
    EXPECT_EQ(s.ierr, 0);
    EXPECT_NE(s.H, f.H);
}

TEST(PlateField, CubicPolynomialsAreReproduced) {
    std::mt19937 gen(108);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Shape& s : quadrilaterals()) {
        SCOPED_TRACE(s.name);
        float area = 0;
        const Floats axy = normalised(s, area);
        const Field f = quph30(axy, area);
        ASSERT_EQ(f.ierr, 0);
        for (int trial = 0; trial < 3; ++trial) {
            // Ten coefficients make a complete cubic in x and y; the field has two terms more.
            std::array<double, 10> c{};
            for (double& v : c) v = u(gen);
            const auto p = [&](double x, double y) {
                return c[0] + c[1] * x + c[2] * y + c[3] * x * x + c[4] * x * y + c[5] * y * y + c[6] * x * x * x +
                       c[7] * x * x * y + c[8] * x * y * y + c[9] * y * y * y;
            };
            // Derivatives of p by hand; the nodal rotations are formed from them.
            const auto px = [&](double x, double y) {
                return c[1] + 2 * c[3] * x + c[4] * y + 3 * c[6] * x * x + 2 * c[7] * x * y + c[8] * y * y;
            };
            const auto py = [&](double x, double y) {
                return c[2] + c[4] * x + 2 * c[5] * y + c[7] * x * x + 2 * c[8] * x * y + 3 * c[9] * y * y;
            };
            // Nodal values in the order w, rx = dw/dy, ry = -dw/dx. The factor SI is needed
            // because AXY is scaled: a slope per unit of real length is SI times the slope per
            // unit of scaled length.
            std::vector<double> q(12);
            for (std::size_t k = 0; k < 4; ++k) {
                const double x = axy[2 * k], y = axy[2 * k + 1];
                q[3 * k] = p(x, y);
                q[3 * k + 1] = f.SI * py(x, y);
                q[3 * k + 2] = -f.SI * px(x, y);
            }
            std::array<float, 12> coeff{};
            for (int r = 1; r <= 12; ++r) {
                double v = 0;
                for (int k = 1; k <= 12; ++k) v += at(f.H, 12, r, k) * q[static_cast<std::size_t>(k - 1)];
                coeff[static_cast<std::size_t>(r - 1)] = static_cast<float>(v);
                // H times the nodal values must return the cubic's own coefficients in the order
                // 1, x, y, x^2, xy, y^2, x^3, x^2 y, xy^2, y^3, and zero for terms 11 and 12.
                EXPECT_NEAR(v, r <= 10 ? c[static_cast<std::size_t>(r - 1)] : 0.0, 2e-4) << "coefficient " << r;
            }
            for (int point = 0; point < 4; ++point) {
                const float xi = static_cast<float>(u(gen)), et = static_cast<float>(u(gen));
                Floats anp(12, 5.0f);
                int ierr = 99;
                // With ID 1 the twelve values are the field functions themselves, so their sum
                // with the coefficients is w at the point.
                QSFS30(anp, f.A1, f.A2, f.B1, f.B2, f.C1, f.C2, axy, xi, et, 1, kIW, -1, ierr);
                EXPECT_EQ(ierr, 0);
                double x = 0, y = 0;
                // The bilinear functions map (XSI, ETA) to the x and y at which p is evaluated,
                // independently of A1 to C2.
                const double N[4] = {(1 - xi) * (1 - et) / 4, (1 + xi) * (1 - et) / 4, (1 + xi) * (1 + et) / 4,
                                     (1 - xi) * (1 + et) / 4};
                for (std::size_t k = 0; k < 4; ++k) {
                    x += N[k] * axy[2 * k];
                    y += N[k] * axy[2 * k + 1];
                }
                double w = 0;
                for (std::size_t k = 0; k < 12; ++k) w += anp[k] * coeff[k];
                // Wider than the limit on the coefficients, since the float errors of H, of coeff
                // and of the functions add up here.
                EXPECT_NEAR(w, p(x, y), 5e-4);
            }
        }
    }
}

TEST(PlateField, JacobianModes) {
    const Shape s = quadrilaterals()[3];
    float area = 0;
    const Floats axy = normalised(s, area);
    // Corner numbers start at 1: x of corner k is axy[2k - 2] and y is axy[2k - 1].
    const auto x = [&](int k) { return static_cast<double>(axy[static_cast<std::size_t>(2 * k - 2)]); };
    const auto y = [&](int k) { return static_cast<double>(axy[static_cast<std::size_t>(2 * k - 1)]); };
    std::mt19937 gen(30);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int trial = 0; trial < 5; ++trial) {
        const float xi = u(gen), et = u(gen);
        // Derivatives of the bilinear map: xx and yx are those of x and y by XSI, xe and ye those
        // by ETA.
        const double xx = -(1 - et) / 4 * x(1) + (1 - et) / 4 * x(2) + (1 + et) / 4 * x(3) - (1 + et) / 4 * x(4);
        const double yx = -(1 - et) / 4 * y(1) + (1 - et) / 4 * y(2) + (1 + et) / 4 * y(3) - (1 + et) / 4 * y(4);
        const double xe = -(1 - xi) / 4 * x(1) - (1 + xi) / 4 * x(2) + (1 + xi) / 4 * x(3) + (1 - xi) / 4 * x(4);
        const double ye = -(1 - xi) / 4 * y(1) - (1 + xi) / 4 * y(2) + (1 + xi) / 4 * y(3) + (1 - xi) / 4 * y(4);
        // DETJ also carries the mode into the call: 1 here, or 0 further down, asks for the
        // determinant, and -1 for the length along a side. The -3 in DDS shows whether determinant
        // mode touches it.
        float detj = 1, dds = -3;
        int ierr = 5;
        QJAC30(detj, dds, xi, et, axy, kIW, -1, ierr);
        EXPECT_NEAR(detj, xx * ye - xe * yx, 1e-5);
        EXPECT_EQ(ierr, 5);  // unchanged on success
        EXPECT_EQ(dds, -3.0f);
        // Side mode at an interior point changes nothing.
        detj = -1;
        QJAC30(detj, dds, xi, et, axy, kIW, -1, ierr);
        EXPECT_EQ(dds, -3.0f);
        EXPECT_EQ(detj, -1.0f);
    }
    // Sides: the length of the tangent along the side; the XSI side wins at a corner.
    const auto side_length = [&](float xi, float et) {
        // Starts in side mode, with DDS at 0 so that the result has to come from the call.
        float detj = -1, dds = 0;
        int ierr = 0;
        QJAC30(detj, dds, xi, et, axy, kIW, -1, ierr);
        EXPECT_EQ(ierr, 0);
        return dds;
    };
    // The coordinate along a side runs from -1 to 1, a range of 2, so the tangent is half the side
    // long. A side of length 2 gives 1.
    const auto half = [&](int a, int b) { return std::hypot(x(b) - x(a), y(b) - y(a)) / 2; };
    // XSI = 1 is the side from corner 2 to 3, XSI = -1 from 1 to 4, ETA = -1 from 1 to 2 and ETA =
    // 1 from 4 to 3. Where along the side the point lies makes no difference.
    EXPECT_NEAR(side_length(1.0f, 0.2f), half(2, 3), 1e-5);
    EXPECT_NEAR(side_length(-1.0f, -0.5f), half(1, 4), 1e-5);
    EXPECT_NEAR(side_length(0.3f, -1.0f), half(1, 2), 1e-5);
    EXPECT_NEAR(side_length(-0.6f, 1.0f), half(4, 3), 1e-5);
    EXPECT_NEAR(side_length(1.0f, 1.0f), half(2, 3), 1e-5);
}

TEST(PlateField, JacobianFailures) {
    // Corners 1, 2, 3 on a line: DETJ 0 at corner 2, and the side from 1 to 2 in one point.
    const Floats axy = {-1, -1, 1, -1, 3, -1, -1, 1};
    {
        UnitOnFile iw(kIW);
        float detj = 0, dds = 0;
        int ierr = 0;
        // At corner 2 the derivatives are (1, 0) by XSI and (1, 0) by ETA, so the determinant is 1
        // * 0 - 1 * 0 = 0.
        QJAC30(detj, dds, 1.0f, -1.0f, axy, kIW, 0, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(iw.lines(), (Lines{"", " ERROR FROM SUBROUTINE QJAC30, THE DETERMINANT IS:", "", "       DETJ = ", "",
                                     "           1", "  1  0.000000E+00"}));
    }
    {
        const Floats point = {0, 0, 0, 0, 1, 1, 0, 1};  // corners 1 and 2 coincide
        UnitOnFile iw(kIW);
        float detj = -1, dds = 0;
        int ierr = 0;
        // ETA = -1 selects the side between the coinciding corners, whose tangent has length 0;
        // this failure has its own status, -2.
        QJAC30(detj, dds, 0.2f, -1.0f, point, kIW, 0, ierr);
        EXPECT_EQ(ierr, -2);
        // Matched character for character, so a change to the wording in QJAC30 has to be made
        // here too.
        EXPECT_EQ(iw.lines(), (Lines{"", " ERROR FORM SUBROUTINE QJAQ30, THE PARTIAL DDS IS:", "", "        DDS = ", "",
                                     "           1", "  1  0.000000E+00"}));
    }
}

TEST(PlateField, SingularCoefficientMatrixFails) {
    // Four collinear corners: the matrix of nodal values is singular.
    const Floats line = {-3, 0, -1, 0, 1, 0, 3, 0};
    {
        UnitOnFile iw(kIW);
        // Area 4 is passed although the corners enclose none, so the failure stems from the matrix
        // and not from a zero area.
        const Field f = quph30(line, 4.0f, 0, kT, kNu, 0);
        EXPECT_EQ(f.ierr, -1);
        const Lines lines = iw.lines();
        // Guards the fixed indices up to 12. The length of the output part is left open, which is
        // why its last two lines are addressed from the back.
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], " *** ERROR RETURN FROM QUPH30");
        EXPECT_EQ(lines[2], "     ERROR FLAG =  -1");
        EXPECT_EQ(lines[3], "     WITH INPUT PARAMETERS:");
        EXPECT_EQ(lines[4], "     ISHEAR =      0");
        EXPECT_EQ(lines[9], "     RNY    =   0.3000000E+00");
        EXPECT_EQ(lines[10], "");
        EXPECT_EQ(lines[11], " LEAVING SUBROUTINE QUPH30");
        EXPECT_EQ(lines[12], "     WITH OUTPUT PARAMETERS:");
        EXPECT_EQ(lines[lines.size() - 2], "     IERR   =     -1");
        EXPECT_EQ(lines.back(), " " + std::string(100, '-'));
    }
    UnitOnFile iw(kIW);
    EXPECT_EQ(quph30(line, 4.0f, 0, kT, kNu, -1).ierr, -1);
    EXPECT_EQ(iw.lines(), Lines{});
    // A Poisson's ratio of 1 with the shear terms: an infinite shear parameter, no usable H.
    EXPECT_EQ(quph30(kSquare, 4.0f, 1, kT, 1.0f, -1).ierr, -1);
    // The same ratio passes without the shear terms: 1 - RNY = 0 spoils P, but H does not use P
    // then.
    EXPECT_EQ(quph30(kSquare, 4.0f, 0, kT, 1.0f, -1).ierr, 0);
}

TEST(PlateField, TracesByPrintSwitch) {
    const std::string dashes = " " + std::string(100, '-'), unders = " " + std::string(100, '_');
    {
        // The block closes this listing before the second one opens the same unit.
        UnitOnFile iw(kIW);
        EXPECT_EQ(quph30(kSquare, 4.0f, 0, kT, kNu, 6).ierr, 0);
        // Switch 6 marks entry and exit without parameters, between dashes; QSFS30 below, at
        // switch 8, draws underscores and lists its input.
        EXPECT_EQ(iw.lines(), (Lines{"", dashes, " ENTERING SUBROUTINE QUPH30", "", " LEAVING SUBROUTINE QUPH30"}));
    }
    UnitOnFile iw(kIW);
    Floats anp(12);
    int ierr = 0;
    // The geometry terms are those of kSquare, A1 = B2 = 1 and the rest 0, so each pair in the
    // trace shows which value stands first.
    QSFS30(anp, 1, 0, 0, 1, 0, 0, kSquare, 0.5f, 0.5f, 9, kIW, 8, ierr);
    EXPECT_EQ(iw.lines(), (Lines{"", unders, "          ENTERING SUBROUTINE QSFS30", "          WITH INPUT PARAMETERS:",
                                 "                     ID  =      9",
                                 "                     XSI =   0.5000000E+00",
                                 "                     ETA =   0.5000000E+00",
                                 "                   A1,A2 =   0.1000000E+01       0.0000000E+00",
                                 "                   B1,B2 =   0.0000000E+00       0.1000000E+01",
                                 "                   C1,C2 =   0.0000000E+00       0.0000000E+00", "", unders,
                                 "          LEAVING SUBROUTINE QSFS30"}));
}
