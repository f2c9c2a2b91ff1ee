// Cutting a member's marine-growth table to its exposed part, against values worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "structure/marine_growth_segments.hpp"

namespace {

using namespace tuvel;

constexpr int NCOL = 9;

// A vertical member from z0 to z1 (descending when z1 < z0) with the given interval bounds in
// z; X = 2 z, RL from end 1, THICK = interval number, the other columns 0.
struct Member {
    int LD;
    std::vector<float> t;
    float& at(int r, int c) { return t[static_cast<std::size_t>((r - 1) + (c - 1) * LD)]; }
};

Member member(const std::vector<float>& z, int LD = 10) {
    Member m{LD, std::vector<float>(static_cast<std::size_t>(LD * NCOL), 0.0f)};
    const float len = z.back() - z.front();
    for (std::size_t p = 0; p < z.size(); ++p) {
        const int r = static_cast<int>(p) + 1;
        m.at(r, 1) = 2 * z[p];
        m.at(r, 3) = z[p];
        m.at(r, 4) = (z[p] - z.front()) / len;
        m.at(r, 5) = static_cast<float>((p / 2) + 1);
    }
    return m;
}

struct Row { float x, z, rl, thick; };

struct Case {
    const char* name;
    std::vector<float> z;
    float A, B;
    std::vector<Row> expected;
};

TEST(MgrwSubdivideMember, CutsToTheExposedPart) {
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
        int npts = static_cast<int>(c.z.size()), status = 7;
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
    const std::vector<float> before = m.t;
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
    std::vector<float> small(20, 0.0f);  // smaller than LD x NCOL
    MGRW_SUBDIVIDE_MEMBER(10, 20, m.LD, NCOL, 3, small, npts, status);
    EXPECT_EQ(status, -1);
}

}  // namespace
