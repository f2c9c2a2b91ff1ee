// Growth frustum forces against closed forms and a numerical integral of the pressure over the
// conical surface; the per-segment resultants, intensities and step forces of a member part.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "../../waves/point_query_fixture.hpp"
#include "state/deck/debug_table.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/mgrw_segment_buoyancy.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

using namespace tuvel;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RHOG = 1025.0 * 9.81;
using V3 = std::array<double, 3>;

V3 unit(V3 v) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// Member axes with local y along the member; ROTINV the transpose.
void set_axes(V3 axis) {
    const V3 e = unit(axis);
    const V3 ref = std::abs(e[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
    const V3 n1 = unit(cross(e, ref));
    const V3 n2 = cross(n1, e);
    for (int j = 1; j <= 3; ++j) {
        MEMBER_STATE.ROTM(1, j) = static_cast<float>(n1[j - 1]);
        MEMBER_STATE.ROTM(2, j) = static_cast<float>(e[j - 1]);
        MEMBER_STATE.ROTM(3, j) = static_cast<float>(n2[j - 1]);
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) MEMBER_STATE.ROTINV(i, j) = MEMBER_STATE.ROTM(j, i);
}

std::array<float, 6> frustum(float t1, float t2, float p1, float p2, float len, std::array<float, 2> slopes = {}) {
    std::array<float, 6> out{};
    GROWTH_FRUSTUM_FORCES(std::array<float, 2>{1025.0f, 9.81f}, 1.0f, std::array<float, 2>{t1, t2},
                          std::array<float, 2>{p1, p2}, len, MEMBER_STATE.ROTM, MEMBER_STATE.ROTINV, 0, slopes, out);
    return out;
}

void expect_global(const std::array<float, 6>& r, V3 g, double rel = 1e-5) {
    const double scale = std::max({std::abs(g[0]), std::abs(g[1]), std::abs(g[2]), 1.0});
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k + 3], g[k], rel * scale) << "component " << k;
}

class GrowthBuoyancyTest : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        DBUG = DebugTableBlock{};
    }
    // A part of nseg segments from a to b with thickness thick(s) at the segment ends (rows 2s-1, 2s).
    struct Part {
        WorkArray<float> lcp;
        std::vector<float> len;
        int rows = 0;
    };
    static Part make_part(V3 a, V3 b, const std::vector<std::array<float, 2>>& thick) {
        Part p;
        const int n = static_cast<int>(thick.size());
        p.rows = 2 * n;
        p.lcp.allocate(p.rows, 9);
        const double L = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                   (b[2] - a[2]) * (b[2] - a[2]));
        for (int s = 1; s <= n; ++s) {
            for (int e = 0; e < 2; ++e) {
                const int r = 2 * s - 1 + e;
                const double f = double(s - 1 + e) / n;
                for (int k = 1; k <= 3; ++k) p.lcp(r, k) = static_cast<float>(a[k - 1] + f * (b[k - 1] - a[k - 1]));
                p.lcp(r, MGRW_RL) = static_cast<float>(f);
                p.lcp(r, MGRW_THICK) = thick[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(e)];
            }
            p.len.push_back(static_cast<float>(L / n));
        }
        return p;
    }
    struct Result {
        WorkArray<float> res, inten, step;
        int nsteps = -1;
    };
    static Result run(Part& p, std::array<float, 2> pres, int ivert) {
        Result r;
        MGRW_SEGMENT_BUOYANCY(p.lcp, p.rows, p.len, std::array<int, 2>{1, p.rows / 2}, 1.0f, pres, ivert, r.res,
                              r.inten, r.step, r.nsteps);
        return r;
    }
};

TEST_F(GrowthBuoyancyTest, FrustumForcesAgainstClosedForms) {
    const double annulus = RHOG * PI * (1.0 + 0.1) * 0.1 * 2;   // 6949.690 N
    EXPECT_NEAR(annulus, 6949.690, 1e-3);
    // Horizontal member: the whole annulus buoyancy, vertical.
    set_axes({1, 0, 0});
    expect_global(frustum(0.1f, 0.1f, 5000, 5000, 2), {0, 0, annulus});
    // At 45 degrees: the buoyancy less its part along the member.
    set_axes({1, 0, 1});
    expect_global(frustum(0.1f, 0.1f, 5000, 9000, 2), {-annulus / 2, 0, annulus / 2});
    // Vertical, tapering 0.1 to 0.2, end 1 at depth 10, end 2 at depth 8.
    set_axes({0, 0, 1});
    const auto r = frustum(0.1f, 0.2f, static_cast<float>(RHOG * 10), static_cast<float>(RHOG * 8), 2);
    const double B = RHOG * (PI / 3 * (0.36 + 0.42 + 0.49) - PI / 4) * 2;
    const double Fe = RHOG * 10 * PI * (0.36 - 0.25) - RHOG * 8 * PI * (0.49 - 0.25);
    EXPECT_NEAR(B, 10951.03, 0.01);
    EXPECT_NEAR(Fe, -25903.39, 0.01);
    EXPECT_NEAR(r[1], B - Fe, 1e-5 * (B - Fe));   // member axis
    EXPECT_NEAR(r[5], 36854.42, 0.5);
    // The same axial force is the pressure integrated over the conical surface (Simpson's rule):
    // p(y) 2 pi r(y) dr/dy over the length, p = rho g (10 - y), r = 0.6 + 0.05 y.
    const int n = 200;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double y = 2.0 * i / n;
        const double f = RHOG * (10 - y) * 2 * PI * (0.6 + 0.05 * y) * 0.05;
        sum += f * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    EXPECT_NEAR(r[5], sum * 2.0 / n / 3, 1e-5 * sum * 2.0 / n / 3);
    EXPECT_NEAR(r[3], 0.0, 1e-3);
    EXPECT_NEAR(r[4], 0.0, 1e-3);
}

TEST_F(GrowthBuoyancyTest, StepForceWhereTheThicknessJumps) {
    // Vertical member, depths 10 to 8; the step at depth 9 from 0.10 to 0.15.
    set_axes({0, 0, 1});
    Part p = make_part({0, 0, 40}, {0, 0, 42}, {{0.10f, 0.10f}, {0.15f, 0.15f}});
    const auto r = run(p, {static_cast<float>(RHOG * 10), static_cast<float>(RHOG * 8)}, 1);
    EXPECT_EQ(r.nsteps, 1);
    EXPECT_NEAR(r.step(1, 3), 17769.09, 0.05);
    EXPECT_NEAR(PI * (0.65 * 0.65 - 0.6 * 0.6) * RHOG * 9, 17769.09, 0.01);
    EXPECT_EQ(r.step(2, 3), 0.0f);
    // Uniform growth on a vertical member: no lateral force at all.
    for (int w = 1; w <= 2; ++w)
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.inten(w, k), 0.0f);
    for (int w = 1; w <= 2; ++w)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.res(w, k), 0.0f);
}

TEST_F(GrowthBuoyancyTest, TaperIsContinuousAndPressuresFollowThePosition) {
    // A sloping member with growth tapering linearly over three segments.
    set_axes({1, 0, 2});
    Part p = make_part({0, 0, 30}, {3, 0, 36}, {{0.30f, 0.25f}, {0.25f, 0.20f}, {0.20f, 0.15f}});
    const float p1 = static_cast<float>(RHOG * 14), p2 = static_cast<float>(RHOG * 8);
    const auto r = run(p, {p1, p2}, 0);
    EXPECT_EQ(r.nsteps, 0);
    for (int w = 2; w <= 3; ++w)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.inten(w, k), r.inten(w - 1, k + 3)) << w << " " << k;
    // Segment 2's resultant is the frustum with the pressures at its own positions.
    const float pa = p1 + (p2 - p1) / 3, pb = p1 + 2 * (p2 - p1) / 3;
    const auto f = frustum(0.25f, 0.20f, pa, pb, p.len[1]);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.res(2, k), f[k + 2], 1e-4 * std::abs(f[5]) + 1e-3);
    // Intensities near the resultant per length.
    for (int k : {1, 3}) EXPECT_NEAR(0.5f * (r.inten(2, k) + r.inten(2, k + 3)) * p.len[1], r.res(2, k), 0.02 * std::abs(r.res(2, 3)));
}

TEST_F(GrowthBuoyancyTest, SpecialDebugValueRescalesTheIntensities) {
    DBUG.NDBUG = 1;
    DBUG.VALUES(1, 1) = 5555;
    set_axes({1, 0, 1});
    Part p = make_part({0, 0, 30}, {4, 0, 34}, {{0.30f, 0.10f}, {0.12f, 0.12f}});
    const auto r = run(p, {static_cast<float>(RHOG * 14), static_cast<float>(RHOG * 10)}, 0);
    EXPECT_EQ(r.nsteps, 1);
    for (int w = 1; w <= 2; ++w)
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(0.5f * p.len[static_cast<std::size_t>(w - 1)] * (r.inten(w, k) + r.inten(w, k + 3)), r.res(w, k),
                        1e-4 * std::abs(r.res(w, 3)) + 1e-3)
                << w << " " << k;
}

TEST_F(GrowthBuoyancyTest, SurfaceSlopesTiltTheBuoyancy) {
    // Airy wave along x, length 100, amplitude 1 at time 0: surface 50 + cos(2 pi x / 100).
    set_airy(1, 2.0, 8.0, 50.0);
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 100.0f;
    RUN_CONTROL.OPTI(6) = 1;
    DBUG.NDBUG = 1;
    DBUG.VALUES(1, 3) = 5555;
    // A level member along (1, 1, 0), uniform growth: its buoyancy tilts with the surface.
    set_axes({1, 1, 0});
    Part p = make_part({10, 0, 45}, {14, 4, 45}, {{0.1f, 0.1f}});
    const auto r = run(p, {static_cast<float>(RHOG * 5), static_cast<float>(RHOG * 5)}, 0);
    // The central differences at both ends, 1 % of the 4-unit extent before and after.
    const auto slope = [](double x) {
        const double dx = 0.04;
        return (std::cos(2 * PI * (x + dx) / 100) - std::cos(2 * PI * (x - dx) / 100)) / (2 * dx);
    };
    const double sx = 0.5 * (slope(10) + slope(14));
    const double B = RHOG * PI * 1.1 * 0.1 * p.len[0];
    // (-sx B, 0, B) less its part along (1, 1, 0)/sqrt 2.
    const V3 expected{-sx * B / 2, sx * B / 2, B};
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.res(1, k), expected[k - 1], 2e-3 * std::abs(sx * B) + 1e-3 * B) << k;
    EXPECT_GT(r.res(1, 1), 100.0f);   // the falling surface tilts the force towards +x
}

TEST_F(GrowthBuoyancyTest, RangeBeyondTheTableIsRefused) {
    set_axes({0, 0, 1});
    Part p = make_part({0, 0, 40}, {0, 0, 42}, {{0.1f, 0.2f}});
    Result r;
    MGRW_SEGMENT_BUOYANCY(p.lcp, p.rows, p.len, std::array<int, 2>{1, 2}, 1.0f, std::array<float, 2>{1, 1}, 0, r.res,
                          r.inten, r.step, r.nsteps);
    EXPECT_EQ(r.nsteps, 0);
    EXPECT_EQ(listing().back(), " *** ERROR: LCP_TABLE exceeds its limit of 2, index 4");
    EXPECT_EQ(r.res(2, 3), 0.0f);
}

}  // namespace
