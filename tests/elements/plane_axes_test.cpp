// Plane coordinates and local axes of flat elements: the stated squares, random shapes against
// distances and orthonormality, and the bad-shape reports.
#include "elements/plane_axes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"

using namespace tuvel;
using runtime_test::UnitOnFile;

namespace {

// Routines get this unit for their reports, and the tests open a UnitOnFile on the same number to
// read them back.
constexpr int kIW = 17;
using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

// One-based access by columns to a matrix of order n; at(TL, 3, 2, 1) reads m[1].
float at(const Floats& m, int n, int i, int j) { return m[static_cast<std::size_t>(i - 1 + n * (j - 1))]; }

Floats identity(int n) {
    Floats I(static_cast<std::size_t>(n * n), 0.0f);
    // A step of n + 1 goes one column on and one row down, along the diagonal.
    for (int k = 0; k < n; ++k) I[static_cast<std::size_t>(k * (n + 1))] = 1.0f;
    return I;
}

// Text as PRINT_LINE writes a 132-character text: one blank in front, 131 characters.
std::string printed(const std::string& text) { return " " + text + std::string(131 - text.size(), ' '); }

}  // namespace

TEST(PlaneAxes, UnitSquaresOfTheStatedCases) {
    // Stays open over all three blocks, so the check at the end covers each call in the test.
    UnitOnFile iw(kIW);
    {
        // T is filled with 9 so that the zeros outside the diagonal blocks must really be written;
        // 576 is 24 * 24.
        Floats X = {0, 1, 1, 0}, Y = {0, 0, 1, 1}, Z = {0, 0, 0, 0}, T(576, 9.0f);
        int ierr = 99;
        COPL80(4, X, Y, Z, 24, T, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // Node 1 is at the origin and side 1-2 lies on global x, so local and global coordinates
        // agree without rounding.
        EXPECT_EQ(X, (Floats{0, 1, 1, 0}));
        EXPECT_EQ(Y, (Floats{0, 0, 1, 1}));
        EXPECT_EQ(Z, (Floats{0, 0, 0, 0}));
        EXPECT_EQ(T, identity(24));
    }
    {
        Floats X = {0, 0, 0, 0}, Y = {0, 1, 1, 0}, Z = {0, 0, 1, 1}, TL(9);
        int iflag = 99;
        // Called before COPL80, which replaces the global coordinates by local ones.
        DIRC30(TL, X, Y, Z, kIW, 0, iflag);
        EXPECT_EQ(iflag, 0);
        // Stored by columns, so row 1 is found at positions 0, 3 and 6 and reads (0, 1, 0).
        EXPECT_EQ(TL, (Floats{0, 0, 1, 1, 0, 0, 0, 1, 0}));  // rows: global y, global z, global x
        Floats T(576);
        int ierr = 99;
        COPL80(4, X, Y, Z, 24, T, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // Node 3 at (0, 1, 1) gives 1 along global y, 1 along global z and 0 along global x, hence
        // (1, 1, 0) in local axes.
        EXPECT_EQ(X, (Floats{0, 1, 1, 0}));
        EXPECT_EQ(Y, (Floats{0, 0, 1, 1}));
        EXPECT_EQ(Z, (Floats{0, 0, 0, 0}));
    }
    {
        // A fourth node out of plane keeps its local z without an error.
        Floats X = {0, 1, 1, 0}, Y = {0, 0, 1, 1}, Z = {0, 0, 0, 0.25f}, T(576);
        int ierr = 99;
        COPL80(4, X, Y, Z, 24, T, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // The axes follow from the first three nodes, which lie in the global x-y plane here, so
        // the height of the fourth passes through exactly.
        EXPECT_EQ(Z[3], 0.25f);
    }
    EXPECT_EQ(iw.lines(), Lines{});
}

TEST(PlaneAxes, RandomShapesKeepDistancesAndGetOrthonormalAxes) {
    std::mt19937 rng(27);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    for (int trial = 0; trial < 40; ++trial) {
        // Even trials take triangles and odd ones four nodes; the fourth node is random too, so in
        // general it lies off the plane of the others.
        const int nnod = trial % 2 ? 4 : 3;
        const int nt = 6 * nnod;
        Floats X(4), Y(4), Z(4);
        for (int i = 0; i < nnod; ++i) X[i] = coord(rng), Y[i] = coord(rng), Z[i] = coord(rng);
        // Kept because COPL80 overwrites X, Y and Z, and the distances have to be compared with
        // the global ones.
        const Floats gx = X, gy = Y, gz = Z;
        Floats TL(9);
        int iflag = 99;
        // Needs the global coordinates, so it runs first; its TL is the reference for the blocks
        // of T.
        DIRC30(TL, X, Y, Z, kIW, -1, iflag);
        ASSERT_EQ(iflag, 0);
        Floats T(static_cast<std::size_t>(nt * nt), 5.0f);
        int ierr = 99;
        COPL80(nnod, X, Y, Z, nt, T, kIW, -1, ierr);
        ASSERT_EQ(ierr, 0);
        // TL orthonormal and right-handed (row 1 x row 2 = row 3).
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b) {
                double s = 0.0;
                for (int k = 1; k <= 3; ++k) s += at(TL, 3, a, k) * at(TL, 3, b, k);
                EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-6);
            }
        for (int k = 1; k <= 3; ++k) {
            // The two indices that follow k in cyclic order: 2, 3 for k = 1, then 3, 1, then 1, 2.
            // That order gives the components of the cross product their sign, so left-handed axes
            // would fail.
            const int k1 = k % 3 + 1, k2 = (k + 1) % 3 + 1;
            EXPECT_NEAR(at(TL, 3, 1, k1) * at(TL, 3, 2, k2) - at(TL, 3, 1, k2) * at(TL, 3, 2, k1), at(TL, 3, 3, k), 1e-6);
        }
        // Distances kept; node 1 at the origin, node 2 on local x, node 3 in the x-y plane, y > 0.
        for (int i = 0; i < nnod; ++i)
            for (int j = 0; j < i; ++j) {
                const double dg = std::hypot(gx[i] - gx[j], gy[i] - gy[j], gz[i] - gz[j]);
                const double dl = std::hypot(X[i] - X[j], Y[i] - Y[j], Z[i] - Z[j]);
                // Relative for distances above 1 and absolute below, so that close nodes do not
                // ask for more than float can give.
                EXPECT_NEAR(dl, dg, 1e-5 * std::max(1.0, dg));
            }
        // Exact, because node 1 is measured from itself; the other zeros come out of sums of
        // products and need a tolerance.
        EXPECT_EQ(X[0], 0.0f);
        EXPECT_EQ(Y[0], 0.0f);
        EXPECT_EQ(Z[0], 0.0f);
        EXPECT_NEAR(Y[1], 0.0f, 1e-5f);
        EXPECT_NEAR(Z[1], 0.0f, 1e-5f);
        EXPECT_NEAR(Z[2], 0.0f, 1e-5f);
        EXPECT_GT(Y[2], 0.0f);
        // T: copies of TL on the diagonal, zeros elsewhere.
        for (int i = 1; i <= nt; ++i)
            for (int j = 1; j <= nt; ++j) {
                // Integer division numbers the 3 x 3 blocks. Entry (5,4) is in block 1 both ways
                // and must equal TL(2,1), bit for bit, as T carries copies.
                const bool block = (i - 1) / 3 == (j - 1) / 3;
                EXPECT_EQ(at(T, nt, i, j), block ? at(TL, 3, (i - 1) % 3 + 1, (j - 1) % 3 + 1) : 0.0f) << i << "," << j;
            }
    }
}

TEST(PlaneAxes, OrderNotAMultipleOfThreeStaysInsideT) {
    // Side 1-2 along global y and node 3 above it in z, so the axes are global y, z and x as in
    // the second square.
    Floats X = {0, 0, 0}, Y = {0, 1, 1}, Z = {0, 0, 1};
    Floats T(17, 8.0f);  // 16 for order 4, one guard value
    int ierr = 99;
    COPL80(3, X, Y, Z, 4, T, kIW, -1, ierr);
    EXPECT_EQ(ierr, 0);
    // By columns of four: the whole first block with a zero below each of its columns, then column
    // 4, which is zero as TL(1,1) is 0 for these axes. The last 8 is the guard.
    EXPECT_EQ(T, (Floats{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 8}));
}

TEST(PlaneAxes, BadShapesReportAndLeaveTheCoordinates) {
    // axis and cause are the two lines that tell the failures apart in the listing.
    struct Case {
        const char* what;
        Floats X, Y, Z;
        std::string axis, cause;
    };
    // In the first case nodes 1 and 2 are 5e-7 apart, which counts as coinciding, so no x
    // direction exists. In the second the nodes are (0,0,0), (1,1,1) and (3,3,3): local x exists,
    // but no normal to a plane.
    const Case cases[] = {
        {"coinciding first nodes", {0, 5e-7f, 1}, {0, 0, 1}, {0, 0, 0}, "               Local X-axis cannot be defined ",
         "               Coinciding nodes "},
        {"third node on the line", {0, 1, 3}, {0, 1, 3}, {0, 1, 3}, "               Local Z-axis cannot be defined ",
         "               Coinciding nodes or three a nodes on a straight line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int ipsw : {0, -1}) {
            // The shape message goes to unit 6 and the error flags to kIW, so both are captured.
            UnitOnFile listing(6);
            UnitOnFile iw(kIW);
            Floats X = c.X, Y = c.Y, Z = c.Z, T(324, 3.0f);
            int ierr = 0;
            COPL80(3, X, Y, Z, 18, T, kIW, ipsw, ierr);
            // COPL80 returns its own status; the -3 of DIRC30 shows up in the report alone.
            EXPECT_EQ(ierr, -2);
            EXPECT_EQ(X, c.X);
            EXPECT_EQ(Y, c.Y);
            EXPECT_EQ(Z, c.Z);
            // The fill value 3 is gone: T is cleared even though the call fails, while the
            // coordinates stay global.
            EXPECT_EQ(T, Floats(324, 0.0f));
            if (ipsw < 0) {
                EXPECT_EQ(listing.lines(), Lines{});
                EXPECT_EQ(iw.lines(), Lines{});
            } else {
                EXPECT_EQ(listing.lines(), (Lines{"", printed(" *** ERROR *** Bad element shape "), printed(c.axis),
                                                  printed(c.cause)}));
                EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3", "", "", "",
                                             " *** ERROR RETURN FROM COPL80 ***", "     ERROR FLAG = -2"}));
            }
        }
    }
}

TEST(PlaneAxes, NodeCountsOutsideTheArraysChangeNothing) {
    // One below and one above the three or four nodes that the other tests use.
    for (int nnod : {2, 5}) {
        UnitOnFile iw(kIW);
        Floats X = {0, 1, 1, 0}, Y = {0, 0, 1, 1}, Z = {1, 1, 1, 1}, T(36, 4.0f);
        int ierr = 0;
        COPL80(nnod, X, Y, Z, 6, T, kIW, 0, ierr);
        EXPECT_EQ(ierr, -2);
        // Z is the telling coordinate: moving the origin to node 1 would turn the ones into zeros.
        EXPECT_EQ(Z, Floats(4, 1.0f));
        // Unlike a bad shape, a bad node count leaves T as it was, so this check comes before T is
        // cleared.
        EXPECT_EQ(T, Floats(36, 4.0f));
        EXPECT_EQ(iw.lines(), (Lines{"", "", "", " *** ERROR RETURN FROM COPL80 ***", "     ERROR FLAG = -2"}));
    }
    // Four nodes asked of arrays that hold three.
    Floats X = {0, 1, 1}, Y = {0, 0, 1}, Z = {0, 0, 0}, T(36, 4.0f);
    int ierr = 0;
    COPL80(4, X, Y, Z, 6, T, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(T, Floats(36, 4.0f));
    // T too small for its order.
    COPL80(3, X, Y, Z, 7, T, kIW, -1, ierr);
    // Order 7 takes 49 values and T holds 36.
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(Y, (Floats{0, 0, 1}));
}

TEST(PlaneAxes, TraceAtPrintSwitchFive) {
    UnitOnFile iw(kIW);
    // The legs lie on global x and y, so local axes equal global ones and T is the unit matrix of
    // order 3.
    Floats X = {0, 1, 0}, Y = {0, 0, 1}, Z = {0, 0, 0}, T(9);
    int ierr = 99;
    COPL80(3, X, Y, Z, 3, T, kIW, 5, ierr);
    EXPECT_EQ(ierr, 0);
    const Lines lines = iw.lines();
    ASSERT_EQ(lines.size(), 4u + 5u + 5u);
    EXPECT_EQ(lines[3], " ENTERING COPL80");
    EXPECT_EQ(lines[5], " LEAVING COPL80");
    EXPECT_EQ(lines[7], " T-MATRIX :");
    EXPECT_EQ(lines[11], "    1  1.0000000000000E+00  0.0000000000000E+00  0.0000000000000E+00");
}
