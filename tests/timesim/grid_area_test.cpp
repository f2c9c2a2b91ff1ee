// Simulation area of the grid path: the program's pentagon, the contour of a level's grid, which
// must enclose every node inside the pentagon, and the numbering of a level's points.
#include "listing_file_fixture.hpp"

#include <cmath>

#include "timesim/grid_area.hpp"

using namespace tuvel;

namespace {

// Holds the pentagon's corners with what PENTA derives from them: a slope rc and an intercept bc
// for each side, and the numbers of the extreme corners. CNTOUR takes these as inputs, so PENTA
// must run first for the same corners.
class GridAreaTest : public timesim_test::ListingFileTest {
protected:
    Table1<float, 5> x{}, y{}, rc{}, bc{};
    Table1<int, 5> iuplow{};
    int iymax = 0, iymin = 0, ixmax = 0, istop = 0;

    // The regular pentagon of radius r with its corners at 200, 128, 56, -16 and -88 degrees.
    void program_pentagon(float r) {
        // The angles fall by 72 degrees from corner to corner, so the corners run clockwise. The
        // side test in inside depends on that order.
        const float angle[5] = {200.0f, 128.0f, 56.0f, -16.0f, -88.0f};
        for (int i = 1; i <= 5; ++i) {
            x(i) = r * std::cos(angle[i - 1] / 180.0f * 3.1415927f);
            y(i) = r * std::sin(angle[i - 1] / 180.0f * 3.1415927f);
        }
        PENTA(x, y, rc, bc, iymax, iymin, ixmax, iuplow, istop);
    }
    bool inside(float px, float py) const {
        for (int i = 1; i <= 5; ++i) {   // clockwise corners: inside lies right of every side
            // The corner after number 5 is number 1, which closes the pentagon.
            const int j = i % 5 + 1;
            const float cross = (x(j) - x(i)) * (py - y(i)) - (y(j) - y(i)) * (px - x(i));
            // A positive cross product puts the point left of the side and so outside. A point
            // exactly on a side gives 0 and counts as inside.
            if (cross > 0.0f) return false;
        }
        return true;
    }
};

TEST_F(GridAreaTest, ProgramPentagon) {
    program_pentagon(10.0f);
    // For radius 10 corner 3 is highest (y = 8.29), corner 5 lowest (-9.99) and corner 4 farthest
    // right (x = 9.61). Sides 1 to 3 run along the top and carry flag 1; sides 4 and 5 run along
    // the bottom and carry 2.
    EXPECT_EQ(iymax, 3);
    EXPECT_EQ(iymin, 5);
    EXPECT_EQ(ixmax, 4);
    EXPECT_EQ(istop, 3);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(iuplow(i), i <= 3 ? 1 : 2);
    // Side 1 rises from (-9.40, -3.42) to (-6.16, 7.88), a slope of 11.30 / 3.24 = 3.49.
    EXPECT_NEAR(rc(1), 3.49, 0.01);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(bc(i), y(i) - rc(i) * x(i), 1e-4);
    EXPECT_EQ(listing().find("INPUT-ERROR"), std::string::npos);
}

TEST_F(GridAreaTest, NearlyParallelSideIsRejectedAndNoCornerIsSet) {
    // A valid call first leaves corner numbers that are not zero, so the zeros checked below show
    // that the rejected call resets them.
    program_pentagon(10.0f);
    y(2) = y(1);   // side 1 flat
    PENTA(x, y, rc, bc, iymax, iymin, ixmax, iuplow, istop);
    EXPECT_EQ(iymax, 0);
    EXPECT_EQ(ixmax, 0);
    EXPECT_EQ(istop, 0);
    x(2) = x(1);   // side 1 vertical
    y(2) = 5.0f;
    PENTA(x, y, rc, bc, iymax, iymin, ixmax, iuplow, istop);
    EXPECT_EQ(ixmax, 0);
    const std::string text = listing();
    const std::string lines = "INPUT-ERROR IN SUBROUTINE \"PENTA\"\nAT LEAST TWO OF THE PENTAGON SIDES ARE ALMOST PARALELL\n"
                              "NOTE THAT NONE OF THE SIDES ARE ALLOWED TO HAVESLOPES .GT. 10**6 OR .LT.10**-6\n";
    EXPECT_NE(text.find(lines), std::string::npos) << text;
    // Searching on from just past the first match proves that the message is written twice, once
    // for the flat side and once for the vertical one.
    EXPECT_NE(text.find(lines, text.find(lines) + 1), std::string::npos);
}

TEST_F(GridAreaTest, ContourOfRadiusTenAndSpacingTwo) {
    program_pentagon(10.0f);
    int nline = 0, ncoul = 0;
    CNTOUR(rc, bc, iymax, iymin, ixmax, 2.0f, x, y, istop, nline, ncoul);
    const GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
    EXPECT_EQ(t.FLAG, 0);
    // The grid is laid out from corner 1. The top lies 11.71 above it, so six spacings of 2 are
    // needed; the bottom lies 6.57 below and needs four, which makes 6 + 1 + 4 = 11 lines. The
    // width of 19.01 needs ten spacings, so 11 columns.
    EXPECT_EQ(nline, 11);
    EXPECT_EQ(ncoul, 11);
    EXPECT_EQ(t.INDARR(7, 1), 1);   // corner 1 on line L1 = 7
    EXPECT_FLOAT_EQ(t.YCOORD(7), y(1));
    EXPECT_FLOAT_EQ(t.YCOORD(1), y(1) + 12.0f);
    EXPECT_FLOAT_EQ(t.XCOORD(11), x(1) + 20.0f);
    EXPECT_EQ(t.XCOORD(12), 0.0f);
}

TEST_F(GridAreaTest, ContourEnclosesThePentagon) {
    struct Case {
        float r, g;
    } cases[] = {{10.0f, 2.0f}, {10.0f, 1.5f}, {20.0f, 3.0f}, {7.5f, 1.1f}, {30.0f, 4.4f}};
    for (const Case& c : cases) {
        program_pentagon(c.r);
        int nline = 0, ncoul = 0;
        CNTOUR(rc, bc, iymax, iymin, ixmax, c.g, x, y, istop, nline, ncoul);
        const GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
        ASSERT_EQ(t.FLAG, 0) << c.r << " " << c.g;
        for (int l = 1; l <= nline; ++l) {
            // The first and last marked columns bound each line. Every node inside the pentagon
            // must lie between them, since the numbering of points runs from one to the other; a
            // line without marks keeps both at 0.
            int first = 0, last = 0;
            for (int col = 1; col <= ncoul; ++col)
                if (t.INDARR(l, col) != 0) {
                    if (first == 0) first = col;
                    last = col;
                }
            for (int col = 1; col <= ncoul; ++col)
                if (inside(t.XCOORD(col), t.YCOORD(l))) {
                    EXPECT_GE(col, first) << c.r << " " << c.g << " line " << l;
                    EXPECT_LE(col, last) << c.r << " " << c.g << " line " << l;
                    EXPECT_NE(first, 0);
                }
        }
        // Nothing is marked outside the level's lines and columns.
        for (int l = 1; l <= GRID_MAX_LINES; ++l)
            for (int col = 1; col <= GRID_MAX_COLUMNS; ++col)
                if (l > nline || col > ncoul) {
                    EXPECT_EQ(t.INDARR(l, col), 0) << c.r << " " << l << " " << col;
                }
    }
}

TEST_F(GridAreaTest, GridOfMoreThanFifteenColumnsStopsWithTheAdvice) {
    program_pentagon(20.0f);
    int nline = 0, ncoul = 0;
    // The pentagon is 38.02 wide, so a spacing of 2.5 needs 16 intervals and 17 columns, more than
    // the limit of 15. A spacing of 3 needs 13 intervals and 14 columns.
    CNTOUR(rc, bc, iymax, iymin, ixmax, 2.5f, x, y, istop, nline, ncoul);
    EXPECT_EQ(GRID_CONTOUR_TABLES.FLAG, -3);
    // The counts stay within the table sizes even when the call fails, so loops that use them do
    // not run past the tables.
    EXPECT_LE(nline, GRID_MAX_LINES);
    EXPECT_LE(ncoul, GRID_MAX_COLUMNS);
    const std::string text = listing();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM CNTOUR\n     ERROR FLAG =    -3\n     SUBSCRIPT OUT OF RANGE:\n        JNDEX="),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   MNL  =   15\n        INDEXL="), std::string::npos);
    EXPECT_NE(text.find("     NUMBER OF COLUMNS OR LINES IN SIMULATION GRID TOO LARGE. \n"
                        "     PROBLEM MAY POSSIBLY BE SOLVED BY EITHER INCREACE THE CUTOFF PERIOD,\n"
                        "     REDUCE THE HORIZONTAL GRID SIZE OR INCREACE THE SPACE BETWEEN GRIDCELLS.\n"
                        "     IF THIS IS UNSATISFACTORY PLEASE CONTACT MAINTENACE DEPARTMENT.\n"),
              std::string::npos)
        << text;
    // A coarser grid fits.
    CNTOUR(rc, bc, iymax, iymin, ixmax, 3.0f, x, y, istop, nline, ncoul);
    EXPECT_EQ(GRID_CONTOUR_TABLES.FLAG, 0);
}

TEST_F(GridAreaTest, PointsNumberEveryNodeBetweenTheFirstAndLastMarkOfALine) {
    GRID_SIMULATION_HEADER = GridSimulationHeaderBlock{};
    GridContourTablesBlock& t = GRID_CONTOUR_TABLES;
    t = GridContourTablesBlock{};
    for (int c = 1; c <= 4; ++c) t.XCOORD(c) = 10.0f * c;
    for (int l = 1; l <= 3; ++l) t.YCOORD(l) = -1.0f * l;
    t.INDARR(1, 2) = 1;
    t.INDARR(1, 4) = 1;   // a gap at column 3
    t.INDARR(3, 1) = 1;   // line 2 has no marks
    int points = 0;
    GRID_TABLE_RESET(-5.0f, 2, 3, 4, 40, points);
    EXPECT_EQ(points, 4);
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    EXPECT_EQ(g.point_reference(2, 1, 2), 41);
    EXPECT_EQ(g.point_reference(2, 1, 3), 42);
    EXPECT_EQ(g.point_reference(2, 1, 4), 43);
    EXPECT_EQ(g.point_reference(2, 3, 1), 44);
    EXPECT_EQ(g.point_reference(2, 1, 1), 0);
    EXPECT_EQ(g.point_reference(2, 2, 2), 0);
    EXPECT_EQ(g.POINTX(42), 30.0f);
    EXPECT_EQ(g.POINTY(44), -3.0f);
    EXPECT_EQ(g.POINTZ(43), -5.0f);
    // The level's table is cleared before it is numbered again.
    t.INDARR(1, 2) = t.INDARR(1, 4) = 0;
    GRID_TABLE_RESET(-5.0f, 2, 3, 4, 0, points);
    EXPECT_EQ(points, 1);
    EXPECT_EQ(g.point_reference(2, 1, 2), 0);
    EXPECT_EQ(g.point_reference(2, 3, 1), 1);
}

}  // namespace
