// Wave-plane crossing search: the interpolation, the member geometry, the sampled surface and the
// crossing lists against crossings of a cosine profile solved here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "loads/integration/mwia.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/surface_tables.hpp"

using namespace tuvel;

namespace {

constexpr double PI = 3.14159265358979323846;

class MwiaTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        MWIA_STATE = MwiaStateBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.ISEA = 1;
        SEA_STEP_STATE.IWTHE = 1;
        base_profile(1.0f, 100.0f);
    }
    void TearDown() override { WAVE_SURFACE_TABLES = WaveSurfaceTablesBlock{}; }

    // Base profile a cos(k s) over one wave length, 500 points, as the wave set-up leaves it.
    static void base_profile(float a, float L) {
        WaveSurfaceTablesBlock& t = WAVE_SURFACE_TABLES;
        t = WaveSurfaceTablesBlock{};
        t.NSEA = 1;
        t.DISTANCE.assign(SURFACE_POINTS, 0.0f);
        t.ELEVATION.assign(SURFACE_POINTS, 0.0f);
        for (int p = 1; p <= SURFACE_POINTS; ++p) {
            const float s = static_cast<float>(p - 1) * L / SURFACE_POINTS;
            t.distance(p, 1) = s;
            t.elevation(p, 1) = a * std::cos(2.0f * static_cast<float>(PI) * s / L);
        }
    }
    // Member, wave (period T, length 100, heading beta) and depth 50 at time t; returns N.
    static int crossings(std::array<float, 3> e1, std::array<float, 3> e2, float t = 0.0f, float T = 10.0f,
                         float beta = 0.0f) {
        MWIA_SET_MEMBER(e1, e2, 1.0f, 1.0f, T, 100.0f, beta, 50.0f);
        int ideg = 9, ierr = 9;
        MWIA_MEMBER_GEOMETRY(ideg);
        EXPECT_EQ(ideg, 0);
        MWIA_SET_TIME(t);
        MWIA_SAMPLE_SURFACE(0, ierr);
        EXPECT_EQ(ierr, 0);
        MWIA_FIND_CROSSINGS(ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(MWIA_STATE.NPARTS, MWIA_STATE.N - 1);
        return MWIA_STATE.N;
    }
    static void expect_list(const std::vector<double>& T, const std::vector<int>& W, double tol = 1e-4) {
        ASSERT_EQ(MWIA_STATE.N, static_cast<int>(T.size()));
        for (int k = 1; k <= MWIA_STATE.N; ++k) EXPECT_NEAR(MWIA_STATE.t(k), T[k - 1], tol) << "T(" << k << ")";
        for (int k = 1; k <= MWIA_STATE.N - 1; ++k) EXPECT_EQ(MWIA_STATE.w(k), W[k - 1]) << "W(" << k << ")";
    }
};

TEST_F(MwiaTest, ThreePointInterpolationReproducesAParabolaFromTheSecondCell) {
    const auto f = [](float x) { return 3.0f * x * x - 2.0f * x + 1.0f; };
    std::vector<float> X, Y;
    for (int i = 0; i < 6; ++i) {
        X.push_back(1.0f + 0.5f * i);
        Y.push_back(f(X.back()));
    }
    struct Case {
        float x, y;
    } const cases[] = {
        {0.0f, Y[0]}, {1.0f, Y[0]}, {1.3f, Y[0]}, {1.5f, Y[0]},       // first cell, X(2) included
        {1.6f, f(1.6f)}, {2.25f, f(2.25f)}, {3.1f, f(3.1f)}, {3.5f, f(3.5f)},  // quadratic
        {3.6f, Y[5]}, {10.0f, Y[5]},                                   // beyond X(N)
    };
    for (const Case& c : cases) {
        float y = -99.0f;
        THREE_POINT_INTERPOLATION(6, X, Y, c.x, y);
        EXPECT_NEAR(y, c.y, 1e-5f * std::abs(c.y) + 1e-6f) << c.x;
    }
    float y = -99.0f;
    THREE_POINT_INTERPOLATION(2, X, Y, 2.0f, y);
    EXPECT_EQ(y, 0.0f);
    y = -99.0f;
    THREE_POINT_INTERPOLATION(1, X, Y, 2.0f, y);
    EXPECT_EQ(y, -99.0f);
    // A count beyond the arrays is refused with the bounds line; y is left.
    THREE_POINT_INTERPOLATION(7, X, Y, 2.0f, y);
    EXPECT_EQ(y, -99.0f);
    ASSERT_FALSE(listing().empty());
    EXPECT_EQ(listing().back(), " *** ERROR: THREE_POINT_INTERPOLATION TABLE exceeds its limit of 6, index 7");
}

TEST_F(MwiaTest, MemberGeometryOrdersTheEndsAlongTheWaveDirection) {
    struct Case {
        std::array<float, 3> e1, e2;
        float beta;
        int first, lower, horizontal, ideg;
        float sA, sB, zA, zB;
    } const cases[] = {
        {{0, 0, 40}, {10, 0, 60}, 0.0f, 1, 1, 0, 0, 0, 10, -10, 10},
        {{10, 0, 40}, {0, 0, 60}, 0.0f, 2, 2, 0, 0, 0, 10, 10, -10},
        {{0, 10, 40}, {0, 0, 60}, static_cast<float>(PI / 2), 2, 2, 0, 0, 0, 10, 10, -10},
        {{5, 0, 50}, {5, 0, 50.00000001f}, 0.0f, 1, 1, -1, -1, 5, 5, 0, 0},   // identical ends
        {{5, 0, 45}, {5, 3, 45}, 0.0f, 1, 1, -1, 0, 5, 5, -5, -5},            // tie: end 1 first
    };
    for (const Case& c : cases) {
        MWIA_SET_MEMBER(c.e1, c.e2, 1, 1, 10, 100, c.beta, 50);
        int ideg = 9;
        MWIA_MEMBER_GEOMETRY(ideg);
        EXPECT_EQ(ideg, c.ideg);
        EXPECT_EQ(MWIA_STATE.S_ORDER(1), c.first);
        EXPECT_EQ(MWIA_STATE.S_ORDER(2), 3 - c.first);
        EXPECT_EQ(MWIA_STATE.H_ORDER(1), c.lower);
        EXPECT_EQ(MWIA_STATE.HORIZONTAL, c.horizontal);
        EXPECT_NEAR(MWIA_STATE.S(1), c.sA, 1e-5);
        EXPECT_NEAR(MWIA_STATE.S(2), c.sB, 1e-5);
        EXPECT_NEAR(MWIA_STATE.ZETA(1), c.zA, 1e-5);
        EXPECT_NEAR(MWIA_STATE.ZETA(2), c.zB, 1e-5);
    }
    EXPECT_NEAR(MWIA_STATE.OMEGA, 2 * PI / 10, 1e-6);
    MWIA_SET_MEMBER(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{1, 0, 0}, 1, 1, 0, 100, 0, 50);
    EXPECT_EQ(MWIA_STATE.OMEGA, 0.0f);
}

TEST_F(MwiaTest, SampledSurfaceCoversTheMemberWithAWaveLengthToSpare) {
    struct Case {
        float omega_t_over_k;
        std::size_t n;
        float first, last;
    } const cases[] = {{0.0f, 2501, -100.0f, 400.0f}, {130.0f, 3001, -170.0f, 430.0f}};
    for (const Case& c : cases) {
        // omega t / k = c: with T = 10 and L = 100, t = c / 10.
        MWIA_SET_MEMBER(std::array<float, 3>{0, 0, 50}, std::array<float, 3>{250, 0, 50}, 1, 1, 10, 100, 0, 50);
        int ideg = 0, ierr = 9;
        MWIA_MEMBER_GEOMETRY(ideg);
        MWIA_SET_TIME(c.omega_t_over_k / 10.0f);
        MWIA_SAMPLE_SURFACE(0, ierr);
        EXPECT_EQ(ierr, 0);
        const auto& X = WAVE_SURFACE_TABLES.WORK1;
        const auto& Y = WAVE_SURFACE_TABLES.WORK2;
        ASSERT_EQ(X.size(), c.n);
        EXPECT_EQ(MWIA_STATE.NSAMPLE, static_cast<int>(c.n));
        EXPECT_NEAR(X.front(), c.first, 1e-3);
        EXPECT_NEAR(X.back(), c.last, 1e-3);
        EXPECT_EQ(Y.back(), Y.front());
        EXPECT_NEAR(X[1] - X[0], 0.2f, 1e-4);
        // The surface moves with the wave: at every entry the elevation is cos(k (x - c t)).
        for (std::size_t i = 0; i < X.size(); i += 97)
            EXPECT_NEAR(Y[i], std::cos(2 * PI * (X[i] - c.omega_t_over_k) / 100), 2e-4) << i;
    }
    // The large-cylinder case copies the base profile as it stands.
    int ierr = 9;
    MWIA_SAMPLE_SURFACE(-1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK1.size(), static_cast<std::size_t>(SURFACE_POINTS));
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK1, WAVE_SURFACE_TABLES.DISTANCE);
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK2, WAVE_SURFACE_TABLES.ELEVATION);
    // Calm sea: ten length units beyond the ends, elevations 0.
    SEA_STEP_STATE.IWTHE = 9;
    MWIA_SAMPLE_SURFACE(0, ierr);
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK1, (std::vector<float>{-10.0f, 260.0f}));
    EXPECT_EQ(WAVE_SURFACE_TABLES.WORK2, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(MWIA_STATE.NSAMPLE, 2);
    // No base profile for the sea state: the bounds line and a failure.
    SEA_STEP_STATE.IWTHE = 1;
    SEA_STEP_STATE.ISEA = 2;
    MWIA_SAMPLE_SURFACE(0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(listing().back(), " *** ERROR: WAVE_SURFACE_TABLES exceeds its limit of 1, index 2");
}

TEST_F(MwiaTest, CalmSeaCrossesOnceAtStillWater) {
    SEA_STEP_STATE.IWTHE = 9;
    struct Case {
        float z1, z2;
        std::vector<double> T;
        std::vector<int> W;
    } const cases[] = {
        {40, 60, {0, 0.5, 1}, {1, 0}},
        {60, 40, {0, 0.5, 1}, {0, 2}},
        {30, 45, {0, 1}, {1}},
        {55, 60, {0, 1}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z1);
        crossings({0, 0, c.z1}, {10, 0, c.z2});
        expect_list(c.T, c.W, 1e-6);
        EXPECT_EQ(MWIA_STATE.NSAMPLE, 2);
    }
}

TEST_F(MwiaTest, HorizontalMemberAtHalfAmplitude) {
    // cos(2 pi s / 100) = 1/2 at s = 100/6 + 100 n and 500/6 + 100 n.
    crossings({0, 0, 50.5f}, {250, 0, 50.5f});
    expect_list({0, 1.0 / 15, 1.0 / 3, 7.0 / 15, 11.0 / 15, 13.0 / 15, 1}, {1, 0, 2, 0, 2, 0});
    // Given the other way round: the list runs from the member's end 1.
    crossings({250, 0, 50.5f}, {0, 0, 50.5f});
    expect_list({0, 2.0 / 15, 4.0 / 15, 8.0 / 15, 2.0 / 3, 14.0 / 15, 1}, {0, 2, 0, 2, 0, 1});
}

TEST_F(MwiaTest, CrossingsFollowTheMovingWave) {
    // At time t the surface is cos(k s - omega t); a member at zeta = 1/2 crosses where
    // k s - omega t = +-pi/3 + 2 pi n. Heading 30 degrees, member along it.
    const double T = 10, t = 3.7, k = 2 * PI / 100, omega = 2 * PI / T, beta = PI / 6;
    const double len = 230;
    const float c = static_cast<float>(std::cos(beta)), s = static_cast<float>(std::sin(beta));
    crossings({0, 0, 50.5f}, {static_cast<float>(len) * c, static_cast<float>(len) * s, 50.5f}, static_cast<float>(t),
              static_cast<float>(T), static_cast<float>(beta));
    std::vector<double> expected{0};
    for (int n = -2; n <= 5; ++n)
        for (double sign : {-1.0, 1.0}) {
            const double x = (sign * PI / 3 + omega * t + 2 * PI * n) / k;
            if (x > 0 && x < len) expected.push_back(x / len);
        }
    std::sort(expected.begin() + 1, expected.end());
    expected.push_back(1);
    ASSERT_EQ(MWIA_STATE.N, static_cast<int>(expected.size()));
    for (int i = 1; i <= MWIA_STATE.N; ++i) EXPECT_NEAR(MWIA_STATE.t(i), expected[i - 1], 1e-4) << i;
    // Part 1 wet exactly when the surface over its middle is above the member.
    const double mid = 0.5 * expected[1] * len;
    EXPECT_EQ(MWIA_STATE.w(1), std::cos(k * mid - omega * t) > 0.5 ? 1 : 0);
}

TEST_F(MwiaTest, LongMemberKeepsAllItsCrossings) {
    // Ten wave lengths at half amplitude: 20 crossings, none lost to a fixed list length.
    crossings({0, 0, 50.5f}, {1000, 0, 50.5f});
    ASSERT_EQ(MWIA_STATE.N, 22);
    for (int n = 0; n < 10; ++n) {
        EXPECT_NEAR(MWIA_STATE.t(2 * n + 2), (100.0 * n + 100.0 / 6) / 1000, 1e-5);
        EXPECT_NEAR(MWIA_STATE.t(2 * n + 3), (100.0 * n + 500.0 / 6) / 1000, 1e-5);
    }
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(MWIA_STATE.w(k), k == 1 ? 1 : (k % 2 == 0 ? 0 : 2)) << k;
}

TEST_F(MwiaTest, VerticalMembersCrossOnceAndAVertexCountsOnce) {
    struct Case {
        float x, z1, z2;
        double t;        // crossing parameter
        int w1;
    } const cases[] = {
        {0.0f, 40, 60, (51.0 - 40) / 20, 1},    // crest on a table vertex
        {0.0f, 60, 40, (60 - 51.0) / 20, 0},
        {25.0f, 45, 55, 0.5, 1},                // still-water crossing
        {40.0f, 40, 60, (50 + std::cos(0.8 * PI) - 40) / 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        crossings({c.x, 0, c.z1}, {c.x, 0, c.z2});
        ASSERT_EQ(MWIA_STATE.N, 3);
        EXPECT_NEAR(MWIA_STATE.t(2), c.t, 1e-4);
        EXPECT_EQ(MWIA_STATE.w(1), c.w1);
        EXPECT_EQ(MWIA_STATE.w(2), c.w1 == 1 ? 0 : 2);
    }
    // Wholly under the trough and wholly above the crest.
    crossings({10, 0, 40}, {10, 0, 48});
    expect_list({0, 1}, {1});
    crossings({10, 0, 52}, {10, 0, 58});
    expect_list({0, 1}, {0});
}

TEST_F(MwiaTest, EndOnTheSurfaceIsNotListedTwice) {
    // End 1 on the surface at s = 100/6 (zeta 1/2), running level to s = 250: the crossings at
    // 500/6, 700/6, 1100/6 and 1300/6 remain; the one at end 1 is the end itself.
    const float s0 = 100.0f / 6.0f;
    crossings({s0, 0, 50.5f}, {250, 0, 50.5f});
    const double len = 250 - 100.0 / 6;
    expect_list({0, (500.0 / 6 - s0) / len, (700.0 / 6 - s0) / len, (1100.0 / 6 - s0) / len,
                 (1300.0 / 6 - s0) / len, 1},
                {0, 2, 0, 2, 0});
    // Within 0.001 below the surface, rising: the crossing right at the end is the end.
    crossings({s0, 0, 50.4995f}, {s0 + 20, 0, 52.0f});
    expect_list({0, 1}, {0});
}

// A level member lying at still water with both ends on the surface a cos(k s), L = 100: wet
// exactly where the surface is above it, whichever end is given first.
TEST_F(MwiaTest, MemberAlongStillWaterIsWetOnlyUnderTheSurface) {
    struct Case {
        float s1, s2;
        double wet;   // length over which cos(2 pi s / 100) > 0
    } const cases[] = {
        {-25, 25, 50},    // crest over the middle
        {25, 75, 0},      // trough over the middle
        {-75, 75, 50},    // crest over the middle, a trough at either side
        {25, 125, 50},    // trough then crest
        {25, 50, 0},      // from the surface down to the trough
    };
    for (const Case& c : cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::to_string(c.s1) + (reversed ? " reversed" : ""));
            const std::array<float, 3> a{c.s1, 0, 50}, b{c.s2, 0, 50};
            if (reversed) crossings(b, a);
            else crossings(a, b);
            double wet = 0;
            for (int k = 1; k < MWIA_STATE.N; ++k)
                if (MWIA_STATE.w(k) != 0) wet += MWIA_STATE.t(k + 1) - MWIA_STATE.t(k);
            EXPECT_NEAR(wet * (c.s2 - c.s1), c.wet, 1e-3);
        }
    }
}

TEST_F(MwiaTest, CollinearTestFindsAPointOnTheSegmentDirection) {
    using P2 = std::array<float, 2>;
    struct Case {
        P2 p1, p2, p3;
        int flag;
    } const cases[] = {
        {{0, 0}, {0, 0.000005f}, {1, 1}, 1},   // close to P1
        {{0, 0}, {1, 1.000005f}, {1, 1}, 1},   // close to P3
        {{0, 0}, {0.5f, 0.5f}, {1, 1}, 1},     // on the segment
        {{0, 0}, {3, 3}, {1, 1}, 1},           // same direction beyond P3
        {{0, 0}, {-1, -1}, {1, 1}, 0},         // opposite direction
        {{0, 0}, {0.5f, 0.51f}, {1, 1}, 0},    // off the line
    };
    for (const Case& c : cases) {
        int flag = 9;
        MWIA_COLLINEAR_TEST(c.p1, c.p2, c.p3, flag);
        EXPECT_EQ(flag, c.flag) << c.p2[0] << " " << c.p2[1];
    }
}

TEST_F(MwiaTest, WavePlanePointTakesTheHeightsOfTheMember) {
    MWIA_SET_MEMBER(std::array<float, 3>{1, 2, 44}, std::array<float, 3>{3, 4, 57}, 1, 1, 10, 100, 0, 50);
    std::array<float, 6> out{};
    const float beta = static_cast<float>(PI / 3);
    WAVE_PLANE_POINT(std::array<float, 4>{10, 20, 30, 40}, beta, 50, out);
    EXPECT_NEAR(out[0], 10 * 0.5 + 30 * std::sqrt(3.0) / 2, 1e-4);
    EXPECT_NEAR(out[1], 20 * 0.5 + 40 * std::sqrt(3.0) / 2, 1e-4);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(out[4], -6.0f);
    EXPECT_EQ(out[5], 7.0f);
}

}  // namespace
