// Linearised drag and inertia intensities of a load calculation point in the frequency domain.
#include "loads/integration/drag_linearisation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../waves/point_query_fixture.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/integration/transfer_factors.hpp"
#include "numerics/gauss_rules.hpp"
#include "waves/drag_linearisation_spectrum.hpp"

using namespace tuvel;
using waves_test::PI;

namespace {

// Standard normal density, used for the closed forms of the Gaussian test.
double phi(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * PI); }
// Standard normal distribution function; erfc keeps its relative accuracy in the lower tail, where
// 1 + erf would cancel.
double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Rotation of a vertical member (end 1 at the bottom): member y along global z.
void set_vertical_member() {
    // Row i holds local axis i in global components. The third row (0, -1, 0) is the cross product
    // of the first two, so the frame stays right-handed and local z points along global -y.
    const float r[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            MEMBER_STATE.ROTM(i, j) = r[i - 1][j - 1];
            // The transpose is the inverse of a rotation, so both tables come from one matrix and
            // cannot drift apart.
            MEMBER_STATE.ROTINV(j, i) = r[i - 1][j - 1];
        }
}

// The routines under test exchange data through global blocks, so a test sets the state first
// (set_step, set_moments, current, coefficients) and then calls them. SetUp and TearDown clear
// those blocks to keep a wave or velocity table from reaching another test.
class DragLinearisation : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        TRANSFER_FACTORS = TransferFactorsBlock{};
        // Method 2 linearises for a regular wave and is the default here; tests of the stochastic
        // method switch to 1 themselves.
        RUN_CONTROL.LINMET = 2;
        set_vertical_member();
    }
    void TearDown() override {
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        RUN_CONTROL.LINMET = 0;
        WAVFRQ(4) = 0.0f;
    }
    // A regular wave of height H and period T in depth d as frequency step 1, heading 0.
    static waves_test::LinearWave set_step(double H, double T, double d, double heading = 0.0) {
        // The wave is returned so that the closed forms can use its unrounded values, while the
        // code under test gets them rounded to float.
        const auto w = waves_test::linear_wave(H, T, d);
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(d);
        FREQUENCY_STEP_STATE.IOMG_FREQ = 1;
        WAVFRQ(4) = static_cast<float>(w.omega);
        FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER = static_cast<float>(w.k);
        FREQUENCY_STEP_STATE.STEP_WAVE_AMPLITUDE = static_cast<float>(w.A);
        // The heading is passed in degrees; STEP_HEADING is in radians.
        set_heading(heading);
        return w;
    }
    // A two-level table with constant variances.
    static void set_moments(float gh, float gv, float z0 = 0.0f, float z1 = 40.0f) {
        // The number of levels is held as a float. Equal variances at both levels make the
        // interpolated value independent of the height of the point.
        VELOCITY_MOMENT_TABLE.RNZ = 2.0f;
        VELOCITY_MOMENT_TABLE.Z(1) = z0;
        VELOCITY_MOMENT_TABLE.Z(2) = z1;
        VELOCITY_MOMENT_TABLE.HPVMO(1) = VELOCITY_MOMENT_TABLE.HPVMO(2) = gh;
        VELOCITY_MOMENT_TABLE.VPVMO(1) = VELOCITY_MOMENT_TABLE.VPVMO(2) = gv;
    }
    // Results of one call by component: real and imaginary drag (hrfd, hifd), the drag term due to
    // current (hcfd), and real and imaginary inertia (hrfi, hifi). The components follow the
    // member's local axes, so index 1 is along the member.
    struct Out {
        std::array<float, 3> hrfd{}, hifd{}, hcfd{}, hrfi{}, hifi{};
        int status = 0;
    };
    static Out morf84(std::array<float, 3> p, float di, float dd) {
        Out o;
        // WVAF84 runs first for the same point, so the transfer factors in the shared block belong
        // to the point MORF84 is then asked about. di is the size for inertia and dd the one for
        // drag.
        WVAF84(p, 0);
        MORF84(p, di, dd, o.hrfd, o.hifd, o.hcfd, o.hrfi, o.hifi, o.status);
        return o;
    }
};

}  // namespace

TEST(DragLinearisationRules, PublishedNodesAndWeightsMatchTheGolubWelschRules) {
    struct Rule {
        int kind, n;
        const float* t;
        const float* w;
    };
    // Only the two tabulated rules are checked: kind 1 is Gauss-Legendre and kind 4 is
    // Gauss-Hermite.
    for (const Rule& r : {Rule{1, 11, GAUSS_LEGENDRE_11_NODES.data(), GAUSS_LEGENDRE_11_WEIGHTS.data()},
                          Rule{4, 20, GAUSS_HERMITE_20_NODES.data(), GAUSS_HERMITE_20_WEIGHTS.data()}}) {
        std::vector<double> b(r.n), t(r.n), w(r.n);
        int status = 0;
        GAUSS_QUADRATURE_RULE(r.kind, r.n, 0.0, 0.0, 0, std::vector<double>{0.0, 0.0}, b, t, w, status);
        ASSERT_EQ(status, 0);
        for (int i = 0; i < r.n; ++i) {
            // The tolerance is absolute for nodes within 1 of zero and relative beyond: the
            // outermost Hermite node, about 5.39, may differ by about 1.1e-5.
            EXPECT_NEAR(r.t[i], t[i], 2e-6 * std::max(1.0, std::abs(t[i]))) << r.kind << " " << i;
            // Weights are compared relatively because the Hermite ones fall to about 1e-13 at the
            // ends, where an absolute 2e-6 would accept anything.
            EXPECT_NEAR(r.w[i], w[i], 2e-6 * w[i] + 1e-30) << r.kind << " " << i;
        }
    }
}

// For a Gaussian velocity U with mean m and deviation sigma, the best linear fit to U|U| has slope
// 2 E|U| and must reproduce the mean E[U|U|]. Both expectations have closed forms, which check the
// numerical quadrature.
TEST_F(DragLinearisation, StochasticLinearisationAgainstGaussianClosedForms) {
    // Vertical member, wave along x: the normal velocity is one-directional along x.
    const std::array<float, 3> ez = {0, 0, 1};
    struct Case {
        double sigma, m;
    };
    for (const Case c : {Case{1.0, 0.0}, Case{2.5, 0.0}, Case{1.0, 0.5}, Case{0.8, 0.4}}) {
        Table2<float, 3, 3> s{};
        s(1, 1) = static_cast<float>(c.sigma * c.sigma);
        s(3, 3) = 7.0f;   // along the member: no part of the normal velocity
        const std::array<float, 3> u = {static_cast<float>(c.m), 0, 0};
        float alfa = 0;
        std::array<float, 3> cc{};
        STOCHASTIC_LINEARISATION(u, s, ez, alfa, cc);
        // With sigma = 1 and m = 0.5, r is 0.5, E|U| is about 0.8956 and E[U|U|] about 0.8307. The
        // slope is then 1.791 and the constant term 0.8307 - 1.791 * 0.5 = -0.065.
        const double r = c.m / c.sigma;
        const double eabs = c.sigma * std::sqrt(2 / PI) * std::exp(-0.5 * r * r) + c.m * (2 * Phi(r) - 1);
        const double euu = (c.m * c.m + c.sigma * c.sigma) * (2 * Phi(r) - 1) + 2 * c.m * c.sigma * phi(r);
        EXPECT_NEAR(alfa, 2 * eabs, 2e-3 * 2 * eabs) << c.sigma << " " << c.m;
        if (c.m == 0.0) {
            EXPECT_NEAR(alfa, std::sqrt(8 / PI) * c.sigma, 2e-3 * c.sigma);
        }
        // The constant term is checked through the mean it restores, not alone. Without a mean
        // velocity euu is 0, so the floor of 0.1 leaves a tolerance of 1e-3.
        EXPECT_NEAR(alfa * c.m + cc[0], euu, 1e-2 * std::max(euu, 0.1)) << c.sigma << " " << c.m;
        EXPECT_NEAR(cc[1], 0.0f, 1e-6f);
        EXPECT_NEAR(cc[2], 0.0f, 1e-6f);
    }
}

TEST_F(DragLinearisation, ZeroVarianceAndMemberAlongGlobalX) {
    // No wave: ALFA 0 and the constant term u|u| of the normal current.
    Table2<float, 3, 3> zero{};
    const std::array<float, 3> u = {0.7f, -0.4f, 0.0f};
    // Starts at 1 so that the 0 expected below has to be written by the call.
    float alfa = 1;
    std::array<float, 3> c{};
    STOCHASTIC_LINEARISATION(u, zero, std::array<float, 3>{0, 0, 1}, alfa, c);
    EXPECT_EQ(alfa, 0.0f);
    // The magnitude is sqrt(0.49 + 0.16) = 0.806, giving constant terms of 0.564 and -0.322.
    const float m = std::hypot(0.7f, 0.4f);
    EXPECT_NEAR(c[0], 0.7f * m, 1e-5f);
    EXPECT_NEAR(c[1], -0.4f * m, 1e-5f);

    // A member along x: the frame is built on global y, and a wave along y gives the 1-D result.
    Table2<float, 3, 3> s{};
    s(2, 2) = 4.0f;
    STOCHASTIC_LINEARISATION(std::array<float, 3>{}, s, std::array<float, 3>{1, 0, 0}, alfa, c);
    // The work block is shared and holds the intermediate results of the latest call. Row 2 of R
    // is normal to both the member and global y, hence along global z; its sign is left open.
    const auto& w = STOCHASTIC_LINEARISATION_WORK;
    EXPECT_EQ(w.R(2, 1), 0.0f);
    EXPECT_EQ(w.R(2, 2), 0.0f);
    EXPECT_NEAR(std::abs(w.R(2, 3)), 1.0f, 1e-6f);
    EXPECT_NEAR(alfa, std::sqrt(8 / PI) * 2.0, 4e-3);
}

// A point asked for again (the next frequency of a heading) gets bit for bit what the steps give
// for it, also after many other points in between; so does the work block the traces print.
TEST_F(DragLinearisation, RepeatedPointsGetTheSameBitsAsTheSteps) {
    // The member direction has unit length (0.36 + 0.64 = 1) and is inclined, so no axis of the
    // frame is trivial.
    const std::array<float, 3> evec = {0.6f, 0.0f, 0.8f}, u = {0.3f, -0.2f, 0.05f};
    // Each i gives a different symmetric covariance, so the calls in between are for points
    // distinct from point 0.
    auto covariance = [](int i) {
        Table2<float, 3, 3> s{};
        s(1, 1) = 0.5f + 0.01f * static_cast<float>(i);
        s(1, 2) = s(2, 1) = 0.1f;
        s(2, 2) = 0.3f;
        s(3, 3) = 0.2f + 0.003f * static_cast<float>(i);
        return s;
    };
    // What the steps give, run one by one.
    auto by_steps = [&](int i) {
        StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
        // The block is cleared first so that nothing from an earlier call survives into the
        // comparison. The steps then run in this order, as they pass their results on through the
        // block.
        w = StochasticLinearisationWork{};
        w.U = u;
        w.EVEC = evec;
        w.S = covariance(i);
        MEMBER_FRAME();
        ROTATE_COVARIANCE();
        NORMAL_PRINCIPAL_AXES();
        NORMAL_VELOCITY_STATISTICS();
        GAUSS_HERMITE_DRAG_MOMENTS();
        EQUIVALENT_DRAG_COEFFICIENT();
        return w;
    };
    // The number of other points asked for between the first request and the repeat; 0 repeats it
    // at once.
    for (const int gap : {0, 5, 31, 40}) {
        SCOPED_TRACE(gap);
        float alfa = 0;
        std::array<float, 3> c{};
        STOCHASTIC_LINEARISATION(u, covariance(0), evec, alfa, c);
        for (int i = 1; i <= gap; ++i) STOCHASTIC_LINEARISATION(u, covariance(i), evec, alfa, c);
        float again = 0;
        std::array<float, 3> c_again{};
        STOCHASTIC_LINEARISATION(u, covariance(0), evec, again, c_again);
        // A copy is needed here because by_steps overwrites the same global block.
        const StochasticLinearisationWork served = STOCHASTIC_LINEARISATION_WORK;
        const StochasticLinearisationWork ref = by_steps(0);
        // memcmp is stricter than ==, which would accept -0 for 0.
        EXPECT_EQ(std::memcmp(&served, &ref, sizeof ref), 0);
        EXPECT_EQ(std::memcmp(&again, &ref.ALFA, sizeof again), 0);
        for (int j = 1; j <= 3; ++j) {
            // Turns the two principal-axis terms back to global components. The expression has to
            // keep this order of operations, since another could round differently and break the
            // bitwise match.
            const float cj = ref.C1 * ref.Q(2, j) + ref.C2 * ref.Q(3, j);
            EXPECT_EQ(std::memcmp(&c_again[static_cast<std::size_t>(j - 1)], &cj, sizeof cj), 0) << j;
        }
    }
}

TEST_F(DragLinearisation, EqcoefInterpolatesAndUsesTheTopLevelAbove) {
    VELOCITY_MOMENT_TABLE.RNZ = 3.0f;
    const float z[3] = {0, 10, 20}, gh[3] = {0.25f, 1.0f, 4.0f};
    for (int i = 1; i <= 3; ++i) {
        VELOCITY_MOMENT_TABLE.Z(i) = z[i - 1];
        VELOCITY_MOMENT_TABLE.HPVMO(i) = gh[i - 1];
        VELOCITY_MOMENT_TABLE.VPVMO(i) = 0.5f;
    }
    struct Case {
        float zh, gh;
    };
    const std::array<float, 3> ez = {0, 0, 1};
    const float beta = 30 * static_cast<float>(PI) / 180;
    // Height 5 lies halfway between 0.25 and 1.0, giving 0.625, and 15 gives 2.5. Height 26 is
    // above the table and takes the top value 4.0. The vertical variance of 0.5 acts along the
    // member and drops out, and the heading does not change the slope.
    for (const Case c : {Case{5, 0.625f}, Case{15, 2.5f}, Case{20, 4.0f}, Case{26, 4.0f}, Case{0, 0.25f}}) {
        float alfa = 0;
        std::array<float, 3> cf{1, 1, 1};
        int status = 0;
        EQCOEF(c.zh, beta, ez, std::array<float, 3>{}, alfa, cf, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(alfa, std::sqrt(8 / PI * c.gh), 2e-3 * std::sqrt(c.gh)) << c.zh;
        for (float v : cf) EXPECT_NEAR(v, 0.0f, 1e-6f);   // no current
    }
    // A height above the table is accepted without any message.
    EXPECT_TRUE(listing().empty());
}

TEST_F(DragLinearisation, EqcoefErrorsWithTheirDumpAtAnyPrintLevel) {
    float alfa = 0;
    std::array<float, 3> cf{};
    int status = 0;
    // One level is too few to interpolate, so the call has to fail with -1.
    VELOCITY_MOMENT_TABLE.RNZ = 1.0f;
    EQCOEF(5.0f, 0.0f, std::array<float, 3>{0, 0, 1}, std::array<float, 3>{}, alfa, cf, status);
    EXPECT_EQ(status, -1);
    auto l = listing();
    ASSERT_GE(l.size(), 9u);
    // The order matters: the reason comes first, then the error return with its flag, then the
    // dump of the input.
    const std::vector<std::string> head = {"",
                                           " ** ERROR IN SUBROUTINE EQCOEF:",
                                           "    SUBROUTINE EQCOEF MUST GET MORE",
                                           "    THAN ONE MOMENT OF THE PARTICLE",
                                           "    VELOCITY SPECTRUM",
                                           "",
                                           " *** ERROR RETURN FROM EQCOEF",
                                           "     ERROR FLAG =    -1",
                                           "",
                                           " ENTERING SUBROUTINE EQCOEF",
                                           "    WITH INPUT PARAMETERS:",
                                           "    ZH= 5.000E+00 BETA= 0.000E+00 NZ=  1"};
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + static_cast<long>(head.size())), head);
    EXPECT_NE(std::find(l.begin(), l.end(), " LEAVING SUBROUTINE EQCOEF"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "    ALFA= 0.000E+00"), l.end());

    // The table now starts at 2, so height 1.5 lies below its lowest level. Unlike a height above
    // the top, this is an error.
    set_moments(1.0f, 1.0f, 2.0f, 40.0f);
    // Cleared so that the second -1 must come from the second call.
    status = 0;
    EQCOEF(1.5f, 0.0f, std::array<float, 3>{0, 0, 1}, std::array<float, 3>{}, alfa, cf, status);
    EXPECT_EQ(status, -1);
    l = listing();
    const auto at = std::find(l.begin(), l.end(), "    ZH GIVEN AS INPUT TO SUBROUTINE EQCOEF");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at + 3), "    CALCULATED IN SUBROUTINE EQINIT");
    EXPECT_NE(std::find(l.begin(), l.end(), "         2 4.000E+01 1.000E+00 1.000E+00"), l.end());
}

TEST_F(DragLinearisation, RegularWaveDragAtTheAmplitudeAndInertia) {
    const auto w = set_step(4.0, 9.0, 40.0);
    MEMBER_STATE.CD1 = MEMBER_STATE.CD3 = 1.0f;
    MEMBER_STATE.CM1 = MEMBER_STATE.CM3 = 2.0f;
    const double rho = 1025, D = 1.2, z = 25;
    // Linear theory with z measured from the sea bed; du is the amplitude of the acceleration.
    const double u = w.omega * w.A * std::cosh(w.k * z) / w.sinhkd();
    const double du = w.omega * u;
    for (double x : {0.0, 3.0, 11.0}) {
        const auto o = morf84({static_cast<float>(x), 0, static_cast<float>(z)}, 1.2f, 1.2f);
        ASSERT_EQ(o.status, 0);
        const double p = w.k * x;
        // |u| u at the amplitude, in the velocity's phase, per unit amplitude.
        const double fd = 0.5 * rho * D * u * u / w.A;
        // The drag follows exp(-ip): cosine in the real part, minus sine in the imaginary part.
        EXPECT_NEAR(o.hrfd[0], fd * std::cos(p), 2e-5 * fd) << x;
        EXPECT_NEAR(o.hifd[0], -fd * std::sin(p), 2e-5 * fd) << x;
        // Inertia: rho CM pi D^2/4 times the acceleration (a quarter period ahead), per amplitude.
        const double fi = rho * 2 * PI * D * D / 4 * du / w.A;
        // A quarter period ahead means a factor i, and i exp(-ip) = sin p + i cos p.
        EXPECT_NEAR(o.hrfi[0], fi * std::sin(p), 2e-5 * fi) << x;
        EXPECT_NEAR(o.hifi[0], fi * std::cos(p), 2e-5 * fi) << x;
        for (const auto* v : {&o.hrfd, &o.hifd, &o.hrfi, &o.hifi}) {
            EXPECT_EQ((*v)[1], 0.0f);
            EXPECT_NEAR((*v)[2], 0.0f, 1e-3);   // no velocity across the wave
        }
        for (float c : o.hcfd) EXPECT_EQ(c, 0.0f);   // no current
    }
    // Where cos p vanishes the drag of the point is 0.
    const float xq = static_cast<float>(PI / 2 / w.k);
    // At p = pi/2 the formula checked above would give -fd for the imaginary part, yet both parts
    // are exactly 0: this point is a case of its own.
    const auto o = morf84({xq, 0, static_cast<float>(z)}, 1.2f, 1.2f);
    EXPECT_EQ(o.hrfd[0], 0.0f);
    EXPECT_EQ(o.hifd[0], 0.0f);
}

TEST_F(DragLinearisation, RegularWaveCycleMeanOfTheCurrentDrag) {
    const auto w = set_step(4.0, 9.0, 40.0);
    MEMBER_STATE.CD1 = 0.8f;
    MEMBER_STATE.CD3 = 1.0f;
    SEA_STEP_STATE.ICUR = 1;
    const double z = 30, um = w.omega * w.A * std::cosh(w.k * z) / w.sinhkd();
    LISTING_CONTROL.PRINT_LEVEL = 10;
    struct Case {
        double c;
    };
    // The current is at least um in each case, so the flow never reverses and the cycle mean of
    // u|u| is exactly c^2 + um^2 / 2. With c = um that is 1.5 um^2.
    for (const Case cs : {Case{1.5 * um}, Case{um}, Case{3.0}}) {
        MEMBER_KINEMATICS.CVEL(1) = static_cast<float>(cs.c);
        MEMBER_KINEMATICS.CVEL(3) = 5e-7f;   // below the threshold: no coefficient across
        // The two sizes differ so that a mix-up shows: the drag must use 1.4, not 1.0.
        const auto o = morf84({7.0f, 2.0f, static_cast<float>(z)}, 1.0f, 1.4f);
        ASSERT_EQ(o.status, 0);
        // Divided by the current, since hcfd is a coefficient per unit of current velocity.
        const double expect = 0.5 * 1025 * 1.4 * 0.8 * (cs.c * cs.c + um * um / 2) / cs.c;
        EXPECT_NEAR(o.hcfd[0], expect, 1e-4 * expect) << cs.c;
        EXPECT_EQ(o.hcfd[2], 0.0f);
    }
    // The node trace at level 10: two axes of 11 nodes each, per call.
    const auto l = listing();
    const auto nodes = std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("    MORF84: K=", 0) == 0; });
    // Three calls, each with 2 * 11 = 22 nodes. The axis across the wave is traced too, although
    // its current is below the threshold.
    EXPECT_EQ(nodes, 3 * 22);
    EXPECT_NE(std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("    MORF84: K=3 IWT=-5", 0) == 0; }),
              l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), " LEAVING SUBROUTINE MORF84"), l.end());
}

TEST_F(DragLinearisation, StochasticDragUsesTheVelocityTransferFactor) {
    RUN_CONTROL.LINMET = 1;
    const auto w = set_step(2.0, 8.0, 40.0, 200.0);
    MEMBER_STATE.CD1 = MEMBER_STATE.CD3 = 1.1f;
    set_moments(0.49f, 0.2f);
    const auto o = morf84({0, 0, 20}, 1.0f, 1.5f);
    ASSERT_EQ(o.status, 0);
    // A variance of 0.49 is a deviation of 0.7, so the slope is about 1.117.
    const double alfa = std::sqrt(8 / PI * 0.49);
    // Read after the call, so the reference uses the very factors of this point; the test covers
    // the linearisation, not the wave kinematics.
    const auto& v = TRANSFER_FACTORS.CWVEL;
    const double q = 0.5 * 1025 * 1.5 * 1.1 / w.A;
    EXPECT_NEAR(o.hrfd[0], v[0].real() * alfa * q, 2e-3 * std::abs(v[0]) * alfa * q);
    EXPECT_NEAR(o.hifd[0], v[0].imag() * alfa * q, 2e-3 * std::abs(v[0]) * alfa * q);
    // The tolerance is scaled by the x factor, because the one across may be much smaller at this
    // heading.
    EXPECT_NEAR(o.hrfd[2], v[2].real() * alfa * q, 2e-3 * std::abs(v[0]) * alfa * q);
    for (float c : o.hcfd) EXPECT_NEAR(c, 0.0f, 1e-6f);
    // The heading goes back reduced to (-pi, pi].
    EXPECT_NEAR(FREQUENCY_STEP_STATE.STEP_HEADING, -160 * PI / 180, 1e-5);
}

TEST_F(DragLinearisation, FailuresOfMorf84) {
    set_step(2.0, 8.0, 40.0);
    // Method 3 does not exist; the listing must hold the error return and nothing else.
    RUN_CONTROL.LINMET = 3;
    auto o = morf84({0, 0, 20}, 1.0f, 1.0f);
    EXPECT_EQ(o.status, -2);
    const std::vector<std::string> unknown = {"", " *** ERROR RETURN FROM MORF84", "     ERROR FLAG =    -2",
                                              "     UNKNOWN LINEARIZATION METHOD, LINMET=  3"};
    EXPECT_EQ(listing(), unknown);

    RUN_CONTROL.LINMET = 1;   // empty velocity table: EQCOEF fails
    o = morf84({0, 0, 20}, 1.0f, 1.0f);
    EXPECT_EQ(o.status, -1);
    // MORF84 passes on the status of EQCOEF and adds its own error return, which therefore ends
    // the listing after EQCOEF's messages.
    const auto l = listing();
    EXPECT_EQ(l.back(), "     ERROR FLAG =    -1");
    EXPECT_EQ(l[l.size() - 2], " *** ERROR RETURN FROM MORF84");
}
