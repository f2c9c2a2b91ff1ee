#pragma once
// A regular kinematics grid for the look-up tests: three levels of 3 x 3 points installed in
// memory, its final-format area written on MD-file 5 with a field linear in x, y, z and t, so that
// every word read and every interpolated value can be checked against the field.
#include <gtest/gtest.h>

#include <vector>

#include "started_system_fixture.hpp"
#include "frame/listing_control.hpp"
#include "timesim/grid_lookup.hpp"
#include "state/sea/grid_model.hpp"

namespace grid_test {

using namespace tuvel;


constexpr int MPOINT = 8;
constexpr float DT = 0.5f;
constexpr float Z_LEVEL[3] = {0.0f, -1.0f, -3.0f};

// The field of channel ch at a point and a time.
inline float field(int ch, float x, float y, float z, float t) {
    return 0.5f * ch + (1.0f + ch) * x - 0.25f * (ch + 1) * y + (2.0f - 0.1f * ch) * z + 0.75f * t;
}

class GridLookupTest : public timesim_test::StartedSystemTest {
protected:
    int area = 0;
    int ncel = 0;

    void SetUp() override {
        StartedSystemTest::SetUp();
        GRID_LOOKUP_RESET();
        install_grid();
        write_area(0.0f);
    }
    // Point number of level i, line l (y = 2, 1, 0 from the top), column c (x = 0, 1, 2).
    static int point(int i, int l, int c) { return 9 * (i - 1) + 3 * (l - 1) + c; }

    void install_grid() {
        GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
        g = GridSimulationHeaderBlock{};
        g.LEV = 3;
        for (int i = 1; i <= 3; ++i) {
            g.NLINE(i) = 3;
            g.NCOUL(i) = 3;
            g.DLEX(i) = 1.0f;
            g.ZPOINT(i) = Z_LEVEL[i - 1];
            g.NPOLEV(i) = 9;
            for (int l = 1; l <= 3; ++l)
                for (int c = 1; c <= 3; ++c) {
                    const int p = point(i, l, c);
                    g.point_reference(i, l, c) = p;
                    g.POINTX(p) = static_cast<float>(c - 1);
                    g.POINTY(p) = static_cast<float>(3 - l);
                    g.POINTZ(p) = Z_LEVEL[i - 1];
                }
        }
        ncel = 0;
        for (int f = 2; f <= 3; ++f)
            for (int k = 2; k <= 3; ++k)
                for (int j = 1; j <= 2; ++j) {
                    const int lower[4] = {point(f, k, j), point(f, k, j + 1), point(f, k - 1, j + 1), point(f, k - 1, j)};
                    for (int q = 0; q < 4; ++q) {
                        g.CELLS(8L * ncel + q + 1) = lower[q];
                        g.CELLS(8L * ncel + q + 5) = lower[q] - 9;
                    }
                    ++ncel;
                }
        g.NCEL = ncel;
        int file = 5;
        area = IAMD03(file, 56 * (MPOINT + 1) * ncel);
        ASSERT_EQ(SAFE.IERR, 0);
        g.GRID_FILE_HEADER(23) = area;   // word 22
        GRID_TRANSFORM = GridTransformBlock{};
        GRID_TRANSFORM.ROT1 = {{1.0f, 0.0f, 0.0f, 1.0f}};
        GRID_TRANSFORM.DEPTH = 20.0f;
        GRID_TRANSFORM.MDFILE = 5;
        GRID_TRANSFORM.MPOINT = MPOINT;
        GRID_TRANSFORM.DELTAT = DT;
    }
    // The final-format area: per cell and step the 8 corners with 7 channels; shift is added to
    // every value, so that rewritten words can be told from those read before.
    void write_area(float shift) {
        const GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
        std::vector<float> words;
        for (int c = 1; c <= ncel; ++c)
            for (int s = 1; s <= MPOINT + 1; ++s)
                for (int k = 1; k <= 8; ++k) {
                    const int p = g.CELLS(8L * (c - 1) + k);
                    for (int ch = 0; ch < 7; ++ch) {
                        const float v = (ch == 0 && p > 9) ? 0.0f
                                        : field(ch, g.POINTX(p), g.POINTY(p), g.POINTZ(p), (s - 1) * DT);
                        words.push_back(v + shift);
                    }
                }
        int ipt = area;
        MAWT02(5, ipt, static_cast<int>(words.size()), words);
        ASSERT_EQ(SAFE.IERR, 0);
    }
    // Cell number of the cell table whose lower corner 1 is the given point.
    int cell_of(int corner1) const {
        for (int c = 1; c <= ncel; ++c)
            if (GRID_SIMULATION_HEADER.CELLS(8L * (c - 1) + 1) == corner1) return c;
        return 0;
    }
    static int locate(float x, float y, float zs) {
        float z = zs + 20.0f;
        int search = 0;
        GRID_COORD_TRANSFORM(x, y, z, search);
        int status = 0;
        if (search != 0) GRID_CELL_SEARCH(x, y, z, status);
        return status;
    }
};

}  // namespace grid_test
