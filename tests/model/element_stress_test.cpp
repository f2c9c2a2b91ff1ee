// Element stress queries on result records written by the record writer.
#include "model/element_stress.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/principal_stresses.hpp"
#include "result_records_fixture.hpp"

namespace {

using V = std::vector<float>;

// Von Mises stress of a plane state, the root of sx^2 - sx sy + sy^2 + 3 txy^2, worked out here
// apart from the code under test.
float vm(float sx, float sy, float txy) { return std::sqrt(sx * (sx - sy) + sy * sy + 3 * txy * txy); }

// Level-1 values of in-plane point j of the shell, and level 2.
std::array<float, 3> lower(int j) { return {float(j), float(2 * j), 0.5f * float(j)}; }
// The two levels differ in all three components, so mixing them up would show. At the middle
// point, j = 5, the lower level is (5, 10, 2.5) and the upper (15, -10, 3.5).
std::array<float, 3> upper(int j) { return {float(j + 10), float(2 * j - 20), 0.5f * float(j) + 1}; }

// Fixture with result case 1, the combined case 2 and five elements. Tests may put further
// records, but do so before as_input and query after it.
class ElementStress : public model_test::ResultRecords {
protected:
    void SetUp() override {
        ResultRecords::SetUp();
        // The query state is a global that outlives a test, so it is set back here. Otherwise
        // values kept by an earlier test could change which records a query reads.
        STRESS_QUERY_STATE = StressQueryStateBlock{};
        for (const char* g : {"GELMNT1", "RDRESREF", "RDSTRESS", "RDIELCOR", "RDRESCMB"}) declare(g, 1);
        // These two groups are declared with 2 because their records are told apart by their first
        // two numbers, such as 1 and 5 for element 5.
        for (const char* g : {"RVSTRESS", "RDPOINTS"}) declare(g, 2);
        put("RDRESREF", {1, 0, 0, 1, 0});
        put("RDRESREF", {2, 0, 0, 100, 0});   // combined: 2 x case 1
        put("RDRESCMB", {2, 0, 1, 1, 2, 0});
        // Definition 1 lists three components with the codes 1, 2 and 4, the plane stresses sx, sy
        // and txy. The stress records name this definition in their fourth value.
        put("RDSTRESS", {1, 3, 1, 2, 4});
        put("RDIELCOR", {1, 0, -0.5f, 0.5f, 0, 1, 2, 0, 1, 2, -1, 2});
        // Element 5: a 4-node shell of one layer, 2 levels of 3 x 3 points.
        element(5, 24);
        // 20303 packs the layout of 2 levels with 3 x 3 points, which agrees with the 18 points
        // given before it. Points 1 to 9 lie at -0.5 through the thickness and 10 to 18 at 0.5.
        V points = {1, 5, 1, 24, 18, 20303, 0, 1};
        for (int k = 1; k <= 18; ++k) points.insert(points.end(), {float(k), 0, 0, k <= 9 ? -0.5f : 0.5f});
        put("RDPOINTS", points);
        V stress = {1, 5, 1, 1};
        // The values have no point numbers of their own, so the loops must run in the order of the
        // points above: the nine of the lower level, then the nine of the upper.
        for (int l = 1; l <= 2; ++l)
            for (int j = 1; j <= 9; ++j) {
                const auto v = l == 1 ? lower(j) : upper(j);
                stress.insert(stress.end(), v.begin(), v.end());
            }
        put("RVSTRESS", stress);
        // Element 6: an 8-node solid, 2 x 2 x 2 points, eight equal matrices (a turn about z).
        element(6, 21);
        solid(6, 0.0f);
        element(10, 21);
        // One matrix of element 10 differs from the others by 2e-4, enough for the query with
        // transformation to refuse a common matrix.
        solid(10, 2e-4f);
        element(7, 24);                  // no stress record
        // Element 8: a point mass (class 0), one point.
        element(8, 11);
        put("RDPOINTS", {1, 8, 0, 11, 1, 10101, 0, 0, 1, 0, 0, 0});
        put("RVSTRESS", {1, 8, 1, 1, 3, 6, 9});
    }
    static void element(int n, int type) {
        // The external number is the internal one plus 100. The two differ for these elements, so
        // queries print an information line and reports show which number they use: 108 and 8 for
        // element 8.
        V e = {float(100 + n), float(n), float(type), 0};
        for (int i = 0; i < 8; ++i) e.push_back(1);
        put("GELMNT1", e);
    }
    // The parameter off disturbs the fifth value of the eighth matrix. The parameter nan_at names
    // the point whose sx is not a number; 0 means none, since points count from 1.
    static void solid(int n, float off, int nan_at = 0) {
        V points = {1, float(n), 0, 21, 8, 20202, 8, 0};
        for (int k = 1; k <= 8; ++k) points.insert(points.end(), {float(k), 0, 0, 0});
        // The eight matrices follow the whole point list, not the single points. Their nine values
        // are stored column by column, here (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
        for (int k = 1; k <= 8; ++k) {
            V m = {0, 1, 0, -1, 0, 0, 0, 0, 1};
            if (k == 8) m[4] += off;
            points.insert(points.end(), m.begin(), m.end());
        }
        put("RDPOINTS", points);
        V stress = {1, float(n), 1, 1};
        // Point k has sx = k and no other stress, so the mean over the eight points is 36 / 8 =
        // 4.5.
        for (int k = 1; k <= 8; ++k) stress.insert(stress.end(), {k == nan_at ? NAN : float(k), 0, 0});
        put("RVSTRESS", stress);
    }
    // No line but the information on the external numbers.
    bool only_information() {
        // Lines of blanks and asterisks are let through as well as the information lines. Reading
        // the lines clears them, so a second call would look at later output alone.
        for (const auto& l : iw())
            if (l.find("Element External number") == std::string::npos && l.find_first_not_of(" *") != std::string::npos)
                return false;
        return true;
    }
    struct Mid {
        std::array<float, 3> sx{}, sy{}, txy{}, s4{}, s5{}, vm{}, p1{}, p2{};
        std::array<double, 9> tm{};
        int status = 0;
    };
    static Mid midpoint(int e, int res, bool transformed = false) {
        Mid m;
        // The value -9 marks an output as untouched. Some queries return status 0 without writing
        // anything, and this mark is what tells that from a true 0.
        for (auto* a : {&m.sx, &m.sy, &m.txy, &m.s4, &m.s5, &m.vm, &m.p1, &m.p2}) a->fill(-9);
        m.status = transformed ? GetElementMidpointStressWithTransformation(e, res, m.sx, m.sy, m.txy, m.s4, m.s5,
                                                                            m.vm, m.p1, m.p2, m.tm)
                               : GetElementMidpointStress(e, res, m.sx, m.sy, m.txy, m.s4, m.s5, m.vm, m.p1, m.p2);
        return m;
    }
    struct Centre {
        float sx = -9, sy = -9, txy = -9, vm = -9;
        int status = 0;
    };
    static Centre centre(int e, int res) {
        Centre c;
        c.status = GetElementCenterStress(e, res, c.sx, c.sy, c.txy, c.vm);
        return c;
    }
};

TEST_F(ElementStress, CentreOfAShellAndOfASolid) {
    as_input();
    Centre c = centre(5, 1);
    EXPECT_EQ(c.status, 0);
    // The mean of the surface values at the middle point is the mean of its two level values.
    const auto lo = lower(5), up = upper(5);
    const float sx = (lo[0] + up[0]) / 2, sy = (lo[1] + up[1]) / 2, txy = (lo[2] + up[2]) / 2;
    // At j = 5 the means are sx = 10, sy = 0 and txy = 3, so the von Mises stress is the root of
    // 100 + 27, about 11.27.
    EXPECT_NEAR(c.sx, sx, 1e-5f);
    EXPECT_NEAR(c.sy, sy, 1e-5f);
    EXPECT_NEAR(c.txy, txy, 1e-5f);
    EXPECT_NEAR(c.vm, vm(sx, sy, txy), 1e-4f);
    c = centre(6, 1);
    EXPECT_EQ(c.status, 0);
    EXPECT_FLOAT_EQ(c.sx, 4.5f);
    // For a solid the centre query reports 0 as von Mises stress although sx is 4.5, so this 0
    // does not mean that the element is free of stress.
    EXPECT_EQ(c.vm, 0.0f);
    // A combined case: twice case 1.
    c = centre(6, 2);
    EXPECT_EQ(c.status, 0);
    EXPECT_FLOAT_EQ(c.sx, 9.0f);
    EXPECT_TRUE(only_information());
}

TEST_F(ElementStress, MissingDataAndCases) {
    as_input();
    Centre c = centre(5, 9);   // no RDRESREF
    // A result case that does not exist gives status 0 and leaves the outputs alone. A caller that
    // has to notice it must preset them, as the helper does with -9.
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.sx, -9.0f);
    EXPECT_TRUE(only_information());
    c = centre(7, 1);
    // Here the case exists but the element has no stress record, which is reported with status 2.
    // The corner query below treats the same element differently: status 0, no output and no line.
    EXPECT_EQ(c.status, 2);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Stress results not available in GetElementCenterStress."));
    EXPECT_TRUE(printed(l, "Element:    107, Result:      1, STATUS=  730"));
    float a = -9, b = -9, d = -9, e = -9;
    EXPECT_EQ(GetElementCornerStress(7, 1, a, b, d, e), 0);
    EXPECT_EQ(a, -9.0f);
    EXPECT_TRUE(iw().empty());
}

TEST_F(ElementStress, NoStressGroup) {
    // SetUp has already written the stress records. Running the base class steps again replaces
    // that database with a new one, in which RDRESREF alone is then declared.
    ModelDatabase::TearDown();
    ModelDatabase::SetUp();
    open_database();
    declare("RDRESREF", 1);
    put("RDRESREF", {1, 0, 0, 1, 0});
    as_input();
    EXPECT_EQ(centre(5, 1).status, 0);
    EXPECT_EQ(centre(5, 1).sx, -9.0f);
    EXPECT_EQ(midpoint(5, 1).sx[0], -9.0f);
    float a = -9, b, c, d;
    EXPECT_EQ(GetElementCornerStress(5, 1, a, b, c, d), 0);
    EXPECT_EQ(a, -9.0f);
}

TEST_F(ElementStress, AComponentDefinitionReferenceOfZeroBeforeAnyDefinition) {
    // The fourth value, the number of the component definition, is 0. No definition has been read
    // since SetUp reset the state, so the query has none to work with and leaves its outputs
    // untouched.
    put("RVSTRESS", {1, 9, 1, 0, 1, 2, 3});
    element(9, 11);
    put("RDPOINTS", {1, 9, 0, 11, 1, 10101, 0, 0, 1, 0, 0, 0});
    as_input();
    const Centre c = centre(9, 1);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.sx, -9.0f);
}

TEST_F(ElementStress, MidpointOfAShell) {
    as_input();
    const Mid m = midpoint(5, 1);
    ASSERT_EQ(m.status, 0);
    const auto lo = lower(5), up = upper(5);
    for (int g = 0; g < 2; ++g) {
        // Group 1: the top surface (+1), group 2 the bottom (-1).
        const float z = g == 0 ? 1.0f : -1.0f;
        std::array<float, 4> s{};
        // The levels lie at -0.5 and 0.5, so the surfaces at +1 and -1 are extrapolated with the
        // factors 1.5 and -0.5. At j = 5 the top becomes (20, -20, 4) and the bottom (0, 20, 2).
        for (int i = 0; i < 3; ++i) s[i] = lo[i] + (up[i] - lo[i]) * (z + 0.5f);
        const std::array<float, 4> plane = {s[0], s[1], 0, s[2]};
        EXPECT_NEAR(m.sx[g], s[0], 1e-4f);
        EXPECT_NEAR(m.sy[g], s[1], 1e-4f);
        EXPECT_NEAR(m.txy[g], s[2], 1e-4f);
        EXPECT_NEAR(m.vm[g], vm(s[0], s[1], s[2]), 1e-3f);
        // The principal values are the mean of sx and sy plus and minus the radius r. For the top
        // surface the mean is 0 and r is the root of 400 + 16, about 20.4.
        const float h = (s[0] - s[1]) / 2, r = std::sqrt(h * h + s[2] * s[2]);
        EXPECT_NEAR(m.p1[g], (s[0] + s[1]) / 2 + r, 1e-3f);
        EXPECT_NEAR(m.p2[g], (s[0] + s[1]) / 2 - r, 1e-3f);
        (void)plane;
    }
    // A shell fills two of the three groups. The third and the components it does not have are set
    // to 0 and do not keep the -9.
    EXPECT_EQ(m.vm[2], 0.0f);
    EXPECT_EQ(m.s4, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(m.s5, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(ElementStress, MidpointOfASolidWithItsTransformation) {
    as_input();
    Mid m = midpoint(6, 1, true);
    ASSERT_EQ(m.status, 0);
    EXPECT_FLOAT_EQ(m.sx[0], 4.5f);
    EXPECT_EQ(m.vm[0], 0.0f);
    // Uniaxial values k: principal values k, 0, 0; the mean of the first is 4.5.
    EXPECT_NEAR(m.p1[0], 4.5f, 1e-5f);
    EXPECT_NEAR(m.p2[0], 0.0f, 1e-5f);
    // The matrix comes back in the order in which it is stored, column by column.
    EXPECT_EQ(m.tm, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    // Averaging different matrices would not give a meaningful common transformation, so the small
    // deviation in element 10 ends in status -1.
    m = midpoint(10, 1, true);
    EXPECT_EQ(m.status, -1);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Error reading: DECSTR   in  GetElementMidpointStressWithTransformation."));
    EXPECT_TRUE(printed(l, "INTERNAL ELEMENT:     10, ERROR STATUS=    -1"));
}

TEST_F(ElementStress, ANonFiniteComponentFailsThePrincipalStresses) {
    element(11, 21);
    // One bad point of eight is enough: the principal stresses of point 3 cannot be found, and the
    // whole query fails instead of averaging the other seven.
    solid(11, 0.0f, 3);
    as_input();
    const Mid m = midpoint(11, 1);
    EXPECT_EQ(m.status, -1);
    EXPECT_TRUE(printed(iw(), "Error reading: DECSTR   in GetElementMidpointStress."));
}

TEST_F(ElementStress, BrokenPointDefinitionsAndLongRecords) {
    // No levels (layout 0): no division, the error report.
    element(12, 24);
    // The record claims one point, but its layout is 0, so there is no level count to work with.
    // The query must notice this before it divides by it.
    put("RDPOINTS", {1, 12, 1, 24, 1, 0, 0, 1});
    put("RVSTRESS", {1, 12, 1, 1, 1, 2, 3});
    // A shell without a point at (g, 2, 2).
    element(13, 24);
    // The layout 10303 has nine places but the element has eight points. The fifth place, the
    // middle one that centre and midpoint queries need, is the one left empty.
    V points = {1, 13, 1, 24, 8, 10303, 0, 1};
    for (int k = 1; k <= 9; ++k) {
        if (k == 5) {
            // An empty place is a single -1 without coordinates, so the entries of the list differ
            // in length and cannot be found by a fixed step.
            points.push_back(-1);
            continue;
        }
        // After the gap the point number is one less than the place, so that the points stay
        // numbered 1 to 8 and match the eight triples of the stress record.
        points.insert(points.end(), {float(k > 5 ? k - 1 : k), 0, 0, 0});
    }
    put("RDPOINTS", points);
    V stress = {1, 13, 1, 1};
    for (int k = 1; k <= 8 * 3; ++k) stress.push_back(float(k));
    put("RVSTRESS", stress);
    // A stress record longer than the query's buffer.
    element(14, 21);
    V longer = {1, 14, 1, 1};
    // The first four values are kept and the rest filled with 1, which makes a well-formed record
    // that is merely too long.
    longer.resize(10300, 1.0f);
    put("RVSTRESS", longer);
    as_input();
    Centre c = centre(12, 1);
    EXPECT_EQ(c.status, -1);
    auto l = iw();
    EXPECT_TRUE(printed(l, "Error reading: DECSTR   in GetElementCenterStress."));
    EXPECT_TRUE(printed(l, "INTERNAL ELEMENT:     12, ERROR STATUS=    -1"));
    c = centre(13, 1);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(midpoint(13, 1).status, -1);
    c = centre(14, 1);
    // The status is the same 2 as for a missing record; the two are told apart by the number in
    // the printed line, 7304 here.
    EXPECT_EQ(c.status, 2);
    EXPECT_TRUE(printed(iw(), "STATUS=  7304"));
}

TEST_F(ElementStress, AResultCaseRecordThatCannotBeReadIsNoError) {
    V longer = {3, 0, 0, 1, 0};
    longer.resize(10300, 0.0f);
    put("RDRESREF", longer);
    as_input();
    const Centre c = centre(5, 3);
    // The failed read is printed, but the query itself returns status 0 with its outputs
    // untouched, just as for a case that does not exist.
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.sx, -9.0f);
    EXPECT_TRUE(printed(iw(), "Qiftool GRES73 failed:"));
}

TEST_F(ElementStress, CornerLessElements) {
    as_input();
    // The detailed report is limited to the first five calls, so the sixth shows that it stops
    // while the short closing line goes on.
    for (int call = 1; call <= 6; ++call) {
        SCOPED_TRACE(call);
        float sx = -9, sy, txy, s4 = -9;
        EXPECT_EQ(GetElementCornerStress(8, 1, sx, sy, txy, s4), 0);
        // The single point's own value, 3, is returned even though there are no corners to
        // extrapolate to, and the status stays 0. The printed lines are the sign that something
        // went wrong.
        EXPECT_EQ(sx, 3.0f);
        EXPECT_EQ(s4, 0.0f);
        const auto l = iw();
        EXPECT_EQ(printed(l, "ERROR IN INPUT DATA, PLEASE REPORT."), call <= 5);
        if (call == 1) {
            EXPECT_TRUE(printed(l, "EXT.ELEM:   108, INT.ELEM:     8, TYPE: 11"));
            EXPECT_TRUE(printed(l, "\"RDPOINTS\" INTERFACE DATA ARE IN ERROR."));
        }
        EXPECT_TRUE(printed(l, "STRESS EXTRAPOLATION FAILED ."));
    }
    // Later calls on any element end with the line while the count is not 0.
    float sx, sy, txy, s4;
    EXPECT_EQ(GetElementCornerStress(5, 1, sx, sy, txy, s4), 0);
    EXPECT_TRUE(printed(iw(), "STRESS EXTRAPOLATION FAILED ."));
}

}  // namespace

namespace {

// Fixture for the principal stresses at a single point. Element 2 has no matrix and element 3 has
// one, so the same stresses can be checked with and without turning the directions.
class PointPrincipal : public model_test::ResultRecords {
protected:
    void SetUp() override {
        ResultRecords::SetUp();
        declare("RDPOINTS", 2);
        put("RDPOINTS", {1, 2, 0, 24, 1, 10101, 0, 1, 1, 0, 0, 0});
        // One point, one matrix: a quarter turn about z (columns (0, 1, 0), (-1, 0, 0), (0, 0, 1)).
        put("RDPOINTS", {1, 3, 0, 24, 1, 10101, 1, 1, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1});
        as_input();
    }
    struct Got {
        int cls = 0, status = 0;
        std::vector<float> out;
    };
    static Got run(int element, std::vector<int> codes, int pair, std::vector<float> values, int cls = 2) {
        Got g;
        g.cls = cls;
        std::vector<float> T(9), out(48, -9.0f);
        // The class is passed by reference and can change: a surface element, class 2, comes back
        // as 3 when its component codes describe a spatial state. The output is filled with -9 so
        // that the tests can see where a block ends.
        POINT_PRINCIPAL_STRESSES(element, 1, 1, 1, static_cast<int>(codes.size()), codes, g.cls, pair, values, T, out,
                                 g.status);
        g.out = out;
        return g;
    }
};

TEST_F(PointPrincipal, BlocksByComponentCodes) {
    // A surface element whose codes include 3: spatial values, 12-value blocks.
    Got g = run(2, {1, 2, 3, 4}, 0, {1, 2, 3, 0});
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.cls, 3);
    EXPECT_NEAR(g.out[0], 3, 1e-5f);
    EXPECT_NEAR(g.out[1], 2, 1e-5f);
    EXPECT_NEAR(g.out[2], 1, 1e-5f);
    // A spatial block has three principal values, largest first, and three directions of three
    // numbers, 12 in all. So entry 11 is written and entry 12 is not.
    EXPECT_NE(g.out[11], -9.0f);
    EXPECT_EQ(g.out[12], -9.0f);
    // Codes 24, 25, 26 of three components: xx, xy, zz.
    g = run(2, {24, 25, 26}, 0, {5, 1, 2});
    // The xx and xy terms form a plane problem with yy = 0: 2.5 plus and minus the root of 7.25,
    // about 5.19 and -0.19. The zz value 2 is separate and falls between them, so the results also
    // test the sorting.
    const float r = std::sqrt(6.25f + 1);
    EXPECT_NEAR(g.out[0], 2.5f + r, 1e-4f);
    EXPECT_NEAR(g.out[1], 2.0f, 1e-4f);
    EXPECT_NEAR(g.out[2], 2.5f - r, 1e-4f);
    // Six components 24, 25, 26, 3, 4, 6: xx = 1, xz = 2, yy = 3, zz = 4, xy = 5, yz = 6.
    g = run(2, {24, 25, 26, 3, 4, 6}, 0, {1, 2, 3, 4, 5, 6});
    // The sum and the product of the principal values must equal the trace and the determinant of
    // the tensor, which tests the component order without solving the cubic. The trace is 1 + 3 +
    // 4 = 8 and the determinant -24 - 40 + 48 = -16.
    EXPECT_NEAR(g.out[0] + g.out[1] + g.out[2], 8.0f, 1e-4f);
    float det_ref = 1 * (3 * 4 - 6 * 6) - 5 * (5 * 4 - 6 * 2) + 2 * (5 * 6 - 3 * 2);
    EXPECT_NEAR(g.out[0] * g.out[1] * g.out[2], det_ref, 1e-2f);
}

TEST_F(PointPrincipal, PairsAndMatrices) {
    // Pairs: each entry followed by its partner from the second values.
    Got g = run(2, {1, 2, 4}, 1, {100, 10, 0, 0, 0, 0});
    EXPECT_EQ(g.status, 0);
    EXPECT_NEAR(g.out[0], 100, 1e-4f);
    EXPECT_NEAR(g.out[1], 10, 1e-5f);
    EXPECT_NEAR(g.out[2], 0, 1e-5f);
    EXPECT_EQ(g.out[16], -9.0f);
    EXPECT_NE(g.out[15], -9.0f);
    // The direction (1, 0, 0) turned by the point's matrix.
    g = run(3, {1, 2, 4}, 0, {100, 0, 0});
    EXPECT_EQ((std::vector<float>(g.out.begin(), g.out.begin() + 8)), (std::vector<float>{100, 0, 0, 1, 0, -1, 0, 0}));
    // A value that is not a number fails.
    g = run(2, {1, 2, 4}, 0, {NAN, 0, 0});
    EXPECT_EQ(g.status, -1);
}

}  // namespace
