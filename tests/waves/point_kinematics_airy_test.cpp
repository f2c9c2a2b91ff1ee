// Surface and kinematics of Airy waves at a point, against linear theory computed here in double
// precision.
#include <array>
#include <cmath>

#include "state/run/simulation_control.hpp"
#include "point_query_fixture.hpp"
#include "waves/point_kinematics.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Compares the surface height from WSUR84 and the velocities and accelerations from WKIN84 with
// closed formulas for linear waves. A test fills the shared global blocks through set_airy and
// set_heading, changes the fields it is about, calls the queries, and compares what wvel and wacc
// read back with airy_at at an expected height and phase. WSUR84 takes its time from
// MEMBER_STATE.TIME and WKIN84 from its argument, so a test that calls both at one time has to set
// both. The height passed to airy_at is the one the query should use, which near a crest can
// differ from the height of the point.
struct Kinematics {
    std::array<double, 3> vel, acc;
};

// Linear theory at evaluation height zc and phase theta, in global axes for heading beta.
Kinematics airy_at(const LinearWave& w, double zc, double theta, double beta_deg, bool deep = false) {
    // Heights count from the bed, so the deep form equals A at zc = d. The finite-depth form
    // divides by sinh(kd), which the deep branch never touches.
    const double fc = deep ? w.A * std::exp(w.k * (zc - w.d)) : w.A * std::cosh(w.k * zc) / w.sinhkd();
    // sinh(0) = 0 makes the vertical motion vanish at the bed, while in deep water both factors
    // are the same and the orbits are circles.
    const double fs = deep ? fc : w.A * std::sinh(w.k * zc) / w.sinhkd();
    const double u = w.omega * fc * std::cos(theta), ww = w.omega * fs * std::sin(theta);
    // The phase falls with time at the rate omega, so the derivative of cos(theta) is +omega
    // sin(theta) and that of sin(theta) is -omega cos(theta). This fixes the signs of the two
    // accelerations.
    const double ud = w.omega * w.omega * fc * std::sin(theta), wd = -w.omega * w.omega * fs * std::cos(theta);
    const double b = beta_deg * PI / 180;
    return {{u * std::cos(b), u * std::sin(b), ww}, {ud * std::cos(b), ud * std::sin(b), wd}};
}

double phase(const LinearWave& w, double x, double y, double t, double beta_deg) {
    const double b = beta_deg * PI / 180;
    // Only the distance along the heading counts. The phase is zero at a crest, and the crest
    // moves towards positive distance as t grows.
    return w.k * (x * std::cos(b) + y * std::sin(b)) - w.omega * t;
}

// The tolerance is rel times a scale of the whole wave, not of the component, so a component
// passing through zero is still compared sensibly. For height 10 and period 12, omega A 2 is about
// 5.24, which allows about 5e-5 in velocity.
void expect_kinematics(const Kinematics& k, const std::array<float, 3>& vel, const std::array<float, 3>& acc,
                       double scale_vel, double scale_acc, double rel = 1e-5) {
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(vel[j], k.vel[j], rel * scale_vel) << "velocity component " << j;
        EXPECT_NEAR(acc[j], k.acc[j], rel * scale_acc) << "acceleration component " << j;
    }
}

}  // namespace

TEST_F(PointQueryTest, TheTestsOwnDispersionSolveMatchesThePublishedWave) {
    const LinearWave w = linear_wave(10, 12, 50);
    // Fixed numbers anchor the helper. The other tests take both the wave row and the expected
    // values from it, so an error in its wave number could cancel there. The length follows as 2
    // pi / 0.0306747 = 204.83.
    EXPECT_NEAR(w.k, 0.0306747, 1e-7);
    EXPECT_NEAR(w.L(), 204.8328, 1e-4);
}

TEST_F(PointQueryTest, AirySurfaceAndKinematicsFollowLinearTheory) {
    const LinearWave w = set_airy(1, 10, 12, 50);
    set_heading(30);
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 0;
    // No point lies above the still water level of 50, so the evaluation height is the point's own
    // z. The last point is on the bed, where the vertical components must be zero.
    struct Case { float x, y, z, t; } const cases[] = {
        {0, 0, 40, 0}, {25, -10, 30, 1.5f}, {-60, 80, 5, 7.25f}, {100, 40, 49.5f, 11}, {3, 4, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z << " t " << c.t);
        const std::array<float, 3> xp{c.x, c.y, c.z};
        const double theta = phase(w, c.x, c.y, c.t, 30);
        MEMBER_STATE.TIME = c.t;
        float zw = -1;
        int ierr = 0;
        WSUR84(xp, zw, ierr);
        EXPECT_NEAR(zw, w.d + w.A * std::cos(theta), 1e-5 * w.d);
        WKIN84(xp, c.t, ierr);
        EXPECT_EQ(ierr, 0);
        expect_kinematics(airy_at(w, c.z, theta, 30), wvel(), wacc(), w.omega * w.A * 2,
                          w.omega * w.omega * w.A * 2);
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(PointQueryTest, SurfaceTakesItsTimeFromTheStepAndKinematicsFromTheArgument) {
    const LinearWave w = set_airy(1, 10, 12, 50);
    const std::array<float, 3> xp{30, 0, 45};
    // The surface is expected at time 4 and the kinematics at time 1, so a query reading the
    // other's clock would give the wrong phase.
    MEMBER_STATE.TIME = 4;
    float zw = 0;
    int ierr = 0;
    WSUR84(xp, zw, ierr);
    EXPECT_NEAR(zw, w.d + w.A * std::cos(phase(w, 30, 0, 4, 0)), 1e-5 * w.d);
    WKIN84(xp, 1.0f, ierr);
    expect_kinematics(airy_at(w, 45, phase(w, 30, 0, 1, 0), 0), wvel(), wacc(), w.omega * w.A * 2,
                      w.omega * w.omega * w.A * 2);
}

TEST_F(PointQueryTest, FrequencyDomainSecondMethodTakesThePhaseFromWaveNumberAndFrequency) {
    const LinearWave w = set_airy(1, 10, 12, 50);
    // Speed and length out of step with omega / k, so the phase shows which pair was used.
    const double c2 = 1.1 * w.omega / w.k, l2 = 0.9 * w.L();
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 9) = static_cast<float>(c2);
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = static_cast<float>(l2);
    // Both switches must be 2 for the phase to come from k and omega. With either one changed, the
    // speed and length of the row are used.
    struct Case { int loadfs, linmet; bool from_k; } const cases[] = {
        {2, 2, true}, {2, 1, false}, {1, 2, false}, {3, 2, false},
    };
    const float x = 40, t = 3;
    const std::array<float, 3> xp{x, 0, 42};
    WAVFRQ(1) = 1.0f;   // the frequency-domain sea of one frequency, whose row is 1
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LOADFS " << c.loadfs << " LINMET " << c.linmet);
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.LINMET = c.linmet;
        const double theta = c.from_k ? w.k * x - w.omega * t : (x - c2 * t) * 2 * PI / l2;
        MEMBER_STATE.TIME = t;
        float zw = 0;
        int ierr = 0;
        WSUR84(xp, zw, ierr);
        EXPECT_NEAR(zw, w.d + w.A * std::cos(theta), 1e-5 * w.d);
        WKIN84(xp, t, ierr);
        expect_kinematics(airy_at(w, 42, theta, 0), wvel(), wacc(), w.omega * w.A * 2, w.omega * w.omega * w.A * 2);
    }
    // WAVFRQ is global, so the frequency count is cleared for whatever runs next.
    WAVFRQ(1) = 0.0f;
}

// The linear waves of a frequency-domain sea of wave heights are its frequencies, one row each,
// with no deterministic wave at all; a row past the frequencies is an error.
TEST_F(PointQueryTest, FrequencyDomainWavesAreTheRowsOfTheFrequencies) {
    const LinearWave w = set_airy(3, 10, 12, 50);
    // With the count of deterministic waves at zero, row 3 can only be accepted through the number
    // of frequencies.
    WAVE_LIST_COUNTERS.NWAVES = 0;
    RUN_CONTROL.LOADFS = 2;
    RUN_CONTROL.LINMET = 2;
    // The count is stored as a real and rounded: 2.95 gives 3, where truncation would give 2 and
    // reject row 3.
    WAVFRQ(1) = 2.95f;   // three frequencies
    const std::array<float, 3> xp{0, 0, 42};
    int ierr = 0;
    SEA_STEP_STATE.IW = 3;
    WKIN84(xp, 0.0f, ierr);
    EXPECT_EQ(ierr, 0);
    expect_kinematics(airy_at(w, 42, 0, 0), wvel(), wacc(), w.omega * w.A * 2, w.omega * w.omega * w.A * 2);
    EXPECT_TRUE(listing().empty());
    // One past the last frequency. The limit of 3 in the message again shows the rounded count.
    SEA_STEP_STATE.IW = 4;
    WKIN84(xp, 0.0f, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " *** ERROR: WAVE_THEORY_COEFFICIENTS exceeds its limit of 3, index 4");
    WAVFRQ(1) = 0.0f;
}

TEST_F(PointQueryTest, EvaluationHeightByKinematicsOption) {
    // Crest over the point (theta = 0) with eta = 8 in 50 m of water.
    const LinearWave w = set_airy(1, 16, 12, 50);
    const std::array<float, 3> origin{0, 0, 0};
    float zw = 0;
    int ierr = 0;
    WSUR84(origin, zw, ierr);
    // Exact equality holds because 50 + 8 cos(0) = 58 has no rounding in single precision. The
    // stretched heights below depend on this surface.
    ASSERT_EQ(zw, 58.0f);
    // Options 0, 1 and -1 cut the height off at still water, 50. Options 2, 4 and 7 keep the
    // point's own height even above it. Option 3 stretches by depth over surface height: z = 54
    // gives 54 * 50 / 58 = 46.5517, and the surface itself maps to 50.
    struct Case { int option; float z; double zc; } const cases[] = {
        {0, 58, 50},      {1, 54, 50},      {-1, 52, 50},     {0, 40, 40},      {1, 10, 10},
        {2, 58, 58},      {4, 54, 54},      {7, 52, 52},      {2, 40, 40},
        {3, 58, 50},      {3, 54, 46.5517}, {3, 50, 43.1034}, {3, 40, 34.4828}, {3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " z " << c.z);
        SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = c.option;
        WKIN84(std::array<float, 3>{0, 0, c.z}, 0.0f, ierr);
        expect_kinematics(airy_at(w, c.zc, 0, 0), wvel(), wacc(), w.omega * w.A * 2, w.omega * w.omega * w.A * 2);
    }
}

TEST_F(PointQueryTest, DeepWaterDecaysExponentially) {
    const LinearWave w = set_airy(1, 2, 5, 200);
    ASSERT_GT(w.k * w.d, 10);
    // A zero SINHKD goes with the exponential form here, so the expected values below are asked
    // for with deep = true. Here kd is about 32.
    ASSERT_EQ(WAVE_THEORY_COEFFICIENTS.SINHKD(1), 0.0f);
    set_heading(30);
    // The point at 201 is above still water: option 0 evaluates it at 200, option 2 at 201, where
    // the exponential exceeds one.
    struct Case { int option; float z; double zc; } const cases[] = {
        {0, 200, 200}, {0, 195, 195}, {0, 170, 170}, {0, 201, 200}, {2, 201, 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " z " << c.z);
        SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = c.option;
        int ierr = 0;
        WKIN84(std::array<float, 3>{7, 3, c.z}, 1.2f, ierr);
        expect_kinematics(airy_at(w, c.zc, phase(w, 7, 3, 1.2, 30), 30, true), wvel(), wacc(),
                          w.omega * w.A * 2, w.omega * w.omega * w.A * 2);
    }
}

TEST_F(PointQueryTest, AccelerationIsTheLocalTimeDerivativeOfTheVelocity) {
    set_airy(1, 10, 12, 50);
    set_heading(30);
    // A power of two, so the step itself is exact in binary.
    const double dt = 1.0 / 64;
    for (float t : {0.0f, 1.7f, 5.0f, 9.3f}) {
        for (float z : {49.0f, 30.0f, 2.0f}) {
            const std::array<float, 3> xp{20, -15, z};
            int ierr = 0;
            WKIN84(xp, t, ierr);
            // Copied before the next two calls of WKIN84 overwrite the shared result.
            const auto acc = wacc();
            const float tp = static_cast<float>(t + dt), tm = static_cast<float>(t - dt);
            WKIN84(xp, tp, ierr);
            const auto vp = wvel();
            WKIN84(xp, tm, ierr);
            const auto vm = wvel();
            for (int j = 0; j < 3; ++j) {
                // The point stays fixed, so this is the local derivative without convective terms.
                // Dividing by tp - tm rather than 2 dt uses the times as rounded to single
                // precision.
                EXPECT_NEAR(acc[j], (vp[j] - vm[j]) / (tp - tm), 2e-3) << "t " << t << " z " << z << " component " << j;
            }
        }
    }
}

TEST_F(PointQueryTest, KinematicsFactorsScaleOnlyTheHorizontalComponents) {
    const LinearWave w = set_airy(1, 10, 12, 50);
    set_heading(30);
    const std::array<float, 3> xp{12, 5, 38};
    const Kinematics free = airy_at(w, 38, phase(w, 12, 5, 2, 30), 30);
    // The horizontal factor is the product of the two: 0.5 * 2 = 1 leaves the wave unchanged and 2
    // * 1.5 = 3 triples it.
    struct Case { float sea_state, kinsca, horizontal; } const cases[] = {
        {1, 1, 1}, {0.5f, 2.0f, 1}, {1, 0.8f, 0.8f}, {0.8f, 1, 0.8f}, {2, 1.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sea_state << " x " << c.kinsca);
        LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = c.sea_state;
        SEAIN_CARD.KINSCA = c.kinsca;
        int ierr = 0;
        WKIN84(xp, 2.0f, ierr);
        Kinematics scaled = free;
        // The third component stays unscaled, so a factor applied to the vertical would fail in
        // every case whose product is not 1.
        for (int j = 0; j < 2; ++j) {
            scaled.vel[j] *= c.horizontal;
            scaled.acc[j] *= c.horizontal;
        }
        expect_kinematics(scaled, wvel(), wacc(), w.omega * w.A * 3, w.omega * w.omega * w.A * 3);
    }
}

TEST_F(PointQueryTest, RotationTakesTheGlobalVectorsIntoMemberAxes) {
    const LinearWave w = set_airy(1, 10, 12, 50);
    set_heading(30);
    const std::array<float, 3> xp{-8, 14, 33};
    const Kinematics g = airy_at(w, 33, phase(w, -8, 14, 0.6, 30), 30);
    // A quarter turn about z: member x along global y, member y along minus global x. The matrix
    // is not symmetric, so a transposed product would show.
    MEMBER_STATE.ROTM = {};
    MEMBER_STATE.ROTM(1, 2) = 1;
    MEMBER_STATE.ROTM(2, 1) = -1;
    MEMBER_STATE.ROTM(3, 3) = 1;
    int ierr = 0;
    WKIN84(xp, 0.6f, ierr);
    // The rows of the matrix are the member axes: row 1 picks global y, row 2 minus global x, and
    // row 3 leaves z alone.
    const Kinematics member{{g.vel[1], -g.vel[0], g.vel[2]}, {g.acc[1], -g.acc[0], g.acc[2]}};
    expect_kinematics(member, wvel(), wacc(), w.omega * w.A * 2, w.omega * w.omega * w.A * 2);
}
