// Stress extrapolation through the shell thickness against the straight line through the two
// level values, and the selection of layers.
#include "model/thickness_extrapolation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/toolkit_start.hpp"
#include "result_records_fixture.hpp"

namespace {

using V = std::vector<float>;
using I = std::vector<int>;

// Reference value at z, worked out in double precision apart from the code under test; x1 and x2
// must differ.
double line(double y1, double y2, double x1, double x2, double z) { return y1 + (y2 - y1) * (z - x1) / (x2 - x1); }

// Each test writes its own RDIELCOR layer description, then passes a stress record through DECSTR.
// The layer selection is global state, so its count is set to -1, no selection, both before and
// after a test; otherwise a selection made in one test would thin out the layers in the next.
class Extrapolation : public model_test::ResultRecords {
protected:
    void SetUp() override {
        ResultRecords::SetUp();
        TOOLKIT_START_STATE.layer_count = -1;
        declare("RDIELCOR", 1);
    }
    void TearDown() override {
        TOOLKIT_START_STATE.layer_count = -1;
        ResultRecords::TearDown();
    }
    // What DECSTR leaves behind. The arrays are filled with -9 and groups starts at 77, so that
    // anything not written can be told from a result.
    struct Run {
        V s, coord;
        int groups = 0, nlay = 0, status = 0;
    };
    // One row and one column of in-plane points (P per level), M levels.
    static Run run(int type, int M, int P, int nlay, const I& codes, int pair, const V& values, const V& coord,
                   int ielcor = 1) {
        Run r;
        // The five leading words are the length, reference, element, point alternative and
        // component definition. The length is set once the values are in. The values run over
        // components fastest, then points, then levels.
        V rec = {0, 1, 5, 1, 1};
        rec.insert(rec.end(), values.begin(), values.end());
        rec[0] = float(rec.size());
        r.s.assign(400, -9.0f);
        r.coord = coord;
        r.coord.resize(400, -9.0f);
        r.groups = 77;
        r.nlay = nlay;
        DECSTR(rec, M, 1, P, int(codes.size()), pair, type, codes, ielcor, 5, P, r.coord, r.s, r.groups, r.nlay,
               r.status);
        return r;
    }
};

TEST_F(Extrapolation, LineThroughTwoPoints) {
    float a = 0, b = 0;
    // The slope is (3 - 1) / 1 = 2 and the value at zero 1 + 2 * 0.5 = 2.
    LINE_THROUGH_TWO_POINTS(1, 3, -0.5f, 0.5f, a, b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 2.0f);
    // In single precision the added 1e-26 is lost and both abscissas are equal. Instead of a
    // division by zero the result is slope 0 and the mean, 2.
    LINE_THROUGH_TWO_POINTS(1, 3, 0.25f, 0.25f + 1e-26f, a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 2.0f);
}

TEST_F(Extrapolation, OneLayer) {
    put("RDIELCOR", {1, 0, -0.5f, 0.5f, 0, 0, -1, 2});
    as_input();
    const V coord = {0, 0, -0.5f, 0, 0, 0.5f};
    Run r = run(24, 2, 1, 1, {1}, 0, {1, 3}, coord);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.groups, 2);
    EXPECT_EQ((V{r.s[0], r.s[1]}), (V{4, 0}));
    EXPECT_EQ((V{r.coord[2], r.coord[5]}), (V{1, -1}));
    // Code 5 is a shear component, which is set to zero on both outer surfaces here.
    r = run(24, 2, 1, 1, {5}, 0, {1, 3}, coord);
    EXPECT_EQ((V{r.s[0], r.s[1]}), (V{0, 0}));
    // Six components with code 3: the full stress state keeps the fitted shear.
    r = run(24, 2, 1, 1, {1, 2, 3, 4, 5, 6}, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0}, coord);
    // The 4 on the upper surface shows that the shear is not set to zero; the 0 below is simply
    // the value of the line at z = -1.
    EXPECT_EQ((V{r.s[4], r.s[6 + 4]}), (V{4, 0}));
    // Equal level coordinates: the mean on both surfaces.
    put("RDIELCOR", {2, 0, 0.25f, 0.25f, 0, 0, -1, 2});
    as_input();
    r = run(24, 2, 1, 1, {1}, 0, {1, 3}, coord, 2);
    EXPECT_EQ((V{r.s[0], r.s[1]}), (V{2, 2}));
}

TEST_F(Extrapolation, ThreeLayersAgainstTheLine) {
    const V z = {-0.8f, -0.4f, -0.1f, 0.2f, 0.4f, 0.8f};
    const V bottoms = {-1, -0.2f, 0.3f};
    // After the six levels come one row and two column coordinates, then a bottom and a level
    // count for each of the three layers.
    put("RDIELCOR", {1, 0, z[0], z[1], z[2], z[3], z[4], z[5], 0, 0, 0, -1, 2, -0.2f, 2, 0.3f, 2});
    as_input();
    const I codes = {1, 2, 4, 5, 6};
    const int P = 2, Vn = 5, M = 6;
    // A fixed seed gives the same values in each run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-100, 100);
    V values(M * P * Vn), coord(M * P * 3);
    for (auto& v : values) v = u(gen);
    for (int l = 0; l < M; ++l)
        for (int j = 0; j < P; ++j) {
            coord[(l * P + j) * 3 + 0] = float(j);
            coord[(l * P + j) * 3 + 2] = z[l];
        }
    const Run r = run(24, M, P, 3, codes, 0, values, coord);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.groups, 6);
    for (int i = 1; i <= 3; ++i) {
        const int l1 = 2 * i - 2, l2 = 2 * i - 1;   // 0-based levels of layer i
        // A layer reaches up to the bottom of the next one, the last to z = 1.
        const double zb = bottoms[i - 1], zt = i < 3 ? bottoms[i] : 1.0;
        // Groups run from the top down, two to a layer: layer 1 has its bottom in group 6 and its
        // top in group 5, layer 3 in groups 2 and 1. An interface such as z = -0.2 thus appears
        // twice, in groups 5 and 4, once with the line of each layer.
        const int gb = 6 + 1 - (2 * i - 1), gt = 6 + 1 - 2 * i;
        for (int j = 0; j < P; ++j)
            for (int k = 0; k < Vn; ++k) {
                SCOPED_TRACE(testing::Message() << "layer " << i << " point " << j << " value " << k);
                const double y1 = values[(l1 * P + j) * Vn + k], y2 = values[(l2 * P + j) * Vn + k];
                double bottom = line(y1, y2, z[l1], z[l2], zb), top = line(y1, y2, z[l1], z[l2], zt);
                const bool shear = codes[k] == 5 || codes[k] == 6;
                // Only the two outer surfaces are free of shear; at the interfaces the
                // extrapolated shear must stay.
                if (shear && i == 1) bottom = 0;
                if (shear && i == 3) top = 0;
                const float got_b = r.s[((gb - 1) * P + j) * Vn + k], got_t = r.s[((gt - 1) * P + j) * Vn + k];
                EXPECT_NEAR(got_b, bottom, 1e-6 * std::max(1.0, std::abs(bottom)) + 1e-4);
                EXPECT_NEAR(got_t, top, 1e-6 * std::max(1.0, std::abs(top)) + 1e-4);
                if (shear && i == 2) {
                    EXPECT_NE(got_b, 0.0f);
                }
                // Coordinates belong to the point and not to the component, so one check per point
                // is enough. The thickness coordinate moves to the surface, the in-plane one
                // stays.
                if (k == 0) {
                    EXPECT_NEAR(r.coord[((gb - 1) * P + j) * 3 + 2], zb, 1e-6);
                    EXPECT_NEAR(r.coord[((gt - 1) * P + j) * 3 + 2], zt, 1e-6);
                    EXPECT_EQ(r.coord[((gt - 1) * P + j) * 3 + 0], float(j));
                }
            }
    }
}

TEST_F(Extrapolation, ThickShell) {
    const float g = 1.0f / std::sqrt(3.0f);
    put("RDIELCOR", {1, 0, -g, g, 0, 0});
    as_input();
    const V coord = {0, 0, -g, 0, 0, g};
    // Linear values y = 5 + 3 z: slope 3, intercept 5; shear t = 2 at both levels.
    const Run r = run(28, 2, 1, 0, {1, 5}, 0, {5 - 3 * g, 2, 5 + 3 * g, 2}, coord);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.groups, 3);
    const V sx = {r.s[0], r.s[2], r.s[4]}, tz = {r.s[1], r.s[3], r.s[5]};
    EXPECT_NEAR(sx[0], 8, 1e-5);
    EXPECT_NEAR(sx[1], 5, 1e-5);
    EXPECT_NEAR(sx[2], 2, 1e-5);
    EXPECT_EQ(tz[0], 0.0f);
    // The constant shear of 2 becomes a parabola with zeros on the surfaces and 1.5 times the mean
    // in the middle, 1.5 * 2 = 3.
    EXPECT_NEAR(tz[1], 3.0f, 1e-5);
    EXPECT_EQ(tz[2], 0.0f);
    EXPECT_NEAR(r.coord[2], 1, 1e-6);
    EXPECT_NEAR(r.coord[8], -1, 1e-6);
}

TEST_F(Extrapolation, OtherTypesKeepTheirValues) {
    // Type 20 needs no RDIELCOR record: none is put here. The two values are passed through and
    // the group count is left alone.
    const Run r = run(20, 2, 1, 0, {1}, 0, {1, 3}, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.groups, 77);
    EXPECT_EQ((V{r.s[0], r.s[1], r.s[2]}), (V{1, 3, -9}));
}

TEST_F(Extrapolation, LayerSelection) {
    put("RDIELCOR", {1, 0, -0.8f, -0.4f, 0.4f, 0.8f, 0, 0, -1, 2, 0, 2});
    as_input();
    const V coord = {0, 0, -0.8f, 0, 0, -0.4f, 0, 0, 0.4f, 0, 0, 0.8f};
    const V values = {1, 2, 3, 4};
    const Run all = run(29, 4, 1, 2, {1}, 0, values, coord);
    ASSERT_EQ(all.status, 0);
    EXPECT_EQ(all.groups, 4);
    TOOLKIT_START_STATE.layer_count = 1;
    // One layer is selected, and it is number 2.
    LAYER_SELECTION.layer(1) = 2;
    const Run two = run(29, 4, 1, 2, {1}, 0, values, coord);
    ASSERT_EQ(two.status, 0);
    EXPECT_EQ(two.groups, 2);
    // The array holds the top layer first: layer 2 is the bottom one (groups 3 and 4).
    EXPECT_EQ((V{two.s[0], two.s[1]}), (V{all.s[2], all.s[3]}));
    // Coordinates must be moved along with the stresses: words 8 and 11 are the thickness
    // coordinates of groups 3 and 4.
    EXPECT_EQ((V{two.coord[2], two.coord[5]}), (V{all.coord[8], all.coord[11]}));

    // DELLAY with the count -1 moves nothing.
    TOOLKIT_START_STATE.layer_count = -1;
    V a = {1, 2, 3, 4};
    int kept = 0, st = 0;
    DELLAY(a, 1, I{2, 2}, 2, kept, st);
    EXPECT_EQ(a, (V{1, 2, 3, 4}));
    EXPECT_EQ(kept, 2);
}

TEST_F(Extrapolation, BoundsOfTheWorkArea) {
    put("RDIELCOR", {1, 0, -0.5f, 0.5f, 0, 0, -1, 2});
    put("RDIELCOR", {2, 0, -0.5f, 0.5f, 0, 0, -1, 3});   // three levels of two
    as_input();
    // 2 groups x 1100 points x (3 + 2) values = 11000 > 10240.
    const int P = 1100;
    V rec(5 + 2 * P * 2, 1.0f);
    rec[0] = float(rec.size());
    std::vector<float> s(rec.size()), coord(3 * 2 * P);
    int g = 0, nlay = 1, st = 0;
    // The row and column counts are 1; the 1100 points are passed separately, and the work area is
    // measured by them. The check comes out as an error status.
    DECSTR(rec, 2, 1, 1, 2, 0, 24, I{1, 2}, 1, 5, P, coord, s, g, nlay, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: extrapolation work area exceeds its limit of 10240, index 11000"));
    // The layer claims three levels while the stress record has two, so the third would be read
    // beyond them.
    const Run r = run(24, 2, 1, 1, {1}, 0, {1, 3}, {0, 0, 0, 0, 0, 0}, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: layer levels exceeds its limit of 2, index 3"));
}

TEST_F(Extrapolation, ASelectionBelowItsPositionEndsTheRun) {
    TOOLKIT_START_STATE.layer_count = 2;
    LAYER_SELECTION.layer(1) = 2;
    LAYER_SELECTION.layer(2) = 1;
    V a = {1, 2, 3, 4};
    int kept = 0, st = 0;
    // Position 2 asks for layer 1. This ends the program with exit code 1 and gives no status
    // back; the test framework runs the statement in a child process, so the other tests go on.
    EXPECT_EXIT(DELLAY(a, 1, I{2, 2}, 2, kept, st), ::testing::ExitedWithCode(1), "");
}

}  // namespace
