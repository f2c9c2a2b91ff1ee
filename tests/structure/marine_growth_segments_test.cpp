// Cutting a member's marine-growth table to its exposed part, against values worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "loads/integration/marine_growth_segments.hpp"

#include "state/deck/unit_factors.hpp"
#include "listing_fixture.hpp"
#include "state/member/adaptive_points.hpp"

namespace {

using namespace tuvel;

// Columns by number: 1 X, 2 Y, 3 Z, 4 RL, 5 THICK, 6 ROUGH, 7 DENSF, 8 INERT, 9 EQ.
constexpr int NCOL = 9;

// A vertical member from z0 to z1 (descending when z1 < z0) with the given interval bounds in
// z; X = 2 z, RL from end 1, THICK = interval number, the other columns 0.
struct Member {
    // Rows allocated per column, which may be more than the rows in use; the spare ones are the
    // room for inserted points.
    int LD;
    std::vector<float> t;
    // One-based and stored column by column: with LD 10, at(2, 3) is t[1 + 20]. r has to stay
    // within 1 to LD, because a larger one lands in the next column.
    float& at(int r, int c) { return t[static_cast<std::size_t>((r - 1) + (c - 1) * LD)]; }
};

// The first and last bound must differ, since RL is divided by their distance. For a descending
// member that distance is negative and RL still rises from 0 to 1: from 25 to 5, the bound 15
// gives -10 / -20 = 0.5.
Member member(const std::vector<float>& z, int LD = 10) {
    Member m{LD, std::vector<float>(static_cast<std::size_t>(LD * NCOL), 0.0f)};
    const float len = z.back() - z.front();
    for (std::size_t p = 0; p < z.size(); ++p) {
        const int r = static_cast<int>(p) + 1;
        m.at(r, 1) = 2 * z[p];
        m.at(r, 3) = z[p];
        m.at(r, 4) = (z[p] - z.front()) / len;
        // Integer division numbers the pairs: rows 1 and 2 get 1, rows 3 and 4 get 2.
        m.at(r, 5) = static_cast<float>((p / 2) + 1);
    }
    return m;
}

struct Row { float x, z, rl, thick; };

// A and B are the exposed ends in the direction of the member, so B is below A on a descending
// one.
struct Case {
    const char* name;
    std::vector<float> z;
    float A, B;
    std::vector<Row> expected;
};

TEST(MgrwSubdivideMember, CutsToTheExposedPart) {
    // A cut end is interpolated inside its interval and takes that interval's THICK: at 17 in a
    // member from 5 to 25, X is 34, RL is 12 / 20 = 0.6 and THICK is 3. Ends beyond the table move
    // to its first or last value, and A equal to B still leaves a pair, of two equal rows.
    const std::vector<Case> cases = {
        {"whole member", {5, 10, 10, 15, 15, 25}, 5, 25,
         {{10, 5, 0, 1}, {20, 10, .25f, 1}, {20, 10, .25f, 2}, {30, 15, .5f, 2}, {30, 15, .5f, 3}, {50, 25, 1, 3}}},
        {"inside one interval", {5, 10, 10, 15, 15, 25}, 17, 20,
         {{34, 17, .6f, 3}, {40, 20, .75f, 3}}},
        {"across intervals", {5, 10, 10, 15, 15, 25}, 7, 20,
         {{14, 7, .1f, 1}, {20, 10, .25f, 1}, {20, 10, .25f, 2}, {30, 15, .5f, 2}, {30, 15, .5f, 3}, {40, 20, .75f, 3}}},
        {"descending", {25, 15, 15, 10, 10, 5}, 20, 7,
         {{40, 20, .25f, 1}, {30, 15, .5f, 1}, {30, 15, .5f, 2}, {20, 10, .75f, 2}, {20, 10, .75f, 3}, {14, 7, .9f, 3}}},
        {"ends outside the table clamp", {5, 10, 10, 25}, 0, 30,
         {{10, 5, 0, 1}, {20, 10, .25f, 1}, {20, 10, .25f, 2}, {50, 25, 1, 2}}},
        {"A at the table's last value", {5, 10, 10, 25}, 25, 25, {{50, 25, 1, 2}, {50, 25, 1, 2}}},
        {"B at the table's first value", {5, 10, 10, 25}, 5, 5, {{10, 5, 0, 1}, {10, 5, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Member m = member(c.z);
        // npts goes in as the rows filled and comes back as the rows kept. status starts at 7 so
        // that success has to be written as 0.
        int npts = static_cast<int>(c.z.size()), status = 7;
        // The argument 3 is the column that A and B are measured in, here Z.
        MGRW_SUBDIVIDE_MEMBER(c.A, c.B, m.LD, NCOL, 3, m.t, npts, status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(npts, static_cast<int>(c.expected.size()));
        for (int r = 1; r <= npts; ++r) {
            SCOPED_TRACE(r);
            const auto& e = c.expected[static_cast<std::size_t>(r - 1)];
            EXPECT_NEAR(m.at(r, 1), e.x, 1e-5f);
            EXPECT_NEAR(m.at(r, 4), e.rl, 1e-6f);
            EXPECT_FLOAT_EQ(m.at(r, 5), e.thick);
            if (r == 1 || r == npts) EXPECT_EQ(m.at(r, 3), e.z);  // set exactly
            else EXPECT_NEAR(m.at(r, 3), e.z, 1e-5f);
        }
    }
}

TEST(MgrwSubdivideMember, ShortTableAndBadExtentsLeaveTheTable) {
    Member m = member({5, 25});
    // A copy of the full array, spare rows included, so that a stray write anywhere in it is
    // noticed.
    const std::vector<float> before = m.t;
    // One row makes no interval to cut, which counts as success and not as an error.
    int npts = 1, status = 7;
    MGRW_SUBDIVIDE_MEMBER(10, 20, m.LD, NCOL, 3, m.t, npts, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(npts, 1);
    EXPECT_EQ(m.t, before);

    npts = 12;  // more rows than LD
    MGRW_SUBDIVIDE_MEMBER(10, 20, m.LD, NCOL, 3, m.t, npts, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(m.t, before);

    npts = 2;  // column outside the table
    MGRW_SUBDIVIDE_MEMBER(10, 20, m.LD, NCOL, 10, m.t, npts, status);
    EXPECT_EQ(status, -1);
    // LD 10 by NCOL 9 needs 90 values and this holds 20.
    std::vector<float> small(20, 0.0f);  // smaller than LD x NCOL
    MGRW_SUBDIVIDE_MEMBER(10, 20, m.LD, NCOL, 3, small, npts, status);
    EXPECT_EQ(status, -1);
}

// A member table in pairs with the given bounds in z: X = 2 z, Y = 1, RL = z / 20 (the tables
// below run over 0..20), THICK = interval number, ROUGH = z / 100, DENSF 1, INERT 1, EQ as given.
Member growth(const std::vector<float>& z, int LD, float eq = 0.0f) {
    Member m{LD, std::vector<float>(static_cast<std::size_t>(LD * NCOL), 0.0f)};
    for (std::size_t p = 0; p < z.size(); ++p) {
        const int r = static_cast<int>(p) + 1;
        m.at(r, 1) = 2 * z[p];
        m.at(r, 2) = 1.0f;
        m.at(r, 3) = z[p];
        m.at(r, 4) = z[p] / 20.0f;
        m.at(r, 5) = static_cast<float>((p / 2) + 1);
        m.at(r, 6) = z[p] / 100.0f;
        m.at(r, 7) = 1.0f;
        m.at(r, 8) = 1.0f;
        // EQ belongs to the second point of an interval, so the odd p, which are rows 2, 4 and so
        // on, carry it.
        m.at(r, 9) = p % 2 == 1 ? eq : 0.0f;
    }
    return m;
}

// The segment routine takes its cut mode, its switches and the length unit from global blocks.
// They are put back before and after each test so that no setting reaches the next one.
class MgrwSegmentTable : public structure_test::ListingFixture {
protected:
    void SetUp() override {
        ListingFixture::SetUp();
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        UNIT_FACTORS.UNITS_PER_METRE = 1.0f;
    }
    void TearDown() override {
        ADAPTIVE_POINTS = AdaptivePointsBlock{};
        UNIT_FACTORS.UNITS_PER_METRE = 1.0f;
        ListingFixture::TearDown();
    }
    struct Result {
        // Start values that none of the tests expects back, so an output left unwritten is seen.
        int status = 7, nout = -5;
        std::vector<int> marks;
    };
    static Result segment(Member& m, int npts, int nseg) {
        Result r;
        // Filled with 5, since the routine has to write a mark for all LD rows, the unused ones
        // included.
        r.marks.assign(static_cast<std::size_t>(m.LD), 5);
        MGRW_SEGMENT_TABLE(npts, m.LD, NCOL, m.t, nseg, r.nout, r.marks, r.status);
        return r;
    }
    static std::vector<float> column(Member& m, int c, int rows) {
        std::vector<float> v;
        for (int r = 1; r <= rows; ++r) v.push_back(m.at(r, c));
        return v;
    }
    static void switches(const std::vector<int>& on, int value = 1) {
        // Flag k + 1 belongs to twentieth k, from 0 to 20, and -1 switches it off. Clearing the 21
        // flags first keeps switches of an earlier call from adding cuts.
        for (int k = 1; k <= 21; ++k) ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(k) = -1;
        for (int k : on) ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(k + 1) = value;
    }
};

TEST_F(MgrwSegmentTable, OneSegmentInsertsNothing) {
    Member m = growth({0, 10, 10, 20}, 8);
    const std::vector<float> before = m.t;
    const Result r = segment(m, 4, 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.nout, 4);
    EXPECT_EQ(r.marks, std::vector<int>(8, -1));
    EXPECT_EQ(m.t, before);
}

// Vertical 0-20 in one interval, four segments: cuts at 5, 10, 15, every column interpolated.
TEST_F(MgrwSegmentTable, EqualSegmentsOfAVerticalMember) {
    // Run for an interval of varying properties and for one marked constant, because EQ on the
    // inserted rows depends on it.
    for (const float eq : {0.0f, 1.0f}) {
        SCOPED_TRACE(eq);
        Member m = growth({0, 20}, 10, eq);
        const Result r = segment(m, 2, 4);
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.nout, 8);
        // Marks are 1 on the rows inserted at cuts and -1 on the member's own end rows and on the
        // spare rows 9 and 10.
        EXPECT_EQ(r.marks, (std::vector<int>{-1, 1, 1, 1, 1, 1, 1, -1, -1, -1}));
        const std::vector<float> z = {0, 5, 5, 10, 10, 15, 15, 20};
        EXPECT_EQ(column(m, 3, 8), z);
        for (int row = 1; row <= 8; ++row) {
            const float zz = z[static_cast<std::size_t>(row - 1)];
            EXPECT_FLOAT_EQ(m.at(row, 1), 2 * zz);
            EXPECT_FLOAT_EQ(m.at(row, 2), 1.0f);
            EXPECT_FLOAT_EQ(m.at(row, 4), zz / 20);
            EXPECT_FLOAT_EQ(m.at(row, 6), zz / 100);
        }
        // The row that ends a piece at a cut repeats the interval's 1, or gets -9 when the
        // interval was not constant. The row that starts the next piece gets 1 either way, and the
        // last row keeps the value it came with.
        const float cut_end = eq == 1.0f ? 1.0f : -9.0f;
        EXPECT_EQ(column(m, 9, 8), (std::vector<float>{0, cut_end, 1, cut_end, 1, cut_end, 1, eq}));
    }
}

// A cut within 0.02 m of a growth bound is dropped; the tolerance follows the length unit.
TEST_F(MgrwSegmentTable, CutsNearABoundAreDropped) {
    struct Case { float units_per_metre, bound; int nout; };
    // Two segments cut at 10. With one unit per metre the tolerance is 0.02, so a bound at 10.01
    // drops the cut and one at 10.03 keeps it. With 3.2808399 units it is about 0.0656, which
    // separates 10.06 from 10.07.
    const Case cases[] = {{1.0f, 10.01f, 4}, {1.0f, 10.03f, 6}, {3.2808399f, 10.06f, 4}, {3.2808399f, 10.07f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        UNIT_FACTORS.UNITS_PER_METRE = c.units_per_metre;
        Member m = growth({0, c.bound, c.bound, 20}, 8);
        const Result r = segment(m, 4, 2);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.nout, c.nout);
        if (c.nout == 6) {
            EXPECT_NEAR(m.at(2, 3), 10.0f, 1e-5f);
            // The cut pair fills rows 2 and 3 and moves the growth bound to row 4 without changing
            // it.
            EXPECT_EQ(m.at(4, 3), c.bound);
        }
    }
}

// A descending member is cut the same way, from its first row.
TEST_F(MgrwSegmentTable, DescendingMember) {
    Member m = growth({20, 12, 12, 0}, 8);
    const Result r = segment(m, 4, 2);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.nout, 6);
    EXPECT_EQ(column(m, 3, 6), (std::vector<float>{20, 12, 12, 10, 10, 0}));
    // The cut at 10 falls in the second interval, so it takes rows 4 and 5. The growth bound at 12
    // in rows 2 and 3 is no cut and stays -1.
    EXPECT_EQ(r.marks, (std::vector<int>{-1, -1, -1, 1, 1, -1, -1, -1}));
}

// Horizontal member, four segments: the properties of row 1 on all rows, quarter points marked.
TEST_F(MgrwSegmentTable, HorizontalMember) {
    Member m{10, std::vector<float>(90, 0.0f)};
    // The two rows differ in columns 5 to 8, so the check below can tell that the last row loses
    // its own 0.3, 0.03, 1.5 and 0 to the values of row 1.
    const float row1[9] = {0, 0, 7, 0, 0.1f, 0.01f, 1.2f, 1, 0}, row2[9] = {8, 4, 7, 1, 0.3f, 0.03f, 1.5f, 0, 0};
    for (int c = 1; c <= 9; ++c) {
        m.at(1, c) = row1[c - 1];
        m.at(2, c) = row2[c - 1];
    }
    const Result r = segment(m, 2, 4);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.nout, 8);
    EXPECT_EQ(r.marks, (std::vector<int>{-1, 1, 1, 1, 1, 1, 1, -1, -1, -1}));
    EXPECT_EQ(column(m, 1, 8), (std::vector<float>{0, 2, 2, 4, 4, 6, 6, 8}));
    EXPECT_EQ(column(m, 2, 8), (std::vector<float>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(column(m, 4, 8), (std::vector<float>{0, .25f, .25f, .5f, .5f, .75f, .75f, 1}));
    for (int row = 1; row <= 8; ++row) {
        for (int c = 5; c <= 8; ++c) EXPECT_EQ(m.at(row, c), row1[c - 1]);
    }
    // EQ becomes 1 on rows 2 to LD, beyond the eight rows in use, and row 1 keeps its 0.
    EXPECT_EQ(column(m, 9, 10), (std::vector<float>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// Characteristic-point mode: the switched twentieths are the cuts; for a horizontal member with
// mode -1 switches of 0 or more count.
TEST_F(MgrwSegmentTable, CharacteristicPointMode) {
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = -1;
    // Twentieths 5, 10 and 15 are the quarter points, so the result equals that of four equal
    // segments.
    switches({5, 10, 15});
    Member v = growth({0, 20}, 10);
    Result r = segment(v, 2, 4);
    EXPECT_EQ(r.nout, 8);
    EXPECT_EQ(column(v, 3, 8), (std::vector<float>{0, 5, 5, 10, 10, 15, 15, 20}));

    // Three equal segments would cut near 6.67 and 13.33; cuts at 2 and 12 show that the switches
    // decide.
    switches({2, 12});
    v = growth({0, 20}, 10);
    r = segment(v, 2, 3);
    EXPECT_EQ(column(v, 3, 6), (std::vector<float>{0, 2, 2, 12, 12, 20}));

    // Twentieth 4 is switched with 0 and twentieth 10 with 1, and both cut the horizontal member;
    // the remaining flags at -1 do not.
    switches({4}, 0);
    ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(11) = 1;   // twentieth 10
    Member h{8, std::vector<float>(72, 0.0f)};
    h.at(2, 1) = 20.0f;
    h.at(2, 4) = 1.0f;
    r = segment(h, 2, 3);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.nout, 6);
    EXPECT_EQ(column(h, 1, 6), (std::vector<float>{0, 4, 4, 10, 10, 20}));
    EXPECT_EQ(r.marks, (std::vector<int>{-1, 1, 1, 1, 1, -1, -1, -1}));
}

// No room: the bounds line with the row that would be written, status -1, the table unchanged.
TEST_F(MgrwSegmentTable, RowsPastTheTableFail) {
    // Two cuts add four rows to the two given, so six are needed where LD is 4.
    Member m = growth({0, 20}, 4);
    const std::vector<float> before = m.t;
    Result r = segment(m, 2, 3);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(m.t, before);

    // Characteristic-point mode with more switches than NSEG counts on a horizontal member.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = -1;
    // Two segments alone would need four rows and fit in six. The five switches need 2 + 5 * 2 =
    // 12, and row 7 is reported as the first that has no place.
    switches({2, 4, 6, 8, 10});
    Member h{6, std::vector<float>(54, 0.0f)};
    h.at(2, 1) = 20.0f;
    const std::vector<float> hbefore = h.t;
    r = segment(h, 2, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(h.t, hbefore);

    // Arrays smaller than the extents given.
    Member small = growth({0, 20}, 4);
    int nout = 0, status = 0;
    // The table fits here, but the marks need LD = 4 entries and have 3.
    std::vector<int> few(3);
    MGRW_SEGMENT_TABLE(2, 4, NCOL, small.t, 2, nout, few, status);
    EXPECT_EQ(status, -1);
    std::vector<int> marks(8);
    // The marks now suffice for LD 8, so the table is what fails: 8 * 9 = 72 values against the 36
    // of small.
    MGRW_SEGMENT_TABLE(2, 8, NCOL, small.t, 2, nout, marks, status);
    EXPECT_EQ(status, -1);

    const auto lines = listing();
    EXPECT_EQ(lines, (std::vector<std::string>{" *** ERROR: MGRW SEGMENT TABLE exceeds its limit of 4, index 6",
                                               " *** ERROR: MGRW SEGMENT TABLE exceeds its limit of 6, index 7",
                                               " *** ERROR: MGRW SEGMENT MARKS exceeds its limit of 3, index 4",
                                               " *** ERROR: MGRW SEGMENT TABLE exceeds its limit of 36, index 72"}));
}

}  // namespace
