// Look-up in a regular kinematics grid: cell search, box test and time window.
#include "grid_lookup_fixture.hpp"

using namespace tuvel;

namespace {

using namespace grid_test;

TEST_F(GridLookupTest, SearchFindsTheCellOfThePointAndItsBox) {
    struct Case {
        float x, y, z;
        int level, corner1;
    } cases[] = {
        {0.3f, 0.4f, -0.5f, 2, point(2, 3, 1)},
        {1.7f, 1.2f, -2.0f, 3, point(3, 2, 2)},
        {0.5f, 0.5f, 0.0f, 2, point(2, 3, 1)},    // at the still-water level: the layer below level 1
        {0.5f, 0.5f, -1.0f, 3, point(3, 3, 1)},   // on level 2: the layer below it
        {1.5f, 0.5f, -7.0f, 3, point(3, 3, 2)},   // below the deepest level: the deepest layer
    };
    for (const Case& c : cases) {
        GRID_LOOKUP_RESET();
        EXPECT_EQ(locate(c.x, c.y, c.z), 0) << c.x;
        const GridLookupStateBlock& s = GRID_LOOKUP_STATE;
        EXPECT_EQ(s.LEVEL, c.level) << c.x;
        EXPECT_EQ(s.ICELL, cell_of(c.corner1)) << c.x;
        EXPECT_EQ(s.CORNER(5), c.corner1 - 9);
        EXPECT_EQ(s.XMAX - s.XMIN, 1.0f);
        EXPECT_EQ(s.YMAX - s.YMIN, 1.0f);
        EXPECT_LE(s.XMIN, c.x);
        EXPECT_LE(s.YMIN, c.y);
        EXPECT_EQ(s.ZMIN, Z_LEVEL[c.level - 1]);
        EXPECT_EQ(s.ZMAX, Z_LEVEL[c.level - 2]);
    }
}

TEST_F(GridLookupTest, BoxTestKeepsTheCellOnItsFacesAndSearchesBelowTheGrid) {
    EXPECT_EQ(locate(0.3f, 0.4f, -0.5f), 0);
    int search = 5;
    struct Face {
        float x, y, z;
        int search;
    } faces[] = {{1.0f, 0.4f, -0.5f, 0}, {0.0f, 1.0f, 0.0f, 0}, {0.5f, 0.5f, -1.0f, 0}, {1.01f, 0.4f, -0.5f, -1}};
    for (const Face& f : faces) {
        float x = f.x, y = f.y, z = f.z + 20.0f;
        GRID_COORD_TRANSFORM(x, y, z, search);
        EXPECT_EQ(search, f.search) << f.x << " " << f.y << " " << f.z;
    }
    // Below the deepest level no box holds the point: every query searches.
    for (int i = 0; i < 3; ++i) {
        float x = 0.5f, y = 0.5f, z = -5.0f + 20.0f;
        GRID_COORD_TRANSFORM(x, y, z, search);
        EXPECT_EQ(search, -1);
        int status = 0;
        GRID_CELL_SEARCH(x, y, z, status);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(GridLookupTest, TransformRotatesIntoSimulationAxesAndFirstCallSearches) {
    const float c = 0.8f, s = 0.6f;
    GRID_TRANSFORM.ROT1 = {{c, -s, s, c}};
    float x = 2.0f, y = 1.0f, z = 5.0f;
    int search = 0;
    GRID_COORD_TRANSFORM(x, y, z, search);
    EXPECT_EQ(search, -1);
    EXPECT_FLOAT_EQ(x, c * 2.0f + s * 1.0f);
    EXPECT_FLOAT_EQ(y, -s * 2.0f + c * 1.0f);
    EXPECT_FLOAT_EQ(z, -15.0f);
    GRID_TRANSFORM.ROT1 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    x = 0.5f, y = 0.5f, z = 19.5f;
    GRID_COORD_TRANSFORM(x, y, z, search);
    EXPECT_EQ(search, -1);   // no cell yet
}

TEST_F(GridLookupTest, PointsOutsideOrInAnIncompleteCellFindNoCell) {
    EXPECT_EQ(locate(2.5f, 0.5f, -0.5f), -1);   // beyond the last column
    EXPECT_EQ(GRID_LOOKUP_STATE.ICELL, 0);
    EXPECT_EQ(locate(0.5f, 2.5f, -0.5f), -1);   // beyond the top line
    // A corner missing above: the cell cannot be matched in the cell table.
    GRID_SIMULATION_HEADER.point_reference(1, 3, 2) = 0;
    EXPECT_EQ(locate(0.5f, 0.5f, -0.5f), -1);
    GRID_SIMULATION_HEADER.point_reference(1, 3, 2) = point(1, 3, 2);
    GRID_SIMULATION_HEADER.CELLS(8L * (cell_of(point(2, 3, 1)) - 1) + 1) = 99;   // the cell record differs from the search
    EXPECT_EQ(locate(0.5f, 0.5f, -0.5f), -1);
    int search = 0;
    float x = 0.5f, y = 0.5f, z = 19.5f;
    GRID_COORD_TRANSFORM(x, y, z, search);
    EXPECT_EQ(search, -1);   // a failed search leaves no box
}

TEST_F(GridLookupTest, WindowReadsOnlyWhatTheTimeNeeds) {
    ASSERT_EQ(locate(0.3f, 0.4f, -0.5f), 0);
    const GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    const GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    // Window word of half h (0, 1), corner k, channel ch against the field at step time t.
    const auto expect_window = [&](int h, float t, float shift, const char* what) {
        for (int k = 1; k <= 8; ++k) {
            const int p = s.CORNER(k);
            for (int ch = 1; ch < 7; ++ch)
                ASSERT_FLOAT_EQ(s.WINDOW(56 * h + 7 * (k - 1) + ch + 1),
                                field(ch, g.POINTX(p), g.POINTY(p), g.POINTZ(p), t) + shift)
                    << what << " half " << h << " corner " << k << " channel " << ch;
            const float e = p > 9 ? 0.0f : field(0, g.POINTX(p), g.POINTY(p), 0.0f, t);
            ASSERT_FLOAT_EQ(s.WINDOW(56 * h + 7 * (k - 1) + 1), e + shift) << what;
        }
    };
    int status = 0;
    SWITCH(1.2f, -1, status);   // g = 3: steps 3 and 4
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.STEP, 3);
    EXPECT_FLOAT_EQ(s.T0, 1.0f);
    EXPECT_FLOAT_EQ(s.T1, 1.5f);
    expect_window(0, 1.0f, 0.0f, "load");
    expect_window(1, 1.5f, 0.0f, "load");

    write_area(100.0f);   // from now on, words read from the file are shifted
    SWITCH(1.5f, 0, status);   // at t1: no read
    expect_window(1, 1.5f, 0.0f, "at t1");
    SWITCH(2.0f, 0, status);   // t1 + DELTAT: one step on, one 56-word read
    EXPECT_EQ(s.STEP, 4);
    expect_window(0, 1.5f, 0.0f, "advance");
    expect_window(1, 2.0f, 100.0f, "advance");

    write_area(200.0f);
    SWITCH(0.9f, 0, status);   // backwards: a full reload
    EXPECT_EQ(s.STEP, 2);
    expect_window(0, 0.5f, 200.0f, "back");
    expect_window(1, 1.0f, 200.0f, "back");
    SWITCH(3.1f, 0, status);   // beyond t1 + DELTAT: a full reload
    EXPECT_EQ(s.STEP, 7);
    expect_window(0, 3.0f, 200.0f, "beyond");
    write_area(300.0f);
    SWITCH(3.2f, -1, status);   // the reload flag reads even inside the window
    expect_window(0, 3.0f, 300.0f, "forced");
    EXPECT_EQ(status, 0);
}

TEST_F(GridLookupTest, LastStepReadsNothingPastTheSeries) {
    ASSERT_EQ(locate(0.3f, 0.4f, -0.5f), 0);
    GridLookupStateBlock& s = GRID_LOOKUP_STATE;
    for (int w = 57; w <= 112; ++w) s.WINDOW(w) = -7.0f;
    int status = 0;
    SWITCH(MPOINT * DT, -1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.STEP, MPOINT + 1);
    EXPECT_EQ(s.WINDOW(57), -7.0f);   // the next cell's first step was not read
    EXPECT_FLOAT_EQ(s.WINDOW(2), field(1, s.XMIN, s.YMIN, -1.0f, MPOINT * DT));
    // A time beyond the series is refused before anything is read.
    SWITCH(MPOINT * DT + 2.0f, 0, status);
    EXPECT_EQ(status, -1);
    const std::string text = take_iw();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM SWITCH\n     ERROR FLAG =    -1"), std::string::npos) << text;
}

TEST_F(GridLookupTest, DatabaseFailureIsTheWindowsError) {
    ASSERT_EQ(locate(0.3f, 0.4f, -0.5f), 0);
    SAFE.IERR = -9;
    int status = 0;
    SWITCH(1.0f, -1, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(GRID_LOOKUP_STATE.STEP, 0);
    SAFE.IERR = 0;
    status = 0;
    SWITCH(1.0f, -1, status);
    ASSERT_EQ(status, 0);
    status = -3;   // entered failing with nothing to read: the error return again
    SWITCH(1.0f, 0, status);
    EXPECT_EQ(status, -3);
    EXPECT_NE(take_iw().find("     ERROR FLAG =    -3"), std::string::npos);
}

}  // namespace
