// Slamming force on a member: the two-stage intensity and the worked piles against the closed
// forms of the slamming model computed here in double precision, the ramp-up, the member
// coefficient, the BELOAD1 record of the line load and the impact step range.
#include "impact/impact_force.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "impact_fixture.hpp"
#include "output/loads_file.hpp"

namespace {

using namespace tuvel;
using impact_test::ImpactTest;
using P = std::array<float, 3>;
using R9 = std::array<float, 9>;

const double PI = std::acos(-1.0);

// Intensity over f0 of the slamming model at k tau (no ramp-up): first stage up to 1/8, then the
// second stage with k tau' = k tau - 1/32.
double phi_first(double kt) {
    return kt == 0.0 ? 2 * PI : 2 * PI - 2 * std::sqrt(kt) * std::atanh(std::sqrt(1 - kt / 4));
}
double phi_second(double kt) {
    const double k2 = kt - 1.0 / 32.0;
    return PI * std::sqrt(1 / (6 * k2)) -
           std::pow(8.0 / 3.0 * k2, 0.25) * std::atanh(std::sqrt(1 - k2 * std::sqrt(6 * k2)));
}

// A rotation from its three rows (the member axes in global components), stored by columns.
R9 by_rows(const P& a, const P& b, const P& c) { return {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]}; }
R9 transposed(const R9& m) { return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}; }

// Member axes of the vertical pile: axis 2 up the pile, axis 1 along x or along y.
const R9 ROT_X = by_rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
const R9 ROT_Y = by_rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
const R9 IDENTITY = by_rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1});

struct Load {
    int status = 9, status2 = 9;
    P F{}, q{}, M{};
};

Load force_at(float t, const R9& rot = ROT_X) {
    Load l;
    const P origin{};
    IMPACT_FORCE_AT_TIME(1, t, rot, transposed(rot), origin, l.F, l.q, l.M, l.status, l.status2);
    return l;
}

class ImpactForceTest : public ImpactTest {
protected:
    void SetUp() override {
        ImpactTest::SetUp();
        LOADS_FILE_CALLEES = LoadsFileCallees{};
    }
    void TearDown() override {
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        ImpactTest::TearDown();
    }
    // The worked pile from the sea bed to z = 50 evaluated (start time 50 s).
    static void pile() {
        worked_sea();
        int status = 0;
        IMPACT_MEMBER_EVALUATE(P{0, 0, 0}, P{0, 0, 50}, 1, status);
        ASSERT_EQ(status, 0);
        ASSERT_NE(IMPACT_FORCE_DATA.MEMber_is_in_impact_zone, 0);
    }
};

TEST_F(ImpactForceTest, IntensityOfBothStages) {
    pile();
    const double f0 = 307500.0, k = 10.0 / 3.0;
    const struct Case {
        double kt, expected;   // expected: the published values over f0
        bool second;
    } cases[] = {{0, 6.2832, false},      {0.01, 5.5455, false}, {0.03, 5.1963, false}, {0.0625, 4.8989, false},
                 {0.125, 4.5733, false},  {0.125, 2.7728, true}, {0.2, 1.8655, true},   {0.3, 1.4327, true},
                 {0.40625, 1.2990, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kt);
        const double phi = c.second ? phi_second(c.kt) : phi_first(c.kt);
        EXPECT_NEAR(phi, c.expected, 1e-4 * c.expected + 5e-5);
        // Just past the end of the first stage for its limit from above.
        const float t_prime = static_cast<float>(c.second && c.kt == 0.125 ? c.kt / k * (1 + 1e-6) : c.kt / k);
        float f = -1.0f;
        int status = 9;
        IMPACT_FORCE_INTENSITY(t_prime, 1, f, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(f / f0, phi, 1e-4 * phi);
    }
    float f = -7.0f;
    int status = 0;
    IMPACT_FORCE_INTENSITY(0.40625f / 3.3333333f * 1.001f, 1, f, status);
    EXPECT_EQ(status, 1);
    IMPACT_FORCE_INTENSITY(-0.001f, 1, f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(f, -7.0f);
}

TEST_F(ImpactForceTest, WorkedPileForceAndMoment) {
    pile();
    const double f0 = 1025.0 * 10.0 * 10.0 * 3.0;
    const double peak = 2 * PI * f0;   // 1 932 079 N/m
    const double F = peak * 5.0;       // 9.660397e6 N over L_s = 5
    EXPECT_NEAR(peak, 1932079.0, 1.0);
    EXPECT_NEAR(F, 9.660397e6, 10.0);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_start_time, 50.0f, 1e-6);
    for (const R9& rot : {ROT_X, ROT_Y}) {
        const Load l = force_at(50.0f, rot);
        ASSERT_EQ(l.status, 0);
        EXPECT_EQ(l.status2, 0);
        EXPECT_NEAR(l.F[0], F, 2e-6 * F);
        EXPECT_NEAR(l.F[1], 0.0, 1e-6 * F);
        EXPECT_NEAR(l.F[2], 0.0, 1e-6 * F);
        EXPECT_NEAR(l.q[0], peak, 2e-6 * peak);
        EXPECT_NEAR(l.q[1], 0.0, 1e-6 * peak);
        EXPECT_NEAR(l.q[2], 0.0, 1e-6 * peak);
        EXPECT_NEAR(l.M[0], 0.0, 1e-6 * 37.5 * F);
        EXPECT_NEAR(l.M[1], 37.5 * F, 2e-6 * 37.5 * F);
        EXPECT_NEAR(l.M[2], 0.0, 1e-6 * 37.5 * F);
    }
    // The whole impact lasts 13R/(32C) = 0.121875 s: its last instant still loads the pile.
    // (Timed from a start at 0 so that t' is exactly the duration.)
    const float T = IMPACT_FORCE_DATA.IMPact_duration;
    IMPACT_FORCE_DATA.IMPact_start_time = 0.0f;
    EXPECT_EQ(force_at(T).status, 0);
    EXPECT_EQ(force_at(T + 1e-6f).status, 1);
    IMPACT_FORCE_DATA.IMPact_start_time = 50.0f;
    const Load before = force_at(49.99f);
    EXPECT_EQ(before.status, -1);
    EXPECT_EQ(before.F, (P{0, 0, 0}));
}

TEST_F(ImpactForceTest, TwoCurlingCardsOfAThirdReduceTheSegment) {
    flat_curling_table(0.46f);
    pile();
    const double F = 2 * PI * 307500.0 * 4.6;   // 8.887566e6 N
    EXPECT_NEAR(F, 8.887566e6, 10.0);
    EXPECT_NEAR(IMPACT_FORCE_DATA.IMPact_duration, 0.121875, 2e-6 * 0.122);
    const Load l = force_at(50.0f);
    EXPECT_NEAR(l.F[0], F, 2e-6 * F);
}

TEST_F(ImpactForceTest, RampUpAndMemberCoefficient) {
    const struct Case {
        int flag;
    } cases[] = {{0}, {1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        ImpactTest::reset();
        IMPACT_CARDS.NIMPR = 1;
        IMPACT_CARDS.RAMPDUR = 0.5f;
        IMPACT_CARDS.IMPR_FLAG = c.flag;
        pile();
        const float Tr = IMPACT_FORCE_DATA.IMPact_rampup_duration;
        const double f0 = 307500.0;
        float f = 0.0f;
        int status = 9;
        IMPACT_FORCE_INTENSITY(0.5f * Tr, 1, f, status);
        EXPECT_NEAR(f, PI * f0, 2e-6 * PI * f0);
        IMPACT_FORCE_INTENSITY(Tr, 1, f, status);
        EXPECT_NEAR(f, 2 * PI * f0, 2e-6 * 2 * PI * f0);
        IMPACT_FORCE_INTENSITY(0.0f, 1, f, status);
        EXPECT_NEAR(f, 0.0, 1e-6 * f0);
        const float end = Tr + IMPACT_FORCE_DATA.IMPact_duration;
        EXPECT_EQ(force_at(50.0f + end).status, 0);
        EXPECT_EQ(force_at(50.0f + end * 1.001f).status, 1);
    }

    // A CIMP coefficient of 2 doubles the force of the same pile.
    ImpactTest::reset();
    pile();
    const Load plain = force_at(50.01f);
    IMPACT_CARDS.NCIMP = 1;
    IMPACT_CARDS.cimp(1).COEFFICIENT = 2.0f;
    IMPACT_FORCE_DATA.MEMber_cimp_row = 1;
    int status = 0;
    IMPACT_MEMBER_RADIUS(6.0f, status);
    IMPACT_MEMBER_EVALUATE(P{0, 0, 0}, P{0, 0, 50}, 1, status);
    const Load doubled = force_at(50.01f);
    EXPECT_NEAR(doubled.F[0], 2.0f * plain.F[0], 2e-6 * doubled.F[0]);
    EXPECT_NEAR(doubled.M[1], 2.0f * plain.M[1], 2e-6 * doubled.M[1]);
}

TEST_F(ImpactForceTest, MemberAlongTheWaveEndsAtOnce) {
    flat_curling_table(0.46f);
    worked_sea();
    int status = 0;
    IMPACT_MEMBER_EVALUATE(P{0, 0, 37}, P{10, 0, 37}, 1, status);
    EXPECT_EQ(IMPACT_FORCE_DATA.IMPact_duration, -1.0f);
    for (float t : {-1.0f, 0.0f, 50.0f, 1000.0f}) EXPECT_EQ(force_at(t, IDENTITY).status, 1) << t;
}

TEST_F(ImpactForceTest, NonFiniteLoadIsFlagged) {
    pile();
    IMPACT_FORCE_DATA.IMPact_coef0 = std::numeric_limits<float>::infinity();
    const Load l = force_at(50.0f);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.status2, -4);

    // A sea-state row outside the table ends the member's steps with a failure.
    Load r;
    const P origin{};
    IMPACT_FORCE_AT_TIME(2, 50.0f, ROT_X, transposed(ROT_X), origin, r.F, r.q, r.M, r.status, r.status2);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.status2, -1);
    EXPECT_EQ(count(" *** ERROR: IMPact_seastates exceeds its limit of 1, index 2"), 1);
}

// The records handed to the interface-record writer.
struct Written {
    std::vector<float> v;
};
std::vector<Written> WRITTEN;
int WRITE_IOSTAT = 0;
void recording_writer(int, int, TextIn name, std::span<const float> v, int n, const TextList&, int& lines, int& ios) {
    ++lines;
    EXPECT_EQ(std::string(name.view()), "BELOAD1 ");
    WRITTEN.push_back({std::vector<float>(v.begin(), v.begin() + n)});
    ios = WRITE_IOSTAT;
}

TEST_F(ImpactForceTest, LoadRecordOfTheSegment) {
    pile();
    WRITTEN.clear();
    WRITE_IOSTAT = 0;
    LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = recording_writer;
    RUN_CONTROL = RunControlBlock{};
    RUN_CONTROL.LOADFS = 3;
    RUN_CONTROL.LONO = 100;
    RUN_CONTROL.OPTI(8) = 1;
    CARD_COUNTS.DPTH = 1;
    IDPTH = 1;
    STEPS_PER_SEA_STATE = 400;
    SEA_STEP_STATE.ISEL = 1;
    SEA_STEP_STATE.ISTAT = 5;
    const P q{1000.0f, 0.0f, 0.0f};
    // The occurrence turned a quarter about z: global x is its y.
    const R9 occurrence = by_rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    int status = 9;
    IMPACT_LOAD_RECORD(q, 7, 50.0f, occurrence, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(WRITTEN.size(), 1u);
    // Load case 104, line loads (1), real (0), OPTI(8), member 7, from 35 after end 1 to 10 before
    // end 2, six values, the load at both points.
    const std::vector<float> record = {104, 1, 0, 1, 7, 35, 10, 6, 0, 0, -1000, 0, 0, -1000, 0};
    EXPECT_EQ(WRITTEN[0].v, record);

    // A failing write is returned.
    WRITE_IOSTAT = 28;
    IMPACT_LOAD_RECORD(q, 7, 50.0f, occurrence, status);
    EXPECT_EQ(status, -1);

    // A segment of no length: no load and no record.
    WRITE_IOSTAT = 0;
    WRITTEN.clear();
    auto& f = IMPACT_FORCE_DATA;
    for (int i = 1; i <= 3; ++i) f.MEMber_impact_coordinates(3 + i) = f.MEMber_impact_coordinates(i);
    f.MEMber_impact_distances(2) = f.MEMber_impact_distances(1);
    const Load l = force_at(50.0f);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.F, (P{0, 0, 0}));
    EXPECT_EQ(l.M, (P{0, 0, 0}));
    IMPACT_LOAD_RECORD(l.q, 7, 50.0f, occurrence, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(WRITTEN.empty());
    CARD_COUNTS = CardCountsBlock{};
    RUN_CONTROL = RunControlBlock{};
    STEPS_PER_SEA_STATE = 0;
}

TEST_F(ImpactForceTest, StepRangeOnBothGrids) {
    const std::string warning =
        " *** WARNING: IMPACT LOADS OUTSIDE THE LOAD TIME DOMAIN ARE NOT COMPUTED, FIRST MEMBER EXTID =      12";
    // Fixed grid 10, 10.5, .. 19.5 (20 steps).
    MEMBER_STATE.T0 = 10.0f;
    MEMBER_STATE.DELTAT = 0.5f;
    SEA_STEP_STATE.NSTEP = 20;
    // Adaptive vector 0, 1, .. 10 (11 instants).
    const auto adaptive = [](bool on) {
        LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = on ? -1 : 0;
        LOAD_TIME_VECTOR_STATE.NSTEP = 11;
        TIMe_vec_load.clear();
        for (int i = 0; i <= 10; ++i) TIMe_vec_load.push_back(i);
    };
    const struct Case {
        bool adaptive;
        float start, duration;
        int first, last, status;
    } cases[] = {
        {false, 12.2f, 0.3f, 5, 7, 0},    // 12.0 .. 13.0
        {false, 5.0f, 1.0f, 1, 0, 1},     // wholly before the domain: no step
        {false, 9.0f, 2.0f, 1, 4, 1},     // starts before it
        {false, 19.0f, 2.0f, 19, 20, 1},  // ends after it
        {false, 30.0f, 1.0f, 20, 19, 1},  // wholly after it: no step
        {true, 2.5f, 1.0f, 3, 5, 0},      // 2 .. 4
        {true, 2.0f, 1.0f, 3, 5, 0},      // 2 .. 4: the first instant later than the end
        {true, -1.0f, 1.5f, 1, 2, 1},     // starts before the first instant
        {true, 9.5f, 1.0f, 10, 11, 1},    // no instant later than the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adaptive ? "adaptive " : "fixed ") + std::to_string(c.start));
        adaptive(c.adaptive);
        int first = -9, last = -9, status = 9;
        IMPACT_STEP_RANGE(c.start, c.duration, 12, first, last, status);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(count(warning), 1);
    const std::vector<std::string> lines = listing();
    EXPECT_NE(std::find(lines.begin(), lines.end(), warning), lines.end());

    SEA_STEP_STATE.NSTEP = 0;
    adaptive(false);
    int first = 0, last = 0, status = 0;
    IMPACT_STEP_RANGE(12.0f, 1.0f, 12, first, last, status);
    EXPECT_EQ(status, -1);
}

}  // namespace
