// Combined result records, result-point definitions and the readers of result descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/result_combination.hpp"
#include "model/result_reading.hpp"
#include "result_records_fixture.hpp"

namespace {

using V = std::vector<float>;
using I = std::vector<int>;
constexpr float PI = std::numbers::pi_v<float>;

// Each test combines some of five basic results of element 5. Records 1 and 3 hold three real
// values and record 2 three pairs; records 4 and 6 each differ from record 1 in one header word,
// which makes them unfit to be combined with it.
class ResultCombination : public model_test::ResultRecords {
protected:
    void SetUp() override {
        ResultRecords::SetUp();
        declare("RDRESREF", 1);
        declare("RVSTRESS", 2);
        put("RDRESREF", {1, 0, 0, 1, 0});     // A: real
        put("RDRESREF", {2, 0, 0, 2, 1});     // B: pairs
        put("RDRESREF", {3, 0, 0, 3, 0});     // B': real
        put("RDRESREF", {4, 0, 0, 4, 0});
        put("RDRESREF", {6, 0, 0, 6, 0});
        put("RVSTRESS", {1, 5, 1, 1, 1, 2, 3});
        // After four header fields come the pairs (1, 1), (0, 2) and (-1, 0), each a real and an
        // imaginary part.
        put("RVSTRESS", {2, 5, 1, 1, 1, 1, 0, 2, -1, 0});
        put("RVSTRESS", {3, 5, 1, 1, 4, 4, 4});
        // Counted with the length word in front, the point alternative is word 4 and the component
        // definition word 5. The messages checked in Failures use these numbers.
        put("RVSTRESS", {4, 5, 2, 1, 4, 4, 4});   // another point alternative
        put("RVSTRESS", {6, 5, 1, 2, 4, 4, 4});   // another component definition
        as_input();
        // Output printed up to here is taken and dropped, so that a test sees only its own.
        iw();
    }
    struct Got {
        int nw = 0, status = 0;
        V out;
    };
    // The triples are reference, factor and phase angle, and their count is taken from the length
    // of the list. The capacity is only the limit told to GRESCB: the array keeps 100 words, so a
    // write beyond a smaller capacity shows as a changed -9.
    static Got combine(const V& triples, int form, int capacity = 100) {
        Got g;
        std::vector<float> out(100, -9.0f);
        g.nw = -1;
        GRESCB("RVSTRESS", g.nw, 5, triples, static_cast<int>(triples.size() / 3), form, out, capacity, g.status);
        g.out = out;
        return g;
    }
};

TEST_F(ResultCombination, CombinationsAgainstHandSums) {
    // In the second case 2 * A gives (2, 0), (4, 0), (6, 0). B times 0.5 at a phase of 90 degrees,
    // that is times 0.5i, gives (-0.5, 0.5), (-1, 0), (0, -0.5). The sum is (1.5, 0.5), (3, 0),
    // (6, -0.5). Form 0 keeps the real parts only, so three values and five leading words make
    // length 8; form 1 makes 5 + 6 = 11.
    const struct {
        V triples;
        int form;
        V values;
        int length;
    } cases[] = {
        {{1, 1, 0, 3, -1, 0}, 0, {-3, -2, -1}, 8},
        {{1, 2, 0, 2, 0.5f, PI / 2}, 1, {1.5f, 0.5f, 3, 0, 6, -0.5f}, 11},
        {{2, 1, 0}, 0, {1, 0, -1}, 8},
        {{1, 1, PI / 2}, 1, {0, 1, 0, 2, 0, 3}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length * 10 + c.form);
        const Got g = combine(c.triples, c.form);
        EXPECT_EQ(g.status, 0);
        EXPECT_EQ(g.nw, c.length);
        EXPECT_EQ(g.out[0], float(c.length));
        // The combined record carries the reference of the first basic case, followed by the
        // element, alternative and component definition that all cases share.
        EXPECT_EQ(V(g.out.begin() + 1, g.out.begin() + 5), (V{c.triples[0], 5, 1, 1}));
        // The cosine of the rounded PI / 2 is not exactly zero, hence the tolerance.
        for (std::size_t j = 0; j < c.values.size(); ++j) EXPECT_NEAR(g.out[5 + j], c.values[j], 1e-6f) << j;
        EXPECT_EQ(g.out[static_cast<std::size_t>(c.length)], 0.0f) << "cleared past the record";
    }
    EXPECT_TRUE(iw().empty());
}

TEST_F(ResultCombination, Failures) {
    // Records 1 and 4 disagree in word 4, which gives -1; records 1 and 6 below disagree in word
    // 5, which gives -2.
    Got g = combine({1, 1, 0, 4, 1, 0}, 0);
    EXPECT_EQ(g.status, -1);
    auto l = iw();
    EXPECT_TRUE(printed(l, "ERROR IN \"GRESCB\""));
    EXPECT_TRUE(printed(l, "UNABLE TO CALCULATE COMBINED RESULTS."));
    EXPECT_TRUE(printed(l, "VALUE NUMBER 4 ON CARD RVSTRESS IS NOT"));
    EXPECT_TRUE(printed(l, "CONSTANT FOR ALL BASIC RESULTS IN COMBINATION."));
    g = combine({1, 1, 0, 6, 1, 0}, 0);
    EXPECT_EQ(g.status, -2);
    EXPECT_TRUE(printed(iw(), "VALUE NUMBER 5 ON CARD RVSTRESS IS NOT"));
    // No result with reference 9 was put. The failed read gives a positive status, unlike the
    // negative ones for cases that do not fit together.
    g = combine({1, 1, 0, 9, 1, 0}, 0);
    EXPECT_GT(g.status, 0);
    l = iw();
    EXPECT_TRUE(printed(l, "UNABLE TO READ RESULTCASE DESCRIPTION FOR"));
    EXPECT_TRUE(printed(l, "BASIC RESULTCASE WITH REFERENCE =       9"));
    // No basic case.
    g = combine({}, 0);
    EXPECT_EQ(g.status, -1);
    l = iw();
    EXPECT_TRUE(printed(l, "ERROR IN \"GRESCB\""));
    EXPECT_TRUE(printed(l, "UNABLE TO CALCULATE COMBINED RESULTS."));
    // Triples beyond the list passed, and an output beyond the caller's capacity.
    std::vector<float> out(20, -9.0f);
    int nw = 0, st = 0;
    const V one = {1, 1, 0};
    // The list holds one triple, three words, but the count passed is 2, so the second triple
    // would start beyond the limit of 3.
    GRESCB("RVSTRESS", nw, 5, one, 2, 0, out, 20, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: RDRESCMB exceeds its limit of 3"));
    // Three pairs need 11 words and 10 are allowed; the word after the tenth must keep its -9.
    g = combine({1, 1, 0}, 1, 10);
    EXPECT_EQ(g.status, -1);
    EXPECT_EQ(g.out[10], -9.0f);
    EXPECT_TRUE(printed(iw(), "exceeds its limit of 10"));
}

class PointDefinitions : public model_test::ResultRecords {
protected:
    // 100 levels by 5 rows by 10 columns, the 5000 named in the limit message. The cells must be
    // declared before the table, which is built from them.
    std::vector<int> cells = std::vector<int>(100 * 5 * 10, 0);
    PointTable table{cells, 100, 5};
    // The levels and rows go in as the dimensions of the table, 100 and 5, and come back as the
    // counts of the record.
    struct Got {
        int ielcor = 0, type = 0, npoint = 0, nlay = 0, levels = 100, rows = 5, cols = 0, status = 0;
        V coord;
    };
    Got dpt(int element, int alt) {
        Got g;
        g.coord.assign(300, -9.0f);
        QIFDPT(element, alt, g.ielcor, g.type, g.npoint, g.nlay, g.levels, g.rows, g.cols, table, g.coord, g.status);
        return g;
    }
};

TEST_F(PointDefinitions, Layouts) {
    declare("RDPOINTS", 2);
    // 3 x 3 points of one level, the middle one without a point.
    V one = {1, 5, 7, 24, 8, 10303, 0, 1};
    // A point takes four words, its number and three coordinates, but a place without a point
    // takes the single word -1. A reader must therefore step through the entries and cannot
    // compute their position.
    for (int k = 1; k <= 9; ++k) {
        if (k == 5) {
            one.push_back(-1);
            continue;
        }
        one.insert(one.end(), {float(k), float(k), float(10 * k), float(100 * k)});
    }
    put("RDPOINTS", one);
    // The layout word 10903 comes back as nine levels of one row and three columns, whereas 10303
    // above comes back as one level of three rows and three columns.
    V nine = {1, 6, 0, 24, 0, 10903, 0, 1};
    for (int k = 1; k <= 27; ++k) nine.push_back(-1);
    put("RDPOINTS", nine);
    as_input();
    Got g = dpt(5, 1);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ((I{g.ielcor, g.type, g.npoint, g.nlay, g.levels, g.rows, g.cols}), (I{7, 24, 8, 1, 1, 3, 3}));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            // Columns run fastest in the record: row 2, column 2 is entry 5, the empty one.
            const int k = 3 * (r - 1) + c;
            EXPECT_EQ(table(1, r, c), k == 5 ? -1 : k);
        }
    EXPECT_EQ(V(g.coord.begin(), g.coord.begin() + 6), (V{1, 10, 100, 2, 20, 200}));
    // Coordinates are packed without gaps, so the fifth triple belongs to point 6.
    EXPECT_EQ(g.coord[3 * 4], 6.0f) << "the -1 entry adds no coordinates";
    // Eight points fill words 0 to 23; word 24 is untouched.
    EXPECT_EQ(g.coord[3 * 8], -9.0f);

    g = dpt(6, 1);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ((I{g.levels, g.rows, g.cols}), (I{9, 1, 3}));
    EXPECT_EQ(table(9, 1, 3), -1);

    // No record of the element: its status, counts 0.
    g = dpt(8, 1);
    EXPECT_GT(g.status, 0);
    EXPECT_EQ((I{g.npoint, g.levels, g.rows, g.cols}), (I{0, 0, 0, 0}));
    EXPECT_TRUE(iw().empty());
}

TEST_F(PointDefinitions, CountsBeyondTheTableOrTheRecord) {
    declare("RDPOINTS", 2);
    put("RDPOINTS", {1, 5, 7, 24, 1, 10311, 0, 1, -1, -1});   // 11 columns, 2 entries
    put("RDPOINTS", {1, 6, 7, 24, 1, 20101, 0, 1, -1, -1});
    as_input();
    Got g = dpt(5, 1);
    EXPECT_EQ(g.status, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: point table exceeds its limit of 5000"));
    g = dpt(6, 1);
    EXPECT_EQ(g.status, 0);
    g.levels = 1;
    int ielcor, type, np, nl, rows = 5, cols;
    std::vector<float> coord(3);
    int levels = 1, st = 0;
    // The same record fits the table of 100 levels above; only the smaller first dimension makes
    // it fail.
    QIFDPT(6, 1, ielcor, type, np, nl, levels, rows, cols, PointTable{cells, 1, 5}, coord, st);
    EXPECT_EQ(st, -1) << "two levels into a table of one";
    EXPECT_TRUE(printed(iw(), " *** ERROR: point table exceeds its limit of"));
}

TEST_F(PointDefinitions, Components) {
    declare("RDSTRESS", 1);
    put("RDSTRESS", {3, 3, 1, 2, 4});
    put("RDSTRESS", {7, 6, 1, 2, 3, 4, 5, 6});
    as_input();
    std::vector<int> codes(10, 0);
    int ref = 0, n = 0, st = 0;
    // A reference of 0 on entry is replaced by that of the record delivered, here 3.
    READ_RESULT_COMPONENTS("RDSTRESS", ref, 10, codes, n, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(I(codes.begin(), codes.begin() + n), (I{1, 2, 4}));
    ref = 7;
    READ_RESULT_COMPONENTS("RDSTRESS", ref, 10, codes, n, st);
    EXPECT_EQ(I(codes.begin(), codes.begin() + n), (I{1, 2, 3, 4, 5, 6}));
    READ_RESULT_COMPONENTS("RVSTRESS", ref, 10, codes, n, st);
    EXPECT_EQ(st, -1);
    std::fill(codes.begin(), codes.end(), 0);
    // Record 7 has six codes for a limit of 4. The zeros filled in before show that none is copied
    // when the call is refused.
    READ_RESULT_COMPONENTS("RDSTRESS", ref, 4, codes, n, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(codes[0], 0);
    EXPECT_TRUE(printed(iw(), " *** ERROR: component codes exceeds its limit of 4"));
}

TEST_F(PointDefinitions, Transformations) {
    declare("RDPOINTS", 2);
    // Builds nine points followed by t matrices of nine values. Value i of matrix m is 10 * m + i,
    // so 23 can only be value 3 of matrix 2.
    auto record = [](int alt, int t) {
        V r = {float(alt), 5, 0, 24, 9, 10303, float(t), 1};
        for (int k = 1; k <= 9; ++k) r.insert(r.end(), {float(k), 0, 0, 0});
        for (int m = 1; m <= t; ++m)
            for (int i = 0; i < 9; ++i) r.push_back(float(10 * m + i));
        return r;
    };
    put("RDPOINTS", record(1, 0));
    put("RDPOINTS", record(2, 1));
    put("RDPOINTS", record(3, 9));
    V bad = record(4, 9);
    bad[6] = 10;   // ten matrices for nine points
    put("RDPOINTS", bad);
    as_input();
    for (int alt = 1; alt <= 3; ++alt) {
        SCOPED_TRACE(alt);
        std::vector<float> T(81, -9.0f);
        int nmat = -1, st = -9;
        READ_POINT_TRANSFORMATIONS(5, alt, T, nmat, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(nmat, alt == 1 ? 0 : alt == 2 ? 1 : 9);
        for (int p = 1; p <= 9; ++p)
            for (int i = 0; i < 9; ++i) {
                // Without a matrix every point gets the unit matrix, whose diagonal is at 0, 4 and
                // 8; a single matrix is repeated for all nine points; nine matrices go one to each
                // point.
                const float want = alt == 1 ? (i % 4 == 0 ? 1.0f : 0.0f) : alt == 2 ? float(10 + i) : float(10 * p + i);
                EXPECT_EQ(T[9 * (p - 1) + i], want);
            }
    }
    std::vector<float> T(81, -9.0f);
    int nmat = -1, st = 0;
    READ_POINT_TRANSFORMATIONS(5, 4, T, nmat, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(T, std::vector<float>(81, -9.0f));
    // Nine points need 81 values, one more than the span offers.
    READ_POINT_TRANSFORMATIONS(5, 3, std::span<float>(T).first(80), nmat, st);
    EXPECT_EQ(st, -1);
    READ_POINT_TRANSFORMATIONS(5, 8, T, nmat, st);
    EXPECT_EQ(st, -1);
}

TEST_F(PointDefinitions, Corners) {
    std::vector<int> cells3(100 * 5 * 3);
    PointTable t{cells3, 100, 5};
    // Each entry spells its own place: 132 is level 1, row 3, column 2.
    for (int l = 1; l <= 3; ++l)
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) t(l, r, c) = 100 * l + 10 * r + c;
    // Types 31 and 33 report 4 corners although five entries are compared: 222 stands after the
    // four counted ones. Type 11 has no selection and gives -1.
    const struct {
        int type, m, r, c;
        I corners;
        int count;
    } cases[] = {
        {24, 1, 3, 3, {111, 113, 131, 133}, 4},
        {26, 1, 3, 3, {111, 113, 132}, 3},
        {15, 1, 1, 3, {111, 113}, 2},
        {20, 2, 2, 2, {111, 112, 121, 122, 211, 212, 221, 222}, 8},
        {32, 2, 3, 3, {111, 113, 132, 211, 213, 232}, 6},
        {31, 3, 3, 3, {111, 113, 132, 322, 222}, 4},
        {33, 3, 3, 3, {111, 113, 132, 322, 222}, 4},
        {11, 1, 3, 3, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<int> out(8, 0);
        int n = 0;
        // The sizes go in as columns, rows, levels, the reverse of the index order of the table.
        SELECT_CORNER_POINTS(c.type, t, c.c, c.r, c.m, out, n);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(I(out.begin(), out.begin() + c.corners.size()), c.corners);
    }
}

TEST_F(PointDefinitions, LayeredShellCoordinates) {
    declare("RDIELCOR", 1);
    put("RDIELCOR", {4, 77, -0.5f, 0.5f, 0.1f, 0.2f, 0.3f, -1, 2});
    put("RDIELCOR", {5, 78, -0.8f, -0.4f, 0.2f, 0.6f, -1, 2, -0.2f, 2, 0.5f});   // a third layer cut
    as_input();
    std::vector<float> z(4), y(4), x(4), zb(4);
    std::vector<int> nl(4);
    int nlay = 0, f3 = 0, st = -9;
    // Two, two and one coordinates are asked for. The layer count goes in as 0 and comes back as
    // 1, the one pair of bottom and level count left in the record.
    GIELCO(4, nlay, 2, 2, 1, f3, z, y, x, zb, nl, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f3, 77);
    EXPECT_EQ((V{z[0], z[1], y[0], y[1], x[0]}), (V{-0.5f, 0.5f, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(nlay, 1);
    EXPECT_EQ(zb[0], -1.0f);
    EXPECT_EQ(nl[0], 2);
    nlay = 2;
    GIELCO(5, nlay, 4, 0, 0, f3, z, y, x, zb, nl, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ((V{zb[0], zb[1]}), (V{-1, -0.2f}));
    nlay = 3;
    // The length word, two header words and four coordinates take 7 words and two layers 4 more.
    // The third layer would need words 12 and 13, but the record ends at 12.
    GIELCO(5, nlay, 4, 0, 0, f3, z, y, x, zb, nl, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: RDIELCOR exceeds its limit of 12, index 13"));
}

}  // namespace
